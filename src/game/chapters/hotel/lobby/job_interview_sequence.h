#pragma once

#include "engine/math/vector.h"
#include "game/chapters/hotel/lobby/merge_hotel_frame.h"
#include "game/dialogue/dialogue_fwd.h"

namespace vp {

class MechCollisionTrigger;
class ResetObjHelper;
class VPObject;

/// The mech answers Ruzadideve's help-wanted sign: she tosses it a mug, interviews it, has it pick
/// up the ringing phone, takes the call over, hires it and leaves by the elevator.
class IntroductionMergeHotelSequence final : public BaseMergeHotelSequence {
 public:
  static const VPCustomDialogueActionHandle cda_TossHeldItem;

  void InitializeInactive() override;
  void OnQueuedInitialize() override;
  void OnLoadedInitialize() override;
  void MarkFinished() override;
  /// Her hand throws the chosen mug at the mech's eye.
  void TossMugAtMech();

  bool HasStartedSequence() const { return _hasStartedSequence; }
  bool HasTossedMug() const { return _hasTossedMug; }
  Ref<VPObject> SelectedMug() const { return _selectedMug; }

  Ref<MechCollisionTrigger> _nearDeskTrigger;
  Ref<Transform> _ruzadideveStartPosition;
  Ref<Transform> _ruzadideveBehindDeskPosition;
  Ref<Transform> _ruzadidevePreboardingPosition;
  Ref<Transform> _computerMonitor;
  Ref<Transform> _helpWantedGoalPos;
  Ref<VPObject> _helpWantedSign;
  Ref<ResetObjHelper> _helpWantedSignResetter;
  Ref<VPObject> _mug1;
  Ref<VPObject> _mug2;
  float _mugThrowSpeed = 5.0f;
  Ref<Transform> _ruzadideveHandPos;
  BarkInstancePtr _allBookedBark;
  Ref<VPConversationBeatData> _startInterviewConversation;
  Ref<VPDialogueData> _caughtMugDialogue;
  Ref<VPDialogueData> _droppedMugDialogue;
  Ref<VPConversationBeatData> _interviewConversation;
  BarkInstancePtr _pickUpPhoneHurryUp;
  Ref<VPDialogueData> _ravenOnThePhone;
  Ref<VPConversationBeatData> _ruzadidevePhoneConversation;
  Ref<VPConversationBeatData> _youGotTheJobConversation;

 private:
  VP_DESCRIBED(IntroductionMergeHotelSequence);

  void WhenWoken() override;
  Routine SequenceBody() override;
  void OnPlayerApproachDesk();
  void OnPlayerLeaveDesk();
  void OnHelpWantedSignGrabbed();
  void LookAt(Ref<Transform> target);
  void LookAtPlayer();
  Routine C_SetUpSign();
  Routine C_WaitNearDesk();
  /// Keeps the item where her hand holds things, until stopped.
  Routine C_HoldItem(Ref<VPObject> item, Ref<Transform> goal);

  bool _hasStartedSequence = false;
  bool _isPlayerNearDesk = false;
  bool _hasTossedMug = false;
  Ref<VPObject> _selectedMug;
  Vec3 _mug1StartingPos;
  RoutineHandle _holdPhoneRoutine;
  RoutineHandle _holdMugRoutine;
  RoutineHandle _waitingNearDeskRoutine;
};

}  // namespace vp
