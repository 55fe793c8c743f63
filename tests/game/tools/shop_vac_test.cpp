/*
 * Takes objects through the vac's whole cycle: sucked in at the mouth, carried along the hose into
 * the bag, then brought back and shot out once the switch is flicked. The right trigger supplies
 * the power and the switch the direction, so tests set both and let simulated time pass before
 * looking at hoseList, inBag and the count. Input stays as set until changed, which is why
 * triggers are released between phases. Further tests cover what the vac does to steam, enemies,
 * debris, core heat and the hand holding it.
 */
#include "engine/render/material.h"
#include "engine/scene/frame.h"
#include "engine/ui/text.h"
#include "game/core/components/debris/debris.h"
#include "game/enemies/framework/vp_enemy.h"
#include "game/enemies/robots/spa/steam_surface_region.h"
#include "game/render/ropes/spline_shader_rope.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "vacuum_fixture.h"

namespace vp {
namespace {

// An enemy that can't be worn down: its health stays at 1 and it is never defeated, while damage
// is added up so that a test can read exactly how much a blow dealt.
class VacTarget final : public VPEnemy {
 public:
  float damageTaken = 0.0f;

  void Electrify() { _isElectrified = true; }
  float GetRemainingHealth() const override { return 1.0f; }
  float GetMaxHealth() const override { return 1.0f; }
  bool IsDefeated() const override { return false; }
  bool IsAggroed() const override { return false; }
  void TakeDamage(float damage, Ref<Transform> /*perpetrator*/) override { damageTaken += damage; }
  void DoReset() override {}
  VPTransform GetBodyTrans() const override { return *GetTransform(); }
  VPTransform GetRespawnTrans() const override { return *GetTransform(); }

  VP_DESCRIBED(VacTarget);
};
VP_DESCRIBE(VacTarget, VPEnemy) {}

// Builds the scene JSON for one floating foe. The doubled braces are fmt's escape for literal
// ones; the single pairs take the name and position.
std::string Foe(std::string_view name, Vec3 at) {
  return fmt::format(R"({{"name": "{}", "position": [{}, {}, {}], "layer": "ExteriorDynamic",
    "components": {{"RigidBody": {{"useGravity": false}}, "SphereCollider": {{"radius": 0.2}},
                    "VacTarget": {{"bodyColliders": ["."]}}}}}})",
                     name, at.x, at.y, at.z);
}

using ShopVacTest = VacuumTest;

TEST_F(ShopVacTest, SwallowsAnObjectAndShootsItOutAgain) {
  PossessWithVac(Crate("Box"));
  const Ref<VPObject> box = PlaceAhead("Box", *Vac().vacMouth, 3.0f);
  box->outsideObjectDiam = 1.0f;
  Device().SetTrigger(Side::Right, 1.0f);
  ASSERT_TRUE(RunUntil([&] { return box->isInside; }, 3.0f));
  // SecondsUntil advances the simulation, so the two times add up: 0.22 s to enter the hose, then
  // 0.5 s more to reach the bag.
  EXPECT_NEAR(SecondsUntil([] { return !Vac().hoseList.empty(); }), 0.22f, 0.03f);
  EXPECT_NEAR(SecondsUntil([] { return !Vac().inBag.empty(); }), 0.5f, 0.03f);
  EXPECT_FALSE(box->GetSceneObject()->IsActiveSelf());
  EXPECT_EQ(Find<Text>("Shop-vac/Count")->GetText(), "01");

  Device().SetTrigger(Side::Right, 0.0f);
  FlickSwitch(1.0f);
  RunSeconds(1.0f);
  ASSERT_TRUE(Vac().IsReadyToFire());
  // hoseLerp 0 is the mouth end: objects start there on the way in and wait there to be fired on
  // the way out.
  EXPECT_EQ(Vac().hoseList.at(0).hoseLerp, 0.0f);

  float speed = 0.0f;
  // The speed is taken inside the callback, at the moment of the shot, before later physics steps
  // can alter it.
  Vac().OnRegurgitateObject.Add(Vac(),
                                [&](VPObject& shot) { speed = shot.rb->GetVelocity().Length(); });
  Device().SetTrigger(Side::Right, 1.0f);
  ASSERT_TRUE(RunUntil([&] { return !box->isInside; }, 1.0f));
  EXPECT_NEAR(speed, 40.0f, 0.01f);
  EXPECT_LT(box->GetTransform()->GetLocalScale().x, 0.6f);
  // The exact comparison needs the growth to finish on 1, not merely close to it.
  EXPECT_NEAR(SecondsUntil([&] { return box->GetTransform()->GetLocalScale().x == 1.0f; }), 0.15f,
              0.04f);
  EXPECT_GT(box->GetTransform()->GetPosition().z, 4.0f);
  EXPECT_EQ(Vac().GetShopVacCount(), 0);
}

TEST_F(ShopVacTest, SuctionDrainsTheSteamPatchItsAreaReachesAndNoOther) {
  PossessWithVac(R"({"name": "Patch ahead", "components": {
      "BoxCollider": {"isTrigger": true, "size": [5, 1, 5]},
      "SteamSurfaceRegion": {"Width": 5, "Depth": 5, "Height": 1, "BoxCol": "."}}},
    {"name": "Patch behind", "position": [0, 0.5, -30], "components": {
      "BoxCollider": {"isTrigger": true, "size": [5, 1, 5]},
      "SteamSurfaceRegion": {"Width": 5, "Depth": 5, "Height": 1, "BoxCol": "."}}})");
  const Ref<SteamSurfaceRegion> ahead = Find<SteamSurfaceRegion>("Patch ahead");
  ahead->GetTransform()->SetPosition(Vac().vacMouth->GetPosition() +
                                     Vac().vacMouth->GetForward() * 3.0f);
  // Half a second without power shows that the patch doesn't drain by itself, so the later loss is
  // due to suction.
  RunSeconds(0.5f);
  EXPECT_EQ(ahead->GetHealth(), 1.0f) << "not while it is off";
  Device().SetTrigger(Side::Right, 1.0f);
  ASSERT_TRUE(RunUntil([&] { return ahead->GetIsDepleted(); }, 4.0f));
  EXPECT_EQ(Find<SteamSurfaceRegion>("Patch behind")->GetHealth(), 1.0f);
  Device().SetTrigger(Side::Right, 0.0f);
}

TEST_F(ShopVacTest, EatsWhenTheDisplayRunsTwiceAsFastAsItsSteps) {
  PossessWithVac(Crate("Box"));
  Device().SetTrigger(Side::Right, 1.0f);
  const Ref<VPObject> box = PlaceAhead("Box", *Vac().vacMouth, 1.0f);
  // A step then comes in every other frame only.
  for (int i = 0; i < 144; ++i) Frame::Run(Time::kSimulatedFrame / 2.0f);
  // The 144 half-length frames add up to 72 simulated frames of time. Suction that was lost on
  // frames without a step would leave the box outside.
  EXPECT_TRUE(box->isInside);
}

TEST_F(ShopVacTest, LeavesHeavyThingsAndHeedsItsLock) {
  PossessWithVac(Crate("Safe", 20.0f));
  const Ref<VPObject> safe = PlaceAhead("Safe", *Vac().vacMouth, 2.0f);
  Device().SetTrigger(Side::Right, 1.0f);
  RunSeconds(1.0f);
  // Being reached and being moved are separate: the safe counts as being vacuumed, yet its
  // velocity stays exactly zero.
  EXPECT_TRUE(Vac().VacuumingObject(*safe));
  EXPECT_EQ(safe->rb->GetVelocity(), Vec3::Zero());

  // With blowing locked, the flick must leave the vac sucking in.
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
  // A place above 0 shows that the box really had travelled, so the equality below can't pass on
  // an object that never moved.
  EXPECT_GT(place, 0.0f);
  RunSeconds(1.0f);
  EXPECT_EQ(Vac().hoseList.at(0).hoseLerp, place);
}

TEST_F(ShopVacTest, ForgetsWhatIsResetOrDestroyedOnTheWayIn) {
  PossessWithVac(Crate("Reset") + "," + Crate("Gone") + "," + Crate("Kept"));
  for (const char* name : {"Reset", "Gone", "Kept"}) Vac().ForceEatObject(*Find<VPObject>(name));
  // The trigger is never pulled here, so all three are still on their way in when one is reset and
  // one destroyed. That leaves a count of 3 - 2 = 1.
  Find<VPObject>("Reset")->DoReset();
  Destroy(Find("Gone"));
  RunSeconds(0.5f);
  EXPECT_TRUE(Find("Reset")->IsActiveSelf());
  ASSERT_EQ(Vac().GetShopVacCount(), 1);
  // The last one goes while in the hose list, and the vac gets some frames to drop its entry.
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
  // Still refused just as the 1.5 s shock ends, but allowed 0.45 s later, about 2 s after it
  // began. The second argument therefore can't be a wait that starts when the shock ends; that
  // would take until 3.5 s.
  EXPECT_FALSE(Vac().TryShockTool(1.5f, 2.0f));
  RunSeconds(0.45f);
  EXPECT_TRUE(Vac().CanBeShocked());
}

TEST_F(ShopVacTest, OnlyAFastBlowHurtsAnEnemyAndALiveOneShocksBack) {
  PossessWithVac(Foe("Quiet foe", {50, 5, 0}) + "," + Foe("Live foe", {60, 5, 0}));
  // Draws the hand back 1.6 to the left and lets the arm settle, then puts the foe 1.6 to the
  // right of the tool, in its path. The glide covers 1.5 * 1.6 = 2.4, passing through the foe
  // instead of stopping at it. Its frame count follows from the speed: 2.4 takes 0.6 s at speed 4
  // and 0.12 s at speed 20.
  const auto swingInto = [](VacTarget& foe, float speed) {
    constexpr float kRunUp = 1.6f;
    const Vec3 start = SimulatedHeadset::kRestingRightHand - Vec3(kRunUp, 0, 0);
    Glide(TrackedPart::RightHand, start, 10);
    RunFrames(20);
    foe.GetTransform()->SetPosition(Vac().GetTransform()->TransformPoint({0, 0, 0.1f}) +
                                    Vec3(kRunUp, 0, 0));
    Glide(TrackedPart::RightHand, start + Vec3(1.5f * kRunUp, 0, 0),
          static_cast<int>(1.5f * kRunUp / speed / Time::kSimulatedFrame));
    RunFrames(3);
  };
  VacTarget& quiet = *Find<VacTarget>("Quiet foe");
  swingInto(quiet, 4.0f);
  // The slow blow does make contact and pushes the foe, so zero damage isn't just a miss.
  EXPECT_GT(quiet.FindComponent<RigidBody>()->GetVelocity().x, 1.0f);
  EXPECT_EQ(quiet.damageTaken, 0.0f);
  EXPECT_FALSE(Vac().IsBeingShocked());
  // Clears the path, so that the second swing meets only the live foe.
  Destroy(quiet.GetSceneObject());

  VacTarget& live = *Find<VacTarget>("Live foe");
  live.Electrify();
  swingInto(live, 20.0f);
  EXPECT_EQ(live.damageTaken, 2.0f);
  EXPECT_EQ(live.personalSpaceAnnoyanceLevel, 2);
  EXPECT_TRUE(Vac().IsBeingShocked());
}

TEST_F(ShopVacTest, AShotFromTheLeversFindsTheNearestEnemyAhead) {
  PossessWithVac(Crate("Test shot") + "," + Foe("Near foe", {2, 1.3f, 14}) + "," +
                 Foe("Far foe", {-2, 1.3f, 20}) + "," + Foe("Rear foe", {0, 1.3f, -8}));
  const Ref<VPObject> shell = Find<VPObject>("Test shot");
  // Loads the shell, fires it by setting the blow force directly and returns the direction of the
  // shot. The listener writes to a local by reference, so it must be removed before the lambda
  // returns. EXPECT is used because gtest's ASSERT macros can't be used where a value is returned.
  const auto shoot = [&] {
    Vac().ForceEatObject(*shell);
    EXPECT_TRUE(RunUntil([&] { return shell->inVacOrVacHose; }));
    Vec3 velocity;
    const auto token = Vac().OnRegurgitateObject.Add(
        Vac(), [&](VPObject& shot) { velocity = shot.rb->GetVelocity(); });
    Vac()._blowForce = 1.0f;
    RunFrames();
    Vac().OnRegurgitateObject.Remove(token);
    return velocity.Normalized();
  };
  EXPECT_TRUE(IsNear(shoot(), Vac().vacMouth->GetForward(), 0.01f));

  // The world's origin lies in the cone, where a sweep reports what it starts in.
  Switch().TeleportMechAndBody({0, 0, -6}, Quat::Identity(), SpawnConfig::DataBodyInMech);
  RunSeconds(0.5f);
  Vac().GetSceneObject()->SetActive(true);
  Vac().vacMouth->SetPose({0, 1, -5}, Quat::Identity());
  // From the mouth at (0, 1, -5), the near foe at (2, 1.3, 14) lies (2, 0.3, 19) away, so the shot
  // is expected to aim 0.6 above its position. Choosing the far foe would turn x negative, and the
  // rear foe is behind the mouth.
  EXPECT_TRUE(IsNear(shoot(), Vec3(2, 0.9f, 19).Normalized(), 0.02f));
}

TEST_F(ShopVacTest, DebrisStaysWithItsPoolWhenShotOutOrCalledHome) {
  PossessWithVac();
  GlobalDebrisPool& pools = *GlobalDebrisPool::Find();
  // Sucks in a fresh piece from 1.5 ahead of the mouth and releases the trigger as soon as it is
  // taken, so each phase starts with the power off.
  const auto swallow = [&] {
    const Ref<Debris> piece = pools.TrySpawnDebrisAt(
        {}, Vac().vacMouth->TransformPoint({0, 0, 1.5f}), {}, false, true, Vec3::Zero());
    Device().SetTrigger(Side::Right, 1.0f);
    EXPECT_TRUE(RunUntil([&] { return piece->baseObj->inVacOrVacHose; }, 2.0f));
    Device().SetTrigger(Side::Right, 0.0f);
    return piece->baseObj;
  };
  const Ref<VPObject> recalled = swallow();
  pools.ChapterSwitchRecycleAll();
  // Recycling has to reach into the vac as well: the piece leaves the count and gets back its
  // normal physics state.
  EXPECT_EQ(Vac().GetShopVacCount(), 0);
  EXPECT_FALSE(recalled->isInside || recalled->rb->IsKinematic());

  const Ref<VPObject> shot = swallow();
  FlickSwitch(1.0f);
  Device().SetTrigger(Side::Right, 1.0f);
  ASSERT_TRUE(RunUntil([&] { return !shot->isInside; }, 2.0f));
  // Outlasts the 0.15 s of growth measured for the crate, so the scale is read at its final value,
  // here 0.18 instead of 1.
  RunSeconds(0.2f);
  EXPECT_EQ(shot->GetTransform()->GetParent(), pools.spitOutDebrisHolder);
  EXPECT_TRUE(IsNear(shot->GetTransform()->GetLossyScale(), Vec3::Splat(0.18f)));
}

TEST_F(ShopVacTest, TheDrawnHoseKeepsUpWithTheArmAndBulgesWithItsLoad) {
  PossessWithVac(Crate("Box"));
  const SplineShaderRope& hose = *Find<SplineShaderRope>("Shop-vac/Hose");
  // Moves the arm off its rest pose first; a hose drawn once and never updated would otherwise
  // pass.
  Glide(TrackedPart::RightHand, SimulatedHeadset::kRestingRightHand + Vec3(-0.1f, 0.25f, 0.2f), 5);
  EXPECT_TRUE(IsNear(hose.GetSplinePointAtT(0), Find("Hose start")->GetTransform()->GetPosition()));
  EXPECT_TRUE(IsNear(hose.GetSplinePointAtT(1),
                     Find("Right arm/Ball/Shoulder/Elbow")->GetTransform()->GetPosition()));

  Vac().ForceEatObject(*Find<VPObject>("Box"));
  Device().SetTrigger(Side::Right, 1.0f);
  ASSERT_TRUE(
      RunUntil([] { return !Vac().hoseList.empty() && Vac().hoseList[0].hoseLerp > 0.4f; }));
  // The material's first slot must hold the load's exact place, as the bulge is drawn from that
  // array.
  EXPECT_EQ(hose.MaterialInstance->GetFloatArray("_hoseObjects")[0], Vac().hoseList[0].hoseLerp);
}

TEST_F(ShopVacTest, InTheSpaBlowingCoolsTheCoreDownToNormal) {
  PossessWithVac(
      R"({"name": "Spa vac", "components": {"SpaVacuumBehaviour": {"vacSteamIn": {}, "vacSteamOut": {}}}})");
  Duzu9000& ai = *Duzu9000::i;
  FlickSwitch(1.0f);
  ai.ChangeCoreHeat(80.0f);
  Device().SetTrigger(Side::Right, 1.0f);
  RunSeconds(0.5f);
  // Raised by 80, the core is about 30 above normal after half a second, so some 50 is gone. The
  // same pace would take it 20 below normal in the next half second; the last check shows that
  // cooling stops at normal.
  EXPECT_NEAR(ai.coreHeat, ai.normalCoreHeat + 30.0f, 5.0f);
  RunSeconds(0.5f);
  EXPECT_NEAR(ai.coreHeat, ai.normalCoreHeat, 1.5f);
}

TEST_F(ShopVacTest, ABumpOfItsBodyIsFeltInTheHand) {
  PossessWithVac(Crate("Test bumper"));
  const Ref<VPObject> bumper = Find<VPObject>("Test bumper");
  bumper->GetTransform()->SetPosition(Vac().GetTransform()->TransformPoint({0.5f, 0, 0.2f}));
  // Placing the crate beside the tool gives no pulse, so the one measured next comes from the hit.
  EXPECT_EQ(PeakPulse(Side::Right), 0.0f);
  bumper->rb->SetVelocity({-5, 0, 0});
  EXPECT_GT(PeakPulse(Side::Right, 10), 0.5f);
}

}  // namespace
}  // namespace vp
