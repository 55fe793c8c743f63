#pragma once

#include "game/enemies/robots/turret/owl_eye_base.h"

namespace vp {

/// The older eye of the turret, without ears. Its looks expire on game time, which runs on while
/// the game is paused.
class TurretEye final : public OwlEyeBase {
 private:
  VP_DESCRIBED(TurretEye);

  float Now() const override;
};

}  // namespace vp
