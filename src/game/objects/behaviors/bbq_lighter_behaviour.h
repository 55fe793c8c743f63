#pragma once

#include "engine/scene/layers.h"
#include "game/objects/object/vp_object_behavior.h"

namespace vp {

class GrabHandle;
class ParticleFXInstance;
class VPAudioEvent;

/// A lighter for the mech's interior. Each pull of its trigger sparks and may light a flame, which
/// sets an object on fire when it is held on it long enough.
class BBQLighterBehaviour final : public VPObjectBehavior {
 public:
  bool IsLit() const { return lit; }
  /// Puts smoke where it points. True when that is an object that it has not set on fire yet.
  bool FindTarget();

  void OnGrabRelease(IGrabber& /*releasingGrabber*/) override { PutOut(); }
  void OnGrabFixedUpdate() override;

 private:
  VP_DESCRIBED(BBQLighterBehaviour);

  void Strike();
  void HeatTarget();
  void PutOut();
  /// The pool may have handed an effect on to someone else.
  bool Owns(const std::shared_ptr<ParticleFXInstance>& effect) const;
  void StopEffect(std::shared_ptr<ParticleFXInstance>& effect);

  float igniteChance = 0.5f;  // the chance that a pull does NOT light it
  float triggerThreshold = 0.75f;
  float raycastDistance = 0.0f;  // scaled by its world scale on x
  float ignitionSpeed = 0.0f;    // seconds until a target catches fire
  LayerMask mask;
  Ref<Transform> trigger;
  Ref<Transform> raycastOrigin;
  Ref<Transform> tip;
  Ref<GrabHandle> triggerHandle;
  Ref<VPAudioEvent> triggerSFX;
  Ref<VPAudioEvent> flameSFX;

  float gripStrength = 0.0f;
  bool lit = false;
  bool triggered = false;
  float ignitionTime = 0.0f;
  Vec3 hitPoint;
  std::vector<Ref<VPObject>> burnedObjects;
  std::shared_ptr<ParticleFXInstance> fireInst;
  std::shared_ptr<ParticleFXInstance> smokeInst;
  Ref<VPObject> burnTarget;
};

}  // namespace vp
