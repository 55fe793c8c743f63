#pragma once

#include <vector>

#include "engine/scene/transform.h"
#include "game/core/routines/global_coroutine_container.h"

namespace vp {

class AcolyteNPC;
class Animator;

/// A drumming acolyte.
class AcolyteDrumController final : public Component {
 public:
  enum class AcolyteDrumState { Idle, DrumLoop, DrumOnce };

  void SetAnimation(AcolyteDrumState state);
  // Delayed, each waits a random time up to `possibleSec` first.
  void PlayDrumOnce(bool delayed, float possibleSec);
  void PlayDrumsLoop(bool delayed, float possibleSec);
  void AcolytesDrumIdle(bool delayed, float possibleSec);
  RoutineHandle DelayedAnimation(AcolyteDrumState state, float delayTime);
  /// At once; the time is not used.
  void TurningToLookAt(Ref<Transform> lookAt, float timeToLook);

 private:
  VP_DESCRIBED(AcolyteDrumController);

  void Play(AcolyteDrumState state, bool delayed, float possibleSec);
  Routine C_DelayedAnimation(AcolyteDrumState state, float delayTime);

  Ref<Animator> animator;
  Ref<AcolyteNPC> drumNPCAcolyte;
};
VP_ENUM(AcolyteDrumController::AcolyteDrumState, Idle, DrumLoop, DrumOnce);

/// Commands the drummers below it, so that each falls in after its own short delay.
class AcolyteGroupDrumController final : public Component {
 public:
  void AllDrumsAcolyteIdle();
  void AllDrumsAcolyteDrumLoop();
  void AllDrumsAcolytePlayOnce();

 private:
  VP_DESCRIBED(AcolyteGroupDrumController);

  static constexpr float k_staggerBound = 1.0f;  // seconds

  void WhenEnabled() override;
  void WhenStarted() override;
  void AllDrums(AcolyteDrumController::AcolyteDrumState state);

  std::vector<Ref<AcolyteDrumController>> drumAcolytes;
};

}  // namespace vp
