#include "engine/ui/text.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "vacuum_fixture.h"

namespace vp {
namespace {

using ShopVacTest = VacuumTest;

TEST_F(ShopVacTest, SwallowsAnObjectAndShootsItOutAgain) {
  PossessWithVac(Crate("Box"));
  const Ref<VPObject> box = PlaceAhead("Box", *Vac().vacMouth, 3.0f);
  box->outsideObjectDiam = 1.0f;
  Device().SetTrigger(Side::Right, 1.0f);
  ASSERT_TRUE(RunUntil([&] { return box->isInside; }, 3.0f));
  EXPECT_NEAR(SecondsUntil([] { return !Vac().hoseList.empty(); }), 0.22f, 0.03f);
  EXPECT_NEAR(SecondsUntil([] { return !Vac().inBag.empty(); }), 0.5f, 0.03f);
  EXPECT_FALSE(box->GetSceneObject()->IsActiveSelf());
  EXPECT_EQ(Find<Text>("Shop-vac/Count")->GetText(), "01");

  Device().SetTrigger(Side::Right, 0.0f);
  FlickSwitch(1.0f);
  RunSeconds(1.0f);
  ASSERT_TRUE(Vac().IsReadyToFire());
  EXPECT_EQ(Vac().hoseList.at(0).hoseLerp, 0.0f);

  float speed = 0.0f;
  Vac().OnRegurgitateObject.Add(Vac(),
                                [&](VPObject& shot) { speed = shot.rb->GetVelocity().Length(); });
  Device().SetTrigger(Side::Right, 1.0f);
  ASSERT_TRUE(RunUntil([&] { return !box->isInside; }, 1.0f));
  EXPECT_NEAR(speed, 40.0f, 0.01f);
  EXPECT_LT(box->GetTransform()->GetLocalScale().x, 0.6f);
  EXPECT_NEAR(SecondsUntil([&] { return box->GetTransform()->GetLocalScale().x == 1.0f; }), 0.15f,
              0.04f);
  EXPECT_GT(box->GetTransform()->GetPosition().z, 4.0f);
  EXPECT_EQ(Vac().GetShopVacCount(), 0);
}

TEST_F(ShopVacTest, LeavesHeavyThingsAndHeedsItsLock) {
  PossessWithVac(Crate("Safe", 20.0f));
  const Ref<VPObject> safe = PlaceAhead("Safe", *Vac().vacMouth, 2.0f);
  Device().SetTrigger(Side::Right, 1.0f);
  RunSeconds(1.0f);
  EXPECT_TRUE(Vac().VacuumingObject(*safe));
  EXPECT_EQ(safe->rb->GetVelocity(), Vec3::Zero());

  Vac().canBlowOut = false;
  FlickSwitch(1.0f);
  EXPECT_TRUE(Vac().IsVaccumingIn());
}

TEST_F(ShopVacTest, TheHoseStandsStillWithoutPower) {
  PossessWithVac(Crate("Box"));
  Vac().ForceEatObject(*Find<VPObject>("Box"));
  Device().SetTrigger(Side::Right, 1.0f);
  ASSERT_TRUE(RunUntil([] { return !Vac().hoseList.empty(); }));
  Device().SetTrigger(Side::Right, 0.0f);
  RunSeconds(0.5f);
  const float place = Vac().hoseList.at(0).hoseLerp;
  EXPECT_GT(place, 0.0f);
  RunSeconds(1.0f);
  EXPECT_EQ(Vac().hoseList.at(0).hoseLerp, place);
}

TEST_F(ShopVacTest, ForgetsWhatIsResetOrDestroyedOnTheWayIn) {
  PossessWithVac(Crate("Reset") + "," + Crate("Gone") + "," + Crate("Kept"));
  for (const char* name : {"Reset", "Gone", "Kept"}) Vac().ForceEatObject(*Find<VPObject>(name));
  Find<VPObject>("Reset")->DoReset();
  Destroy(Find("Gone"));
  RunSeconds(0.5f);
  EXPECT_TRUE(Find("Reset")->IsActiveSelf());
  ASSERT_EQ(Vac().GetShopVacCount(), 1);
  Destroy(Vac().hoseList[0].obj->GetSceneObject());
  RunFrames();
  EXPECT_EQ(Vac().GetShopVacCount(), 0);
}

TEST_F(ShopVacTest, AShockFreezesItsOwnArmAndCoolsDown) {
  PossessWithVac();
  const auto mayChange = [](VPRestrictableAbility arm) { return Vac().IsPermitted(arm); };
  ASSERT_TRUE(Vac().TryShockTool(1.5f, 2.0f));
  EXPECT_FALSE(mayChange(VPRestrictableAbility::ChangeToolRight));
  EXPECT_TRUE(mayChange(VPRestrictableAbility::ChangeToolLeft));
  EXPECT_NEAR(SecondsUntil([] { return !Vac().IsBeingShocked(); }), 1.5f, 0.05f);
  EXPECT_TRUE(mayChange(VPRestrictableAbility::ChangeToolRight));
  EXPECT_FALSE(Vac().TryShockTool(1.5f, 2.0f));
  RunSeconds(0.45f);
  EXPECT_TRUE(Vac().CanBeShocked());
}

}  // namespace
}  // namespace vp
