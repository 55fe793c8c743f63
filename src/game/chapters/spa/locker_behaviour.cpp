#include "game/chapters/spa/locker_behaviour.h"

#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(LockerBehaviour, Component) { VP_FIELDS(detachableDoor, doorDetached, OnOpenLocker); }

}  // namespace vp
