/*
 * Runs the discipline round of the contest as one long routine: podiums rise, survivors take their
 * places, goo thieves come up, and the light goes from red to green. Larvae report back through
 * callbacks: a dive scores while the signal is red, an eaten thief while it is green, and both
 * draw on one shared eat count. The routine holds the round open until that count reaches its
 * target. DoReset must come between two rounds, since it alone zeroes the count, and Initialize
 * after it, since the reset drops the dive subscriptions.
 */
#include "game/enemies/larvae/arena/rounds/larvae_arena_discipline_minigame.h"

#include <cmath>

#include "engine/math/random.h"
#include "engine/scene/prelude.h"
#include "game/audio/music/vp_music_event.h"
#include "game/audio/music/vp_music_manager.h"
#include "game/audio/vp_audio_event.h"
#include "game/characters/bar/vude_npc.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/dialogue/vp_dialogue_playback_instance.h"
#include "game/enemies/larvae/arena/contest_larvae_brain.h"
#include "game/enemies/larvae/arena/larvae_arena_controller.h"
#include "game/enemies/larvae/arena/props/larvae_arena_scoreboard.h"
#include "game/enemies/larvae/arena/rounds/larvae_arena_goo_thief.h"
#include "game/enemies/larvae/body/larvae_body.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/time/vp_time_info.h"

namespace vp {

VP_DESCRIBE(LarvaeArenaDisciplineMinigame, Component) {
  VP_FIELDS(startingPositions, podiumsRoot, gooThievesRoot, geoUnderFloorDist, gooThieves,
            disciplineRoundMusic, sfx_disciplineRoundEnd, disciplineToAttemptIntervals,
            nonsingingDisciplineToRestraintChances, singingDisciplineToRestraintChances,
            cb_disciplineRoundIntro, cb_roommateDuringRoundConvo, cb_killLowestLarvae,
            bc_PlayerLarvaeResist, bc_EncourageLarvae, bc_CommentBadDiscipline,
            bc_PlayerLarvaeGiveIn, sfx_goodEat, sfx_badEat, orderedGiveInScores,
            orderedRestraintScores);
  VP_READOUT("isSignalGreen", self.isSignalGreen);
  VP_READOUT("numTargetsEaten", self.numTargetsEaten);
  VP_READOUT("isRoundActive", self.isRoundActive);
}

namespace {

using Rank = LarvaeArenaStats::Rank;
using CrowdState = LarvaeArenaCrowdMember::State;
using Opponents = LarvaeArenaController::OpponentAnimationState;
using Light = LarvaeArenaStoplight::State;

constexpr float kIntroWait = 10.0f;
constexpr float kPodiumRiseSeconds = 1.0f;
constexpr float kThiefMoveSeconds = 2.0f;
constexpr float kPlacedWait = 2.0f;
constexpr float kRedStillness = 2.0f;
constexpr float kPlaceStuckFailTime = 2.0f;
constexpr float kMusicFade = 0.2f;
constexpr float kStopMusicFade = 1.0f;
constexpr float kMinBarkGap = 1.0f;  // pause-friendly seconds
constexpr float kMaxBarkGap = 3.0f;

// The rank serves as the index, so D reads entry 0. A table that is too short yields the fallback
// instead of a read past its end.
float RankEntry(const std::vector<float>& table, Rank rank, float fallback) {
  const auto index = static_cast<size_t>(rank);
  return index < table.size() ? table[index] : fallback;
}

}  // namespace

// The placed positions must be stored before anything moves, because the routine and DoReset
// compute their raised and lowered positions from them. Both groups then wait geoUnderFloorDist
// below, 10 metres by default.
void LarvaeArenaDisciplineMinigame::WhenWoken() {
  gooThievesStartPos = gooThievesRoot->GetPosition();
  podiumsStartPos = podiumsRoot->GetPosition();
  gooThievesRoot->GetSceneObject()->SetActive(false);
  const Vec3 down = Vec3::Down() * geoUnderFloorDist;
  gooThievesRoot->SetPosition(gooThievesStartPos + down);
  podiumsRoot->SetPosition(podiumsStartPos + down);
  for (const Ref<LarvaeArenaGooThief>& thief : gooThieves) {
    if (thief) thief->Initialize(this);
  }
  SetStoplights(Light::AllOff);
  // A wrong size is only logged; RankEntry supplies a fallback for a missing entry during the
  // round.
  for (const auto* table : {&disciplineToAttemptIntervals, &nonsingingDisciplineToRestraintChances,
                            &singingDisciplineToRestraintChances}) {
    if (table->size() != 5) {
      Log::Error("{}: each discipline table needs 5 entries, D to S", GetSceneObject()->GetPath());
    }
  }
  if (gooThieves.size() < static_cast<size_t>(k_numScoredEats) ||
      startingPositions.size() < static_cast<size_t>(k_numScoredEats)) {
    Log::Error("{}: gooThieves and startingPositions need one entry for each of the 3 survivors",
               GetSceneObject()->GetPath());
  }
}

// May be called again for a later round. Dives are subscribed for each contestant and tracked in
// diveSubscribed, so one already heard is skipped and DoReset can undo them. The two player events
// are subscribed once and outlast resets, which is why they have a flag of their own.
void LarvaeArenaDisciplineMinigame::Initialize(Ref<LarvaeArenaController> controller) {
  arCon = controller;
  for (const Ref<ContestLarvaeBrain>& contestant : arCon->contestantLarvae) {
    if (!contestant || std::ranges::count(diveSubscribed, contestant) > 0) continue;
    contestant->onDisciplineDive.Add(*this, &LarvaeArenaDisciplineMinigame::OnLarvaeDisciplineDive);
    diveSubscribed.push_back(contestant);
  }
  if (hasSubscribedEvents) return;
  hasSubscribedEvents = true;
  ContestLarvaeBrain& player = *arCon->GetPlayerLarvae();
  player.onDisciplineResist.Add(*this, &LarvaeArenaDisciplineMinigame::OnPlayerResist);
  player.onMidResistance.Add(*this, &LarvaeArenaDisciplineMinigame::OnPlayerMidResistance);
}

RoutineHandle LarvaeArenaDisciplineMinigame::RunDisciplineChallenge() {
  // Set before the routine starts, so that DoReset also restores a round that was cut short.
  needsReset = true;
  return GlobalCoroutineContainer::AddThread(C_RunDisciplineChallenge(), this);
}

Ref<LarvaeArenaGooThief> LarvaeArenaDisciplineMinigame::ThiefOf(
    const ContestLarvaeBrain& larva) const {
  // The cast turns a negative index into a huge one, so a single comparison rejects both ends of
  // the range and the caller gets null.
  const auto index = static_cast<size_t>(larva.surivorIndex);
  return index < gooThieves.size() ? gooThieves[index] : nullptr;
}

void LarvaeArenaDisciplineMinigame::SetStoplights(Light state) {
  // WhenWoken calls this too, and arCon may not be set until Initialize.
  if (!arCon) return;
  for (const Ref<LarvaeArenaStoplight>& light : arCon->disciplineStoplights) {
    if (light) light->SetState(state);
  }
}

Routine LarvaeArenaDisciplineMinigame::C_MoveGroup(Ref<Transform> group, Vec3 from, Vec3 to,
                                                   float seconds, bool easeOut) {
  for (float elapsed = 0.0f;; elapsed += Time::Delta()) {
    // Needs seconds above zero. The first pass has t = 0 and puts the group exactly at from; the
    // last is clamped to 1 and puts it exactly at to.
    const float t = Math::Clamp01(elapsed / seconds);
    // With easeOut the move starts fast and slows: after a quarter of the time the group is
    // halfway, as sqrt(0.25) = 0.5. Without it the move starts slowly and is only 1/16 of the way
    // by then.
    group->SetPosition(Lerp(from, to, easeOut ? std::sqrt(t) : t * t));
    if (t >= 1.0f) break;
    co_yield Wait::NextFrame();
  }
}

Routine LarvaeArenaDisciplineMinigame::C_RunDisciplineChallenge() {
  barksPlayedThisRound.clear();
  scoredThisRound.clear();
  co_yield Wait::NextFrame();

  arCon->SetLarvaeToCircling();
  // The conversation plays alongside the set-up. The routine goes on after kIntroWait and waits
  // for the end of the conversation only just before the temptation starts.
  const BeatInstancePtr intro =
      cb_disciplineRoundIntro ? cb_disciplineRoundIntro->Play(this) : nullptr;
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kIntroWait, this);

  arCon->ClearScores();
  const Vec3 down = Vec3::Down() * geoUnderFloorDist;
  // Added as a routine of its own, so the podiums rise while the larvae are already walking. The
  // thieves' rise further down is awaited instead.
  GlobalCoroutineContainer::AddThread(
      C_MoveGroup(podiumsRoot, podiumsStartPos + down, podiumsStartPos, kPodiumRiseSeconds, true),
      this);
  // A copy, so the whole round works with the same larvae even if the controller's list changes
  // during the waits.
  const std::vector<Ref<ContestLarvaeBrain>> survivors = arCon->survivingLarvae;
  int arrivals = 0;
  int expected = 0;
  for (size_t j = 0; j < survivors.size(); ++j) {
    // The place comes from the position in the survivor list, but ThiefOf uses surivorIndex; the
    // two orders must agree for a larva to stand before its own thief. A larva without a place
    // gets no task and is not counted in expected, so the wait does not depend on it.
    if (j >= startingPositions.size() || !startingPositions[j]) continue;
    auto move = MakePooledShared<LarvaeBody::MoveTask>();
    move->goal = VPSpatialTarget(startingPositions[j]);
    move->stuckFailTime = kPlaceStuckFailTime;
    // The result is ignored: any finish counts as an arrival, so a larva whose move ends early
    // does not hold up the round.
    move->onFinishCallback = [&arrivals](bool) { ++arrivals; };
    survivors[j]->body->AssignMovementTask(move);
    ++expected;
  }
  while (arrivals < expected) co_yield Wait::NextFrame();
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kPlacedWait, this);

  arCon->SetOpponentAnimationStates(Opponents::Agitated);
  gooThievesRoot->GetSceneObject()->SetActive(true);
  for (const Ref<LarvaeArenaGooThief>& thief : gooThieves) {
    if (thief) thief->Activate();
  }
  co_yield C_MoveGroup(gooThievesRoot, gooThievesStartPos + down, gooThievesStartPos,
                       kThiefMoveSeconds, true);

  for (const Ref<ContestLarvaeBrain>& survivor : survivors) {
    if (const Ref<LarvaeArenaGooThief> thief = ThiefOf(*survivor)) {
      survivor->body->StandAtAttention(thief->GetTransform());
    }
  }
  // An earlier round leaves the signal green. It must be red before the larvae enter the loop, or
  // OnLarvaeDisciplineDive would ignore their dives.
  isSignalGreen = false;
  SetStoplights(Light::StopOn);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kRedStillness, this);

  arCon->SetOpponentAnimationStates(Opponents::Idle);
  while (intro && intro->IsActive()) co_yield Wait::NextFrame();

  // TryPlayBark refuses every bark until this is set, and again once it is cleared after the last
  // eat.
  isRoundActive = true;
  if (cb_roommateDuringRoundConvo) cb_roommateDuringRoundConvo->Play(this);
  arCon->SetOpponentAnimationStates(Opponents::Agitated);
  arCon->SetCrowdState(CrowdState::Rowdy);
  arCon->SetScoreboardBackgrounds(&LarvaeArenaScoreboard::mat_Discipline);
  const Ref<VPMusicManager> music = VPMusicManager::Find();
  if (music && disciplineRoundMusic) music->PlayMusic(disciplineRoundMusic, kMusicFade);
  for (const Ref<ContestLarvaeBrain>& survivor : survivors) {
    const Ref<LarvaeArenaGooThief> thief = ThiefOf(*survivor);
    if (!thief) continue;
    const Rank rank = survivor->body->arenaStats.discipline;
    // With the default tables a D larva gets 2.0, 0.0 and 0.25, and an S larva 12.0, 1.0 and 1.0.
    survivor->EnterDisciplineLoop(thief->GetBaseObjSafe(),
                                  RankEntry(disciplineToAttemptIntervals, rank, 2.0f),
                                  RankEntry(nonsingingDisciplineToRestraintChances, rank, 0.0f),
                                  RankEntry(singingDisciplineToRestraintChances, rank, 0.0f));
  }
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(k_temptationSeconds, this);

  // Switched before the larvae are released: from here dives no longer cost points and eaten
  // thieves earn them.
  isSignalGreen = true;
  for (const Ref<ContestLarvaeBrain>& survivor : survivors) {
    if (const Ref<LarvaeArenaGooThief> thief = ThiefOf(*survivor)) {
      survivor->EndDisciplineRound(thief->GetBaseObjSafe());
    }
  }
  if (sfx_disciplineRoundEnd) sfx_disciplineRoundEnd->PlayEvent(GetTransform());
  if (arCon->vudeNpc) arCon->vudeNpc->SetIdle();
  arCon->SetOpponentAnimationStates(Opponents::Idle);
  arCon->SetZodidaAnimation(LarvaeArenaController::ZodidaAnimationTrigger::EndOfRound);
  arCon->SetCrowdState(CrowdState::Idle);
  SetStoplights(Light::GoOn);
  if (music && disciplineRoundMusic) music->StopMusic(disciplineRoundMusic, kStopMusicFade);

  // Three eats with three survivors; fewer with fewer, so that the round cannot hang.
  const int eatsToWait = std::min<int>(k_numScoredEats, static_cast<int>(survivors.size()));
  while (numTargetsEaten < eatsToWait) co_yield Wait::NextFrame();
  isRoundActive = false;
  co_yield C_MoveGroup(gooThievesRoot, gooThievesStartPos, gooThievesStartPos + down,
                       kThiefMoveSeconds, true);

  SetStoplights(Light::AllOff);
  if (cb_killLowestLarvae) co_yield cb_killLowestLarvae->PlayAndAwait(this);
}

// Scoring

bool LarvaeArenaDisciplineMinigame::TakeScore(const std::array<int, k_numScoredEats>& table,
                                              int contestantIndex, int& score) {
  // Keeps the index below within the table; score is left untouched whenever the result is false.
  if (numTargetsEaten >= k_numScoredEats) return false;
  // A larva that gave in on red and finishes its thief on green is not scored again.
  if (std::ranges::count(scoredThisRound, contestantIndex) > 0) return false;
  // Both tables are indexed by the same count. If one larva gives in on red it gets -100, and the
  // next two, eating on green, get 75 and 50 rather than 100 and 75.
  score = table[static_cast<size_t>(numTargetsEaten)];
  scoredThisRound.push_back(contestantIndex);
  ++numTargetsEaten;
  return true;
}

void LarvaeArenaDisciplineMinigame::OnLarvaeDisciplineDive(ContestLarvaeBrain& larva) {
  if (isSignalGreen || !arCon) return;
  // Played before the score is taken, so a larva that dives again on red is still heard although
  // it loses nothing more.
  if (sfx_badEat) sfx_badEat->PlayEvent(arCon->GetVudeAudioTarget());
  int score = 0;
  if (!TakeScore(orderedGiveInScores, larva.contestantIndex, score)) return;
  arCon->AddScore(larva.contestantIndex, score, larva.body->GetHeadPosition());
  if (larva.contestantIndex != 0) return;
  // Ranks B and above get the give-in bark, C and D the remark on bad discipline.
  TryPlayBark(larva.body->arenaStats.discipline >= Rank::B ? bc_PlayerLarvaeGiveIn
                                                           : bc_CommentBadDiscipline);
}

void LarvaeArenaDisciplineMinigame::ReportThiefEaten(
    Ref<VPObject> thief, const std::vector<Ref<LarvaeBody>>& responsibleLarvae) {
  if (!isSignalGreen || !arCon || !thief) return;
  // Only contestants score; a charmed companion that eats a thief does not.
  int eater = -1;
  for (const Ref<LarvaeBody>& larva : responsibleLarvae) {
    const Ref<ContestLarvaeBrain> brain =
        larva ? larva->FindComponent<ContestLarvaeBrain>() : nullptr;
    // The position in contestantLarvae becomes the scoring index, while dives use contestantIndex.
    // The two must match, or a larva that gave in on red could score again on green. The null test
    // matters because a null brain could match an empty entry in the list.
    const auto found = std::ranges::find(arCon->contestantLarvae, brain);
    if (!brain || found == arCon->contestantLarvae.end()) continue;
    eater = static_cast<int>(found - arCon->contestantLarvae.begin());
    // The first contestant among the eaters takes the whole score; others in the list get nothing.
    break;
  }
  if (eater < 0) return;
  if (sfx_goodEat) sfx_goodEat->PlayEvent(arCon->GetVudeAudioTarget());
  int score = 0;
  if (!TakeScore(orderedRestraintScores, eater, score)) {
    // Still counts as eaten for the end of the round.
    return;
  }
  arCon->AddScore(eater, score, thief->GetTransform()->GetPosition());
}

// A bark plays at most once a round, not over another one, and after a random gap of 1 to 3
// seconds since the last.
void LarvaeArenaDisciplineMinigame::TryPlayBark(Ref<VPBarkContainer> bc) {
  if (!bc || !isRoundActive) return;
  const float now = VPTimeInfo::Now();
  if (now < nextBarkAllowedTs) return;
  if (std::ranges::count(barksPlayedThisRound, bc) > 0 || barkPlayer.IsAnyPlaying()) return;
  const InterruptDataPtr played = barkPlayer.TryInterrupt(bc, false, false, false);
  // A bark that did not start is not recorded and sets no gap, so a later event may try it again.
  if (!played || !played->IsPlayingOrScheduled()) return;
  nextBarkAllowedTs = now + Random::Range(kMinBarkGap, kMaxBarkGap);
  barksPlayedThisRound.push_back(bc);
}

void LarvaeArenaDisciplineMinigame::DoReset() {
  if (!needsReset) return;
  needsReset = false;
  SetStoplights(Light::AllOff);
  const Vec3 down = Vec3::Down() * geoUnderFloorDist;
  // Both groups go straight back under the floor without a move, wherever the round left them.
  gooThievesRoot->SetPosition(gooThievesStartPos + down);
  podiumsRoot->SetPosition(podiumsStartPos + down);
  numTargetsEaten = 0;
  scoredThisRound.clear();
  for (const Ref<LarvaeArenaGooThief>& thief : gooThieves) {
    if (thief) thief->GetBaseObjSafe()->DoReset();
  }
  for (const Ref<ContestLarvaeBrain>& contestant : diveSubscribed) {
    if (contestant) {
      // Without the removal, clearing the list below would let Initialize subscribe the same
      // contestant twice, and each dive would be reported twice.
      contestant->onDisciplineDive.Remove(*this,
                                          &LarvaeArenaDisciplineMinigame::OnLarvaeDisciplineDive);
    }
  }
  diveSubscribed.clear();
}

}  // namespace vp
