/*
 * A sculpture's brain is followed through startle, chase, attack and death, and its breakable
 * targets are tested with a thrown stone. The startle and death tests call the brain directly,
 * while the chases need a walkable court, an agent and a locomotion component to carry them out.
 * State is read straight after a call where the change is immediate, and after some time where the
 * brain has to run. Event counters check that a death or an attack is announced exactly once.
 */
#include "game/enemies/sculptures/brains/sculpture_brain.h"
#include "engine/physics/rigid_body.h"
#include "game/npc/locomotion/npc_locomotion.h"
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
  // The states at 1.9 s and 2.1 s enclose a startle of about 2 s.
  RunSeconds(1.9f);
  EXPECT_EQ(brain->GetState(), State::Startle);
  RunSeconds(0.2f);
  EXPECT_NE(brain->GetState(), State::Startle);

  // Three targets allow three hits: two leave 1, and the third kills.
  brain->SculptureDamage();
  brain->SculptureDamage();
  EXPECT_EQ(brain->GetDamageLeft(), 1);
  brain->SculptureDamage();
  EXPECT_EQ(brain->GetState(), State::Dead);
  // Dead is a passing state: after two frames the brain has announced the death, come to rest in
  // NotMoving and disabled itself.
  RunFrames(2);
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(brain->GetState(), State::NotMoving);
  EXPECT_FALSE(brain->IsEnabled());
}

// A chase walks to a point near the mech, and arrived within reach there, it attacks.
TEST_F(SculptureBrainTest, AChaseThatArrivesNearTheMechEndsInAnAttack) {
  // The slab is 1 m thick and centred at -0.5, so its top lies at y = 0, where the chaser stands.
  // The court must reach close to the mech, because the chase heads for a point near it.
  BootWith(R"({"name": "Chase court", "position": [0, 0, 8], "children": [
      {"name": "Chase paving", "components": {"NavSurface": {}}, "children": [
        {"name": "Chase slab", "position": [0, -0.5, 0], "layer": "ExteriorFixed", "static": true,
         "components": {"BoxCollider": {"size": [30, 1, 30]}}}]},
      {"name": "Chaser", "position": [0, 0, 6], "components": {
        "NavAgent": {"radius": 0.4, "height": 2, "speed": 6, "stoppingDistance": 0.2},
        "NpcLocomotion": {"agent": ".", "meshPivot": "Pivot"},
        "SculptureBrain": {"navigator": ".", "_SculpState": "FindPlayer"}},
       "children": [{"name": "Pivot"}]}]})");
  const Ref<SculptureBrain> brain = Find<SculptureBrain>("Chase court/Chaser");
  int attacks = 0;
  brain->attackEvent.Add(*brain, [&] { ++attacks; });
  RunFrames(2);
  EXPECT_EQ(brain->GetState(), State::ChasingMech);
  // The wait ends as soon as the attack state appears, so the count below shows that the event has
  // already been raised by then.
  ASSERT_TRUE(RunUntil([&] { return brain->GetState() == State::Attacking; }, 15));
  EXPECT_EQ(attacks, 1);
}

// The give-up is measured from the point near the mech that the chase set out for: a chase on a
// court far from the mech, cut short where it stands, stops the chasing for good.
TEST_F(SculptureBrainTest, AChaseCutShortFarFromItsPointNearTheMechGivesUp) {
  BootWith(R"({"name": "Far court", "position": [60, 0, 60], "children": [
      {"name": "Paving", "components": {"NavSurface": {}}, "children": [
        {"name": "Slab", "position": [0, -0.5, 0], "layer": "ExteriorFixed", "static": true,
         "components": {"BoxCollider": {"size": [20, 1, 20]}}}]},
      {"name": "Chaser", "position": [5, 0, 5], "components": {
        "NavAgent": {"radius": 0.4, "height": 2, "speed": 6, "stoppingDistance": 0.2},
        "NpcLocomotion": {"agent": ".", "meshPivot": "Pivot"},
        "SculptureBrain": {"navigator": ".", "_SculpState": "FindPlayer"}},
       "children": [{"name": "Pivot"}]}]})");
  // The chaser stands at x = 65, z = 65 on a court that spans 50 to 70 on both axes, so it is
  // still far from its goal when the move is cancelled.
  const Ref<SculptureBrain> brain = Find<SculptureBrain>("Far court/Chaser");
  int attacks = 0;
  brain->attackEvent.Add(*brain, [&] { ++attacks; });
  RunFrames(2);
  ASSERT_EQ(brain->GetState(), State::ChasingMech);
  // No frame runs before the next check, so the brain must change state inside the cancellation
  // itself. The second of running that follows gives it the chance to start another chase, which
  // it must not take.
  Find<NpcLocomotion>("Far court/Chaser")->CancelTask();
  EXPECT_EQ(brain->GetState(), State::StopChasing) << "the failed move is heard at once";
  RunSeconds(1.0f);
  EXPECT_EQ(brain->GetState(), State::StopChasing) << "no new chase";
  EXPECT_EQ(attacks, 0);
}

TEST_F(SculptureBrainTest, ATargetShattersOnlyWhenHitFasterThanTenMetresASecond) {
  // Each speed gets a freshly booted scene, so the second throw meets an unbroken plate.
  for (const auto& [speed, shatters] : {std::pair{9.9f, false}, std::pair{11.0f, true}}) {
    BootWith(R"({"name": "Plate", "position": [70, 2, 70], "layer": "ExteriorDynamic",
        "components": {"RigidBody": {"isKinematic": true}, "BoxCollider": {"size": [1, 1, 0.2]},
          "Target": {"targetIntact": "."}}},
      {"name": "Stone", "position": [70, 2, 68], "layer": "ExteriorDynamic",
        "components": {"RigidBody": {"useGravity": false}, "SphereCollider": {"radius": 0.1}}})");
    // Without gravity the stone keeps its height and speed. It has 1.8 m to cover from its surface
    // to the plate's, about 0.18 s at 9.9 m/s, so 0.5 s is enough for the hit in both cases.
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

  // The order matters: the only target is gone before the startle arrives, and the startle must
  // not replace Dead.
  brain->SculptureDamage();
  brain->OnSculptureStartle();
  EXPECT_EQ(brain->GetState(), State::Dead);
  // Longer than a startle lasts, so one that had wrongly taken hold would have run out and shown
  // in the final state.
  RunSeconds(2.5f);
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(brain->GetState(), State::NotMoving);
  EXPECT_FALSE(brain->IsEnabled());
}

}  // namespace
}  // namespace vp
