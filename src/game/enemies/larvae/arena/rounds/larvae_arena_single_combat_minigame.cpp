/*
 * Plays out a duel between two surviving larvae as one long routine whose result is fixed before
 * anything moves. MakeForecast stores a winner and a loser, and the later dialogue, animation
 * triggers and score follow from that choice. The leap itself is physical, so the kill comes
 * either from a collision reported by the winner's perception or, failing that, at the end of its
 * leap; hasLoserBeenKilled keeps the second from repeating the first. Initialize has to supply the
 * controller before the round runs, and DoReset puts the platform back under the floor.
 */
#include "game/enemies/larvae/arena/rounds/larvae_arena_single_combat_minigame.h"

#include <cmath>

#include "engine/animation/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/physics/collision.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_data.h"
#include "game/audio/vp_audio_emitter.h"
#include "game/audio/vp_audio_event.h"
#include "game/characters/bar/vude_npc.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/enemies/framework/vp_enemy.h"
#include "game/enemies/larvae/arena/contest_larvae_brain.h"
#include "game/enemies/larvae/arena/larvae_arena_controller.h"
#include "game/enemies/larvae/arena/larvae_arena_stats.h"
#include "game/enemies/larvae/arena/props/larvae_arena_scoreboard.h"
#include "game/enemies/larvae/body/larvae_body.h"
#include "game/enemies/larvae/body/larvae_perception.h"
#include "game/enemies/larvae/brain/enemy_larvae_brain.h"

namespace vp {

VP_DESCRIBE(LarvaeArenaSingleCombatMinigame, Component) {
  VP_FIELDS(roundGeoRoot, geoUnderFloorDist, startingPositions, centerJumpTarget,
            cb_singleCombatIntro, cb_roommateConvoWillWin, cb_roommateConvoWillLose,
            cb_victorDecided, sfx_jumpSignal, sfx_drumroll);
  VP_OPERATIONS(KillForecastedLoser);
  VP_READOUT("hasLoserBeenKilled", self.hasLoserBeenKilled);
}

namespace {

using Rank = LarvaeArenaStats::Rank;
using CrowdState = LarvaeArenaCrowdMember::State;
using Opponents = LarvaeArenaController::OpponentAnimationState;

constexpr float kIntroWait = 10.0f;
constexpr float kPlatformSeconds = 2.0f;
constexpr float kPlaceStuckFailTime = 2.0f;
constexpr float kDrumrollShare = 0.75f;
constexpr float kAfterDrumroll = 1.8f;
constexpr float kAfterKill = 1.0f;
constexpr float kOutroWait = 0.25f;
/// Agility and discipline together above this let an eater of rank C win.
constexpr int kRankCSumToWin = 4;

float ClipLength(const Ref<VPAudioEvent>& event) {
  if (!event) return 0.0f;
  const std::shared_ptr<VPAudioClip>& clip = event->GetData().clipData;
  return clip && clip->clip ? clip->clip->GetLength() : 0.0f;
}

// Contestant 1 uses animator 0, contestant 3 animator 2. Contestant 0 gives -1 and is passed over,
// as are an index past the end and an empty entry.
void SetOpponentTrigger(LarvaeArenaController& arena, const ContestLarvaeBrain& contestant,
                        std::string_view trigger) {
  const int k = contestant.contestantIndex - 1;
  if (k < 0 || static_cast<size_t>(k) >= arena.opponentAnimators.size()) return;
  if (const Ref<Animator> animator = arena.opponentAnimators[static_cast<size_t>(k)]) {
    animator->SetTrigger(trigger);
  }
}

}  // namespace

// Eat speed decides alone unless it is exactly C. Then agility and discipline are added as enum
// values and must exceed 4: 2 + 3 wins, 2 + 2 loses. Both the order and the numbering of Rank
// therefore matter here.
bool LarvaeArenaSingleCombatMinigame::IsPlayerForecastToWin(const LarvaeArenaStats& stats) {
  if (stats.eatSpeed >= Rank::B) return true;
  if (stats.eatSpeed != Rank::C) return false;
  return static_cast<int>(stats.agility) + static_cast<int>(stats.discipline) > kRankCSumToWin;
}

// The placement in the scene is the raised position. With a distance of 5, a root placed at height
// 2 is stored as 2 and waits at -3.
void LarvaeArenaSingleCombatMinigame::WhenWoken() {
  roundGeoStartPos = roundGeoRoot->GetPosition();
  roundGeoRoot->SetPosition(roundGeoStartPos + Vec3::Down() * geoUnderFloorDist);
}

// The mark is set before the routine starts, so DoReset lowers the platform even when the round
// stops halfway.
RoutineHandle LarvaeArenaSingleCombatMinigame::RunSingleCombatChallenge() {
  needsReset = true;
  return GlobalCoroutineContainer::AddThread(C_RunSingleCombatChallenge(), this);
}

// Takes survivor 0 for the player's larva and survivor 1 for the opponent. A player win gives w =
// 0 and loser (0 + 1) % 2 = 1; a loss gives w = 1 and loser 0. With fewer than two survivors at()
// throws, so the caller checks the count first.
void LarvaeArenaSingleCombatMinigame::MakeForecast() {
  const std::vector<Ref<ContestLarvaeBrain>>& survivors = arCon->survivingLarvae;
  const bool playerWins = IsPlayerForecastToWin(arCon->GetPlayerLarvae()->body->arenaStats);
  const size_t w = playerWins ? 0 : 1;
  forecastedWinner = survivors.at(w);
  forecastedLoser = survivors.at((w + 1) % 2);
  hasLoserBeenKilled = false;
}

// The square root makes the platform start fast and slow down: after 0.5 of the 2 seconds t is
// 0.25, and it is already halfway. Clamping t to 1 makes the last step land on the target however
// long the frame was.
Routine LarvaeArenaSingleCombatMinigame::C_MovePlatform(Vec3 from, Vec3 to) {
  for (float elapsed = 0.0f;; elapsed += Time::Delta()) {
    const float t = Math::Clamp01(elapsed / kPlatformSeconds);
    roundGeoRoot->SetPosition(Lerp(from, to, std::sqrt(t)));
    if (t >= 1.0f) break;
    co_yield Wait::NextFrame();
  }
}

Routine LarvaeArenaSingleCombatMinigame::C_RunSingleCombatChallenge() {
  arCon->SetLarvaeToCircling();
  if (arCon->survivingLarvae.size() < 2) {
    Log::Error("{}: single combat needs two survivors, and has {}", GetSceneObject()->GetPath(),
               arCon->survivingLarvae.size());
    co_return;
  }
  MakeForecast();
  const bool playerWins = forecastedWinner == arCon->GetPlayerLarvae();
  // Not awaited here: the platform rises and the larvae take their places meanwhile, and the
  // scoreboard change waits for its end.
  const BeatInstancePtr intro = cb_singleCombatIntro ? cb_singleCombatIntro->Play(this) : nullptr;
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kIntroWait, this);

  arCon->ClearScores();
  // This offset points below the floor, so subtracting it raises the sunken platform and adding it
  // after the kill lowers it by the same distance.
  const Vec3 down = Vec3::Down() * geoUnderFloorDist;
  const Vec3 from = roundGeoRoot->GetPosition();
  co_yield C_MovePlatform(from, from - down);

  const std::vector<Ref<ContestLarvaeBrain>> survivors = arCon->survivingLarvae;
  int arrivals = 0;
  for (size_t j = 0; j < survivors.size(); ++j) {
    survivors[j]->minigameState = ContestLarvaeBrain::MinigameState::SingleCombat;
    auto move = MakePooledShared<LarvaeBody::MoveTask>();
    // A survivor without a starting position is sent to its own head position, so it still gets a
    // task that can report.
    move->goal = j < startingPositions.size() && startingPositions[j]
                     ? VPSpatialTarget(startingPositions[j])
                     : VPSpatialTarget(survivors[j]->body->GetHeadPosition());
    move->stuckFailTime = kPlaceStuckFailTime;
    // Failed moves count as well, so a larva that is stuck for 2 seconds cannot hold up the round.
    move->onFinishCallback = [&arrivals](bool) { ++arrivals; };
    survivors[j]->body->AssignMovementTask(move);
  }
  while (arrivals <= 1) co_yield Wait::NextFrame();
  survivors[0]->body->StandAtAttention(survivors[1]->body->GetHeadTrans());
  survivors[1]->body->StandAtAttention(survivors[0]->body->GetHeadTrans());
  while (intro && intro->IsActive()) co_yield Wait::NextFrame();

  arCon->SetScoreboardBackgrounds(&LarvaeArenaScoreboard::mat_SingleCombat);
  arCon->SetOpponentAnimationStates(Opponents::Agitated);
  if (arCon->vudeNpc) arCon->vudeNpc->TuckAway();
  arCon->StopCeremonyMusic();
  const Ref<VPConversationBeatData> roommates =
      playerWins ? cb_roommateConvoWillWin : cb_roommateConvoWillLose;
  if (roommates) roommates->Play(this);
  // A drumroll of 4 seconds gives 0.75 * 4 = 3 seconds of sweating; a missing event or clip has
  // length 0 and gives 0.
  const float sweatSeconds = kDrumrollShare * ClipLength(sfx_drumroll);
  for (const Ref<ContestLarvaeBrain>& survivor : survivors) {
    survivor->SweatAndShakeSequence(sweatSeconds);
  }
  const Ref<VPAudio::VPAudioEmitter> drumroll =
      sfx_drumroll ? sfx_drumroll->PlayEvent(GetTransform()) : nullptr;
  while (drumroll && drumroll->IsPlayingOrPaused()) co_yield Wait::NextFrame();
  for (const Ref<ContestLarvaeBrain>& survivor : survivors) survivor->DisableSweatingAndShaking();
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kAfterDrumroll, this);

  if (sfx_jumpSignal) sfx_jumpSignal->PlayEvent(GetTransform());
  LarvaePerception& winnerSenses = *forecastedWinner->body->perception;
  // Added before the leaps start, so that an early contact counts, and removed with the same pair
  // of arguments after the kill.
  winnerSenses.onCollision.Add(*this,
                               &LarvaeArenaSingleCombatMinigame::CheckCollisionForLarvaeCombat);
  const Vec3 center = centerJumpTarget->GetPosition();
  std::shared_ptr<LarvaeBody::LeapTask> winnerLeap;
  for (const Ref<ContestLarvaeBrain>& survivor : survivors) {
    const auto leap = survivor->body->PhysicsLeap(center, k_leapTimeout, nullptr);
    if (survivor == forecastedWinner) winnerLeap = leap;
  }
  while (winnerLeap && winnerLeap->IsRunning()) co_yield Wait::NextFrame();

  // The winner's leap can end without touching a larva; the loser has to be dead before the
  // victory steps below.
  if (!hasLoserBeenKilled) KillForecastedLoser();
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kAfterKill, this);

  if (arCon->vudeNpc) arCon->vudeNpc->SetIdle();
  arCon->SetCrowdState(CrowdState::Rowdy);
  arCon->SetZodidaAnimation(LarvaeArenaController::ZodidaAnimationTrigger::EndOfRound);
  winnerSenses.onCollision.Remove(*this,
                                  &LarvaeArenaSingleCombatMinigame::CheckCollisionForLarvaeCombat);
  forecastedWinner->minigameState = ContestLarvaeBrain::MinigameState::None;
  const Vec3 up = roundGeoRoot->GetPosition();
  // Not awaited, so the platform sinks while the closing dialogue plays.
  GlobalCoroutineContainer::AddThread(C_MovePlatform(up, up + down), this);
  // Both branches address the opponent, who is the loser when the player wins and the winner
  // otherwise.
  if (playerWins) {
    SetOpponentTrigger(*arCon, *forecastedLoser, "Lose");
  } else {
    SetOpponentTrigger(*arCon, *forecastedWinner, "Win");
  }
  if (cb_victorDecided) co_yield cb_victorDecided->PlayAndAwait(this);

  arCon->SetCrowdState(CrowdState::Idle);
  arCon->SetOpponentAnimationStates(Opponents::Idle);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kOutroWait, this);
}

void LarvaeArenaSingleCombatMinigame::CheckCollisionForLarvaeCombat(LarvaeBody& winnerLarvaeBody,
                                                                    const Collision& collision) {
  if (hasLoserBeenKilled || !collision.body) return;
  const Ref<VPEnemy> enemy = VPEnemy::GetEnemyFromCollider(collision.collider);
  const Ref<EnemyLarvaeBrain> larva = enemy.As<EnemyLarvaeBrain>();
  if (!larva || larva->body == &winnerLarvaeBody) return;
  // Whichever larva it hit, the forecast loser dies.
  KillForecastedLoser();
}

// Does nothing until a forecast exists. It does not test hasLoserBeenKilled, so callers do that
// first; a second call would add the score again.
void LarvaeArenaSingleCombatMinigame::KillForecastedLoser() {
  if (!forecastedLoser || !forecastedWinner) return;
  forecastedLoser->body->Kill(true, false);
  hasLoserBeenKilled = true;
  arCon->AddScore(forecastedWinner->contestantIndex, k_winnerScore,
                  forecastedWinner->body->GetHeadPosition());
  arCon->UpdateSurvivingLarvaeCount();
}

// Works from the stored raised position, not the current one, so a platform stopped halfway also
// ends at the right depth.
void LarvaeArenaSingleCombatMinigame::DoReset() {
  if (!needsReset) return;
  needsReset = false;
  roundGeoRoot->SetPosition(roundGeoStartPos + Vec3::Down() * geoUnderFloorDist);
}

}  // namespace vp
