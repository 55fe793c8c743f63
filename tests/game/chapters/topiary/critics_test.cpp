/*
 * Builds a critic out of plain balls, up to three that talk and form its body and four that walk
 * and wait hidden, and follows it as it dissolves, forms again, walks and vanishes. Each of its
 * tests calls the critic's methods, lets time run and then reads its state, its position or the
 * number of active balls. The last test loads the whole garden level instead and checks by
 * geometry that the tunnel door's leaves close where its blocker stands.
 */
#include "engine/physics/rigid_body.h"
#include "game/chapters/plaza/croquet/living_ammo_croquet_ball.h"
#include "game/chapters/topiary/critics/vurara_agent_topiary.h"
#include "game/dialogue/talkers/prop_talkers.h"
#include "game/enemies/sculptures/garden/sculpture_garden.h"
#include "support/player_test.h"

namespace vp {
namespace {

using BodyState = VuraraAgentTopiary::BodyState;

// The balls stand half a metre apart along x, so balls 0, 1 and 2 are at 0, 0.5 and 1.
std::string BodyBall(int n) {
  return fmt::format(R"({{"name": "Body {0}", "position": [{1}, 0.5, 0], "components": {{
      "RigidBody": {{"isKinematic": true}}, "SphereCollider": {{"radius": 0.2}}, "AudioSourceLoudness": {{}},
      "MeshRenderer": {{"mesh": "@builtin/sphere", "materials": ["@materials/palette#red"]}},
      "CroquetBallTalker": {{"loudness": ":AudioSourceLoudness", "baseMesh": ":MeshRenderer",
        "ringMeshes": ["Ring A", "Ring B"], "rb": ":RigidBody"}}}},
    "children": [
      {{"name": "Ring A", "components": {{"MeshRenderer": {{"mesh": "@builtin/box", "materials": ["@materials/palette#red"]}}}}}},
      {{"name": "Ring B", "components": {{"MeshRenderer": {{"mesh": "@builtin/box", "materials": ["@materials/palette#red"]}}}}}}]}})",
                     n, 0.5f * static_cast<float>(n));
}

std::string AmmoBall(int n) {
  return fmt::format(
      R"({{"name": "Ammo {0}", "position": [{0}, 0.4, 2], "layer": "ExteriorDynamic", "components": {{
      "RigidBody": {{"mass": 1}}, "SphereCollider": {{"radius": 0.15}}, "VPObject": {{}},
      "MoveWithPhysics": {{"_rb": ".", "_target": "Goal"}},
      "LegController": {{"col": "Legs area:BoxCollider", "baseObj": ":VPObject"}},
      "LivingAmmoCroquetBall": {{"physicsMover": ":MoveWithPhysics", "legs": ":LegController", "rb": ":RigidBody"}}}},
    "children": [{{"name": "Legs area", "components": {{"BoxCollider": {{"size": [0.3, 0.3, 0.3]}}}}}},
                 {{"name": "Goal"}}]}})",
      n);
}

/// A critic of three talking balls, or none, and four walking ones, with no floor of its own
/// below it.
std::string CriticJson(bool withBody = true) {
  // The separator belongs to the body text, so that without a body the list of children runs from
  // Centre straight to the first ammo ball and stays valid JSON.
  const std::string body =
      withBody ? fmt::format("{}, {}, {}, ", BodyBall(0), BodyBall(1), BodyBall(2)) : "";
  return fmt::format(R"({{"name": "Critic", "position": [0, 0, 20], "components": {{
      "VuraraAgentTopiary": {{"dialogueSource": ":VPDialogueSource", "jointsCenter": "Centre"}},
      "VPDialogueSource": {{}}}},
    "children": [
      {{"name": "Centre", "position": [0, 1, 0], "components": {{"RigidBody": {{"isKinematic": true}}}}}},
      {}{}, {}, {}, {}]}})",
                     body, AmmoBall(0), AmmoBall(1), AmmoBall(2), AmmoBall(3));
}

class CriticsTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    BootWith(CriticJson());
    RunFrames(2);
  }
  static VuraraAgentTopiary& Critic() { return *Find<VuraraAgentTopiary>("Critic"); }
  // The prefix carries its own trailing space: "Ammo " and 0 give "Critic/Ammo 0". IsActiveSelf
  // reads the ball's own flag, so hiding the critic itself would not change the count.
  static int CountActive(std::string_view prefix, int count) {
    int active = 0;
    for (int n = 0; n < count; ++n) {
      if (Find(fmt::format("Critic/{}{}", prefix, n))->IsActiveSelf()) ++active;
    }
    return active;
  }
};

TEST_F(CriticsTest, FourBallsForThreeTalkersBurstTwoTwoAndNone) {
  // Four balls over three talkers are rounded up to 2 each, so the first two talkers use up all
  // four and the third gets none.
  EXPECT_EQ(Critic().GetAmmoPerTalkerBalls(), 2);
  EXPECT_EQ(CountActive("Ammo ", 4), 0) << "the walking balls wait hidden";
  Critic().DissolveIntoAmmo();
  RunSeconds(0.5f);
  EXPECT_EQ(Critic().bodyState, BodyState::DissolvedIntoAmmo);
  EXPECT_EQ(CountActive("Body ", 3), 0);
  EXPECT_EQ(CountActive("Ammo ", 4), 4);

  Critic().DissolveIntoAmmo();
  RunFrames(2);
  EXPECT_EQ(CountActive("Body ", 3), 0) << "a second dissolve does nothing";
}

TEST_F(CriticsTest, TheCriticHobblesToItsTargetAtItsHeightAboveTheFloor) {
  // The level's floor is on the fixed exterior layer, the one the critic stands on.
  const Ref<Transform> centre = Find("Critic/Centre")->GetTransform();
  // The target is 3 m from the start at z = 20, so at about 2 m/s the critic is still on its way
  // when the distance is measured a second later.
  Critic().MoveTo(VPSpatialTarget(Vec3(0, 0, 23)));
  RunSeconds(1.0f);
  const float walked = centre->GetPosition().z - 20.0f;
  EXPECT_GT(walked, 1.5f - 0.01f) << "2 m/s, give or take the hobble's 0.5";
  EXPECT_LT(walked, 2.5f + 0.01f);
  // The centre sits 1 m above the critic's root in the scene, and it has to keep that height over
  // the floor while it hobbles.
  EXPECT_NEAR(centre->GetPosition().y, 1.0f, 1e-3f);
  // Even at the slowest pace of 1.5 m/s the whole 3 m takes 2 s, and one of them has already
  // passed.
  EXPECT_TRUE(RunUntil([] { return Critic().HasArrivedAtTarget(); }, 3.0f));
}

// A critic with no talking balls is named; with no talker to burst from, its dissolve shows no
// walking balls, and it comes back together all the same.
TEST_F(CriticsTest, ACriticWithNoBodyIsNamedAndComesApartIntoNothing) {
  BootWith(CriticJson(/*withBody=*/false));
  RunFrames(2);
  EXPECT_EQ(CountLogged("no CroquetBallTalker among its children"), 1);
  // Sharing four balls among no talkers has to give 0 and must not divide by zero.
  EXPECT_EQ(Critic().GetAmmoPerTalkerBalls(), 0);
  Critic().DissolveIntoAmmo();
  RunSeconds(0.5f);
  EXPECT_EQ(Critic().bodyState, BodyState::DissolvedIntoAmmo);
  EXPECT_EQ(CountActive("Ammo ", 4), 0);
  Critic().ReformCharacter(Vec3(0, 0, 20));
  // This sets only an upper bound: the critic must be whole again by 31 s, however long the
  // forming itself takes.
  RunSeconds(31.0f);
  EXPECT_EQ(Critic().bodyState, BodyState::FormedCharacter);
}

TEST_F(CriticsTest, ADisappearanceSpinsShrinksAndHidesTheCritic) {
  const RoutineHandle gone = Critic().Disappear();
  RunSeconds(1.5f);
  // The scale is read part of the way through, where it must lie strictly between full size and
  // nothing; a critic that simply blinked out would fail here.
  const float scale = Find("Critic/Body 0")->GetTransform()->GetLocalScale().x;
  EXPECT_GT(scale, 0.0f);
  EXPECT_LT(scale, 1.0f);
  ASSERT_TRUE(RunUntil([] { return !Find("Critic")->IsActiveSelf(); }, 8.0f));
  EXPECT_EQ(Critic().bodyState, BodyState::Disappeared);
}

// The garden as shipped, turned on the map: once the tour has begun, the tunnel door's leaves swing
// shut across the way back to the gazebo, where its blocker stands, so that what stops the mech is
// a door that can be seen.
class TunnelDoorTest : public PlayerTest {};

TEST_F(TunnelDoorTest, ItsLeavesShutAcrossTheWayItsBlockerHolds) {
  BootToLevel("scenes/SCN_Topiary");
  const Ref<VazerVuraraSculptureDoor> door = Find<VazerVuraraSculptureDoor>("Tunnel door");
  ASSERT_TRUE(door);
  door->Close();
  // The leaves need this time to swing shut, and measuring them earlier would catch them at an
  // angle.
  RunSeconds(1.2f);
  const Transform& blocker = *Find("Tunnel door/Closed blocker")->GetTransform();
  ASSERT_TRUE(blocker.GetSceneObject()->IsActiveSelf());
  for (const char* name :
       {"Tunnel door/Left hinge/Left leaf", "Tunnel door/Right hinge/Right leaf"}) {
    const Transform& leaf = *Find(name)->GetTransform();
    // The absolute value accepts a leaf that faces either way. A dot product above 0.99 keeps it
    // within about 8 degrees of the blocker's plane.
    EXPECT_GT(std::abs(Dot(leaf.GetForward(), blocker.GetForward())), 0.99f) << name;
    // In the blocker's own space z runs through the doorway and x across it, so the limits hold
    // whichever way the door is turned on the map.
    const Vec3 local = blocker.InverseTransformPoint(leaf.GetPosition());
    EXPECT_LT(std::abs(local.z), 0.3f) << name << " lies across the way";
    EXPECT_LT(std::abs(local.x), 3.0f) << name << " within the gap";
  }
}

}  // namespace
}  // namespace vp
