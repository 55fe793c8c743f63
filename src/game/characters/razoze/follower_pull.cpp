/*
 * Cuts a physics follower's pull to nothing and hands it back in growing shares, one step a frame.
 */
#include "game/characters/razoze/follower_pull.h"

#include "engine/scene/prelude.h"
#include "game/objects/behaviors/move_with_physics.h"

namespace vp {

// Run only one ramp on a follower at a time: the full values are read at the start, and a second
// ramp would take lowered ones for them.
Routine C_RampFollowerPullBack(Ref<MoveWithPhysics> follower, float seconds) {
  follower->SetEnabled(false);
  const float force = follower->_maxForce;
  const float reduction = follower->_reductionFactor;
  const float rotation = follower->rotationStrength;
  const float rotationLimit = follower->_massCounterForMaxRotPerFrame;
  const auto setShare = [&](float share) {
    follower->_maxForce = share * force;
    follower->_reductionFactor = share * reduction;
    follower->rotationStrength = share * rotation;
    follower->_massCounterForMaxRotPerFrame = share * rotationLimit;
  };
  setShare(0.0f);
  follower->SetEnabled(true);
  for (float t = 0.0f; t < seconds; t += Time::Delta()) {
    setShare(t / seconds);
    co_yield Wait::NextFrame();
  }
  // The last share falls short of one, so the saved values are written back. With `seconds` at
  // zero the loop is skipped and this alone restores the pull.
  follower->_maxForce = force;
  follower->_reductionFactor = reduction;
  follower->rotationStrength = rotation;
  follower->_massCounterForMaxRotPerFrame = rotationLimit;
}

}  // namespace vp
