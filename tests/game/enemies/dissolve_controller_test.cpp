/*
 * Boots small scenes with a VPDissolveController, advances time in steps and compares the dissolve
 * amount on the renderers' materials with what the timeline should have reached. The amount runs
 * from 0, whole, to 1, gone. Roots start DelayPerRoot apart, so a full run lasts the delay times
 * the number of roots plus one duration. After a run out, the renderers sit in a group that
 * controllers share through a static getter, and DissolveIn takes them out again. With
 * DisableRootsOnDissolved the roots are switched off instead and the getter has no group to give.
 */
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/enemies/effects/vp_dissolve_controller.h"
#include "game/render/materials/material_group.h"
#include "support/game_test.h"

namespace vp {
namespace {

using Dissolve = VPDissolveController;

// Two roots of one cube each, and a third root that is inactive at the start.
constexpr char kBarrier[] = R"(
  {"name": "%NAME%", "components": {"VPDissolveController": {
    "DissolveRoots": ["Left", "Right", "Spare"], "DissolveDuration": 1, "DelayPerRoot": 0.5,
    "DisableRootsOnDissolved": %DISABLE%}},
   "children": [
    {"name": "Left", "children": [{"name": "Left cube", "components": {"MeshRenderer": {
      "mesh": "@builtin/box", "materials": ["@materials/outdoor#red"]}}}]},
    {"name": "Right", "components": {"MeshRenderer": {
      "mesh": "@builtin/box", "materials": ["@materials/outdoor#red"]}}},
    {"name": "Spare", "active": false, "components": {"MeshRenderer": {
      "mesh": "@builtin/box", "materials": ["@materials/outdoor#red"]}}}
  ]})";

class DissolveControllerTest : public GameTest {
 protected:
  // Cuts the two placeholders out by their lengths, 9 and 6 characters, so a renamed placeholder
  // needs a new count here. Both must stay in the text: for a missing one find answers npos, and
  // replace throws on that.
  static std::string Barrier(std::string_view name, bool disableRoots) {
    std::string json = kBarrier;
    json.replace(json.find("%DISABLE%"), 9, disableRoots ? "true" : "false");
    json.replace(json.find("%NAME%"), 6, name);
    return json;
  }

  static float AmountOf(std::string_view rendererPath) {
    return Find<Renderer>(rendererPath)->GetMaterial()->GetFloat("_LocalResetAmt");
  }
};

TEST_F(DissolveControllerTest, RootsGoOutOneAfterAnotherAndComeBackLastFirst) {
  BootWith(Barrier("Barrier", false));
  const Ref<Dissolve> barrier = Find<Dissolve>("Barrier");
  barrier->DissolveIn();  // not out: nothing
  EXPECT_FALSE(barrier->IsDissolving());

  barrier->DissolveOut();
  // Left starts at 0 and has run 0.75 of its 1 s; Right starts at 0.5 and has run 0.25.
  RunSeconds(0.75f);
  EXPECT_TRUE(barrier->IsDissolvingOut());
  EXPECT_NEAR(AmountOf("Left cube"), 0.75f, 0.05f);
  EXPECT_NEAR(AmountOf("Right"), 0.25f, 0.05f);
  barrier->DissolveOut();  // already going out: only the log line
  EXPECT_EQ(CountLogged("DissolveOut on"), 2);
  // 0.75 + 1.9 = 2.65 s, just past the 2.5 s that three roots take: 3 * 0.5 + 1. The inactive
  // Spare still counts in that sum.
  RunSeconds(1.9f);
  EXPECT_TRUE(barrier->IsDissolvedOut());
  EXPECT_FALSE(barrier->IsDissolving());
  const std::shared_ptr<MaterialGroup> held =
      Dissolve::GetFullyDissolvedGroup(Dissolve::DissolveTypes::Reset);
  ASSERT_TRUE(held);
  EXPECT_EQ(held->GetGroupName(), "Fully Dissolved Reset");
  EXPECT_TRUE(held->ContainsRenderer(Find<Renderer>("Left cube")));
  EXPECT_FALSE(held->ContainsRenderer(Find<Renderer>("Spare")));  // inactive at the start
  EXPECT_EQ(AmountOf("Right"), 1.0f);

  barrier->DissolveOut();  // already out: nothing but the line
  EXPECT_FALSE(barrier->IsDissolving());
  barrier->DissolveIn();
  // Spare has the first turn at 0 although it shows nothing, Right begins at 0.5 and Left at 1.0,
  // which gives 0.75 and 0.25 of the way back after 1.25 s.
  RunSeconds(1.25f);  // the last root first: Right is three quarters back, Left a quarter
  EXPECT_NEAR(AmountOf("Right"), 0.25f, 0.05f);
  EXPECT_NEAR(AmountOf("Left cube"), 0.75f, 0.05f);
  RunSeconds(1.4f);
  EXPECT_FALSE(barrier->IsDissolvedOut());
  EXPECT_FALSE(held->ContainsRenderer(Find<Renderer>("Left cube")));
  EXPECT_EQ(Find<Renderer>("Right")->GetMaterial()->GetName(), "red");
}

TEST_F(DissolveControllerTest, AReversalKeepsTheGroupsAndRunsTheWholeNewTimeline) {
  BootWith(Barrier("Barrier", false));
  const Ref<Dissolve> barrier = Find<Dissolve>("Barrier");
  barrier->DissolveOut();
  RunSeconds(0.75f);
  const Ref<Material> leftCopy = Find<Renderer>("Left cube")->GetMaterial();
  barrier->DissolveIn();
  EXPECT_EQ(Find<Renderer>("Left cube")->GetMaterial(), leftCopy);  // the same group's copy
  EXPECT_EQ(AmountOf("Left cube"), 1.0f);  // jumps to the start of the way in
  EXPECT_TRUE(barrier->IsDissolving());
  EXPECT_FALSE(barrier->IsDissolvingOut());
  // 2.4 s falls short of the full run and 2.6 s passes it. A way in shortened to the 0.75 s
  // already played would be over by now.
  RunSeconds(2.4f);
  EXPECT_TRUE(barrier->IsDissolving());  // the whole 2.5 s of the way in
  RunSeconds(0.2f);
  EXPECT_FALSE(barrier->IsDissolving());
  EXPECT_FALSE(barrier->IsDissolvedOut());
}

TEST_F(DissolveControllerTest, TwoControllersShareTheHeldGroupAndEachTakesOnlyItsOwnBack) {
  BootWith(Barrier("First", false) + "," + Barrier("Second", false));
  Find<Dissolve>("First")->DissolveOut();
  Find<Dissolve>("Second")->DissolveOut();
  // Two active cubes per barrier make the 4 below; the inactive Spare cubes stay out.
  RunSeconds(2.7f);
  const std::shared_ptr<MaterialGroup> held =
      Dissolve::GetFullyDissolvedGroup(Dissolve::DissolveTypes::Reset);
  ASSERT_TRUE(held);
  EXPECT_EQ(held->GetChildRendererCount(), 4);
  // Destroying a dissolved controller must take its own two renderers out of the shared group, 4 -
  // 2 = 2. The pointer held here keeps the group alive for the check.
  Destroy(Find("First"));
  RunFrames();
  EXPECT_EQ(held->GetChildRendererCount(), 2);
  EXPECT_TRUE(held->ContainsRenderer(Find<Renderer>("Second/Right")));
}

TEST_F(DissolveControllerTest, DisabledRootsEndInactiveAndComeBackAtOnce) {
  BootWith(Barrier("Barrier", true));
  const Ref<Dissolve> barrier = Find<Dissolve>("Barrier");
  barrier->DissolveOut();
  RunSeconds(2.7f);
  EXPECT_TRUE(barrier->IsDissolvedOut());
  EXPECT_FALSE(Find("Left")->IsActiveSelf());
  EXPECT_FALSE(Find("Right")->IsActiveSelf());
  EXPECT_FALSE(Dissolve::GetFullyDissolvedGroup(Dissolve::DissolveTypes::Reset));
  barrier->DissolveIn();
  // No frame runs before these checks: DissolveIn switches the roots on within the call.
  EXPECT_TRUE(Find("Left")->IsActiveSelf());
  EXPECT_TRUE(Find("Spare")->IsActiveSelf());  // every root, as the way out left them
}

// A duration of nothing would divide by zero: each root steps to its end when its turn comes.
TEST_F(DissolveControllerTest, AZeroDurationStepsEachRootWhenItsDelayHasPassed) {
  BootWith(R"({"name": "Snap", "components": {"VPDissolveController": {
    "DissolveRoots": ["A", "B"], "DissolveDuration": 0, "DelayPerRoot": 0.5}},
   "children": [
    {"name": "A", "components": {"MeshRenderer": {"mesh": "@builtin/box", "materials": ["@materials/outdoor#red"]}}},
    {"name": "B", "components": {"MeshRenderer": {"mesh": "@builtin/box", "materials": ["@materials/outdoor#red"]}}}
  ]})");
  Find<Dissolve>("Snap")->DissolveOut();
  // A's turn comes at 0 and B's at 0.5, so at 0.25 s A alone has stepped. The run ends at 2 * 0.5
  // + 0 = 1 s, which the last wait passes at 1.25 s.
  RunSeconds(0.25f);
  EXPECT_EQ(AmountOf("A"), 1.0f);
  EXPECT_EQ(AmountOf("B"), 0.0f);
  RunSeconds(0.5f);
  EXPECT_EQ(AmountOf("B"), 1.0f);
  RunSeconds(0.5f);
  EXPECT_TRUE(Find<Dissolve>("Snap")->IsDissolvedOut());
}

}  // namespace
}  // namespace vp
