#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "game/core/math/min_max_range.h"

namespace vp {

class AnimationClip;
class Animator;

/// One of the arena's spectators: one of its bodies shown, idling or rowdy, changing its animation
/// every couple of seconds.
class LarvaeArenaCrowdMember final : public Component {
 public:
  enum class State { Idle = 0, Rowdy = 1 };

  /// Chooses an animation of the new state at once.
  void SetState(State newState);
  void ChooseNewAnimation();
  State GetState() const { return state; }

 private:
  VP_DESCRIBED(LarvaeArenaCrowdMember);

  void WhenWoken() override;
  void EveryFrame() override;

  std::vector<Ref<SceneObject>> bodyVariants;
  Ref<Animator> animator;
  std::vector<Ref<AnimationClip>> idleAnimations;
  std::vector<Ref<AnimationClip>> rowdyAnimations;
  MinMaxRange animChangeInterval{1.8f, 2.5f};  // seconds

  State state = State::Idle;
  float changeAnimCountdown = 0.0f;  // seconds
  std::vector<int> idleHashes;       // of the clips' names, as animator states
  std::vector<int> rowdyHashes;
};
VP_ENUM(LarvaeArenaCrowdMember::State, Idle, Rowdy);

}  // namespace vp
