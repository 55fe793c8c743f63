/*
 * Loads the input objects before each test body and lets tests name hands and intents without
 * their scope.
 */
#pragma once

#include "engine/xr/simulated_headset.h"
#include "game/shell/input/vp_input.h"
#include "support/world_test.h"

namespace vp {

/// The bundled input objects, with the headset input active.
class InputFixture : public WorldTest {
 protected:
  using enum VPInput::Intent;
  using enum VPInput::Hand;
  using Intents = std::vector<VPInput::Intent>;

  InputFixture() { LoadObjects(R"({"name": "Input", "template": "@templates/shell/input"})"); }

  // Asks whichever input is the current instance. The result keeps the order of EnumValues, which
  // expected lists must follow.
  static Intents Held(VPInput::Hand hand) {
    Intents held = EnumValues<VPInput::Intent>();
    std::erase_if(held,
                  [hand](VPInput::Intent intent) { return !VPInput::GetButton(intent, hand); });
    return held;
  }

  SimulatedHeadset& headset = SimulatedHeadset::Get();
};

}  // namespace vp
