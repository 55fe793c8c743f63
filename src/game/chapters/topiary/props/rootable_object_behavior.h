#pragma once

#include <vector>

#include "game/core/math/vp_transform.h"
#include "game/objects/object/vp_object_behavior.h"

namespace vp {

class ClawManipulator;
class RigidBody;
class VPAudioEvent;

/// Something that sits fixed in the world (a plant in the ground, a leaf on a stem, a climbing
/// hold, a phone on its receiver) until the claw, gripping it, is tilted upward far enough to tear
/// it loose. Every physics step short of that buzzes the claw's controller.
class RootableObjectBehavior : public VPObjectBehavior {
 public:
  enum class BushState { Rooted = 0, Detached = 1 };

  /// The claw must lift the point ahead of it by more than this to tear the object loose.
  static constexpr float kUprootHeight = 1.5f;
  static constexpr float kPullBuzz = 0.25f;

  BushState currentBushState = BushState::Rooted;
  Ref<VPAudioEvent> detachSfx;
  bool canDetach = true;
  bool setConsumableOnDetach = true;
  std::vector<Ref<SceneObject>> enableOnUproot;
  Event<> OnUproot;

  /// Fixes a detached one where it is.
  void Root();
  /// Tears a rooted one loose: free, with its sound, its detached objects and `OnUproot`.
  void DetatchFromRoot();
  void SetCurrentBushState(BushState state);
  void CanDetachNow(bool can) { canDetach = can; }
  /// Half a second later, drops the object if it is still held.
  void DropOnDelay();

  float TimeSinceGrabbed() const;
  Ref<RigidBody> rb() const;
  Ref<ClawManipulator> GetGrabbingClaw() const { return grabbingClaw; }

  void OnAwake(VPObject& object) override;
  void OnGrabInitialize(IGrabber& newGrabber) override;
  void OnGrabRelease(IGrabber& releasingGrabber) override;
  void OnGrabFixedUpdate() override;

 protected:
  void WhenStarted() override;

 private:
  VP_DESCRIBED(RootableObjectBehavior);

  Routine C_DropOnDelay();

  Ref<ClawManipulator> grabbingClaw;
  float timeGrabbed = 0.0f;
  Vec3 grabPoint;
  VPTransform grabToolTransformAtGrab;
};
VP_ENUM(RootableObjectBehavior::BushState, Rooted, Detached);

}  // namespace vp
