#pragma once

#include "game/objects/object/vp_object_behavior.h"
#include "game/render/particles/particle_types.h"

namespace vp {

class BehaviorTreeAsset;
class Mesh;
class MeshRenderer;
class VPAudioEvent;

/// An egg on a grabbable object: the mech's touch or a few hard knocks crack it open, and a ring
/// of larvae comes out, ambushing when the mech is near.
class LarvaeEggSac final : public VPObjectBehavior {
 public:
  /// Engine seconds between two hits that count.
  static constexpr float k_HitCooldown = 0.2f;

  Ref<SceneObject> larvaeTemplate;
  Ref<BehaviorTreeAsset> defaultBehavior;
  Ref<BehaviorTreeAsset> ambushBehavior;
  Ref<VPAudioEvent> sfx_crack;
  /// On a child of its own, which outlives the egg.
  Ref<VPAudioEvent> sfx_destroyed;
  /// Shown after each hit, by hits taken.
  std::vector<Ref<Mesh>> crackMeshes;
  ParticleTypes destroyParticleType = ParticleTypes{};
  int numHitsBeforeBreak = 3;
  float damagingHitForce = 5.0f;  ///< Metres a second of relative speed.
  int numLarvaeToSpawn = 5;
  float ambushDistanceThreshold = 15.0f;  ///< Metres from the mech.

  void OnAwake(VPObject& object) override;
  void OnCollisionEntered(const Collision& collision) override;

  int GetHitsRemaining() const { return hitsRemaining; }
  /// Releases the larvae and destroys the egg.
  void CrackOpen();

 private:
  VP_DESCRIBED(LarvaeEggSac);

  void ReleaseLarvae();
  bool IsMechCollider(const Collider& collider) const;

  int hitsRemaining = 0;
  float lastHitTimestamp = -Math::kInfinity;
  Ref<MeshRenderer> eggMeshFilter;
  std::vector<Ref<Collider>> eggColliders;
  bool isOpen = false;
};

}  // namespace vp
