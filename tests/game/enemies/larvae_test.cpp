/*
 * Covers larvae from the moment a group takes them out of the pool until they are defeated and go
 * back. Scenes hold spawn groups far from the mech, and the tests then damage, charm, ban or
 * collide the larvae by direct calls and read the group's state. Groups share one manager, which
 * owns the pool, the spawning bans, the limit on sounds and the arena name data. Several checks
 * count log messages to show whether the pool had to grow.
 */
#include "engine/behaviour/behavior_tree_component.h"
#include "engine/physics/collider.h"
#include "game/enemies/framework/enemy_encounter_group.h"
#include "game/enemies/larvae/arena/larvae_arena_metadata.h"
#include "game/enemies/larvae/body/larvae_body.h"
#include "game/enemies/larvae/brain/enemy_larvae_brain.h"
#include "game/enemies/larvae/manager/larvae_manager.h"
#include "game/enemies/larvae/manager/larvae_pool.h"
#include "game/enemies/larvae/manager/larvae_spawn_group.h"
#include "game/enemies/larvae/manager/larvae_zones.h"
#include "game/enemies/sculptures/behaviourtree/vp_behavior_tree.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/save/vp_scene_save_manager.h"
#include "game/shell/scenes/vp_scene_root.h"
#include "game/shell/time/vp_time_info.h"
#include "support/game_test.h"

namespace vp {
namespace {

using Rank = LarvaeArenaStats::Rank;

class LarvaeTest : public GameTest {
 protected:
  static LarvaeManager& Manager() { return *LarvaeManager::I(); }

  /// A spawn group 40 m to the right of the mech.
  static std::string Group(std::string_view name, std::string_view fields) {
    // The doubled braces come out of the formatting as single ones, and the fields are set inside
    // the component's own braces. Callers therefore pass bare "key": value pairs without braces
    // around them.
    return fmt::format(R"({{"name": "{}", "position": [40, 1, 0],
      "components": {{"LarvaeSpawnGroup": {{{}}}}}}})",
                       name, fields);
  }

  static std::vector<Ref<EnemyLarvaeBrain>> LarvaeOf(const BaseEnemyGroup& group) {
    std::vector<Ref<EnemyLarvaeBrain>> larvae;
    for (const Ref<VPEnemy> enemy : group.GetEnemies()) {
      larvae.push_back(enemy.As<EnemyLarvaeBrain>());
    }
    return larvae;
  }

  /// A contact with a wall, as the larva's body would report it.
  static Collision WallHit(float speed) {
    Collision hit;
    hit.collider = Find<Collider>("Wall");
    hit.relativeVelocity = Vec3(speed, 0, 0);
    hit.contactCount = 1;
    return hit;
  }
};

TEST_F(LarvaeTest, AGroupPlacesItsLarvaeAroundItselfAndTheirTreesStartAFrameLater) {
  BootWith(Group("Group", R"("numToSpawn": 2, "spawnRadii": {"min": 3, "max": 5})"));
  const Ref<LarvaeSpawnGroup> group = Find<LarvaeSpawnGroup>("Group");
  // The group is not enabled on start, so nothing is spawned until this call.
  ASSERT_TRUE(group->EnableAndSpawn(BaseEnemyGroup::SpawnAndEnableOption::SkipRepeatSpawns));
  const auto larvae = LarvaeOf(*group);
  ASSERT_EQ(larvae.size(), 2u);
  for (const Ref<EnemyLarvaeBrain> larva : larvae) {
    const Vec3 offset = larva->body->GetHeadPosition() - Vec3(40, 1, 0);
    EXPECT_NEAR(offset.y, 0.0f, 0.01f) << "at the group's height";
    const float horizontal = Vec3(offset.x, 0, offset.z).Length();
    // The thousandth on both bounds only absorbs rounding; the radii themselves are the limits.
    EXPECT_GE(horizontal, 3.0f - 1e-3f);
    EXPECT_LE(horizontal, 5.0f + 1e-3f);
  }
  RunFrames(2);
  for (const Ref<EnemyLarvaeBrain> larva : larvae) {
    EXPECT_EQ(larva->behaviorRunner->GetExecutionStatus(), BehaviorTreeStatus::Running);
    // A larva is moved from the pool to its place in one jump. If velocity were taken from that
    // change of position, the first reading would be far beyond any real movement.
    EXPECT_LT(larva->GetVelocity().Length(), 10.0f) << "the jump out of the pool is no speed";
  }
  EXPECT_EQ(CountLogged("creating new instance"), 0) << "the pool had enough";
}

TEST_F(LarvaeTest, ADryPoolMakesAnotherLarvaUnderItsParentWithAWarning) {
  const int pooled = 16;  // as the player scene holds them
  // Asks for 17 from a pool of 16, so exactly one larva has to be made. The pooled ones count from
  // 0 to 15, which gives the new one the number 16 in its name.
  BootWith(Group("Group", fmt::format(R"("enabledOnStart": true, "numToSpawn": {})", pooled + 1)));
  EXPECT_EQ(CountLogged("More larvae requested than available in pool"), 1);
  const Ref<SceneObject> extra = Find(fmt::format("Pooled larvae {}", pooled));
  EXPECT_EQ(extra->GetTransform()->GetParent(),
            Find("Larvae manager/Pooled larvae")->GetTransform());
  EXPECT_TRUE(extra->IsActiveSelf());
}

TEST_F(LarvaeTest, KillingTheLastLarvaDefeatsTheGroupAndSavesIt) {
  const Ref<VPSceneRoot> level = BootWith(Group("Group", R"("enabledOnStart": true,
    "numToSpawn": 2, "saveDefeatedness": true, "saveId": 31)"));
  const Ref<LarvaeSpawnGroup> group = Find<LarvaeSpawnGroup>("Group");
  const auto larvae = LarvaeOf(*group);
  ASSERT_EQ(larvae.size(), 2u);
  // One point of damage is enough to defeat a larva; the group stays undefeated while the other
  // lives.
  larvae[0]->TakeDamage(1, nullptr);
  EXPECT_FALSE(group->isDefeated);
  larvae[1]->TakeDamage(1, nullptr);
  EXPECT_TRUE(group->isDefeated);
  EXPECT_TRUE(level->GetSaveManager()->IsEnemyGroupDefeatedOnDisk(31));
  EXPECT_TRUE(larvae[1]->isInPool) << "a defeated larva goes back to its pool";
}

TEST_F(LarvaeTest, AGroupSavedAsDefeatedSpawnsOnlyWhenARepeatIsAllowed) {
  BootWith(Group("Group", R"("numToSpawn": 2, "saveDefeatedness": true, "saveId": 31)"));
  const Ref<LarvaeSpawnGroup> group = Find<LarvaeSpawnGroup>("Group");
  // Puts the group in the state a load would give it, with no enemies spawned and the defeat
  // already recorded.
  group->Initialize(BaseEnemyGroup::InitializeMode::LoadAlreadyDefeated);
  EXPECT_FALSE(group->EnableAndSpawn(BaseEnemyGroup::SpawnAndEnableOption::SkipRepeatSpawns));
  EXPECT_TRUE(group->GetEnemies().empty());
  EXPECT_TRUE(group->isDefeated);
  // With no enemies, a plain ratio of defeated to spawned would be 0 / 0, so a defeated group has
  // to report 1 on its own account.
  EXPECT_FLOAT_EQ(group->GetPercentDefeated(), 1.0f);
  ASSERT_TRUE(group->EnableAndSpawn(BaseEnemyGroup::SpawnAndEnableOption::AllowRepeatSpawns));
  EXPECT_EQ(group->GetEnemies().size(), 2u);
  EXPECT_FALSE(group->isDefeated);
}

TEST_F(LarvaeTest, AGroupWhoseLivingLarvaeAreAllCharmedIsDefeated) {
  BootWith(Group("Group", R"("enabledOnStart": true, "numToSpawn": 3)"));
  const Ref<LarvaeSpawnGroup> group = Find<LarvaeSpawnGroup>("Group");
  const auto larvae = LarvaeOf(*group);
  ASSERT_EQ(larvae.size(), 3u);
  // One larva is charmed and one killed, which leaves a single hostile one to hold the group up.
  // Charming that one completes the defeat, though two larvae are still alive.
  larvae[0]->Charm();
  larvae[1]->TakeDamage(1, nullptr);
  EXPECT_FALSE(group->isDefeated);
  larvae[2]->Charm();
  EXPECT_TRUE(group->isDefeated);
}

TEST_F(LarvaeTest, AnEncounterWaitsForASpawnerThatIgnoresItsEnables) {
  BootWith(R"({"name": "Encounter", "position": [40, 1, 0], "components": {"EnemyEncounterGroup": {
      "enabledOnStart": true, "spawners": ["First", "Second"]}}, "children": [
    {"name": "First", "components": {"LarvaeSpawnGroup": {"numToSpawn": 1}}},
    {"name": "Second", "components": {"LarvaeSpawnGroup": {"numToSpawn": 1,
      "ignoreParentEnables": true}}}]})");
  const Ref<EnemyEncounterGroup> encounter = Find<EnemyEncounterGroup>("Encounter");
  const Ref<LarvaeSpawnGroup> second = Find<LarvaeSpawnGroup>("Second");
  // Only First answered the encounter's enable. Second ignores it and stays unspawned until the
  // test spawns it directly.
  ASSERT_EQ(encounter->GetEnemies().size(), 1u);
  EXPECT_EQ(second->spawnStatus, BaseEnemyGroup::SpawnStatus::NotSpawned);
  encounter->GetEnemies()[0]->TakeDamage(1, nullptr);
  // The only spawned enemy is dead, but a spawner that has not spawned yet still counts as work to
  // do, so the encounter must not finish early.
  EXPECT_FALSE(encounter->isDefeated);
  second->EnableAndSpawn();
  LarvaeOf(*second).at(0)->TakeDamage(1, nullptr);
  EXPECT_TRUE(encounter->isDefeated);
}

TEST_F(LarvaeTest, CollisionsKillAThrownLarvaAboveTheThresholdAndSplashItsNeighbours) {
  // Equal radii fix the distance from the group at 3 m. The wall stands 20 m away and serves only
  // as the collider named in the reports.
  BootWith(Group("Group", R"("numToSpawn": 2, "spawnRadii": {"min": 3, "max": 3})") +
           R"(, {"name": "Wall", "layer": "ExteriorFixed", "static": true, "position": [60, 1, 0],
      "components": {"BoxCollider": {}}})");
  Find<LarvaeSpawnGroup>("Group")->EnableAndSpawn();
  const auto larvae = LarvaeOf(*Find<LarvaeSpawnGroup>("Group"));
  ASSERT_EQ(larvae.size(), 2u);
  EnemyLarvaeBrain& larva = *larvae[0];
  // A larva counts as thrown for a limited time after its release, so stamping the present moment
  // stands for a throw.
  const auto throwIt = [&] { larva.body->vpObject->lastReleaseTimestamp = VPTimeInfo::Now(); };

  throwIt();
  larva.CheckCollisionForKill(WallHit(30));
  EXPECT_FALSE(larva.IsDefeated()) << "within a second of waking nothing kills";
  RunSeconds(1.1f);
  // Places the neighbour half a metre away, inside the 1 m that the splash reaches, before the
  // collision that kills.
  larvae[1]->body->Teleport(VPTransform(larva.body->GetHeadPosition() + Vec3(0.5f, 0, 0)), true);

  // The release stamped at the start is 1.1 s old by now and no longer counts as a throw, so even
  // 30 does not kill.
  larva.CheckCollisionForKill(WallHit(30));
  EXPECT_FALSE(larva.IsDefeated()) << "a larva not thrown never dies against a wall";
  throwIt();
  larva.CheckCollisionForKill(WallHit(20));
  EXPECT_FALSE(larva.IsDefeated()) << "exactly the threshold does not kill";
  throwIt();
  larva.CheckCollisionForKill(WallHit(21));
  EXPECT_TRUE(larva.IsDefeated());
  // No frame runs after the collision, so the splash has to act within the same call.
  EXPECT_TRUE(larvae[1]->IsDefeated()) << "2 damage to its neighbour within 1 m";
}

TEST_F(LarvaeTest, AFourthStartOfOneSoundWithinHalfASecondIsRefused) {
  BootWith();
  const Ref<VPAudioEvent> pop = Manager().sfx_OnSpawn;
  int played = 0;
  for (int i = 0; i < 4; ++i) {
    // The four starts fall in one instant, so the limit refuses the last: three play, and the
    // count is 3.
    if (Manager().TryPlaySfx(pop, Vec3(0, 1, 5), VPSpaces::World)) ++played;
  }
  EXPECT_EQ(played, 3);
  RunSeconds(0.6f);
  EXPECT_TRUE(Manager().TryPlaySfx(pop, Vec3(0, 1, 5), VPSpaces::World));
  // Starts at 0 so that the -1 below shows the refused call wrote the handle and did not just
  // leave it alone.
  int handle = 0;
  EXPECT_FALSE(Manager().TryPlayLoopSfx(pop, handle, Vec3(0, 1, 5), VPSpaces::World));
  EXPECT_EQ(handle, -1);
  ExpectError("Non-loop events must use TryPlaySfx");
}

TEST_F(LarvaeTest, BansAddUpAndSpawningComesBackWithTheLast) {
  // The cap of 4 leaves room for a second pair, so spawning once per lifted ban would show as 4
  // living larvae at the end and not be hidden by the cap.
  BootWith(R"({"name": "Ambient", "position": [40, 1, 0], "components": {
    "AmbientLarvaeSpawnGroup": {"enabledOnStart": true, "numToSpawn": 2, "maxLarvae": 4}}})");
  const Ref<AmbientLarvaeSpawnGroup> ambient = Find<AmbientLarvaeSpawnGroup>("Ambient");
  const auto first = LarvaeOf(*ambient);
  ASSERT_EQ(first.size(), 2u);
  // Two bans need two releases. The first release leaves one in force, so the group stays empty;
  // the second brings it down to none and spawns 2.
  Manager().SetLarvaeSpawnersEnabled(false);
  Manager().SetLarvaeSpawnersEnabled(false);
  for (const Ref<EnemyLarvaeBrain> larva : first) EXPECT_TRUE(larva->IsDefeated());
  EXPECT_EQ(CountLogged("More larvae"), 0);
  Manager().SetLarvaeSpawnersEnabled(true);
  EXPECT_FALSE(Manager().IsSpawningAllowed()) << "the other ban still holds";
  EXPECT_EQ(ambient->GetNumLivingEnemies(), 0);
  Manager().SetLarvaeSpawnersEnabled(true);
  EXPECT_TRUE(Manager().IsSpawningAllowed());
  EXPECT_EQ(ambient->GetNumLivingEnemies(), 2) << "it spawns again at once, once";
}

TEST_F(LarvaeTest, AnAmbientGroupTopsUpToItsCapOnly) {
  BootWith(R"({"name": "Ambient", "position": [40, 1, 0], "components": {
    "AmbientLarvaeSpawnGroup": {"enabledOnStart": true, "numToSpawn": 5, "maxLarvae": 6,
      "spawnInterval": {"min": 0.5, "max": 0.5}}}})");
  const Ref<AmbientLarvaeSpawnGroup> ambient = Find<AmbientLarvaeSpawnGroup>("Ambient");
  // Long enough for several 0.5 s intervals, so the count has had the chance to go past 6. A
  // top-up of another five would give 10; it has to be cut to the one place left.
  RunSeconds(2.0f);
  EXPECT_EQ(ambient->GetNumLivingEnemies(), 6) << "five, then one: never past its cap";
  EXPECT_EQ(ambient->GetEnemies().size(), 6u);
  for (const Ref<EnemyLarvaeBrain> larva : LarvaeOf(*ambient)) {
    EXPECT_LE(larva->body->arenaStats.eatSpeed, Rank::A) << "never S by chance";
  }
}

TEST_F(LarvaeTest, TheMechInAFreeZoneKillsTheLarvaeOutsideSilently) {
  // The two boxes of the zone overlap: along x, A covers -3 to 3 and B, shifted by 4, covers 1 to
  // 7. The larvae at x 40 are outside both.
  BootWith(Group("Group", R"("enabledOnStart": true, "numToSpawn": 2)") +
           R"(, {"name": "Zone", "position": [0, 0, 0], "components": {"LarvaeFreeZone": {}},
      "children": [{"name": "A", "components": {"BoxCollider": {"size": 6}}},
                   {"name": "B", "position": [4, 0, 0], "components": {"BoxCollider": {"size": 6}}}]})");
  RunFrames(3);
  EXPECT_FALSE(Manager().IsSpawningAllowed());
  EXPECT_EQ(Find<LarvaeSpawnGroup>("Group")->GetNumLivingEnemies(), 0);
  EXPECT_EQ(CountLogged("creating new instance"), 0);
}

TEST_F(LarvaeTest, ArenaRecordsAreDrawnAndMended) {
  BootWith();
  const LarvaeArenaMetadata& names = *Manager().arenaMetadata;
  const LarvaeArenaStats drawn = names.GenerateStats();
  EXPECT_TRUE(drawn.isValidData);
  EXPECT_EQ(drawn.namePrefixPoolIndices.size(), 6u);
  // A set drops repeats, so a size of 6 proves that the six suffixes differ from one another.
  EXPECT_EQ(std::set(drawn.nameSuffixPoolIndices.begin(), drawn.nameSuffixPoolIndices.end()).size(),
            6u);
  EXPECT_EQ(drawn.namePrefixLocalIndex, 0);
  const std::string name = drawn.GetArenaName();
  EXPECT_EQ(name, names.larvaeNamePrefixPool[drawn.namePrefixPoolIndices[0]] + " " +
                      names.larvaeNameSuffixPool[drawn.nameSuffixPoolIndices[0]]);
  // A respawned larva draws again into its record: the new names replace the old ones.
  LarvaeArenaStats redrawn = drawn;
  redrawn.namePrefixLocalIndex = 3;
  // Drawing into a record that already holds names must replace the lists: appending would leave
  // 12 entries. The chosen position goes back to 0 as well, since 3 pointed into the old list.
  names.GenerateStats(redrawn);
  EXPECT_EQ(redrawn.namePrefixPoolIndices.size(), 6u);
  EXPECT_EQ(
      std::set(redrawn.nameSuffixPoolIndices.begin(), redrawn.nameSuffixPoolIndices.end()).size(),
      6u);
  EXPECT_EQ(redrawn.namePrefixLocalIndex, 0);

  LarvaeArenaStats sum;
  sum.eatSpeed = Rank::A;
  sum.agility = Rank::B;
  sum.discipline = Rank::C;
  // The sum fits ranks that count up from C as 1: 3 + 2 + 1 = 6.
  EXPECT_EQ(sum.GetStatSum(), 6);
  Rank top = Rank::S;
  // Raising the top rank by 2 is held at the upper bound passed in.
  LarvaeArenaStats::ModifyRank(top, 2, Rank::C, Rank::S);
  EXPECT_EQ(top, Rank::S);

  LarvaeArenaStats loaded;
  // The record claims to be valid while its name lists are empty and its rank is out of range, so
  // mending has to look at the contents and not trust the flag.
  loaded.isValidData = true;
  loaded.portraitIndex = 7;
  loaded.eatSpeed = static_cast<Rank>(9);
  names.EnsureLarvaeDataIsClean(loaded);
  EXPECT_EQ(loaded.namePrefixPoolIndices.size(), 6u);
  EXPECT_EQ(loaded.nameSuffixPoolIndices.size(), 6u);
  EXPECT_LT(loaded.portraitIndex, names.numPortraits);
  // A rank that is too high is brought down to the top one, not drawn again.
  EXPECT_EQ(loaded.eatSpeed, Rank::S);
  const LarvaeArenaStats kept = loaded;
  names.EnsureLarvaeDataIsClean(loaded);
  EXPECT_EQ(loaded.namePrefixPoolIndices, kept.namePrefixPoolIndices) << "a clean record stays";

  std::vector<int> few;
  // Six distinct indices cannot come from a pool of four, and drawing until six are found would
  // loop forever. It has to stop at 4 and log once.
  LarvaeArenaMetadata::LoadRandomNonrepeatingIndices(few, 6, 4);
  EXPECT_EQ(few.size(), 4u) << "a short pool stops instead of hanging";
  EXPECT_EQ(CountLogged("distinct larva name indices"), 1);
}

}  // namespace
}  // namespace vp
