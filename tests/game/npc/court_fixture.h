#pragma once

#include "engine/scene/prelude.h"
#include "game/npc/body/vp_npc.h"
#include "game/npc/locomotion/npc_locomotion.h"
#include "support/player_test.h"

namespace vp {

/// A paved court, 20 m square, whose middle is at `kCourt`. The character "Rambler" stands there.
class CourtTest : public PlayerTest {
 protected:
  static constexpr Vec3 kCourt{30.0f, 0.0f, 0.0f};

  /// The objects are placed relative to the middle. `components` override the character's.
  void Boot(std::string_view objectsJson, std::string_view components = {},
            std::string_view kind = "character") {
    BootWith(fmt::format(R"({{"name": "Test court", "position": [30, 0, 0], "children": [
      {{"name": "Court mesh", "components": {{"NavSurface": {{}}}}, "children": [
        {{"name": "Court slab", "position": [0, -0.5, 0], "layer": "ExteriorFixed", "static": true,
          "components": {{"BoxCollider": {{"size": [20, 1, 20]}}}}}}]}},
      {{"name": "Rambler", "template": "@templates/npc/{}", "components": {{{}}}}}, {}]}})",
                         kind, components, objectsJson));
    npc = Find<VPNpc>("Rambler");
    legs = npc->locomotion;
  }

  static Vec3 PlaceOf(std::string_view name) { return Find(name)->GetTransform()->GetPosition(); }
  bool RunUntilIdle() const {
    return RunUntil([&] { return !legs->HasTask(); }, 20.0f);
  }
  /// Whether the character has stopped as near to the point as it ever goes.
  testing::AssertionResult StandsAt(Vec3 point) const {
    return IsNear(legs->GetRoot()->GetPosition(), point, legs->StoppingDistance);
  }
  /// A task's callback, which adds to `outcomes`.
  BaseNpcLocomotion::FinishCallback Record() {
    return [this](bool wasSuccess) { outcomes.push_back(wasSuccess); };
  }

  Ref<VPNpc> npc;
  Ref<BaseNpcLocomotion> legs;
  std::vector<bool> outcomes;
};

}  // namespace vp
