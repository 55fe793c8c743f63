/*
 * Answers the tree's questions about the boss's state: whether it sees the player, how many weak
 * spots are intact, and whether a cutscene holds it. Sight links to the search task through the
 * time that task stamps when it starts.
 */
#include "game/enemies/bosses/boardmech/brain/btbm_conditions.h"

#include <memory>

#include "engine/render/light.h"
#include "engine/scene/prelude.h"
#include "game/enemies/bosses/boardmech/brain/board_mech_boss_brain.h"
#include "game/enemies/bosses/boardmech/brain/btbm_search.h"
#include "game/enemies/bosses/boardmech/parts/board_mech_head.h"
#include "game/enemies/bosses/boardmech/parts/board_mech_laser.h"
#include "game/mech/hub/vp_mech.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/time/vp_time_info.h"

namespace vp {

namespace {

// The cast gives null both for another kind of task and for no task, so an idle upper body counts
// as not swinging.
bool IsSwinging(const BoardMechBody& body) {
  return std::dynamic_pointer_cast<BoardMechBody::SwingMalletTask>(body.GetActiveUpperBodyTask()) !=
         nullptr;
}

}  // namespace

VP_DESCRIBE(BtbmCon_CanSeePlayer, BTBoardMechConditional) {
  VP_FIELDS(isAggroedBtVar, perceptionDistance, minimumStealthTime);
}

VP_DESCRIBE(BtbmCon_CompareHealth, BTBoardMechConditional) { VP_FIELDS(healthValue); }

VP_DESCRIBE(BtbmCon_IsCutscenePaused, BTBoardMechConditional) { VP_FIELDS(pausedFlag); }

BehaviorTreeStatus BtbmCon_CanSeePlayer::OnUpdate() {
  if (isAggroedBtVar.Get()) return BehaviorTreeStatus::Success;
  // The limit itself still blocks sight: with 10 seconds, a player lost at 100 stays unseen at
  // 110.
  if (VPTimeInfo::Now() - BtbmTask_SearchForPlayer::lastLosePlayerTimestamp <= minimumStealthTime) {
    return BehaviorTreeStatus::Failure;
  }
  const BoardMechBody::TaskPtr& upper = body->GetActiveUpperBodyTask();
  if (upper && upper->IsRunning() && IsSwinging(*body)) return BehaviorTreeStatus::Failure;
  const Ref<VPMech> mech = VPGlobals::GetMech();
  if (!mech) return BehaviorTreeStatus::Failure;
  const Vec3 toMech =
      mech->motionRoot->GetPosition() - bossBrain->laser->laserOrigin->GetPosition();
  if (toMech.Length() > perceptionDistance) return BehaviorTreeStatus::Failure;
  // The whole spot angle, not half of it.
  const Ref<BoardMechHead> head = body->headController;
  // With a spot angle of 30 degrees, the mech may be up to 30 degrees off the head's forward axis.
  if (Angle(toMech, body->Head()->GetForward()) > head->visibilityAngle()) {
    return BehaviorTreeStatus::Failure;
  }
  // Latches the sighting: later updates return at the first line, without testing distance or
  // angle, until something clears the flag.
  isAggroedBtVar.Set(true);
  return BehaviorTreeStatus::Success;
}

// Tests for equality, not for a threshold: with healthValue 2, both 3 and 1 intact spots fail.
BehaviorTreeStatus BtbmCon_CompareHealth::OnUpdate() {
  return bossBrain->GetNumIntactWeakSpots() == healthValue ? BehaviorTreeStatus::Success
                                                           : BehaviorTreeStatus::Failure;
}

BehaviorTreeStatus BtbmCon_IsCutscenePaused::OnUpdate() {
  if (IsSwinging(*body)) return BehaviorTreeStatus::Failure;
  return pausedFlag.Get() ? BehaviorTreeStatus::Success : BehaviorTreeStatus::Failure;
}

}  // namespace vp
