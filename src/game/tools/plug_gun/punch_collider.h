#pragma once

#include "engine/physics/collision.h"
#include "engine/scene/component.h"

namespace vp {

/// A trigger for the mech's boxing glove.
// TODO(tools): notice the glove, and raise the events.
class PunchCollider final : public Component {
 public:
  Event<> OnGloveEnter;
  Event<> OnGloveExit;
  bool fistInside = false;
  /// The glove hit something while it was inside.
  Event<const Collision&> onGloveCollisionAction;

 private:
  VP_DESCRIBED(PunchCollider);
};

}  // namespace vp
