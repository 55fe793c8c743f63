/*
 * Checks how enemies are alerted, culled, pooled and defeated in groups, and how enemy bolts and
 * beams behave, in booted scenes with a minimal enemy in place of a real one. The dummy enemy,
 * pool and group supply just what the framework's base classes leave open: a pool is handed to the
 * enemy manager, a group draws its five enemies from it, and killed ones return to it. The
 * projectile tests fire a real cannon and follow the bolt it takes from the global pool until it
 * hits, turns back or becomes free.
 */
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "game/core/game_layers.h"
#include "game/enemies/framework/pool_based_enemy_group.h"
#include "game/enemies/lasers/enemy_weapons.h"
#include "game/enemies/lasers/ricochet_projectile_laser.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/save/vp_scene_save_manager.h"
#include "game/shell/scenes/vp_scene_root.h"
#include "game/story/scheduler/interior_sequence_scheduler.h"
#include "game/tools/plug_gun/plug_gun.h"
#include "game/tools/plug_gun/shield_tool.h"
#include "support/arms_test.h"

namespace vp {
namespace {

// An enemy with one point of health and no behaviour of its own. Defeat is derived from health, so
// whatever brings health to zero or below defeats it, and DoReset undoes that by restoring health.
class DummyEnemy final : public VPEnemy {
 public:
  float GetRemainingHealth() const override { return health; }
  float GetMaxHealth() const override { return 1.0f; }
  bool IsDefeated() const override { return health <= 0.0f; }
  bool IsAggroed() const override { return isAggroed; }
  VPTransform GetBodyTrans() const override { return *GetTransform(); }
  VPTransform GetRespawnTrans() const override { return *GetTransform(); }
  void DoReset() override { health = 1.0f; }
  void Aggro() override {
    // Set before the base call, so that code which the base runs in answer already sees this enemy
    // as aggroed.
    isAggroed = true;
    VPEnemy::Aggro();
  }
  void TakeDamage(float damage, Ref<Transform>) override {
    health -= damage;
    if (IsDefeated()) OnDefeated().Raise(*this);
  }

 private:
  VP_DESCRIBED(DummyEnemy);
  float health = 1.0f;
  bool isAggroed = false;
};
VP_DESCRIBE(DummyEnemy, VPEnemy) {}

class DummyPool final : public VPEnemyPool<DummyEnemy> {
 public:
  // Starts with no instances and may stretch, so the enemies come from CreateStretchyInstance when
  // a group asks for more than are free.
  DummyPool() : VPEnemyPool({}, /*stretchy=*/true, nullptr) {}

 private:
  Ref<DummyEnemy> CreateStretchyInstance(const VPTransform&) override {
    return SceneObject::Create("Pooled")->AddComponent<DummyEnemy>();
  }
  void ActivatePooledInstance(DummyEnemy& enemy, const VPTransform& pose) override {
    // A returned enemy still has the health it died with. Without the reset after the base's
    // activation it would come back already defeated.
    VPEnemyPool::ActivatePooledInstance(enemy, pose);
    enemy.DoReset();
  }
};

class DummyGroup final : public PoolBasedEnemyGroup<DummyEnemy> {
 public:
  using BaseEnemyGroup::EnableAndSpawn;
  int GetNumStartingEnemies() const override { return 5; }
  void Initialize(InitializeMode mode) override {
    PoolBasedEnemyGroup::Initialize(mode);
    // The call without an argument reaches an overload of the base, which the using line keeps
    // visible beside the override below. Other modes spawn nothing here.
    if (mode == InitializeMode::FirstSetup && enabledOnStart) EnableAndSpawn();
  }
  bool EnableAndSpawn(SpawnAndEnableOption options) override {
    // The base decides first: when it refuses, no enemy may be drawn from the pool, or a group
    // that should stay empty would fill up.
    if (!PoolBasedEnemyGroup::EnableAndSpawn(options)) return false;
    for (int i = 0; i < GetNumStartingEnemies(); ++i) SpawnEnemyFromPool(*GetTransform());
    return true;
  }
};

class EnemiesTest : public ArmsTest {
 protected:
  static std::string Dummy(const char* name, float z) {
    return fmt::format(R"({{"name": "{}", "position": [30, 1, {}], "layer": "ExteriorDynamic",
      "components": {{"SphereCollider": {{}}, "DummyEnemy": {{"bodyColliders": ["."]}}}}}})",
                       name, z);
  }

  Ref<DummyGroup> AddGroup(VPSceneRoot& level) {
    // The pool has to be registered before the group is set up, because the group draws from it.
    // The group's fields are likewise set before RunFrames, in which its first setup reads them.
    // The fixed save id makes a second group in the same level share the saved state of the first.
    VPEnemyManager::Find()->SetPool<DummyEnemy>(pool);
    const auto group =
        SceneObject::Create("Group", level.GetTransform())->AddComponent<DummyGroup>();
    group->enabledOnStart = true;
    group->saveDefeatedness = true;
    group->saveId = 7;
    RunFrames();
    return group;
  }

  /// Fires from `from` along -z, and answers the bolt.
  static Ref<RicochetProjectileLaser> Fire(Vec3 from) {
    const Ref<LaserCannon> cannon = Spawn<LaserCannon>();
    cannon->firePoint = cannon->GetTransform();
    cannon->firePoint->SetPose(from, Quat::LookRotation(Vec3::Back()));
    cannon->spreadAngle = 0.0f;
    // Looking up the next free bolt does not take it, so this is the one that the cannon then
    // fires. Asked after Fire, the pool would name a different bolt.
    const auto bolt = VPGlobals::I->droneLaserPool->GetNextAvailableProjectile();
    cannon->Fire();
    return bolt;
  }

  std::shared_ptr<DummyPool> pool = std::make_shared<DummyPool>();
};

TEST_F(EnemiesTest, AggroSpreadsOneNeighbourAtATime) {
  BootWith(Dummy("A", 0) + "," + Dummy("B", 8) + "," + Dummy("C", 16));
  const Ref<VPEnemyManager> manager = VPEnemyManager::Find();
  EXPECT_EQ(manager->GetGrouplessEnemies().size(), 3u);
  EXPECT_FALSE(manager->IsAnyEnemyAggroed(true, 72));

  // A and B stand 8 apart, A and C 16. A's call reaches B within the call itself, while C stays
  // calm until B is prompted to pass it on.
  Find<VPEnemy>("A")->Aggro();
  EXPECT_TRUE(Find<VPEnemy>("B")->IsAggroed());
  EXPECT_FALSE(Find<VPEnemy>("C")->IsAggroed());
  // The manager's answer lags behind the enemy's own flag: still false right after the aggro, true
  // 72 frames later. The scheduler's answer changes along with it.
  EXPECT_FALSE(manager->IsAnyEnemyAggroed(false, 72));
  EXPECT_TRUE(InteriorSequenceScheduler::Find()->NoEnemiesAttacking());
  RunFrames(72);
  EXPECT_TRUE(manager->IsAnyEnemyAggroed(false, 72));
  EXPECT_FALSE(InteriorSequenceScheduler::Find()->NoEnemiesAttacking()) << "beats inside wait";
  Find<VPEnemy>("B")->PromptAggroChain();
  EXPECT_TRUE(Find<VPEnemy>("C")->IsAggroed());
}

TEST_F(EnemiesTest, AGrouplessEnemyIsCulledBeyond90AndBackWithin80) {
  BootWith(Dummy("A", 0));
  const Vec3 mech = VPEnemyManager::GetCullReferencePoint();
  // The order matters: 85 lies between the two limits, so it leaves an active enemy active and,
  // after 91 has culled it, an inactive one inactive. It takes 79 to bring it back.
  const std::pair<float, bool> kSteps[] = {{85, true}, {91, false}, {85, false}, {79, true}};
  for (const auto& [distance, isActive] : kSteps) {
    Find("A")->GetTransform()->SetPosition(mech + Vec3::Right() * distance);
    RunFrames(3);
    EXPECT_EQ(Find("A")->IsActiveSelf(), isActive) << distance;
  }
}

TEST_F(EnemiesTest, APooledGroupIsDefeatedOnceAndStaysSo) {
  const Ref<VPSceneRoot> level = BootWith();
  const Ref<DummyGroup> group = AddGroup(*level);
  std::string events;
  group->onMostlyDefeated.Add(*group, [&] { events += "mostly "; });
  group->onDefeated.Add(*group, [&] { events += "defeated"; });

  // A killed enemy leaves the list, so back() names another one each time. The reset then fills
  // the group up to five again, and four more kills give 4 / 5 = 0.8.
  for (int i = 0; i < 2; ++i) group->GetEnemies().back()->Kill();
  group->DoReset();
  ASSERT_EQ(group->GetEnemies().size(), 5u);
  for (int i = 0; i < 4; ++i) group->GetEnemies().back()->Kill();
  EXPECT_FLOAT_EQ(group->GetPercentDefeated(), 0.8f);
  group->KillAll();
  EXPECT_EQ(events, "mostly mostly defeated");
  // Five and not seven: the two killed in the first round were used again after the reset instead
  // of being replaced by new ones.
  EXPECT_EQ(pool->numAvailableInPool, 5);

  // Same save id, so the second group finds itself defeated and spawns nobody. With no enemies it
  // must still report 1.0 and not a share of zero.
  const Ref<DummyGroup> revisited = AddGroup(*level);
  EXPECT_TRUE(revisited->GetEnemies().empty());
  EXPECT_EQ(revisited->GetPercentDefeated(), 1.0f);
}

TEST_F(EnemiesTest, CullingOutlivesAGroupThatDiesWhileItsRoomsAreChecked) {
  const Ref<VPSceneRoot> level = BootWith();
  // The rooms are checked over several frames. Destroying the group after 0 to 6 further frames
  // catches that work at different points, and each time all five enemies must be back in the
  // pool.
  for (int frames = 0; frames < 7; ++frames) {
    const Ref<DummyGroup> group = AddGroup(*level);
    RunFrames(frames);
    Destroy(group->GetSceneObject());
    RunFrames(2);
    EXPECT_EQ(pool->numAvailableInPool, 5);
  }
}

TEST_F(EnemiesTest, ABoltHurtsTheMechAndIsFreeOnceItsTrailHasFaded) {
  BootWith();
  const Vec3 body = VPGlobals::GetMech()->bodyHitDetector->GetBounds().center;
  // Both bolts start 20 in front of the body and fly along -z. The second is 30 to the side, so
  // the loss from 100 to 80 is the work of the first alone.
  const auto hit = Fire(body + Vec3::Forward() * 20.0f);
  const auto miss = Fire(body + Vec3(30.0f, 0.0f, 20.0f));
  ASSERT_TRUE(RunUntil([] { return Duzu9000::i->GetHealth() < 100.0f; }, 2.2f));
  EXPECT_FLOAT_EQ(Duzu9000::i->GetHealth(), 80.0f);

  RunSeconds(5.1f);
  EXPECT_FALSE(hit->IsActive());
  // From 20 in front to 30 behind: the missed bolt ends 50 from its start. It stays in use there
  // for a while, until its trail has faded.
  EXPECT_NEAR(miss->GetTransform()->GetPosition().z, body.z - 30.0f, 0.5f);
  EXPECT_TRUE(RunUntil([&] { return !miss->IsActive(); }, 4.0f));
}

TEST_F(EnemiesTest, TheShieldSendsAHeadOnBoltBack) {
  Possess();
  Mount(Mech().boxingGloveTool);
  Device().SetStick(Side::Right, {0.0f, -1.0f});
  RunSeconds(1.0f);
  const Transform& shield = *Mech().boxingGloveTool->shield->GetTransform();
  const auto bolt = Fire(shield.GetPosition() + Vec3::Forward() * 5.0f);
  ASSERT_TRUE(RunUntil([&] { return bolt->DidRicochet(); }, 1.0f));
  EXPECT_GT(bolt->GetTransform()->GetForward().z, 0.99f);
  RunSeconds(1.0f);
  EXPECT_EQ(Duzu9000::i->GetHealth(), 100.0f);
}

TEST_F(EnemiesTest, ABoltTurnedByTheShieldStillStopsAtAWall) {
  Possess();
  Mount(Mech().boxingGloveTool);
  Device().SetStick(Side::Right, {0.0f, -1.0f});
  RunSeconds(1.0f);
  const Vec3 shield = Mech().boxingGloveTool->shield->GetTransform()->GetPosition();
  const Ref<SceneObject> wall = SceneObject::Create("Wall");
  wall->SetLayer(GameLayers::kExteriorFixed);
  // The wall's centre is 12 beyond the shield and the bolt starts at 5, between the two. It can
  // meet the wall only after it has turned back.
  wall->GetTransform()->SetPosition(shield + Vec3(0, 0, 12));
  wall->AddComponent<BoxCollider>()->SetSize(Vec3(6, 6, 0.5f));
  const auto bolt = Fire(shield + Vec3::Forward() * 5.0f);
  ASSERT_TRUE(RunUntil([&] { return bolt->DidRicochet(); }, 1.0f));
  RunSeconds(3.0f);
  EXPECT_LT(bolt->GetTransform()->GetPosition().z, shield.z + 12.5f) << "not through the wall";
}

TEST_F(EnemiesTest, ABoltWithoutATrailIsFreeAtItsNextStep) {
  BootWith(R"({"name": "Plain bolt", "template": "@templates/enemies/bolt",
    "components": {"RicochetProjectileLaser": {"useTrail": false}}})");
  // This bolt belongs to the scene and is fired directly, without cannon or pool. With no trail
  // there is no fading to wait for, so its own step after KillBullet has to free it.
  const Ref<RicochetProjectileLaser> bolt = Find<RicochetProjectileLaser>("Plain bolt");
  bolt->Fire(Vec3::Back(), 10.0f, {30.0f, 1.0f, 40.0f}, nullptr, nullptr);
  RunFrames(2);
  ASSERT_TRUE(bolt->IsActive());
  bolt->KillBullet();
  RunFrames(2);
  EXPECT_FALSE(bolt->IsActive()) << "the pool would drain";
}

TEST_F(EnemiesTest, ABeamIsOneSegmentNoLongerThanItsRange) {
  BootWith(R"({"name": "Beam", "position": [30, 1, 0], "rotation": [-90, 0, 0],
      "components": {"LineRenderer": {}, "BeamLaser": {"renderer": "."}}},
    {"name": "Short beam", "position": [30, 1, 0], "rotation": [-90, 0, 0],
      "components": {"LineRenderer": {}, "BeamLaser": {"renderer": ".", "maxRange": 4}}})");
  // The first beam sets no maxRange and so shows the default of 25. Both are pitched by 90 degrees
  // and run along the vertical, where nothing cuts them short.
  for (const auto& [name, range] : {std::pair("Beam", 25.0f), std::pair("Short beam", 4.0f)}) {
    const auto path = Find<BeamLaser>(name)->GetBeamPath();
    ASSERT_EQ(path.size(), 1u) << name;
    EXPECT_NEAR(Distance(path[0].start, path[0].end), range, 1e-3f) << name;
    EXPECT_FALSE(path[0].hitMech) << name;
  }
}

TEST_F(EnemiesTest, KillingAllPassesOverOneThatIsGone) {
  const Ref<VPSceneRoot> level = BootWith();
  const Ref<DummyGroup> group = AddGroup(*level);
  // A copy, because the group's own list shrinks as enemies go and the indices below must keep
  // their meaning.
  std::vector<Ref<VPEnemy>> enemies = group->GetEnemies();
  ASSERT_EQ(enemies.size(), 5u);
  Destroy(enemies[2]->GetSceneObject());
  RunFrames();
  group->KillAll();
  // Index 2 is the destroyed one and must not be touched. The others still count as defeated after
  // their return, since the pool resets health at activation and not before.
  for (int i : {0, 1, 3, 4}) EXPECT_TRUE(enemies[i]->IsDefeated()) << i;
}

}  // namespace
}  // namespace vp
