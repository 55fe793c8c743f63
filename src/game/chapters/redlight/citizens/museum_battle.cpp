/*
 * Runs the museum fight and keeps the two records it depends on: which window the director should
 * stand in and how much art is still whole. Activating the step counts the art and unlocks the
 * door; the sequence body then locks it, plays the talks and awaits two waves in turn. Meanwhile a
 * separate routine walks the director to whichever window the controller has picked, and the two
 * routines coordinate through a pair of flags. The art count outlives the battle, since the
 * questline's ending reads it to choose a talk.
 */
#include "game/chapters/redlight/citizens/museum_battle.h"

#include <limits>

#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/audio/music/vp_music_manager.h"
#include "game/chapters/redlight/citizens/museum_questline.h"
#include "game/characters/district/museum_director.h"
#include "game/core/components/scenes/scene_root_lookup.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/dialogue/vp_dialogue_playback_instance.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/enemies/framework/enemy_encounter_group.h"
#include "game/enemies/framework/vp_enemy.h"
#include "game/enemies/larvae/brain/enemy_larvae_brain.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/npc/attention/npc_attention_controller.h"
#include "game/npc/body/vp_npc.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/objects/breakables/smash_object.h"
#include "game/objects/doors/sliding_door.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/scenes/vp_scene_root.h"
#include "game/story/questboard/quest_diagrams.h"
#include "game/story/questboard/questboard.h"
#include "game/story/tasks/task_system.h"

namespace vp {

VP_DESCRIBE(MuseumDirectorWindowController, Component) {
  VP_FIELDS(_windowPositions);
  VP_READOUT("currentTargetWindow", self.CurrentTargetIndex());
}

VP_DESCRIBE(MuseumArtStatusTracker::ArtPiece) { VP_FIELDS(_artPiece, _uniqueBreakBark, _bodies); }

VP_DESCRIBE(MuseumArtStatusTracker, Component) {
  VP_FIELDS(_pieces, _genericBreakBarks);
  VP_OPERATIONS(TryPlayGenericBreakBark);
  VP_READOUT("remainingArtPercent", self.RemainingArtPercent());
}

VP_DESCRIBE(MuseumDirectorSequence_Battle, BaseRLDQuestSequenceBase) {
  VP_FIELDS(_windowController, _reminderConvoTriggers, _furtherIntoMuseumTrigger,
            _encounter0Trigger, _finalWindowTarget, _doorGreeting, _bushWowDialogue, _firstBattle,
            _thankYouForComing, _secondBattle, _onBattleResetIntro, _larvaeDefeatedBarks);
  VP_FIELDS(_encounter0, _encounter1, _turretGroup);
  VP_OPERATIONS(SetDirectorInWindow, ClearDirectorInWindow);
}

namespace {

using Tasks = AllTaksEnum;
using Steps = MuseumDirector_RLDQuestline::Steps;
using Option = BaseEnemyGroup::SpawnAndEnableOption;

constexpr float kNarrowAngle = 15.0f;  // degrees off the eye's forward
constexpr float kMiddleAngle = 30.0f;
constexpr float kWideAngle = 45.0f;
// The bands are exclusive, so a window earns one of these scores or none. Beyond 45 degrees only
// the distance, the walls and the current-window bonus still separate the windows.
constexpr float kNarrowScore = 1000.0f;
constexpr float kMiddleScore = 500.0f;
constexpr float kWideScore = 250.0f;
constexpr float kBlockedPenalty = 1000.0f;
constexpr float kAfterWindow = 0.5f;  // seconds
constexpr float kFinalMusicFade = 3.0f;
constexpr float kResetMusicFade = 0.5f;

// A null questline comes back as a null director, so callers need a single check.
Ref<MuseumDirectorNpc> Director(const Ref<MuseumDirector_RLDQuestline>& questline) {
  return questline ? questline->MuseumDirector() : nullptr;
}

void StopCombatMusic(float fade) {
  if (const Ref<VPMusicManager> music = VPMusicManager::Find()) {
    music->StopAllCombatMusic(fade, false);
  }
}

}  // namespace

// --- The windows ---

void MuseumDirectorWindowController::WhenEnabled() {
  // The eye is fetched again on each enable. Without a mech it stays null and each window gets the
  // lowest score.
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  _roroEye = mech ? mech->eyeCenter : nullptr;
  _exteriorLayerMask = LayerMask::Named({"ExteriorFixed"});
}

Ref<Transform> MuseumDirectorWindowController::CurrentTargetWindow() const {
  // The index starts at 0 even when the list is empty, so this check is what keeps an empty list
  // from being read.
  if (_currentTargetWindow < 0 ||
      _currentTargetWindow >= static_cast<int>(_windowPositions.size())) {
    return nullptr;
  }
  return _windowPositions[static_cast<size_t>(_currentTargetWindow)];
}

float MuseumDirectorWindowController::ScoreWindow(int i) const {
  const Ref<Transform>& window = _windowPositions[static_cast<size_t>(i)];
  // This value equals the one a later pass starts from, and the comparison there is strict, so an
  // unset window cannot win such a pass.
  if (!window || !_roroEye) return -std::numeric_limits<float>::max();
  // The bonus of 501 is just above the 500 between the narrow and middle bands. At 20 units, the
  // current window in the middle band scores 501 + 500 - 20 = 981 against 980 for a clear rival in
  // the narrow band, so the director stays. If his window slips to the wide band it scores 731 and
  // the rival wins.
  float score = i == _currentTargetWindow ? k_currentWindowBonus : 0.0f;
  const Vec3 eye = _roroEye->GetPosition();
  const Vec3 toWindow = window->GetPosition() - eye;
  // The angle ignores height, so looking up or down does not change which window counts as ahead;
  // the distance and the ray below use the full vector.
  const Vec3 flatForward = _roroEye->GetForward().WithY(0.0f);
  const Vec3 flatToWindow = toWindow.WithY(0.0f);
  const float angle = Angle(flatForward, flatToWindow);
  if (angle < kNarrowAngle) {
    score += kNarrowScore;
  } else if (angle < kMiddleAngle) {
    score += kMiddleScore;
  } else if (angle < kWideAngle) {
    score += kWideScore;
  }
  const float distance = toWindow.Length();
  if (distance > 0.0f) {
    // The ray ends at the window, so walls behind it do not count. Each reported hit costs 1000,
    // which cancels even the best band: one wall turns 980 into -20. The distance check above
    // avoids dividing by zero.
    const int hits = Physics::RaycastAll(Ray{eye, toWindow / distance}, _exteriorHits, distance,
                                         _exteriorLayerMask);
    score -= kBlockedPenalty * static_cast<float>(hits);
  }
  return score - distance;
}

void MuseumDirectorWindowController::EveryFrame() {
  if (_windowPositions.empty()) return;
  // Covers a list that has become shorter since the last frame.
  if (_index >= static_cast<int>(_windowPositions.size())) _index = 0;
  const float score = ScoreWindow(_index);
  if (score > _loopHighScore) {
    _loopHighScore = score;
    _loopWinnerIndex = _index;
  }
  ++_index;
  if (_index < static_cast<int>(_windowPositions.size())) return;
  // The choice is published only after a full pass, so readers keep the previous winner in the
  // meantime. With six windows the target can change once in six frames.
  _currentTargetWindow = _loopWinnerIndex;
  // Starting from the lowest float lets a window win with a negative score, as when all of them
  // are blocked or far off.
  _loopHighScore = std::numeric_limits<float>::lowest();
  _index = 0;
}

// --- The art ---

void MuseumArtStatusTracker::Init() {
  // The count starts full each time the battle step is activated; it is kept as a float so that
  // the percentage below divides without truncation.
  _totalPieces = static_cast<float>(_pieces.size());
  _unbrokenPieces = _totalPieces;
  for (ArtPiece& piece : _pieces) {
    piece._tracker = this;
    // Emptied first, so a second call does not append to old positions and shift the indices.
    piece._originalPositions.clear();
    for (const Ref<RigidBody>& body : piece._bodies) {
      // An unset body still gets a placeholder, which keeps this list in step with `_bodies`; the
      // reset pairs the two by index.
      piece._originalPositions.push_back(body ? VPTransform(*body->GetTransform()) : VPTransform());
    }
    if (piece._artPiece) {
      piece._artPiece->OnObjBroken.AddUnique(*this, &MuseumArtStatusTracker::OnPieceBroken);
    }
  }
  // Registering with the scene root is what brings `DoReset` into play on a soft reset.
  if (const Ref<VPSceneRoot> root = ZoExtensions::GetSceneRoot(*this)) root->AddResettable(this);
}

void MuseumArtStatusTracker::ArtPiece::Deinit() {
  if (_artPiece && _tracker) {
    _artPiece->OnObjBroken.Remove(*_tracker, &MuseumArtStatusTracker::OnPieceBroken);
  }
}

void MuseumArtStatusTracker::DoReset() {
  for (ArtPiece& piece : _pieces) {
    // The second bound covers a piece whose positions were never recorded, as before `Init` has
    // run.
    for (size_t i = 0; i < piece._bodies.size() && i < piece._originalPositions.size(); ++i) {
      const Ref<RigidBody>& body = piece._bodies[i];
      if (!body) continue;
      body->Sleep();
      body->GetTransform()->SetPosition(piece._originalPositions[i].position);
      body->GetTransform()->SetRotation(piece._originalPositions[i].rotation);
    }
  }
}

float MuseumArtStatusTracker::RemainingArtPercent() const {
  // Guards the division. Otherwise the result runs from 0 to 100: 7 whole pieces of 10 give 70.
  if (_totalPieces <= 0.0f) return 0.0f;
  return _unbrokenPieces / _totalPieces * 100.0f;
}

void MuseumArtStatusTracker::TryPlayGenericBreakBark() {
  if (_genericBreakBarks) _genericBreakBarks->TryInterrupt(false, true);
}

void MuseumArtStatusTracker::SetPieceBroken(ArtPiece& /*piece*/) { _unbrokenPieces -= 1.0f; }

void MuseumArtStatusTracker::OnPieceBroken(SmashObject& broken) {
  // Pieces are matched by the address of the broken object; one that is not listed changes
  // nothing.
  const auto found = std::ranges::find_if(
      _pieces, [&broken](const ArtPiece& piece) { return piece._artPiece == &broken; });
  if (found == _pieces.end()) return;
  // Unsubscribing before counting means a piece is taken off the total once, even if its object
  // reports breaking again.
  broken.OnObjBroken.Remove(*this, &MuseumArtStatusTracker::OnPieceBroken);
  Ref<VPNpc> speaker;
  // The piece's own line needs its speaker to be present in the directory. If the speaker is
  // absent, nothing is said; the generic bark is kept for pieces that have no line of their own.
  if (found->_uniqueBreakBark &&
      VPDirectory::GetReference(found->_uniqueBreakBark->character, speaker)) {
    found->_uniqueBreakBark->PlayImmediately();
  } else if (!found->_uniqueBreakBark) {
    TryPlayGenericBreakBark();
  }
  SetPieceBroken(*found);
}

// --- The battle ---

void MuseumDirectorSequence_Battle::WhenWoken() {
  if (_windowController) _windowController->SetEnabled(false);
  // Uses the flag instead of plain false, so that waking after the step was activated does not
  // switch the reminders off again.
  if (_reminderConvoTriggers) _reminderConvoTriggers->SetActive(_isSetActive);
}

void MuseumDirectorSequence_Battle::OnSetActive() {
  _isSetActive = true;
  const Ref<MuseumDirector_RLDQuestline> questline = GetQuestline();
  if (questline && questline->ArtStatus()) questline->ArtStatus()->Init();
  if (_reminderConvoTriggers) _reminderConvoTriggers->SetActive(true);
  if (questline && questline->MuseumDoor()) {
    // Open only until the player is in: the sequence body locks the door again for the fight and
    // unlocks it at the end.
    questline->MuseumDoor()->SetLocked(false);
    questline->MuseumDoor()->OnDoorOpened.AddUnique(*this,
                                                    &MuseumDirectorSequence_Battle::OnDoorOpened);
  }
}

void MuseumDirectorSequence_Battle::OnDoorOpened() {
  TaskSystem::TaskWasCompleted(Tasks::Museum_Go_to_the_Museum, Time::Now());
  const Ref<MuseumDirector_RLDQuestline> questline = GetQuestline();
  if (questline && questline->MuseumDoor()) {
    // One opening is enough for the task, so the listener goes; the next activation adds it again.
    questline->MuseumDoor()->OnDoorOpened.Remove(*this,
                                                 &MuseumDirectorSequence_Battle::OnDoorOpened);
  }
  // This flag is not cleared with the step, so a later activation does not repeat the greeting.
  if (_hasDoorGreetingPlayed) return;
  _hasDoorGreetingPlayed = true;
  if (_doorGreeting) _doorGreeting->Play(this);
}

void MuseumDirectorSequence_Battle::OnLoadedInitialized() {
  if (const Ref<MuseumDirectorNpc> director = Director(GetQuestline())) {
    // On a loaded game the director stays hidden until the sequence body shows him.
    director->GetSceneObject()->SetActive(false);
  }
}

void MuseumDirectorSequence_Battle::CleanUpSequence() {
  BaseRLDQuestSequence<MuseumDirector_RLDQuestline>::CleanUpSequence();
  _isSetActive = false;
  if (_reminderConvoTriggers) _reminderConvoTriggers->SetActive(false);
}

void MuseumDirectorSequence_Battle::OnSceneResetComplete() {
  AbortSequence();
  if (_activeEncounterGroup) _activeEncounterGroup->KillAll();
  for (const Ref<EnemyEncounterGroup>& group : {_encounter0, _encounter1}) {
    if (!group) continue;
    group->ExecuteReset(BaseEnemyGroup::ResetReason::LevelReload);
    // A wave runs until its group is marked defeated, so a mark left from the last attempt would
    // end the new wave as soon as it began.
    group->SetDefeatedness(false);
  }
  StopCombatMusic(kResetMusicFade);
}

void MuseumDirectorSequence_Battle::OnEnemyDefeated(VPEnemy& enemy) {
  if (!enemy.FindComponent<EnemyLarvaeBrain>() || !_larvaeDefeatedBarks) return;
  // A new bark has to wait for the last one, so several larvae falling together do not talk over
  // each other. When the bark container returns nothing, the old instance is kept.
  if (_activeInstance && _activeInstance->IsPlaying()) return;
  if (InterruptDataPtr said = _larvaeDefeatedBarks->TryInterrupt(false, true)) {
    _activeInstance = std::move(said);
  }
}

void MuseumDirectorSequence_Battle::SetDirectorInWindow() {
  _shouldStayInWindow = true;
  if (const Ref<MuseumDirectorNpc> director = Director(GetQuestline())) {
    if (director->locomotion && director->locomotion->GetLookAt()) {
      // The director's gaze, his hold on the player's attention and his current task are all
      // released here, before the window routine starts to steer him.
      director->locomotion->GetLookAt()->SetLookAtMechEye(false);
    }
    director->ClearStayInPlayersAttention();
    if (director->locomotion) director->locomotion->CancelTask();
  }
  // A call while the routine is running only raises the flag again, so two routines never send the
  // director to different windows.
  if (!_stayInWindowRoutine.IsActive()) {
    _stayInWindowRoutine = GlobalCoroutineContainer::AddThread(C_StayInWindow(), this);
  }
}

Routine MuseumDirectorSequence_Battle::C_StayInWindow() {
  _isDirectorWindowRoutineActive = true;
  if (_windowController) _windowController->SetEnabled(true);
  for (;;) {
    // The stop request is noticed here, between walks, so clearing the flag does not cut a walk
    // short. Lowering the active flag tells the sequence body that the director is free, and
    // emptying the handle allows a later start.
    if (!_shouldStayInWindow) {
      _isDirectorWindowRoutineActive = false;
      _stayInWindowRoutine = {};
      if (_windowController) _windowController->SetEnabled(false);
      co_return;
    }
    const Ref<Transform> window =
        _windowController ? _windowController->CurrentTargetWindow() : nullptr;
    const Ref<MuseumDirectorNpc> director = Director(GetQuestline());
    // Orders are given only when the choice differs from the last one sent. The walk is awaited,
    // so windows chosen meanwhile are skipped and only the latest is looked at on arrival.
    if (window && window != _currentWindowTarget && director) {
      _currentWindowTarget = window;
      co_yield director->SendToWindow(window);
    }
    co_yield Wait::NextFrame();
  }
}

Routine MuseumDirectorSequence_Battle::C_Encounter(Ref<EnemyEncounterGroup> group, bool killAll) {
  if (!group) co_return;
  _activeEncounterGroup = group;
  group->OnAnyEnemyDefeated.AddUnique(*this, &MuseumDirectorSequence_Battle::OnEnemyDefeated);
  group->EnableAndSpawn(Option::AllowRepeatSpawns);
  co_yield Wait::NextFrame();
  group->AggroAll();
  // The budget drains at the defeated share per second, but at no less than 0.2. With nothing
  // defeated, 30 lasts 150 seconds; with half the group defeated throughout it would last 60.
  float budget = k_waveBudget;
  while (!group->isDefeated) {
    // The museum's waves come from spawners: counted as each of their larvae falls.
    budget -= std::max(group->CountShareDefeated(), k_minimumWaveRate) * Time::Delta();
    if (budget < 0.0f) break;
    co_yield Wait::NextFrame();
  }
  // The listener goes before the survivors are killed, so that clearing the field does not set off
  // defeat barks.
  group->OnAnyEnemyDefeated.Remove(*this, &MuseumDirectorSequence_Battle::OnEnemyDefeated);
  if (killAll) group->KillAll();
}

Routine MuseumDirectorSequence_Battle::SequenceBody() {
  const Ref<MuseumDirector_RLDQuestline> questline = GetQuestline();
  const Ref<MuseumDirectorNpc> director = Director(questline);
  if (director) {
    director->GetSceneObject()->SetActive(true);
    director->SetMovement(true);
  }
  Questboard::SetFlag(MuseumQuestDiagram::DefendArt);
  if (questline && questline->MuseumDoor()) questline->MuseumDoor()->SetLocked(true);
  if (_turretGroup) _turretGroup->EnableAndSpawn(Option::SkipRepeatSpawns);
  if (_furtherIntoMuseumTrigger) _furtherIntoMuseumTrigger->ResetFiredInsideCheck();
  // The wait ends if the mech is inside or has already passed through, so crossing the trigger
  // quickly still counts. An unset trigger skips the wait.
  while (_furtherIntoMuseumTrigger && !_furtherIntoMuseumTrigger->IsMechInside() &&
         !_furtherIntoMuseumTrigger->HasMechPassedInside) {
    co_yield Wait::NextFrame();
  }
  if (!_hasBushSpoken) {
    _hasBushSpoken = true;
    if (_bushWowDialogue) co_yield _bushWowDialogue->PlayAndAwait();
  }
  SetDirectorInWindow();
  co_yield Delay(kAfterWindow);

  // Played only before the first attempt. Driving into the first encounter's trigger cuts the
  // thanks short; after a reset the reset talk takes its place.
  if (!_hasStartedBattle && _thankYouForComing) {
    const BeatInstancePtr thanks = _thankYouForComing->Play(this);
    while (thanks->IsPlaying() && !(_encounter0Trigger && _encounter0Trigger->IsMechInside())) {
      co_yield Wait::NextFrame();
    }
    if (thanks->IsPlaying()) thanks->Stop();
  }
  // Not awaited, so this talk accompanies the first wave and is stopped once the wave is over,
  // before the second talk begins.
  const BeatInstancePtr first = _firstBattle ? _firstBattle->Play(this) : nullptr;
  if (_hasStartedBattle && _onBattleResetIntro) co_yield _onBattleResetIntro->PlayAndAwait(this);
  _hasStartedBattle = true;
  // Survivors are left alive, so when the budget runs out they fight on beside the second wave,
  // whose end does kill its own.
  co_yield C_Encounter(_encounter0, false);

  if (first && first->IsPlaying()) first->Stop();
  if (_secondBattle) _secondBattle->Play(this);
  co_yield C_Encounter(_encounter1, true);

  if (_turretGroup) _turretGroup->KillAll();
  // Asking the window routine to stop is not enough: it may still be awaiting a walk. Waiting for
  // its flag keeps it from competing with the final walk.
  _shouldStayInWindow = false;
  while (_isDirectorWindowRoutineActive) co_yield Wait::NextFrame();
  if (director && _finalWindowTarget) co_yield director->SendToWindow(_finalWindowTarget);
  if (director) director->SetMovement(true);
  if (questline && questline->MuseumDoor()) questline->MuseumDoor()->SetLocked(false);
  StopCombatMusic(kFinalMusicFade);
  // Comes last because it activates the next step, which takes over the door and the director.
  if (questline) questline->SetStepCompleted(Steps::Battles);
}

}  // namespace vp
