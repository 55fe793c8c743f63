#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/event.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/barks/vp_hurry_up.h"
#include "game/shell/restrictions/vp_restrictable_ability.h"
#include "game/shell/save/records/red_light_district_save_data.h"
#include "game/story/sequences/vp_scripted_sequence.h"

namespace vp {

class BouncerArtController;
class DataBodyCollisionTrigger;
class EnemyLarvaeBrain;
class IGrabber;
class IInfestable;
class InteriorElevator;
class InteriorLarvaeBrain;
class LarvaeArenaController;
class LarvaeBody;
class MechCollisionTrigger;
class MindHandTool;
class PlazaDestroyedSaveManager;
class RoroNpcLaserController;
class VPAudioEvent;
class VPCustomDialogueActionHandle;
class VPNpc;
class VPObject;
class VPRoomRestriction;
class VPSpawnPoint;

/// Gets the player into Vude's larvae arena: the bouncer turns the mech away until it brings a
/// larva held in the capture device that Vuzi builds inside the mech, takes the mech's tools and
/// lets it in. The contest reports its win or its loss back here.
class ArenaAdmittanceSequence final : public VPScriptedSequence, public IAbilityRestricter {
 public:
  enum class SequenceProgressState {
    None,
    AwaitInitialRejection,
    GatherLooseLarvae,
    BuildDeviceForBush,
    CaptureFirstLarvae,
    BringCapturedToBouncer,
    GotIntoArena,
    AdmittedToTucson
  };
  using SaveableProgressState = RLDArenaAdmittanceSaveData::SaveableProgressState;
  using StateOfArena = Event<SequenceProgressState>;

  static const VPCustomDialogueActionHandle cda_BushGoAndBuild;
  static const VPCustomDialogueActionHandle cda_ConfiscateTools;
  static const VPCustomDialogueActionHandle cda_ReturnPuppet;
  static const VPCustomDialogueActionHandle cda_BouncerShove;
  static const VPCustomDialogueActionHandle cda_ForcePuppetOnRepeat;

  static constexpr float k_transitionSeconds = 1.0f;
  static constexpr float k_arenaEntryWait = 3.0f;   ///< Seconds covered before the contest.
  static constexpr float k_winCoverSeconds = 4.0f;  ///< Seconds covered after a win.
  static constexpr float k_restoreSceneryDelay = 3.0f;
  static constexpr float k_taskDelay = 0.2f;
  static constexpr float k_laserSeconds = 0.4f;
  static constexpr float k_zapSeconds = 0.15f;
  static constexpr float k_killAfterLaser = 0.25f;
  static constexpr float k_shoveSpeed = 7.5f;
  static constexpr float k_bouncerMass = 150.0f;
  static constexpr int k_goodLarvaeStatSum = 9;  ///< From it, a loss is the larva's bad luck.

  /// With the saved progress after every load, and with AdmittedToTucson when the arena is won.
  StateOfArena onProgress;

  Ref<LarvaeArenaController> larvaeArenaSequence;

  bool ArePrerequisitesMet() override;
  Ref<VPScriptedSequence> ExecuteSequenceStart() override;
  void SetPaused(bool isPaused) override;
  /// Only while it plays or is paused.
  void MarkFinished() override;
  void CleanUpSequence() override;
  bool IsPermitted(VPRestrictableAbility ability) const override;

  /// The contest was won; it has saved AdmittedToTucson and finished.
  void HandleArenaWin();
  /// The contest was lost; it waits on the handle.
  RoutineHandle HandleArenaLoss();
  /// Covers the view, brings the contest in and starts it, for a scene that skips the admittance.
  void StartArenaContest();

  bool PlayerHasLooseLarvae(bool distanceCheckCharmedLarvae) const;
  Ref<EnemyLarvaeBrain> GetCarriedLooseLarvae() const;
  static Ref<EnemyLarvaeBrain> GetLarvaeFromObj(Ref<VPObject> obj);
  bool PlayerIsInAnyBushRoom() const;

  void DisarmMech();
  void ReturnPuppet();
  void ForcePuppetForRepeatAdmittance();
  void OvelEventBouncerShovePlayer();
  void OnApproachBouncer();

  SequenceProgressState GetProgress() const { return progress; }
  SaveableProgressState GetSavedProgress() const;
  bool IsDisarmed() const { return hasDisarmedPlayer; }
  bool AreRoommatesFollowing() const { return enableRoommatesFollowPlayer; }
  int GetNumArenaLosses() const { return numArenaLosses; }

 protected:
  void WhenStarted() override;
  void WhenDestroyed() override;

 private:
  VP_DESCRIBED(ArenaAdmittanceSequence);

  void EveryFrame() override;

  // The component: arena_admittance_sequence.cpp.
  void LoadIntoSavedState(SaveableProgressState loaded);
  Routine ClearTaskDelay(SaveableProgressState loaded);
  void ConfigureForArenaWon();
  /// The four actions of the bouncer's conversations, held until the sequence's clean-up.
  std::vector<DialogueSubscriptionPtr> SubscribeAdmittanceActions();
  void RejectionLimiter();
  void SaveProgress(SaveableProgressState saved);
  Routine C_LaserLooseLarvae();
  Routine C_TransitionToArena();
  Routine C_RepeatArenaAdmittance();
  Routine C_HandleArenaWin();
  Routine C_HandleArenaLoss();
  Routine C_StartArena();
  void FollowPlayerWithRoommates();
  void SetObjectsActive(const std::vector<Ref<SceneObject>>& objects, bool active);
  void StartAdmissionRoutine(Routine routine);
  bool IsAdmissionRunning() const;
  Ref<LarvaeBody> GetDeviceLarvae() const;

  // The road to the capture device: arena_admittance_device.cpp.
  Routine AdmittanceSequenceBody();
  Routine C_FirstVisitAndLooseLarvae();
  Routine C_BushsIdeaAndWorminals();
  Routine C_BushGoToRoomAndBuild();
  void WatchWorminalTriggers();

  // The first capture, the admission and the remarks: arena_admittance_capture.cpp.
  Routine C_DeviceBuiltAndAdmission();
  void ReactToDataGrab(IGrabber& hand, Ref<VPObject> obj);
  void OnLarvaeExitInfest(LarvaeBody& larva, IInfestable& obj, bool wasEvictedRudely);
  void ReactToPlayerFingerBitten(MindHandTool& hand);
  void ReactToLarvaeLoaded(LarvaeBody& larva);
  bool IsLarvaHeldInDataHand() const;

  Ref<VPRoomRestriction> _rldRoomRestriction;
  Ref<VPNpc> bouncerNpc;
  std::vector<Ref<SceneObject>> disableOnWinObjs;
  std::vector<Ref<SceneObject>> enableOnWinObjs;
  Ref<MechCollisionTrigger> approachBouncerTrigger;
  Ref<MechCollisionTrigger> walkAwayFromBouncerTrigger;
  Ref<RoroNpcLaserController> larvaeZapper;
  Ref<VPSpawnPoint> loseArenaRespawnPoint;
  Ref<VPSpawnPoint> winArenaRespawnPoint;
  Ref<BouncerArtController> bouncerArtController;
  Ref<VPAudioEvent> sfx_bushWorkingSounds;
  Ref<Transform> bushDemonstrationLabMoveTarget;
  Ref<Transform> bushLabMoveTarget;
  Ref<Transform> daverudLabMoveTarget;
  Ref<Transform> rezovudovLabMoveTarget;
  Ref<DataBodyCollisionTrigger> playerInLabTrigger;
  Ref<DataBodyCollisionTrigger> playerInBasementTrigger;
  Ref<DataBodyCollisionTrigger> playerInBatteryRoomTrigger;
  Ref<DataBodyCollisionTrigger> playerAtBatteryWorminalTrigger;
  Ref<DataBodyCollisionTrigger> playerAtBasementWorminalTrigger;
  /// Seconds between two barks that turn away a mech with nothing to show.
  float rejectDgLimiterInterval = 10.0f;
  std::vector<Ref<SceneObject>> objectToactivateFirstConvo;

  // The road to the capture device.
  Ref<VPConversationBeatData> cb_ObserveRuins;
  Ref<VPConversationBeatData> cb_InitialRejectionNoLarvae;
  Ref<VPConversationBeatData> cb_InitialRejectionWithLooseLarvae;
  Ref<VPConversationBeatData> cb_DiscussLarvaeAcquisition;
  Ref<VPConversationBeatData> cb_SeeLooseLarvae;
  Ref<VPConversationBeatData> cb_FirstLooseLarvaeRejection;
  Ref<VPConversationBeatData> cb_IntroduceCaptureDevice;
  Ref<VPConversationBeatData> cb_BuildCaptureDevice;
  Ref<VPConversationBeatData> cb_AssignWorminals;
  Ref<VPBarkContainer> bc_GrabLooseLarvae;
  Ref<VPBarkContainer> bc_CharmLooseLarvae;
  Ref<VPBarkContainer> bc_AtBatteryWorminals;
  Ref<VPBarkContainer> bc_AtBasementWorminals;
  Ref<VPBarkContainer> bc_BatteryWorminalConnected;
  Ref<VPBarkContainer> bc_BasementWorminalConnected;
  Ref<VPBarkContainer> bc_BothWorminalsConnected;
  Ref<VPHurryUpDialogueUnit> hu_PlayerDawdles;
  Ref<VPHurryUpDialogueUnit> hu_LooseLarvaeDawdling;
  Ref<VPHurryUpDialogueUnit> hu_upstairsWorminalDawdling;
  // The first capture and the admission.
  Ref<VPConversationBeatData> cb_WorminalsFinished;
  Ref<VPConversationBeatData> cb_FirstCapturableSighted;
  Ref<VPConversationBeatData> cb_FirstCapturableInvades;
  Ref<VPConversationBeatData> cb_FirstWeakLarvaeCaptured;
  Ref<VPConversationBeatData> cb_BouncerAdmitsRoro;
  Ref<VPBarkContainer> bc_LoadsWithLarvaeCaptured;
  Ref<VPBarkContainer> bc_InfestedObjectGrabbed;
  Ref<VPBarkContainer> bc_InteriorLarvaeEvicted;
  Ref<VPBarkContainer> bc_InteriorLarvaeGrabbed;
  Ref<VPBarkContainer> bc_OnFingerBitten;
  Ref<VPBarkContainer> bc_RemarkBadLarvae;
  Ref<VPBarkContainer> bc_RemarkMediocreLarvae;
  Ref<VPBarkContainer> bc_RemarkGoodLarvae;
  // The bouncer and the arena's outcomes.
  Ref<VPConversationBeatData> cb_BouncerRepeatAdmittance;
  Ref<VPConversationBeatData> cb_PostWinConvo;
  Ref<VPConversationBeatData> cb_LoseWithBadLarvaeFirstTime;
  Ref<VPBarkContainer> bc_LooseLarvaeRejection;
  Ref<VPBarkContainer> bc_NoLarvaeRejection;
  Ref<VPBarkContainer> bc_LoseWithBadLarvae;
  Ref<VPBarkContainer> bc_LoseWithGoodLarvae;

  SequenceProgressState progress = SequenceProgressState::None;
  float lastRejectionTimestamp = -1.0f;
  std::set<Ref<LarvaeBody>> eventSubscribedLarvae;
  RoutineHandle bodyRoutine;
  RoutineHandle bushBuildRoutine;
  RoutineHandle admissionRoutine;
  RoutineHandle arenaRoutine;
  Ref<PlazaDestroyedSaveManager> pdSaveManager;
  VPBarkContainerInstanceGroup barkPlayer;
  VPHurryUpInstanceGroup hurryUpPlayer;
  Ref<VPNpc> daverud;
  Ref<VPNpc> rezovudov;
  Ref<VPNpc> bush;
  bool hasDisarmedPlayer = false;
  std::map<Ref<LarvaeBody>, int> larvaeAlreadyCommentedOn;
  bool hasLostWithBadLarvae = false;
  bool wasPlayerInCockpitLastFrame = false;
  bool enableRoommatesFollowPlayer = false;
  float lastRoommateChangeFollowRoomTs = -1.0f;
  Ref<InteriorElevator> lowerLevelElevator;
  /// Whether the build routine was started by its action.
  bool bushBuildStarted = false;
  int numArenaLosses = 0;
};
VP_ENUM(ArenaAdmittanceSequence::SequenceProgressState, None, AwaitInitialRejection,
        GatherLooseLarvae, BuildDeviceForBush, CaptureFirstLarvae, BringCapturedToBouncer,
        GotIntoArena, AdmittedToTucson);

}  // namespace vp
