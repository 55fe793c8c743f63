/*
 * Runs one timed eating round from a single routine, while EveryFrame drops food and bombs on its
 * own timer as long as isRoundActive is set. C_RunFrenzyChallenge raises the floor, walks the
 * contestants to their places, opens play until roundTimer reaches roundDuration, then closes it
 * and destroys what was spawned. Eaten food comes back through ReportTargetEaten, which scores it
 * and picks a comment, and the player's larva reports its own events through callbacks. Those
 * comments pass the checks in TryPlayBark, while the two timed reminders go straight to
 * barkPlayer. Initialize must come before the round, which uses arCon unchecked.
 */
#include "game/enemies/larvae/arena/rounds/larvae_arena_frenzy_minigame.h"

#include <cmath>

#include "engine/math/random.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/audio/music/vp_music_event.h"
#include "game/audio/music/vp_music_manager.h"
#include "game/audio/vp_audio_event.h"
#include "game/characters/bar/vude_npc.h"
#include "game/core/physics/collider_helpers.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/dialogue/actions/vp_dialogue_action.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/dialogue/vp_dialogue_playback_instance.h"
#include "game/enemies/larvae/arena/contest_larvae_brain.h"
#include "game/enemies/larvae/arena/larvae_arena_controller.h"
#include "game/enemies/larvae/arena/props/larvae_arena_scoreboard.h"
#include "game/enemies/larvae/arena/rounds/larvae_arena_closing_ceremony.h"
#include "game/enemies/larvae/arena/rounds/larvae_arena_eat_target.h"
#include "game/enemies/larvae/arena/rounds/larvae_arena_frenzy_bomb.h"
#include "game/enemies/larvae/body/larvae_body.h"
#include "game/enemies/larvae/charm/charmed_larvae_manager.h"
#include "game/enemies/larvae/charm/puppet_projectile.h"
#include "game/enemies/larvae/manager/larvae_manager.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/scenes/vp_scene_manager.h"
#include "game/shell/time/vp_time_info.h"

namespace vp {

const VPCustomDialogueActionHandle LarvaeArenaFrenzyMinigame::cda_DemonstrateFrenzyBomb(
    "RLLA_DemonstrateFrenzyBomb", "Show and hide a frenzy bomb", FloatCdaArg("Show Duration"));

VP_DESCRIBE(LarvaeArenaFrenzyMinigame, Component) {
  VP_FIELDS(spawnCenter, eatTargetTemplates, bombTemplate, larvaeStartPositions, arenaGeo,
            frenzyRoundMusic, sfx_roundEnd, cb_eatingRoundIntro, cb_killLowestLarvae, bc_UsePuppet,
            bc_TakeFirstPlace, bc_TakeLastPlace, bc_CommentGoodVoracity, bc_CommentBadVoracity,
            bc_CommentGoodEnthusiasm, bc_CommentBadEnthusiasm, bc_CommentGoodDiscipline,
            bc_CommentBadDiscipline, bc_PlayerScores, bc_PlayerEatStunBomb, bc_RoundAlmostOver,
            spawnRadius, roundDuration, geoUnderFloorDist, dummySpawnInterval, spawnBombChance,
            disciplineToGlobRespectChances);
  VP_READOUT("isRoundActive", self.isRoundActive);
  VP_READOUT("roundTimer", self.roundTimer);
  VP_READOUT("numSpawns", self.numSpawns);
  VP_READOUT("spawnedTargets", self.spawnedTargets.size());
}

namespace {

using Rank = LarvaeArenaStats::Rank;
using CrowdState = LarvaeArenaCrowdMember::State;
using Opponents = LarvaeArenaController::OpponentAnimationState;

constexpr float kIntroWait = 10.0f;
constexpr float kFloorMoveSeconds = 2.0f;
constexpr float kPlacedWait = 2.0f;
constexpr float kStartStuckFailTime = 1.5f;
constexpr float kSpawnLift = 0.1f;  // metres above the floor
constexpr float kMusicFade = 0.2f;
constexpr float kStopMusicFade = 1.0f;
constexpr float kMinBarkGap = 5.0f;  // pause-friendly seconds
constexpr float kMaxBarkGap = 8.0f;
constexpr float kFarTargetDistanceSquared = 20.25f;  // 4.5 m
constexpr float kDemonstrationDrop = 0.66f;
constexpr float kDemonstrationSinkSeconds = 2.5f;
constexpr float kDemonstrationSinkDepth = 8.0f;

// Both tests rely on the ranks being ordered from D up to S. B passes neither, so a larva of rank
// B draws neither praise nor blame.
bool IsGood(Rank rank) { return rank > Rank::B; }
bool IsPoor(Rank rank) { return rank < Rank::B; }

}  // namespace

// Where the scene places arenaGeo counts as the raised position; with the default 10 metres, a
// floor placed at y = 2 waits at y = -8. Both ends are stored once, so later moves and DoReset go
// to fixed positions instead of adding up offsets.
void LarvaeArenaFrenzyMinigame::WhenWoken() {
  geoStartingPos = arenaGeo->GetPosition();
  geoBelowFloorPos = geoStartingPos + Vec3::Down() * geoUnderFloorDist;
  arenaGeo->SetPosition(geoBelowFloorPos);
  // A wrong count is only logged. The round checks the rank against the list's size and falls back
  // to a chance of 0.
  if (disciplineToGlobRespectChances.size() != 5) {
    Log::Error("{}: disciplineToGlobRespectChances needs 5 entries, D to S",
               GetSceneObject()->GetPath());
  }
  // This too is only logged; a contestant without a place is simply not sent anywhere when the
  // round starts.
  if (larvaeStartPositions.size() < LarvaeArenaController::k_numCompetitors) {
    Log::Error("{}: larvaeStartPositions needs one place for each of the 4 contestants",
               GetSceneObject()->GetPath());
  }
}

void LarvaeArenaFrenzyMinigame::Initialize(Ref<LarvaeArenaController> controller) {
  arCon = controller;
  const Ref<LarvaeArenaFrenzyMinigame> self = this;
  arCon->dgSubscriptions.AddGlobalSubscription(
      cda_DemonstrateFrenzyBomb, false, [self](const VPDialogueAction& action) {
        if (!self) return;
        self->demonstrationRoutine =
            GlobalCoroutineContainer::AddThread(self->C_DemonstrateBomb(action.float1), self);
      });
  // Keeps a repeated call from adding the player larva's handlers again.
  if (hasSubscribedEvents) return;
  hasSubscribedEvents = true;
  // The controller must already have its player larva by now, because the result is dereferenced
  // at once.
  ContestLarvaeBrain& player = *arCon->GetPlayerLarvae();
  player.onReceiveFrenzyPuppetCommand.Add(
      *this, &LarvaeArenaFrenzyMinigame::HandleLarvaeReceivePuppetCommand);
  player.onFrenzyStunned.Add(*this, &LarvaeArenaFrenzyMinigame::OnPlayerEatStunBomb);
  player.onChooseFrenzyTarget.Add(*this,
                                  &LarvaeArenaFrenzyMinigame::HandlePlayerLarvaeChooseTarget);
}

RoutineHandle LarvaeArenaFrenzyMinigame::RunFrenzyChallenge() {
  // Set before the routine starts, so that DoReset also puts the floor back after a round cut
  // short at an early stage.
  needsReset = true;
  return GlobalCoroutineContainer::AddThread(C_RunFrenzyChallenge(), this);
}

Routine LarvaeArenaFrenzyMinigame::C_RunFrenzyChallenge() {
  const std::vector<Ref<ContestLarvaeBrain>>& contestants = arCon->contestantLarvae;
  const Ref<ContestLarvaeBrain> player = arCon->GetPlayerLarvae();
  // The rank serves as an index: with the default list D is 0 and gives 0.0, while S is 4 and
  // gives 1.0.
  const auto rank = static_cast<size_t>(player->body->arenaStats.discipline);
  player->frenzyGlobRespectChance =
      rank < disciplineToGlobRespectChances.size() ? disciplineToGlobRespectChances[rank] : 0.0f;
  co_yield Wait::NextFrame();

  // The intro is only started here. It may play on during the wait, the rising floor and the walk;
  // the routine waits for its end just before play opens.
  const BeatInstancePtr intro = cb_eatingRoundIntro ? cb_eatingRoundIntro->Play(this) : nullptr;
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kIntroWait, this);

  const Ref<Transform> vude = arCon->GetVudeAudioTarget();
  arCon->SetAllStandAtAttention(vude);
  arCon->UpdateRoundTime(static_cast<int>(std::floor(roundDuration)));
  co_yield C_MoveFloor(geoBelowFloorPos, geoStartingPos, true);

  int arrivals = 0;
  const auto arrive = [&arrivals](bool) { ++arrivals; };
  // Counts only the moves really assigned. With four contestants and three places, the loop below
  // waits for three arrivals; waiting for four would never end. The callback ignores its flag, so
  // a finished move counts whatever its outcome.
  int expected = 0;
  for (size_t i = 0; i < contestants.size(); ++i) {
    if (i >= larvaeStartPositions.size() || !larvaeStartPositions[i]) continue;
    auto move = MakePooledShared<LarvaeBody::MoveTask>();
    move->goal = VPSpatialTarget(larvaeStartPositions[i]);
    move->stuckFailTime = kStartStuckFailTime;
    move->onFinishCallback = arrive;
    contestants[i]->body->AssignMovementTask(move);
    ++expected;
  }
  while (arrivals < expected) co_yield Wait::NextFrame();
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kPlacedWait, this);

  arCon->SetAllStandAtAttention(vude);
  const size_t count = contestants.size();
  for (size_t i = 0; i < count; ++i) {
    // Pairs the contestants across the floor: of four, 0 looks at 2, 1 at 3, 2 at 0 and 3 at 1.
    const Ref<ContestLarvaeBrain> opposite = contestants[(i + 2) % count];
    contestants[i]->body->StandAtAttention(opposite->body->GetHeadTrans());
  }
  while (intro && intro->IsActive()) co_yield Wait::NextFrame();

  if (arCon->vudeNpc) arCon->vudeNpc->TuckAway();
  arCon->SetOpponentAnimationStates(Opponents::Agitated);
  arCon->SetCrowdState(CrowdState::Rowdy);
  arCon->SetScoreboardBackgrounds(&LarvaeArenaScoreboard::mat_Frenzy);
  const Ref<VPMusicManager> music = VPMusicManager::Find();
  if (music && frenzyRoundMusic) music->PlayMusic(frenzyRoundMusic, kMusicFade);
  for (const Ref<ContestLarvaeBrain>& contestant : contestants) contestant->RunFrenzyChallenge();
  roundTimer = 0.0f;
  // From here EveryFrame spawns and TryPlayBark may speak. Both reminder flags and the list of
  // played barks are cleared along with it, so that another attempt at the round can use them all
  // again.
  isRoundActive = true;
  barksPlayedThisRound.clear();
  playedUsePuppetReminder = false;
  playedAlmostOverReminder = false;

  while (roundTimer < roundDuration) {
    roundTimer += Time::Delta();
    arCon->UpdateRoundTime(static_cast<int>(std::floor(roundDuration - roundTimer)));
    // This moment lies within the six seconds of k_commentaryGrace, in which TryPlayBark refuses
    // everything, so the reminder has to go to barkPlayer directly.
    if (!playedUsePuppetReminder && roundTimer >= k_usePuppetReminderAt) {
      playedUsePuppetReminder = true;
      if (bc_UsePuppet) barkPlayer.PlayImmediately(bc_UsePuppet, false);
    }
    // A share of the round, not a fixed time: with the default 45 seconds it falls at 33.75.
    if (!playedAlmostOverReminder && roundTimer >= k_almostOverShare * roundDuration) {
      playedAlmostOverReminder = true;
      if (bc_RoundAlmostOver) barkPlayer.PlayImmediately(bc_RoundAlmostOver, false);
    }
    co_yield Wait::NextFrame();
  }

  // Play closes before the floor moves, so that EveryFrame puts nothing more on a floor that is
  // sinking.
  EndOfPlay();
  co_yield C_MoveFloor(geoStartingPos, geoBelowFloorPos, false);

  // Copies are made for every spawn: those left go now, so that attempts do not pile them up.
  for (const Ref<VPObject>& target : spawnedTargets) {
    // Eaten food is not taken out of the list during play, so some entries may be empty by now.
    if (!target) continue;
    target->GetSceneObject()->SetActive(false);
    Destroy(target->GetSceneObject());
  }
  spawnedTargets.clear();
  arCon->SetAllStandAtAttention(vude);
  if (cb_killLowestLarvae) co_yield cb_killLowestLarvae->PlayAndAwait(this);
}

void LarvaeArenaFrenzyMinigame::EndOfPlay() {
  // Cleared first, so that any bark set off by the calls below is turned down by TryPlayBark.
  isRoundActive = false;
  for (const Ref<ContestLarvaeBrain>& contestant : arCon->contestantLarvae) {
    contestant->SetToIdleState();
  }
  if (sfx_roundEnd) sfx_roundEnd->PlayEvent(GetTransform());
  if (const Ref<VPMusicManager> music = VPMusicManager::Find(); music && frenzyRoundMusic) {
    music->StopMusic(frenzyRoundMusic, kStopMusicFade);
  }
  arCon->SetOpponentAnimationStates(Opponents::Idle);
  arCon->SetCrowdState(CrowdState::Idle);
  if (arCon->vudeNpc) arCon->vudeNpc->SetIdle();
  arCon->SetZodidaAnimation(LarvaeArenaController::ZodidaAnimationTrigger::EndOfRound);
  if (const Ref<LarvaeManager> manager = LarvaeManager::I()) {
    std::vector<Ref<PuppetProjectile>>& globs = manager->GetCharmManager().activeProjectiles;
    // Walks backwards and checks i against the size again, because despawning a glob may shrink
    // the list. If five globs become two after the first call, indices 3 and 2 are passed over,
    // and 1 and 0 are still handled. The test compares before it decrements, so the unsigned index
    // stops after 0 and an empty list is never entered.
    for (size_t i = globs.size(); i-- > 0;) {
      if (i < globs.size() && globs[i]) globs[i]->ExplodeAndDespawn(false);
    }
  }
}

// Rising follows the square root of t, quick at first and then slowing; sinking follows t squared,
// slow at first. Half a second into the two, t is 0.25: a rising floor has covered half its way, a
// sinking one a sixteenth. The end test comes after the position is set, so the last step lands
// exactly on `to`.
Routine LarvaeArenaFrenzyMinigame::C_MoveFloor(Vec3 from, Vec3 to, bool rising) {
  for (float elapsed = 0.0f;; elapsed += Time::Delta()) {
    const float t = Math::Clamp01(elapsed / kFloorMoveSeconds);
    arenaGeo->SetPosition(Lerp(from, to, rising ? std::sqrt(t) : t * t));
    if (t >= 1.0f) break;
    co_yield Wait::NextFrame();
  }
}

// Food and bombs

void LarvaeArenaFrenzyMinigame::EveryFrame() {
  if (!isRoundActive) return;
  spawnNewTargetTimer += Time::Delta();
  if (spawnNewTargetTimer <= dummySpawnInterval) return;
  // Starts again from zero without keeping the overshoot, so one long frame brings a single object
  // and not a burst.
  spawnNewTargetTimer = 0.0f;
  SpawnTarget();
}

Vec3 LarvaeArenaFrenzyMinigame::RandomSpawnPosition() const {
  const float angle = Random::Range(0.0f, 2.0f * Math::kPi);
  const Vec3 direction(std::cos(angle), 0.0f, std::sin(angle));
  // The square root spreads the points evenly over the disc, where a plain random radius would
  // crowd the centre. A draw of 0.25 gives half the radius, 2.25 metres of the default 4.5, and
  // that inner disc holds just a quarter of the area.
  return spawnCenter->GetPosition() + direction * (std::sqrt(Random::Value()) * spawnRadius) +
         Vec3::Up() * kSpawnLift;
}

// May return null, which SpawnTarget tests before it looks for components. Otherwise the copy
// comes back active, ready for Activate.
Ref<SceneObject> LarvaeArenaFrenzyMinigame::SpawnUnderFloor(Ref<SceneObject> original,
                                                            Vec3 position) {
  const Ref<SceneObject> made = VPSceneManager::Instantiate(
      arenaGeo, original, VPTransform(position, Quat::Identity()), VPSpaces::World);
  // Templates wait inactive in the scene.
  if (made) made->SetActive(true);
  return made;
}

void LarvaeArenaFrenzyMinigame::SpawnTarget() {
  const Vec3 position = RandomSpawnPosition();
  Ref<SceneObject> made;
  // At the default chance of 0.1, one spawn in ten on average is a bomb. Without a bomb template
  // the same draw falls through to food.
  if (Random::Value() < spawnBombChance && bombTemplate) {
    made = SpawnUnderFloor(bombTemplate, position);
    if (!made) return;
    const Ref<LarvaeArenaFrenzyBomb> bomb = made->FindInChildren<LarvaeArenaFrenzyBomb>();
    // Initialize comes before Activate, so that the object already has its round when it starts.
    bomb->Initialize(this);
    bomb->Activate(position);
  } else {
    if (eatTargetTemplates.empty()) return;
    const Ref<SceneObject> original = eatTargetTemplates[Random::Index(eatTargetTemplates.size())];
    if (!original) return;
    made = SpawnUnderFloor(original, position);
    if (!made) return;
    // Only food advances numSpawns, and a new round does not reset it, so the numbers in the names
    // keep rising over several attempts.
    made->SetName(fmt::format("{} {}", original->GetName(), numSpawns++));
    const Ref<LarvaeArenaEatTarget> food = made->FindInChildren<LarvaeArenaEatTarget>();
    food->Initialize(this);
    food->Activate(position);
  }
  // This list is what GetSpawnedTargets hands out and what the round destroys at its end, bombs
  // included.
  if (const Ref<VPObject> object = made->FindInChildren<VPObject>()) {
    spawnedTargets.push_back(object);
  }
}

// Scores and commentary

int LarvaeArenaFrenzyMinigame::FindLeader() const {
  // The strict comparison keeps the lower index on a tie, so the player, at index 0, leads when
  // level at the top: 3, 3, 1, 0 gives 0.
  int leader = 0;
  for (int i = 1; i < LarvaeArenaController::k_numCompetitors; ++i) {
    if (arCon->contestantScores[i] > arCon->contestantScores[leader]) leader = i;
  }
  return leader;
}

// Ties go to the lower index here as well, so a player level at the bottom counts as last. While
// all scores are 0, the player is both leader and last.
int LarvaeArenaFrenzyMinigame::FindLast() const {
  int last = 0;
  for (int i = 1; i < LarvaeArenaController::k_numCompetitors; ++i) {
    if (arCon->contestantScores[i] < arCon->contestantScores[last]) last = i;
  }
  return last;
}

// The standings are read before and after AddScore, and a change in them outranks the other
// comments. It need not be the player who ate: with 1, 0, 2, 2, contestant 1 scoring 2 moves last
// place from 1 to 0 and brings bc_TakeLastPlace. The player taking the lead is tested first, so it
// wins if both happen.
void LarvaeArenaFrenzyMinigame::ReportTargetEaten(
    Ref<VPObject> target, const std::vector<Ref<LarvaeBody>>& responsibleLarvae) {
  if (!arCon || !target) return;
  // Charmed companions eat food too; only contestants score.
  int scorer = -1;
  for (const Ref<LarvaeBody>& larva : responsibleLarvae) {
    const Ref<ContestLarvaeBrain> brain =
        larva ? larva->FindComponent<ContestLarvaeBrain>() : nullptr;
    const auto found = std::ranges::find(arCon->contestantLarvae, brain);
    if (!brain || found == arCon->contestantLarvae.end()) continue;
    scorer = static_cast<int>(found - arCon->contestantLarvae.begin());
    break;
  }
  // Food eaten by companions alone brings neither points nor a comment.
  if (scorer < 0) return;
  const int leaderBefore = FindLeader();
  const int lastBefore = FindLast();
  const Ref<LarvaeArenaEatTarget> food = target->FindComponent<LarvaeArenaEatTarget>();
  const Bounds bounds = ZoExtensions::GetBounds(target->GetColliders());
  const Vec3 top = bounds.center + Vec3::Up() * bounds.extents.y;
  arCon->AddScore(scorer, food ? food->pointValue : 0, top);
  const int leaderAfter = FindLeader();
  const int lastAfter = FindLast();
  Ref<VPBarkContainer> bark;
  if (leaderBefore != 0 && leaderAfter == 0) {
    bark = bc_TakeFirstPlace;
  } else if (lastBefore != 0 && lastAfter == 0) {
    bark = bc_TakeLastPlace;
  } else if (scorer == 0) {
    const Rank eatSpeed = arCon->GetPlayerLarvae()->body->arenaStats.eatSpeed;
    // TryPlayBark would refuse a repeat anyway; asking beforehand lets bc_PlayerScores take the
    // place of a voracity comment already used this round.
    const auto played = [this](const Ref<VPBarkContainer>& bc) {
      return std::ranges::count(barksPlayedThisRound, bc) > 0;
    };
    if (IsGood(eatSpeed) && !played(bc_CommentGoodVoracity)) {
      bark = bc_CommentGoodVoracity;
    } else if (IsPoor(eatSpeed) && !played(bc_CommentBadVoracity)) {
      bark = bc_CommentBadVoracity;
    } else {
      bark = bc_PlayerScores;
    }
  }
  if (bark) TryPlayBark(bark);
}

// Only conduct that fits the rank is remarked on: a good larva obeying or a poor one refusing. The
// other pairings stay silent.
void LarvaeArenaFrenzyMinigame::HandleLarvaeReceivePuppetCommand(bool didObey) {
  const Rank discipline = arCon->GetPlayerLarvae()->body->arenaStats.discipline;
  if (didObey && IsGood(discipline)) {
    TryPlayBark(bc_CommentGoodDiscipline);
  } else if (!didObey && IsPoor(discipline)) {
    TryPlayBark(bc_CommentBadDiscipline);
  }
}

void LarvaeArenaFrenzyMinigame::HandlePlayerLarvaeChooseTarget(Ref<VPObject> obj) {
  if (!obj || !obj->rb) return;
  const LarvaeBody& body = *arCon->GetPlayerLarvae()->body;
  // Only a distant choice is worth a comment. The distances stay squared to spare a root: a target
  // 5 metres off gives 25 and passes, one at 4 metres gives 16 and returns.
  if (DistanceSquared(obj->rb->GetCenterOfMass(), body.GetHeadPosition()) <=
      kFarTargetDistanceSquared) {
    return;
  }
  const Rank agility = body.arenaStats.agility;
  if (IsGood(agility)) {
    TryPlayBark(bc_CommentGoodEnthusiasm);
  } else if (IsPoor(agility)) {
    TryPlayBark(bc_CommentBadEnthusiasm);
  }
}

// A refused bark is dropped, not queued. The played list and the next allowed time change only
// once barkPlayer has taken the bark, so one that failed can still be tried at a later occasion.
// After a bark at 100 seconds, the next may come somewhere between 105 and 108.
void LarvaeArenaFrenzyMinigame::TryPlayBark(Ref<VPBarkContainer> bc) {
  if (!bc || !isRoundActive) return;
  const float now = VPTimeInfo::Now();
  if (now < nextBarkAllowedTs) return;
  if (std::ranges::count(barksPlayedThisRound, bc) > 0) return;
  if (barkPlayer.IsAnyPlaying() || roundTimer <= k_commentaryGrace) return;
  const InterruptDataPtr played = barkPlayer.TryInterrupt(bc, false, true, false);
  if (!played || !played->IsPlayingOrScheduled()) return;
  nextBarkAllowedTs = now + Random::Range(kMinBarkGap, kMaxBarkGap);
  barksPlayedThisRound.push_back(bc);
}

// Shows a bomb on its own, apart from play. The copy is not entered in spawnedTargets, so the
// round's clean-up does not reach it, and its life is set to zero at the end instead.
Routine LarvaeArenaFrenzyMinigame::C_DemonstrateBomb(float showDuration) {
  if (!bombTemplate || !arCon || !arCon->closingCeremony) co_return;
  const Vec3 position =
      arCon->closingCeremony->roseSpawnCenter->GetPosition() + Vec3::Down() * kDemonstrationDrop;
  const Ref<SceneObject> made = VPSceneManager::Instantiate(
      GetTransform(), bombTemplate, VPTransform(position, Quat::Identity()), VPSpaces::World);
  if (!made) co_return;
  made->SetActive(true);
  made->SetName("Demonstration bomb");
  const Ref<LarvaeArenaFrenzyBomb> bomb = made->FindInChildren<LarvaeArenaFrenzyBomb>();
  bomb->Initialize(this);
  bomb->Activate(position);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(showDuration, this);
  const Ref<Transform> moved = bomb->GetTransform();
  // Read only after the wait, since the bomb may have moved since it was activated. From here it
  // sinks at an even pace, 4 of its 8 metres after 1.25 seconds.
  const Vec3 start = moved->GetPosition();
  for (float elapsed = 0.0f;; elapsed += Time::Delta()) {
    const float t = Math::Clamp01(elapsed / kDemonstrationSinkSeconds);
    moved->SetPosition(start + Vec3::Down() * (kDemonstrationSinkDepth * t));
    if (t >= 1.0f) break;
    co_yield Wait::NextFrame();
  }
  if (const Ref<VPObject> object = made->FindInChildren<VPObject>()) object->SetCurrentLife(0.0f);
}

void LarvaeArenaFrenzyMinigame::DoReset() {
  // Acts once for each start of the round, and further calls return at once. The floor jumps
  // straight to its low position, wherever the round had left it.
  if (!needsReset) return;
  needsReset = false;
  arenaGeo->SetPosition(geoBelowFloorPos);
}

}  // namespace vp
