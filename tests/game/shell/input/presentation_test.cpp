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
  const auto shown = [] {
    std::string names;
    for (const char* name : {"A", "B", "C", "W"}) names += Find(name)->IsActiveSelf() ? name : "";
    return names;
  };
  HeadsetControllerType::controllerType = "unheard of";
  RunFrames();
  EXPECT_EQ(shown(), "A");
  RunSeconds(0.3f);
  EXPECT_EQ(shown(), "B");
  HeadsetControllerType::controllerType = HeadsetControllerType::kWand;
  RunFrames();
  EXPECT_EQ(shown(), "W");
}

TEST_F(ControllerPresentationTest, TheWristButtonSwitchesItselfOff) {
  LoadObjects(R"({"name": "Wrist", "components": {"WristPauseButton": {"disableRoot": "Face"}},
      "children": [{"name": "Face"}]})");
  RunFrames();
  EXPECT_FALSE(Find("Face")->IsActiveSelf() || Find<WristPauseButton>("Wrist")->IsEnabled());
}

}  // namespace
}  // namespace vp
