/*
 * Checks the life of floating debris: how an area fills, which loose pieces are recycled, and how
 * a destroyed piece returns. Pieces come from a global pool of limited stock, so most checks
 * compare what is in the scene with what the pool holds.
 */
#include "game/core/components/debris/debris.h"

#include "engine/physics/rigid_body.h"
#include "game/objects/object/vp_object.h"
#include "support/player_test.h"

namespace vp {
namespace {

class DebrisTest : public PlayerTest {
 protected:
  static DebrisPool& Stock() { return GlobalDebrisPool::Find()->DebrisPools.at(0); }
  // Takes one generic piece from the pool at rest. The result is empty once the stock has run out.
  static Ref<Debris> Float(Vec3 position) {
    return GlobalDebrisPool::Find()->TrySpawnDebrisAt(GlobalDebrisPool::DebrisType::Generic,
                                                      position, {}, false, true, Vec3::Zero());
  }
};

TEST_F(DebrisTest, AnAreaFillsAPieceAFrameWhileThePlayerIsNearAndEmptiesWhenDisabled) {
  BootWith(
      R"({"name": "Yard", "template": "@templates/debris/debris_area", "position": [0, 0, 30]})");
  const Ref<DebrisArea> area = Find<DebrisArea>("Yard");
  RunFrames(10);
  ASSERT_TRUE(area->IsEmpty());

  Switch().TeleportMechAndBody({0, 0, 23}, {}, SpawnConfig::PossessingMech);
  ASSERT_TRUE(RunUntil([&] { return area->IsActive(); }, 1.0f));
  for (int frame = 0; frame < 20; ++frame) {
    const size_t before = area->myDebris.size();
    RunFrames();
    // Filling is spread out to at most one piece a frame, so the 10 pieces need at least 10 of
    // these 20 frames.
    EXPECT_LE(area->myDebris.size(), before + 1);
  }
  EXPECT_EQ(area->myDebris.size(), 10u);

  area->SetEnabled(false);
  EXPECT_TRUE(Stock().IsFull());
  EXPECT_TRUE(GlobalDebrisPool::Find()->GetActiveAreas().empty());
}

TEST_F(DebrisTest, OnlyPiecesThatNobodyWillMissAreRecycled) {
  BootOnFoot();
  const struct {
    float ahead;
    float age;
    // The rows bracket the limits: 70 m ahead, a piece goes somewhere between 80 and 100 s; 50 m
    // behind, between 14 and 16 s. Nearer pieces stay even at 100 s.
    bool isKept;
  } kCases[] = {{70, 100, false}, {70, 80, true},  {50, 100, true},
                {-50, 16, false}, {-50, 14, true}, {-10, 100, true}};
  for (const auto& [ahead, age, isKept] : kCases) {
    const Ref<Debris> piece = Float({0.0f, 1.5f, ahead});
    // Moving the spawn time back ages the piece without waiting.
    piece->spawnTime -= age;
    GlobalDebrisPool::Find()->RecycleTick(4);
    EXPECT_EQ(piece->GetSceneObject()->IsActiveSelf(), isKept) << ahead << " m, " << age << " s";
    GlobalDebrisPool::Find()->ChapterSwitchRecycleAll();
  }
}

TEST_F(DebrisTest, APieceThatGlitchesAwayComesHomeOnce) {
  BootOnFoot();
  const size_t stock = Stock().pool.size();
  ASSERT_TRUE(RunToEnd(Float({0, 2, 5})->baseObj->GlitchDestroy()));
  EXPECT_EQ(Stock().pool.size(), stock);

  for (size_t i = 0; i < stock; ++i) EXPECT_TRUE(Float({float(i), 2, 5}));
  // With the whole stock out, one more request must fail. A piece returned twice could be handed
  // out twice and hide the shortage.
  EXPECT_FALSE(Float({}));
}

}  // namespace
}  // namespace vp
