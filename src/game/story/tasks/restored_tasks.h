#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "game/story/tasks/all_taks_enum.h"

namespace vp {

/// Lists the tasks that are open on a stretch of the story as its level comes up, at the top of
/// the to-do list in their order and without a sound, as a chapter's save manager restores them.
/// For a level that has no code of its own to do so.
class RestoredTasks final : public Component {
 private:
  VP_DESCRIBED(RestoredTasks);

  void WhenStarted() override;

  std::vector<AllTaksEnum> tasks;
};

}  // namespace vp
