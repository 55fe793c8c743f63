#pragma once

#include "game/story/sequences/sequence_hooks.h"
#include "game/story/tasks/all_taks_enum.h"

namespace vp {

/// Lists a task when the sequence on its object finishes, and again when its scene comes up with
/// that seen. For a level that has no code of its own to do so.
class SequenceTaskGiver final : public BaseSequenceEventListener {
 private:
  VP_DESCRIBED(SequenceTaskGiver);

  void WhenStarted() override;
  void OnSequenceStarted() override {}
  void OnSequenceAborted() override {}
  void OnSequenceCompleted() override;

  AllTaksEnum task{};
};

}  // namespace vp
