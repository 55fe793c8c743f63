#pragma once

#include <string_view>

#include "engine/scene/component.h"

namespace vp {

class Animator;
class GenericNPCBrain;

/// Passes the triggers of a brain's states on to an animator.
class GenericNPCAnimationController : public Component {
 public:
  void Init(Ref<GenericNPCBrain> brain);
  /// The brain never calls this.
  virtual void UpdateAnimationState() {}
  virtual void SetAnimationTrigger(std::string_view triggerName);

  Ref<Animator> GetAnimator() const { return _animator; }
  Ref<GenericNPCBrain> GetBrain() const { return _brain; }

 protected:
  virtual void OnInit() {}

 private:
  VP_DESCRIBED(GenericNPCAnimationController);

  Ref<Animator> _animator;
  Ref<GenericNPCBrain> _brain;
};

/// For an animator that takes an idle number and a speed in place of triggers.
class DerekNPCAnimationController final : public GenericNPCAnimationController {
 public:
  void UpdateAnimationState() override;
  void SetAnimationTrigger(std::string_view triggerName) override;

 private:
  VP_DESCRIBED(DerekNPCAnimationController);

  void OnInit() override;

  int _idleState = 0;
};

}  // namespace vp
