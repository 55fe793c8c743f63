#include "game/vehicles/flat_screen/vp_2d_player.h"

#include "engine/physics/character_controller.h"
#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(VP2DPlayer, VPPlayer) { VP_FIELDS(_2dDatabodyController); }

void VP2DPlayer::SetPlayerTransform(Vec3 newPos, Quat newRot, bool shouldCancelOutTrackingOffset,
                                    bool cancelRotOffset) {
  _2dDatabodyController->SetEnabled(false);
  VPPlayer::SetPlayerTransform(newPos, newRot, shouldCancelOutTrackingOffset, cancelRotOffset);
  _2dDatabodyController->SetEnabled(true);
}

}  // namespace vp
