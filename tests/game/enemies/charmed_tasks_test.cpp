/*
 * Runs charmed larvae with their own behaviour trees through whole scenes: hearing the song,
 * following the puppet, fetching goo, eating a globbed object and leaping on a drone. The
 * fixture's helpers bring a larva to the point where the behaviour under test begins, by singing
 * to it, by sending it to a glob or by globbing a drone beside it. The trees decide over many
 * frames, so the tests then poll the state of the brain, the body or the charm manager within a
 * time limit.
 */
#include "engine/behaviour/behavior_tree_asset.h"
#include "engine/physics/rigid_body.h"
#include "game/audio/vp_audio_emitter.h"
#include "game/enemies/larvae/body/larvae_body.h"
#include "game/enemies/larvae/brain/enemy_larvae_brain.h"
#include "game/enemies/larvae/charm/charmed_larvae_manager.h"
#include "game/enemies/larvae/charm/puppet_projectile.h"
#include "game/enemies/larvae/manager/larvae_manager.h"
#include "game/enemies/robots/drone/hover_drone_brain.h"
#include "game/enemies/robots/drone/hover_drone_locomotion.h"
#include "game/enemies/robots/drone/hover_drone_spawn_group.h"
#include "game/enemies/sculptures/behaviourtree/vp_behavior_tree.h"
#include "game/objects/object/vp_object.h"
#include "game/tools/puppet/puppet_tool.h"
#include "support/arms_test.h"

namespace vp {
namespace {

// Each helper that loads a scene also mounts the puppet, so a test calls at most one of them and
// must not call Possess as well.
class CharmedTasksTest : public ArmsTest {
 protected:
  static CharmedLarvaeManager& Charms() { return LarvaeManager::I()->GetCharmManager(); }
  static PuppetTool& Puppet() { return *Mech().puppetTool; }

  /// With its own trees, which start a frame after it wakes.
  static std::string Larva(std::string_view name, Vec3 at) {
    return fmt::format(R"({{"name": "{}", "template": "@templates/enemies/larva",
      "position": [{}, {}, {}], "components": {{"EnemyLarvaeBrain": {{
      "ignoreGrouplessCulling": true}}}}}})",
                       name, at.x, at.y, at.z);
  }

  /// A larva 6 m ahead of the possessed mech, sung to with the trigger held long enough for it to
  /// notice the song.
  static EnemyLarvaeBrain& SingTo(std::string_view name) {
    Possess(Larva(name, {0, 0.1f, 6}));
    Mount(Puppet());
    Device().SetTrigger(Side::Right, 0.95f);
    // Long enough for the larva to notice the song; the callers assert this against
    // noticeSingingDuration before they go on.
    Swing(14);
    return *Find<EnemyLarvaeBrain>(name);
  }

  /// The first glob of the pool stuck on top of the object, with the larva sent to it.
  static void SendToGlobOn(EnemyLarvaeBrain& larva, const Ref<VPObject>& object) {
    const Ref<PuppetProjectile> glob = Puppet().GetProjectilePool()[0];
    // No shot is fired, so the position, the type and the attached object are all filled in by
    // hand, as a glob that had landed would have them.
    glob->GetTransform()->SetPosition(object->GetTransform()->GetPosition() + Vec3::Up() * 0.5f);
    glob->attachType = PuppetProjectile::AttachType::VPObject;
    glob->attachedObj = object;
    // Joining the active list directly skips the sharing out that registration does, so the
    // assignment on the next line alone decides who goes.
    Charms().activeProjectiles.push_back(glob);
    Charms().AssignLarvaeToProjectile(&larva, glob);
  }

  /// Where it was put, as if it hovered there without drifting.
  static void HoldStill(HoverDroneBrain& drone, Vec3 at = {0.2f, 1.2f, 3.0f}) {
    // One call holds only for that moment, since the drone's locomotion moves it again in the
    // frames that follow. Tests therefore call this inside the condition they poll.
    drone.GetLocomotion()->GetRigidBody()->SetPosition(at);
    drone.GetLocomotion()->GetRigidBody()->SetVelocity(Vec3::Zero());
  }

  /// A companion 8 m to the side of a drone hovering before the right hand, whose glob it is sent
  /// to.
  static Ref<HoverDroneBrain> GlobADroneBesideACompanion(std::string_view extra = {}) {
    // `extra` is appended to the list of objects in the scene, so it has to begin with a comma.
    Possess(Larva("Biter", {8.0f, 0.1f, 3}) + R"(,
      {"name": "Drones", "position": [0.2, 1.2, 3], "components": {"HoverDroneSpawnGroup": {
        "numToSpawn": 1, "spawnRadii": {"min": 0, "max": 0}, "enabledOnStart": true}}})" +
            std::string(extra));
    Mount(Puppet());
    // Charmed before the shot, so that there is a companion to send when the glob sticks to the
    // drone.
    Find<EnemyLarvaeBrain>("Biter")->Charm();
    RunFrames(2);
    const Ref<HoverDroneBrain> drone =
        Find<HoverDroneSpawnGroup>("Drones")->GetEnemies().front().As<HoverDroneBrain>();
    HoldStill(*drone);
    Puppet().FireProjectile(20.0f);
    const PuppetProjectile& glob = *Puppet().GetProjectilePool().at(0);
    // The comma operator puts the drone back before each look, which keeps it in the line of fire.
    // This is an EXPECT because a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(RunUntil(
        [&] { return HoldStill(*drone), glob.attachType == PuppetProjectile::AttachType::Enemy; },
        0.5f));
    return drone;
  }
};

TEST_F(CharmedTasksTest, TheSongCharmsALarvaThatThenFollowsThePuppet) {
  Possess(Larva("SungAt", {0, 0.1f, 6}));
  Mount(Puppet());
  EnemyLarvaeBrain& larva = *Find<EnemyLarvaeBrain>("SungAt");
  Device().SetTrigger(Side::Right, 0.95f);
  // Shorter than the singing in SingTo: the song is under way, but the larva must not be charmed
  // yet.
  Swing(8);
  ASSERT_TRUE(Puppet().IsSinging());
  EXPECT_FALSE(larva.IsCharmed());
  EXPECT_FALSE(larva.body->IsCharmedState()) << "only the eyes change while it listens";

  // Stops at the first swing that completes the charm, so the timer below is read close to the
  // full duration; the cap of 60 keeps a failure from looping on.
  for (int i = 0; i < 60 && !larva.IsCharmed(); ++i) Swing(1);
  ASSERT_TRUE(larva.IsCharmed());
  EXPECT_GE(larva.GetCharmedTimer(), larva.fullyCharmedDuration - 0.05f);
  EXPECT_TRUE(larva.body->IsCharmedState());
  ASSERT_EQ(Charms().charmedLarvae.size(), 1u);

  // It gathers at its own spot beside the rally point.
  Device().SetTrigger(Side::Right, 0.0f);
  RunSeconds(6.0f);
  const Vec3 rally = CharmedLarvaeManager::GetPuppetRallyLocation(false);
  const Vec3 head = larva.body->GetHeadPosition();
  // Heights are dropped, since the rally point and the larva's head need not be level; only the
  // distance over the ground counts.
  EXPECT_LT(Distance(Vec3(head.x, 0, head.z), Vec3(rally.x, 0, rally.z)), 1.5f);
  EXPECT_FALSE(larva.IsDefeated());
}

TEST_F(CharmedTasksTest, AFollowerThatFallsComesBackAtTheCatchUpPointAndHandsBackTheRescueItFound) {
  Possess(Larva("Faller", {0, 0.1f, 4}) + R"(,
    {"name": "GlobbedCrate", "template": "@templates/objects/crate", "position": [2, 0.5, 6]})");
  Mount(Puppet());
  EnemyLarvaeBrain& larva = *Find<EnemyLarvaeBrain>("Faller");
  int ownRescues = 0;
  // The counter takes the place of a rescue the larva had before it followed anyone. It must be
  // set before Charm, so that the follower finds it and has something to put back.
  larva.body->fallKillOverrideAction = [&] { ++ownRescues; };
  larva.Charm();
  RunSeconds(1.0f);
  // This is far from the puppet, so being near the catch-up point afterwards can only come from
  // the rescue.
  larva.body->Teleport(VPTransform(Vec3(0, 30, 40)), true);
  // Calling the action directly spares the test a real fall. While the larva follows, this must
  // run the follower's action and leave the counter at 0.
  larva.body->fallKillOverrideAction();
  EXPECT_EQ(ownRescues, 0) << "while it follows, the follower's own rescue";
  EXPECT_LT(
      Distance(larva.body->GetHeadPosition(), CharmedLarvaeManager::GetDiscreetCatchupLocation()),
      0.3f);

  // Sent to a glob, it stops following and puts back the rescue it found.
  const Ref<VPObject> crate = Find<VPObject>("GlobbedCrate");
  SendToGlobOn(larva, crate);
  RunFrames(3);
  // The same call now has to reach the test's own action, which takes the counter from 0 to 1.
  larva.body->fallKillOverrideAction();
  EXPECT_EQ(ownRescues, 1);
}

TEST_F(CharmedTasksTest, ALarvaThatHearsTheSongNoMoreFailsToBeCharmedAndGetsItsEyesBack) {
  EnemyLarvaeBrain& larva = SingTo("HalfSung");
  ASSERT_GT(larva.GetCharmedTimer(), larva.noticeSingingDuration) << "it has noticed the song";
  Device().SetTrigger(Side::Right, 0.0f);
  RunSeconds(1.5f);
  // The timer must be back at exactly 0 and not just lower, so that a later song starts from
  // nothing.
  EXPECT_EQ(larva.GetCharmedTimer(), 0.0f);
  EXPECT_FALSE(larva.IsCharmed());
  EXPECT_TRUE(Charms().charmedLarvae.empty());
}

TEST_F(CharmedTasksTest, ASongWhoseSoundIsCutOffGoesOnCharmingWithTheSingAlongPaused) {
  EnemyLarvaeBrain& larva = SingTo("CutOffListener");
  ASSERT_GT(larva.GetCharmedTimer(), larva.noticeSingingDuration) << "it has noticed the song";
  // The trigger stays held, so the song itself goes on; only its sound ends. After the next frame
  // there is no emitter, and whatever works with the song has to cope with that.
  Puppet().GetSingEmitter()->Stop();
  RunFrames(1);
  ASSERT_FALSE(Puppet().GetSingEmitter()) << "its emitter went back to the pool";
  for (int i = 0; i < 60 && !larva.IsCharmed(); ++i) Swing(1);
  EXPECT_TRUE(larva.IsCharmed());
}

TEST_F(CharmedTasksTest, ACompanionFetchesLooseGooButNotWhatLiesAtTheRallyPoint) {
  Possess(Larva("Fetcher", {0, 0.1f, 4}) + R"(,
    {"name": "GooNearRally", "template": "@templates/goo/blob", "position": [0, 0.2, 0]},
    {"name": "GooAfield", "template": "@templates/goo/blob", "position": [0, 0.2, 0]})");
  Mount(Puppet());
  RunFrames(2);
  const Vec3 rally = CharmedLarvaeManager::GetPuppetRallyLocation(false);
  const Ref<VPObject> near = Find<VPObject>("GooNearRally");
  const Ref<VPObject> afield = Find<VPObject>("GooAfield");
  // The rally point is known only once the mech is in the scene, so both blobs start at a
  // makeshift spot and are moved here: one 3 m away, to be left alone, the other 4.5 m away, to be
  // fetched.
  near->rb->SetPosition(Vec3(rally.x + 3.0f, 0.2f, rally.z));
  afield->rb->SetPosition(Vec3(rally.x - 4.5f, 0.2f, rally.z));
  EnemyLarvaeBrain& larva = *Find<EnemyLarvaeBrain>("Fetcher");
  larva.Charm();

  // The waits follow the fetch in order: claimed, grabbed, then released. A stage that does not
  // come fails at its own line.
  ASSERT_TRUE(RunUntil([&] { return Charms().GetFetchClaimant(*afield) == &larva; }, 3.0f));
  EXPECT_FALSE(Charms().GetFetchClaimant(*near)) << "3 m from the rally point it is fetched";
  ASSERT_TRUE(RunUntil([&] { return afield->isGrabbed; }, 6.0f)) << "it takes it in its mouth";
  ASSERT_TRUE(RunUntil([&] { return !Charms().GetFetchClaimant(*afield); }, 10.0f))
      << "the claim ends with the fetch";
  EXPECT_FALSE(afield->isGrabbed);
  const Vec3 dropped = afield->GetTransform()->GetPosition();
  // Inside the 3 m at which the other blob was left alone, so the goo just delivered is not
  // fetched again.
  EXPECT_LT(Distance(Vec3(dropped.x, 0, dropped.z), Vec3(rally.x, 0, rally.z)), 2.5f);
}

TEST_F(CharmedTasksTest, TwoCompanionsNeverClaimOneBlob) {
  Possess(Larva("FetcherA", {-0.5f, 0.1f, 4}) + "," + Larva("FetcherB", {0.5f, 0.1f, 4}) + R"(,
    {"name": "OnlyGoo", "template": "@templates/goo/blob", "position": [0, 0.2, 0]})");
  Mount(Puppet());
  RunFrames(2);
  const Vec3 rally = CharmedLarvaeManager::GetPuppetRallyLocation(false);
  const Ref<VPObject> blob = Find<VPObject>("OnlyGoo");
  // The same 4.5 m at which a lone companion fetches goo in the test above, so both larvae have
  // reason to want this blob.
  blob->rb->SetPosition(Vec3(rally.x - 4.5f, 0.2f, rally.z));
  const Ref<EnemyLarvaeBrain> a = Find<EnemyLarvaeBrain>("FetcherA");
  const Ref<EnemyLarvaeBrain> b = Find<EnemyLarvaeBrain>("FetcherB");
  a->Charm();
  b->Charm();
  ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(Charms().GetFetchClaimant(*blob)); }, 3.0f));
  const Ref<EnemyLarvaeBrain> first = Charms().GetFetchClaimant(*blob);
  int otherClaims = 0;
  // Each frame is checked, because a second claim could come and go before the end. No claimant,
  // or the first one again, is fine; only a different larva counts.
  for (int i = 0; i < 72 * 6; ++i) {
    RunFrames(1);
    const Ref<EnemyLarvaeBrain> claimant = Charms().GetFetchClaimant(*blob);
    if (claimant && claimant != first) ++otherClaims;
  }
  EXPECT_EQ(otherClaims, 0);
  // GetFetchClaimant names a single larva, so the list itself is counted to catch a second entry
  // for the same blob.
  EXPECT_LE(std::ranges::count_if(Charms().claimedFetchTargets,
                                  [&](const auto& claim) { return claim.first == blob; }),
            1);
}

TEST_F(CharmedTasksTest, ACompanionSentToAGlobbedObjectEatsItUp) {
  Possess(Larva("Eater", {0, 0.1f, 4}) + R"(,
    {"name": "GlobbedCrate", "template": "@templates/objects/crate", "position": [2, 0.5, 6],
    "components": {"VPObject": {"totalLife": 2}}})");
  Mount(Puppet());
  EnemyLarvaeBrain& larva = *Find<EnemyLarvaeBrain>("Eater");
  larva.Charm();
  RunFrames(2);
  const Ref<VPObject> crate = Find<VPObject>("GlobbedCrate");
  SendToGlobOn(larva, crate);

  ASSERT_TRUE(RunUntil([&] { return larva.body->IsInfesting(); }, 5.0f)) << "it gets in";
  // An eaten crate may be gone or merely switched off, so either counts, and the ref has to be
  // tested before it is used.
  EXPECT_TRUE(RunUntil([&] { return !crate || !crate->GetSceneObject()->IsActiveSelf(); }, 8.0f))
      << "and eats it up";
  RunFrames(2);
  // The larva must outlive its meal and be out again, not left infesting an object that is no
  // longer there.
  EXPECT_FALSE(larva.IsDefeated());
  EXPECT_FALSE(larva.body->IsInfesting());
}

TEST_F(CharmedTasksTest, ACompanionSentToADronesGlobLeapsOnItAndBitesForTwo) {
  const Ref<HoverDroneBrain> drone = GlobADroneBesideACompanion();
  EnemyLarvaeBrain& larva = *Find<EnemyLarvaeBrain>("Biter");
  // Read before the leap, as the base for the damage of a single bite.
  const float health = drone->GetRemainingHealth();
  ASSERT_TRUE(RunUntil([&] { return HoldStill(*drone), larva.charmedTargetIsLocked; }, 3.0f))
      << "it runs up and leaps";
  // It set out about 7.8 m from the drone, so being under 5.5 m at the moment of the lock shows
  // that it ran closer before it leapt.
  EXPECT_LT(Distance(larva.body->GetHeadPosition(), drone->GetTransform()->GetPosition()), 5.5f);
  ASSERT_TRUE(
      RunUntil([&] { return HoldStill(*drone), drone->GetRemainingHealth() < health; }, 2.0f));
  // The wait ends at the first loss of health, so exactly 2 is the damage of one bite.
  EXPECT_FLOAT_EQ(drone->GetRemainingHealth(), health - 2.0f);
}

TEST_F(CharmedTasksTest, ALeapThatMissesTheDroneAndComesDownOnACrateEndsAfterSixSeconds) {
  // The wide, flat collider turns the crate into a landing slab beyond the drone, and being
  // kinematic it does not give way under the larva.
  const Ref<HoverDroneBrain> drone = GlobADroneBesideACompanion(R"(,
    {"name": "Crate beyond", "template": "@templates/objects/crate", "position": [-6, 0.5, -4],
     "components": {"RigidBody": {"isKinematic": true}, "BoxCollider": {"size": [12, 0.2, 12]}}})");
  EnemyLarvaeBrain& larva = *Find<EnemyLarvaeBrain>("Biter");
  ASSERT_TRUE(RunUntil([&] { return HoldStill(*drone), larva.charmedTargetIsLocked; }, 3.0f));
  // Gone from under its glob as it flies: it comes down on the crate and meets no enemy.
  HoldStill(*drone, {40.0f, 1.2f, 3.0f});
  // No frame has run since the lock was seen, so the time measured covers the whole flight and the
  // wait after it.
  const float leapt = Time::Now();
  // The drone is no longer held in place, as it only has to stay out of reach. The limit of 7 s
  // here and the 5.5 s below bracket the time-out of six seconds.
  ASSERT_TRUE(RunUntil([&] { return !larva.charmedTargetIsLocked; }, 7.0f))
      << "it would wait on its landing for ever";
  EXPECT_GT(Time::Now() - leapt, 5.5f) << "not before the time-out";
  EXPECT_FALSE(larva.IsDefeated());
}

}  // namespace
}  // namespace vp
