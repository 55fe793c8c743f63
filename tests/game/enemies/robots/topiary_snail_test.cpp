/*
 * Puts a topiary snail at a chosen distance from the possessed mech and drives it by waking it,
 * forcing states, stripping its hedge chunks or striking it. The distance picks the behaviour: at
 * 30 m it stays out of the fight unless a state is forced, at 12 m or 8 m it attacks, and at 2 m
 * it touches the mech. Losing enough chunks opens it to damage, and surviving a hit grows them all
 * back. SetIdle comes before the other steps wherever the snail is meant to act, since it starts
 * Inactive.
 */
#include <ranges>

#include "engine/animation/animator.h"
#include "engine/physics/rigid_body.h"
#include "game/chapters/topiary/hedges/hedge_chunk.h"
#include "game/enemies/larvae/manager/larvae_spawn_group.h"
#include "game/enemies/lasers/ricochet_projectile_laser.h"
#include "game/enemies/robots/snail/enemy_topiary_snail_brain.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/globals/vp_globals.h"
#include "game/tools/shop_vac/shop_vac_tool.h"
#include "support/arms_test.h"

namespace vp {
namespace {

using State = EnemyTopiarySnailBrain::SnailState;

class TopiarySnailTest : public ArmsTest {
 protected:
  // The mech stands at the origin, so `z` is the snail's distance from it in metres. The doubled
  // braces are fmt's escape for the single ones of the JSON.
  static Ref<EnemyTopiarySnailBrain> PossessWithSnail(float z) {
    Possess(fmt::format(R"({{"name": "Pen", "template": "@templates/enemies/topiary_snail",
      "position": [0, 0, {}]}})",
                        z));
    return Find<EnemyTopiarySnailBrain>("Pen/Snail");
  }

  static std::vector<Ref<HedgeChunk>> Chunks() {
    // A torn-out chunk is an inactive object. Leaving those out would shift the indices and hide
    // the very chunks that have to grow back.
    return Find("Pen/Snail/Shell")->FindAllInChildren<HedgeChunk>(Search::IncludeInactive);
  }

  /// Tears out chunks until `intact` are left.
  static void StripTo(int intact) {
    const auto chunks = Chunks();
    // Keeps the first `intact` chunks by index, so Chunks()[0] survives every call made here. It
    // takes chunks away but brings none back: StripTo(6) after StripTo(7) removes one more.
    for (size_t i = intact; i < chunks.size(); ++i) chunks[i]->GetSceneObject()->SetActive(false);
  }

  static long CountActiveBolts() {
    return std::ranges::count_if(
        FindAllInScenes<RicochetProjectileLaser>(Search::IncludeInactive),
        [](Ref<RicochetProjectileLaser> bolt) { return bolt->IsActive(); });
  }
};

TEST_F(TopiarySnailTest, WaitsInactiveThenABrokenChunkAggroesItFromAfar) {
  const auto snail = PossessWithSnail(30.0f);
  RunSeconds(0.5f);
  EXPECT_EQ(snail->GetState(), State::Inactive);
  int aggros = 0;
  // Added before SetIdle, so the zero checked below shows that waking alone raises no aggro at
  // this distance.
  snail->OnAggro.Add(*snail, [&] { ++aggros; });
  snail->SetIdle();
  RunFrames(3);
  EXPECT_EQ(aggros, 0);
  Chunks()[3]->SetIsIntact(false);
  RunFrames(3);
  // Fifteen tests over ten chunks meet the broken one twice a frame.
  EXPECT_EQ(aggros, 6) << "every frame while the target is beyond its range";
  EXPECT_EQ(snail->GetState(), State::Idle);
  EXPECT_TRUE(snail->CanAggro());
}

TEST_F(TopiarySnailTest, FightsWithinRangeAndMovesOrRamsFirst) {
  const auto snail = PossessWithSnail(12.0f);
  snail->SetIdle();
  // Allows aggro without breaking a chunk first; at 12 m the snail then acts within three frames.
  // Either opening move is accepted.
  snail->EnableAggro();
  RunFrames(3);
  EXPECT_TRUE(snail->GetState() == State::MovingToPosition ||
              snail->GetState() == State::BullrushAttack);
}

TEST_F(TopiarySnailTest, APunchedEyeLeavesTheOtherFiringAtHalfAndOneAndAHalfSeconds) {
  const auto snail = PossessWithSnail(12.0f);
  snail->SetIdle();
  // The states are walked through in fighting order, so aiming starts from Aggroed and not
  // straight from Idle.
  snail->SetState(State::Aggroed);
  snail->SetState(State::AimingLaser);
  snail->EyePunched(0);
  EXPECT_FALSE(snail->CanEyeAttack(0));
  EXPECT_TRUE(snail->CanEyeAttack(1));
  ASSERT_TRUE(RunUntil([&] { return snail->GetState() == State::ShootingLaser; }, 4.0f));
  // Checks at 0.3, 0.7 and 1.7 s after the shooting begins bracket the remaining eye's shots at
  // 0.5 and 1.5 s. The first bolt is still active at the last check, so the count reaches two.
  RunSeconds(0.3f);
  EXPECT_EQ(CountActiveBolts(), 0);
  RunSeconds(0.4f);
  EXPECT_EQ(CountActiveBolts(), 1);
  RunSeconds(1.0f);
  EXPECT_EQ(CountActiveBolts(), 2);
}

TEST_F(TopiarySnailTest, ARamThatStrikesHurtsTheMechAndEndsAtOnce) {
  const auto snail = PossessWithSnail(12.0f);
  snail->SetIdle();
  snail->SetState(State::Aggroed);
  snail->SetState(State::AimingLaser);
  snail->SetState(State::BullrushAttack);
  const float health = Duzu9000::i->GetHealth();
  // Called directly from 12 m away, so the test covers the effect of the strike without needing
  // the volumes to meet.
  snail->BullrushKnockback();
  EXPECT_EQ(snail->GetState(), State::Aggroed);
  EXPECT_LT(Duzu9000::i->GetHealth(), health);
}

TEST_F(TopiarySnailTest, ItsRamVolumeStrikesTheMechOnceAndEndsPossession) {
  // The ram or the move that comes at the mech ends where its volume meets it.
  const auto snail = PossessWithSnail(8.0f);
  int strikes = 0;
  snail->OnBullrushPlayer.Add(*snail, [&] { ++strikes; });
  // Shield and health are added up, so the loss is the same whichever of them absorbs the blow.
  const auto left = [] { return Duzu9000::i->GetHealth() + Duzu9000::i->GetShield(); };
  const float before = left();
  snail->SetIdle();
  snail->EnableAggro();
  // Up to 20 s are allowed, because the snail may move to another position before it rams.
  ASSERT_TRUE(RunUntil([&] { return strikes > 0; }, 20.0f));
  EXPECT_EQ(strikes, 1);
  EXPECT_NEAR(left(), before - 10.0f * 0.8f, 0.01f) << "ten, of which a normal game takes 80 %";
  EXPECT_TRUE(Mech().locomotion->IsStumbling);
  EXPECT_EQ(VPGlobals::GetBodyMode(), BodyMode::Data) << "a hit that hard ends possession";
  // The volume is switched off by its strike, which keeps a mech still inside it from being struck
  // again.
  EXPECT_FALSE(Find("Pen/Snail/Ram volume")->IsActiveSelf());
}

TEST_F(TopiarySnailTest, ASleepingSnailShovesAMechThatTouchesItWithoutHurtingIt) {
  const auto snail = PossessWithSnail(2.0f);
  const float health = Duzu9000::i->GetHealth();
  // The snail is never set idle here, so the shove comes from contact with an Inactive one.
  RunFrames(3);
  EXPECT_TRUE(Mech().locomotion->IsStumbling);
  EXPECT_EQ(Duzu9000::i->GetHealth(), health);
  EXPECT_EQ(snail->GetState(), State::Inactive);
}

TEST_F(TopiarySnailTest, ReleasesItsLarvaeBehindItAndFightsOn) {
  const auto snail = PossessWithSnail(30.0f);
  snail->SetIdle();
  snail->SetState(State::Aggroed);
  snail->SetState(State::SpawningLarvae);
  RunFrames(2);
  const auto larvae = Find<LarvaeSpawnGroup>("Pen/Pen larvae");
  EXPECT_EQ(larvae->GetEnemies().size(), 2u);
  // The larvae group itself is moved to the exit behind the shell before its larvae appear, so its
  // position is compared, not theirs.
  EXPECT_NEAR(Distance(larvae->GetTransform()->GetPosition(),
                       Find("Pen/Snail/Larvae exit")->GetTransform()->GetPosition()),
              0.0f, 0.01f);
  EXPECT_NE(snail->GetState(), State::SpawningLarvae);
}

TEST_F(TopiarySnailTest, OpensWhenStrippedTakesTwoPunchesAndDies) {
  const auto snail = PossessWithSnail(30.0f);
  int deaths = 0;
  snail->OnDeath.Add(*snail, [&] { ++deaths; });
  snail->SetIdle();
  StripTo(7);
  RunFrames(2);
  EXPECT_EQ(snail->GetState(), State::Idle) << "seven whole chunks keep it shut";
  // Of the ten chunks six are left. Seven kept it shut, so the seventh is the one that matters.
  StripTo(6);
  RunFrames(2);
  ASSERT_EQ(snail->GetState(), State::Vulnurable);
  EXPECT_TRUE(snail->FindComponent<Animator>()->GetBool("OpenHeart"));

  snail->TakeDamage(2.0f, nullptr);
  EXPECT_EQ(snail->GetState(), State::Hit);
  // Two of damage leave one, so a second blow of two is fatal.
  EXPECT_EQ(snail->GetRemainingHealth(), 1.0f);
  ASSERT_TRUE(RunUntil([&] { return snail->GetState() != State::Hit; }, 2.0f));
  // The heart shuts and the chunks return as the Hit state is left; two frames let both take
  // effect.
  RunFrames(2);
  EXPECT_FALSE(snail->FindComponent<Animator>()->GetBool("OpenHeart"));
  for (Ref<HedgeChunk> chunk : Chunks()) EXPECT_TRUE(chunk->GetSceneObject()->IsActiveSelf());
  snail->TakeDamage(2.0f, nullptr);
  EXPECT_EQ(snail->GetRemainingHealth(), 1.0f) << "shut, it takes no damage";

  StripTo(4);
  ASSERT_TRUE(RunUntil([&] { return snail->GetState() == State::Vulnurable; }, 1.0f));
  snail->TakeDamage(2.0f, nullptr);
  EXPECT_TRUE(snail->IsDefeated());
  EXPECT_EQ(deaths, 1);
  snail->Die();
  // Die raises OnDeath whenever it is called, even on a snail already dead, so a listener that
  // must act once has to guard itself.
  EXPECT_EQ(deaths, 2);
  // Neither a reset nor SetIdle brings a defeated snail back.
  snail->DoReset();
  snail->SetIdle();
  EXPECT_EQ(snail->GetState(), State::Dead);
}

TEST_F(TopiarySnailTest, AChunkTheShopVacSwallowedGrowsBackOutOfTheMech) {
  const auto snail = PossessWithSnail(30.0f);
  Mount(Mech().vacuumTool);
  ShopVacTool& vac = *Mech().vacuumTool;
  snail->SetIdle();
  // The first chunk is chosen because StripTo(6) leaves it active, so its return from the vac is
  // not confused with the return of a stripped one.
  const Ref<HedgeChunk> eaten = Chunks()[0];
  const Ref<VPObject> object = eaten->GetBaseObjSafe();
  vac.ForceEatObject(*object);
  // Swallowing takes time, and the bag's count is read only after the object is marked as being in
  // the vac or its hose.
  ASSERT_TRUE(RunUntil([&] { return object->inVacOrVacHose; }, 3.0f));
  EXPECT_EQ(vac.GetShopVacCount(), 1);

  StripTo(6);
  RunFrames(2);
  ASSERT_EQ(snail->GetState(), State::Vulnurable);
  snail->TakeDamage(2.0f, nullptr);
  ASSERT_TRUE(RunUntil([&] { return snail->GetState() == State::Aggroed; }, 2.0f));
  EXPECT_TRUE(eaten->GetSceneObject()->IsActiveInHierarchy());
  EXPECT_TRUE(eaten->IsIntact());
  // Both flags must be cleared along with the bag's entry, or the chunk on the shell would still
  // pass for one inside the vac.
  EXPECT_FALSE(object->isInside);
  EXPECT_FALSE(object->inVacOrVacHose);
  EXPECT_EQ(vac.GetShopVacCount(), 0) << "the bag holds no copy of a chunk back on the shell";
  EXPECT_EQ(eaten->GetTransform()->GetParent(), Find("Pen/Snail/Shell")->GetTransform());
}

TEST_F(TopiarySnailTest, TurnsToRamTheMechAndDiesRolledOver) {
  // Set ahead of the mech but facing away from it, the ram still has to come at the mech.
  const auto snail = PossessWithSnail(8.0f);
  snail->SetIdle();
  snail->EnableAggro();
  const auto distance = [&] {
    return Distance(snail->GetTransform()->GetPosition(), Vec3::Zero());
  };
  ASSERT_TRUE(RunUntil([&] { return snail->GetState() == State::BullrushAttack; }, 20.0f));
  // Measured as the ram begins, so an earlier move does not count towards the three metres it must
  // gain.
  const float start = distance();
  ASSERT_TRUE(RunUntil([&] { return snail->GetState() != State::BullrushAttack; }, 10.0f));
  EXPECT_LT(distance(), start - 3.0f);

  StripTo(6);
  ASSERT_TRUE(RunUntil([&] { return snail->GetState() == State::Vulnurable; }, 1.0f));
  // Three of damage use up the whole health in one blow, so no regrowth comes between.
  snail->TakeDamage(3.0f, nullptr);
  ASSERT_TRUE(snail->IsDefeated());
  RunSeconds(1.5f);
  // Lying on its side, the snail has its up axis level, a quarter turn from the world's.
  EXPECT_NEAR(Angle(snail->GetTransform()->GetUp(), Vec3::Up()), 90.0f, 5.0f);
}

TEST_F(TopiarySnailTest, ResetVolumeBringsAnEscapedSnailBack) {
  Possess(
      R"({"name": "Pen", "template": "@templates/enemies/topiary_snail", "position": [0, 0, 30]},
    {"name": "Pit", "position": [0, -20, 30], "components": {"BoxCollider": {"size": [10, 2, 10],
      "isTrigger": true}, "SnailResetTrigger": {"brain": "#Snail"}}})");
  const auto snail = Find<EnemyTopiarySnailBrain>("Pen/Snail");
  snail->SetIdle();
  snail->SetState(State::Aggroed);
  // Made kinematic so that physics does not carry it off; the jump below puts it in the middle of
  // the trigger, 20 m under its pen.
  snail->FindComponent<RigidBody>()->SetKinematic(true);
  snail->GetTransform()->SetPosition({0, -20, 30});
  RunFrames(3);
  EXPECT_EQ(snail->GetState(), State::Idle);
  // Back at height 0, where its pen stands, and Idle again although it had been Aggroed.
  EXPECT_NEAR(snail->GetTransform()->GetPosition().y, 0.0f, 0.01f);
}

}  // namespace
}  // namespace vp
