#pragma once

#include "game/objects/doors/vp_door.h"
#include "game/shell/scenes/resettable.h"

namespace vp {

/// A door with one leaf that swings a quarter turn about its local up axis. A reset locks it.
class LockerRoomDoor final : public VPDoor, public IResettable {
 public:
  void DoReset() override { SetLocked(true); }
  bool ResetIgnoresCheckpoints() const override { return false; }

 private:
  VP_DESCRIBED(LockerRoomDoor);

  void SetOpenAmount(float amount) override;

  Ref<Transform> doorTransform;
};

}  // namespace vp
