/*
 * Plays the right-hand puppet tool through simulated stick, trigger and arm input, then checks its
 * singing and the globs it fires. Shots come either from the slingshot gesture or from a direct
 * FireProjectile call, and the globs are read back by pool index, with the first shot expected at
 * index 0. Simulated time must pass between an input and its check, since most effects show up
 * only in later frames.
 */
#include "engine/physics/rigid_body.h"
#include "game/enemies/larvae/charm/puppet_projectile.h"
#include "game/objects/object/vp_object.h"
#include "game/tools/puppet/puppet_tool.h"
#include "support/arms_test.h"

namespace vp {
namespace {

using AttachType = PuppetProjectile::AttachType;

class PuppetTest : public ArmsTest {
 protected:
  static PuppetTool& Puppet() { return *Mech().puppetTool; }
  static PuppetProjectile& Glob(int index) { return *Puppet().GetProjectilePool().at(index); }

  static void Wear(std::string_view objectsJson = {}) {
    Possess(objectsJson);
    Mount(Puppet());
  }

  // Pulls the stick fully back, holds it, then lets go. The closing frames let the tool notice the
  // release, which is what fires.
  static void Sling(float seconds) {
    Device().SetStick(Side::Right, {0, -1});
    RunSeconds(seconds);
    Device().SetStick(Side::Right, {});
    RunFrames();
  }
};

TEST_F(PuppetTest, SingsWhileSwungFastWithTheTriggerHeld) {
  Wear();
  Device().SetTrigger(Side::Right, 0.85f);
  Swing(8);
  EXPECT_FALSE(Puppet().IsSinging());
  Device().SetTrigger(Side::Right, 0.95f);
  Swing(4);
  EXPECT_FALSE(Puppet().IsSinging()) << "not within 0.6 s";
  Swing(2);
  EXPECT_TRUE(Puppet().IsSinging());
  // A song that has started carries on at a swing between the thresholds; only standing still ends
  // it.
  Swing(12, 0.4f);
  EXPECT_TRUE(Puppet().IsSinging()) << "between the two thresholds";
  RunSeconds(1.0f);
  EXPECT_FALSE(Puppet().IsSinging());
}

TEST_F(PuppetTest, TheSlingshotFiresByItsChargeUnlessRushedOrCancelled) {
  Wear();
  Sling(0.1f);
  // The first pull, 0.1 s, was too short; this one is long enough to tell that the held trigger
  // cancels it.
  Device().SetTrigger(Side::Right, 1.0f);
  Sling(0.5f);
  EXPECT_FALSE(Glob(0).isSpawned);

  Device().SetTrigger(Side::Right, 0.0f);
  Sling(3.0f);
  ASSERT_TRUE(Glob(0).isSpawned);
  EXPECT_TRUE(IsNear(Glob(0).rb->GetVelocity(), {0, 0, 50}, 0.2f));
  EXPECT_LT(SecondsUntil([] { return Glob(0).attachType == AttachType::Surface; }), 1.0f);
}

TEST_F(PuppetTest, TheTwentyFirstShotTakesTheOldestGlob) {
  Wear();
  for (int shot = 0; shot < PuppetTool::k_projectilePoolSize; ++shot) {
    // Speeds fall by one per shot (30, 29, 28...), so no glob is launched faster than those ahead
    // of it.
    Puppet().FireProjectile(30.0f - static_cast<float>(shot));
    RunFrames(3);
  }
  int despawns = 0;
  // The pool is now full. No frame runs between the next shot and the checks, so glob 0 must
  // finish despawning and be relaunched within FireProjectile itself.
  Glob(0).onFinishDespawn.Add(Glob(0), [&] { ++despawns; });
  Puppet().FireProjectile(10.0f);
  EXPECT_EQ(despawns, 1);
  EXPECT_EQ(Glob(0).attachType, AttachType::NotAttached);
  EXPECT_TRUE(IsNear(Glob(0).rb->GetVelocity(), {0, 0, 10}));

  Puppet().ConfigureProjectileExpiration(0.5f);
  RunSeconds(3.0f);
  EXPECT_FALSE(Glob(1).isSpawned);
}

TEST_F(PuppetTest, ACharactersGlobSticksToTheMech) {
  Possess(
      R"({"name": "Rival", "template": "@templates/tools/puppet", "position": [0, 1.1, 4], "rotation": [0, 180, 0],
              "components": {"PuppetTool": {"isMechOwnedTool": false, "ownerForearm": "."}}})");
  PuppetTool& rival = *Find<PuppetTool>("Rival");
  rival.npcAimChargePercent = 0.5f;
  rival.Tick(Hand::left);
  rival.FireProjectile(25.0f);
  EXPECT_EQ(rival.npcAimChargePercent, 0.0f);
  PuppetProjectile& glob = *rival.GetProjectilePool().at(0);
  ASSERT_TRUE(RunUntil([&] { return glob.attachType == AttachType::MechBody; }, 0.5f));
  // The glob hit near x = 0, so finding it near x = 3 proves that it follows the mech.
  Root().Translate({3, 0, 0});
  RunFrames(5);
  EXPECT_NEAR(glob.GetTransform()->GetPosition().x, 3.0f, 0.3f);
}

TEST_F(PuppetTest, AGlobRidesOnAnObjectAndPopsWhenThatDies) {
  Wear(R"({"name": "Box", "position": [0.2, 1.2, 3], "layer": "ExteriorDynamic",
           "components": {"RigidBody": {"useGravity": false, "mass": 20}, "BoxCollider": {}, "VPObject": {}}})");
  Puppet().FireProjectile(20.0f);
  ASSERT_TRUE(RunUntil([] { return Glob(0).attachType == AttachType::VPObject; }, 0.5f));
  EXPECT_EQ(ProjectileExtensions::GetNameAndAttachedInfo(Glob(0)), "0 (VPObject Box)");
  VPObject& box = *Find<VPObject>("Box");
  // Without gravity the box rises about 3 units in a second, so a glob left behind would fail the
  // 0.8 limit.
  box.rb->SetVelocity({0, 3, 0});
  RunSeconds(1.0f);
  EXPECT_LT(Distance(Glob(0).rb->GetPosition(), box.rb->GetPosition()), 0.8f);
  box.SetCurrentLife(0.0f);
  EXPECT_LT(SecondsUntil([] { return !Glob(0).isSpawned; }), 2.0f);
}

}  // namespace
}  // namespace vp
