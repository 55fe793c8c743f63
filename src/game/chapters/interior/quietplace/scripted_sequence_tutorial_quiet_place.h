/*
 * Runs one scripted scene in which spoken lines set off what happens around the player. A
 * coroutine body carries the scene, while dialogue actions reach handlers that take a
 * VPDialogueAction and often start a routine of their own. Handlers, callbacks and routines
 * coordinate through shared flags such as headShaking, isDaverudScanning and isWaitingForCider:
 * one side changes the flag and a loop or callback elsewhere checks it. Those flags must therefore
 * be changed in step with the objects and subscriptions they describe.
 */
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "game/core/components/contacts/object_trigger.h"
#include "game/dialogue/barks/vp_hurry_up.h"
#include "game/dialogue/dialogue_fwd.h"
#include "game/render/pulses/player_speech.h"
#include "game/shell/restrictions/vp_restrictable_ability.h"
#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class Animator;
class AudioSourceLoudness;
class Collider;
class DaverudNpc;
class IGrabber;
class InteriorElevator;
class Material;
class MechSlidingDoor;
class MeshRenderer;
class OnTriggerEnterExitHelper;
class ParticleFXInstance;
class RatVent;
class RazozeScanLines;
class RoommateBrain;
class RoommateReactionManager;
class Text;
class TimelineController;
class TutorialPopup;
class VPAudioEvent;
// The forward declaration is enough here because a static data member may be declared with an
// incomplete type. The full type is needed where the cda_ handles are defined and where they are
// used by value.
class VPCustomDialogueActionHandle;
class VPObject;
class VPRoom;
struct VPDialogueAction;

/// The quiet place's first beat: the player wakes in the broken mech, meets Daverud, says a name,
/// loses the voice box to his cane, hears his house rules, glimpses Zozivo and is sent down the
/// hangar elevator to the battery.
class ScriptedSequenceTutorialQuietPlace final : public VPSequenceBigCoroutine,
                                                 public IRestricterGeneric<VPRestrictableAbility>,
                                                 public ISpeakListener {
 public:
  static const VPCustomDialogueActionHandle cda_ShakeHead;
  static const VPCustomDialogueActionHandle cda_ClearShakeHead;
  static const VPCustomDialogueActionHandle cda_EnterPepTalk;
  static const VPCustomDialogueActionHandle cda_EnableReactionGroup;
  static const VPCustomDialogueActionHandle cda_DisableReactions;
  // AttachVoiceStabDialogueActions binds this handle and the next two with `once` set, so each
  // subscription is dropped after its first use. The three handlers show the box, scan it and then
  // hide it, and they rely on being fired in that order.
  static const VPCustomDialogueActionHandle cda_DestroyVoiceBox;
  static const VPCustomDialogueActionHandle cda_InspectVoiceBox;
  static const VPCustomDialogueActionHandle cda_StoreVoiceBox;
  static const VPCustomDialogueActionHandle cda_EnableAppleCider;
  static const VPCustomDialogueActionHandle cda_TryCiderReminder;
  static const VPCustomDialogueActionHandle cda_DisplayHouseRule;
  static const VPCustomDialogueActionHandle cda_ProcureSnacks;
  static const VPCustomDialogueActionHandle cda_SnackBite;
  static const VPCustomDialogueActionHandle cda_SnackSwallow;
  static const VPCustomDialogueActionHandle cda_ActivateRoroRatPath;
  static const VPCustomDialogueActionHandle cda_PlayRoroRatRustle;
  static const VPCustomDialogueActionHandle cda_MoveDripTarget;
  static const VPCustomDialogueActionHandle cda_OpenDoors;

  /// Seconds between walk-away barks after one played, and after one was refused.
  static constexpr float kWalkAwayRetryAfterBark = 10.0f;
  static constexpr float kWalkAwayRetryAfterRefusal = 3.0f;

  bool ArePrerequisitesMet() override { return true; }
  Ref<VPScriptedSequence> ExecuteSequenceStart() override;
  void MarkFinished() override;
  void CleanUpSequence() override;
  bool IsPermitted(VPRestrictableAbility ability) const override;

  Ref<Transform> GetListenerTransform() const override { return GetTransform(); }
  // Required by ISpeakListener; the empty body means this callback has no effect on the scene.
  void OnPlayerSpeak(float /*delay*/) override {}

  // Bound to scene events.
  void PlayRoroRatRustle(Vec3 position);
  void StartDripDripRoutine();
  // Asks for a stop and does not cut the motion short. C_ShakeHead tests the flag only between
  // full cycles, so with shakeHeadTime at 0.5 the target can keep moving for up to about a second.
  void StopDaverudShakeHead() { headShaking = false; }
  void ResetReactionLimit(int newLimit);
  void UnsubscribeSayNameReactions();

  /// The last house rule shown, from 0; -1 before the first.
  int GetCurrentRulesIndex() const { return currentRulesIndex; }
  bool DidPlayerSayName() const { return didPlayerSayName; }
  int GetReactionCount() const { return subsectionReactionCounter; }
  int GetReactionLimit() const { return subsectionReactionLimit; }

 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(ScriptedSequenceTutorialQuietPlace);

  /// The barks of one reaction group, as members of this class.
  struct ReactionGroup {
    char identifier;
    // Pointers to members name a field of the sequence and not a bark, so one static table can
    // serve any instance. A group is resolved against a particular object with `this->*`, which
    // reads whatever that object holds at the time.
    Ref<VPBarkContainer> ScriptedSequenceTutorialQuietPlace::* walkAway;
    Ref<VPBarkContainer> ScriptedSequenceTutorialQuietPlace::* handTouch;
    Ref<VPBarkContainer> ScriptedSequenceTutorialQuietPlace::* touchedWithObject;
    Ref<VPBarkContainer> ScriptedSequenceTutorialQuietPlace::* grabObject;
    Ref<VPBarkContainer> ScriptedSequenceTutorialQuietPlace::* throwObject;
    int limit;
  };
  static const std::vector<ReactionGroup> kReactionGroups;

  void WhenEnabled() override;
  void WhenDisabled() override;
  void WhenDestroyed() override;

  // The start and the body: scripted_sequence_tutorial_quiet_place.cpp.
  bool FindDaverud();
  void ListenForWalkAway();
  void SubscribeDaverudActions();
  void PlayerSpoke();
  bool IsNameRequestOver() const;
  /// Waits while `isActive` holds, and listens for the player's voice meanwhile.
  Routine C_WaitWhileListening(std::function<bool()> isActive);
  Routine C_AwaitNameOrNag();
  Routine C_WaitForElevatorDown();
  Ref<PlayerSpeech> FindSpeech() const;
  using ActionHandler = void (ScriptedSequenceTutorialQuietPlace::*)(const VPDialogueAction&);
  /// On Daverud's voice; with `once`, dropped after its first use.
  void SubscribeOnDaverud(const VPCustomDialogueActionHandle& action, bool once,
                          ActionHandler handler);

  // Reactions and the walk-away watch: scripted_sequence_tutorial_quiet_place_reactions.cpp.
  void SetSubsectionReactions(char identifier);
  void DisableReactions();
  bool TryReactionBark(const BarkInstancePtr& bark);
  void InstallReactionOverrides(const ReactionGroup& group);
  Routine C_CheckPlayerWalkAway();
  bool IsPlayerInWalkAwayLocation() const;
  void OnWalkAwayTriggerEnter(Collider& other, OnTriggerEnterExitHelper& trigger);
  void OnWalkAwayTriggerExit(Collider& other, OnTriggerEnterExitHelper& trigger);
  void OnApproachDaverudRoom(Collider& other);

  // What Daverud's lines set off: scripted_sequence_tutorial_quiet_place_actions.cpp.
  void DisplayHouseRule(const VPDialogueAction& action);
  void EnableReactionGroup(const VPDialogueAction& action);
  void OnDisableReactions(const VPDialogueAction& action);
  void StartShakeHead(const VPDialogueAction& action);
  void ClearShakeHead(const VPDialogueAction& action);
  void EnterPepTalk(const VPDialogueAction& action);
  void MoveDripTarget(const VPDialogueAction& action);
  void OpenDoors(const VPDialogueAction& action);
  void ActivateRoroRatPath(const VPDialogueAction& action);
  void PlayRoroRatRustleAt(const VPDialogueAction& action);
  void ProcureSnacks(const VPDialogueAction& action);
  void SnackBite(const VPDialogueAction& action);
  void SnackSwallow(const VPDialogueAction& action);
  void AttachVoiceStabDialogueActions();
  void OnVoiceBoxGrabbed();
  void DestroyVoiceBox(const VPDialogueAction& action);
  void InspectVoiceBox(const VPDialogueAction& action);
  void StoreVoiceBox(const VPDialogueAction& action);
  // Start and stop form a pair around isDaverudScanning. Starting while a scan runs does nothing,
  // and stopping also hides the voice box, so stop is more than an undo of start.
  void StartDaverudScan();
  void StopDaverudScan();
  /// Back under the sequence's interior contents, switched off.
  void ParkScanLines();
  void EnableAppleCiderInteractions(const VPDialogueAction& action);
  void OnObjectReachedDaverud(VPObject& object, ObjectTrigger::ImpactType impact);
  void StopWaitingForCider();
  Routine StabVoiceBoxSequence();
  Routine C_ScanVoiceBox();
  // Takes the Ref by value so that the coroutine frame owns its copy; a reference parameter could
  // dangle once the caller returns.
  Routine C_ReceiveCider(Ref<VPObject> can);
  Routine C_ProcureSnacks();
  Routine C_ShakeHead();
  Routine C_DripDrip();
  // Fires the trigger on Zozivo's body and, unless `bodyOnly` is set, on the slime too. Either
  // animator may be null and is then skipped.
  void SetRatTrigger(std::string_view trigger, bool bodyOnly);

  // Objects of the scene.
  Ref<VPObject> pf_VoiceBox;
  // Membership in this list is what makes an object the right one: anything else given to Daverud
  // while he waits sets off the wrong-object bark. The cans are switched on when the waiting
  // starts.
  std::vector<Ref<VPObject>> appleCiderCans;
  std::vector<Ref<Collider>> walkAwayTriggers;
  Ref<MeshRenderer> rulesDisplayScreen;
  /// Follows this one once it has finished.
  Ref<VPScriptedSequence> batteryRoomSequence;
  Ref<Collider> approachDaverudRoomTrigger;
  // C_ShakeHead swings this point from side to side across the camera while Daverud looks at it,
  // and that is what turns his head.
  Ref<Transform> ShakeHeadSpatialTarget;
  Ref<AudioSourceLoudness> ShakeCaneTalker;
  // Its position is where the drip target ends its fall, read anew on each tween step.
  Ref<AudioSourceLoudness> ShakeCaneAtPlayerTalker;
  // Hangs under Daverud's pupil during a scan, and goes back under the interior contents when
  // ParkScanLines runs.
  Ref<RazozeScanLines> DaverudScanLines;
  Ref<Transform> DripDripDripTarget;
  Ref<VPObject> BunnySnackRoot;
  // SnackBite switches this off and BunnySnackBit on, so the two stand for the snack before and
  // after the bite. SnackSwallow then hides BunnySnackRoot.
  Ref<Transform> BunnySnackWhole;
  Ref<Transform> BunnySnackBit;
  Ref<TutorialPopup> SpeakTutorial;
  Ref<TimelineController> introTimeline;
  Ref<Transform> startSequenceWaypoint;
  Ref<Transform> daverudRoomWaypoint;
  Ref<Transform> particleSpawn;
  Ref<Transform> controlCenter;
  // Shows the rule number over a fixed 50, whatever the length of rulesText, so rule 3 reads
  // "3/50".
  Ref<Text> RuleNumberUI;
  Ref<Text> RuleUI;
  // Dialogue counts rules from 1 and this list from 0, so rule 1 is entry 0. A rule number above
  // the list's size is logged and leaves the screen as it was.
  std::vector<std::string> rulesText;
  // Optional; when set, it is moved to the voice box and switched on as the box vanishes.
  Ref<SceneObject> PoofEffect;
  Ref<Animator> zozivoAnimator;
  Ref<Animator> zozivoSlime;
  Ref<SceneObject> zozivoMesh;

  // Dialogue.
  Ref<VPConversationBeatData> cb_a_Intro;
  Ref<VPConversationBeatData> cb_b_Sidebar;
  Ref<VPConversationBeatData> cb_c_VoiceBox;
  Ref<VPConversationBeatData> cb_d_ExpositionMonologue;
  Ref<VPConversationBeatData> cb_f_RoroRatSighted;
  Ref<VPConversationBeatData> cb_g_BatteryInstructions;
  Ref<VPDialogueData> dg_c_prpRequestName;
  Ref<VPDialogueData> dg_c_prpSearchRecords;
  Ref<VPDialogueData> dg_c_AnywayDrip;
  Ref<VPDialogueData> dg_e_HouseRules;
  Ref<VPDialogueData> dg_c_PlayerGrabsVoiceBox;
  Ref<VPDialogueData> dg_d_InterruptPlayerBringsAppleCider;
  Ref<VPBarkContainer> bc_a_PlayerLeaves;
  Ref<VPBarkContainer> bc_a_PlayerAttacksDaverud;
  Ref<VPBarkContainer> bc_a_PlayerTouchesThings;
  Ref<VPBarkContainer> bc_b_PlayerThrowsThings;
  Ref<VPBarkContainer> bc_b_PlayerHitsDaverud;
  Ref<VPBarkContainer> bc_c_PlayerThrowsThings;
  Ref<VPBarkContainer> bc_c_PlayerHitsDaverud;
  Ref<VPBarkContainer> bc_c_PlayerLeaves;
  Ref<VPBarkContainer> bc_d_PlayerBringsWrongObject;
  Ref<VPBarkContainer> bc_d_PlayerWalksAway;
  Ref<VPBarkContainer> bc_d_PlayerMessesWithObjects;
  Ref<VPBarkContainer> bc_e_PlayerAttacksDaverud;
  Ref<VPBarkContainer> bc_e_DaverudRoomPre5;
  Ref<VPBarkContainer> bc_e_DaverudRoomPost5;
  Ref<VPBarkContainer> bc_e_PlayerGrabsObjects;
  Ref<VPBarkContainer> bc_g_PlayerTouchesThings;
  Ref<VPHurryUpDialogueUnit> hu_c_playerSayName;
  Ref<VPHurryUpDialogueUnit> hurryUp_g_GoToBattery;
  Ref<VPAudioEvent> sfx_Crunch;
  Ref<VPAudioEvent> sfx_RoroRatRustle;
  Ref<VPAudioEvent> playerTalk;

  // Tuning.
  float shakeHeadDist = 0.5f;           ///< Metres to either side of the camera.
  // A swing covers twice shakeHeadDist, so the defaults move the target 1 metre in 0.5 seconds.
  // The opening half swing takes half this time and so keeps the same speed.
  float shakeHeadTime = 0.5f;           ///< Seconds of one swing.
  float showSpeakGraphicAtTime = 5.0f;  ///< Seconds of waiting for a name.
  bool DEBUG_SKIP = false;              ///< Skips to the house rules.

  // Run-time state.
  bool didPlayerSayName = false;
  // True from the moment the cans appear until one of them is accepted. It is cleared together
  // with the two trigger subscriptions in StopWaitingForCider.
  bool isWaitingForCider = false;
  // Set once the line about the grab is playing or scheduled, not at the grab itself, so a refused
  // interruption leaves the next grab free to try again.
  bool hasPlayerTriedVoiceGrab = false;
  bool isDaverudScanning = false;
  bool headShaking = false;
  bool isListeningForSpeech = false;
  int subsectionReactionCounter = 0;
  int subsectionReactionLimit = 0;
  // Keeps its value when the screen is hidden, so it tells which rule came last and not whether
  // one is visible.
  int currentRulesIndex = -1;
  std::unordered_map<Ref<OnTriggerEnterExitHelper>, bool> playerInWalkAwayTriggerFlags;
  bool isListeningForWalkAway = false;
  float nextWalkAwayAllowedTimestamp = 0.0f;
  Ref<DaverudNpc> daverud;
  Ref<RoommateBrain> daverudRoommate;
  Ref<InteriorElevator> lowerLevelElevator;
  Ref<RatVent> ControlsVent;
  // Also compared against the entries of mechDoors, so that OpenDoors can leave this one locked.
  Ref<MechSlidingDoor> DaverudRoomDoor;
  std::vector<Ref<MechSlidingDoor>> mechDoors;
  Ref<VPRoom> sequenceRoom;
  // A movable anchor for the rustle sound, which plays on a transform while scene events supply a
  // bare position.
  Ref<Transform> movingSfxTarget;
  Ref<Material> slideMaterial;
  BarkInstancePtr currentWalkAwayBark;
  BarkInstancePtr currentApproachRoomBarkInstance;
  // Made once when the waiting for cider starts and reused for each wrong object; it stays null if
  // there is no such bark.
  BarkInstancePtr wrongItemCiderBarkInstance;
  BeatInstancePtr preVoiceboxCBInstance;
  DialogueInstancePtr preVoiceboxDGInstance;
  VPHurryUpInstanceGroup huGroupInstance;
  HurryUpInstancePtr goToBatteryHurryUp;
  RoutineHandle checkPlayerWalkAwayCoroutine;
  // Kept so that a new head shake can stop the one before it; two at once would both write the
  // same target position.
  RoutineHandle shakeHeadRoutine;
  std::shared_ptr<ParticleFXInstance> mechBrokenEffect;
  ListenerToken voiceBoxGrabbedToken;
};

}  // namespace vp
