#pragma once

#include "game/shell/menus/transitions/base_transition.h"
#include "game/shell/queue/executable.h"

namespace vp {

/// Covers the view (out) or uncovers it (in).
class TransitionExecutable final : public IExecutable {
 public:
  using Style = Vennport::Transitions::BaseTransition::Style;
  using Args = std::shared_ptr<Vennport::Transitions::TransitionArgs>;

  TransitionExecutable(Style style, Args args, bool isTransitionOut)
      : style(style), args(std::move(args)), isTransitionOut(isTransitionOut) {}

  RoutineHandle Execute() override;
  /// The step, not yet started, for a caller to run within a routine of its own.
  Routine C_Execute() const;

 private:
  Style style;
  Args args;
  bool isTransitionOut;
};

}  // namespace vp
