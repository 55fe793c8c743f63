/*
 * Follows a district citizen through its walk, a punch and its vanishing, and checks how a manager
 * shows citizens as the arena story advances. The walking tests boot the citizen beside a small
 * navigation map and watch the root of its legs, since that is what moves. The manager test
 * instead builds a group of citizens with different places in the story, loads them while their
 * court is off and then raises progress events by hand.
 */
#include "game/chapters/redlight/arena/arena_admittance_sequence.h"
#include "game/characters/district/base_rld_vpnpc.h"
#include "game/characters/district/rld_npc_manager.h"
#include "game/mech/hub/vp_mech.h"
#include "game/npc/court_fixture.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/objects/object/vp_object.h"
#include "game/tools/plug_gun/plug_collision.h"

namespace vp {
namespace {

using Progress = ArenaAdmittanceSequence::SequenceProgressState;

class CitizenTest : public CourtTest {
 protected:
  // Boots the court with the citizen as its character and keeps a typed reference to it. Extra
  // objects and component settings go in as scene text, so a test can join the citizen to a map
  // before it starts to walk.
  void BootCitizen(std::string_view objects, std::string_view components = {}) {
    Boot(objects, components, "citizen");
    citizen = npc.As<BaseRLD_VPNpc>();
  }
  Ref<BaseRLD_VPNpc> citizen;
};

// Each node is joined to both others, so the links alone do not settle the route: from n0 the
// citizen could go to n1 or n2. The visiting order the test expects must therefore come from the
// walking code.
constexpr std::string_view kMap = R"(
  {"name": "Map", "components": {"NavigationMap": {"_allNodes": ["n0", "n1", "n2"]}}, "children": [
    {"name": "n0", "position": [4, 0, 0], "components": {"NavNode": {"_address": 0, "_connections": ["../n1", "../n2"]}}},
    {"name": "n1", "position": [4, 0, 4], "components": {"NavNode": {"_address": 1, "_connections": ["../n0", "../n2"]}}},
    {"name": "n2", "position": [-4, 0, 4], "components": {"NavNode": {"_address": 2, "_connections": ["../n0", "../n1"]}}}]})";

TEST_F(CitizenTest, InOrderItWalksTheNodesZeroOneTwoAndBackToZero) {
  BootCitizen(kMap, R"("BaseRLD_VPNpc": {"walkFromStart": true, "_rldMap": "../Map"})");
  std::vector<std::string> visited;
  std::string last;
  // At 72 frames a second this allows 30 seconds. The loop stops early at the fourth visit, which
  // is the return to the first node.
  for (int frame = 0; frame < 72 * 30 && visited.size() < 4; ++frame) {
    RunFrames();
    for (const char* node : {"Map/n0", "Map/n1", "Map/n2"}) {
      // Comparing with the last node counts a stay of many frames within half a metre as one
      // visit, while a later return to n0 still counts, because n2 came in between.
      if (Distance(legs->GetRoot()->GetPosition(), PlaceOf(node)) < 0.5f && last != node) {
        visited.push_back(node);
        last = node;
      }
    }
  }
  EXPECT_EQ(visited, (std::vector<std::string>{"Map/n0", "Map/n1", "Map/n2", "Map/n0"}));
}

TEST_F(CitizenTest, AGlovePunchStartlesItAndASecondInTheCooldownDoesNothing) {
  BootCitizen(
      R"({"name": "Glove", "position": [0, 5, 0], "active": false, "components": {"VPObject": {}, "PlugCollision": {},
          "RigidBody": {"isKinematic": true}, "SphereCollider": {"radius": 0.1}}})");
  // A glove of its own, which tells the mech's gun what it hits.
  Find<PlugCollision>("Glove")->parentPlugGun = Mech().boxingGloveTool;
  Find("Glove")->SetActive(true);
  int punches = 0;
  citizen->OnPunched.Add(*citizen, [&] { ++punches; });
  // Sets the glove 1.5 m from the citizen along +Z, then moves it in by ten steps of 0.15 m, which
  // is 1.5 m in all. The small steps let physics see the contact on the way, and parking it 5 m up
  // afterwards ends the contact, so the next punch is a new one.
  const auto punch = [&] {
    Find("Glove")->GetTransform()->SetPosition(PlaceOf("Rambler") + Vec3(0, 0.8f, 1.5f));
    RunFrames(2);
    for (int i = 0; i < 10; ++i) {
      Find("Glove")->GetTransform()->Translate({0, 0, -0.15f});
      RunFrames();
    }
    Find("Glove")->GetTransform()->SetPosition({0, 5, 0});
    RunFrames(3);
  };
  punch();
  EXPECT_EQ(punches, 1);
  punch();
  EXPECT_EQ(punches, 1) << "within the cooldown";
  RunSeconds(5.1f);
  punch();
  EXPECT_EQ(punches, 2);
}

TEST_F(CitizenTest, VanishStopsTheWalkAndLeavesItActiveFarBelow) {
  BootCitizen(kMap, R"("BaseRLD_VPNpc": {"walkFromStart": true, "_rldMap": "../Map"})");
  RunSeconds(1);
  ASSERT_TRUE(legs->HasTask());
  const Vec3 before = legs->GetRoot()->GetPosition();
  citizen->Vanish();
  citizen->Vanish();  // a second call restarts it from a whole pivot
  RunSeconds(1.5f);
  EXPECT_TRUE(citizen->GetSceneObject()->IsActiveInHierarchy());
  EXPECT_FALSE(legs->HasTask());
  EXPECT_NEAR(legs->GetRoot()->GetPosition().y, before.y - 3000, 1);
  EXPECT_TRUE(IsNear(legs->GetMeshPivot()->GetLocalScale(), Vec3(1, 1, 1), 1e-4f));
  RunSeconds(3);
  EXPECT_NEAR(legs->GetRoot()->GetPosition().y, before.y - 3000, 1) << "the walk does not go on";
}

// The save manager loads the citizens while their scene's root is still off.
TEST_F(CitizenTest, TheManagerShowsCitizensByTheArenaProgress) {
  Boot(R"({"name": "Arena", "components": {"ArenaAdmittanceSequence": {}}},
          {"name": "Citizens", "components": {"RLDNpcManager": {"arenaAdmittanceProgress": "../Arena"}}, "children": [
            {"name": "Before", "template": "@templates/npc/citizen", "position": [2, 0, 0], "components": {"BaseRLD_VPNpc": {"whereAmI": "OutsidePreTucsonEnter"}}},
            {"name": "Kept off", "template": "@templates/npc/citizen", "position": [2, 0, 2], "active": false, "components": {"BaseRLD_VPNpc": {"whereAmI": "OutsidePreTucsonEnter"}}},
            {"name": "After", "template": "@templates/npc/citizen", "position": [4, 0, 0], "components": {"BaseRLD_VPNpc": {"whereAmI": "OutsidePostTucson"}}},
            {"name": "Inside", "template": "@templates/npc/citizen", "position": [6, 0, 0], "components": {"BaseRLD_VPNpc": {"whereAmI": "InsidePreQuest"}}}]})",
       {}, "citizen");
  RLDNpcManager& manager = *Find<RLDNpcManager>("Citizens");
  ArenaAdmittanceSequence& arena = *Find<ArenaAdmittanceSequence>("Arena");
  // Reads the citizen's own active flag, not the state it gets from its parents, so switching the
  // court off and on does not change the answer.
  const auto shown = [](std::string_view name) {
    return Find(fmt::format("Citizens/{}", name))->IsActiveSelf();
  };
  SceneObject& court = *Find("Test court");
  court.SetActive(false);
  // Loading must work while the court is inactive: once it is on again, all three citizens that
  // were on before the load are hidden until progress is raised.
  manager.OnLoad(VPMilestone::_150_PlazaDestroyed_RedLightDistrict);
  court.SetActive(true);
  EXPECT_FALSE(shown("Before") || shown("After") || shown("Inside"));
  arena.onProgress.Raise(Progress::GotIntoArena);
  EXPECT_TRUE(shown("Before"));
  // One that was off at the load is none of the manager's business.
  EXPECT_FALSE(shown("After") || shown("Inside") || shown("Kept off"));
  // The outside citizens change places here: the one from before the admission goes and the one
  // from after it comes, together with the one inside. No frame runs, so the manager does this
  // within the event.
  arena.onProgress.Raise(Progress::AdmittedToTucson);
  EXPECT_FALSE(shown("Before"));
  EXPECT_TRUE(shown("After") && shown("Inside"));
}

}  // namespace
}  // namespace vp
