#pragma once

#include <memory>

#include "engine/scene/transform.h"

namespace vp {

class BaseNpcLocomotion;

/// Keeps walking a character back into the mech's view. Make it with `std::make_shared`.
class StayInPlayersAttentionHelper
    : public std::enable_shared_from_this<StayInPlayersAttentionHelper> {
 public:
  /// Metres that the goal must have moved before the character is sent again.
  static constexpr float NewAttentionPointThreshold = 3.0f;

  explicit StayInPlayersAttentionHelper(Ref<BaseNpcLocomotion> loco) : _locomotion(loco) {}

  /// Does nothing unless `IsMovementActive`.
  void SetStayInPlayersAttention(Vec3 home = {}, float maxDistanceFromHome = Math::kInfinity);
  /// A walk under way goes on.
  void ClearStayInPlayersAttention();
  /// An area that the goal must stay in.
  void SetBoundsCollider(Ref<Collider> collider) { _boundsCollider = collider; }

  static Ref<Transform> GetMechEyeCenter();
  static Vec3 GetWorldPointInMechView(float distanceForward, float yOffset);

  bool IsMovementActive = false;

 private:
  Routine C_StayInPlayersAttention(Vec3 home, float maxDistanceFromHome);
  Vec3 ChooseGoal() const;
  void OnMovementFinished(bool wasSuccess);

  Ref<Collider> _boundsCollider;
  Ref<BaseNpcLocomotion> _locomotion;
  Vec3 _activeGoalPosition;
  RoutineHandle _stayInAttentionCoroutine;
};

}  // namespace vp
