#pragma once

#include "engine/scene/asset.h"
#include "engine/scene/event.h"

namespace vp {

/// Wired events as an asset, for an action's object argument. The game itself raises none of them.
class DialogueActionEventObj final : public Asset {
 public:
  std::vector<Event<>> Events;

 private:
  VP_DESCRIBED(DialogueActionEventObj);
};

}  // namespace vp
