/*
 * The manager runs the match between the two NPCs and judges strokes and wicket passes. BallHit
 * marks a ball as struck, Goal advances its goalIndex and notes a score, and Step waits until
 * curBall has stopped before it grants another turn or switches. Strokes and passes count only
 * while running is set, although hit effects play regardless. A wicket's place in the wickets list
 * is its number, and balls must pass them in that order.
 */
#include "game/chapters/plaza/croquet/croquet_manager.h"

#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "engine/ui/text.h"
#include "game/chapters/plaza/croquet/croquet_ball.h"
#include "game/chapters/plaza/croquet/croquet_course.h"
#include "game/chapters/plaza/croquet/croquet_npc.h"
#include "game/chapters/plaza/croquet/croquet_sequence.h"
#include "game/characters/razoze/razoze.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/render/particles/vp_particle_manager.h"

namespace vp {

namespace {

using Player = CroquetManager::Player;
using Reaction = CroquetManager::Reaction;

constexpr int kHitBurst = 15;
constexpr int kGoalBurst = 20;
constexpr float kPushToNextWicket = 200.0f;
constexpr float kStepPause = 0.33f;  // seconds between two pieces popping in or out
constexpr float kCheerySeconds = 1.0f;
constexpr float kHitBarkChance = 0.5f;
constexpr int kScoreCommentAbove = 50;  // of 0..99

void TryBark(const BarkInstancePtr& bark) {
  if (bark) bark->TryInterrupt(false, false);
}

// The draw must be above 50, so 51 to 99 pass: 49 chances in 100.
bool ScoreComment() { return Random::Range(0, 100) > kScoreCommentAbove; }

}  // namespace

VP_DESCRIBE(CroquetManager, Component) {
  VP_FIELDS(running, turn, curBall, scored, wickets, playerBall, vuraraBall, vazerBall, mallets,
            Vazer, Vurara, goal, ballHit, missBark, scoreBark, shootBark, gameplayBounds, sequence,
            debug, debugGoal);
  VP_OPERATIONS(RegisterRocquet);
  VP_READOUT("mounds", static_cast<int>(self.mounds.size()));
}

void CroquetManager::WhenWoken() {
  i = this;
  mounds = FindAllInChildren<CroquetMound>(Search::IncludeInactive);
  // Empty entries are skipped but keep their place, so the index stays equal to the position that
  // goalIndex refers to.
  for (size_t index = 0; index < wickets.size(); ++index) {
    if (!wickets[index]) continue;
    wickets[index]->controller = this;
    wickets[index]->index = static_cast<int>(index);
  }
}

void CroquetManager::WhenDestroyed() {
  // The pointer is cleared only if it still refers to this manager, so that one woken later is not
  // lost when this one goes.
  if (i == this) i = nullptr;
}

Ref<Wicket> CroquetManager::GetGoal(const CroquetBall& ball) const {
  if (ball.goalIndex < 0 || ball.goalIndex >= static_cast<int>(wickets.size())) return nullptr;
  return wickets[ball.goalIndex];
}

Color CroquetManager::GetPlayerColor(Player player) {
  // The values go in the order vazer, vurara, player, as in NpcOf and BallOf; swapping them would
  // mix up the sides without a compile error.
  return ForPlayer(player, Color(0.5f, 0.8f, 0.0f), Color::Blue(), Color::Red());
}

Ref<CroquetNPC> CroquetManager::NpcOf(Player player) const {
  return ForPlayer<Ref<CroquetNPC>>(player, Vazer, Vurara, nullptr);
}

Ref<CroquetBall> CroquetManager::BallOf(Player player) const {
  return ForPlayer<Ref<CroquetBall>>(player, vazerBall, vuraraBall, playerBall);
}

Routine CroquetManager::Initialize() {
  missInstance = missBark ? missBark->MakeInstance() : nullptr;
  scoreInstance = scoreBark ? scoreBark->MakeInstance() : nullptr;
  shootInstance = shootBark ? shootBark->MakeInstance() : nullptr;
  // Mounds rise one after another, 0.33 s apart, so three take about a second to get started.
  for (const Ref<CroquetMound>& mound : mounds) {
    if (!mound) continue;
    mound->ScaleIn();
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kStepPause, this);
  }
}

Routine CroquetManager::HideCourse() {
  // All mounds start sinking at once, while the wickets shrink one by one. Scale runs as a
  // separate thread, so the pause spaces their starts and does not wait for each to finish.
  for (const Ref<CroquetMound>& mound : mounds) {
    if (mound) mound->ScaleDown();
  }
  for (const Ref<Wicket>& wicket : wickets) {
    if (!wicket) continue;
    GlobalCoroutineContainer::AddThread(wicket->Scale(false), wicket);
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kStepPause, this);
  }
}

void CroquetManager::EveryFrame() {
  if (running) Step();
}

void CroquetManager::Step() {
  if (!curBall || !curBall->hit || curBall->moving) return;
  // Clearing hit first makes a stroke be judged once, though Step runs every frame. An NPC that
  // scored and has not won plays again with the same curBall; a miss or a finished player leads to
  // SwitchTurn.
  curBall->hit = false;
  const Ref<CroquetNPC> npc = NpcOf(turn);
  if (scored) {
    scored = false;
    if (npc && !npc->won) {
      npc->PlayTurn();
      return;
    }
  } else if (npc) {
    npc->GetReaction(Reaction::Miss);
  }
  SwitchTurn();
}

void CroquetManager::SwitchTurn() {
  if (const Ref<CroquetNPC> npc = NpcOf(turn)) npc->EndTurn();
  scored = false;
  turn = turn == Player::vazer ? Player::vurara : Player::vazer;
  PlayNextTurn();
}

void CroquetManager::PlayNextTurn() {
  const Player other = turn == Player::vazer ? Player::vurara : Player::vazer;
  // A player who has won is passed over in favour of the other. With both finished no turn starts
  // and curBall stays as it was.
  for (const Player who : {turn, other}) {
    const Ref<CroquetNPC> npc = NpcOf(who);
    if (!npc || npc->won) continue;
    npc->PlayTurn();
    curBall = npc->myBall;
    return;
  }
}

void CroquetManager::BallHit(Ref<CroquetBall> ball, Player hitter) {
  if (!ball) return;
  if (ballHit) {
    ballHit->GetTransform()->SetPosition(ball->GetTransform()->GetPosition());
    ballHit->Emit(kHitBurst);
  }
  ball->PlayHitFX();
  if (!running) return;
  if (hitter != Player::player) ball->Hit();
  if (Random::Value() < kHitBarkChance) ball->PlayBark();
  // Striking someone else's ball sends it walking back to its targetPos and makes its owner
  // complain. Its hit flag is not set here, so Step does not take this for a finished stroke.
  if (hitter != ball->player) {
    ball->WalkToPosition(ball->targetPos);
    PlayReaction(ball->player, Reaction::Interfere);
    return;
  }
  ball->hit = true;
}

void CroquetManager::Goal(Ref<CroquetBall> ball, Ref<Wicket> wicket) {
  if (!running || !ball || !wicket || ball->hasWon) return;
  if (wicket->index != ball->goalIndex) return;
  // The last entry ends the course: with seven wickets, index 6 wins. Returning before the
  // increment keeps goalIndex inside the list.
  if (wicket->index == static_cast<int>(wickets.size()) - 1) {
    VPParticleManager::PlayParticle(this, ParticleTypes::Pop, wicket->GetTransform(),
                                    VPSpaces::World);
    ball->hasWon = true;
    if (const Ref<CroquetNPC> npc = NpcOf(turn)) npc->GetReaction(Reaction::Win);
    if (const Ref<CroquetNPC> owner = NpcOf(ball->player)) owner->won = true;
    return;
  }
  if (!wicket->isStake) wicket->FlashGoal(ball->player);
  if (goal) {
    const Ref<Transform> burst = goal->GetTransform();
    burst->SetRotation(Quat::LookRotation(wicket->GetTransform()->GetForward(), Vec3::Up()));
    burst->SetPosition(ball->GetTransform()->GetPosition());
    goal->startColor = ParticleColor(GetPlayerColor(ball->player));
    goal->Emit(kGoalBurst);
  }
  ++ball->goalIndex;
  ball->scored = true;
  // As goalIndex has already moved on, GetGoal gives the following wicket, and the ball gets a
  // nudge towards it.
  if (const Ref<Wicket> next = GetGoal(*ball); next && ball->rb) {
    const Vec3 toNext = next->GetTransform()->GetPosition() - ball->GetTransform()->GetPosition();
    ball->rb->AddForce(toNext.Normalized() * kPushToNextWicket);
  }
  // The first wicket passes without remark, since goalIndex is then 1. Later the comment comes
  // from the opponent, or from RazozeReaction when the player scored.
  if (ball->goalIndex > 1 && ScoreComment()) {
    switch (ball->player) {
      case Player::player:
        RazozeReaction(Reaction::Score);
        break;
      case Player::vazer:
        PlayReaction(Player::vurara, Reaction::Score);
        break;
      case Player::vurara:
        PlayReaction(Player::vazer, Reaction::Score);
        break;
    }
  }
  // A ball knocked through by the other side still advances, but only a pass by the ball of the
  // player in turn earns another stroke.
  if (ball->player == turn) scored = true;
}

void CroquetManager::PlayReaction(Player player, Reaction reaction) {
  // Any player other than vurara, the human included, is answered by Vazer, so interfering with
  // the human's ball draws Vazer's reaction.
  const Ref<CroquetNPC> npc = player == Player::vurara ? Vurara : Vazer;
  if (npc) npc->GetReaction(reaction);
}

void CroquetManager::RazozeReaction(Reaction reaction) {
  switch (reaction) {
    case Reaction::Score:
      if (const Ref<Razoze> razoze = Razoze::instance) {
        razoze->PlayEmote(NpcEmotion::Cheery, kCheerySeconds, true);
      }
      TryBark(scoreInstance);
      break;
    case Reaction::Hit:
      TryBark(shootInstance);
      break;
    case Reaction::Miss:
      TryBark(missInstance);
      break;
    default:
      break;
  }
}

Ref<CroquetBall> CroquetManager::GetNearestBall(const Transform& from) const {
  const Vec3 here = from.GetPosition();
  const auto distance = [&](const Ref<CroquetBall>& ball) {
    // An absent ball counts as infinitely far away, so it loses to any present one. The strict
    // comparisons below give a tie to the later ball in the order player, vazer, vurara, and with
    // no balls at all the result is null.
    return ball ? Distance(here, ball->GetTransform()->GetPosition()) : Math::kInfinity;
  };
  const float toPlayer = distance(playerBall);
  const float toVazer = distance(vazerBall);
  const float toVurara = distance(vuraraBall);
  if (toPlayer < toVazer && toPlayer < toVurara) return playerBall;
  if (toVazer < toVurara) return vazerBall;
  return vuraraBall;
}

}  // namespace vp
