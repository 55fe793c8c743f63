/*
 * Checks the life of goo blobs: how they are spawned from a pool, eaten by the vac, merged, made
 * from objects and thrown in bursts. The size of the manager's idle list serves as the count of
 * blobs in use, so each such test notes it before the first spawn. One test runs the particle job
 * directly, without booting a game.
 */
#include "engine/render/particles/particle_system.h"
#include "game/tools/goo/goo_particles.h"
#include "game/tools/goo/goo_sources.h"
#include "game/tools/goo/va_dov.h"
#include "game/tools/goo/va_dov_manager.h"
#include "vacuum_fixture.h"

namespace vp {
namespace {

class GooTest : public VacuumTest {
 protected:
  static vaDovManager& Goo() { return *VPGlobals::I->gooManager; }
  // Gives null when the manager refuses the spawn, which the limit test relies on.
  static Ref<vaDov> Blob(Vec3 position, float amount) {
    return Goo().TrySpawnGoo(position, Vec3::Zero(), amount, false);
  }
};

TEST_F(GooTest, OnlyAHackedVacBitesAndTheMechIsFed) {
  PossessWithVac();
  const Ref<vaDov> blob = Blob(Vac().vacMouth->TransformPoint({0.0f, 0.0f, 2.0f}), 3.8f);
  // Kinematic, the blob stays 2 m before the mouth, so neither gravity nor suction changes what
  // the bites can reach.
  blob->baseObj->rb->SetKinematic(true);
  Device().SetTrigger(Side::Right, 1.0f);
  RunSeconds(0.5f);
  EXPECT_EQ(blob->GetGooAmount(), 3.8f);

  int bites = 0;
  blob->OnVacuumSuckEvent.Add(*blob, [&] { ++bites; });
  Duzu9000::i->SetHealth(50.0f);
  Duzu9000::i->ResetRegenTimer();
  Vac().EnableHackedTool(true);
  RunSeconds(2.5f);
  EXPECT_EQ(bites, 3);
  EXPECT_FALSE(blob->GetSceneObject()->IsActiveSelf());
  const float eaten = Duzu9000::i->GetCollectedGoo();
  // Each bite feeds 0.08, so three make 0.24, and at 50 health per unit the mech rises from 50 to
  // 62.
  EXPECT_NEAR(eaten, 3 * 0.08f, 1e-4f);
  EXPECT_NEAR(Duzu9000::i->GetHealth(), 50.0f + 50.0f * eaten, 1e-2f);
}

TEST_F(GooTest, SpawnsAreLimitedAndAResetTakesThemBack) {
  BootWith();
  const size_t pooled = Goo()._idleGoo.size();
  // The blobs stand 10 m apart so that they don't creep together and upset the count. The fifth is
  // refused until about a second has passed, and a refusal takes nothing from the pool.
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Blob({10.0f * i, 0.2f, 20.0f}, 5.0f));
  EXPECT_FALSE(Blob({0.0f, 0.2f, 40.0f}, 5.0f));
  EXPECT_EQ(Goo()._idleGoo.size(), pooled - 4);
  RunSeconds(1.1f);
  EXPECT_TRUE(Blob({0.0f, 0.2f, 40.0f}, 5.0f));
  Goo().ResetGoo();
  EXPECT_EQ(Goo()._idleGoo.size(), pooled);
}

TEST_F(GooTest, NeighboursCreepTogetherAndTheLargerGrows) {
  BootWith();
  const Ref<vaDov> small = Blob({10.0f, 0.15f, 20.0f}, 4.0f);
  const Ref<vaDov> large = Blob({12.0f, 0.15f, 20.0f}, 9.0f);
  ASSERT_TRUE(RunUntil([&] { return !small->GetSceneObject()->IsActiveSelf(); }, 20.0f));
  // The smaller blob's whole amount goes over: 4 + 9 = 13, with nothing lost on the way.
  EXPECT_EQ(large->GetGooAmount(), 13.0f);
}

TEST_F(GooTest, AParticleAtTheMouthStaysFiniteAndCountsItsFirstSize) {
  const gooParticles::UpdateParticlesJob job{.maxSpeed = 5.0f};
  std::vector<Particle> particles(1);
  particles[0].size = 0.5f;
  particles[0].SetLifePercent(2.0f);
  // The first run returns nothing but has to remember the size of 0.5, because the run at 4
  // percent of life returns that and not the 0.1 set in between.
  EXPECT_EQ(job.Execute(particles), 0.0f);
  EXPECT_TRUE(particles[0].velocity.IsFinite());
  particles[0].size = 0.1f;
  particles[0].SetLifePercent(4.0f);
  EXPECT_EQ(job.Execute(particles), 0.5f);
}

TEST_F(GooTest, AConverterMakesOneBlobOfEachThingThatFallsIn) {
  BootWith(R"(
    {"name": "Vat", "position": [10, 1, 10], "children": [{"name": "Vat lamp"}],
     "components": {"BoxCollider": {"isTrigger": true, "size": [6, 2, 6]},
                    "GooConverter": {"enableDisableWatchGO": "Vat lamp"}}},
    {"name": "Two-part crate", "template": "@templates/objects/crate", "position": [50, 1, 0],
     "components": {"SphereCollider": {"radius": 0.2}}},
    {"name": "Late crate", "template": "@templates/objects/crate", "position": [60, 1, 0]},
    {"name": "Zodida's brush", "template": "@templates/objects/crate", "position": [70, 1, 0],
     "components": {"ZodidaBrush": {}}},
    {"name": "Zodida", "template": "@templates/objects/crate", "position": [80, 1, 0],
     "components": {"ZodidaControllerCompound": {}}})");
  const size_t pooled = Goo()._idleGoo.size();
  Find("Two-part crate")->GetTransform()->SetPosition({10, 1, 10});
  RunSeconds(1.0f);
  EXPECT_FALSE(Find("Two-part crate")->IsActiveSelf());
  // The crate enters with two colliders, its own and the added sphere, yet may cost the pool one
  // blob only.
  EXPECT_EQ(Goo()._idleGoo.size(), pooled - 1);
  const Ref<vaDov> blob = FindInScenes<vaDov>();
  ASSERT_TRUE(blob) << "a blob is not converted again";
  EXPECT_NEAR(blob->GetGooAmount(), 7.5f, 2.5f);

  Find("Zodida's brush")->GetTransform()->SetPosition({9, 1, 10});
  Find("Zodida")->GetTransform()->SetPosition({11, 1, 10});
  RunSeconds(0.5f);
  EXPECT_TRUE(Find("Zodida's brush")->IsActiveSelf()) << "the bath's brush is spared";
  EXPECT_TRUE(Find("Zodida")->IsActiveSelf()) << "and so is Zodida";
  EXPECT_EQ(Goo()._idleGoo.size(), pooled - 1);

  // The converter works while this watched object is active; with the lamp off, a crate inside the
  // vat stays whole.
  Find("Vat lamp")->SetActive(false);
  Find("Late crate")->GetTransform()->SetPosition({12, 1, 12});
  RunFrames(3);
  EXPECT_TRUE(Find("Late crate")->IsActiveSelf());
}

TEST_F(GooTest, ABurstThrowsABlobOutwardFromEachPointInTurn) {
  BootWith(R"({"name": "Geyser", "position": [10, 3, 10],
    "components": {"GooSpawnHelper": {"_centerPoint": ".", "_spawnPoints": ["East", "West"]}},
    "children": [{"name": "East", "position": [2, 0, 0]}, {"name": "West", "position": [-2, 0, 0]}]})");
  const size_t pooled = Goo()._idleGoo.size();
  const RoutineHandle burst = Find<GooSpawnHelper>("Geyser")->SpawnGoo();
  // The first blob leaves within the call itself, the second while the routine runs.
  EXPECT_EQ(Goo()._idleGoo.size(), pooled - 1);
  ASSERT_TRUE(RunToEnd(burst, 1.0f));
  RunSeconds(0.6f);
  const auto blobs = FindAllInScenes<vaDov>();
  ASSERT_EQ(blobs.size(), 2u);
  for (Ref<vaDov> blob : blobs) {
    // The points lie 2 m either side of the geyser's x of 10. East's blob must pass 12.5 and
    // West's 7.5, so both have flown at least half a metre outward.
    EXPECT_GT(Math::Abs(blob->GetTransform()->GetPosition().x - 10.0f), 2.5f);
  }
}

}  // namespace
}  // namespace vp
