#include "game/mech/onboard_ai/duzu9000.h"
#include "game/objects/controls/knife_switch.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/shell/save/records/battery_save_data.h"
#include "game/shell/save/vp_game_data.h"
#include "game/tools/batteries/alligator_clip.h"
#include "game/tools/batteries/battery_manager.h"
#include "game/tools/batteries/battery_port.h"
#include "game/tools/batteries/jumper_cable.h"
#include "game/tools/claw/claw_manipulator.h"
#include "game/tools/scrunch/hook_target.h"
#include "game/tools/scrunch/scrunch_bud.h"
#include "support/arms_test.h"

namespace vp {
namespace {

class PowerTest : public ArmsTest {
 protected:
  static BatteryManager& Grid() { return *BatteryManager::instance; }
  static ScrunchBud& Bud() { return *Mech().clawManipulatorTool->scrunchBud; }
};

TEST_F(PowerTest, AFourthBatteryAddsAShieldCellAndItsLayoutComesBack) {
  BootWith();
  RunSeconds(1.0f);
  EXPECT_EQ(Grid().pgs.power, 3);
  EXPECT_EQ(Duzu9000::i->GetMaxBatShield(), 0);

  // Upside down in the middle port, pointing down, and fed by the cable.
  Battery& fourth = *Grid().interiorBatteries[3];
  fourth.SetPresent(true);
  fourth.linkDirection = Battery::Direction::up;
  fourth.Initialize();
  fourth.GetTransform()->SetPose(Grid().portList[4]->GetTransform()->GetPosition(),
                                 Quat::Euler(0, 0, 180));
  ASSERT_TRUE(RunUntil([&] { return fourth.IsPlugged(); }));
  RunSeconds(0.6f);
  BatteryTerminal& hot = *Grid().portList[8]->battery->hotTerminal;
  Grid().jumper->clipA->Attach(hot, hot.GetTransform()->GetPosition(), false);
  Grid().jumper->clipB->Attach(*fourth.neutralTerminal, fourth.GetTransform()->GetPosition(),
                               false);
  RunSeconds(1.0f);
  EXPECT_EQ(Grid().pgs.power, 4);
  EXPECT_EQ(Duzu9000::i->GetShield(), 20.0f);

  BatteryArrayState saved = VPGameData::BATTERYSAVEDATA->GetPowerGridData();
  saved.power = 0;
  Grid().InitializeFromPowerGridState(saved, true);
  RunSeconds(1.5f);
  EXPECT_EQ(Grid().pgs.power, 4);
}

TEST_F(PowerTest, AWrongPolarityBurnsAndCutsThePower) {
  BootWith();
  BatteryArrayState layout;
  layout.portStates[7] = BatteryArrayState::PortConfig::FlippedRight;
  Grid().InitializeFromPowerGridState(layout, true);
  RunSeconds(2.0f);
  EXPECT_TRUE(Grid().portList[7]->battery->baseObj->isBurning);
  EXPECT_EQ(Grid().knifeSwitch->GetState(), KnifeSwitchObjBehavior::KnifeState::Down);
  EXPECT_FALSE(Duzu9000::i->IsMechPowered());
}

TEST_F(PowerTest, SwitchingOffStopsAChargeOnItsWay) {
  BootWith();
  Grid().SwitchOff();
  Grid().SwitchOn(false);
  RunSeconds(0.3f);
  Grid().SwitchOff();
  RunSeconds(1.5f);
  EXPECT_EQ(Grid().pgs.power, 0);
}

TEST_F(PowerTest, TheBudLandsAndGrabbingItCarriesTheMechThere) {
  Possess();
  VPGameData::ABILITIES->SetAbility(VPGameData::AbilitiesSaveData::Ability::ScrunchBud, true);
  Hands().SetToolQuickForMechHand(Mech().clawManipulatorTool, Hand::left);
  RunSeconds(0.5f);
  Device().SetStick(Side::Left, {0.0f, -1.0f});
  RunSeconds(0.4f);
  Device().SetStick(Side::Left, Vec2::Zero());
  ASSERT_TRUE(RunUntil([] { return Bud().GetState() == ScrunchBud::ScrunchBudState::Deployed; }));
  HookTargetObjBehavior& hook = *Bud().HookTarget;
  const Vec3 spot = hook.GetTransform()->GetPosition();
  EXPECT_NEAR(spot.y, 1.5f, 0.05f);

  const float compression = Math::Max(spot.XZ().Length() / 10.0f, 0.5f);
  Mech().clawManipulatorTool->Grab(*hook.baseObj, spot, true);
  EXPECT_FALSE(VPAbilityPermission::Instance().Permitted(VPRestrictableAbility::SwapPerspective));
  EXPECT_NEAR(SecondsUntil([&] { return !hook.IsScrunchRoutineActive(); }), compression + 0.65f,
              0.1f);
  RunSeconds(0.5f);
  EXPECT_LT(Distance(HeadPosition().XZ(), spot.XZ()), 0.3f);
  EXPECT_EQ(Bud().GetState(), ScrunchBud::ScrunchBudState::Inactive);
}

}  // namespace
}  // namespace vp
