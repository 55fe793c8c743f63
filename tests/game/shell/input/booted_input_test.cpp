/*
 * Boots the game into a level and checks two things that need it running: that the stick settings
 * decide which hand turns and which strafes, and that the in-world pause button opens the pause
 * menu and blinks. Input comes from a script or a direct press, and the answers are read from
 * VPInput, the pause menu flag and the active state of the button's pictures.
 */
#include "engine/input/script/input_script.h"
#include "game/objects/buttons/object_button_real.h"
#include "game/shell/input/vp_input.h"
#include "game/shell/menus/pause/vp_pause_menu_controller.h"
#include "game/shell/menus/settings/settings_manager.h"
#include "support/game_test.h"

namespace vp {
namespace {

using BootedInputTest = GameTest;

TEST_F(BootedInputTest, TheSettingsDecideWhichStickTurns) {
  using Vennport::Settings::SettingsManager;
  BootToLevel();
  SettingsManager::Instance->SetIntValue(SettingsManager::Settings::LeftStick, 0);
  SettingsManager::Instance->SetIntValue(SettingsManager::Settings::RightStick, 2);
  // Both sticks get the same push to the right, so the different answers below can come from the
  // two settings alone.
  ASSERT_TRUE(InputScript::Parse("set left stick 1 0\nset right stick 1 0\nwait 0.1").PlayToEnd());
  EXPECT_TRUE(VPInput::GetButton(VPInput::Intent::QuickTurnRight, VPInput::Hand::left));
  EXPECT_FALSE(VPInput::GetButton(VPInput::Intent::QuickTurnRight, VPInput::Hand::right));
  EXPECT_TRUE(VPInput::DoesHandStrafe(VPInput::Hand::right));
}

TEST_F(BootedInputTest, TheInWorldButtonOpensThePauseMenuAndBlinks) {
  BootToLevel();
  LoadObjects(R"({"name": "Pause button", "template": "@templates/objects/button",
      "children": [{"name": "Resting"}, {"name": "Pressed"}],
      "components": {"InWorldPauseButton": {"button": "Cap",
          "defaultHamburger": "Resting", "pressHamburger": "Pressed"}}})");
  const auto showsPressed = [] {
    // Exactly one picture may be on at each look, which is why returning the state of Pressed is
    // enough.
    EXPECT_NE(Find("Pause button/Resting")->IsActiveSelf(),
              Find("Pause button/Pressed")->IsActiveSelf());
    return Find("Pause button/Pressed")->IsActiveSelf();
  };
  RunFrames(10);
  EXPECT_FALSE(showsPressed());
  Find<ObjectButtonReal>("Pause button/Cap")->DoPress();
  // The blink is sampled twice: at 0.3 seconds after the press the pressed picture still shows, at
  // 0.4 it has gone back.
  RunSeconds(0.3f);
  EXPECT_TRUE(showsPressed() && Vennport::Menus::VPPauseMenuController::IS_PAUSE_MENU_OPEN);
  RunSeconds(0.1f);
  EXPECT_FALSE(showsPressed());
}

}  // namespace
}  // namespace vp
