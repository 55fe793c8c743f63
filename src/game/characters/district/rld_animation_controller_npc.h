#pragma once

#include "engine/scene/component.h"

namespace vp {

class Animator;

/// Drives a citizen's animator through its four triggers.
class RLDAnimationControllerNPC final : public Component {
 public:
  enum class NpcState { Idle, Startle, Walk, Run, None };

  /// Without an animator, and for None, nothing happens.
  void SetAnimation(NpcState state);
  void StartleNow() { SetAnimation(NpcState::Startle); }
  NpcState GetAnimationState() const { return animationState; }

 private:
  VP_DESCRIBED(RLDAnimationControllerNPC);

  NpcState animationState = NpcState::None;
  Ref<Animator> animator;
};
VP_ENUM(RLDAnimationControllerNPC::NpcState, Idle, Startle, Walk, Run, None);

}  // namespace vp
