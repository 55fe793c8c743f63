/*
 * Runs a routine that checks about ten times a second whether the character is out of the mech's
 * view, and if so sends it to a point ahead of the eye, kept inside an optional collider. After a
 * successful walk the character is told to look at the eye. New goals are compared with the last
 * one sent, so small moves of the eye do not restart the walk.
 */
#include "game/npc/attention/stay_in_players_attention_helper.h"

#include "engine/physics/collider.h"
#include "engine/scene/prelude.h"
#include "game/mech/hub/vp_mech.h"
#include "game/npc/attention/npc_attention_controller.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/shell/globals/vp_player_globals.h"

namespace vp {
namespace {

// Where the character is wanted, from the mech's eye.
constexpr float kDistanceAhead = 3.0f;
constexpr float kHeightOffset = -2.0f;
// A cosine: 0.5 allows 60 degrees off the eye's forward.
constexpr float kViewThreshold = 0.5f;
constexpr float kCheckInterval = 0.1f;

}  // namespace

Ref<Transform> StayInPlayersAttentionHelper::GetMechEyeCenter() {
  return VPPlayerGlobals::I->mech->eyeCenter;
}

Vec3 StayInPlayersAttentionHelper::GetWorldPointInMechView(float distanceForward, float yOffset) {
  const Transform& eye = *GetMechEyeCenter();
  // The distance follows the eye's pitch, but the offset runs along the world's up: a level eye at
  // height 4, with 3 and -2, gives a point 3 metres ahead at height 2.
  return eye.GetPosition() + eye.GetForward() * distanceForward + Vec3::Up() * yOffset;
}

void StayInPlayersAttentionHelper::SetStayInPlayersAttention(Vec3 home, float maxDistanceFromHome) {
  if (!IsMovementActive) return;
  // Stopped first, so that this helper runs one loop at a time.
  ClearStayInPlayersAttention();
  _stayInAttentionCoroutine = GlobalCoroutineContainer::AddThread(
      C_StayInPlayersAttention(home, maxDistanceFromHome), _locomotion);
}

void StayInPlayersAttentionHelper::ClearStayInPlayersAttention() {
  _stayInAttentionCoroutine.StopIfActive();
  _stayInAttentionCoroutine = nullptr;
}

Vec3 StayInPlayersAttentionHelper::ChooseGoal() const {
  const Vec3 point = GetWorldPointInMechView(kDistanceAhead, kHeightOffset);
  if (!_boundsCollider || _boundsCollider->GetBounds().Contains(point)) return point;
  return _boundsCollider->ClosestPoint(point);
}

Routine StayInPlayersAttentionHelper::C_StayInPlayersAttention(Vec3 home,
                                                               float maxDistanceFromHome) {
  while (true) {
    const Vec3 goal = ChooseGoal();
    const Vec3 chest = _locomotion->GetRoot()->GetPosition() + Vec3::Up();
    if (Distance(_activeGoalPosition, goal) > NewAttentionPointThreshold &&
        !VPMech::IsPointWithinIrisViewpoint(chest, kViewThreshold) &&
        Distance(goal, home) < maxDistanceFromHome) {
      _activeGoalPosition = goal;
      // The callback shares ownership, so the helper is still there if the walk ends after its
      // owner has let go.
      _locomotion->AssignMovementTask(goal, false, [self = shared_from_this()](bool wasSuccess) {
        self->OnMovementFinished(wasSuccess);
      });
    }
    // Yields at least once, without which the outer loop would hang the frame.
    for (float left = kCheckInterval; left > 0.0f; left -= Time::Delta())
      co_yield Wait::NextFrame();
  }
}

void StayInPlayersAttentionHelper::OnMovementFinished(bool wasSuccess) {
  // After a failed walk the look target stays as it was.
  if (wasSuccess) _locomotion->GetLookAt()->SetTarget(GetMechEyeCenter());
}

}  // namespace vp
