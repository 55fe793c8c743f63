/*
 * Holds three cooperating parts of one encounter: a scripted sequence and two components it refers
 * to, one for the larvae and one for the light. The sequence's phase is kept in currentState,
 * while requests from outside arrive through small setters that store a flag and return. The
 * larvae controller is handed the sequence through Initialize(), so those two refer to each other.
 * The light controller needs no link back: it works from its own timer and from the calls made to
 * it.
 */
#pragma once

#include <vector>

#include "game/audio/vp_audio_mixer.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/dialogue/dialogue_fwd.h"
#include "game/shell/restrictions/vp_restrictable_ability.h"
#include "game/shell/scenes/resettable.h"
#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

// Forward declarations are enough for the types held through Ref, but a source file that calls
// into one must include its full header. The audio mixer is included above instead because
// MixerGroup is nested in VPAudioMixer, and C++ cannot forward declare a nested class without its
// enclosing class being defined.
class Animator;
class AimAndKillCluster;
class AutoMechMovementController;
class BaseEnemyGroup;
class BushLarvaeFightController;
class BushMergeSequenceEnviroPropsController;
class BushPuppetController;
class Collider;
class EnvironmentProperties;
class HeadsetCheckpoint;
class LaserArray;
class LarvaeSpawnGroup;
class LockdownSequence;
class MechCollisionTrigger;
class NPCWaypointPath;
class RigidBody;
class RoroBarksTopiary;
class TimelineController;
class TopiaryLabMusicManager;
class TopiaryLabSceneController;
class TurbineFan;
class VerticalSlidingDoor;
class VPAudioEvent;
class VPBarkContainer;
class VPBushNPC;
class VPDialogueData;
class VPDialogueSource;
namespace VPAudio {
class VPAudioEmitter;
}

/// The confrontation in Vuzi's lair and the chase after her: the floor gives way under the mech,
/// Vuzi fires her puppet at it, larvae pour out of the vents and a blob covers the windshield; then
/// the player flies the headset after her through the labs until it merges with her.
class BushMergeSequence final : public VPSequenceBigCoroutine,
                                public IAbilityRestricter,
                                public IResettable,
                                public DialogueActionDefiner {
 public:
  // The values are fixed explicitly, so reordering the names does not change their numbers. A
  // phase added here must also be added to the VP_ENUM line below the class, which lists the names
  // a second time.
  enum class SequenceState { Intro = 0, LarvaeFight = 1, ChaseSequence = 2 };

  // These handles are static, so all instances of the sequence share them, and each needs a single
  // definition in a source file.
  static const VPCustomDialogueActionHandle cda_TakeOutPuppet;
  static const VPCustomDialogueActionHandle cda_FireBarrage;
  static const VPCustomDialogueActionHandle cda_VentLarvaeRumble;
  static const VPCustomDialogueActionHandle cda_VentLarvaeEmerge;
  static const VPCustomDialogueActionHandle cda_FireViewBlocker;
  static const VPCustomDialogueActionHandle cda_StartChaseSequence;

  Ref<SceneObject> killTriggerObj;
  Ref<VPBushNPC> bush;
  Ref<SceneObject> preFallBush;
  Ref<VPDialogueSource> prefallBushDg;
  Ref<SceneObject> introBush;
  Ref<TopiaryLabSceneController> sceneController;
  Ref<TopiaryLabMusicManager> musicManager;
  Ref<LockdownSequence> lockdownSequence;
  Ref<Collider> stuckToFloorCollider;
  Ref<TimelineController> preFloorCollapseTimeline;
  Ref<TimelineController> introTimeline;
  Ref<SceneObject> floorRoot;
  Ref<VerticalSlidingDoor> doorBehindYou;
  std::vector<Ref<RigidBody>> rbsToAwake;
  Ref<MechCollisionTrigger> fallTrigger;
  Ref<BushLarvaeFightController> larvaeFightController;
  Ref<AutoMechMovementController> mechMover;
  Ref<TurbineFan> chaseStartFan;
  Ref<NPCWaypointPath> waypointPath;
  Ref<VPConversationBeatData> startMergeConversation;
  Ref<VPBarkContainer> goToHeadsetBarkContainer;
  float goToheadsetReminderTime = 15.0f;
  Ref<HeadsetCheckpoint> firstHeadsetCheckpoint;
  Ref<VPAudioEvent> chaseSequenceRadioSFX;
  Ref<VPDialogueData> roroRadioAudio;
  Ref<VPDialogueData> zoruRadioAudio;
  Ref<VPDialogueData> daverudRadioAudio;
  Ref<SceneObject> laserRoomTrapsRoot;
  Ref<LaserArray> laserArray;
  Ref<AimAndKillCluster> killCluster;
  Ref<BushMergeSequenceEnviroPropsController> enviroPropsController;
  Ref<Animator> gauntletAnimator;
  Ref<VPAudioEvent> breakSound;
  Ref<VPAudioEvent> landSound;
  Ref<RoroBarksTopiary> _RoroBarksTopiary;

  void FireMechBarrage();
  void FireViewBlocker();
  void PopBushBubles();
  // Leaves a request and returns at once, without changing currentState. Calling it twice has the
  // same effect as calling it once.
  void StartChaseSequence() { shouldGoToChaseSequence = true; }
  void LockPlayerMovement() { lockedMovement = true; }
  void TriggerLaserRoom();
  void BushKillSequence();
  // Like the two setters above, this records a fact for the sequence and runs none of its steps in
  // the caller.
  void SetNearGauntlet() { nearGauntlet = true; }
  void IncrementTimesDied(bool ignored);
  void PlayChaseRadioAudio();
  void StopChaseRadioAudio();
  void TeleportBushToEnd() {}
  void TeleportBushToLaserRoom() {}
  void End();

  // Being const, this check can read the sequence's state but not alter its members, so asking
  // about an ability does not advance the sequence.
  bool IsPermitted(VPRestrictableAbility ability) const override;
  void DoReset() override;
  // Constant false: this sequence does not ask to be exempt from checkpoints when a reset happens.
  bool ResetIgnoresCheckpoints() const override { return false; }
  void CleanUpSequence() override;

  SequenceState GetState() const { return currentState; }
  int GetTimesDied() const { return timesDied; }
  bool HasReachedKillCluster() const { return hasReachedKillCluster; }
  Ref<BushPuppetController> IntroPuppet() const;

 protected:
  void WhenStarted() override;
  void WhenDisabled() override;

 private:
  VP_DESCRIBED(BushMergeSequence);

  Routine SequenceBody() override;
  void Initialize();
  // The C_ methods return a Routine, so calling one yields a coroutine that still has to be run or
  // waited on. A plain call that drops the result is not equivalent to calling an ordinary method.
  Routine C_FallSounds();
  Routine C_PreChaseBarks();
  Routine C_LaserRoom();
  Routine C_Kill();
  void SetRestricting(bool restricting);
  void ShowSidePanel(bool shown);

  SequenceState currentState = SequenceState::Intro;
  bool shouldGoToChaseSequence = false;
  bool lockedMovement = false;
  bool hasReachedKillCluster = false;
  bool hasTriggeredLaserRoom = false;
  bool nearGauntlet = false;
  int timesDied = 0;
  BarkInstancePtr goToHeadsetBarks;
  RoutineHandle killRoutine;
  DialogueInstancePtr roroRadio, zoruRadio, daverudRadio;
  std::vector<BeatInstancePtr> beatsToStopOnReset;
};
// Repeats the enumerators by name for the description system, so it must be kept in step with the
// enum.
VP_ENUM(BushMergeSequence::SequenceState, Intro, LarvaeFight, ChaseSequence);

/// The vent larvae of the confrontation: their muffled and spilling sounds, the stream of larvae
/// kept up to a number, the goo that rises round the mech's feet, and a barrage at the headset.
class BushLarvaeFightController final : public Component {
 public:
  std::vector<Ref<LarvaeSpawnGroup>> spawners;
  Ref<Transform> feetGooPile;
  float ventLarvaeSpawnDuration = 5.0f;
  int numLarvaeToSpawn = 40;
  float larvaeMixGroupMultiplier = 0.5f;
  Ref<VPAudioEvent> sfx_MuffledVentLarvaeLoop;
  Ref<VPAudioEvent> sfx_EmergedVentLarvaeLoop;

  // Supplies the way back to the sequence, which itself holds this controller in
  // larvaeFightController. It is a call and not a scene field, so ownerSeq has no value of its own
  // before it.
  void Initialize(Ref<BushMergeSequence> mergeSequence);
  void StartVentRumbling();
  void EmergeVentLarvae();
  /// Ends the stream: its sounds, the spawning and the larvae, and the larvae's volume again.
  void DisableLarvae();
  void SpawnFeetGoo();
  void FireBarrageAtHeadset();
  void DoReset();

  // The answer comes from the routine handle, not from a separate flag, so it cannot disagree with
  // the handle. It says nothing about larvae already out; CountLivingLarvae() is the question to
  // ask for those.
  bool IsSpawning() const { return spawnLoop.IsActive(); }
  int CountLivingLarvae() const;

 private:
  VP_DESCRIBED(BushLarvaeFightController);

  Routine C_SpawnLoop();
  void SetLarvaeVolume(float volume);

  Ref<BushMergeSequence> ownerSeq;
  Ref<BushPuppetController> puppetController;
  // Also serves as the state behind IsSpawning(), so replacing or clearing this handle changes
  // what callers are told.
  RoutineHandle spawnLoop;
  Ref<VPAudio::VPAudioEmitter> muffledEmitter;
  Ref<VPAudio::VPAudioEmitter> emergedEmitter;
  float emergedVolume = 1.0f;
  /// The game mixer's group of the larvae.
  std::shared_ptr<VPAudio::VPAudioMixer::MixerGroup> larvaeMixer;
};

/// The flash of light that follows each shot of the headset's laser during the chase.
class BushMergeSequenceEnviroPropsController final : public Component {
 public:
  Ref<EnvironmentProperties> defaultProps;
  Ref<EnvironmentProperties> headsetLaserProps;
  Ref<EnvironmentProperties> defaultLaserRoomProps;
  Ref<EnvironmentProperties> headsetLaserLaserRoomProps;
  // Divisor of normalizedPropsTimer(), so it must stay above zero.
  float lightTimePerShot = 1.5f;
  bool inLaserRoom = false;

  // The ratio is not clamped. With the default of 1.5, a timer of 0.75 gives 0.5, while the
  // initial timer of 100 gives about 66.7, so a caller that needs a 0 to 1 range must limit it.
  float normalizedPropsTimer() const { return currentPropsTimer / lightTimePerShot; }
  void EnableChaseProperties();
  void DisableChaseProperties();
  void OnFireLaser();
  void SetInLaserRoom(bool s) { inLaserRoom = s; }
  // Returns nothing and takes both property sets by mutable reference, so any result is written
  // into the caller's objects.
  void EnvPostProcess(EnvironmentProperties& intProps, EnvironmentProperties& extProps);

 private:
  VP_DESCRIBED(BushMergeSequenceEnviroPropsController);

  void EveryFrame() override;
  void WhenDisabled() override;

  // Starts far beyond lightTimePerShot, which puts the normalized value well above 1 from the
  // outset; a start at zero would read as the very beginning of the span.
  float currentPropsTimer = 100.0f;
  bool addedProcess = false;
};

}  // namespace vp
