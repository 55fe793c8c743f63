#pragma once

#include "game/mech/player/vp_player.h"

namespace vp {

class CharacterController;

/// The player's rig on a flat screen, whose root is a character controller.
class VP2DPlayer final : public VPPlayer {
 public:
  using VPPlayer::SetPlayerTransform;
  void SetPlayerTransform(Vec3 newPos, Quat newRot, bool shouldCancelOutTrackingOffset,
                          bool cancelRotOffset = false) override;
  /// Both hands point from the eye, through the aim dot.
  VPTransform GetPointerTransform(VPInput::Hand hand) const override;

 private:
  VP_DESCRIBED(VP2DPlayer);

  Ref<CharacterController> _2dDatabodyController;
};

}  // namespace vp
