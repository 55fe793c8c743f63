#pragma once

#include <vector>

#include "engine/math/quat.h"
#include "engine/scene/component.h"
#include "game/core/math/vp_transform.h"
#include "game/shell/scenes/resettable.h"

namespace vp {

class Collider;
class RigidBody;
class RotateObject;
class TurbineFanBlade;
class VPAudioEvent;

/// A big ventilation fan of the labs. The hub switches it; the headset's laser knocks its grate
/// off and breaks its blades, and a fan that loses two blades breaks apart for good. The headset's
/// crosshair takes it for a target.
class TurbineFan final : public Component, public IResettable {
 public:
  bool GrateDestroyed() const { return grateDestroyed; }
  bool IsOn() const { return isOn; }
  bool IsBroken() const { return broken; }
  const std::vector<Ref<TurbineFanBlade>>& GetBlades() const { return blades; }

  void StartTurbine();
  void StopTurbine();
  /// Breaks the fan apart once two of its blades are off; false before that.
  bool TryFullDestroy();
  void DestroyGrate();

  /// Puts the blades and the grate back where they were; the fan stays as broken as it is.
  void DoReset() override;
  bool ResetIgnoresCheckpoints() const override { return false; }

 private:
  VP_DESCRIBED(TurbineFan);

  void WhenWoken() override;
  void WhenStarted() override;
  void WhenTriggerEntered(Collider& other) override;

  Ref<RotateObject> rotation;
  Ref<VPAudioEvent> turbineAudio;
  std::vector<Ref<TurbineFanBlade>> blades;
  Ref<Transform> grate;
  Ref<Transform> center;
  Ref<VPAudioEvent> hitSFX;

  std::vector<Ref<Collider>> grateColliders;
  bool grateDestroyed = false;
  VPTransform startGrateTransform;
  Ref<Transform> grateParent;
  Ref<RigidBody> grateRB;
  bool isOn = false;
  bool broken = false;
};

}  // namespace vp
