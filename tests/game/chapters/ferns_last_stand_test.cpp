/*
 * Tests the turn that brings the mech round to face a target, first its duration as plain
 * arithmetic, then the movement in a booted scene. The turn holds the mech under exterior control,
 * and aborting the sequence must release it.
 */
#include "game/chapters/endgame/climb/ferns_last_stand.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "support/player_test.h"

namespace vp {
namespace {

TEST(FernsLastStandTurnTest, ATurnTakesASecondOrASecondForEveryNinetyDegrees) {
  // The time is degrees over 90, but at least one second: 45 still takes 1 s, and 135 takes 1.5 s.
  for (const auto [degrees, seconds] :
       std::vector<std::pair<float, float>>{{0, 1}, {45, 1}, {90, 1}, {135, 1.5f}, {180, 2}}) {
    EXPECT_FLOAT_EQ(ScriptedSequenceFernsLastStand::RotationSeconds(degrees), seconds) << degrees;
  }
}

class FernsLastStandTest : public PlayerTest {};

TEST_F(FernsLastStandTest, TheMechTurnsToVovoAndAnEndWithoutTheLaserGivesItBack) {
  BootWith(R"(
    {"name": "Vovo spot", "position": [-10, 0, 0]},
    {"name": "Last stand", "components": {"ScriptedSequenceFernsLastStand": {}}})");
  Switch().TeleportMechAndBody(Vec3(0, 0, 0), Quat::Identity(), SpawnConfig::PossessingMech);
  RunSeconds(0.3f);
  const auto stand = Find<ScriptedSequenceFernsLastStand>("Last stand");
  // The routine is run directly, without starting the sequence, so the abort below has to clean up
  // after a turn begun this way.
  GlobalCoroutineContainer::AddThread(stand->MechRotation(Find("Vovo spot")->GetTransform()),
                                      stand);
  RunSeconds(0.5f);
  EXPECT_TRUE(Mech().locomotion->IsUnderExteriorControl());
  EXPECT_FALSE(stand->IsPermitted(VPRestrictableAbility::MechThrottle));
  RunSeconds(0.7f);  // a quarter turn takes a second
  EXPECT_TRUE(IsNear(Mech().motionRoot->GetForward(), Vec3(-1, 0, 0), 0.02f));

  stand->AbortSequence();
  EXPECT_FALSE(Mech().locomotion->IsUnderExteriorControl());
  EXPECT_TRUE(VPAbilityPermission::Instance().Permitted(VPRestrictableAbility::TakeMechDamage));
}

}  // namespace
}  // namespace vp
