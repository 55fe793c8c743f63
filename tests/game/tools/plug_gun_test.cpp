/*
 * Follows the boxing glove of the right hand through its states: fired, retracting, resting,
 * plugged into an outlet, captured or released in an attack. Most tests arm the mech, fire by
 * trigger or by a direct call, and then measure the game time until the next state. Outlets,
 * captors, walls and a shield get in the glove's way, and the tests check that it comes home and
 * leaves nothing attached behind it. Targets stand near x 0.2 and y 1.2, the line along which the
 * glove flies.
 */
#include "game/tools/plug_gun/plug_gun.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene.h"
#include "game/core/game_layers.h"
#include "game/enemies/framework/vp_enemy.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/shell/save/vp_game_data.h"
#include "game/shell/scenes/vp_scene_manager.h"
#include "game/shell/scenes/vp_scene_root.h"
#include "game/tools/disarmed/disarmed_tool.h"
#include "game/tools/plug_gun/punch_collider.h"
#include "game/tools/plug_gun/punch_outlet.h"
#include "game/tools/plug_gun/shield_tool.h"
#include "support/arms_test.h"

namespace vp {

// The least that counts as an enemy for aim assist: undefeated, never hurt, with its own transform
// as its body. Being described, it can be named as a component in the level JSON.
class AimingDummy final : public VPEnemy {
 public:
  float GetRemainingHealth() const override { return 1.0f; }
  float GetMaxHealth() const override { return 1.0f; }
  bool IsDefeated() const override { return false; }
  bool IsAggroed() const override { return false; }
  void TakeDamage(float /*damage*/, Ref<Transform> /*perpetrator*/) override {}
  void DoReset() override {}
  VPTransform GetBodyTrans() const override { return *GetTransform(); }
  VPTransform GetRespawnTrans() const override { return *GetTransform(); }

  VP_DESCRIBED(AimingDummy);
};
VP_DESCRIBE(AimingDummy, VPEnemy) {}

namespace {

using State = PlugGun::PlugState;

class PlugGunTest : public ArmsTest {
 protected:
  static PlugGun& Gun() { return *Mech().boxingGloveTool; }
  // Runs the game until the glove reaches the state and returns the seconds that took, so a call
  // whose result is dropped still moves time on.
  static float SecondsTo(State state) {
    return SecondsUntil([state] { return Gun().GetPlugState() == state; });
  }
  static void Press() { Tap(Side::Right, ControllerButton::Trigger); }

  static void Arm(std::string_view objectsJson = {}) {
    // The mech has to be possessed before the gun can be mounted on it.
    Possess(objectsJson);
    Mount(Gun());
  }

  /// An outlet straight ahead of the glove, whose events it counts.
  PunchOutlet& ArmBeforeOutlet() {
    Arm(R"({"name": "Socket A", "template": "@templates/tools/outlet", "position": [0.2, 1.2, 5]})");
    PunchOutlet& outlet = *Find<PunchOutlet>("Socket A");
    // The counters are members of the fixture, so they add up over all the plug-ins of one test.
    outlet.OnPlugTwist.Add(outlet, [this] { ++twists; });
    outlet.OnPlugRejected.Add(outlet, [this] { ++rejections; });
    return outlet;
  }

  static void PlugIn() {
    Press();
    // A failed ASSERT leaves this helper only; the calling test goes on and fails at its own
    // checks.
    ASSERT_LT(SecondsTo(State::LockingToOutlet), 0.2f);
    EXPECT_NEAR(SecondsTo(State::PluggedIntoOutlet), 0.05f, 0.015f);
  }

  int twists = 0;
  int rejections = 0;
};

TEST_F(PlugGunTest, AMissFliesOutComesHomeAndQueuesAnEarlyPress) {
  Arm();
  Press();
  ASSERT_TRUE(Gun().IsFiring());
  EXPECT_TRUE(IsNear(Gun().GetPlugRB()->GetVelocity(), {0, 0, 40.25f}, 0.01f));
  // A glove in flight blocks changing the tool of its own hand and leaves the other hand free.
  EXPECT_FALSE(VPAbilityPermission::Instance().Permitted(VPRestrictableAbility::ChangeToolRight));
  EXPECT_TRUE(VPAbilityPermission::Instance().Permitted(VPRestrictableAbility::ChangeToolLeft));
  EXPECT_NEAR(SecondsTo(State::Retracting), 0.55f, 0.02f);
  EXPECT_LT(SecondsTo(State::Resting), 0.3f);
  EXPECT_TRUE(IsNear(Gun().plugHead->GetTransform()->GetLocalPosition(), {0, 0, 0.2f}));

  RunFrames(6);
  Press();
  // A press during the rest is kept and fires once 0.25 s of rest are over. At 72 frames a second,
  // the six frames above and one for the press have used up 7/72, about 0.10 s, so some 0.15 s
  // remain.
  EXPECT_NEAR(SecondsTo(State::Fired), 0.25f - 7.0f / 72.0f, 0.02f);

  // Five frames into the flight a press is ignored; ten frames later the same press calls the
  // glove back.
  RunFrames(5);
  Press();
  EXPECT_TRUE(Gun().IsFiring()) << "too early to call it back";
  RunFrames(10);
  Press();
  EXPECT_EQ(Gun().GetPlugState(), State::Retracting);
}

TEST_F(PlugGunTest, AGloveThatAWallHoldsBackOnItsWayHomeComesHomeWithinASecond) {
  Arm();
  Press();
  RunSeconds(0.3f);
  // At 40.25 m/s the glove is about 12 m out after 0.3 s, so a wall put up at 6 m now stands
  // between it and the gun.
  const Ref<BoxCollider> wall = Spawn<BoxCollider>("Wall");
  wall->SetSize({6, 6, 0.5f});
  wall->GetTransform()->SetPosition({0.2f, 1.2f, 6});
  wall->GetSceneObject()->SetLayer(GameLayers::kExteriorFixed);
  ASSERT_LT(SecondsTo(State::Retracting), 0.4f);
  RunSeconds(0.5f);
  ASSERT_EQ(Gun().GetPlugState(), State::Retracting);
  EXPECT_GT(Gun().plugHead->GetTransform()->GetPosition().z, 6.0f) << "behind the wall";
  // With the half second already spent behind the wall, this makes one second of retracting, after
  // which the glove rests at home although the way was blocked.
  EXPECT_NEAR(SecondsTo(State::Resting), 0.5f, 0.05f);
  EXPECT_TRUE(IsNear(Gun().plugHead->GetTransform()->GetLocalPosition(), {0, 0, 0.2f}));
}

// As the cave's boat does, a level seats the mech, which fires, is given back and the level goes.
TEST_F(PlugGunTest, AGloveFiredFromAMechThatALevelCarriesOutlastsTheLevel) {
  Arm(R"({"name": "Seat"})");
  Transform& root = *Mech().motionRoot;
  const Ref<Transform> home = root.GetParent();
  // Under the seat, the mech's root hangs in the level, and a glove that joined the level's scene
  // on firing would be unloaded with it.
  root.SetParent(Find("Seat")->GetTransform());
  Press();
  ASSERT_TRUE(Gun().IsFiring());
  EXPECT_EQ(Gun().plugHead->GetSceneObject()->GetScene(), Mech().GetSceneObject()->GetScene())
      << "the glove flies in the player's scene";
  // The root goes back before the unload, or the mech itself would go with the level.
  root.SetParent(home);
  Scenes::UnloadAsync(Find("Seat")->GetScene()->GetPath());
  RunFrames(3);
  ASSERT_TRUE(Gun().plugHead);
  EXPECT_LT(SecondsTo(State::Resting), 1.5f);
}

TEST_F(PlugGunTest, TheHandSteersTheGlove) {
  Arm();
  Press();
  // The hand moves 0.2 m to the right while the glove flies. An unsteered shot has no sideways
  // speed, so what is measured comes from the hand.
  Glide(TrackedPart::RightHand, SimulatedHeadset::kRestingRightHand + Vec3(0.2f, 0, 0), 15);
  EXPECT_GT(Gun().GetPlugRB()->GetVelocity().x, 1.0f);
}

TEST_F(PlugGunTest, OnlyTheDataBodyGetsAimAssist) {
  Arm(R"({"name": "Foe", "position": [2.5, 1.3, 14], "layer": "ExteriorDynamic",
          "components": {"SphereCollider": {}, "AimingDummy": {"bodyColliders": ["."]}}})");
  const auto sidewaysSpeed = [] {
    Gun().FirePlug();
    const float speed = Gun().GetPlugRB()->GetVelocity().x;
    // Ends the flight at once, so that the second measurement starts from a resting glove too.
    Gun().SetToResting();
    return speed;
  };
  EXPECT_NEAR(sidewaysSpeed(), 0.0f, 0.01f);
  Switch().TeleportMechAndBody(Vec3::Zero(), Quat::Identity(), SpawnConfig::DataBodyInMech);
  RunSeconds(0.5f);
  Hands().rightMechHandRoot->SetPose({0.0f, 1.3f, 1.0f}, Quat::Identity());
  // From (0, 1.3, 1) the foe lies 2.5 m aside and 13 m ahead, 13.24 m away. Full aim at it turns
  // 2.5 / 13.24 of the 40.25 m/s sideways, about 7.6.
  EXPECT_NEAR(sidewaysSpeed(), 7.5f, 1.0f);
}

TEST_F(PlugGunTest, APunchSwingsTheBagAndEndsTheFlight) {
  Arm(R"({"name": "Target", "template": "@templates/tools/punching_bag", "position": [0.2, 0, 4]})");
  const Ref<PunchCollider> bag = Find<PunchCollider>("Target/Bag");
  int punches = 0;
  bag->OnGloveEnter.Add(bag, [&] { ++punches; });
  Press();
  ASSERT_TRUE(RunUntil([&] { return punches > 0; }, 0.2f));
  // A miss would fly on for 0.55 s; a hit turns the glove back about 0.11 s after the punch.
  EXPECT_NEAR(SecondsTo(State::Retracting), 0.11f, 0.03f);
  EXPECT_GT(bag->GetTransform()->GetPosition().z, 4.1f);
  EXPECT_LT(SecondsTo(State::Resting), 0.3f);
}

TEST_F(PlugGunTest, ATwistTriggersTheOutletUnlessItIsLocked) {
  PunchOutlet& outlet = ArmBeforeOutlet();
  // The unlocked round comes first, so the twist count is 1 after it and must still be 1 after the
  // locked round, which adds a rejection instead.
  for (bool locked : {false, true}) {
    outlet.SetLocked(locked);
    PlugIn();
    TurnRightHand(Quat::Euler(0, 0, -35));
    // 35 degrees held for half a second do nothing, while 45 degrees count as a twist; the limit
    // lies between them.
    RunSeconds(0.5f);
    EXPECT_TRUE(outlet.plugAttached);
    TurnRightHand(Quat::Euler(0, 0, -45));
    EXPECT_NEAR(SecondsTo(State::Retracting), 0.25f, 0.03f);
    EXPECT_FALSE(outlet.plugAttached);
    EXPECT_EQ(twists, 1);
    EXPECT_EQ(rejections, locked ? 1 : 0);
    // The hand is turned back and the glove given time to come home, or the next round would plug
    // in already twisted.
    TurnRightHand(Quat::Identity());
    RunSeconds(0.8f);
  }
}

TEST_F(PlugGunTest, EveryWayOutFreesTheOutlet) {
  PunchOutlet& outlet = ArmBeforeOutlet();
  // Switching the outlet off stays last, because nothing switches it on again for a further round.
  const std::function<void()> waysOut[] = {Press, [] { Mount(Mech().rightDisarmedTool); },
                                           [] { Gun().ElectroPunch(); },
                                           [&] { outlet.GetSceneObject()->SetActive(false); }};
  for (const auto& leave : waysOut) {
    PlugIn();
    leave();
    EXPECT_LT(SecondsTo(State::Resting), 0.5f);
    EXPECT_FALSE(outlet.plugAttached);
    // One of the ways out mounts another tool, so the gun is mounted anew before the next round.
    Mount(Gun());
  }
}

TEST_F(PlugGunTest, ATaserOutletTakesOnlyAChargedGlove) {
  PunchOutlet& outlet = ArmBeforeOutlet();
  outlet.needsTazer = true;
  Device().SetStick(Side::Right, {0, 1});
  Press();
  RunSeconds(2.0f);
  // Two seconds of stick without the ability build no charge, and the outlet, having turned the
  // plain glove away, remembers no gun.
  EXPECT_FALSE(outlet.lastAttachedPlugGun || Gun().IsElectroPulseCharged());

  VPGameData::ABILITIES->SetAbility(VPGameData::AbilitiesSaveData::Ability::ElectroPulseGlove,
                                    true);
  EXPECT_NEAR(SecondsUntil([] { return Gun().IsElectroPulseCharged(); }), 1.0f, 0.03f);
  Device().SetStick(Side::Right, {});
  Gun().FirePlug();
  EXPECT_LT(SecondsTo(State::PluggedIntoOutlet), 0.3f);
  // Neither letting go of the stick nor plugging in uses up the charge.
  EXPECT_TRUE(Gun().IsElectroPulseCharged());
}

TEST_F(PlugGunTest, AnOutletThatRefusedTheGloveLetsItPlugInElsewhere) {
  PunchOutlet& taser = ArmBeforeOutlet();
  taser.needsTazer = true;
  Press();
  ASSERT_LT(SecondsTo(State::Resting), 1.5f);
  taser.GetTransform()->SetPosition({5.0f, 1.2f, 5.0f});
  LoadObjects(
      R"({"name": "Socket B", "template": "@templates/tools/outlet", "position": [0.2, 1.2, 5]})");
  RunSeconds(0.5f);
  PlugIn();
  // If the outlet that refused the glove still held on to the gun, switching it off would pull the
  // glove out of the other one.
  taser.GetSceneObject()->SetActive(false);
  RunFrames(2);
  EXPECT_EQ(Gun().GetPlugState(), State::PluggedIntoOutlet);
}

TEST_F(PlugGunTest, ACapturedGloveIsShockedOnceAndLetGo) {
  Arm(R"({"name": "Captor"})");
  const auto capture = [] {
    Gun().FirePlug();
    RunFrames(3);
    // The captor becomes the glove's holder, which is why the later steps can lose the glove by
    // switching that object off.
    return Gun().TryCapturePlugHead(false, Find("Captor"), true, {0, 1, 4});
  };
  // A glove that nothing has captured can't be shocked.
  EXPECT_FALSE(Gun().TryShockTool(1.0f, 1.0f));
  ASSERT_TRUE(capture());
  ASSERT_TRUE(Gun().TryShockTool(1.0f, 1.0f));
  EXPECT_TRUE(Gun().IsBeingShocked());
  // The shock lasts its first argument, one second, and then lets the glove go by itself.
  EXPECT_NEAR(SecondsTo(State::Retracting), 1.0f, 0.03f);
  EXPECT_FALSE(Gun().IsBeingShocked());

  SecondsTo(State::Resting);
  ASSERT_TRUE(capture());
  EXPECT_FALSE(Gun().TryShockTool(1.0f, 1.0f)) << "still cooling down";
  Find("Captor")->SetActive(false);
  EXPECT_LT(SecondsTo(State::Resting), 0.3f);
  // A glove still hanging under the inactive captor would be inactive in the hierarchy too.
  EXPECT_TRUE(Gun().plugHead->GetSceneObject()->IsActiveInHierarchy());

  Find("Captor")->SetActive(true);
  ASSERT_TRUE(capture());
  // Raised by hand and checked without running a frame, so the glove must be back under the gun
  // before the event returns.
  VPSceneManager::OnAnySceneDeactivate.Raise(*Find("Captor")->FindInParents<VPSceneRoot>());
  EXPECT_TRUE(Gun().plugHead->GetTransform()->IsChildOf(Gun().GetTransform()))
      << "it must not be unloaded with the level";
}

TEST_F(PlugGunTest, TheGloveComesHomeFromADestroyedOutlet) {
  ArmBeforeOutlet();
  PlugIn();
  Destroy(Find("Socket A"));
  EXPECT_LT(SecondsTo(State::Resting), 0.5f);
}

TEST_F(PlugGunTest, ACaughtGloveAttacksOnlyIfItWasPulledFarOut) {
  Arm();
  for (auto [distance, state] :
       {std::pair(1.5f, State::Retracting), {2.5f, State::ReleaseAttack}}) {
    Gun().FirePlug();
    // Raising the events stands for a hand that catches the glove and lets it go. In between the
    // glove is placed in the gun's own space: 1.5 m out it just comes home, 2.5 m out it attacks
    // first.
    Gun().plugHead->onBecomeGrabbed.Raise();
    ASSERT_EQ(Gun().GetPlugState(), State::Captured);
    Gun().GetPlugRB()->SetPosition(Gun().GetTransform()->TransformPoint({0, 0, distance}));
    Gun().plugHead->onDropped.Raise();
    EXPECT_EQ(Gun().GetPlugState(), state);
    EXPECT_LT(SecondsTo(State::Resting), 0.3f);
  }
}

TEST_F(PlugGunTest, APunchTriggerSeesTheGlovePassThrough) {
  Arm(R"({"name": "Hoop", "position": [0.2, 1.2, 4], "layer": "ExteriorFixed",
          "components": {"BoxCollider": {"isTrigger": true, "size": 2}, "PunchTrigger": {}}})");
  const Ref<PunchTrigger> hoop = Find<PunchTrigger>("Hoop");
  Press();
  EXPECT_TRUE(RunUntil([&] { return hoop->fistInside; }, 0.2f));
  // The hoop spans z 3 to 5, which the glove crosses in about 0.05 s at 40.25 m/s, so entry and
  // exit both fall well within the limits.
  EXPECT_TRUE(RunUntil([&] { return !hoop->fistInside; }, 0.2f));
  EXPECT_TRUE(Gun().IsFiring());
}

TEST_F(PlugGunTest, TheShieldShortensShotsAndStaysShutWhileBroken) {
  Arm();
  ShieldTool& shield = *Gun().shield;
  // The order of the steps matters: the shield opens somewhere between -0.65 and -0.8, but once
  // open it stays so at -0.65, which didn't open it before.
  for (auto [stick, isOpen] : {std::pair(-0.65f, false), {-0.8f, true}, {-0.65f, true}}) {
    Device().SetStick(Side::Right, {0, stick});
    RunSeconds(0.4f);
    EXPECT_EQ(shield.IsActive(), isOpen) << stick;
  }
  Press();
  EXPECT_NEAR(Gun().GetPlugRB()->GetVelocity().Length(), 17.5f, 0.01f);
  // Behind the shield a shot covers about 1.2 m (17.5 m/s for 0.069 s), against some 22 m without
  // it.
  EXPECT_NEAR(SecondsTo(State::Retracting), 0.069f, 0.02f);

  Device().SetStick(Side::Right, {0, -1});
  shield.TakeHit(100.0f, {0, 1.2f, 1});
  // The stick stays fully back all the while, so it is the break that keeps the shield shut after
  // 5.5 s, until the reset.
  RunSeconds(5.5f);
  EXPECT_FALSE(shield.IsActive());
  EXPECT_EQ(shield.GetCurrentHealth(), 2.0f);
  shield.DoReset();
  RunFrames(2);
  EXPECT_TRUE(shield.IsActive());
}

TEST_F(PlugGunTest, ABlockThatAsksForTheGloveIgnoresOtherBlows) {
  Arm(R"({"name": "Tough block", "template": "@templates/objects/smash_block", "position": [0.2, 0.6, 5],
          "overrides": {"Block": {"components": {"SmashObject": {"_requireBreakByGloveTool": true, "hitsUntilShatter": 1}}}}},
         {"name": "Thrown crate", "template": "@templates/objects/crate", "position": [2, 1.2, 5],
          "components": {"RigidBody": {"useGravity": false}}})");
  const Ref<SceneObject> piece = Find("Tough block/Piece 1");
  // At 10 m/s the crate needs less than 0.2 s for the way to the block. One counted blow would
  // shatter it, so a piece still inactive shows that the crate's blow didn't count.
  Find<RigidBody>("Thrown crate")->SetVelocity({-10, 0, 0});
  RunSeconds(0.3f);
  EXPECT_FALSE(piece->IsActiveSelf());
  Press();
  EXPECT_TRUE(RunUntil([&] { return piece->IsActiveSelf(); }, 0.3f));
}

}  // namespace
}  // namespace vp
