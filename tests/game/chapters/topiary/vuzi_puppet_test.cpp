/*
 * Runs a BushPuppetController in front of a possessed mech and checks its three ways of shooting:
 * a barrage, a single charged shot and the blob that sticks before the eye. Shots are judged by
 * the controller's running count and its last target, measured against the mech's eye, while
 * charge and flight are sampled part way through.
 */
#include "engine/physics/collider.h"
#include "game/chapters/topiary/vuzi/bush_puppet_controller.h"
#include "game/mech/hub/vp_mech.h"
#include "game/tools/puppet/puppet_tool.h"
#include "support/arms_test.h"

namespace vp {
namespace {

// Vuzi's puppet 6 m before the mech, facing it, and the blob she shoots at its face.
constexpr char kVuzi[] = R"(
  {"name": "Blob", "active": false, "components": {"ViewBlockingBushProjectile": {}}},
  {"name": "Puppeteer", "position": [0, 3, 8], "rotation": [0, 180, 0], "components": {
    "BushPuppetController": {"puppet": "Puppet", "viewBlockerTemplate": "../Blob"}},
   "children": [{"name": "Puppet", "template": "@templates/tools/puppet",
     "components": {"PuppetTool": {"isMechOwnedTool": false, "ownerForearm": "."}}}]})";

class VuziPuppetTest : public ArmsTest {
 protected:
  void SetUp() override {
    ArmsTest::SetUp();
    Possess(kVuzi);
    controller = Find<BushPuppetController>("Puppeteer");
  }
  static Vec3 Eye() { return Mech().eyeHitDetector->GetTransform()->GetPosition(); }

  Ref<BushPuppetController> controller;
};

TEST_F(VuziPuppetTest, EveryShotOfABarrageButTheLastMisses) {
  struct Case {
    int shots;
    bool allMiss;
    bool lastHits;
  };
  for (const Case& c : {Case{1, false, true}, Case{1, true, false}, Case{3, false, true}}) {
    SCOPED_TRACE(fmt::format("{} shots, all miss {}", c.shots, c.allMiss));
    // The count runs on through the three cases, so each one compares the difference and not the
    // total.
    const int before = controller->GetShotsFired();
    const RoutineHandle barrage =
        controller->FireBarrage(VPSpatialTarget(Mech().eyeHitDetector->GetTransform()), c.shots,
                                0.3f, 0.0f, c.allMiss, 0.5f);
    ASSERT_TRUE(RunToEnd(barrage, 3.0f));
    EXPECT_EQ(controller->GetShotsFired() - before, c.shots);
    const float miss = Distance(controller->GetLastShotTarget(), Eye());
    if (c.lastHits) {
      EXPECT_LT(miss, 0.01f);
    } else {
      // A deliberate miss still lands near the eye, between 0.05 and 0.5 away. The 0.001 absorbs
      // rounding.
      EXPECT_GE(miss, 0.05f - 0.001f);
      EXPECT_LE(miss, 0.5f + 0.001f);
    }
  }
}

TEST_F(VuziPuppetTest, AShotChargesForItsChargeTimeAndANewAimCancelsTheOld) {
  PuppetTool& puppet = *Find<PuppetTool>("Puppeteer/Puppet");
  controller->AimAndShoot(VPSpatialTarget(Eye()), 0.5f, 0.5f);
  RunSeconds(0.25f);
  // A quarter of a second into a half-second charge gives 0.5.
  EXPECT_NEAR(puppet.npcAimChargePercent, 0.5f, 0.05f);
  controller->AimAndShoot(VPSpatialTarget(Eye()), 0.2f, 0.0f);
  EXPECT_LT(puppet.npcAimChargePercent, 0.1f) << "the new aim starts from nothing";
  RunSeconds(0.3f);
  // By now 0.55 s have passed since the first aim, more than its 0.5 s charge, so a first aim
  // still running would show up in the count.
  EXPECT_EQ(controller->GetShotsFired(), 1) << "only the second shot went off";
  EXPECT_FALSE(controller->IsAiming());
}

TEST_F(VuziPuppetTest, TheViewBlockerGrowsFliesToTheEyeAndSticksNoEarlierThanASecond) {
  const Ref<ViewBlockingBushProjectile> blob = controller->GetViewBlocker();
  ASSERT_TRUE(blob);
  EXPECT_FALSE(blob->GetSceneObject()->IsActiveSelf());
  // Read before the shot, because the blob starts smaller and must grow back to this scale.
  const Vec3 fullSize = blob->GetTransform()->GetLocalScale();
  controller->AimAndShootViewBlocker(0.2f, 0.2f);
  RunSeconds(0.25f);
  ASSERT_TRUE(blob->GetSceneObject()->IsActiveSelf());
  EXPECT_LT(blob->GetTransform()->GetLocalScale().x, fullSize.x);
  RunSeconds(0.5f);
  // 0.25 s and 0.5 s add up to 0.75 s since the call.
  EXPECT_FALSE(blob->IsStuck()) << "never before a second";
  ASSERT_TRUE(RunUntil([&] { return blob->IsStuck(); }, 2.0f));
  const Transform& eye = *Mech().eyeHitDetector->GetTransform();
  // The resting place is given in the eye's own frame, 0.15 up and 0.5 ahead, so it turns with the
  // mech.
  EXPECT_LT(Distance(blob->GetTransform()->GetPosition(),
                     eye.GetPosition() + eye.GetRotation() * Vec3(0, 0.15f, 0.5f)),
            0.11f);
  EXPECT_TRUE(IsNear(blob->GetTransform()->GetLocalScale(), fullSize));
}

}  // namespace
}  // namespace vp
