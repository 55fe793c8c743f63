/*
 * Sends a ball through a trigger box twice and checks which impact type each entry reports and how
 * many exits are counted.
 */
#include "engine/physics/rigid_body.h"
#include "game/core/components/contacts/object_trigger.h"
#include "support/world_test.h"

namespace vp {
namespace {

using ContactRelaysTest = WorldTest;
using ImpactType = ObjectTrigger::ImpactType;

TEST_F(ContactRelaysTest, AnObjectTriggerClassesEntriesBySpeed) {
  LoadObjects(R"(
      {"name": "Gate", "components": {"BoxCollider": {"isTrigger": true}, "ObjectTrigger": {}}},
      {"name": "Ball", "position": [-1.5, 0, 0],
       "components": {"SphereCollider": {}, "RigidBody": {"useGravity": false}}})");
  const auto gate = Find<ObjectTrigger>("Gate");
  std::vector<ImpactType> entries;
  int exits = 0;
  gate->OnAnyTriggerEnter.Add(*gate,
                              [&](auto&, auto&, ImpactType type) { entries.push_back(type); });
  gate->OnAnyTriggerExit.Add(*gate, [&] { ++exits; });

  // With half-widths of 0.5 each, the two overlap while |x| < 1. At speed 3 the ball goes from
  // -1.5 to 1.5, one entry and one exit; at -1.5 it comes back to 0 and stays inside, hence two
  // entries but one exit.
  Find<RigidBody>("Ball")->SetVelocity({3.0f, 0.0f, 0.0f});
  RunSeconds(1.0f);
  Find<RigidBody>("Ball")->SetVelocity({-1.5f, 0.0f, 0.0f});
  RunSeconds(1.0f);
  EXPECT_EQ(entries, (std::vector{ImpactType::Thrown, ImpactType::Given}));
  EXPECT_EQ(exits, 1);
}

}  // namespace
}  // namespace vp
