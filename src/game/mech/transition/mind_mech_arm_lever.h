#pragma once

#include "engine/scene/routine.h"
#include "game/core/math/vp_transform.h"
#include "game/mech/cockpit/mech_control.h"
#include "game/objects/object/vp_object_behavior.h"
#include "game/shell/input/vp_input.h"

namespace vp {

class MechArmHandle;
class VPAudioEvent;
class VPMech;

/// One of the cockpit's two arm levers: the mech's hand on that side follows it. The
/// `MechArmHandle` on the same object does the lever's own moving.
class MindMechArmLever final : public VPObjectBehavior, public IMechControl {
 public:
  VPInput::Hand side = VPInput::Hand::left;
  /// Where the arm laser draws its connections from.
  std::vector<Ref<Transform>> lazerConnectionEmitters;
  /// From 0, the mech's hand rests where it was left, to 1, it follows the lever.
  float interiorLogicControlInterp = 0.0f;
  /// Found when the object wakes; a lever without one is locked.
  Ref<MechArmHandle> mechArmHandle;

  /// The world pose for the mech's hand while the player is the data body.
  VPTransform GetMechHandTargetsBasedOnLeverPos();
  bool ShouldBeControllingHands() const;
  /// Lets the mech's hand rest where it is now.
  void CacheLeverPosition();
  /// Puts an unlocked handle in its ready pose at once.
  void ResetLeverPosition();
  /// Has the hand grab the lever at its nearest point.
  void PutInto(MindHandTool& hand);
  /// The lever puts itself in its mind hand in its next frame.
  void OnGrabFromHardCutToData() { grabbedFromHardCut = true; }

  void OnAwake(VPObject& object) override;
  void OnGrabInitialize(IGrabber& newGrabber) override;
  void OnGrabRelease(IGrabber& releasingGrabber) override;
  void OnGrabFixedUpdate() override;
  bool CanHoldingHandTeleport() override { return false; }

  void OnControlAreaEnter() override;
  void OnControlAreaExit() override;
  bool IsLocked() const override;
  void SetLocked(bool locked) override;
  std::optional<VPRestrictableAbility> GetLinkedAbility() const override {
    return VPRestrictableAbility::MechArmLevers;
  }

 private:
  VP_DESCRIBED(MindMechArmLever);

  void EveryFrame() override;
  void TakeMech();
  /// +1 for the right lever, -1 for the left.
  float GetOutwardSign() const { return side == VPInput::Hand::right ? 1.0f : -1.0f; }
  Vec3 GetNeutralPose() const;
  /// The interior's world pose with its sway exaggerated, trailing behind the mech's turns.
  VPTransform GetIntTransform();
  /// The controller that is paired with this lever: the other side's with crossed hands.
  VPInput::Hand GetDataHand() const;
  void AwaitMovement(bool wait);
  bool IsFlickedOutward(VPInput::Hand hand) const;
  void JumpIntoHand(VPInput::Hand hand);
  void AwaitHand(VPInput::Hand hand);
  void Settle();
  Routine C_LeaveControlCenter();

  Ref<VPMech> mech;
  Ref<VPAudioEvent> squeakSFX;

  // The resting pose of the mech's hand, in the frame of `GetIntTransform`.
  Vec3 lastGrabbedPos;
  Quat lastGrabbedRot;
  // The handle at the previous physics step.
  Vec3 lastHandPos;
  Quat lastHandRot;

  float timeGrabbed = 0.0f;
  bool grabbedFromHardCut = false;
  /// The player found the lever in their hand, so the mech's hand waits for real movement.
  bool grabbedFromTransition = false;
  float remainingMovementToResume = 0.0f;
  RoutineHandle ungrabRoutine;
  RoutineHandle leaveControlCenterRoutine;

  int lastFrameUpdated = 0;
  uint32_t lastFixedUpdate = 0;
  float trailingTurnSpeed = 0.0f;
  float grabbedInfl = 0.0f;  // from 0, released, to 1, held
};

}  // namespace vp
