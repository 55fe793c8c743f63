/*
 * Tests the mech's arms from controller movement to tool: where hands and wrists go, how tools are
 * swapped and mounted, and how the lever handles are gripped, pushed and locked. Most tests start
 * with Possess or BootWith, steer the simulated controllers with Glide, Grip and Tap, and let
 * frames pass before checking, since hands, handles and swaps take time to settle. Hands and Mech
 * give access to the running state. Timed checks depend on the waits before them, so changing one
 * wait can move a later check into another phase.
 */
#include "support/arms_test.h"

#include "game/mech/arms/mech_arm_handle.h"
#include "game/mech/arms/mech_tool_manager.h"
#include "game/mech/arms/roro_arm_ik.h"
#include "game/mech/cockpit/mech_control_center.h"
#include "game/mech/transition/mind_mech_arm_lever.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/save/vp_game_data.h"
#include "game/tools/disarmed/disarmed_tool.h"
#include "game/tools/plug_gun/plug_gun.h"
#include "game/tools/puppet/puppet_tool.h"

namespace vp {
namespace {

// The hand keeps the same offset from the mech's head as the controller has from the resting
// headset. The wrist is expected 0.1 behind the hand root.
TEST_F(ArmsTest, TheWristMeetsTheToolWhereverTheControllerGoes) {
  Possess();
  const Ref<Transform> wrist = Find("Right arm/Ball/Shoulder/Elbow/Extender/Wrist")->GetTransform();
  for (Vec3 place : {Vec3(0.2f, 1.2f, 0.3f), Vec3(-0.1f, 1.4f, 0.45f), Vec3(0.6f, 1.0f, 0.3f),
                     Vec3(0.3f, 1.8f, 0.4f), Vec3(0.25f, 1.4f, 1.0f)}) {
    Glide(TrackedPart::RightHand, place, 10);
    RunFrames(10);
    const Vec3 hand = Hands().rightMechHandRoot->GetPosition();
    EXPECT_TRUE(IsNear(hand - HeadPosition(), place - SimulatedHeadset::kRestingHead, 0.01f));
    EXPECT_TRUE(IsNear(wrist->GetPosition(), hand + Vec3::Back() * 0.1f, 0.03f));
  }
  // The last place has z at 1.0, so the arm can only get there by sliding its extender out, which
  // shows as the wrist's parent moving forward.
  EXPECT_GT(wrist->GetParent()->GetLocalPosition().z, 0.05f) << "the last is beyond plain reach";
  // Refreshing the hand roots must not allocate memory.
  EXPECT_EQ(CountAllocations([] { Hands().ForceRefreshHandRoots(); }), 0);
}

TEST_F(ArmsTest, AnIdleHandWithoutALeverStaysFoldedUntilItMoves) {
  Possess();
  RunSeconds(2.1f);
  // Only the right lever takes part, so the left hand has nothing to hold and goes to its hidden
  // position.
  Hands().OnTransitionToMech(false, MechHandManager::kOnlyRightLever);
  RunSeconds(0.5f);
  const auto leftHand = [] { return Hands().leftMechHandRoot->GetPosition(); };
  EXPECT_TRUE(IsNear(leftHand(), Hands().GetHandHiddenPos(Hand::left).position, 0.01f));

  const Vec3 goal(-0.2f, 1.3f, 0.5f);
  // Moving the controller is what unfolds the hand; from then on it follows as usual.
  Glide(TrackedPart::LeftHand, goal, 25);
  RunFrames(2);
  EXPECT_TRUE(IsNear(leftHand() - HeadPosition(), goal - SimulatedHeadset::kRestingHead, 0.01f));
}

TEST_F(ArmsTest, ASwapGoesByWayOfTheBareHandAndIgnoresPressesMeanwhile) {
  Possess();
  for (std::string_view tool : {"ShopVac", "ClawManipulator"}) {
    // Passing false here takes a tool out of the choice. With these two gone, a swap from the
    // puppet tool can only lead to the plug gun.
    VPGameData::TOOLS->SetToolLockedState(tool, false);
  }
  Mount(Mech().puppetTool);
  Tap(Side::Right, ControllerButton::Primary);
  ASSERT_TRUE(Hands().rightArmIK->IsSwappingTools());
  EXPECT_EQ(ToolName(Hand::right), "PuppetTool");

  ASSERT_TRUE(RunUntil([] { return ToolName(Hand::right) == "DisarmedTool"; }, 0.3f));
  // This press lands in the middle of the swap, while the bare hand is showing. If it were taken,
  // the swap would not go on to the plug gun as expected.
  Tap(Side::Right, ControllerButton::Primary);
  ASSERT_TRUE(RunUntil([] { return ToolName(Hand::right) == "PlugGun"; }, 0.4f));
  // The plug gun is reached through the member called boxingGloveTool.
  const VPTool& gun = *Mech().boxingGloveTool;
  // The new tool is already the hand's tool while its swap is still finishing, so the name alone
  // does not show that it is ready.
  EXPECT_TRUE(gun.isSwapping);
  RunSeconds(0.3f);
  EXPECT_TRUE(gun.isEquipped && gun.isReceivingHandInputs && !gun.isSwapping);
  EXPECT_FALSE(Mech().rightDisarmedTool->GetSceneObject()->IsActiveSelf());
  EXPECT_FALSE(Mech().puppetTool->isEquipped || Hands().rightArmIK->IsSwappingTools());

  // With the puppet tool taken out as well, no other tool is left to swap to, and the press must
  // do nothing.
  VPGameData::TOOLS->SetToolLockedState("PuppetTool", false);
  Tap(Side::Right, ControllerButton::Primary);
  EXPECT_FALSE(Hands().rightArmIK->IsSwappingTools()) << "the bare hand is never chosen";
}

TEST_F(ArmsTest, WhileTheSwapCurveDipsBelowZeroNeitherToolShows) {
  // The key of -0.2 pulls the curve below zero early in the swap, before it climbs to 1.
  // Controllers are off, so the test starts the swap by calling ToolSwap itself.
  BootWith(R"({"name": "Spare arm", "template": "@templates/mech/arm", "position": [3, 1, 3],
      "components": {"RoroArmIK": {"ControllersOn": false,
        "ToolSwapAnimCurve": [[0, 0], [0.1, -0.2], [0.3, 0], [1, 1]]}}})");
  RunSeconds(0.2f);
  RoroArmIK& arm = *Find<RoroArmIK>("Spare arm");
  arm.ToolSwap();
  RunSeconds(0.1f);
  // Without this check, two hidden tools could also mean that the swap was over.
  ASSERT_TRUE(arm.IsSwappingTools());
  EXPECT_FALSE(arm.IsTool0Visible() || arm.IsTool1Visible());
  RunSeconds(0.15f);
  EXPECT_TRUE(arm.IsTool0Visible()) << "back in the first phase once the curve is above zero";
  EXPECT_TRUE(RunUntil([&] { return arm.IsTool1Visible(); }, 0.4f));
  EXPECT_TRUE(RunUntil([&] { return !arm.IsSwappingTools(); }, 0.3f));
  EXPECT_TRUE(arm.IsReadyForToolSwap());
}

TEST_F(ArmsTest, ToolsThatTradeControllersBothKeepTheirInput) {
  Possess();
  const Ref<VPTool> left = Hands().GetToolForMechHand(Hand::left);
  const Ref<VPTool> right = Hands().GetToolForMechHand(Hand::right);
  // After the first call both tools belong to the right data hand for a moment. The second call
  // must move the right tool away without cutting the input the left tool has just been given.
  Hands().toolManager->UpdateActiveToolForDataHand(left, Hand::right);
  Hands().toolManager->UpdateActiveToolForDataHand(right, Hand::left);
  EXPECT_TRUE(left->isReceivingHandInputs && right->isReceivingHandInputs);
  EXPECT_EQ(&left->GetHapticsHandler(), &VPInput::HapticsHandlerForHand(Hand::right));
  // Unequipping goes by data hand and not by mech hand, so the left tool is the one that loses its
  // input.
  Hands().UnEquipToolsForDataHand(Hand::right);
  EXPECT_FALSE(left->isReceivingHandInputs);
}

TEST_F(ArmsTest, AHandleFollowsTheHandAndLocksAway) {
  BootWith();
  // The handle needs this time after boot to become Ready; it is not gripped before that.
  RunSeconds(1.5f);
  MechArmHandle& handle = *Mech().controlCenter->ArmLevers.at(1)->mechArmHandle;
  ASSERT_EQ(handle.CurrentState, MechArmHandle::ArmState::Ready);
  const Vec3 rest = handle.GetTransform()->GetPosition();
  const Vec3 handAtRest = Hands().rightMechHandRoot->GetPosition();
  // Glide takes places relative to the root, so world positions are converted first.
  Glide(TrackedPart::RightHand, Root().InverseTransformPoint(rest), 20);
  Grip(Side::Right, 1.0f, 30);
  ASSERT_EQ(handle.CurrentState, MechArmHandle::ArmState::InUse);
  EXPECT_TRUE(Hands().GetToolForMechHand(Hand::right)->isReceivingHandInputs);

  const Vec3 push(0.1f, 0.1f, 0.15f);
  Glide(TrackedPart::RightHand, Root().InverseTransformPoint(rest + push), 20);
  RunSeconds(0.5f);
  EXPECT_TRUE(IsNear(handle.CurrentDisplacement, push, 0.05f));
  // Only the direction is checked: the mech hand must move the way the handle is pushed, by
  // whatever amount.
  EXPECT_GT(Dot(Hands().rightMechHandRoot->GetPosition() - handAtRest, push), 0.0f);

  // The handle is locked while the grip is still closed, so it has to free itself from the hand,
  // refuse a new grab and return to zero displacement.
  handle.SetLocked(true);
  RunSeconds(handle.GetTotalDurationForAnimConfig(handle.ToInactiveRetractConfig) + 0.1f);
  EXPECT_EQ(handle.CurrentState, MechArmHandle::ArmState::Inactive);
  EXPECT_TRUE(!handle.baseObj->isGrabbed && handle.baseObj->ungrabbable);
  EXPECT_TRUE(IsNear(handle.CurrentDisplacement, Vec3::Zero()));

  // The grip is opened before unlocking, so that the handle comes back to rest with no hand closed
  // on it.
  Grip(Side::Right, 0.0f);
  handle.SetLocked(false);
  RunSeconds(1.0f);
  EXPECT_TRUE(IsNear(handle.GetTransform()->GetPosition(), rest, 0.01f));
  EXPECT_FALSE(handle.baseObj->ungrabbable);
}

TEST_F(ArmsTest, WhatAHandlesArmStrikesPushesItBack) {
  // The sphere on the link end is what strikes. The obstacle is frozen, so it cannot give way; it
  // is 0.3 wide around x = 0.25, which puts its near face at 0.1.
  BootWith(R"(
      {"name": "Rig", "template": "@templates/mech/arm_handle", "position": [0, 2, 4.9], "overrides": {
        "Grip": {"components": {"MechArmHandle": {"PreventOverlaps": true}}},
        "Linkage/Swivel/Upper link/Lower link/Link end": {"layer": "InteriorDynamic", "components": {
          "RigidBody": {"isKinematic": true}, "SphereCollider": {"center": [0, 0, 0.3], "radius": 0.05}, "MechArmHandleProxy": {}}}}},
      {"name": "Obstacle", "position": [0.25, 1.4, 4.85], "layer": "InteriorDynamic", "components": {
        "RigidBody": {"freeze": "All"}, "BoxCollider": {"size": [0.3, 0.3, 0.2]}}})");
  RunSeconds(0.5f);
  MechArmHandle& handle = *Find<MechArmHandle>("Rig/Grip");
  int hits = 0;
  handle.OnHit.Add(handle, [&] { ++hits; });
  const Vec3 rest = handle.GetTransform()->GetPosition();
  Glide(TrackedPart::RightHand, Root().InverseTransformPoint(rest), 20);
  Grip(Side::Right, 1.0f, 30);
  ASSERT_TRUE(handle.baseObj->isGrabbed);
  // The hand goes 0.2 to the right, but the handle must stay under 0.1, because the blocked arm
  // pushes it back.
  Glide(TrackedPart::RightHand, Root().InverseTransformPoint(rest + Vec3(0.2f, 0, 0)), 72);
  EXPECT_GT(hits, 0);
  EXPECT_LT(handle.CurrentDisplacement.x, 0.1f);
}

TEST_F(ArmsTest, HiddenHandsFoldAwayAndReturnToTheirLevers) {
  BootWith();
  RunSeconds(1.5f);
  const auto hand = [] { return Hands().leftMechHandRoot->GetPosition(); };
  Hands().SetIsHidingHideHands(true);
  RunSeconds(0.6f);
  EXPECT_TRUE(IsNear(hand(), Hands().GetHandHiddenPos(Hand::left).position, 0.02f));
  Hands().SetIsHidingHideHands(false);
  // Unfolding takes about half a second, and the hand must then be at its lever's target, not at
  // the controller.
  EXPECT_NEAR(SecondsUntil([] { return !Hands().isUnHidingHands(); }), 0.5f, 0.03f);
  EXPECT_TRUE(
      IsNear(hand(), Hands().levers[0]->GetMechHandTargetsBasedOnLeverPos().position, 0.02f));
}

TEST_F(ArmsTest, TheCocktailSpillsUpsideDownAndIsRefilled) {
  Possess();
  DisarmedTool& hand = *Mech().rightDisarmedTool;
  Mount(hand);
  hand.ConfigureInState(DisarmedTool::HandReplacementMode::CocktailGlass);
  // The order matters: 135 degrees keeps the drink in, 145 spills it, and turning back upright
  // does not refill it. Equipping the tool again does.
  for (auto [roll, spills] : {std::pair(135.0f, false), {145.0f, true}, {0.0f, true}}) {
    TurnRightHand(Quat::Euler(0, 0, roll));
    RunFrames(3);
    EXPECT_EQ(hand.IsGlassSpilled(), spills) << roll;
  }
  hand.EquipTool();
  EXPECT_FALSE(hand.IsGlassSpilled());
}

TEST_F(ArmsTest, AColliderAnswersForTheFirstToolThatClaimsIt) {
  // The error is raised while the scene boots, so it has to be announced before Possess.
  ExpectError("Collider Inner of tool Inner already belongs to tool Outer");
  Possess(R"({"name": "Outer", "components": {"DisarmedTool": {}}, "children": [
              {"name": "Inner", "components": {"DisarmedTool": {}, "BoxCollider": {}}}]})");
  const Ref<Collider> inner = Find<Collider>("Outer/Inner");
  // Inner's collider lies below both tools, and Outer claims it first. Asking for it as a PlugGun
  // gives null, because its owner is a DisarmedTool.
  EXPECT_EQ(Mech().ColliderToTool(inner), Find<VPTool>("Outer"));
  EXPECT_EQ(Mech().ColliderToTool<PlugGun>(inner), nullptr);
}

}  // namespace
}  // namespace vp
