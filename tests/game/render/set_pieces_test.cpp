/*
 * Boots staged effects from small JSON scenes, triggers them, lets simulated frames or seconds
 * pass, and reads back what each effect leaves behind: material keywords, global shader values,
 * positions, scales and active flags. Within a test the steps build on each other, since time run
 * for one check also counts towards the next. Values read before a trigger show that a later
 * change comes from that trigger. Some state is reached through globals, such as the reset effect
 * and the player's headset, so a test may have to set or read it there.
 */
#include <regex>

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/prelude.h"
#include "engine/ui/text.h"
#include "game/render/hack_view/hack_view.h"
#include "game/render/reset/reset_fx_controller.h"
#include "game/render/ropes/spline_shader_rope.h"
#include "game/render/staging/flash_fx.h"
#include "game/render/staging/lightning_storm.h"
#include "game/render/staging/object_flicker.h"
#include "game/render/staging/ring_generator.h"
#include "game/render/staging/scannable_fx.h"
#include "game/render/staging/simple_moving_object.h"
#include "game/render/vortex/vp_data_tunnel.h"
#include "game/render/vortex/whirlwind_event_controller.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/vehicles/headset/flight/pilotable_headset.h"
#include "support/arms_test.h"

namespace vp {
namespace {

using SetPiecesTest = ArmsTest;

// The object needs a MeshRenderer on itself or below it, with a material, because the result of
// the search is used without a check.
bool Shows(Ref<Transform> object, std::string_view keyword) {
  return object->FindInChildren<MeshRenderer>()->GetMaterial()->IsKeywordEnabled(keyword);
}

TEST_F(SetPiecesTest, TheWhirlwindRisesOutlastsAPauseAndCatchesTheMech) {
  BootWith(R"({"name": "Storm", "template": "@templates/effects/whirlwind"})");
  const auto storm = Find<WhirlwindEventController>("Storm");
  RunFrames(2);
  // Read before the event begins, so that the keyword found later is known to come from
  // BeginWhirlwind.
  EXPECT_FALSE(Shows(storm->GetTransform(), "WHIRLWIND"));
  storm->BeginWhirlwind();
  RunSeconds(1.0f);
  // Switching the component off and on between the two seconds is the pause; the height, keyword
  // and warning blend read afterwards show that the event is still under way.
  storm->SetEnabled(false);
  storm->SetEnabled(true);
  RunSeconds(1.0f);
  EXPECT_NEAR(ShaderGlobals::Get().GetFloat("_WhirlwindHeight"), -8.0f, 0.05f);
  EXPECT_TRUE(Shows(storm->GetTransform(), "WHIRLWIND"));
  EXPECT_GT(storm->GetWithinWarningEnvBlend(), 0.0f);
  EXPECT_FALSE(VPGlobals::I->resetFXController->IsAnimating());

  // The percentage is set before DoReset. The reset effect was idle just above, so its animation
  // two frames later is due to this call.
  storm->SetResetPercentage(0.5f);
  storm->DoReset();
  RunFrames(2);
  EXPECT_NEAR(storm->WhirlwindHeight, 20.0f, 0.05f);
  EXPECT_NEAR(storm->WhirlwindBandLength, 4.0f, 0.01f);
  EXPECT_TRUE(VPGlobals::I->resetFXController->IsAnimating());
}

TEST_F(SetPiecesTest, TheTunnelShowsOnePresetAndSpreadsItOverItsLength) {
  BootWith(R"({"name": "Test tunnel", "template": "@templates/effects/data_tunnel"})");
  const auto tunnel = Find<VPDataTunnel>("Test tunnel");
  RunFrames(2);
  // The w component tells the two states apart: 2 after the boot and 3 once Topiary has been
  // entered.
  EXPECT_EQ(ShaderGlobals::Get().GetVector("_WhirlCenter").w, 2.0f);
  tunnel->EnterDataTunnel(VPDataTunnel::PresetIDs::Topiary);
  // The refused call stands between the valid one and the reads, so the 3 below also shows that a
  // failed call leaves Topiary in place.
  EXPECT_THROW(tunnel->EnterDataTunnel(VPDataTunnel::PresetIDs::COUNT), Error);
  RunFrames();
  EXPECT_EQ(ShaderGlobals::Get().GetVector("_WhirlCenter").w, 3.0f);
  EXPECT_FALSE(Find("Plaza pieces")->IsActiveSelf());
}

TEST_F(SetPiecesTest, ARingThatIsFlownThroughMovesToTheEndOfTheCourse) {
  BootOnFoot(R"({"name": "Course", "template": "@templates/effects/ring_course",
                 "position": [0, 10, 0]})");
  const auto course = Find<RingGenerator>("Course");
  const auto headset = VPPlayerGlobals::I->pilotableHeadset = Spawn<PilotableHeadset>();
  // Held by reference, so the checks after the move still look at the ring that was flown through.
  const Ref<Transform> first = course->ringGroups.at(0).ring;
  // The offsets are in the ring's own space: 0.5 on the near side, then just beyond the plane but
  // 1.5 to the side, then 0.5 beyond it on the axis. The index is checked before each move, so the
  // loop shows that neither of the first two places counts; the third takes curIdx from 0 to 1.
  for (const Vec3 offset : {Vec3(0, 0, -0.5f), Vec3(1.5f, 0, 0.1f), Vec3(0, 0, 0.5f)}) {
    EXPECT_EQ(course->curIdx, 0);
    headset->GetTransform()->SetPosition(first->TransformPoint(offset));
    RunFrames(2);
  }
  EXPECT_EQ(course->curIdx, 1);
  RunSeconds(1.1f);
  EXPECT_FALSE(Shows(first, "GLITCH"));
  EXPECT_TRUE(Shows(course->ringGroups[1].ring, "GLITCH"));
  // The flown ring now stands 7 to 9 units from the ring at index 9, and the scale below is back
  // at one, so the move has ended within the 1.1 seconds.
  EXPECT_NEAR(Distance(first->GetPosition(), course->ringGroups[9].ring->GetPosition()), 8, 1);
  EXPECT_TRUE(IsNear(first->GetLocalScale(), Vec3::One()));
}

TEST_F(SetPiecesTest, AHeadThatTouchesAWallIsSetBack) {
  BootOnFoot(R"({"template": "@templates/effects/wall_fade"},
    {"name": "Wall", "position": [0, 0, 9], "layer": "ExteriorFixed",
     "components": {"BoxCollider": {"size": [1, 0.2, 1]}}})");
  const Vec3 start = Root().GetPosition();
  EXPECT_FALSE(Find("Fade sphere")->IsActiveSelf());
  // The box is 1 deep, so its near face is 0.65 - 0.5 = 0.15 ahead of the head, and the fade
  // expected at that distance is 0.85.
  Find("Wall")->GetTransform()->SetPosition(HeadPosition() + Vec3(0, 0, 0.65f));
  RunFrames(2);
  EXPECT_NEAR(Find<MeshRenderer>("Fade sphere")->GetMaterial()->GetFloat("_FadeOutPct"), 0.85f,
              0.01f);
  // Now the face is only 0.54 - 0.5 = 0.04 ahead. That sets the player's root back by 0.25 along
  // z, and within 0.6 seconds the fade sphere is off again.
  Find("Wall")->GetTransform()->SetPosition(HeadPosition() + Vec3(0, 0, 0.54f));
  RunSeconds(0.6f);
  EXPECT_NEAR(Root().GetPosition().z, start.z - 0.25f, 0.01f);
  EXPECT_FALSE(Find("Fade sphere")->IsActiveSelf());
}

TEST_F(SetPiecesTest, AScanMovesTheLineThenGlitchesAndIgnoresASecond) {
  BootOnFoot(R"({"name": "Guest", "position": [0, 1, 5], "components": {
    "ScannableFX": {"startDeletePos": "."},
    "MeshRenderer": {"mesh": "@builtin/box", "materials": ["@materials/outdoor#red"]}}})");
  const auto scan = Find<ScannableFX>("Guest");
  const auto line = [] {
    return Find<MeshRenderer>("Guest")->GetMaterial()->GetFloat(ScannableFX::RebuildWorldHeight);
  };
  EXPECT_EQ(line(), 4.0f);
  scan->ScanOut(1.0f);
  // Comes while the first scan is running; the line and the times measured below are those of the
  // ScanOut alone.
  scan->ScanIn(1.0f);
  RunSeconds(0.25f);
  // A quarter of the one-second scan has lowered the line by 0.75, which is an even pace of 3 a
  // second.
  EXPECT_NEAR(line(), 3.25f, 0.1f);
  // Each SecondsUntil counts on from the one before: 0.75 s finishes the scan, and the glitch that
  // follows lasts 1 s.
  EXPECT_NEAR(SecondsUntil([&] { return Shows(scan->GetTransform(), "GLITCH"); }), 0.75f, 0.05f);
  EXPECT_FALSE(Shows(scan->GetTransform(), "REBUILD"));
  EXPECT_NEAR(SecondsUntil([&] { return !Shows(scan->GetTransform(), "GLITCH"); }), 1.0f, 0.05f);
  scan->ScanIn(1.0f);
  // No frame runs between the abort and the read, so the line must return to 4 within the call
  // itself.
  scan->AbortScan();
  EXPECT_EQ(line(), 4.0f);
}

TEST_F(SetPiecesTest, HackLabelsShowTogetherAndHoldAnyPing) {
  BootOnFoot(R"({"position": [1, 2, 3], "components": {
    "HackViewTarget": {"labelTemplate": "@templates/effects/hack_label"}}})");
  const auto label = FindInScenes<HackViewInfo>();
  const auto text = [&](std::string_view line) {
    return label->GetTransform()->FindChild(line)->FindComponent<Text>();
  };
  EXPECT_EQ(label->GetTransform()->GetLocalScale(), Vec3::Zero());
  // Static, so one call brings up the labels together; until then the label is held at zero scale.
  HackViewInfo::Appear();
  RunFrames();
  EXPECT_EQ(label->GetTransform()->GetLocalScale(), Vec3::One());
  EXPECT_EQ(text("Place")->GetText(), "<1.000 2.000 3.000>");

  // Four dotted groups of one to three digits without a leading zero, then a whole number of
  // seconds in brackets.
  const std::regex address(R"(([1-9]\d{0,2}\.){3}[1-9]\d{0,2} \[\d+s\])");
  size_t longest = 0;
  // The text varies from call to call, so it takes many rounds for the longest form to turn up.
  for (int i = 0; i < 500; ++i) {
    label->SetToRandIP(*text("Address"));
    EXPECT_TRUE(std::regex_match(text("Address")->GetText(), address));
    longest = std::max(longest, text("Address")->GetText().size());
  }
  // Four groups of three digits with three dots make 15 characters, the space is 1, and brackets,
  // three digits and the s make 6: 22 in all.
  EXPECT_EQ(longest, 22u);
}

TEST_F(SetPiecesTest, AHelpPanelShowsOnlyWhileItIsLookedAt) {
  // The panels differ only in x. For a viewer at the origin facing along z they stand about 31 and
  // 39 degrees to the side, so the limit lies between them.
  BootOnFoot(R"({"name": "Ahead", "position": [3, 1.6, 5], "components": {"TerminalHelpInfo": {}}},
                {"name": "Aside", "position": [4, 1.6, 5], "components": {"TerminalHelpInfo": {}}})");
  RunSeconds(1.0f);
  EXPECT_TRUE(IsNear(Find("Ahead")->GetTransform()->GetLocalScale(), Vec3::One()));
  EXPECT_TRUE(IsNear(Find("Aside")->GetTransform()->GetLocalScale(), Vec3::Zero()));
}

TEST_F(SetPiecesTest, ARopeWithTooManyPointsEndsAtTheSixth) {
  // Registered before the boot, because the boot is what reports the error.
  ExpectError("only its first 6 control points");
  BootOnFoot(R"({"name": "Long rope", "components": {
      "MeshRenderer": {"mesh": "@meshes/effects#tube", "materials": ["@materials/effects#hose"]},
      "SplineShaderRope": {"splineMat": ".", "controlPoints": [".", ".", ".", ".", ".", "Sixth", "."]}},
    "children": [{"name": "Sixth", "position": [0, 0, 6]}]})");
  const auto rope = Find<SplineShaderRope>("Long rope");
  // The seventh point is the rope itself at the origin, so an end at z 6 shows that it was
  // dropped. A t below 0 gives the start.
  EXPECT_TRUE(IsNear(rope->GetSplinePointAtT(1.0f), {0, 0, 6}));
  EXPECT_TRUE(IsNear(rope->GetSplinePointAtT(-0.1f), Vec3::Zero()));
}

TEST_F(SetPiecesTest, StagingEffectsEndInTheirRestingStates) {
  BootOnFoot(R"(
    {"name": "Bulb", "components": {"ObjectFlicker": {"obj": "Glow"}}, "children": [{"name": "Glow"}]},
    {"name": "Goal", "position": [0, 5, 0]},
    {"name": "Lift", "components": {"SimpleMovingObject": {"target": "../Goal",
      "OnFinishMove": {"target": "../Goal", "call": "SetActive", "with": false}}}},
    {"name": "Test flash", "template": "@templates/effects/flash"},
    {"name": "Storm", "template": "@templates/effects/lightning_storm"})");
  const auto storm = Find<LightningStorm>("Storm");
  const auto countLitArcs = [&] {
    return std::ranges::count_if(storm->FindAllInChildren<Renderer>(),
                                 [](Ref<Renderer> line) { return line->IsEnabled(); });
  };
  storm->InitiateStorm();
  storm->InitiateStorm();
  storm->LightningNow(0.1f);
  Find<ObjectFlicker>("Bulb")->FlickerObject(false);
  Find<SimpleMovingObject>("Lift")->MoveToTarget();
  Find<FlashFx>("Test flash")->StartFlash();
  // These checks run before any frame, so the arc and the glow card must be on as soon as the
  // calls return.
  EXPECT_EQ(storm->drawElectricities.size(), 6u);
  EXPECT_EQ(countLitArcs(), 1);
  EXPECT_TRUE(Find("Glow card")->IsActiveSelf());

  RunSeconds(0.5f);
  EXPECT_FALSE(Find("Glow card")->IsActiveSelf());
  EXPECT_TRUE(Find<ObjectFlicker>("Bulb")->IsObjectOn());  // after two switches
  // Three seconds have now passed since the triggers, enough for the arcs, the flicker and the
  // move to end.
  RunSeconds(2.5f);
  EXPECT_EQ(countLitArcs(), 0);
  EXPECT_FALSE(Find<ObjectFlicker>("Bulb")->IsObjectOn());
  EXPECT_TRUE(IsNear(Find("Lift")->GetTransform()->GetPosition(), {0, 5, 0}));
  // Goal is switched off by the lift's OnFinishMove, so this shows that the event fired.
  EXPECT_FALSE(Find("Goal")->IsActiveSelf());
}

}  // namespace
}  // namespace vp
