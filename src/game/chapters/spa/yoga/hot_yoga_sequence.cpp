/*
 * Runs the room's timed fight as one long coroutine, SequenceBody, which paces itself with delays
 * and launches fog tweens, vent patterns and the ball barrage through Start so that they overlap
 * it. They share members: a colour index picks the next fog blend, and two flags keep the
 * overheating and the barrage going until the body clears them. The tweens write the room colour
 * and the time in fog, which ColorFogPostProcess turns into a tint. Initialize has to supply the
 * room controller before the body gets past its first wait. CleanUpSequence undoes whatever is
 * still in force.
 */
#include "game/chapters/spa/yoga/hot_yoga_sequence.h"

#include "engine/physics/collider.h"
#include "engine/scene/prelude.h"
#include "game/audio/music/vp_music_event.h"
#include "game/audio/music/vp_music_manager.h"
#include "game/chapters/interior/interior_quest_manager.h"
#include "game/chapters/spa/hub/spa_level_controller.h"
#include "game/chapters/spa/hub/spa_save_progressor.h"
#include "game/chapters/spa/steam/spa_steam_hazard.h"
#include "game/chapters/spa/steam/steam_manager.h"
#include "game/chapters/spa/yoga/hot_yoga_room_controller.h"
#include "game/chapters/spa/yoga/spa_yoga_ball.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/enemies/larvae/manager/larvae_spawn_group.h"
#include "game/mech/fire/fire_manager.h"
#include "game/npc/body/vp_npc.h"
#include "game/npc/roommates/roommate.h"
#include "game/render/environment/environment_properties.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/rooms/portals/vp_portal.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/story/tasks/task_system.h"

namespace vp {

VP_DESCRIBE(HotYogaSequence, VPSequenceBigCoroutine) {
  VP_FIELDS(_boulderingEnemies, Colors, LarvaeSpawnerOne, LarvaeSpawnerTwo, LarvaeSpawnerThree,
            LarvaeSpawnerFour, LarvaeSpawnerFive, SteamDynamicTriggers, SteamHazards,
            OscillatingSteamHazards, YogaBallSpawner, ShootForce, Music, EndMusic, _introConvo,
            _asmrConvo, spaSave, roroFog);
  VP_OPERATIONS(EndSequence);
  VP_READOUT("accumulatedTimeInFog", self.GetAccumulatedTimeInFog());
  VP_READOUT("shootingYogaBalls", self.IsShootingYogaBalls());
  VP_READOUT("keepingSteam", self.IsKeepingSteam());
}

namespace {

using Task = AllTaksEnum;

constexpr char kFogPostProcess[] = "HotYogaColorFog";
constexpr int kRowLength = 5;           // vents to a row of the grid
constexpr int kColumns = 3;             // vents to a column of the Left and Right patterns
constexpr float kMusicFade = 0.2f;      // seconds
constexpr float kEndMusicFade = 5.0f;   // seconds
constexpr float kPatternDelay = 0.33f;  // seconds between vents
constexpr float kFastPatternDelay = 0.2f;

/// Without the interior's quests there is no goo to steal, and nothing to keep the exit shut for.
bool GooStealingSection2Done() {
  const Ref<InteriorQuestManager> quests =
      VPGlobals::I ? VPGlobals::I->interiorQuestManager : nullptr;
  return !quests || quests->GetGooStealingSection2Completed();
}

void SetMusicAllowed(bool allowed) {
  if (const Ref<VPMusicManager> music = VPMusicManager::Find())
    music->SetCombatMusicAllowed(allowed);
}

void PlayMusic(const Ref<VPMusicEvent>& event, float fade) {
  if (const Ref<VPMusicManager> music = VPMusicManager::Find(); music && event) {
    music->PlayMusic(event, fade);
  }
}

}  // namespace

// --- Orders of the vent patterns ---

std::vector<int> HotYogaSequence::ForwardOrder(int count) {
  std::vector<int> order;
  for (int i = 0; i < count; ++i) order.push_back(i);
  return order;
}

std::vector<int> HotYogaSequence::BackwardsOrder(int count) {
  std::vector<int> order;
  for (int i = count - 1; i >= 0; --i) order.push_back(i);
  return order;
}

// Steps through the vents in threes from each start in turn: 15 vents give 0, 3, 6, 9, 12, then 1,
// 4, 7, 10, 13, then 2, 5, 8, 11, 14.
std::vector<int> HotYogaSequence::LeftOrder(int count) {
  std::vector<int> order;
  for (int start = 0; start < kColumns; ++start) {
    for (int i = start; i < count; i += kColumns) order.push_back(i);
  }
  return order;
}

std::vector<int> HotYogaSequence::RightOrder(int count) {
  std::vector<int> order;
  for (int start = kColumns - 1; start >= 0; --start) {
    for (int i = start; i < count; i += kColumns) order.push_back(i);
  }
  return order;
}

std::vector<int> HotYogaSequence::DiagonalOrder(int count) {
  std::vector<int> order;
  for (int start = 0; start < kRowLength; ++start) {
    for (int i = start; i < count; i += kRowLength) order.push_back(i);
  }
  return order;
}

std::vector<int> HotYogaSequence::DiagonalBackOrder(int count) {
  // Six passes: the first begins a row early, so its vents fire again in the last pass.
  std::vector<int> order;
  // For 15 vents the passes are 9, 4, then 10, 5, 0, then 11, 6, 1, and so on to 14, 9, 4: 17
  // firings in all. With five vents or fewer the first pass is empty, as its start is below zero.
  for (int offset = kRowLength; offset >= 0; --offset) {
    for (int i = count - 1 - offset; i >= 0; i -= kRowLength) order.push_back(i);
  }
  return order;
}

// --- Set-up and the restricter ---

void HotYogaSequence::Initialize(Ref<HotYogaRoomController> roomController) {
  _roomController = roomController;
  HotYogaRoomController::Log("Room Controller is now registered on HotYogaSequence");
}

// Silences Daverud first, both the current line and the queue, so that older dialogue doesn't run
// into the fight's own. If he or his dialogue source is missing, the start goes ahead.
Ref<VPScriptedSequence> HotYogaSequence::ExecuteSequenceStart() {
  Ref<VPNpc> daverud;
  if (VPDirectory::GetReference(Roommate::Daverud, daverud) && daverud->dialogueSource) {
    daverud->dialogueSource->StopCurrent();
    daverud->dialogueSource->StopAndRemoveAllDialogueFromQueue();
  }
  return VPSequenceBigCoroutine::ExecuteSequenceStart();
}

bool HotYogaSequence::IsPermitted(VPRestrictableAbility ability) const {
  return ability != VPRestrictableAbility::TakeMechDamage;
}

void HotYogaSequence::SetRegistered(bool shouldRegister) {
  // Lets calls repeat without effect: the body unregisters at a normal end and CleanUpSequence
  // asks again.
  if (shouldRegister == registered) return;
  registered = shouldRegister;
  if (shouldRegister) {
    VPAbilityPermission::Instance().AddRestricter(this);
  } else {
    VPAbilityPermission::Instance().RemoveRestricter(this);
  }
}

void HotYogaSequence::CleanUpSequence() {
  // Only a fight that was won moves the checkpoint on; a quit mid-fight must come back to it.
  if (spaSave && playbackState == PlaybackState::FinishedSuccess) spaSave->ProgressSave();
  VPSequenceBigCoroutine::CleanUpSequence();
  SetMusicAllowed(true);
  // What an abort leaves running is undone here, as the end of the body would.
  for (RoutineHandle& routine : started) routine.StopIfActive();
  started.clear();
  // The patterns run by EndlessBarrage aren't in `started`; this flag is what they test between
  // shots.
  _shootingYogaBallsCurrentlyEnabled = false;
  // A stopped KeepMechOverheating doesn't reach its own last line, so the hazard it raised is
  // cleared here.
  if (_insideSteamCurrentlyEnabled) {
    _insideSteamCurrentlyEnabled = false;
    if (SteamManager::i) SteamManager::i->insideFogHazard = false;
  }
  // Still true only if the body was cut off between pushing the fog and taking it down; a normal
  // end has already faded the level to zero.
  if (fogPushed) {
    fogPushed = false;
    if (const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance()) {
      rooms->RemovePostProcessFromStack(*this, kFogPostProcess);
    }
    if (SteamManager::i) SteamManager::i->fogLevelModifier = 0.0f;
  }
  SetRegistered(false);
}

// The returned handle can be yielded on to wait for the routine; if it is ignored, the routine
// runs alongside its caller until it ends or CleanUpSequence stops it.
RoutineHandle HotYogaSequence::Start(Routine routine) {
  // Drops finished handles before each addition, so the list doesn't keep growing as the barrage
  // starts round after round.
  std::erase_if(started, [](const RoutineHandle& handle) { return !handle.IsActive(); });
  return started.emplace_back(GlobalCoroutineContainer::AddThread(std::move(routine), this));
}

// --- The fight ---

Routine HotYogaSequence::SequenceBody() {
  while (!_roomController) co_yield Wait::NextFrame();
  SetMusicAllowed(false);
  // A room already beaten skips the fight: the exit is put in the state the goo quest calls for,
  // and neither the damage restriction nor the fog is set up.
  if (SpaLevelController::i && SpaLevelController::i->HotYogaMainSequenceCompleted()) {
    if (GooStealingSection2Done()) {
      _roomController->OpenExit(false);
    } else {
      _roomController->CloseExit(false);
    }
    MarkFinished();
    co_return;
  }
  while (_roomController->DoorTestModeEnabled()) co_yield Wait::NextFrame();

  for (const Ref<BaseEnemyGroup>& group : _boulderingEnemies) {
    if (group) group->KillAll();
  }
  SetRegistered(true);
  _currentRoomColor = ColorAt(0);
  _roomController->CloseEntrance(false);
  _roomController->CloseExit(false);
  // Plays alongside the timeline: at least 11 seconds of delays pass before the body waits for its
  // end. The empty coroutine gives that later test a handle when no conversation is set.
  const RoutineHandle intro =
      _introConvo ? _introConvo->PlayAndAwait(this) : GlobalCoroutineContainer::EmptyCoroutine();
  co_yield Delay(10.0f);

  if (roroFog) {
    if (const Ref<VPDialogueSource> speaker = VPDialogueSource::OfCharacter(roroFog->character)) {
      speaker->PlayDialogueImmediately(roroFog, nullptr, true);
    }
  }
  TaskSystem::AddTask(Task::Wellness_Hot_Yoga_Baby, Time::Now(), TaskSystem::kAppend);
  for (const Ref<SpaSteamHazard>& vent : OscillatingSteamHazards) {
    if (vent) vent->Activate();
  }
  PlayMusic(Music, kMusicFade);
  co_yield Delay(1.0f);

  if (const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance()) {
    rooms->AddPostProcessToStack(
        *this, kFogPostProcess,
        [this](EnvironmentProperties& inside, EnvironmentProperties& outside) {
          ColorFogPostProcess(inside, outside);
        },
        k_fogPostProcessOrder);
    fogPushed = true;
  }
  Start(IncreaseFogLevel(0.9f, 10.0f));
  while (intro.IsActive()) co_yield Wait::NextFrame();
  const RoutineHandle asmr =
      _asmrConvo ? _asmrConvo->PlayAndAwait(this) : GlobalCoroutineContainer::EmptyCoroutine();
  co_yield Delay(10.0f);

  Spawn(LarvaeSpawnerOne);
  Start(FireSteamHazardsForward(kPatternDelay));
  // Set before the fog routine is started, since that routine reads the index once as it begins; a
  // later change doesn't alter a blend in progress.
  _currentColorToLerpToIndex = 2;
  Start(IncreaseFogLevel(0.95f, 10.0f));
  co_yield Delay(10.0f);

  _currentColorToLerpToIndex = 3;
  Start(FireSteamHazardsBackwards(kPatternDelay));
  Start(IncreaseFogLevel(1.0f, 5.0f));
  co_yield Delay(5.0f);

  // Begins as the five-second rise to full fog is due to end and lasts 45 seconds (15 + 10 + 20),
  // until the body clears its flag.
  Start(KeepMechOverheating());
  co_yield Delay(15.0f);

  Spawn(LarvaeSpawnerTwo);
  _currentColorToLerpToIndex = 4;
  Start(FireSteamHazardsLeft(kPatternDelay));
  // The fog has already been brought to 1.0, so this call leaves the level alone and only moves
  // the colour from entry 3 to entry 4.
  Start(IncreaseFogLevel(1.0f, 5.0f));
  co_yield Delay(10.0f);

  Spawn(LarvaeSpawnerThree);
  co_yield Delay(20.0f);

  _currentColorToLerpToIndex = 5;
  _insideSteamCurrentlyEnabled = false;
  Start(FireSteamHazardsDiagonalBack(kFastPatternDelay));
  Start(IncreaseFogLevel(0.8f, 3.0f));
  co_yield Delay(10.0f);

  Spawn(LarvaeSpawnerFour);
  // Has to be up before the barrage starts: with the flag down, AttackPatternOne would quit at its
  // first test, after one ball.
  _shootingYogaBallsCurrentlyEnabled = true;
  Start(EndlessBarrage());
  Spawn(LarvaeSpawnerFive);
  co_yield Delay(60.0f);

  _currentColorToLerpToIndex = 6;
  Start(FireSteamHazardsDiagonalBack(kFastPatternDelay));
  Start(IncreaseFogLevel(0.9f, 5.0f));
  while (asmr.IsActive()) co_yield Wait::NextFrame();
  TaskSystem::TaskWasCompleted(Task::Wellness_Hot_Yoga_Baby, Time::Now());
  co_yield Wait::NextFrame();

  PlayMusic(EndMusic, kEndMusicFade);
  if (const Ref<VPPortal> lobby = _roomController->PortalToLobby()) lobby->Open = true;
  _shootingYogaBallsCurrentlyEnabled = false;
  // Waited for, unlike the earlier fog calls: the tint has to reach zero before the post-process
  // is removed, or the colour would jump.
  co_yield Start(IncreaseFogLevel(0.0f, 10.0f));

  if (const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance(); rooms && fogPushed) {
    rooms->RemovePostProcessFromStack(*this, kFogPostProcess);
  }
  fogPushed = false;
  for (const Ref<BoxCollider>& trigger : SteamDynamicTriggers) {
    if (trigger) trigger->SetEnabled(false);
  }
  for (const auto* list : {&SteamHazards, &OscillatingSteamHazards}) {
    for (const Ref<SpaSteamHazard>& vent : *list) {
      if (!vent) continue;
      vent->ShutOff();
      vent->SetEnabled(false);
    }
  }
  SetRegistered(false);
  co_yield Delay(3.0f);

  for (const Ref<LarvaeSpawnGroup>& group : {LarvaeSpawnerOne, LarvaeSpawnerTwo, LarvaeSpawnerThree,
                                             LarvaeSpawnerFour, LarvaeSpawnerFive}) {
    if (group) group->KillAll();
  }
  if (const Ref<FireManager> fires = FireManager::GetInstance()) fires->ExtinguishAll();
  if (SpaLevelController::i) SpaLevelController::i->SetHotYogaMainSequenceCompleted(true);
  _roomController->OnMainSequenceFinished();
  MarkFinished();
}

void HotYogaSequence::Spawn(const Ref<LarvaeSpawnGroup>& group) {
  if (group) group->EnableAndSpawn(BaseEnemyGroup::SpawnAndEnableOption::SkipRepeatSpawns);
}

Color HotYogaSequence::ColorAt(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= Colors.size()) {
    Log::Error("{}: Colors has no entry {}; the room needs seven", GetSceneObject()->GetPath(),
               index);
    // A bad index yields the colour the room has now, so a short Colors list doesn't cause a read
    // out of range. The fight uses entries 0 to 6.
    return _currentRoomColor;
  }
  return Colors[static_cast<size_t>(index)];
}

// --- Fog and steam ---

Routine HotYogaSequence::IncreaseFogLevel(float amount, float time) {
  const Ref<SteamManager> steam = SteamManager::i;
  // Starting from the level in force lets calls follow one another without a jump: going from 0.9
  // to 0.95, halfway gives 0.925.
  const float from = steam ? steam->fogLevelModifier : 0.0f;
  const int index = _currentColorToLerpToIndex;
  const Color previous = ColorAt(index - 1);
  const Color target = ColorAt(index);
  const Color first = ColorAt(0);
  co_yield ZoExtensions::zoTween(
      this,
      [=, this](float t) {
        if (steam) steam->fogLevelModifier = from + (amount - from) * t;
        if (amount > 0.0f) {
          // Adds up seconds over the tweens. ColorFogPostProcess clamps the sum, so the tint is at
          // full strength after the first second.
          _accumulatedTimeInFog += Time::Delta();
          _currentRoomColor = LerpUnclamped(previous, target, t);
        } else {
          // Starts from 1 whatever the sum had grown to, which looks the same after clamping, and
          // falls to 0 as the colour returns to entry 0.
          _accumulatedTimeInFog = 1.0f - t;
          _currentRoomColor = LerpUnclamped(target, first, t);
        }
      },
      time);
}

void HotYogaSequence::ColorFogPostProcess(EnvironmentProperties& /*insideProps*/,
                                          EnvironmentProperties& outsideProps) {
  // Only the outside far horizon is tinted: a quarter of a second in fog blends in a quarter of
  // the room colour, and from one second on the room colour replaces it.
  outsideProps.farHorizonColor =
      Lerp(outsideProps.farHorizonColor, _currentRoomColor, Math::Clamp01(_accumulatedTimeInFog));
}

Routine HotYogaSequence::KeepMechOverheating() {
  _insideSteamCurrentlyEnabled = true;
  while (_insideSteamCurrentlyEnabled) {
    if (SteamManager::i) SteamManager::i->insideFogHazard = true;
    co_yield Wait::NextFrame();
  }
  if (SteamManager::i) SteamManager::i->insideFogHazard = false;
}

// Takes the order by value because the coroutine outlives the caller's temporary. Indices aren't
// checked here, so they must come from the current SteamHazards size and the list must not shrink
// meanwhile. An empty slot still costs its delay, which keeps the rhythm; 15 vents at 0.33 seconds
// take about 5 seconds.
Routine HotYogaSequence::FireSteamHazards(std::vector<int> order, float delay) {
  for (const int index : order) {
    if (const Ref<SpaSteamHazard> vent = SteamHazards[static_cast<size_t>(index)]) vent->Activate();
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(delay, this);
  }
}

// Yielding on the inner handle keeps this routine active until the last vent's delay is over. Both
// routines are in `started`, so an abort stops both.
Routine HotYogaSequence::FireSteamHazardsForward(float delay) {
  co_yield Start(FireSteamHazards(ForwardOrder(VentCount()), delay));
}
Routine HotYogaSequence::FireSteamHazardsBackwards(float delay) {
  co_yield Start(FireSteamHazards(BackwardsOrder(VentCount()), delay));
}
Routine HotYogaSequence::FireSteamHazardsLeft(float delay) {
  co_yield Start(FireSteamHazards(LeftOrder(VentCount()), delay));
}
Routine HotYogaSequence::FireSteamHazardsRight(float delay) {
  co_yield Start(FireSteamHazards(RightOrder(VentCount()), delay));
}
Routine HotYogaSequence::FireSteamHazardsDiagonal(float delay) {
  co_yield Start(FireSteamHazards(DiagonalOrder(VentCount()), delay));
}
Routine HotYogaSequence::FireSteamHazardsDiagonalBack(float delay) {
  co_yield Start(FireSteamHazards(DiagonalBackOrder(VentCount()), delay));
}

// --- The ball barrage ---

void HotYogaSequence::Shoot(int cannon) {
  // A missing cannon is logged and skipped while the pattern keeps its timing. Callers must not
  // pass a negative index; the patterns use 0 to 4.
  if (cannon >= static_cast<int>(YogaBallSpawner.size()) ||
      !YogaBallSpawner[static_cast<size_t>(cannon)]) {
    Log::Error("{}: YogaBallSpawner has no cannon {}; the barrage needs five",
               GetSceneObject()->GetPath(), cannon);
    return;
  }
  YogaBallSpawner[static_cast<size_t>(cannon)]->ShootBall(ShootForce);
}

Routine HotYogaSequence::AttackPatternOne() {
  Shoot(0);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(2.0f, this);
  if (!_shootingYogaBallsCurrentlyEnabled) co_return;
  Shoot(1);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(2.0f, this);
  if (!_shootingYogaBallsCurrentlyEnabled) co_return;
  Shoot(2);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(3.0f, this);
}

Routine HotYogaSequence::AttackPatternTwo() {
  // Each cannon fires before the flag is looked at.
  Shoot(3);
  if (!_shootingYogaBallsCurrentlyEnabled) co_return;
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(3.0f, this);
  Shoot(4);
  if (!_shootingYogaBallsCurrentlyEnabled) co_return;
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(3.0f, this);
}

Routine HotYogaSequence::AttackPatternThree() {
  Shoot(3);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(3.0f, this);
  for (const int cannon : {4, 2, 1, 0}) {
    if (!_shootingYogaBallsCurrentlyEnabled) co_return;
    Shoot(cannon);
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(3.0f, this);
  }
}

// A full round takes about 28 seconds (7 + 6 + 15), so two rounds and the start of a third fit
// into the 60 seconds the body waits.
Routine HotYogaSequence::EndlessBarrage() {
  co_yield GlobalCoroutineContainer::AddThread(AttackPatternOne(), this);
  if (!_shootingYogaBallsCurrentlyEnabled) co_return;
  co_yield GlobalCoroutineContainer::AddThread(AttackPatternTwo(), this);
  if (!_shootingYogaBallsCurrentlyEnabled) co_return;
  co_yield GlobalCoroutineContainer::AddThread(AttackPatternThree(), this);
  // The next round runs in a new routine and this one ends, so the chain stops at the first round
  // that finds the flag down.
  if (_shootingYogaBallsCurrentlyEnabled) Start(EndlessBarrage());
}

}  // namespace vp
