#pragma once

#include <vector>

#include "engine/math/quat.h"
#include "engine/scene/component.h"

namespace vp {

class Collider;
class Mesh;
class MeshRenderer;
class RigidBody;
class TurbineFan;
class VPAudioEvent;

/// One blade of a lab fan. Two hits of the headset's laser break it off. The headset's crosshair
/// takes it for a target.
class TurbineFanBlade final : public Component {
 public:
  enum class BladeState { FullHealth = 0, Dammaged = 1, Detached = 2 };

  BladeState GetState() const { return currentBladeState; }

  void Init(Ref<TurbineFan> owner);
  /// Each of those colliders and each of the blade's ignore each other.
  void SetIgnoreCollisions(const std::vector<Ref<Collider>>& cols);
  /// One step toward breaking off, at most one a frame. `dir` pushes the loose blade; a set-up hit
  /// makes no sound or sparks.
  void TakeHit(Vec3 dir, bool asInstantSetup);
  void Detach(Vec3 dir);
  /// Back on the rotor in its first place; the state and mesh stay.
  void DoReset();

 private:
  VP_DESCRIBED(TurbineFanBlade);

  void WhenTriggerEntered(Collider& other) override;

  Ref<Transform> attachedRoot;
  Ref<RigidBody> detachedRb;
  Ref<VPAudioEvent> hitSFX;
  Ref<MeshRenderer> meshFilter;
  std::vector<Ref<Mesh>> bladeMeshes;

  BladeState currentBladeState = BladeState::FullHealth;
  Ref<TurbineFan> o;
  Ref<Collider> col;
  std::vector<Ref<Collider>> allColliders;
  Vec3 startLocalPosition;
  Quat startLocalRotation;
  int frameLastHit = -1;
};
VP_ENUM(TurbineFanBlade::BladeState, FullHealth, Dammaged, Detached);

}  // namespace vp
