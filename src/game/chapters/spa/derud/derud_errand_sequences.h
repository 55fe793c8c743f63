#pragma once

#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/barks/vp_hurry_up.h"
#include "game/dialogue/dialogue_fwd.h"
#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class Animator;
class DataEaterCrashCinematic;
class DaverudNpc;
class DerudSpaBrain;
class IceCreamCone;
class LockerSequence;
class PlayAnimation;
class SpaSaveProgressor;
class VPAudioEvent;
class VPConversationBeatData;
class VPDialogueData;
class VPHurryUpDialogueUnit;
class VPMusicEvent;
class VPNpc;

/// What both openings of Derud's errand share: Daverud notices the shaking locker, Derud wants to
/// be left alone until the player opens the locker again, hears him out and agrees to help; from
/// then on an opened locker first starts a little conversation and later barks.
class BaseDerudLockerSequence : public VPSequenceBigCoroutine {
 public:
  BaseDerudLockerSequence() = default;

  /// The next openings of the locker talk, until `DetachLockerBarks`.
  void AttachLockerBarks();
  void DetachLockerBarks();
  void OpenedLockerBeforePlayerLeft();

 protected:
  virtual Ref<DerudSpaBrain> Brain() const = 0;
  virtual Ref<VPNpc> DaverudSpeaker() const = 0;
  virtual Ref<VPNpc> DerudSpeaker() const = 0;
  virtual bool PlayerInBreakroom() const = 0;

  /// Daverud's first notice of the locker, to Derud agreeing to help.
  Routine C_MeetDerud(bool clearQueueForHelp);
  /// Waits for the line when speaker and line are there.
  RoutineHandle Say(const Ref<VPNpc>& speaker, Ref<VPDialogueData> line, bool clearQueue = false);
  DialogueInstancePtr SayNow(const Ref<VPNpc>& speaker, Ref<VPDialogueData> line);
  void StartShaking();
  void CloseLocker();

  Ref<VPDialogueData> dg_PRP_Foyer;
  Ref<VPDialogueData> dg_PRP_NoticeLocker1;
  Ref<VPDialogueData> dg_PRP_NoticeLocker2;
  Ref<VPDialogueData> dg_DWY_LeaveMeAlone;
  Ref<VPConversationBeatData> cb_HSWW_DerudIntroSequence;
  Ref<VPDialogueData> dg_PRP_PointUsToExit;
  Ref<VPDialogueData> dg_DWY_IllHelp;
  Ref<VPDialogueData> dg_DWY_YouWantOut;
  Ref<VPDialogueData> dg_PRP_GoFunzone;
  Ref<VPBarkContainer> bc_OpenLockerBeforeLeft;

  VPBarkContainerInstanceGroup barkInstanceGroup;
  bool firstLockerOpen = true;
  bool playingLockerConvo = true;

 private:
  VP_DESCRIBED(BaseDerudLockerSequence);

  Routine C_LockerConvo();
};

/// The whole errand in one beat: Derud in his locker, the trip through the fun zone past the data
/// eater's rumble, and the cone with ice cream handed over at his locker. It sets the spa's
/// checkpoint to Derud's, and moves it on when it is done.
class DerudIceCreamSequence final : public BaseDerudLockerSequence {
 public:
  static const VPCustomDialogueActionHandle cda_DerudCloseLocker;
  static const VPCustomDialogueActionHandle cda_DerudOpenDoor;
  static const VPCustomDialogueActionHandle cda_ActivateFunzoneDataEater;

  bool ArePrerequisitesMet() override;
  Ref<VPScriptedSequence> ExecuteSequenceStart() override;
  void CleanUpSequence() override;

  // The trigger volumes of the break room, the hallway and the fun zone.
  void PlayerEnteredBreakroom() { _playerInBreakroom = true; }
  void PlayerLeftBreakroom() { _playerInBreakroom = false; }
  void PlayerEnteredFunzoneHallway() { _playerInFunzoneHallway = true; }
  void PlayerLeftFunzoneHallway() { _playerInFunzoneHallway = false; }
  void PlayerNearDerudLocker() { _playerNearDerudLocker = true; }
  void PlayerNotDerudLocker() { _playerNearDerudLocker = false; }
  void ConfrontFearTriggerHit() { _confrontFearTriggerHit = true; }
  void PlayerEnteredFunzone();
  void PlayerLeftFunzone();
  void PlayerNearIceCream();
  void DataEaterTrigger();
  void OpenPoolDoor();

  void GrabScoopWithoutCone();
  void DropScoop();

  bool IsPlayerInFunzone() const { return _playerInFunzone; }

 protected:
  Routine SequenceBody() override;
  Ref<DerudSpaBrain> Brain() const override { return DerudBrain; }
  Ref<VPNpc> DaverudSpeaker() const override;
  Ref<VPNpc> DerudSpeaker() const override { return Derud; }
  bool PlayerInBreakroom() const override { return _playerInBreakroom; }

 private:
  VP_DESCRIBED(DerudIceCreamSequence);

  void InitSequence();
  bool TripConversationActive() const;
  void StopTripConversation();
  Routine C_HandOver();

  Ref<VPConversationBeatData> cb_HSWW_FirstTripConversationBeat;
  Ref<VPConversationBeatData> cb_HSWW_FirstTripConversationBeat_DataEaterWarning;
  Ref<VPBarkContainer> bc_ApproachCart;
  Ref<VPBarkContainer> bc_DropScoop;
  Ref<VPBarkContainer> bc_GrabScoopNoCone;
  Ref<VPBarkContainer> bc_dwy_NoScoopOnCone;
  Ref<VPDialogueData> dg_DWY_RejectNoCone;
  Ref<VPConversationBeatData> cb_HSWW_DerudAcceptFlavor;
  Ref<Animator> doorToPool;
  Ref<PlayAnimation> doorAnimator;
  Ref<VPAudioEvent> DataEaterRumble;
  Ref<VPMusicEvent> PoolMusic;
  Ref<VPMusicEvent> FunzoneMusic;
  Ref<DataEaterCrashCinematic> FunzoneCrashCinematic;
  Ref<LockerSequence> LockersSequence;
  Ref<SceneObject> spaDoor;
  Ref<SpaSaveProgressor> spaSave;

  // Kept for the content; the errand does not use them.
  Ref<VPConversationBeatData> cb_HSWW_FlavorRejection;
  Ref<VPHurryUpDialogueUnit> hu_RejectedPlayerInBreakroom;
  int flavorRejected = -1;
  VPHurryUpInstanceGroup huInstanceGroup;

  Ref<DaverudNpc> Daverud;
  Ref<VPNpc> Derud;
  Ref<DerudSpaBrain> DerudBrain;
  Ref<VPNpc> RezovudovASMR;
  bool _playerInBreakroom = false;
  bool _playerInFunzone = false;
  bool _playerNearDerudLocker = false;
  bool _playerInFunzoneHallway = false;
  bool _confrontFearTriggerHit = false;
  BeatInstancePtr _IceCreamTripCBInstance;
  /// Derud taking a cone; nothing else is offered until it ends.
  RoutineHandle takeRoutine;
};

/// The errand's opening alone: it ends by starting the first ice-cream conversation.
class DerudIntroSequence final : public BaseDerudLockerSequence {
 public:
  Ref<VPScriptedSequence> ExecuteSequenceStart() override;

  void EnteredBreakRoom() { _playerEnteredBreakroom = true; }
  void LeftBreakRoom() { _playerEnteredBreakroom = false; }
  void OpenPoolDoor();

 protected:
  Routine SequenceBody() override;
  Ref<DerudSpaBrain> Brain() const override { return derudBrain; }
  Ref<VPNpc> DaverudSpeaker() const override { return Daverud; }
  Ref<VPNpc> DerudSpeaker() const override { return derud; }
  bool PlayerInBreakroom() const override { return _playerEnteredBreakroom; }

 private:
  VP_DESCRIBED(DerudIntroSequence);

  Ref<DerudSpaBrain> derudBrain;
  Ref<VPNpc> derud;
  Ref<Animator> doorToPool;
  Ref<PlayAnimation> doorAnimator;
  Ref<VPAudioEvent> poolDoorOpenAudio;
  Ref<SceneObject> FirstIceCreamSequence;
  Ref<VPNpc> Daverud;
  bool _playerEnteredBreakroom = false;
};

/// Derud complains until the player blows out the wall, at which Daverud has something to say.
class DerudComplainSequence final : public VPSequenceBigCoroutine {
 public:
  void EndSequence() { endSequence = true; }
  void ReactToWall();

 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(DerudComplainSequence);

  Routine C_ReactToWall();

  Ref<VPConversationBeatData> complainConvo;
  Ref<VPDialogueData> daverudReactToWall;
  BeatInstancePtr convo;
  bool endSequence = false;
  bool wallBlownOut = false;
};

}  // namespace vp
