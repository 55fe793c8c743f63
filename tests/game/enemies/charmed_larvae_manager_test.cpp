/*
 * Checks how charmed larvae are shared out among puppet globs, how claims on fetched objects hold,
 * where companions gather, and how globs burst, bounce and pop. Many tests line up idle
 * companions, put pool globs down by hand and either register them, which can assign larvae at
 * once, or write them into activeProjectiles to skip that step. TargetOf then reads the outcome
 * from the globs' own lists. The last two tests fire real globs instead and depend on physics
 * frames.
 */
#include "game/enemies/larvae/charm/charmed_larvae_manager.h"
#include "engine/physics/rigid_body.h"
#include "game/enemies/larvae/body/larvae_body.h"
#include "game/enemies/larvae/brain/enemy_larvae_brain.h"
#include "game/enemies/larvae/charm/puppet_projectile.h"
#include "game/enemies/larvae/manager/larvae_manager.h"
#include "game/enemies/sculptures/behaviourtree/vp_behavior_tree.h"
#include "game/objects/object/vp_object.h"
#include "game/tools/puppet/puppet_tool.h"
#include "support/arms_test.h"

namespace vp {
namespace {

using AttachType = PuppetProjectile::AttachType;

// The tests reach into the manager's public lists both to set up a situation and to check it, so a
// setup written by hand must keep the globs' lists and the active list in step where it matters.
class CharmedLarvaeManagerTest : public ArmsTest {
 protected:
  static CharmedLarvaeManager& Charms() { return LarvaeManager::I()->GetCharmManager(); }

  /// Larvae named CompanionN in a row along x, at the given distances.
  static void PossessCompanions(const std::vector<float>& xs, std::string json = {}) {
    // Objects passed in `json` come first and the larvae are appended after commas, so `json` must
    // be a list of objects without a trailing comma. The larvae get no starting behaviour, which
    // leaves their movement to the test.
    for (size_t i = 0; i < xs.size(); ++i) {
      if (!json.empty()) json += ",";
      json += fmt::format(R"({{"name": "Companion{}", "template": "@templates/enemies/larva",
        "position": [{}, 0.1, 3], "components": {{"EnemyLarvaeBrain": {{"startingBehavior": null,
        "ignoreGrouplessCulling": true}}}}}})",
                          i, xs[i]);
    }
    Possess(json);
    Mount(Mech().puppetTool);  // which fills its pool of globs
  }

  static Ref<EnemyLarvaeBrain> Companion(int i) {
    return Find<EnemyLarvaeBrain>(fmt::format("Companion{}", i));
  }

  /// A glob from the puppet's pool, put down stuck at a point without a shot.
  static Ref<PuppetProjectile> Glob(int idx, AttachType type, Vec3 at) {
    // The index picks a slot of the pool, so globs used together need different ones; the same
    // index again would move the first glob instead of giving a second.
    const Ref<PuppetProjectile> glob = Mech().puppetTool->GetProjectilePool()[idx];
    glob->GetTransform()->SetPosition(at);
    glob->attachType = type;
    return glob;
  }

  // Only active globs are searched, so a larva listed by an inactive one counts as having no
  // target. The manager's larvaeToProjectiles is not consulted; tests check it on its own.
  static Ref<PuppetProjectile> TargetOf(const EnemyLarvaeBrain& larva) {
    for (const Ref<PuppetProjectile>& glob : Charms().activeProjectiles) {
      if (std::ranges::count(glob->assignedLarvae, Ref<EnemyLarvaeBrain>(&larva))) return glob;
    }
    return nullptr;
  }
};

TEST_F(CharmedLarvaeManagerTest, ALarvaGoesToTheBestGlobWithinReach) {
  PossessCompanions({0});
  EnemyLarvaeBrain& larva = *Companion(0);
  // Registered while there is no companion yet, so the glob can only join the active list; the
  // larva's own search comes with Charm.
  const Ref<PuppetProjectile> far = Glob(0, AttachType::Surface, {20, 0.1f, 3});
  Charms().RegisterNewPuppetProjectile(far);
  EXPECT_EQ(Charms().activeProjectiles.size(), 1u) << "within 75 m of the mech it is active";
  larva.Charm();
  ASSERT_EQ(Charms().charmedLarvae.size(), 1u);
  EXPECT_FALSE(TargetOf(larva)) << "a surface glob 20 m away is too far";

  const Ref<PuppetProjectile> onEnemy = Glob(1, AttachType::Enemy, {20, 0.1f, 3});
  // Pushed straight into the list, past the registration, so that the choice below is made by
  // DecideNewLarvaeTarget.
  Charms().activeProjectiles.push_back(onEnemy);
  EXPECT_TRUE(Charms().DecideNewLarvaeTarget(&larva));
  EXPECT_EQ(TargetOf(larva), onEnemy) << "an enemy glob is worth going after at any distance";

  // An empty enemy glob 30 m off (30 - 40 - 15) beats a surface glob 1 m off.
  Charms().activeProjectiles = {Glob(2, AttachType::Surface, {1, 0.1f, 3})};
  // Only the glob's list is emptied; larvaeToProjectiles is left as it was. The size of 1 at the
  // end shows that the new pairing takes the place of the old one.
  onEnemy->assignedLarvae.clear();
  const Ref<PuppetProjectile> empty = Glob(3, AttachType::Enemy, {30, 0.1f, 3});
  // The score works like a distance, so the lower one wins: 30 - 40 - 15 = -25, which outweighs
  // the 29 m that this glob is further away.
  Charms().activeProjectiles.push_back(empty);
  EXPECT_TRUE(Charms().DecideNewLarvaeTarget(&larva));
  EXPECT_EQ(TargetOf(larva), empty);
  EXPECT_EQ(Charms().larvaeToProjectiles.size(), 1u);
}

TEST_F(CharmedLarvaeManagerTest, AnObjectGlobTakesTheFairShareFromTheBusiestGlob) {
  PossessCompanions({0, 1, 2, 3, 4, 5});
  for (int i = 0; i < 6; ++i) Companion(i)->Charm();
  const Ref<PuppetProjectile> first = Glob(0, AttachType::Enemy, {-10, 0.1f, 3});
  const Ref<PuppetProjectile> second = Glob(1, AttachType::Enemy, {-12, 0.1f, 3});
  // The larvae were charmed before there was a glob, so the assignments that follow are the only
  // ones in force.
  Charms().activeProjectiles = {first, second};
  // Larvae 0 to 3 go to the first glob, 4 and 5 to the second. That makes 4 against 2, so the
  // first is the busiest.
  for (int i = 0; i < 6; ++i)
    Charms().AssignLarvaeToProjectile(Companion(i), i < 4 ? first : second);

  const Ref<PuppetProjectile> third = Glob(2, AttachType::Enemy, {40, 0.1f, 3});
  int raised = 0;
  Charms().OnProjectileAttach.Add(*LarvaeManager::I(), [&](PuppetProjectile&) { ++raised; });
  Charms().RegisterNewPuppetProjectile(third);
  EXPECT_EQ(raised, 1);
  // Both larvae come from the first glob, which drops from 4 to 2; the second already holds no
  // more than the share of 2 and keeps its own.
  ASSERT_EQ(third->assignedLarvae.size(), 2u) << "max(1, floor(6 / 3))";
  EXPECT_EQ(first->assignedLarvae.size(), 2u);
  EXPECT_EQ(second->assignedLarvae.size(), 2u);
  // All four were within 15 m of their enemy, so they go in their assigned order.
  EXPECT_EQ(third->assignedLarvae[0], Companion(0));
  EXPECT_EQ(third->assignedLarvae[1], Companion(1));

  // Removing the only glob of its larvae leaves them without a target.
  Charms().DeregisterPuppetProjectile(first);
  Charms().DeregisterPuppetProjectile(second);
  // By now this is the last active glob, so its larvae have nowhere else to go and its list must
  // end up empty.
  Charms().DeregisterPuppetProjectile(third);
  EXPECT_TRUE(Charms().activeProjectiles.empty());
  EXPECT_TRUE(third->assignedLarvae.empty());
  for (int i = 0; i < 6; ++i) EXPECT_FALSE(TargetOf(*Companion(i)));
}

TEST_F(CharmedLarvaeManagerTest, ABusySurfaceGlobTakesFromAnEnemyFirstAndNeverALockedLarva) {
  PossessCompanions({0, 1, 2});
  for (int i = 0; i < 3; ++i) Companion(i)->Charm();
  const Ref<PuppetProjectile> object = Glob(0, AttachType::VPObject, {1, 0.1f, 3});
  const Ref<PuppetProjectile> enemy = Glob(1, AttachType::Enemy, {30, 0.1f, 3});
  Charms().activeProjectiles = {object, enemy};
  // Each larva has a glob already, so the new surface glob can only gain one by taking it from
  // another.
  Charms().AssignLarvaeToProjectile(Companion(0), object);
  Charms().AssignLarvaeToProjectile(Companion(1), enemy);
  Charms().AssignLarvaeToProjectile(Companion(2), enemy);
  // The lock leaves Companion(1) as the only larva of the enemy glob that may be taken.
  Companion(2)->charmedTargetIsLocked = true;

  // It lies where Companion(0) stands and 1 m from Companion(1), so distance alone would pick the
  // larva of the object glob.
  const Ref<PuppetProjectile> surface = Glob(2, AttachType::Surface, {0, 0.1f, 3});
  Charms().RegisterNewPuppetProjectile(surface);
  ASSERT_EQ(surface->assignedLarvae.size(), 1u) << "one larva at most for a surface";
  EXPECT_EQ(surface->assignedLarvae[0], Companion(1)) << "from the enemy, though farther";
  EXPECT_EQ(enemy->assignedLarvae.size(), 1u);
}

TEST_F(CharmedLarvaeManagerTest, ABusySurfaceGlobTakesTheNearestOfAKindHoweverCloseTheyStand) {
  // Squared distances of 9 and 1 beside a kind's weight in the billions would tie in floats.
  PossessCompanions({3, 1});
  for (int i = 0; i < 2; ++i) Companion(i)->Charm();
  // One glob holds both larvae, so the weight of its kind is the same for each and only the
  // distance can decide.
  const Ref<PuppetProjectile> object = Glob(0, AttachType::VPObject, {30, 0.1f, 3});
  Charms().activeProjectiles = {object};
  Charms().AssignLarvaeToProjectile(Companion(0), object);
  Charms().AssignLarvaeToProjectile(Companion(1), object);
  const Ref<PuppetProjectile> surface = Glob(1, AttachType::Surface, {0, 0.1f, 3});
  Charms().RegisterNewPuppetProjectile(surface);
  ASSERT_EQ(surface->assignedLarvae.size(), 1u);
  // The nearer larva was assigned second, so a tie settled by the order of the list would give
  // Companion(0) and fail here.
  EXPECT_EQ(surface->assignedLarvae[0], Companion(1));
}

TEST_F(CharmedLarvaeManagerTest, FarSurfaceGlobsStayInactiveAndDeadLarvaeLeaveEverything) {
  PossessCompanions({0}, R"({"name": "FetchedCrate", "template": "@templates/objects/crate",
    "position": [4, 0.5, 3]})");
  EnemyLarvaeBrain& larva = *Companion(0);
  larva.Charm();
  int raised = 0;
  Charms().OnProjectileAttach.Add(*LarvaeManager::I(), [&](PuppetProjectile&) { ++raised; });
  // At 80 m the glob is beyond the 75 m within which it would become active, yet the attach event
  // must still be raised for it.
  const Ref<PuppetProjectile> far = Glob(0, AttachType::Surface, {80, 0.1f, 0});
  Charms().RegisterNewPuppetProjectile(far);
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(Charms().activeProjectiles.empty());
  EXPECT_TRUE(far->assignedLarvae.empty());

  const Ref<PuppetProjectile> near = Glob(1, AttachType::Surface, {2, 0.1f, 3});
  Charms().RegisterNewPuppetProjectile(near);
  ASSERT_EQ(TargetOf(larva), near);
  const Ref<VPObject> blob = Find<VPObject>("FetchedCrate");
  // The pair is written into the list directly, so the claim exists without the larva having set
  // out to fetch anything.
  Charms().claimedFetchTargets.emplace_back(blob, &larva);
  larva.charmedTargetIsLocked = false;
  // The death has to clear each place that names the larva: the companions, the glob's list, the
  // map and the claims. An entry left behind would keep the glob or the crate taken.
  larva.body->Kill(false, false);
  EXPECT_TRUE(Charms().charmedLarvae.empty());
  EXPECT_TRUE(near->assignedLarvae.empty());
  EXPECT_TRUE(Charms().larvaeToProjectiles.empty());
  EXPECT_TRUE(Charms().claimedFetchTargets.empty()) << "a dead larva's claim frees its object";
}

TEST_F(CharmedLarvaeManagerTest, AClaimHoldsOnlyWhileItsLarvaIsStillACompanion) {
  PossessCompanions({0, 1}, R"({"name": "ClaimedGoo", "template": "@templates/goo/blob",
    "position": [4, 0.2, 3]})");
  const Ref<VPObject> blob = Find<VPObject>("ClaimedGoo");
  Companion(0)->Charm();
  Charms().ClaimFetchTarget(blob, Companion(0));
  EXPECT_EQ(Charms().GetFetchClaimant(*blob), Companion(0));
  // Not a companion now, as a larva reused from its pool: the object is free for the others.
  Companion(0)->DoReset();
  EXPECT_FALSE(Charms().GetFetchClaimant(*blob));
  Companion(1)->Charm();
  // The claim of the former companion must be replaced and not merely passed over, which is why
  // the list is expected to hold 1 entry and not 2.
  Charms().ClaimFetchTarget(blob, Companion(1));
  EXPECT_EQ(Charms().GetFetchClaimant(*blob), Companion(1));
  EXPECT_EQ(Charms().claimedFetchTargets.size(), 1u);
}

TEST_F(CharmedLarvaeManagerTest, ClearingKillsEveryCompanion) {
  PossessCompanions({0, 1, 2});
  for (int i = 0; i < 3; ++i) Companion(i)->Charm();
  // A killed larva leaves charmedLarvae, as the test of the dead larva shows, so the clearing must
  // reach all three although the list shrinks.
  Charms().ClearAllCharmedLarvae();
  EXPECT_TRUE(Charms().charmedLarvae.empty());
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Companion(i)->IsDefeated());
}

TEST_F(CharmedLarvaeManagerTest, TheRallyPointIsFoundOnceAFrameAndFrozenWhileThePuppetIsAway) {
  PossessCompanions({});
  RunFrames(2);
  // Taken while the puppet is mounted, when both values of the argument must give the same point;
  // it is also the point expected after the puppet is put away.
  const Vec3 inHand = CharmedLarvaeManager::GetPuppetRallyLocation(false);
  EXPECT_EQ(CharmedLarvaeManager::GetPuppetRallyLocation(true), inHand);
  const Vec3 catchup = CharmedLarvaeManager::GetDiscreetCatchupLocation();
  EXPECT_NEAR(catchup.y, 0.5f, 0.1f) << "half a metre above the ground";
  // The mech moves without a frame being run, so an unchanged answer shows that the point is kept
  // for the frame and not worked out on each call.
  Switch().TeleportMechAndBody({5, 0, 0}, Quat::Identity(), SpawnConfig::PossessingMech);
  EXPECT_EQ(CharmedLarvaeManager::GetDiscreetCatchupLocation(), catchup) << "same frame";

  // Clearing the flag is enough to count as away. The mech has moved by now, so a rally point
  // still being worked out would differ from `inHand`, while the catch-up point has to change.
  Mech().puppetTool->isEquipped = false;
  RunFrames(2);
  EXPECT_EQ(CharmedLarvaeManager::GetPuppetRallyLocation(true), inHand);
  EXPECT_NE(CharmedLarvaeManager::GetDiscreetCatchupLocation(), catchup) << "a new frame";
}

TEST_F(CharmedLarvaeManagerTest,
       AGlobCharmsTheLarvaItHitsAndItsNeighboursThenBouncesOffCompanions) {
  PossessCompanions({0.2f, 0.5f, 3.0f});
  // A kinematic body does not fall, which keeps each larva hanging in the air at a known point, in
  // the glob's path or beside it.
  const auto hover = [](int i, Vec3 at) {
    Companion(i)->body->rb->SetKinematic(true);
    Companion(i)->body->rb->SetPosition(at);
  };
  hover(0, {0.2f, 1.2f, 3.0f});
  // This larva is 0.4 m along x and 0.3 m along z from the one that is hit, so 0.5 m away; the
  // third is 2.8 m away. They lie on either side of the 0.66 m reach.
  hover(1, {0.6f, 1.2f, 3.3f});
  hover(2, {3.0f, 1.2f, 3.0f});
  RunFrames(2);
  PuppetTool& puppet = *Mech().puppetTool;
  puppet.FireProjectile(20.0f);
  const PuppetProjectile& glob = *puppet.GetProjectilePool().at(0);
  ASSERT_TRUE(RunUntil([&] { return Companion(0)->IsCharmed(); }, 0.5f));
  EXPECT_TRUE(Companion(1)->IsCharmed()) << "within 0.66 m of the glob";
  EXPECT_FALSE(Companion(2)->IsCharmed());
  EXPECT_FALSE(glob.isSpawned) << "it burst";
  // The companion stays where it is, in the way of the next glob.
  Companion(0)->behaviorRunner->DisableBehavior();
  hover(0, {0.2f, 1.2f, 3.0f});
  RunFrames(1);

  const float speed = 20.0f;
  puppet.FireProjectile(speed);
  RunFrames(10);
  // The first glob has burst, so whichever glob of the pool is spawned now must be the second
  // shot, whatever slot it took.
  const auto flying = std::ranges::find_if(puppet.GetProjectilePool(),
                                           [](const auto& other) { return other->isSpawned; });
  ASSERT_NE(flying, puppet.GetProjectilePool().end()) << "it bounced off the companion";
  EXPECT_EQ((*flying)->attachType, AttachType::NotAttached);
  // A quarter of 20 m/s is 5, so the bound of 10 leaves room for what gravity adds after the
  // bounce.
  EXPECT_LT((*flying)->rb->GetVelocity().Length(), speed * 0.5f) << "at a quarter of its speed";
}

TEST_F(CharmedLarvaeManagerTest, AStuckGlobPopsUnderAHardKnockOnceSettledButNeverByGlobsOrLarvae) {
  // The crate and the larva wait 30 m or more to the side until they are thrown. The crate has no
  // gravity, so it flies level at the glob.
  PossessCompanions({}, R"({"name": "Wall", "position": [0.2, 1.2, 3.2], "scale": [3, 3, 0.2],
      "layer": "ExteriorFixed", "static": true, "components": {"BoxCollider": {}}},
    {"name": "Knocking crate", "template": "@templates/objects/crate", "position": [30, 0.2, 0],
     "components": {"RigidBody": {"mass": 2, "useGravity": false}}},
    {"name": "Knocking larva", "template": "@templates/enemies/larva", "position": [34, 0.1, 0],
     "components": {"EnemyLarvaeBrain": {"startingBehavior": null, "ignoreGrouplessCulling": true}}})");
  PuppetTool& puppet = *Mech().puppetTool;
  puppet.FireProjectile(20.0f);
  const PuppetProjectile& glob = *puppet.GetProjectilePool().at(0);
  ASSERT_TRUE(RunUntil([&] { return glob.attachType == AttachType::Surface; }, 0.5f));
  const Vec3 at = glob.GetTransform()->GetPosition();
  // Thrown at the glob from half a metre before the wall at 20 m/s, then put away again.
  const auto knock = [&](RigidBody& body) {
    // Half a metre at 20 m/s takes 0.025 s, so a few frames are enough for the blow to land.
    body.SetPosition(at - Vec3::Forward() * 0.5f);
    body.SetVelocity(Vec3::Forward() * 20.0f);
    RunFrames(4);
    body.SetPosition({30, 5, 0});
    body.SetVelocity(Vec3::Zero());
  };
  RigidBody& crate = *Find<RigidBody>("Knocking crate");
  // This blow comes straight after the glob has stuck. The last one below uses the same crate and
  // speed, so settling is the only difference between surviving and popping.
  knock(crate);
  EXPECT_TRUE(glob.isSpawned) << "not yet settled";
  // From here on the glob has settled, so what decides is who knocks: another glob and a larva
  // must leave it in place.
  RunSeconds(0.3f);
  puppet.FireProjectile(20.0f);
  RunFrames(15);
  EXPECT_TRUE(glob.isSpawned) << "another glob";
  knock(*Find<LarvaeBody>("Knocking larva")->rb);
  EXPECT_TRUE(glob.isSpawned) << "a larva";
  knock(crate);
  EXPECT_FALSE(glob.isSpawned) << "a hard knock once settled";
}

}  // namespace
}  // namespace vp
