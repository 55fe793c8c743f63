/*
 * Checks when triggers report a mech that is pulled across them by a scrunch. Four thin trigger
 * boxes share one place: one ignores the scrunch probe and three differ only in their fire mode.
 * The test deploys the scrunch bud with the stick, grabs its hook target and notes the phase of
 * the move at each event. The order and the number of entries in that list are the result.
 */
#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/save/vp_game_data.h"
#include "game/tools/claw/claw_manipulator.h"
#include "game/tools/scrunch/hook_target.h"
#include "game/tools/scrunch/scrunch_bud.h"
#include "game/tools/scrunch/scrunch_manager.h"
#include "support/arms_test.h"

namespace vp {
namespace {

using ScrunchTriggerTest = ArmsTest;

TEST_F(ScrunchTriggerTest, ATriggerThatIsSkippedOverFiresOnceWhenItsModeAllows) {
  constexpr std::array kModes{"Immediate", "OnScrunchComplete", "OnUnscrunchComplete"};
  std::string gates = R"({"name": "Deaf gate", "position": [0, 1, 2.5], "components": {
    "BoxCollider": {"size": [9, 4, 0.5], "isTrigger": true}, "MechCollisionTrigger": {}}})";
  for (const char* mode : kModes) {
    // Each gate is named after its mode, so the loop below can find it by the same string.
    gates += fmt::format(R"(, {{"name": "{0}", "position": [0, 1, 2.5], "components": {{
      "BoxCollider": {{"size": [9, 4, 0.5], "isTrigger": true}},
      "MechCollisionTrigger": {{"includeScrunchProbe": true, "ScrunchProbeFireMode": "{0}"}}}}}})",
                         mode);
  }
  Possess(gates);
  ClawManipulator& claw = *Mech().clawManipulatorTool;
  VPGameData::ABILITIES->SetAbility(VPGameData::AbilitiesSaveData::Ability::ScrunchBud, true);
  Hands().SetToolQuickForMechHand(claw, Hand::left);
  RunSeconds(0.5f);
  Device().SetStick(Side::Left, {0.0f, -1.0f});
  RunSeconds(0.4f);
  Device().SetStick(Side::Left, Vec2::Zero());
  ASSERT_TRUE(RunUntil(
      [&] { return claw.scrunchBud->GetState() == ScrunchBud::ScrunchBudState::Deployed; }));
  HookTargetObjBehavior& hook = *claw.scrunchBud->HookTarget;

  std::vector<std::string> heard;
  for (const char* mode : kModes) {
    // The routine outlasts the folding: while it runs without the manager scrunching, the mech is
    // unfolding.
    Find<MechCollisionTrigger>(mode)->OnPlayerEnter.Add(claw, [&, mode] {
      const char* phase = ScrunchManager::instance->IsScrunching ? "folding"
                          : hook.IsScrunchRoutineActive()        ? "unfolding"
                                                                 : "done";
      heard.push_back(fmt::format("{} {}", mode, phase));
    });
  }
  claw.Grab(*hook.baseObj, hook.GetTransform()->GetPosition(), true);
  ASSERT_TRUE(RunUntil([&] { return !hook.IsScrunchRoutineActive(); }));
  // The last mode fires only after the routine has ended, so it gets a few frames more.
  RunFrames(3);
  // The gates end at z 2.75, so beyond 4 the mech has crossed them completely and none may still
  // count it as inside.
  ASSERT_GT(Mech().GetRootPosition().z, 4.0f);
  EXPECT_EQ(heard, (std::vector<std::string>{"Immediate folding", "OnScrunchComplete unfolding",
                                             "OnUnscrunchComplete done"}));
  EXPECT_FALSE(Find<MechCollisionTrigger>("Immediate")->IsMechInside());
  EXPECT_FALSE(Find<MechCollisionTrigger>("Deaf gate")->HasMechPassedInside);
}

}  // namespace
}  // namespace vp
