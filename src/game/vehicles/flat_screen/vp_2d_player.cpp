/*
 * Places the flat-screen player and aims its pointer. The character controller is off while the
 * base class moves the rig, and on afterwards whatever it was before; the pointer ignores the hand
 * and takes the eye's pose.
 */
#include "game/vehicles/flat_screen/vp_2d_player.h"

#include "engine/physics/character_controller.h"
#include "engine/scene/prelude.h"
#include "game/vehicles/flat_screen/vp_2d_data_body_controller.h"

namespace vp {

VP_DESCRIBE(VP2DPlayer, VPPlayer) { VP_FIELDS(_2dDatabodyController); }

void VP2DPlayer::SetPlayerTransform(Vec3 newPos, Quat newRot, bool shouldCancelOutTrackingOffset,
                                    bool cancelRotOffset) {
  _2dDatabodyController->SetEnabled(false);
  VPPlayer::SetPlayerTransform(newPos, newRot, shouldCancelOutTrackingOffset, cancelRotOffset);
  _2dDatabodyController->SetEnabled(true);
}

VPTransform VP2DPlayer::GetPointerTransform(VPInput::Hand) const {
  return *_2dDatabodyController->FindComponent<VP2DDataBodyController>()->GetEye();
}

}  // namespace vp
