/*
 * Passes the open amount on to the base door and then turns the leaf by it, so that 0.5 gives 45
 * degrees.
 */
#include "game/objects/doors/locker_room_door.h"

#include "engine/scene/prelude.h"

namespace vp {
namespace {

constexpr float kOpenAngle = 90.0f;

}  // namespace

VP_DESCRIBE(LockerRoomDoor, VPDoor) {
  VP_FIELDS(doorTransform);
  VP_OPERATIONS(DoReset);
}

void LockerRoomDoor::SetOpenAmount(float amount) {
  VPDoor::SetOpenAmount(amount);
  doorTransform->SetLocalEuler({0.0f, kOpenAngle * amount, 0.0f});
}

}  // namespace vp
