#pragma once

#include "engine/scene/component.h"
#include "game/dialogue/dialogue_fwd.h"

namespace vp {

class Animator;

/// A point of interest that the companions fly to and react at.
class RazozeWonderPoints final : public Component {
 public:
  Ref<Transform> lookPos;  ///< Optional: what she faces on her way there.
  Ref<Animator> animator;  ///< Optional: hears "RazozeReact" when she arrives.
  Ref<VPBarkContainer> bark;
  /// Only the follow zone uses it; wandering never does.
  bool onlyForFollowPlayer = false;
  /// Set on arrival; a visited point is not wandered to again.
  bool hasVisited = false;

  void ReactToRazoze();

 private:
  VP_DESCRIBED(RazozeWonderPoints);
};

}  // namespace vp
