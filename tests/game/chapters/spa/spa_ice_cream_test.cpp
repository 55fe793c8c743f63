#include "engine/physics/collision.h"
#include "engine/physics/rigid_body.h"
#include "game/chapters/spa/derud/ice_cream.h"
#include "game/chapters/spa/derud/ice_cream_machine.h"
#include "game/objects/hands/mind_hand_tool.h"
#include "game/objects/object/vp_object.h"
#include "support/player_test.h"

namespace vp {
namespace {

// A machine high over the floor, so that its scoops splat, and a cone held still far from it.
constexpr char kCart[] = R"(
  {"name": "Machine", "position": [20, 4, 0], "components": {"IceCreamMachine": {
     "iceCreamPrefab": "@templates/spa/ice_cream_scoop", "iceCreamObjectRoot": ".",
     "emitPoint": "Emit", "emitForce": 1}}, "children": [{"name": "Emit"}]},
  {"name": "Held cone", "template": "@templates/spa/ice_cream_cone", "position": [-20, 2, 0],
   "components": {"RigidBody": {"isKinematic": true, "useGravity": false}}})";

// Five loose scoops, far from any machine, lying on a shelf.
constexpr char kScoops[] = R"(
  {"name": "Shelf", "position": [-20, 0.5, 6], "scale": [4, 1, 1], "layer": "Default",
   "components": {"BoxCollider": {}}},
  {"name": "Scoop 0", "template": "@templates/spa/ice_cream_scoop", "position": [-21.5, 1.1, 6]},
  {"name": "Scoop 1", "template": "@templates/spa/ice_cream_scoop", "position": [-21, 1.1, 6]},
  {"name": "Scoop 2", "template": "@templates/spa/ice_cream_scoop", "position": [-20.5, 1.1, 6]},
  {"name": "Scoop 3", "template": "@templates/spa/ice_cream_scoop", "position": [-20, 1.1, 6]},
  {"name": "Scoop 4", "template": "@templates/spa/ice_cream_scoop", "position": [-19.5, 1.1, 6]})";

// A dispenser of one cone that calls it back when empty.
constexpr char kDispenser[] = R"(
  {"name": "Dispenser", "position": [0, 1, 1], "components": {"ConeDispenser": {
     "cones": ["Only cone"], "dispenserPoint": ".", "moveDistance": 0.1, "respawnAtZeroCones": true}},
   "children": [{"name": "Only cone", "template": "@templates/spa/ice_cream_cone"}]})";

class SpaIceCreamTest : public PlayerTest {
 protected:
  static Ref<IceCream> Scoop(int index) { return Find<IceCream>(fmt::format("Scoop {}", index)); }
  static Ref<IceCreamCone> Cone() { return Find<IceCreamCone>("Held cone"); }
  /// Stacks the first `count` scoops on the held cone, past their cooldown.
  static void Stack(int count) {
    for (int k = 0; k < count; ++k) {
      Scoop(k)->detachCooldown = 0.0f;
      Scoop(k)->AttachToCone(Cone());
    }
  }
  static Collision Knock(float speed) {
    Collision knock;
    knock.collider = Find<Collider>("Shelf");
    knock.relativeVelocity = Vec3(speed, 0.0f, 0.0f);
    knock.contactCount = 1;
    return knock;
  }
  static Ref<MindHandTool> Hand() { return Player().AllDataHands.at(0).As<MindHandTool>(); }
};

TEST_F(SpaIceCreamTest, TheMachineDropsTenThenFiveScoopsOneASecondAndTakesBackThoseThatMelt) {
  BootWith(kCart);
  const Ref<IceCreamMachine> machine = Find<IceCreamMachine>("Machine");
  const size_t early = machine->GetScoops().size();
  EXPECT_GE(early, 1u) << "the first at once";
  RunSeconds(5.0f);
  EXPECT_NEAR(static_cast<double>(machine->GetScoops().size()), static_cast<double>(early + 5), 1.0)
      << "one a second";
  RunSeconds(14.0f);
  ASSERT_EQ(machine->GetScoops().size(), 15u) << "and no more";
  for (size_t k = 0; k < 15; ++k) {
    EXPECT_EQ(machine->GetScoops()[k]->GetBaseObjSafe()->isConsumable, k < 10) << k;
  }

  // Dropped from on high, every scoop splats on the floor and comes back to the emit point.
  const Ref<IceCream> scoop = machine->GetScoops().front();
  scoop->SetFlavour(2);
  scoop->GetTransform()->SetPosition({20, 0.3f, 3});
  ASSERT_TRUE(RunUntil([&] { return scoop->IsMelting(); }, 3.0f));
  ASSERT_TRUE(RunUntil([&] { return !scoop->IsMelting(); }, 1.0f));
  EXPECT_GT(scoop->GetTransform()->GetPosition().y, 3.0f) << "back at the machine at once";
  EXPECT_EQ(scoop->flavour, 2) << "with its flavour";
  EXPECT_EQ(machine->GetScoops()[12]->GetBaseObjSafe()->isConsumable, false)
      << "a melt leaves the vacuum's rule as it was";

  scoop->SetFlavour(7);
  EXPECT_EQ(scoop->flavour, 2) << "an index past the colours takes the last";
}

TEST_F(SpaIceCreamTest, AStackFallsFromTheFirstScoopThatStretchesTooFarUpward) {
  BootWith(std::string(kCart) + "," + kScoops);
  RunFrames(2);
  Stack(5);
  ASSERT_EQ(Cone()->scoops.size(), 5u);
  RunSeconds(0.3f);
  EXPECT_EQ(Cone()->scoops.size(), 5u) << "a short straight stack holds";
  EXPECT_TRUE(Scoop(4)->attachedToCone);
  EXPECT_FALSE(Scoop(4)->GetBaseObjSafe()->isConsumable) << "the vacuum cannot take it";

  // Stretched far up, the gap between the second and third scoops is the first too wide.
  Transform& target = *Cone()->scoopSplineTarget;
  target.SetPosition(Cone()->scoopAnchor->GetPosition() + Vec3(0, 31, 0));
  RunFrames(3);
  ASSERT_EQ(Cone()->scoops.size(), 2u);
  EXPECT_EQ(Cone()->scoops[0], Scoop(0));
  EXPECT_EQ(Cone()->scoops[1], Scoop(1));
  for (int k = 2; k < 5; ++k) {
    EXPECT_FALSE(Scoop(k)->attachedToCone) << k;
    EXPECT_TRUE(Scoop(k)->GetBaseObjSafe()->isConsumable) << k;
    EXPECT_FALSE(Scoop(k)->GetBaseObjSafe()->rb->IsKinematic()) << k;
    EXPECT_GT(Scoop(k)->detachCooldown, 0.9f) << k;
  }
  Scoop(3)->AttachToCone(Cone());
  EXPECT_FALSE(Scoop(3)->attachedToCone) << "not while it cools down";
}

TEST_F(SpaIceCreamTest, AKnockTakesTheTopScoopOnlyFromATallEnoughStack) {
  BootWith(std::string(kCart) + "," + kScoops);
  RunFrames(2);
  // At 20 units a second: thresholds 45, 35, 25, 15 and 7 for one to five scoops.
  for (int count = 1; count <= 5; ++count) {
    Stack(count);
    ASSERT_EQ(Cone()->scoops.size(), static_cast<size_t>(count));
    Cone()->OnCollisionEntered(Knock(20.0f));
    const bool falls = count >= 4;
    EXPECT_EQ(Cone()->scoops.size(), static_cast<size_t>(falls ? count - 1 : count)) << count;
    if (falls) {
      Cone()->OnCollisionEntered(Knock(20.0f));
      EXPECT_EQ(Cone()->scoops.size(), static_cast<size_t>(count - 1)) << "not twice in 0.3 s";
    }
    while (!Cone()->scoops.empty()) Cone()->scoops.back()->DetachFromCone();
    RunSeconds(0.35f);
  }
}

TEST_F(SpaIceCreamTest, TheConeCatchesOneScoopAtATimeAndAScoopByItsMachineNeverFalls) {
  BootWith(std::string(kCart) + "," + kScoops);
  RunSeconds(1.1f);
  // Two scoops dropped into the mouth together: one is caught.
  const Vec3 mouth = Cone()->scoopAnchor->GetPosition();
  Scoop(0)->GetTransform()->SetPosition(mouth + Vec3(0, 0.2f, 0));
  Scoop(1)->GetTransform()->SetPosition(mouth + Vec3(0.02f, 0.3f, 0));
  ASSERT_TRUE(RunUntil([&] { return !Cone()->scoops.empty(); }, 1.0f));
  RunSeconds(0.1f);
  EXPECT_EQ(Cone()->scoops.size(), 1u);

  // Upside down near its machine, a scoop stays; away from it, it falls after its allowance.
  const Ref<IceCreamMachine> machine = Find<IceCreamMachine>("Machine");
  const Ref<IceCream> caught = Cone()->scoops.front();
  caught->spawner = machine;
  Transform& cone = *Cone()->GetTransform();
  cone.SetPosition(machine->GetTransform()->GetPosition() + Vec3(0, 0.1f, 0));
  cone.SetRotation(Quat::Euler({180, 0, 0}));
  RunSeconds(2.0f);
  EXPECT_EQ(Cone()->scoops.size(), 1u);
  cone.SetRotation(Quat::Identity());
  RunFrames(2);
  cone.SetPosition({-20, 2, 0});
  cone.SetRotation(Quat::Euler({180, 0, 0}));
  RunSeconds(1.3f);
  EXPECT_EQ(Cone()->scoops.size(), 1u) << "1.5 s upside down for the bottom scoop";
  RunSeconds(0.4f);
  EXPECT_TRUE(Cone()->scoops.empty());
}

TEST_F(SpaIceCreamTest,
       TheConeTakesEachScoopPushedIntoItsMouthUpToItsLimitButNoneFreshFromItsMachine) {
  BootWith(std::string(kCart) + "," + kScoops);
  RunSeconds(1.1f);
  Cone()->scoopLimit = 3;
  const Vec3 mouth = Cone()->scoopAnchor->GetPosition();
  // One at a time beside the bottom of the stack, as a cone swept through a heap meets them.
  for (int k = 0; k < 4; ++k) {
    Scoop(k)->GetTransform()->SetPosition(mouth + Vec3(0.11f, 0, 0));
    RunSeconds(0.3f);
    EXPECT_EQ(Cone()->scoops.size(), static_cast<size_t>(std::min(k + 1, 3))) << k;
  }
  EXPECT_FALSE(Scoop(3)->attachedToCone) << "past the limit";

  // A scoop that its machine has just put back cools down for a second first, so a cone held
  // under the spout takes none of those that drop from it.
  Cone()->scoopLimit = 10;
  const Ref<IceCreamMachine> machine = Find<IceCreamMachine>("Machine");
  Scoop(4)->spawner = machine;
  machine->Respawn(*Scoop(4));
  Scoop(4)->GetTransform()->SetPosition(mouth + Vec3(-0.11f, 0, 0));
  RunSeconds(0.3f);
  EXPECT_FALSE(Scoop(4)->attachedToCone);
  EXPECT_EQ(Cone()->scoops.size(), 3u);
}

TEST_F(SpaIceCreamTest, TheDispenserCallsBackItsLastConeOnceItLiesEmptyAndAlone) {
  BootOnFoot(kDispenser);
  const Ref<IceCreamCone> cone = Find<IceCreamCone>("Only cone");
  const Ref<ConeDispenser> dispenser = Find<ConeDispenser>("Dispenser");
  const Ref<VPObject> object = cone->GetBaseObjSafe();
  EXPECT_FALSE(object->ungrabbable) << "the front cone";
  EXPECT_FALSE(cone->IsEnabled());
  const Vec3 home = cone->GetTransform()->GetPosition();

  Device().SetGrip(Side::Left, 1.0f);
  Device().SetGrip(Side::Right, 1.0f);
  Hand()->Grab(*object);
  RunFrames(2);
  ASSERT_TRUE(dispenser->cones.empty());
  EXPECT_TRUE(cone->IsEnabled());
  EXPECT_FALSE(object->rb->IsKinematic());
  RunSeconds(2.0f);
  EXPECT_TRUE(dispenser->cones.empty()) << "never while held";

  Device().SetGrip(Side::Left, 0.0f);
  Device().SetGrip(Side::Right, 0.0f);
  Hand()->Drop();
  RunSeconds(1.2f);
  EXPECT_TRUE(dispenser->cones.empty()) << "not yet 1.5 s since it was let go";
  RunSeconds(0.5f);
  ASSERT_EQ(dispenser->cones.size(), 1u);
  EXPECT_TRUE(IsNear(cone->GetTransform()->GetPosition(), home));
  EXPECT_FALSE(object->ungrabbable);
  EXPECT_FALSE(cone->IsEnabled());
}

}  // namespace
}  // namespace vp
