#pragma once

#include "game/story/moments/base_sequence_moment.h"

// Moments that hold a tree until the player does something. A `_whileWaitingMoment` is optional: it
// starts with the wait and is stopped at its end.

namespace vp {

class MechCollisionTrigger;
class TransformProvider;

/// Waits for the data body to enter a trigger; one that is inside already is not noticed. Once it
/// has entered, later runs end at once.
class WaitForPlayerInTriggerSequenceMoment final : public BaseSequenceMoment {
 private:
  VP_DESCRIBED(WaitForPlayerInTriggerSequenceMoment);

  Routine C_RunMoment() override;
  void WhenTriggerEntered(Collider& other) override;

  Ref<Collider> _triggerCollider;
  Ref<BaseSequenceMoment> _whileWaitingMoment;

  bool _playerInTrigger = false;
};

class WaitForMechInTriggerSequenceMoment final : public BaseSequenceMoment {
 private:
  VP_DESCRIBED(WaitForMechInTriggerSequenceMoment);

  Routine C_RunMoment() override;

  Ref<MechCollisionTrigger> _trigger;
};

/// Ends in the frame after two things have come within a distance of each other.
class WaitUntilCloseSequenceMoment final : public BaseSequenceMoment {
 private:
  VP_DESCRIBED(WaitUntilCloseSequenceMoment);

  Routine C_RunMoment() override;

  Ref<TransformProvider> _objA;
  Ref<TransformProvider> _objB;
  float _minimumDistance = 0.0f;
  Ref<BaseSequenceMoment> _whileWaitingMoment;
};

/// Waits until the player has looked at a collider, which it keeps at the goal, or for a time-out.
class WaitForPlayersAttentionSequenceMoment final : public BaseSequenceMoment {
 private:
  VP_DESCRIBED(WaitForPlayersAttentionSequenceMoment);

  Routine C_RunMoment() override;

  Ref<Collider> _lookAtCollider;
  Ref<TransformProvider> _goalTransform;
  float _attentionLength = 0.3f;
  float _maxDistance = 10.0f;
  float _timeoutDuration = 8.0f;
  Ref<BaseSequenceMoment> _whileWaitingMoment;
};

}  // namespace vp
