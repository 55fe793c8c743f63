/*
 * Boots small scenes written as JSON, places the mech at a chosen distance and checks how larvae
 * leave a hiding place or an egg. For the hiding spawner, distance decides both whether the larvae
 * come out and which behaviour tree they get. The egg is driven by hand-made collision reports
 * instead of physics, and the warning loop is checked by following one pooled audio emitter
 * through its reuse.
 */
#include "engine/behaviour/behavior_tree_asset.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "game/audio/vp_audio_emitter.h"
#include "game/audio/vp_audio_event.h"
#include "game/enemies/larvae/body/larvae_body.h"
#include "game/enemies/larvae/brain/enemy_larvae_brain.h"
#include "game/enemies/larvae/spawners/infested_larvae_spawner.h"
#include "game/enemies/larvae/spawners/larvae_egg_sac.h"
#include "game/enemies/sculptures/behaviourtree/vp_behavior_tree.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/transition/base_mind_body_transitioner.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/globals/vp_globals.h"
#include "support/game_test.h"

namespace vp {
namespace {

// The raw string opens with a line break and two spaces, so substr(3) at its uses makes the scene
// text begin at the first brace. If the indentation of that first object changes, the 3 has to
// change with it.
constexpr std::string_view kInfestedCrate = R"(
  {"name": "HidingCrate", "template": "@templates/objects/crate", "position": [40, 0.15, 0]},
  {"name": "HidingLarvae", "position": [40, 0.5, 0], "components": {"InfestedLarvaeSpawner": {
    "enabledOnStart": true, "vpObject": "../HidingCrate",
    "ambushBehavior": "@trees/larva_ambush", "kickedOutBehavior": "@trees/larva_kicked_out"}}})";

class LarvaSpawnersTest : public GameTest {
 protected:
  static VPMech& Mech() { return *VPGlobals::GetMech(); }

  /// The mech standing on the ground this far from the point along x.
  static void PutMech(Vec3 point, float horizontal) {
    // Only x is offset; z is the point's own and y is the ground, so 12 from a crate at x 40 puts
    // the mech at x 52.
    Mech().transitioner->TeleportMechAndBody(Vec3(point.x + horizontal, 0.0f, point.z),
                                             Quat::Identity(),
                                             VPSpawnPoint::SpawnConfig::PossessingMech);
  }

  static std::vector<Ref<EnemyLarvaeBrain>> LarvaeOf(const BaseEnemyGroup& group) {
    std::vector<Ref<EnemyLarvaeBrain>> larvae;
    for (const Ref<VPEnemy> enemy : group.GetEnemies())
      larvae.push_back(enemy.As<EnemyLarvaeBrain>());
    return larvae;
  }

  /// Aggroes the spawner with the mech that far away and answers the tree its larvae came out with.
  static std::vector<std::string> TreesAfterAggroAt(float distance) {
    BootWith(std::string(kInfestedCrate).substr(3));
    const Ref<InfestedLarvaeSpawner> spawner = Find<InfestedLarvaeSpawner>("HidingLarvae");
    const Ref<VPObject> crate = Find<VPObject>("HidingCrate");
    VPGlobals::GetMech()->transitioner->TeleportMechAndBody(
        crate->GetTransform()->GetPosition() + Vec3(distance, -0.15f, 0), Quat::Identity(),
        VPSpawnPoint::SpawnConfig::PossessingMech);
    // At 8 m the mech is also near enough for the spawner's own distance check, which sends the
    // larvae out with larva_kicked_out. Many more frames here could let that check come first and
    // spoil the ambush case.
    RunFrames(2);
    spawner->AggroAll();
    std::vector<std::string> trees;
    // Hidden larvae have no tree asset to name, so this returns before the loop; the empty list
    // then fails the caller's comparison with three names.
    if (!spawner->HasEmerged()) return trees;
    for (const Ref<VPEnemy> enemy : spawner->GetEnemies()) {
      trees.push_back(enemy.As<EnemyLarvaeBrain>()->behaviorRunner->GetAsset()->GetName());
    }
    return trees;
  }
};

TEST_F(LarvaSpawnersTest, HiddenLarvaeBurstOutKickedOutAsTheMechComesWithinTenMetres) {
  BootWith(std::string(kInfestedCrate).substr(3));
  const Ref<InfestedLarvaeSpawner> spawner = Find<InfestedLarvaeSpawner>("HidingLarvae");
  const auto larvae = LarvaeOf(*spawner);
  ASSERT_EQ(larvae.size(), 3u);
  const Ref<VPObject> crate = Find<VPObject>("HidingCrate");
  EXPECT_TRUE(crate->hideFromAmbientLarvae);
  for (const Ref<EnemyLarvaeBrain>& larva : larvae) {
    EXPECT_TRUE(larva->body->IsInfesting());
    EXPECT_FALSE(larva->behaviorRunner->GetAsset()) << "no tree while it hides";
  }

  PutMech(crate->GetTransform()->GetPosition(), 12.0f);
  // This is four times the half second in which the check below is expected to come round, so
  // staying hidden means 12 m was refused, not that the check was still due.
  RunSeconds(2.0f);
  EXPECT_FALSE(spawner->HasEmerged()) << "12 m is only near enough to rustle";

  PutMech(crate->GetTransform()->GetPosition(), 9.0f);
  ASSERT_TRUE(RunUntil([&] { return spawner->HasEmerged(); }, 0.5f)) << "checked 1 frame in 16";
  for (const Ref<EnemyLarvaeBrain>& larva : larvae) {
    EXPECT_FALSE(larva->body->IsInfesting());
    EXPECT_EQ(larva->behaviorRunner->GetAsset()->GetName(), "larva_kicked_out");
  }
}

TEST_F(LarvaSpawnersTest, AggroingTheGroupWithTheMechNearMakesItsLarvaeAmbush) {
  EXPECT_EQ(TreesAfterAggroAt(8.0f), std::vector<std::string>(3, "larva_ambush"));
}

TEST_F(LarvaSpawnersTest, AggroingTheGroupWithTheMechFarKicksItsLarvaeOut) {
  // At 20 m the distance check does not fire, so AggroAll alone brings the larvae out here.
  EXPECT_EQ(TreesAfterAggroAt(20.0f), std::vector<std::string>(3, "larva_kicked_out"));
}

TEST_F(LarvaSpawnersTest, AnEggCracksUnderThreeHardKnocksAndReleasesARingOfFive) {
  // The look starts as the first crack mesh and moves along the list with the hits: 2 left shows
  // entry 1, the capsule, and 1 left shows entry 2, the box.
  BootWith(R"({"name": "KnockedEgg", "position": [40, 0.3, 0], "layer": "ExteriorDynamic",
    "components": {"RigidBody": {"mass": 3, "isKinematic": true}, "SphereCollider": {"radius": 0.3},
      "VPObject": {}, "LarvaeEggSac": {"larvaeTemplate": "@templates/enemies/larva",
        "defaultBehavior": "@trees/larva_starting", "ambushBehavior": "@trees/larva_ambush",
        "crackMeshes": ["@builtin/sphere", "@builtin/capsule", "@builtin/box"]}},
    "children": [{"name": "Look", "components": {"MeshRenderer": {"mesh": "@builtin/sphere"}}}]})");
  const Ref<LarvaeEggSac> eggRef = Find<LarvaeEggSac>("KnockedEgg");
  LarvaeEggSac& egg = *eggRef;
  // Read now because the ring is measured around this point after the egg is gone.
  const Vec3 center = egg.GetTransform()->GetPosition();
  const Ref<MeshRenderer> look = Find<MeshRenderer>("KnockedEgg/Look");
  Collision knock;
  knock.collider = Find<Collider>("KnockedEgg");
  knock.contactCount = 1;
  const auto hit = [&](float speed) {
    knock.relativeVelocity = Vec3(speed, 0, 0);
    egg.OnCollisionEntered(knock);
  };
  hit(6.0f);
  EXPECT_EQ(egg.GetHitsRemaining(), 2);
  EXPECT_EQ(look->GetMesh()->GetName(), "Capsule");
  hit(6.0f);
  EXPECT_EQ(egg.GetHitsRemaining(), 2) << "within 0.2 s of the last";
  hit(4.0f);
  RunSeconds(0.25f);
  hit(4.0f);
  EXPECT_EQ(egg.GetHitsRemaining(), 2) << "too soft";
  // This follows a soft knock with no time between them and still counts, so a refused knock must
  // not start the 0.2 s wait again.
  hit(6.0f);
  EXPECT_EQ(egg.GetHitsRemaining(), 1);
  EXPECT_EQ(look->GetMesh()->GetName(), "Box");
  RunSeconds(0.25f);
  hit(6.0f);
  RunFrames(1);
  EXPECT_FALSE(eggRef) << "it cracked open";
  const std::vector<Ref<EnemyLarvaeBrain>> released = FindAllInScenes<EnemyLarvaeBrain>();
  int ring = 0;
  for (const Ref<EnemyLarvaeBrain>& larva : released) {
    const Vec3 offset = larva->GetTransform()->GetPosition() - center;
    // The search finds larvae anywhere in the scenes, so only those between 0.75 and 0.85 m from
    // the egg are counted, with height left out.
    if (std::abs(Vec3(offset.x, 0, offset.z).Length() - 0.8f) < 0.05f) ++ring;
  }
  EXPECT_EQ(ring, 5);
}

TEST_F(LarvaSpawnersTest, TheWarningLoopPlaysOnceAndAnEmergenceStopsOnlyWhatIsStillItsOwn) {
  BootWith(R"({"name": "HidingCrate", "template": "@templates/objects/crate",
      "position": [40, 0.15, 0]},
    {"name": "HidingLarvae", "position": [40, 0.5, 0], "components": {"InfestedLarvaeSpawner": {
      "enabledOnStart": true, "vpObject": "../HidingCrate", "sfx_warningLoop": "Warning",
      "ambushBehavior": "@trees/larva_ambush", "kickedOutBehavior": "@trees/larva_kicked_out"}},
      "children": [{"name": "Warning", "components": {"VPAudioEvent": {
        "sound": "@sounds/hiss_loop", "data": {"eventType": "Loop", "maxDistance": 15}}}}]},
    {"name": "Other loop", "position": [40, 0.5, 0], "components": {"VPAudioEvent": {
      "sound": "@sounds/hiss_loop", "data": {"eventType": "Loop"}}}})");
  const Ref<InfestedLarvaeSpawner> spawner = Find<InfestedLarvaeSpawner>("HidingLarvae");
  const Ref<VPAudioEvent> warning = Find<VPAudioEvent>("HidingLarvae/Warning");
  const Vec3 crate = Find("HidingCrate")->GetTransform()->GetPosition();
  // 14 m is inside the sound's 15 m but outside the distance at which the larvae burst out, so the
  // warning can play while they still hide.
  PutMech(crate, 14.0f);
  ASSERT_TRUE(RunUntil([&] { return warning->IsPlaying(); }, 0.5f)) << "within its 15 m";
  const Ref<VPAudio::VPAudioEmitter> loop = warning->GetLastAttachedEmitter();

  // Stopped from elsewhere, its pooled emitter goes on to carry another sound.
  warning->Stop();
  RunFrames(2);
  const Ref<VPAudio::VPAudioEmitter> other =
      Find<VPAudioEvent>("Other loop")->PlayEvent(Find("Other loop")->GetTransform());
  ASSERT_TRUE(other);
  // The checks below rest on this: with a different emitter, a spawner that wrongly stopped its
  // old one would go unnoticed.
  EXPECT_EQ(other, loop) << "the pool hands the same emitter out again";
  PutMech(crate, 9.0f);
  ASSERT_TRUE(RunUntil([&] { return spawner->HasEmerged(); }, 0.5f));
  EXPECT_TRUE(other->IsPlaying());

  spawner->ExecuteReset(BaseEnemyGroup::ResetReason::Uncull);
  // Going away and coming back makes a fresh approach, and 20 frames span at least one turn of a
  // check made in 1 frame of 16.
  PutMech(crate, 30.0f);
  RunFrames(20);
  PutMech(crate, 14.0f);
  RunSeconds(0.5f);
  EXPECT_FALSE(warning->IsPlaying()) << "once per spawner, also across resets";
  spawner->AggroAll();
  EXPECT_TRUE(spawner->HasEmerged());
  EXPECT_TRUE(other->IsPlaying());
}

}  // namespace
}  // namespace vp
