#pragma once

#include <cmath>
#include <string>

#include "game/enemies/bosses/boardmech/body/board_mech_body.h"
#include "support/game_test.h"

namespace vp {

/// The boss's template at (40, 0, 0), facing +z, over a floor that counts as its ground.
class BoardMechRigTest : public GameTest {
 protected:
  static constexpr Vec3 kPosition{40.0f, 0.0f, 0.0f};

  void SetUp() override { Boot(); }

  void Boot(std::string extra = {}) {
    BootWith(fmt::format(
        R"({{"name": "Mech arena floor", "position": [40, -0.5, 0], "layer": "ExteriorFixed",
            "components": {{"BoxCollider": {{"size": [160, 1, 160]}}}}}},
          {{"name": "Boss under test", "template": "@templates/enemies/bosses/board_mech",
            "position": [40, 0, 0],
            "components": {{"BoardMechBody": {{"groundColliders": ["#Mech arena floor:BoxCollider"]}}}}}}{})",
        extra));
    body = Find<BoardMechBody>("Boss under test");
    RunFrames(2);
  }

  /// Every blend amount, which the routines must keep finite.
  bool AmountsAreFinite() const {
    for (const float amount : {body->PosedAmount, body->AssembledAmount, body->SwingProgress,
                               body->StunnedAmount, body->StunnedPoseProgress}) {
      if (!std::isfinite(amount)) return false;
    }
    return body->Head()->GetRotation().IsFinite();
  }

  Ref<BoardMechBody> body;
};

}  // namespace vp
