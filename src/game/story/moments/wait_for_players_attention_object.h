#pragma once

#include "engine/scene/routine.h"

namespace vp {

class Collider;
class Transform;

/// Tests whether the player's gaze has rested on a collider. Only things on the collider's own
/// layer can hide it. The test activates the collider, and keeps it at the goal if there is one.
class WaitForPlayersAttentionObject {
 public:
  WaitForPlayersAttentionObject() = default;
  WaitForPlayersAttentionObject(Ref<Collider> lookAtCollider, float attentionLength,
                                float maxDistance, float timeoutDuration,
                                Ref<Transform> goalTransform);

  /// To be called once a frame: each call advances the timers. Also true after the time-out.
  bool HasPlayerGivenAttention() { return HasPlayerGivenAttention(_attentionLength); }
  bool HasPlayerGivenAttention(float attentionLength);
  void ResetTimers();

  /// Ends with the attention or the time-out. It counts on a copy, with timers of its own.
  RoutineHandle WaitForPlayersAttention(Ref<Component> routineOwner) const;

 private:
  VP_DESCRIBED(WaitForPlayersAttentionObject);

  static Routine C_Wait(WaitForPlayersAttentionObject test);
  void ActivateCollider() const;
  void Step();
  bool IsLookedAt() const;
  bool HasTimedOut() const { return _timeoutDuration > 0.0f && _timeoutTimer > _timeoutDuration; }

  Ref<Collider> _lookAtCollider;
  float _attentionLength = 0.3f;  // seconds without a break
  float _maxDistance = 10.0f;
  Ref<Transform> _goalTransform;
  float _timeoutDuration = -1.0f;  // seconds; none unless positive

  float _attentionTimer = 0.0f;
  float _timeoutTimer = 0.0f;
};

}  // namespace vp
