/*
 * Checks what players see of their controllers: help pictures that follow the controller family, a
 * hand model that blends between poses, and a wrist button that hides itself. Each test loads a
 * small object tree, changes the controller state, runs frames and then looks at the tree.
 */
#include "game/shell/input/drivers/headset_controller_type.h"
#include "game/shell/input/presentation/pause_buttons.h"
#include "input_fixture.h"

namespace vp {
namespace {

using ControllerPresentationTest = InputFixture;

TEST_F(ControllerPresentationTest, PicturesFollowTheFamilyAndFlip) {
  LoadObjects(R"({"name": "Help", "components": {"FrameByFrameAnimation": {},
        "PlatformImageSwap": {"StandaloneUI": ["A", "B", "C"], "WandUI": ["W", null], "anim": "."}},
      "children": [{"name": "A"}, {"name": "B"}, {"name": "C"}, {"name": "W"}]})");
  // Joins the names of the active pictures, so an answer of "A" also proves that the other three
  // are off.
  const auto shown = [] {
    std::string names;
    for (const char* name : {"A", "B", "C", "W"}) names += Find(name)->IsActiveSelf() ? name : "";
    return names;
  };
  // An unknown type falls back on the StandaloneUI pictures.
  HeadsetControllerType::controllerType = "unheard of";
  RunFrames();
  EXPECT_EQ(shown(), "A");
  RunSeconds(0.3f);
  EXPECT_EQ(shown(), "B");
  // The animation stood at its second picture, and the second entry for the wand is null, yet W
  // must show one frame after the change.
  HeadsetControllerType::controllerType = HeadsetControllerType::kWand;
  RunFrames();
  EXPECT_EQ(shown(), "W");
}

TEST_F(ControllerPresentationTest, TheHandModelBlendsByTriggerAndRoll) {
  LoadObjects(R"({"name": "Model", "children": [{"name": "Finger"}], "components": {"Animator": {},
      "SimpleHandAnimator": {"handSide": "right", "animator": ".", "meshRoot": "Finger",
          "upIdleClip": {"curves": [{"path": "Finger", "field": "position.y", "curve": 1}]},
          "downIdleClip": {"curves": [{"path": "Finger", "field": "position.y", "curve": 3}]},
          "grabClip": {"curves": [{"path": "Finger", "field": "position.y", "curve": 10}]}}}})");
  // Roll blends the idle clips: -90 gives 1, 90 gives 3, and both 0 and 180 lie halfway at 2. The
  // trigger then blends towards the grab height of 10, so half a pull at roll 0 gives (2 + 10) / 2
  // = 6.
  const struct {
    float roll;
    float trigger;
    float height;
  } kCases[] = {{-90, 0, 1}, {90, 0, 3}, {0, 0, 2}, {180, 0, 2}, {0, 0.5f, 6}, {0, 1, 10}};
  for (const auto& [roll, trigger, height] : kCases) {
    Find("Model")->GetTransform()->SetEuler({0, 0, roll});
    headset.SetTrigger(Side::Right, trigger);
    RunFrames();
    EXPECT_NEAR(Find("Finger")->GetTransform()->GetLocalPosition().y, height, 0.01f) << roll;
  }
}

TEST_F(ControllerPresentationTest, TheWristButtonSwitchesItselfOff) {
  LoadObjects(R"({"name": "Wrist", "components": {"WristPauseButton": {"disableRoot": "Face"}},
      "children": [{"name": "Face"}]})");
  RunFrames();
  // One frame must be enough for both: the face and the button's own component are off.
  EXPECT_FALSE(Find("Face")->IsActiveSelf() || Find<WristPauseButton>("Wrist")->IsEnabled());
}

}  // namespace
}  // namespace vp
