/*
 * Drives a level sequence from a collapsing floor through an intro timeline to a headset chase
 * that ends in a merge. SequenceBody is the spine: it polls timelines and flags frame by frame,
 * while dialogue actions hooked up in Initialize trigger side events in parallel. currentState
 * decides how far DoReset rewinds, and hasReachedKillCluster decides whether the bush resumes late
 * on its path. Two helper components belong to it: one spawns vent larvae in a loop that lasts
 * until DisableLarvae, the other blends environment properties on a timer that each laser shot
 * restarts.
 */
#include "game/chapters/topiary/labs/bush_merge_sequence.h"

#include "engine/animation/animator.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/prelude.h"
#include "game/audio/music/areas/area_music_managers.h"
#include "game/audio/vp_audio_emitter.h"
#include "game/audio/vp_audio_event.h"
#include "game/audio/vp_audio_manager.h"
#include "game/audio/vp_audio_mixer.h"
#include "game/chapters/topiary/garden/roro_barks_topiary.h"
#include "game/chapters/topiary/labs/lockdown_sequence.h"
#include "game/chapters/topiary/labs/topiary_lab_scene_controller.h"
#include "game/chapters/topiary/labs/turbine_fan.h"
#include "game/chapters/topiary/labs/turbine_fan_blade.h"
#include "game/chapters/topiary/vuzi/bush_puppet_controller.h"
#include "game/characters/vuzi/vp_bush_npc.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/dialogue/vp_dialogue_playback_instance.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/enemies/larvae/body/larvae_body.h"
#include "game/enemies/larvae/brain/enemy_larvae_brain.h"
#include "game/enemies/larvae/invasion/larvae_invasion_manager.h"
#include "game/enemies/larvae/manager/larvae_manager.h"
#include "game/enemies/larvae/manager/larvae_spawn_group.h"
#include "game/enemies/robots/drone/aim_and_kill_drone.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/mech/transition/base_mind_body_transitioner.h"
#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/npc/paths/npc_waypoint_path.h"
#include "game/npc/roommates/roommate_coordinator.h"
#include "game/objects/doors/vertical_sliding_door.h"
#include "game/render/environment/environment_properties.h"
#include "game/render/materials/vp_material_manager_extensions.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/shell/globals/vp_global_constants.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/shell/scenes/vp_scene_manager.h"
#include "game/story/sequences/timeline_controller.h"
#include "game/story/tasks/task_system.h"
#include "game/tools/puppet/puppet_tool.h"
#include "game/vehicles/autowalk/auto_mech_movement_controller.h"
#include "game/vehicles/headset/flight/headset_lazer.h"
#include "game/vehicles/headset/flight/headset_merge_target.h"
#include "game/vehicles/headset/flight/headset_ui.h"
#include "game/vehicles/headset/flight/pilotable_headset.h"
#include "game/vehicles/headset/hazards/headset_checkpoint.h"
#include "game/vehicles/headset/hazards/laser_array.h"
#include "game/vehicles/headset/hazards/pilotable_headset_manager.h"

namespace vp {
namespace {

using Ability = VPRestrictableAbility;
using State = BushMergeSequence::SequenceState;

constexpr NameHash kEasyMode = "EasyMode";
constexpr NameHash kDeactivated = "Deactivated";
// Compared with timesDied in IncrementTimesDied, which counts resets near the gauntlet.
constexpr int kDeathsForEasyMode = 3;
constexpr int kDeathsForDeactivation = 5;
constexpr float kFallSoundGap = 1.5f;
// Head start of the reminder timer in SequenceBody, so the first bark comes sooner than the later
// ones.
constexpr float kFirstReminder = 5.0f;
constexpr float kTurnSpeed = 30.0f;
constexpr float kTurnStopAngle = 5.0f;
constexpr float kChaseMusicFade = 0.75f;
// C_Kill parks the bush at waypoint 20, while a reset after the kill cluster sends it along the
// path from 19, one waypoint earlier.
constexpr int kKillClusterHoldWaypoint = 20;
constexpr int kAfterKillClusterWaypoint = 19;
constexpr float kKillClusterSlowdown = 0.25f;
constexpr int kMechBarrageShots = 8;
constexpr float kMechBarrageAim = 0.35f;
constexpr float kMechBarrageInterval = 0.1f;
constexpr float kMechBarrageOffset = 0.1f;
constexpr float kViewBlockerCharge = 0.5f;
constexpr float kViewBlockerAim = 0.5f;
constexpr int kHeadsetBarrageShots = 5;
constexpr float kHeadsetBarrageAim = 0.01f;
constexpr float kHeadsetBarrageInterval = 0.3f;
constexpr float kHeadsetBarrageOffset = 0.5f;
/// The game mixer's group of the larvae.
constexpr size_t kLarvaeMixerIndex = 5;

// Looked up afresh on each call and possibly null, so callers test the result before using it.
Ref<PilotableHeadset> Headset() { return PilotableHeadsetManager::PilotableHeadset(); }

bool PlayerInHeadset() {
  const Ref<PilotableHeadset> headset = Headset();
  return headset && headset->IsPlayerInside();
}

void ForceAutochoreography(bool force) {
  if (const Ref<RoommateCoordinator> roommates = RoommateCoordinator::Find()) {
    roommates->SetForceAutochoreography(force);
  }
}

// Tolerates null, so the scene objects passed to it may be left unassigned.
void SetShown(const Ref<SceneObject>& object, bool shown) {
  if (object) ZoExtensions::SetActiveGentle(*object, shown);
}

}  // namespace

// Initialize attaches a handler to each of these six handles. Until the sequence body has run that
// far, raising one has no effect here.
const VPCustomDialogueActionHandle BushMergeSequence::cda_TakeOutPuppet("BUSH_TakeOutPuppet",
                                                                        "Takes out the pupet");
const VPCustomDialogueActionHandle BushMergeSequence::cda_FireBarrage(
    "BUSH_FireBarrage", "Vuzi fires a volley of puppet projectiles at the mech");
const VPCustomDialogueActionHandle BushMergeSequence::cda_VentLarvaeRumble(
    "BUSH_VentLarvaeRumble", "A stream of larvae rumbles in the vents, not yet in view");
const VPCustomDialogueActionHandle BushMergeSequence::cda_VentLarvaeEmerge(
    "BUSH_VentLarvaeEmerge", "A stream of larvae from the vents starts spilling into the room");
const VPCustomDialogueActionHandle BushMergeSequence::cda_FireViewBlocker(
    "BUSH_FireViewBlocker",
    "Vuzi fires an especially big projectile which covers the mech windshield");
const VPCustomDialogueActionHandle BushMergeSequence::cda_StartChaseSequence(
    "BUSH_StartChaseSequence", "Starts the Chase Sequence");

VP_DESCRIBE(BushMergeSequence, VPSequenceBigCoroutine) {
  VP_FIELDS(killTriggerObj, bush, preFallBush, prefallBushDg, introBush, sceneController,
            musicManager, lockdownSequence, stuckToFloorCollider, preFloorCollapseTimeline,
            introTimeline, floorRoot, doorBehindYou, rbsToAwake, fallTrigger, larvaeFightController,
            mechMover, chaseStartFan, waypointPath, startMergeConversation,
            goToHeadsetBarkContainer, goToheadsetReminderTime, firstHeadsetCheckpoint,
            chaseSequenceRadioSFX, roroRadioAudio, zoruRadioAudio, daverudRadioAudio,
            laserRoomTrapsRoot, laserArray, killCluster, enviroPropsController, gauntletAnimator,
            breakSound, landSound, _RoroBarksTopiary);
  VP_OPERATIONS(FireMechBarrage, FireViewBlocker, PopBushBubles, StartChaseSequence,
                LockPlayerMovement, TriggerLaserRoom, BushKillSequence, SetNearGauntlet,
                IncrementTimesDied, PlayChaseRadioAudio, StopChaseRadioAudio, TeleportBushToEnd,
                TeleportBushToLaserRoom, End);
  VP_READOUT("currentState", self.currentState);
  VP_READOUT("timesDied", self.timesDied);
  VP_READOUT("hasTriggeredLaserRoom", self.hasTriggeredLaserRoom);
  VP_READOUT("nearGauntlet", self.nearGauntlet);
  VP_READOUT("hasReachedKillCluster", self.hasReachedKillCluster);
}

// Inactive objects are included because introBush spends part of the sequence hidden.
Ref<BushPuppetController> BushMergeSequence::IntroPuppet() const {
  return introBush ? introBush->FindInChildren<BushPuppetController>(Search::IncludeInactive)
                   : nullptr;
}

// Enters or withdraws this sequence as a restricter; IsPermitted holds its rules. End,
// CleanUpSequence and WhenDisabled each withdraw it, so a repeated withdrawal has to be expected.
void BushMergeSequence::SetRestricting(bool restricting) {
  VPAbilityPermission::Instance().SetRestricter(this, restricting);
}

void BushMergeSequence::ShowSidePanel(bool shown) {
  if (const Ref<PilotableHeadset> headset = Headset()) headset->EnableSidePanel(shown);
}

void BushMergeSequence::WhenStarted() {
  VPSequenceBigCoroutine::WhenStarted();
  // Registered from the start, so a reset can arrive before the sequence has ever run; DoReset
  // checks for that before it aborts.
  VPSceneManager::AddResettable(Ref<IResettable>(this));
  SetShown(laserRoomTrapsRoot, false);
  // The fight controller reads the bush from this sequence, so the bush has to be assigned by now.
  if (larvaeFightController) larvaeFightController->Initialize(this);
}

// Prepares the room at the beginning of a run. SequenceBody calls it after the lockdown sequence
// has been ended and before the first timeline starts.
void BushMergeSequence::Initialize() {
  SetShown(killTriggerObj, false);
  SetRestricting(true);
  // The handlers capture this object and live in dgSubscriptions. They test their optional targets
  // when the action is raised, not when it is subscribed.
  dgSubscriptions.AddGlobalSubscription(cda_TakeOutPuppet, false, [this](const VPDialogueAction&) {
    if (bush) bush->TakeOutPuppetAnimation();
  });
  dgSubscriptions.AddGlobalSubscription(cda_FireBarrage, false,
                                        [this](const VPDialogueAction&) { FireMechBarrage(); });
  dgSubscriptions.AddGlobalSubscription(cda_VentLarvaeRumble, false,
                                        [this](const VPDialogueAction&) {
                                          if (larvaeFightController)
                                            larvaeFightController->StartVentRumbling();
                                        });
  dgSubscriptions.AddGlobalSubscription(cda_VentLarvaeEmerge, false,
                                        [this](const VPDialogueAction&) {
                                          if (larvaeFightController)
                                            larvaeFightController->EmergeVentLarvae();
                                        });
  dgSubscriptions.AddGlobalSubscription(cda_StartChaseSequence, false,
                                        [this](const VPDialogueAction&) { StartChaseSequence(); });
  dgSubscriptions.AddGlobalSubscription(cda_FireViewBlocker, false,
                                        [this](const VPDialogueAction&) { FireViewBlocker(); });
  if (const Ref<RoommateCoordinator> roommates = RoommateCoordinator::Find()) {
    roommates->SendAllRoommatesToControlPanel(true);
  }
  if (enviroPropsController) enviroPropsController->EnableChaseProperties();
  SetShown(laserRoomTrapsRoot, true);
  if (stuckToFloorCollider) stuckToFloorCollider->SetEnabled(true);
  if (chaseStartFan) {
    const auto& blades = chaseStartFan->GetBlades();
    // Hits every second blade: a fan with six blades takes hits on 0, 2 and 4 and keeps 1, 3 and
    // 5.
    for (size_t index = 0; index < blades.size(); index += 2) {
      if (blades[index]) blades[index]->TakeHit(Vec3::Zero(), true);
    }
  }
  if (goToHeadsetBarkContainer) goToHeadsetBarks = goToHeadsetBarkContainer->MakeInstance();
  // When easy mode is already on, the gauntlet starts out easy instead of waiting for the deaths
  // counted below.
  if (gauntletAnimator && Duzu9000::i && Duzu9000::i->IsEasyMode()) {
    gauntletAnimator->SetTrigger(kEasyMode);
  }
  // AddUnique keeps a repeated run from counting one reset twice; CleanUpSequence removes the
  // listener again.
  PilotableHeadsetManager::OnHeadsetResetStart.AddUnique(*this,
                                                         &BushMergeSequence::IncrementTimesDied);
}

// Runs the stages in order, yielding a frame wherever it waits. The two timelines are used without
// a null check and must be assigned, whereas fields such as the bush, the doors and the sounds may
// be empty.
Routine BushMergeSequence::SequenceBody() {
  const float now = Time::Now();
  TaskSystem::TaskWasCompleted(AllTaksEnum::Labs_Unlock_Bush_Office, now);
  // Stays set until the merge, where it is switched off again just before the sequence ends.
  PilotableHeadsetManager::ResetToHeadset = true;
  if (firstHeadsetCheckpoint) firstHeadsetCheckpoint->ActivateCheckpoint();
  SetShown(preFallBush, true);
  ForceAutochoreography(true);
  if (lockdownSequence) lockdownSequence->EarlyOut();
  Initialize();
  if (doorBehindYou) doorBehindYou->ForceClose();
  SetShown(preFloorCollapseTimeline->GetSceneObject(), true);
  preFloorCollapseTimeline->RunTimeline();

  // The floor gives way at the timeline's end, or earlier where the mech steps on it.
  while (preFloorCollapseTimeline->IsPlayingOrPaused()) {
    // The early exit is the one path that starts C_FallSounds; a timeline that plays to its end
    // does not. The sounds run as their own routine, so the collapse below does not wait for them.
    if (fallTrigger && fallTrigger->IsMechInside()) {
      preFloorCollapseTimeline->StopTimeline();
      Run(C_FallSounds());
      break;
    }
    co_yield Wait::NextFrame();
  }
  for (const Ref<RigidBody>& body : rbsToAwake) {
    if (!body) continue;
    // The pieces are held kinematic until now. Physics has to take them over before WakeUp, or
    // they would not respond to gravity.
    body->SetKinematic(false);
    body->WakeUp();
  }
  const Ref<VPMech> mech = VPGlobals::GetMech();
  if (mech && mech->transitioner) mech->transitioner->HardCutToData(false);
  // The order matters: the floor is hidden, a frame passes, and only then is the mech's controller
  // pushed downwards.
  SetShown(floorRoot, false);
  co_yield Wait::NextFrame();

  if (mech) {
    if (const Ref<CharacterController> controller = mech->GetCharacterController()) {
      controller->Move({0.0f, -1.0f, 0.0f});
    }
  }
  // The intro bush takes over the pose of the pre-fall one before the two are swapped, so the
  // change does not show as a jump.
  if (introBush && prefallBushDg) {
    introBush->GetTransform()->SetPose(prefallBushDg->GetTransform()->GetPosition(),
                                       prefallBushDg->GetTransform()->GetRotation());
  }
  SetShown(preFallBush, false);
  SetShown(introBush, true);

  while (!lockedMovement) co_yield Wait::NextFrame();
  // Reached once lockedMovement is set, the same flag that makes IsPermitted refuse throttle, jump
  // and scrunch.
  SetShown(preFloorCollapseTimeline->GetSceneObject(), false);
  TaskSystem::TaskWasCompleted(AllTaksEnum::Labs_Find_Bush_Lair, Time::Now());
  TaskSystem::TaskWasCompleted(AllTaksEnum::Topiary_Find_Bush, Time::Now());
  TaskSystem::AddTask(AllTaksEnum::Labs_Merge_With_Bush, Time::Now(), TaskSystem::kAppend);
  SetShown(introTimeline->GetSceneObject(), true);
  introTimeline->RunTimeline();
  while (introTimeline->IsPlayingOrPaused()) {
    // A player who boards the headset during the intro skips the rest of it and goes straight to
    // the chase.
    if (PlayerInHeadset()) {
      introTimeline->StopTimeline();
      break;
    }
    co_yield Wait::NextFrame();
  }

  // The chase.
  PopBushBubles();
  SetShown(introBush, false);
  SetShown(introTimeline->GetSceneObject(), false);
  if (mechMover && chaseStartFan) {
    mechMover->TurnToward(chaseStartFan->GetTransform()->GetPosition(), kTurnSpeed, kTurnStopAngle);
  }
  // From here on DoReset no longer aborts the sequence; it resets the bush and the larvae and lets
  // this body carry on.
  currentState = State::ChaseSequence;
  if (bush) {
    if (introBush) {
      // The hidden intro bush still supplies its pose. It is copied before the chase bush is
      // activated, so that one appears in the same spot and then follows the path from waypoint 0.
      bush->GetTransform()->SetPose(introBush->GetTransform()->GetPosition(),
                                    introBush->GetTransform()->GetRotation());
    }
    bush->GetSceneObject()->SetActive(true);
    if (waypointPath) bush->MoveAlongWaypointPath(waypointPath, 0, false);
  }
  // Starting at 5 shortens the first wait: with a reminder time of 20 seconds the first bark comes
  // after about 15 seconds and later ones after about 20.
  float reminder = kFirstReminder;
  while (!PlayerInHeadset()) {
    reminder += Time::Delta();
    if (reminder > goToheadsetReminderTime) {
      if (goToHeadsetBarks) goToHeadsetBarks->TryInterrupt();
      // Restarts the wait even if there is no bark container, so the check does not fire on each
      // following frame.
      reminder = 0.0f;
    }
    co_yield Wait::NextFrame();
  }
  SetShown(introBush, false);
  // The radio starts on boarding, before the headset is on, and plays until the merge or a reset
  // that precedes the chase.
  PlayChaseRadioAudio();
  ForceAutochoreography(false);

  while (!Headset() || !Headset()->IsHeadsetOn()) co_yield Wait::NextFrame();
  ShowSidePanel(false);
  // The wait above ends only when a headset exists, which is why it is used here without another
  // test.
  if (const Ref<HeadsetUI> ui = Headset()->GetUI()) ui->EnableLazerHint();
  if (musicManager) musicManager->PlayChaseMusic();
  (void)kChaseMusicFade;

  while (!bush || !bush->IsMerging()) co_yield Wait::NextFrame();
  // Merging ends the chase. The radio is stopped before the merge conversation starts, so the two
  // do not overlap.
  TaskSystem::TaskWasCompleted(AllTaksEnum::Labs_Merge_With_Bush, Time::Now());
  StopChaseRadioAudio();
  if (startMergeConversation) startMergeConversation->Play(this);
  PilotableHeadsetManager::ResetToHeadset = false;
  ShowSidePanel(true);
  if (const Ref<PilotableHeadset> headset = Headset(); headset && headset->GetUI()) {
    headset->GetUI()->DisableLazerHint();
  }
  End();
}

// Plays the landing 1.5 seconds after the break. The pause is kept even when the first sound is
// unassigned.
Routine BushMergeSequence::C_FallSounds() {
  if (breakSound) breakSound->PlayOnSelf();
  co_yield Delay(kFallSoundGap);
  if (landSound) landSound->PlayOnSelf();
}

// Aims at the mech's eyeHitDetector and does nothing unless both the intro puppet and the mech are
// found.
void BushMergeSequence::FireMechBarrage() {
  const Ref<BushPuppetController> puppet = IntroPuppet();
  const Ref<VPMech> mech = VPGlobals::GetMech();
  if (!puppet || !mech) return;
  puppet->FireBarrage(VPSpatialTarget(mech->eyeHitDetector->GetTransform()), kMechBarrageShots,
                      kMechBarrageAim, kMechBarrageInterval, false, kMechBarrageOffset);
}

void BushMergeSequence::FireViewBlocker() {
  if (const Ref<BushPuppetController> puppet = IntroPuppet()) {
    puppet->AimAndShootViewBlocker(kViewBlockerCharge, kViewBlockerAim);
  }
  // The goo, the bark and the follow-up barks happen even when no intro puppet was there to shoot.
  if (larvaeFightController) larvaeFightController->SpawnFeetGoo();
  if (_RoroBarksTopiary) _RoroBarksTopiary->PlayBark(1);
  Run(C_PreChaseBarks());
}

// Continues after bark 1, which FireViewBlocker has just played: bark 0 follows at 8 seconds and
// bark 2 at 18, so the spoken order is 1, 0, 2.
Routine BushMergeSequence::C_PreChaseBarks() {
  if (!_RoroBarksTopiary) co_return;
  co_yield Delay(8.0f);
  _RoroBarksTopiary->PlayBark(0);
  co_yield Delay(10.0f);
  _RoroBarksTopiary->PlayBark(2);
}

void BushMergeSequence::PopBushBubles() {
  // Both the controller and the puppet it holds may be absent; in either case there is nothing to
  // pop.
  if (const Ref<BushPuppetController> puppet = IntroPuppet(); puppet && puppet->puppet) {
    puppet->puppet->PopAllProjectiles();
  }
}

void BushMergeSequence::TriggerLaserRoom() {
  // exchange sets the flag and returns its old value, so the first call goes on and later ones
  // leave. DoReset does not clear it.
  if (std::exchange(hasTriggeredLaserRoom, true)) return;
  Run(C_LaserRoom());
}

// Holds the bush and turns it to the player, starts the click after 0.25 seconds and changes the
// room at 1 second, so the click appears to cause the change. The bush is tested again after each
// wait.
Routine BushMergeSequence::C_LaserRoom() {
  if (bush) {
    bush->holdOverride = true;
    bush->LookAtPlayer();
  }
  co_yield Delay(0.25f);
  if (bush) bush->StartRemoteClickAnimation();
  co_yield Delay(0.75f);
  if (sceneController)
    sceneController->SetUpEnvironment(TopiaryLabSceneController::EnvironmentSetup::Light);
  // Makes EnvPostProcess use the laser room's pair of properties from its next call.
  if (enviroPropsController) enviroPropsController->inLaserRoom = true;
  if (laserArray) laserArray->EnableArray();
  if (bush) bush->holdOverride = false;
}

void BushMergeSequence::BushKillSequence() {
  // Refuses to start while an earlier kill is still running or once the merge has begun, so the
  // bush is not teleported out of a merge.
  if (killRoutine.IsActive() || (bush && bush->IsMerging())) return;
  killRoutine = Run(C_Kill());
}

// Clears the invading larvae, plays the click and triggers the cluster half a second later; after
// one more second the bush is moved ahead. DoReset can cut it short at either wait.
Routine BushMergeSequence::C_Kill() {
  if (const Ref<LarvaeManager> larvae = LarvaeManager::I(); larvae && larvae->invasionManager) {
    larvae->invasionManager->KillAllInvadingLarvae();
  }
  const Ref<HeadsetMergeTarget> target =
      bush ? bush->FindInChildren<HeadsetMergeTarget>(Search::IncludeInactive) : nullptr;
  // The merge target does not collide during the click and becomes reachable again once the
  // cluster has been triggered.
  if (target) target->EnableCollider(false);
  if (bush) bush->StartRemoteClickAnimation();
  co_yield Delay(0.5f);
  // From this moment a reset puts the bush on the path behind the cluster instead of leaving it
  // where its own reset put it.
  hasReachedKillCluster = true;
  if (killCluster) killCluster->Kill();
  if (target) target->EnableCollider(true);
  // Sets the index that the teleport one second later relies on.
  if (bush) bush->SetLastWaypointPathIndex(kKillClusterHoldWaypoint);
  co_yield Delay(1.0f);
  if (bush) {
    bush->TeleportToLastWaypointTarget();
    bush->SlowDown();
  }
  (void)kKillClusterSlowdown;
  killRoutine = {};
}

void BushMergeSequence::IncrementTimesDied(bool /*ignored*/) {
  // Resets elsewhere in the chase do not count towards the gauntlet's relief.
  if (!nearGauntlet) return;
  ++timesDied;
  if (!gauntletAnimator) return;
  // Deaths 3 and 4 set just the easy trigger, and from death 5 on both are set. The count also
  // grows without an animator.
  if (timesDied >= kDeathsForEasyMode) gauntletAnimator->SetTrigger(kEasyMode);
  if (timesDied >= kDeathsForDeactivation) gauntletAnimator->SetTrigger(kDeactivated);
}

void BushMergeSequence::PlayChaseRadioAudio() {
  // The three instances are kept so that StopChaseRadioAudio can end them before they finish.
  if (roroRadioAudio) roroRadio = roroRadioAudio->PlayImmediately(false);
  if (zoruRadioAudio) zoruRadio = zoruRadioAudio->PlayImmediately(false);
  if (daverudRadioAudio) daverudRadio = daverudRadioAudio->PlayImmediately(false);
  if (chaseSequenceRadioSFX) chaseSequenceRadioSFX->PlayOnSelf();
}

void BushMergeSequence::StopChaseRadioAudio() {
  // Iterates over the members' addresses, so the reset empties the members and not copies. Empty
  // ones are skipped, so a call with nothing playing does no harm.
  for (DialogueInstancePtr* radio : {&roroRadio, &zoruRadio, &daverudRadio}) {
    if (*radio) (*radio)->Stop();
    radio->reset();
  }
  if (chaseSequenceRadioSFX) chaseSequenceRadioSFX->Stop();
}

// Closes the sequence: stops the beats and the larvae, records it as seen and finished, and lifts
// the restriction last.
void BushMergeSequence::End() {
  for (const BeatInstancePtr& beat : beatsToStopOnReset) {
    if (beat) beat->Stop();
  }
  // The vent stream stops with the beat, whichever way it ends.
  if (larvaeFightController) larvaeFightController->DisableLarvae();
  MarkSeen();
  MarkFinished();
  SetRestricting(false);
}

// Refuses mech damage regardless of state and the three movement abilities only while
// lockedMovement is set; any other ability is allowed.
bool BushMergeSequence::IsPermitted(VPRestrictableAbility ability) const {
  if (ability == Ability::TakeMechDamage) return false;
  if (lockedMovement && (ability == Ability::MechThrottle || ability == Ability::MechJump ||
                         ability == Ability::ScrunchBud)) {
    return false;
  }
  return true;
}

// Rewinds to one of two depths. Before the chase it goes back to Intro, aborting a running
// sequence and clearing beats, traps and radio; from the chase on it resets the bush alone. The
// kill routine and the larvae are dealt with in both cases.
void BushMergeSequence::DoReset() {
  if (currentState < State::ChaseSequence) {
    currentState = State::Intro;
    // A sequence that is not under way has nothing to abort, and the stage manager must take it
    // again when the lair is reached.
    if (IsPlayingOrPaused()) {
      AbortSequence();
      playbackState = PlaybackState::NotPlaying;
    }
    if (bush) bush->DoReset(false);
    for (const BeatInstancePtr& beat : beatsToStopOnReset) {
      if (beat) beat->Stop();
    }
    beatsToStopOnReset.clear();
    SetShown(laserRoomTrapsRoot, false);
    StopChaseRadioAudio();
  } else if (bush) {
    bush->DoReset(true);
  }
  // Left running, C_Kill would teleport the bush a moment after it had been reset.
  killRoutine.StopIfActive();
  killRoutine = {};
  if (larvaeFightController) {
    // Larvae are killed and the spawn loop is stopped before the spawn groups are reset; a live
    // loop would go on spawning into them.
    larvaeFightController->DisableLarvae();
    larvaeFightController->DoReset();
  }
  // Comes after the bush's own reset, which could otherwise undo the new place on the path.
  if (hasReachedKillCluster && bush && waypointPath) {
    bush->MoveAlongWaypointPath(waypointPath, kAfterKillClusterWaypoint, true);
  }
}

// Undoes what Initialize registered. It stops the larvae itself, because an aborted run does not
// get as far as End.
void BushMergeSequence::CleanUpSequence() {
  PilotableHeadsetManager::OnHeadsetResetStart.Remove(*this,
                                                      &BushMergeSequence::IncrementTimesDied);
  if (larvaeFightController) larvaeFightController->DisableLarvae();
  VPSequenceBigCoroutine::CleanUpSequence();
  SetRestricting(false);
}

// Gives back abilities and the side panel even when the object goes away in mid-chase, while the
// panel is hidden.
void BushMergeSequence::WhenDisabled() {
  SetRestricting(false);
  ShowSidePanel(true);
}

// The vent larvae.

VP_DESCRIBE(BushLarvaeFightController, Component) {
  VP_FIELDS(spawners, feetGooPile, ventLarvaeSpawnDuration, numLarvaeToSpawn,
            larvaeMixGroupMultiplier, sfx_MuffledVentLarvaeLoop, sfx_EmergedVentLarvaeLoop);
  VP_OPERATIONS(StartVentRumbling, EmergeVentLarvae, DisableLarvae, SpawnFeetGoo,
                FireBarrageAtHeadset, DoReset);
  VP_READOUT("livingLarvae", self.CountLivingLarvae());
}

// Must be given a valid sequence, since its bush is read at once. Without a bush puppetController
// stays null and FireBarrageAtHeadset does nothing.
void BushLarvaeFightController::Initialize(Ref<BushMergeSequence> mergeSequence) {
  ownerSeq = mergeSequence;
  puppetController =
      mergeSequence->bush
          ? mergeSequence->bush->FindInChildren<BushPuppetController>(Search::IncludeInactive)
          : nullptr;
  if (feetGooPile) feetGooPile->GetSceneObject()->SetActive(false);
  const Ref<VPAudio::VPAudioManager> audio = VPAudio::VPAudioManager::Find();
  const auto* groups = audio && audio->mixer ? &audio->mixer->allMixers : nullptr;
  // Index 5 needs at least six groups. If they are missing, larvaeMixer stays empty and
  // SetLarvaeVolume has no effect.
  if (groups && groups->size() > kLarvaeMixerIndex) {
    larvaeMixer = (*groups)[kLarvaeMixerIndex];
  } else {
    Log::Error("{}: the game mixer has no larvae group at index {}; the larvae keep their volume",
               GetSceneObject()->GetPath(), kLarvaeMixerIndex);
  }
}

void BushLarvaeFightController::SetLarvaeVolume(float volume) {
  if (larvaeMixer) larvaeMixer->SetVolume(volume);
}

void BushLarvaeFightController::StartVentRumbling() {
  Vec3 centre;
  int count = 0;
  for (const Ref<LarvaeSpawnGroup>& spawner : spawners) {
    if (!spawner) continue;
    centre += spawner->GetTransform()->GetPosition();
    ++count;
  }
  // Averages the spawner positions, so spawners at x = 2 and x = 6 put the sound at x = 4. Empty
  // slots are not counted, and a count of zero skips the division.
  if (count > 0) centre /= static_cast<float>(count);
  if (sfx_MuffledVentLarvaeLoop)
    muffledEmitter = sfx_MuffledVentLarvaeLoop->PlayEvent(centre, VPSpaces::World);
  if (sfx_EmergedVentLarvaeLoop) {
    emergedEmitter = sfx_EmergedVentLarvaeLoop->PlayEvent(centre, VPSpaces::World);
    if (emergedEmitter) {
      // The second loop starts now but muted, with its volume put aside. EmergeVentLarvae then
      // only has to restore that volume, and both loops have been running from the same moment.
      emergedVolume = emergedEmitter->GetBackingData().volume;
      emergedEmitter->GetBackingData().volume = 0.0f;
    }
  }
}

void BushLarvaeFightController::EmergeVentLarvae() {
  SetLarvaeVolume(larvaeMixGroupMultiplier);
  if (muffledEmitter) muffledEmitter->Stop();
  if (emergedEmitter) emergedEmitter->GetBackingData().volume = emergedVolume;
  // Stops an earlier loop first, so a repeated call does not leave two of them spawning.
  spawnLoop.StopIfActive();
  spawnLoop = GlobalCoroutineContainer::AddThread(C_SpawnLoop(), this);
}

int BushLarvaeFightController::CountLivingLarvae() const {
  int living = 0;
  for (const Ref<LarvaeSpawnGroup>& spawner : spawners) {
    if (spawner) living += spawner->GetNumLivingEnemies();
  }
  return living;
}

Routine BushLarvaeFightController::C_SpawnLoop() {
  // Spreads the spawns over the duration: 10 seconds for 5 larvae gives one attempt every 2
  // seconds. A target of zero falls back to 1 second, and the test below then never spawns.
  const float interval = numLarvaeToSpawn > 0 ? ventLarvaeSpawnDuration / numLarvaeToSpawn : 1.0f;
  size_t index = 0;
  while (true) {
    // Tops up to the target instead of counting spawns, so killed larvae are replaced for as long
    // as the loop runs.
    if (!spawners.empty() && CountLivingLarvae() < numLarvaeToSpawn) {
      if (const Ref<LarvaeSpawnGroup> spawner = spawners[index])
        spawner->EnableAndSpawnAllowRepeats();
      // Takes the spawners in turn, 0, 1, 2 and back to 0 for three of them. An empty slot uses up
      // its turn without spawning.
      index = (index + 1) % spawners.size();
    }
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(interval, this);
  }
}

// Called from End, DoReset and CleanUpSequence, possibly in succession, so each step tests whether
// there is anything to stop.
void BushLarvaeFightController::DisableLarvae() {
  for (Ref<VPAudio::VPAudioEmitter>* emitter : {&muffledEmitter, &emergedEmitter}) {
    if (*emitter && (*emitter)->IsPlayingOrPaused()) (*emitter)->Stop();
  }
  // Must come before the kills; a running loop would see the living count drop and refill the
  // room.
  spawnLoop.StopIfActive();
  for (const Ref<LarvaeSpawnGroup>& spawner : spawners) {
    if (!spawner) continue;
    for (const Ref<VPEnemy>& enemy : spawner->GetEnemies()) {
      // Enemies in the groups that are not larvae are left alone, as are larvae already dead.
      const Ref<EnemyLarvaeBrain> larva = enemy ? enemy.As<EnemyLarvaeBrain>() : nullptr;
      if (larva && larva->body && larva->IsAlive()) larva->body->Kill(false, false);
    }
  }
  // Undoes the multiplier set by EmergeVentLarvae, going to full volume rather than to a
  // remembered value.
  SetLarvaeVolume(1.0f);
}

void BushLarvaeFightController::SpawnFeetGoo() {
  const Ref<VPMech> mech = VPGlobals::GetMech();
  if (!feetGooPile || !mech) return;
  feetGooPile->GetSceneObject()->SetActive(true);
  // Places the pile at the mech's motion root. That position's height is also passed to the
  // material below as its melt height.
  feetGooPile->SetPosition(mech->motionRoot->GetPosition());
  const auto renderers = feetGooPile->FindAllInChildren<MeshRenderer>(Search::IncludeInactive);
  if (renderers.empty()) return;
  // One material instance is created from the first renderer and then assigned to the whole pile,
  // so setting the melt height once covers all of its renderers.
  const Ref<Material> material =
      VPMaterialManagerExtensions::AssignMaterialInstance(renderers.front());
  if (!material) return;
  VPMaterialManagerExtensions::SetSharedFloat(material, VPGlobalConstants::meltYId,
                                              mech->motionRoot->GetPosition().y);
  for (const Ref<MeshRenderer>& renderer : renderers) {
    VPMaterialManagerExtensions::SetBaseMaterial(renderer, material);
  }
}

// Targets the headset's transform as it is at the time of the call, and does nothing without a
// puppet or a headset.
void BushLarvaeFightController::FireBarrageAtHeadset() {
  const Ref<PilotableHeadset> headset = Headset();
  if (!puppetController || !headset) return;
  puppetController->FireBarrage(VPSpatialTarget(headset->GetTransform()), kHeadsetBarrageShots,
                                kHeadsetBarrageAim, kHeadsetBarrageInterval, true,
                                kHeadsetBarrageOffset);
}

// Resets just the spawn groups; the sounds, the loop and the mixer volume belong to DisableLarvae,
// which the owning sequence calls first.
void BushLarvaeFightController::DoReset() {
  for (const Ref<LarvaeSpawnGroup>& spawner : spawners) {
    if (spawner) spawner->ExecuteReset(BaseEnemyGroup::ResetReason::LevelReload);
  }
}

// The laser flash.

VP_DESCRIBE(BushMergeSequenceEnviroPropsController, Component) {
  VP_FIELDS(defaultProps, headsetLaserProps, defaultLaserRoomProps, headsetLaserLaserRoomProps,
            lightTimePerShot, inLaserRoom);
  VP_OPERATIONS(EnableChaseProperties, DisableChaseProperties, OnFireLaser, SetInLaserRoom);
}

// Adds the blend to the room manager and listens for laser shots. Either half is skipped when its
// target is missing, so the flash needs both to be present at this point.
void BushMergeSequenceEnviroPropsController::EnableChaseProperties() {
  if (const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance()) {
    rooms->AddPostProcessToStack(
        *this, "EnvPostProcess",
        [this](EnvironmentProperties& inside, EnvironmentProperties& outside) {
          EnvPostProcess(inside, outside);
        },
        2);
    // Remembers that the manager took the callback, so DisableChaseProperties removes it only if
    // it was added.
    addedProcess = true;
  }
  if (const Ref<PilotableHeadset> headset = Headset(); headset && headset->GetLazer()) {
    headset->GetLazer()->OnLaserFire.AddUnique(
        *this, &BushMergeSequenceEnviroPropsController::OnFireLaser);
  }
}

void BushMergeSequenceEnviroPropsController::DisableChaseProperties() {
  if (const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance(); rooms && addedProcess) {
    // Has to name the same owner and key that were used when the process was added.
    rooms->RemovePostProcessFromStack(*this, "EnvPostProcess");
    addedProcess = false;
  }
  if (const Ref<PilotableHeadset> headset = Headset(); headset && headset->GetLazer()) {
    headset->GetLazer()->OnLaserFire.Remove(*this,
                                            &BushMergeSequenceEnviroPropsController::OnFireLaser);
  }
}

// The registered callback captures this component, so it is withdrawn as soon as the component is
// disabled.
void BushMergeSequenceEnviroPropsController::WhenDisabled() { DisableChaseProperties(); }

// Zero is the start of the flash, so rapid shots keep restarting it instead of adding up.
void BushMergeSequenceEnviroPropsController::OnFireLaser() { currentPropsTimer = 0.0f; }

void BushMergeSequenceEnviroPropsController::EveryFrame() {
  // Stops counting once past the limit: with 0.25 seconds per shot and frames of 0.1 the timer
  // goes to 0.1, 0.2 and 0.3 and then rests there until the next shot.
  if (currentPropsTimer <= lightTimePerShot) currentPropsTimer += Time::Delta();
}

// Blends the exterior properties between the flash set and the resting set by the normalized
// timer; the interior ones stay as they are.
void BushMergeSequenceEnviroPropsController::EnvPostProcess(EnvironmentProperties& /*intProps*/,
                                                            EnvironmentProperties& extProps) {
  const Ref<EnvironmentProperties> flash =
      inLaserRoom ? headsetLaserLaserRoomProps : headsetLaserProps;
  const Ref<EnvironmentProperties> rest = inLaserRoom ? defaultLaserRoomProps : defaultProps;
  // With either set unassigned the exterior properties pass through unchanged.
  if (!flash || !rest) return;
  extProps.Blend(*flash, *rest, normalizedPropsTimer());
}

}  // namespace vp
