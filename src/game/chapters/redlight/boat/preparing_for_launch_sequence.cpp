/*
 * Stages the boat ride and its music; both sequences here require the player to hold the oar.
 * SequenceBody hides the usual surroundings, takes control of the mech, starts the timeline and
 * parks the mech, then waits for boarding and for the timeline to run out. Boarding, battle and
 * ending are separate operations, each running its own routine beside the body, and they meet
 * through shared state such as _isAllAboard and _mechRoot. C_Ending gives back what the body and
 * the boarding took, then loads the milestone. The second sequence wraps its base class with music
 * that starts and fades with it.
 */
#include "game/chapters/redlight/boat/preparing_for_launch_sequence.h"

#include "engine/animation/timeline/timeline_player.h"
#include "engine/scene/prelude.h"
#include "game/audio/music/vp_music_event.h"
#include "game/audio/music/vp_music_manager.h"
#include "game/chapters/redlight/plaza_destroyed_save_manager.h"
#include "game/chapters/redlight/quests/rld_questline_controller.h"
#include "game/characters/district/rld_npc_manager.h"
#include "game/characters/district/varidid.h"
#include "game/core/components/scenes/scene_root_lookup.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/enemies/framework/enemy_encounter_group.h"
#include "game/enemies/larvae/invasion/larvae_invasion_manager.h"
#include "game/enemies/larvae/manager/larvae_manager.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/mech/spawn/vp_spawn_manager.h"
#include "game/mech/spawn/vp_spawn_point.h"
#include "game/mech/transition/mind_body_transitioner.h"
#include "game/npc/attention/npc_attention_controller.h"
#include "game/npc/body/vp_npc.h"
#include "game/npc/roommates/roommate_coordinator.h"
#include "game/render/environment/environment_properties.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/milestones/milestone_actions.h"
#include "game/shell/restrictions/restriction_controller.h"
#include "game/shell/scenes/vp_scene_root.h"
#include "game/vehicles/autowalk/auto_mech_movement_controller.h"

namespace vp {

VP_DESCRIBE(PreparingForLaunchSequence_New, VPSequenceBigCoroutine) {
  VP_FIELDS(_boatrideTimeline, _varidid, _autoMech, _restrictionController, _restrictions,
            _overrideSpawn, _loadMilestoneAction, _killZoneTriggerParents, _mechAttentionPoint,
            _startSequenceMechPos, _mechPreboard, _mechBoatParent, _inBoatOar, _varididRoot,
            _timelineVarididRoot, _timelineVarididNpc, _battle1ResetBarks, _encounter1,
            _endingEnvProps, _envPropsBlendDuration, _boatCheckpoint);
  VP_OPERATIONS(SetUpMech, EnterGreenhouse, ExitGreenhouse, AllAboard, StartDroneBattle,
                EndDroneBattle, DoEnding);
  VP_READOUT("isAllAboard", self.IsAllAboard());
  VP_READOUT("envPropsBlend", self.GetEnvPropsBlend());
}

VP_DESCRIBE(PreparingForLaunchSequence, VPMomentsSequence) { VP_FIELDS(music); }

namespace {

constexpr std::string_view kPostProcessName = "BoatRideEnding";

/// Whether the player holds the oar; without the plaza's save manager the lookup logs it.
bool PlayerHasOar() {
  const Ref<PlazaDestroyedSaveManager> manager =
      VPSceneSaveManagerBase::Get<PlazaDestroyedSaveManager>();
  if (!manager) return false;
  const Ref<RLDQuestlineController> quests = manager->GetQuestlineController();
  // A missing manager or questline counts as not holding the oar, so the sequences do not start.
  return quests && quests->GetPlayerHasOar();
}

void SetInteriorInvasion(bool enabled) {
  const Ref<LarvaeManager> larvae = LarvaeManager::I();
  if (!larvae || !larvae->invasionManager) return;
  if (enabled) {
    larvae->invasionManager->EnableInteriorInvasion();
  } else {
    larvae->invasionManager->DisableInteriorInvasion(true);
  }
}

}  // namespace

bool PreparingForLaunchSequence_New::ArePrerequisitesMet() { return PlayerHasOar(); }

void PreparingForLaunchSequence_New::WhenWoken() {
  // The timeline's own figure and the oar in the boat stay hidden until SequenceBody shows them.
  if (_timelineVarididRoot) _timelineVarididRoot->SetActive(false);
  if (_inBoatOar) _inBoatOar->SetActive(false);
}

void PreparingForLaunchSequence_New::ListenToSceneResets(bool listen) {
  const Ref<VPSceneRoot> root = ZoExtensions::GetSceneRoot(*this);
  if (!root) return;
  // Removing first keeps a repeated start from subscribing twice; with `listen` false, the removal
  // is the whole job.
  root->OnResetStart.Remove(*this, &PreparingForLaunchSequence_New::OnSceneResetStart);
  root->OnResetComplete.Remove(*this, &PreparingForLaunchSequence_New::OnSceneResetComplete);
  if (!listen) return;
  root->OnResetStart.Add(*this, &PreparingForLaunchSequence_New::OnSceneResetStart);
  root->OnResetComplete.Add(*this, &PreparingForLaunchSequence_New::OnSceneResetComplete);
}

Routine PreparingForLaunchSequence_New::SequenceBody() {
  ListenToSceneResets(true);
  VPSpawnManager::SetOverrideSpawnPoint(_overrideSpawn, false);
  SetInteriorInvasion(false);
  if (const auto plaza = GetSaveManager().As<PlazaDestroyedSaveManager>()) {
    if (const Ref<RLDNpcManager> npcs = plaza->GetRldNpcs()) npcs->HideAllNpcs();
  }
  for (const Ref<SceneObject>& killZones : _killZoneTriggerParents) {
    if (killZones) killZones->SetActive(false);
  }
  _varidid->SetTalkingToPlayer();
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  _mechRoot = mech->motionRoot;
  // Kept because C_AllAboard hangs the mech under the boat, and C_Ending has to put it back.
  _originalMechParent = _mechRoot->GetParent();
  if (const Ref<RoommateCoordinator> roommates = RoommateCoordinator::Find()) {
    roommates->SendAllRoommatesToControlPanel(true);
  }

  // From here the timeline's figure stands in for the usual one.
  _varididRoot->SetActive(false);
  _timelineVarididRoot->SetActive(true);
  if (_timelineVarididNpc) {
    VPDirectory::Register(_timelineVarididNpc->identity, _timelineVarididNpc, true);
  }
  const Ref<Transform> timelineRoot = _timelineVarididRoot->GetTransform();
  const Ref<Transform> usualRoot = _varididRoot->GetTransform();
  timelineRoot->SetPose(usualRoot->GetPosition(), usualRoot->GetRotation());
  usualRoot->SetParent(timelineRoot->GetParent());

  // The mech is halted before control is taken from the player, so that it does not carry its
  // motion into the sequence.
  mech->locomotion->ForceStop(false);
  if (mech->transitioner && mech->transitioner->GetBodyMode() == BodyMode::Mech) {
    mech->transitioner->HardCutToData();
  }
  mech->locomotion->SetIsUnderExteriorControl(true, true, false, false);
  _restrictionController->SetRestrictions(_restrictions);
  // Turns the mech while the tween below moves it. One writes only the rotation and the other only
  // the position, so they can run together.
  _watchRoutine = Run(C_WatchVaridid());
  if (_inBoatOar) _inBoatOar->SetActive(true);
  if (_boatrideTimeline) _boatrideTimeline->Play();

  co_yield Delay(k_parkDelay);
  // Read after the delay, so the tween starts from where the mech stands now and not from where it
  // stood when the sequence began.
  const Vec3 from = _mechRoot->GetPosition();
  const Vec3 parkAt = _startSequenceMechPos->GetPosition();
  co_yield ZoExtensions::zoTween(
      this, [this, from, parkAt](float t) { _mechRoot->SetPosition(Lerp(from, parkAt, t)); },
      k_parkSeconds);
  while (!_isAllAboard) co_yield Wait::NextFrame();
  // Boarding turns the mech toward another point, and a watch still running would pull it back
  // toward the Varidid.
  _watchRoutine.StopIfActive();
  // The last stretch is counted on frame time, so the end does not hang on the timeline reporting
  // its full length. If the timeline lasted 60 s and the stretch were 2 s, this loop would leave
  // at 58 s and the next would count the rest.
  while (_boatrideTimeline->GetTime() <
         _boatrideTimeline->GetDuration() - static_cast<double>(k_endBeforeTimeline)) {
    co_yield Wait::NextFrame();
  }
  for (float left = k_endBeforeTimeline; left > 0.0f; left -= Time::Delta()) {
    co_yield Wait::NextFrame();
  }
}

Routine PreparingForLaunchSequence_New::C_WatchVaridid() {
  while (true) {
    Vec3 toVaridid = _timelineVarididRoot->GetTransform()->GetPosition() - _mechRoot->GetPosition();
    // Dropping the height difference leaves a purely horizontal direction, so the mech turns
    // without tilting.
    toVaridid.y = 0.0f;
    AutoMechMovementController::TickMechTurn(*_mechRoot, toVaridid, k_watchTurnSpeed);
    co_yield Wait::NextFrame();
  }
}

void PreparingForLaunchSequence_New::AllAboard() { _allAboardRoutine = Run(C_AllAboard()); }

Routine PreparingForLaunchSequence_New::C_AllAboard() {
  // Set before the first yield, which gives SequenceBody a frame to see it and stop the watch
  // routine before the jump.
  _isAllAboard = true;
  co_yield Wait::NextFrame();
  bool jumped = false;
  // `jumped` lives in the coroutine's frame, which lasts across the yields below, so the callback
  // can set it by reference.
  _autoMech->SetJump(_mechPreboard->GetPosition(), _mechBoatParent->GetPosition(),
                     [&jumped] { jumped = true; });
  if (const Ref<VarididVisuals> visuals = _varidid->GetVisuals()) visuals->SetIsSittingInBoat();
  while (!jumped) co_yield Wait::NextFrame();
  co_yield _autoMech->TurnToward(_mechAttentionPoint->GetPosition(), k_aboardTurnSpeed,
                                 k_aboardMinAngle);
  // Only after the landing and the turn does the mech become a child of the boat, and from then on
  // it is carried along.
  _mechRoot->SetParent(_mechBoatParent);
  VPPlayerGlobals::Mech->locomotion->SetIsUnderExteriorControl(true, true, true, false);
}

void PreparingForLaunchSequence_New::StartDroneBattle() { _battle1Routine = Run(C_Battle()); }

Routine PreparingForLaunchSequence_New::C_Battle() {
  // Kept in a member because OnSceneResetComplete uses it, after a reset during or after the
  // battle.
  if (_battle1ResetBarks) _deathBarks = _battle1ResetBarks->MakeInstance();
  _encounter1->EnableAndSpawnAllowRepeats();
  // Leaves a frame between spawning the enemies and setting them on the player.
  co_yield Wait::NextFrame();
  _encounter1->AggroAll();
  float mostlyDefeatedTimer = k_mostlyDefeatedSeconds;
  while (true) {
    if (_encounter1->isDefeated) co_return;
    // Ends a battle that drags on with a few stragglers. The timer runs down only in frames where
    // the defeated share is above the limit, and it is not refilled if the share drops again.
    if (_encounter1->GetPercentDefeated() > k_mostlyDefeatedShare) {
      mostlyDefeatedTimer -= Time::Delta();
      if (mostlyDefeatedTimer <= 0.0f) {
        _encounter1->KillAll();
        co_return;
      }
    }
    co_yield Wait::NextFrame();
  }
}

void PreparingForLaunchSequence_New::EndDroneBattle() {
  // Stopped first, so the battle routine does not go on watching an encounter that is being ended
  // from here.
  _battle1Routine.StopIfActive();
  if (_encounter1) _encounter1->KillAll();
}

void PreparingForLaunchSequence_New::DoEnding() { _endingRoutine = Run(C_Ending()); }

Routine PreparingForLaunchSequence_New::C_Ending() {
  if (const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance()) {
    rooms->AddPostProcessToStack(
        *this, std::string(kPostProcessName),
        [self = Ref<PreparingForLaunchSequence_New>(this)](EnvironmentProperties& inside,
                                                           EnvironmentProperties& outside) {
          // The room manager's stack holds this callback, so the sequence is checked before each
          // use.
          if (self) self->PostProcess(inside, outside);
        },
        k_postProcessOrder);
    // Tells RemovePostProcess that there is something to take out.
    _postProcessInStack = true;
  }
  // The blend runs on beside the rest of the ending.
  Run(C_BlendEnvironment());
  co_yield Delay(k_giveBackDelay);
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  // From here the ending undoes the earlier setup: control of the mech, the restrictions, its old
  // parent and the interior invasion.
  mech->locomotion->SetIsUnderExteriorControl(false);
  _restrictionController->RemoveRestrictions(_restrictions);
  _mechRoot->SetParent(_originalMechParent);
  SetInteriorInvasion(true);
  if (const Ref<RoommateCoordinator> roommates = RoommateCoordinator::Find()) {
    roommates->SetForceAutochoreography(false);
  }
  // Done before the milestone loads, so that a scene reset from then on no longer moves the mech
  // through OnSceneResetStart.
  ListenToSceneResets(false);
  // Subscribed before the load begins, so the end of the transition cannot be missed. The blended
  // look stays in the stack until then.
  _loadMilestoneAction->OnTransitionOutComplete.AddUnique(
      *this, &PreparingForLaunchSequence_New::OnTransitionOut);
  _loadMilestoneAction->LoadMilestone();
  co_yield Wait::NextFrame();
}

Routine PreparingForLaunchSequence_New::C_BlendEnvironment() {
  // A duration of zero or less skips the loop, and PostProcess then leaves the environment as it
  // is.
  while (_envPropsBlend < _envPropsBlendDuration) {
    // Ends exactly on the duration, whatever the last step.
    _envPropsBlend = std::min(_envPropsBlend + Time::Delta(), _envPropsBlendDuration);
    co_yield Wait::NextFrame();
  }
}

void PreparingForLaunchSequence_New::PostProcess(EnvironmentProperties& /*insideProps*/,
                                                 EnvironmentProperties& outsideProps) {
  // The second check also guards the division below.
  if (!_endingEnvProps || _envPropsBlendDuration <= 0.0f) return;
  // Only the outside is blended; the inside stays untouched. One second into a blend of four, a
  // quarter of the ending's look is mixed in.
  outsideProps.Blend(outsideProps, *_endingEnvProps, _envPropsBlend / _envPropsBlendDuration);
}

// Reached both from the end of the transition and from destruction; the flag turns the second call
// into nothing. If there is no room manager the flag stays set, so a later call can still do the
// removal.
void PreparingForLaunchSequence_New::RemovePostProcess() {
  if (!_postProcessInStack) return;
  const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance();
  if (!rooms) return;
  _postProcessInStack = false;
  rooms->RemovePostProcessFromStack(*this, kPostProcessName);
}

void PreparingForLaunchSequence_New::OnTransitionOut() { RemovePostProcess(); }

void PreparingForLaunchSequence_New::WhenDestroyed() {
  // Comes before the base class's teardown, so the stack does not keep a callback to a destroyed
  // sequence.
  RemovePostProcess();
  VPSequenceBigCoroutine::WhenDestroyed();
}

void PreparingForLaunchSequence_New::OnSceneResetStart() {
  // Null until SequenceBody has stored the mech's root.
  if (!_mechRoot) return;
  // The pose is local, so the mech returns to the origin of its current parent: the boat once it
  // has boarded, its original parent before that.
  _mechRoot->SetLocalPose(Vec3::Zero(), Quat::Identity());
}

void PreparingForLaunchSequence_New::OnSceneResetComplete() {
  // Does nothing before C_Battle has made the barks, or while they are already playing.
  if (_deathBarks && !_deathBarks->IsPlaying()) _deathBarks->TryInterrupt(true, false);
}

bool PreparingForLaunchSequence::ArePrerequisitesMet() { return PlayerHasOar(); }

Ref<VPScriptedSequence> PreparingForLaunchSequence::ExecuteSequenceStart() {
  // The music is optional, and it starts ahead of the base class's own start.
  if (music) music->PlayMusic(k_musicFadeIn);
  return VPMomentsSequence::ExecuteSequenceStart();
}

// The three overrides below all call this, so the music fades whether the sequence is aborted,
// cleaned up or finished. The checks let it pass quietly when there is no music or no music
// manager.
void PreparingForLaunchSequence::StopMusic() {
  if (music && VPGlobals::I && VPGlobals::I->musicManager) {
    VPGlobals::I->musicManager->StopMusic(music, k_musicFadeOut);
  }
}

void PreparingForLaunchSequence::AbortSequence() {
  StopMusic();
  VPMomentsSequence::AbortSequence();
}

void PreparingForLaunchSequence::CleanUpSequence() {
  StopMusic();
  VPMomentsSequence::CleanUpSequence();
}

void PreparingForLaunchSequence::MarkFinished() {
  StopMusic();
  VPMomentsSequence::MarkFinished();
}

}  // namespace vp
