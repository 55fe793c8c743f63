#pragma once

#include "engine/scene/component.h"

namespace vp {

/// A locker of the spa.
// TODO(spa): open, close, rattle and reset it.
class LockerBehaviour final : public Component {
 public:
  bool detachableDoor = false;
  bool doorDetached = false;
  Event<> OnOpenLocker;

 private:
  VP_DESCRIBED(LockerBehaviour);
};

}  // namespace vp
