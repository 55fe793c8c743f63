/*
 * Holds the boss's short decisions and moves between attacks: whether to keep the player, which
 * attack comes next, walking to a target, noticing the player and resting. The first two decide
 * within one update and pass their results on through shared tree variables. The other three start
 * a coroutine in OnStart, and the tree sees Running until that coroutine sets the queued status.
 * Moves are handed to the body and registered with the task, while the look target is set on the
 * body directly.
 */
#include "game/enemies/bosses/boardmech/brain/btbm_tasks.h"

#include "engine/math/random.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/enemies/bosses/boardmech/brain/btbm_search.h"
#include "game/enemies/bosses/boardmech/fight/board_mech_boss_sequence.h"
#include "game/enemies/bosses/boardmech/parts/board_mech_head.h"
#include "game/enemies/bosses/boardmech/parts/board_mech_mallet_trap.h"
#include "game/enemies/sculptures/behaviourtree/vp_b_tree_utility.h"
#include "game/mech/hub/vp_mech.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/time/vp_time_info.h"

namespace vp {

namespace {

using AttackType = BoardMechBossBrain::AttackType;

constexpr float kNoticeStandOff = 30.0f;
constexpr float kNoticeFocusDelay = 1.0f;
// Where the resting boss looks: ahead of and below its root.
constexpr float kRestLookAhead = 12.0f;
constexpr float kRestLookDown = 20.0f;

// Turns a tree value into text for the error log. An unset value and a null object both read
// "none"; a type added to the variant must be formattable by fmt or get a branch here.
std::string Describe(const BehaviorTreeValue& value) {
  return std::visit(
      [](const auto& held) -> std::string {
        using T = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          return "none";
        } else if constexpr (std::is_same_v<T, Vec3>) {
          return fmt::format("({}, {}, {})", held.x, held.y, held.z);
        } else if constexpr (std::is_same_v<T, Ref<Object>>) {
          return held ? held->GetName() : std::string("none");
        } else {
          return fmt::format("{}", held);
        }
      },
      value);
}

}  // namespace

VP_DESCRIBE(BtbmTask_CheckLosePlayer, BTBoardMechAction) {
  VP_FIELDS(numAttacksPerformedBtVar, isAggroedBtVar, minConsecutiveAttacksPhase1,
            minConsecutiveAttacksPhase2, losePlayerRadius);
}

VP_DESCRIBE(BtbmTask_ChooseAttack, BTBoardMechAction) { VP_FIELDS(chosenAttack, lastAttackType); }

VP_DESCRIBE(BtbmTask_GoToTarget, BTBoardMechAction) {
  VP_FIELDS(target, reachRadiusOverride, timeoutDuration, inFrontOfTargetOffset, speedMultiplier,
            minFaceDegreesToFinish);
}

VP_DESCRIBE(BtbmTask_NoticePlayer, BTBoardMechAction) {
  VP_FIELDS(minApproachPlayerTime, maxApproachPlayerTime);
}

VP_DESCRIBE(BtbmTask_Rest, BTBoardMechAction) { VP_FIELDS(restDuration); }

// Losing the player

BehaviorTreeStatus BtbmTask_CheckLosePlayer::OnUpdate() {
  // Success means the boss keeps the player, Failure that it has lost them. With the defaults it
  // takes 2 attacks in phase one, or 3 later, before distance is looked at.
  const int least = IsBeforeBackPlate() ? minConsecutiveAttacksPhase1 : minConsecutiveAttacksPhase2;
  if (numAttacksPerformedBtVar.Get() < least) return BehaviorTreeStatus::Success;
  const Ref<VPMech> mech = VPGlobals::GetMech();
  // Measured from the head to the mech's eye. Without a mech the test fails, which counts as the
  // player being out of reach.
  if (mech &&
      Distance(body->Head()->GetPosition(), mech->eyeCenter->GetPosition()) < losePlayerRadius) {
    return BehaviorTreeStatus::Success;
  }
  isAggroedBtVar.Set(false);
  // The timestamp is static in the search task, so it carries over without a reference between the
  // two tasks.
  BtbmTask_SearchForPlayer::lastLosePlayerTimestamp = VPTimeInfo::Now();
  return BehaviorTreeStatus::Failure;
}

// Choosing an attack

bool BtbmTask_ChooseAttack::IsPermitted(AttackType type) const {
  // Rules out a repeat as well as disabled attacks. If the last attack is the only one enabled,
  // nothing is permitted and the choice fails.
  return type != lastAttackType && bossBrain->IsAttackEnabled(type);
}

// Both ways of choosing end here, so the tree variable and the remembered attack always agree.
BehaviorTreeStatus BtbmTask_ChooseAttack::Choose(AttackType type) {
  chosenAttack.Set(static_cast<int>(type));
  lastAttackType = type;
  return BehaviorTreeStatus::Success;
}

BehaviorTreeStatus BtbmTask_ChooseAttack::OnUpdate() {
  // A player near a trap makes the mallet the first choice, yet it still has to be permitted:
  // straight after a mallet attack the random pick below is used.
  if (IsPermitted(AttackType::Mallet) && bossSequence &&
      bossSequence->phase == BoardMechBossSequence::FightPhase::AttackBackPlate) {
    for (const Ref<BoardMechMalletTrap>& trap : BoardMechMalletTrap::allTraps) {
      if (trap && trap->IsPlayerNearby()) return Choose(AttackType::Mallet);
    }
  }
  // Starts at a random type and goes round once, so a permitted attack is found if there is one.
  // With 3 types and a start of 2 the order is 2, 0, 1.
  const int start = Random::Range(0, BoardMechBossBrain::kAttackCount);
  for (int i = 0; i < BoardMechBossBrain::kAttackCount; ++i) {
    const auto type = static_cast<AttackType>((start + i) % BoardMechBossBrain::kAttackCount);
    if (IsPermitted(type)) return Choose(type);
  }
  return BehaviorTreeStatus::Failure;
}

// Going to a target

void BtbmTask_GoToTarget::OnStart() {
  queuedStatusResult = BehaviorTreeStatus::Running;
  VPSpatialTarget goal;
  // Reading the variable can succeed and still give an unset or dead target, so both are checked
  // before any move starts.
  if (!VPBTreeUtility::TryGetTargetFromVar(target.GetVariable(), goal) || !goal.IsSetAndValid()) {
    Log::Error("Invalid target {} provided to {}", Describe(target.GetValue()),
               "BtbmTask_GoToTarget");
    queuedStatusResult = BehaviorTreeStatus::Failure;
    return;
  }
  StartRoutine(C_Move(goal));
}

Routine BtbmTask_GoToTarget::C_Move(VPSpatialTarget goal) {
  auto move = std::make_shared<BoardMechBody::MoveTask>();
  move->goal = goal;
  move->reachRadius = reachRadiusOverride;
  move->inFrontOfTargetOffset = inFrontOfTargetOffset;
  move->speedMultiplier = speedMultiplier;
  move->minFaceDegreesToFinish = minFaceDegreesToFinish;
  RegisterTask(body->AssignMoveTask(move));
  body->lookTarget = goal;
  float waited = 0.0f;
  // A negative timeout switches the limit off. The loop ends on arrival, on a stopped move or on
  // the timeout, and all three count as success.
  while (move->IsRunning() && (timeoutDuration < 0.0f || waited < timeoutDuration)) {
    co_yield Wait::NextFrame();
    waited += Time::Delta();
  }
  queuedStatusResult = BehaviorTreeStatus::Success;
}

// Noticing the player

void BtbmTask_NoticePlayer::OnStart() {
  queuedStatus = BehaviorTreeStatus::Running;
  StartRoutine(C_Notice());
}

Routine BtbmTask_NoticePlayer::C_Notice() {
  bossBrain->SetEmotionState(BoardMechBossBrain::Emotion::AttackingPlayer);
  if (body->sfx_NoticePlayer) body->sfx_NoticePlayer->PlayEvent(body->Head());
  const Ref<VPMech> mech = VPGlobals::GetMech();
  // Without a mech the target stays empty, and the routine still runs through its times.
  const VPSpatialTarget eye = mech ? VPSpatialTarget(mech->eyeCenter) : VPSpatialTarget();
  body->lookTarget = eye;
  auto approach = std::make_shared<BoardMechBody::MoveTask>();
  approach->goal = eye;
  approach->inFrontOfTargetOffset = kNoticeStandOff;
  RegisterTask(body->AssignMoveTask(approach));
  // Taken before the focus delay, so that second counts towards both the least and the greatest
  // approach time.
  const float start = Time::Now();
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kNoticeFocusDelay, body);
  body->headController->SetEyeFocused(true);
  // Lasts at least 3 and at most 9 seconds by default. Arriving after 2 seconds still waits until
  // 3; a walk not finished by 9 is no longer waited for.
  while (Time::Now() - start < maxApproachPlayerTime &&
         (approach->IsRunning() || Time::Now() - start < minApproachPlayerTime)) {
    co_yield Wait::NextFrame();
  }
  body->headController->isSpotlightEnabled = false;
  queuedStatus = BehaviorTreeStatus::Success;
}

// Resting

void BtbmTask_Rest::OnStart() {
  queuedStatus = BehaviorTreeStatus::Running;
  StartRoutine(C_Rest());
  bossBrain->SetEmotionState(BoardMechBossBrain::Emotion::ShortRest);
}

Routine BtbmTask_Rest::C_Rest() {
  const Transform& root = *body->CharacterRoot;
  // A fixed point, worked out once from the root as the rest begins. At 12 ahead and 20 down it
  // lies about 59 degrees below the root's forward direction.
  body->lookTarget =
      root.GetPosition() + root.GetForward() * kRestLookAhead - root.GetUp() * kRestLookDown;
  // Stills the fingers and the look shake for the rest; OnEnd must turn all three back on.
  body->LeftArm().FingerPulsing = 0.0f;
  body->RightArm().FingerPulsing = 0.0f;
  body->LookShakeStrength = 0.0f;
  if (body->sfx_Rest) body->sfx_Rest->PlayEvent(body->Head());
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(restDuration, body);
  queuedStatus = BehaviorTreeStatus::Success;
}

// Sets fixed values and does not restore what was there before: full pulsing, full shake and the
// attacking emotion, whatever the boss showed before the rest.
void BtbmTask_Rest::OnEnd() {
  BTBoardMechAction::OnEnd();
  body->LeftArm().FingerPulsing = 1.0f;
  body->RightArm().FingerPulsing = 1.0f;
  body->LookShakeStrength = 1.0f;
  bossBrain->SetEmotionState(BoardMechBossBrain::Emotion::AttackingPlayer);
}

}  // namespace vp
