/*
 * Declares a story sequence that is also its own ability restricter, so the rules on what the
 * player may do depend directly on its progress. The public references are its content: talks,
 * barks, walking targets, triggers and effects. The public methods are entry points for triggers,
 * arrivals and dialogue actions, and the private coroutines do the work that takes time. Both
 * sides communicate through the private flags and instances.
 */
#pragma once

#include <memory>
#include <vector>

#include "game/dialogue/dialogue_fwd.h"
#include "game/shell/restrictions/vp_restrictable_ability.h"
#include "game/story/sequences/vp_scripted_sequence.h"

namespace vp {

class Collider;
class DataBodyCollisionTrigger;
class ParticleFXInstance;
class VPAudioEvent;
class VPBarkContainer;
class VPConversationBeatData;
class VPCustomDialogueActionHandle;
class VPDialogueSource;
class VPObject;
class VPRoom;

/// The climb's first interior beat: the roommates scatter through the mech, the player may overhear
/// and join three talks in three rooms, and a line makes the mech's servers blow, throwing the
/// player out and leaving the mech unable to move until the beat ends, by itself, when the
/// server-room talk ends or after a fixed time.
class VPScriptedSequenceAccountingIntro final : public VPScriptedSequence,
                                                public IAbilityRestricter {
 public:
  static const VPCustomDialogueActionHandle cda_GoToServerRoom;
  static const VPCustomDialogueActionHandle cda_GoToKitchen;
  static const VPCustomDialogueActionHandle cda_GoUpstairs;
  static const VPCustomDialogueActionHandle cda_ExplodeServers;
  static const VPCustomDialogueActionHandle cda_GoWorkout;
  static const VPCustomDialogueActionHandle cda_GoNearBush;

  Ref<VPConversationBeatData> startConversation;
  Ref<VPConversationBeatData> rezovudovConvo;
  Ref<VPConversationBeatData> vudavEnterConvo;
  Ref<VPConversationBeatData> serverRoomConversation;
  Ref<VPConversationBeatData> bushZodidaConversation;
  Ref<VPConversationBeatData> doneConversation;
  Ref<VPBarkContainer> playerEnterBushZodidaBark;
  Ref<VPBarkContainer> playerLeaveServerRoomBark;
  Ref<Transform> rezovudovKitchenTarget;
  Ref<Transform> rezovudovWorkoutTarget;
  Ref<Transform> bushTarget;
  Ref<Transform> zodidaTarget;
  // Where Zodida goes on the cda_GoNearBush action, before the walk to zodidaTarget that follows
  // the opening talk.
  Ref<Transform> zodidaIntroTarget;
  Ref<Transform> zodidaTargetPostConvo;
  Ref<Transform> vudavUpstairsTarget;
  Ref<Transform> vudavServerRoomTarget;
  Ref<Transform> vudavKitchenTarget;
  // All three triggers are switched off in Init and come on as roommates reach their places.
  Ref<DataBodyCollisionTrigger> rezovudovConversationTrigger;
  Ref<DataBodyCollisionTrigger> serverRoomConversationTrigger;
  Ref<DataBodyCollisionTrigger> bushZodidaConversationTrigger;
  Ref<VPObject> wrenchToGrab;
  std::vector<Ref<Transform>> pfxTargets;
  Ref<Transform> particleSpawn;
  Ref<VPAudioEvent> serverRoomCrashSFX;
  // Active only in the seen state, when obsT is inactive.
  Ref<Collider> enemyTrigger;
  Ref<SceneObject> obsT;
  /// Seconds after the opening talk at which the ending comes at the latest.
  float forceFinishTime = 180.0f;

  bool IsPermitted(VPRestrictableAbility ability) const override;
  Ref<VPScriptedSequence> ExecuteSequenceStart() override;
  void CleanUpSequence() override;

  void StartRezovudovConvo();
  void ExitRezovudovConvo();
  void StartServerRoomConvo();
  void ExitServerRoomConvo();
  void PlayEavsedroppingInterrupt();
  void OnRezovudovReachKitchenPos(bool success);
  void OnBushReachRoom(bool success);
  void OnZodidaReachRoom(bool success);
  void OnVudavReachKitchen(bool success);
  void OnVudavReachServerRoom(bool success);
  void OnVudavReachUpstairs(bool success);
  void StartEnding();
  void SendRezovudovToWorkout();
  void StartVudavRezovudovConvo();
  void ExitBushZodidaConvo();
  // The fallback 90 seconds after the opening talk, for when the kitchen talk hasn't brought Vudav
  // in.
  void SendVudavToServerRoomSkipKitchen();
  void ExplodeServers();

  bool IsMechBroken() const { return mechBroken; }
  bool HasStartedEnding() const { return hasStartedEnding; }
  /// The share of their volume that the Vuzi and Zodida talk plays at in `room`.
  float BushZodidaVolumeIn(const Ref<VPRoom>& room) const;

 private:
  VP_DESCRIBED(VPScriptedSequenceAccountingIntro);

  void WhenStarted() override;
  void WhenDestroyed() override;
  void EveryFrame() override;

  void Init();
  Routine C_Intro();
  Routine C_EndingAtTheLatest();
  Routine C_VudavSkipsTheKitchen();
  Routine C_BushZodidaFollowUp();
  Routine C_RezovudovConvo();
  Routine C_VudavEnters();
  Routine C_ServerRoom();
  Routine C_Explode();
  Routine C_Ending();
  void SetReactions(bool enabled) const;
  void SetRestricting(bool restricting);
  void SetUnseenState(bool unseen) const;
  void StartBushZodidaTalkIfBothThere();

  BarkInstancePtr playerEnterBushZodidaBarkInstance;
  BarkInstancePtr playerLeaveServerRoomEarlyBarkInstance;
  // Non-null once the kitchen talk has begun, which tells C_RezovudovConvo to resume it, not to
  // play it anew.
  BeatInstancePtr rezovudovConversationBeatInstance;
  BeatInstancePtr bushZodidaConversationBeatInstance;
  BeatInstancePtr serverRoomConversationInstance;
  RoutineHandle rezovudovConvoCoroutine;
  RoutineHandle serverRoomCoroutine;
  // Set by the first ExplodeServers and never cleared by this class.
  bool mechBroken = false;
  // True from the moment Vudav is sent to the kitchen, about 10 seconds before the talk ends.
  bool hasFinishedRezovudovConvo = false;
  bool hasPlayedEavesdroppingBark = false;
  // Cleared when the player leaves, so that the next entry can start C_ServerRoom again.
  bool hasStartedServerRoomConvo = false;
  // True while C_ServerRoom waits for its talk; it holds back both StartEnding and the kitchen
  // fallback.
  bool isInServerRoom = false;
  bool hasStartedEnding = false;
  // This and zodidaInRoom hold the result of each walk, not just the arrival, so a failed walk
  // leaves its flag false.
  bool bushInRoom = false;
  bool zodidaInRoom = false;
  std::shared_ptr<ParticleFXInstance> brokenRoroParticles;
  // One entry for each target in pfxTargets that isn't null, kept until cleanup.
  std::vector<std::shared_ptr<ParticleFXInstance>> fireParticles;
  std::vector<Ref<VPDialogueSource>> bushZodidaDialogueSources;
  // Taken from the mech in Init, like the two lists below; a room in none of the three is silent.
  Ref<VPRoom> fullVolumeRoom;
  std::vector<Ref<VPRoom>> threeQuarterVolumeRooms;
  std::vector<Ref<VPRoom>> halfVolumeRooms;
};

}  // namespace vp
