#pragma once

#include <memory>

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"

namespace vp {

class ParticleFXInstance;
class VPAudioEvent;

/// A jet of steam in the interior, which grows in and shrinks out.
class MechSteamJet final : public Component {
 public:
  bool IsActive() const { return active; }
  void Activate();
  /// Shrinks from the size that it has reached.
  void Deactivate();

 private:
  VP_DESCRIBED(MechSteamJet);

  void WhenStarted() override;
  void WhenDestroyed() override { StopSteam(); }

  Routine C_ScaleOut();
  RoutineHandle ScaleRoot(Vec3 from, Vec3 to);
  void StopSteam();

  Ref<Transform> root;
  Ref<Transform> steamAnchor;
  float x = 1.0f;  // the root's full scale; the steam takes x alone
  float y = 1.0f;
  float z = 1.0f;
  float sprayTransitionTime = 1.0f;
  Ref<VPAudioEvent> steamSound, endSound;  // for content to play

  bool active = false;
  RoutineHandle scaleRoutine;
  std::shared_ptr<ParticleFXInstance> steamFX;
};

}  // namespace vp
