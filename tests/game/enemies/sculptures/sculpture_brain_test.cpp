#include "game/enemies/sculptures/brains/sculpture_brain.h"
#include "engine/physics/rigid_body.h"
#include "support/game_test.h"

namespace vp {
namespace {

using SculptureBrainTest = GameTest;
using State = SculptureBrain::State;

TEST_F(SculptureBrainTest, AStartleLastsItsTimeAndTheThirdShatteredTargetKills) {
  BootWith(R"({"name": "Sculpture", "position": [70, 0, 70], "components": {"SculptureBrain": {
      "targets": ["A", "B", "C"], "_SculpState": "StopChasing"}},
      "children": [{"name": "A"}, {"name": "B"}, {"name": "C"}]})");
  const Ref<SculptureBrain> brain = Find<SculptureBrain>("Sculpture");
  int deaths = 0;
  brain->deathEvent.Add(*brain, [&] { ++deaths; });

  brain->OnSculptureStartle();
  RunSeconds(1.9f);
  EXPECT_EQ(brain->GetState(), State::Startle);
  RunSeconds(0.2f);
  EXPECT_NE(brain->GetState(), State::Startle);

  brain->SculptureDamage();
  brain->SculptureDamage();
  EXPECT_EQ(brain->GetDamageLeft(), 1);
  brain->SculptureDamage();
  EXPECT_EQ(brain->GetState(), State::Dead);
  RunFrames(2);
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(brain->GetState(), State::NotMoving);
  EXPECT_FALSE(brain->IsEnabled());
}

TEST_F(SculptureBrainTest, ATargetShattersOnlyWhenHitFasterThanTenMetresASecond) {
  for (const auto& [speed, shatters] : {std::pair{9.9f, false}, std::pair{11.0f, true}}) {
    BootWith(R"({"name": "Plate", "position": [70, 2, 70], "layer": "ExteriorDynamic",
        "components": {"RigidBody": {"isKinematic": true}, "BoxCollider": {"size": [1, 1, 0.2]},
          "Target": {"targetIntact": "."}}},
      {"name": "Stone", "position": [70, 2, 68], "layer": "ExteriorDynamic",
        "components": {"RigidBody": {"useGravity": false}, "SphereCollider": {"radius": 0.1}}})");
    Find<RigidBody>("Stone")->SetVelocity({0, 0, speed});
    RunSeconds(0.5f);
    EXPECT_EQ(Find<Target>("Plate")->IsBroken(), shatters) << speed;
  }
}

// A punch that shatters the last target is also a startle, delivered after the shattering.
TEST_F(SculptureBrainTest, AStartleAfterTheKillingHitLeavesItDead) {
  BootWith(R"({"name": "Sculpture", "position": [70, 0, 70], "components": {"SculptureBrain": {
      "targets": ["A"], "_SculpState": "Attacking"}}, "children": [{"name": "A"}]})");
  const Ref<SculptureBrain> brain = Find<SculptureBrain>("Sculpture");
  int deaths = 0;
  brain->deathEvent.Add(*brain, [&] { ++deaths; });

  brain->SculptureDamage();
  brain->OnSculptureStartle();
  EXPECT_EQ(brain->GetState(), State::Dead);
  RunSeconds(2.5f);
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(brain->GetState(), State::NotMoving);
  EXPECT_FALSE(brain->IsEnabled());
}

}  // namespace
}  // namespace vp
