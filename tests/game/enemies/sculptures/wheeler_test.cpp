/*
 * Exercises the newer wheeler enemy and the older wheeler sculpture, mostly by raising damage
 * straight on their parts instead of shooting them. Hits on the newer wheeler's hull are passed on
 * by an event, and the enemy counts them to break its vulnerable points. Its arms can spin for a
 * set time or be thrown at a target. The older wheeler lets damage to its eye through according to
 * its own health.
 */
#include "game/enemies/sculptures/body/vp_vulnerable_sculpture.h"
#include "game/enemies/sculptures/body/vulnerable_point_sculpture.h"
#include "game/enemies/sculptures/kinds/older_wheeler.h"
#include "game/enemies/sculptures/kinds/wheeler_enemy.h"
#include "game/mech/hub/vp_mech.h"
#include "game/objects/behaviors/move_with_physics.h"
#include "game/shell/globals/vp_player_globals.h"
#include "support/game_test.h"

namespace vp {
namespace {

using WheelerTest = GameTest;

TEST_F(WheelerTest, EverySixthBodyHitBreaksAPointAndASpinIgnoresASecondStart) {
  // The hull has onlySendMessage set and is left out of newVulnerableTargets, so it reports hits
  // and is not one of the points that can break.
  BootWith(R"({"name": "Wheeler enemy", "position": [6, 0, 6], "components": {
      "VPWheelerEnemy": {"body": ".", "newVulnerableTargets": ["Wheeler point 0", "Wheeler point 1", "Wheeler point 2"],
        "bodyHit": "Wheeler hull"},
      "ExtendingArms": {"rightArmPivot": "Wheeler right pivot", "leftArmPivot": "Wheeler left pivot", "centralObj": "."}},
      "children": [
        {"name": "Wheeler point 0", "components": {"VPVulnerableSculpture": {"objectsToDrop": 0}}},
        {"name": "Wheeler point 1", "components": {"VPVulnerableSculpture": {"objectsToDrop": 0}}},
        {"name": "Wheeler point 2", "components": {"VPVulnerableSculpture": {"objectsToDrop": 0}}},
        {"name": "Wheeler hull", "components": {"VPVulnerableSculpture": {"onlySendMessage": true, "objectsToDrop": 0}}},
        {"name": "Wheeler right pivot"}, {"name": "Wheeler left pivot"}]})");
  const Ref<VPWheelerEnemy> wheeler = Find<VPWheelerEnemy>("Wheeler enemy");
  wheeler->Aggro();
  RunFrames(2);
  const Ref<VPVulnerableSculpture> hull = Find<VPVulnerableSculpture>("Wheeler hull");
  // A point counts as broken once its health is at or below zero.
  const auto broken = [] {
    int count = 0;
    for (int i = 0; i < 3; ++i) {
      count +=
          Find<VPVulnerableSculpture>(fmt::format("Wheeler point {}", i))->vulnerableSpotHealth <=
          0.0f;
    }
    return count;
  };
  for (int hit = 0; hit < 5; ++hit) hull->DamageMade(1.0f, {});
  EXPECT_EQ(broken(), 0);
  hull->DamageMade(1.0f, {});
  EXPECT_EQ(broken(), 1) << "the sixth hit breaks one";

  // Switched off and on again, it still counts each hit once.
  wheeler->SetEnabled(false);
  wheeler->SetEnabled(true);
  // The second enable is a repeat and must not subscribe again. With two listeners the next five
  // hits would count as ten and break a point too soon.
  wheeler->SetEnabled(true);
  EXPECT_EQ(hull->DamageEvent.GetListenerCount(), 1);
  // Counting starts over after a break: hits seven to eleven break nothing, and the twelfth breaks
  // the second point.
  for (int hit = 0; hit < 5; ++hit) hull->DamageMade(1.0f, {});
  EXPECT_EQ(broken(), 1);
  hull->DamageMade(1.0f, {});
  EXPECT_EQ(broken(), 2);

  const Ref<ExtendingArms> lasso = Find<ExtendingArms>("Wheeler enemy");
  lasso->StartSpinning(1.0f);
  EXPECT_TRUE(lasso->IsSpinning());
  RunSeconds(0.5f);
  // Half a second into a one second spin, this start must be ignored. The spin is then over at 1.1
  // seconds in total; had the new time been taken, it would still be turning.
  lasso->StartSpinning(5.0f);
  RunSeconds(0.6f);
  EXPECT_FALSE(lasso->IsSpinning()) << "the second start changed nothing";
}

TEST_F(WheelerTest, WithoutABallAThrownArmFliesAtTheMechsEye) {
  // No ball is named on the enemy, so the throw has to find something else to aim at.
  BootWith(R"({"name": "Ballless wheeler", "position": [6, 0, 6], "components": {
      "VPWheelerEnemy": {"body": "."}},
      "children": [{"name": "Arm pivot", "position": [1, 1, 0]},
        {"name": "Thrown arm", "template": "@templates/enemies/sculptures/wheeler_arm",
         "position": [1, 1, 0], "components": {"WheelerArm": {"armPivotTrans": "../Arm pivot",
           "wheelerSculpture": ".."}}}]})");
  const Ref<VPWheelerEnemy> wheeler = Find<VPWheelerEnemy>("Ballless wheeler");
  const Ref<WheelerArm> arm = Find<WheelerArm>("Ballless wheeler/Thrown arm");
  RunFrames(2);
  // The punch comes after a target is chosen, and the check between them shows that one can be
  // found without a ball.
  wheeler->ChangeAttackTarget(true);
  ASSERT_TRUE(wheeler->target);
  arm->PunchNow();
  EXPECT_TRUE(arm->IsThrown());
  EXPECT_EQ(Find<MoveWithPhysics>("Ballless wheeler/Thrown arm")->_target,
            VPPlayerGlobals::Mech->eyeCenter);
}

TEST_F(WheelerTest, TheOlderWheelersEyeHurtsItOnlyOnceItIsBadlyHurt) {
  // The test raises the eye's event itself, so what it measures is how the wheeler reacts and not
  // how the eye takes a hit.
  BootWith(R"({"name": "Older wheeler", "position": [4, 0, 4], "components": {
      "WheelerSculpture": {"sculptHealth": 5, "eyeVulnerable": "Older wheeler eye"}},
      "children": [{"name": "Older wheeler eye", "components": {"VulnerablePointSculpture": {}}}]})");
  const Ref<WheelerSculpture> wheeler = Find<WheelerSculpture>("Older wheeler");
  const Ref<VulnerablePointSculpture> eye = Find<VulnerablePointSculpture>("Older wheeler eye");
  RunFrames(2);
  eye->damageEvent.Raise(1.0f, eye->GetSceneObject());
  EXPECT_FLOAT_EQ(wheeler->sculptHealth, 5.0f) << "a healthy body shrugs off hits to the eye";
  // Health is set by hand because eye hits cannot bring it down from 5. At 2.5 a hit of 1 counts
  // and leaves 1.5, and a hit of 2 then takes it below zero.
  wheeler->sculptHealth = 2.5f;
  eye->damageEvent.Raise(1.0f, eye->GetSceneObject());
  EXPECT_FLOAT_EQ(wheeler->sculptHealth, 1.5f);
  eye->damageEvent.Raise(2.0f, eye->GetSceneObject());
  EXPECT_TRUE(wheeler->isDead);
}

}  // namespace
}  // namespace vp
