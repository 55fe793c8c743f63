#include "game/chapters/topiary/crabs/crab_section_manager.h"
#include "game/chapters/topiary/crabs/topiary_crab_collision_trigger.h"
#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/story/tasks/task_system.h"
#include "game/vehicles/headset/hazards/pilotable_headset_manager.h"
#include "support/player_test.h"

namespace vp {
namespace {

// The section's triggers, a code panel and a placard; the turrets are not built here.
constexpr char kSection[] = R"({"name": "Crab area", "children": [
  {"name": "Area", "position": [0, 1.5, 40], "components": {
    "BoxCollider": {"isTrigger": true, "size": [20, 3, 20]}, "MechCollisionTrigger": {}}},
  {"name": "Meeting", "position": [0, 1.5, 40], "components": {
    "BoxCollider": {"isTrigger": true, "size": [6, 3, 6]}, "MechCollisionTrigger": {}}},
  {"name": "Gate", "position": [0, 1.5, 80], "components": {"MechCollisionTrigger": {}}},
  {"name": "Pot trigger", "components": {"TopiaryCrabCollisionTrigger": {}}},
  {"name": "Panel"},
  {"name": "Turrets"},
  {"name": "Section", "components": {"CrabSectionManager": {
    "firstCrabSightingConversation": "@dialogue/topiary_garden#crab_cb_meet",
    "firstDeathToTurretsConversation": "@dialogue/topiary_garden#crab_cb_death",
    "puzzleRoot": "../Panel", "turretParent": "../Turrets",
    "mechInsideTrigger": "../Area", "firstCrabConvoTrigger": "../Meeting",
    "crabDoorTrigger": "../Gate", "crabPotTrigger": "../Pot trigger"}}}]})";

class CrabSectionTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    BootWith(kSection);
    LoadObjects(
        R"({"name": "Section Daverud", "template": "@templates/npc/daverud", "position": [-40, 0, 40]})");
    MechTo({0, 0, 0});
  }
  static void MechTo(Vec3 place) {
    Switch().TeleportMechAndBody(place, Quat::Identity(), SpawnConfig::PossessingMech);
    RunFrames(3);
  }
  static CrabSectionManager& Section() { return *Find<CrabSectionManager>("Section"); }
  static bool Listed(AllTaksEnum task) {
    return std::ranges::any_of(TaskSystem::I->GetTodoTasks(),
                               [&](const auto& row) { return row->myTaskEnum == task; });
  }
};

TEST_F(CrabSectionTest, MeetingTheCrabOnceThenLeavingTeachesTheHeadsetOnce) {
  EXPECT_FALSE(Find("Turrets")->IsActiveSelf()) << "not met yet";
  EXPECT_FALSE(Find("Panel")->IsActiveSelf());
  EXPECT_FALSE(PilotableHeadsetManager::ResetToHeadset);

  MechTo({0, 0, 40});
  EXPECT_TRUE(Section().HasPlayedFirstCrabConvo());
  RunSeconds(0.5f);
  EXPECT_TRUE(Find("Turrets")->IsActiveSelf());

  // Leaving before any death counts as the first death.
  RunSeconds(8.0f);
  MechTo({0, 0, 0});
  EXPECT_TRUE(Section().HasPlayedFirstTurretDeathConvo());
  ASSERT_TRUE(RunUntil([] { return PilotableHeadsetManager::ResetToHeadset; }, 10.0f));
  EXPECT_TRUE(Listed(AllTaksEnum::Topiary_Use_the_headset_to_defeat_the_Turrets));
}

TEST_F(CrabSectionTest, TheGateListsThePasswordTaskAndAPotSetsTheCrabFlagEitherWay) {
  Find<MechCollisionTrigger>("Gate")->OnPlayerEnter.Raise();
  EXPECT_TRUE(Listed(AllTaksEnum::Topiary_Investigate_the_Gate_Password));
  Find<TopiaryCrabCollisionTrigger>("Pot trigger")->OnPotEnter.Raise();
  EXPECT_FALSE(Section().HintsAvailable()) << "the turrets still stand";
}

}  // namespace
}  // namespace vp
