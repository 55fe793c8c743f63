#pragma once

#include "game/objects/object/vp_object_behavior.h"

namespace vp {

/// Something that sits fixed in the world until the claw yanks it loose.
// TODO(topiary): start rooted, and come loose when the claw pulls upward.
class RootableObjectBehavior : public VPObjectBehavior {
 public:
  enum class BushState { Rooted = 0, Detached = 1 };

  BushState currentBushState = BushState::Rooted;

  /// Fixes a detached one where it is.
  void Root();

 private:
  VP_DESCRIBED(RootableObjectBehavior);
};
VP_ENUM(RootableObjectBehavior::BushState, Rooted, Detached);

}  // namespace vp
