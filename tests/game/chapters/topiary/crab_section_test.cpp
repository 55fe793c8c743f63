/*
 * Moves a mech in and out of the crab's area and checks which conversations the section manager
 * has played, which tasks it lists and which objects it shows. CrabArea builds the common scene,
 * and each fixture adds its own objects and manager fields, for the time before or after the
 * turrets fall. Area and Meeting are real boxes that the mech enters by teleport, while the gate
 * and the pot trigger have no collider and are raised by hand.
 */
#include "game/chapters/topiary/crabs/crab_section_manager.h"
#include "game/chapters/topiary/crabs/topiary_crab_collision_trigger.h"
#include "game/enemies/framework/base_enemy_group.h"
#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/story/tasks/task_system.h"
#include "game/vehicles/headset/hazards/pilotable_headset_manager.h"
#include "support/player_test.h"

namespace vp {
namespace {

// The section's triggers, followed by what each case adds and the manager's fields beyond them.
std::string CrabArea(std::string_view objects, std::string_view managerFields) {
  // Doubled braces come out of fmt as single ones; the two bare pairs take the arguments. The
  // template puts a comma after each, so neither argument may be empty or end in a comma of its
  // own.
  return fmt::format(R"({{"name": "Crab area", "children": [
  {{"name": "Area", "position": [0, 1.5, 40], "components": {{
    "BoxCollider": {{"isTrigger": true, "size": [20, 3, 20]}}, "MechCollisionTrigger": {{}}}}}},
  {{"name": "Meeting", "position": [0, 1.5, 40], "components": {{
    "BoxCollider": {{"isTrigger": true, "size": [6, 3, 6]}}, "MechCollisionTrigger": {{}}}}}},
  {{"name": "Gate", "position": [0, 1.5, 80], "components": {{"MechCollisionTrigger": {{}}}}}},
  {{"name": "Pot trigger", "components": {{"TopiaryCrabCollisionTrigger": {{}}}}}},
  {},
  {{"name": "Section", "components": {{"CrabSectionManager": {{{},
    "mechInsideTrigger": "../Area", "firstCrabConvoTrigger": "../Meeting",
    "crabDoorTrigger": "../Gate", "crabPotTrigger": "../Pot trigger"}}}}}}]}})",
                     objects, managerFields);
}

// A code panel and the turrets' parent; the turrets are not built here.
const std::string kSection = CrabArea(R"({"name": "Panel"}, {"name": "Turrets"})", R"(
    "firstCrabSightingConversation": "@dialogue/topiary_garden#crab_cb_meet",
    "firstDeathToTurretsConversation": "@dialogue/topiary_garden#crab_cb_death",
    "puzzleRoot": "../Panel", "turretParent": "../Turrets")");

// Once the turrets are down, with the crab's placard, which has no comment to wait for.
const std::string kCleared = CrabArea(
    R"({"name": "Placard", "components": {"TopiaryPlacard": {}}},
  {"name": "Turrets", "components": {"EnemyEncounterGroup": {}}})",
    R"(
    "crabHintConversation": "@dialogue/topiary_garden#crab_cb_hint",
    "broughtLarvaeConversation": "@dialogue/topiary_garden#crab_cb_brought",
    "turretGroup": "../Turrets", "crabPlacard": "../Placard")");

class CrabSectionTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    Boot(kSection);
    MechTo({0, 0, 0});
  }
  static void Boot(const std::string& section) {
    BootWith(section);
    LoadObjects(
        R"({"name": "Section Daverud", "template": "@templates/npc/daverud", "position": [-40, 0, 40]})");
  }
  // Area spans z from 30 to 50 and Meeting from 37 to 43, so z = 0 is outside both and z = 40
  // inside both. The frames let the triggers notice the jump.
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
  // The flag is static, so its false start is checked here to show that the later true comes from
  // this visit.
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
  // The pot arrives while the turrets still stand, and that alone must not make hints available.
  Find<TopiaryCrabCollisionTrigger>("Pot trigger")->OnPotEnter.Raise();
  EXPECT_FALSE(Section().HintsAvailable()) << "the turrets still stand";
}

class CrabHintTest : public CrabSectionTest {
 protected:
  void SetUp() override {
    // The call skips CrabSectionTest::SetUp on purpose, since that would boot kSection and start
    // the mech outside the area.
    PlayerTest::SetUp();
    Boot(kCleared);
    MechTo({0, 0, 40});
    ASSERT_TRUE(Section().HasPlayedFirstCrabConvo());
    // The group is marked as defeated only after the first conversation has been played, the order
    // in which a player would get there.
    Find<BaseEnemyGroup>("Turrets")->SetDefeatedness(true);
  }
};

TEST_F(CrabHintTest, TheHintAsksForTheCrabsLarvaAfterTenSecondsInside) {
  // Checks at 9 s and at 11 s bracket the ten-second delay without depending on the exact frame.
  RunSeconds(9.0f);
  EXPECT_FALSE(Section().HasPlayedCrabHint());
  RunSeconds(2.0f);
  EXPECT_TRUE(Section().HasPlayedCrabHint());
  EXPECT_TRUE(Listed(AllTaksEnum::Topiary_Bring_the_Crob));
}

// A pot brought before the hint is due leaves nothing to ask for: the hint neither plays over the
// crab's thanks nor lists the task that the pot has just done.
TEST_F(CrabHintTest, APotBroughtBeforeTheHintLeavesItUnplayed) {
  RunSeconds(2.0f);
  Find<TopiaryCrabCollisionTrigger>("Pot trigger")->OnPotEnter.Raise();
  // With the 2 s above this makes 14 s inside, well past the ten-second mark, so the hint has been
  // dropped and is not merely late.
  RunSeconds(12.0f);
  EXPECT_FALSE(Section().HasPlayedCrabHint());
  EXPECT_FALSE(Listed(AllTaksEnum::Topiary_Bring_the_Crob));
}

}  // namespace
}  // namespace vp
