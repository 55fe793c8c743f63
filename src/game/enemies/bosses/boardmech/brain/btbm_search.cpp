/*
 * Runs the boss's search for the player as an endless routine of walking legs, with a chance after
 * each leg to smash a prop nearby. The task stays Running until the tree ends it, since the
 * routine never writes a result. The time stamped in OnStart decides how legs are chosen, when the
 * fight is told that the mech is out of sight, and, in the sight condition, how long the boss
 * stays blind. While a leg runs, the gaze swings from side to side around a point ahead on the way
 * to the goal.
 */
#include "game/enemies/bosses/boardmech/brain/btbm_search.h"

#include <cmath>

#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/enemies/bosses/boardmech/brain/board_mech_boss_brain.h"
#include "game/enemies/bosses/boardmech/fight/board_mech_boss_sequence.h"
#include "game/enemies/bosses/boardmech/parts/board_mech_destructible.h"
#include "game/enemies/bosses/boardmech/parts/board_mech_head.h"
#include "game/mech/hub/vp_mech.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/time/vp_time_info.h"

namespace vp {

namespace {

/// After this long without the player the fight hears of it, at the end of every leg.
constexpr float kNotInSightSeconds = 10.0f;
// Each leg around the arena turns the bearing by an angle from this range.
constexpr float kMinLegDegrees = 40.0f;
constexpr float kMaxLegDegrees = 60.0f;
constexpr float kSmashSearchRadius = 40.0f;
constexpr int kSmashMask = 1536;
// The mallet hits in this window of the swing's progress.
constexpr float kSmashHitFrom = 0.591f;
constexpr float kSmashHitBelow = 0.99f;
// The look target runs this far ahead of the boss, changing every few seconds.
constexpr float kMinLookahead = 30.0f;
constexpr float kMaxLookahead = 60.0f;
constexpr float kMinLookaheadHold = 4.0f;
constexpr float kMaxLookaheadHold = 9.0f;
constexpr float kSweepMetres = 50.0f;
constexpr float kSweepHertz = 0.25f;

Vec3 Flat(Vec3 v) { return {v.x, 0.0f, v.z}; }

}  // namespace

VP_DESCRIBE(BtbmTask_SearchForPlayer, BTBoardMechAction) {
  VP_FIELDS(searchRadii, changeDirectionChance, searchSpeedModifierPhase1,
            searchSpeedModifierPhase2, favorPlayerDurationIntro, favorPlayerDurationPhase1,
            favorPlayerDurationPhase2, approachPlayerDist, smashObjectChance, idealTargetDistance);
}

void BtbmTask_SearchForPlayer::OnStart() {
  queuedStatus = BehaviorTreeStatus::Running;
  bossBrain->SetEmotionState(BoardMechBossBrain::Emotion::SearchingForPlayer);
  body->headController->isSpotlightEnabled = true;
  lastLosePlayerTimestamp = VPTimeInfo::Now();
  sweepStartTime = VPTimeInfo::Now();
  lastSweepPoint = Vec3::Zero();
  // The look target can be asked for its point after this task is gone, so the callback tests the
  // weak pointer before it touches the task.
  const std::weak_ptr<BehaviorTreeTask> self = GetSelf();
  sweepingSpatialTarget = VPSpatialTarget(
      std::function<Vec3()>([self, this] { return self.expired() ? Vec3() : SweepLookPoint(); }));
  // Started after the sweeping target is built, because C_Search hands that target to the body.
  searchRoutine = StartRoutine(C_Search());
  bossBrain->DisableBackboardTurrets();
}

void BtbmTask_SearchForPlayer::OnEnd() {
  BTBoardMechAction::OnEnd();
  hasDoneFirstSearch = true;
  body->headController->SetEyeFocused(false);
  // Makes the next run seed its bearing afresh; searchDir is kept, so the direction of travel
  // carries over.
  lastSearchDegrees = std::numeric_limits<float>::quiet_NaN();
}

float BtbmTask_SearchForPlayer::SearchSpeed() const {
  return IsBeforeBackPlate() ? searchSpeedModifierPhase1 : searchSpeedModifierPhase2;
}

Routine BtbmTask_SearchForPlayer::C_Search() {
  for (;;) {
    body->headController->SetEyeFocused(false);
    auto leg = std::make_shared<BoardMechBody::MoveTask>();
    leg->goal = ChoosePatrolPoint();
    leg->speedMultiplier = SearchSpeed();
    body->lookTarget = sweepingSpatialTarget;
    RegisterTask(body->AssignMoveTask(leg));
    co_yield leg->AwaitFinish();

    // Tested after every leg, so once 10 seconds have passed the event repeats at each leg's end.
    if (VPTimeInfo::Now() - lastLosePlayerTimestamp >= kNotInSightSeconds && bossSequence) {
      bossSequence->NoticeEvent(BoardMechBossSequence::CombatEvent::MechNotInSightForAWhile);
    }
    // A chance of 0.3 smashes on a draw of 0.2 and walks on at 0.45; a chance of 0 never smashes.
    if (Random::Value() >= smashObjectChance) continue;
    const Ref<BoardMechDestructible> prop = FindSmashTarget();
    if (!prop) continue;

    body->headController->SetEyeFocused(true);
    body->lookTarget = prop->GetBounds().center;
    auto approach = std::make_shared<BoardMechBody::MoveTask>();
    approach->goal = VPSpatialTarget(prop->GetTransform());
    approach->navigateAsMalletTarget = true;
    RegisterTask(body->AssignMoveTask(approach));
    co_yield approach->AwaitFinish();

    auto swing = std::make_shared<BoardMechBody::SwingMalletTask>();
    swing->target = VPSpatialTarget(prop->GetTransform());
    RegisterTask(body->TriggerSwing(swing));
    bool hasHit = false;
    while (swing->IsRunning()) {
      const float progress = body->SwingProgress;
      if (!hasHit && progress >= kSmashHitFrom && progress < kSmashHitBelow) {
        hasHit = true;
        // The prop was found before the approach and the swing, both of which take time, so it is
        // tested again before the hit.
        if (prop) {
          prop->ReceiveHit(body, BoardMechPart::Mallet, MalletHitDirection());
        }
      }
      co_yield Wait::NextFrame();
    }
  }
}

// Chooses between two kinds of leg. For the first `favour` seconds of a search the boss circles
// the arena centre; after that each leg heads toward the mech.
Vec3 BtbmTask_SearchForPlayer::ChoosePatrolPoint() {
  const float favour = !hasDoneFirstSearch   ? favorPlayerDurationIntro
                       : IsBeforeBackPlate() ? favorPlayerDurationPhase1
                                             : favorPlayerDurationPhase2;
  const Vec3 centre = bossBrain->arenaCenter->GetPosition();
  const Vec3 root = body->CharacterRoot->GetPosition();
  if (VPTimeInfo::Now() - lastLosePlayerTimestamp < favour) {
    const float r = Random::Value();
    // The first leg picks a side at random, and later ones reverse with changeDirectionChance. One
    // draw serves both, since only one branch runs.
    if (searchDir == 0) {
      searchDir = r < 0.5f ? -1 : 1;
    } else if (r < changeDirectionChance) {
      searchDir = -searchDir;
    }
    // NaN marks a run that has no bearing yet.
    if (std::isnan(lastSearchDegrees))
      lastSearchDegrees = Angle(Vec3::Right(), Flat(root - centre));
    // From a bearing of 90 degrees, a draw of 50 with searchDir -1 gives 40, and the goal lies at
    // that bearing from the centre.
    lastSearchDegrees +=
        Random::Range(kMinLegDegrees, kMaxLegDegrees) * static_cast<float>(searchDir);
    const float a = lastSearchDegrees * Math::kDegToRad;
    return centre +
           Vec3(std::cos(a), 0.0f, std::sin(a)) * Random::Range(searchRadii.min, searchRadii.max);
  }
  const Ref<VPMech> mech = VPGlobals::GetMech();
  const Vec3 toMech = mech ? Flat(mech->motionRoot->GetPosition() - root) : Vec3::Zero();
  // The step is capped at the distance to the mech, so the goal never lies beyond it: a draw of 30
  // m with the mech 15 m away gives 15.
  Vec3 point = root + toMech.Normalized() *
                          Math::Min(Random::Range(approachPlayerDist.min, approachPlayerDist.max),
                                    toMech.Length());
  point.y = centre.y;
  return point;
}

// Picks the unshattered prop nearest to a point idealTargetDistance ahead of the boss, not nearest
// to the boss itself. Returns null when there is none. A prop with several colliders may come up
// more than once, which does not change the choice.
Ref<BoardMechDestructible> BtbmTask_SearchForPlayer::FindSmashTarget() {
  const Vec3 centre =
      body->CharacterRoot->GetPosition() + body->CharacterRoot->GetForward() * idealTargetDistance;
  const int count = Physics::OverlapSphere(centre, kSmashSearchRadius, hitAlloc,
                                           LayerMask(kSmashMask), Triggers::Ignore);
  Ref<BoardMechDestructible> best;
  float bestDistance = Math::kInfinity;
  for (int i = 0; i < count; ++i) {
    const Ref<RigidBody> rb = hitAlloc[i]->GetBody();
    if (!rb) continue;
    const Ref<BoardMechDestructible> prop = rb->FindComponent<BoardMechDestructible>();
    if (!prop || prop->IsShattered()) continue;
    // Squared lengths order the same way as lengths, so no root is needed.
    const float distance = Flat(prop->GetBounds().center - centre).LengthSquared();
    if (distance < bestDistance) {
      bestDistance = distance;
      best = prop;
    }
  }
  return best;
}

Vec3 BtbmTask_SearchForPlayer::SweepLookPoint() {
  const BoardMechBody::MoveTaskPtr& move = body->GetActiveMoveTask();
  // Without a running move there is no goal to look toward, so the gaze holds its last point.
  if (!move || !move->IsRunning()) return lastSweepPoint;
  const float now = VPTimeInfo::Now();
  if (now >= nextChangeLookaheadDistTs) {
    lookaheadDist = Random::Range(kMinLookahead, kMaxLookahead);
    nextChangeLookaheadDistTs = now + Random::Range(kMinLookaheadHold, kMaxLookaheadHold);
  }
  const Vec3 goal = move->goal.GetPosition();
  Vec3 p = body->CharacterRoot->GetPosition();
  p.y = goal.y;
  // The step stops at the goal: with 20 m left and a lookahead of 45, the point is the goal
  // itself.
  p = MoveTowards(p, goal, lookaheadDist);
  // Swings the point across the boss's right axis, one full cycle in 4 seconds: 50 m to the right
  // after 1 second, back in line at 2, 50 m to the left at 3.
  p += body->CharacterRoot->GetRight() *
       (kSweepMetres * std::sin(Math::kTwoPi * kSweepHertz * (now - sweepStartTime)));
  lastSweepPoint = p;
  return p;
}

}  // namespace vp
