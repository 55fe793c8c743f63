/*
 * Reads the mech's display back as a player would see it: fill bars, labels, warnings and the
 * scrolling text screen. Each test boards first, changes the mech through its AI, the throttle or
 * the display itself, and lets frames run so that the widgets catch up before they are read.
 */
#include "game/core/routines/global_coroutine_container.h"
#include "game/mech/display/display_widgets.h"
#include "game/mech/display/mech_ui.h"
#include "game/mech/display/roro_cli_output_screen.h"
#include "onboard_fixture.h"

namespace vp {
namespace {

// Carries the mech forward in each frame's routines, as a boat or a scripted walk does.
Routine CarryForward(Ref<Transform> root) {
  // Never ends by itself. It moves the root by 0.05 in every frame, from within the routines
  // rather than from the test, so the display has to settle after them.
  for (;;) {
    root->SetPosition(root->GetPosition() + 0.05f * root->GetForward());
    co_yield Wait::NextFrame();
  }
}

class DisplayTest : public OnboardTest {
 protected:
  void SetUp() override { Board(); }

  // The path is relative to the display and must name a part that carries a UIFill.
  static float FillOf(std::string_view path) {
    return DisplayPart(path)->FindComponent<UIFill>()->fillValue;
  }
};

// At grid power 5 a hit of 25 takes 20 health, hence 0.8 left and 0.2 just lost. A shield of 30
// fills one cell and half of the next, so a cell stands for 20 points.
TEST_F(DisplayTest, ShowsShieldCellsAndTheHealthJustLost) {
  SetGridPower(5);
  Ai().DamageMech(25);
  Ai().SetShield(30.0f);
  RunFrames(2);
  EXPECT_FLOAT_EQ(FillOf("Shield/Cell 1"), 1.0f);
  EXPECT_FLOAT_EQ(FillOf("Shield/Cell 2"), 0.5f);
  EXPECT_FALSE(IsShown("Shield/Cell 3"));
  EXPECT_FLOAT_EQ(FillOf("Health/Fill"), 0.8f);
  EXPECT_FLOAT_EQ(FillOf("Health/Lost health"), 0.2f);
  EXPECT_TRUE(IsShown("Take-over hint"));
  // The lost part is shown only for a while and then drains away.
  RunSeconds(2.5f);
  EXPECT_LT(FillOf("Health/Lost health"), 0.01f);
}

TEST_F(DisplayTest, ReversingShowsAPositiveSpeed) {
  EXPECT_EQ(Reads("Cockpit only/Speed/Label"), "N");
  TakeThrottle();
  SwingThrottle(-30.0f);
  PullTrigger(Side::Right, 1.0f);
  RunSeconds(0.5f);
  ASSERT_LT(Legs().curMoveSpeed, -1.0f);
  EXPECT_EQ(Reads("Cockpit only/Speed/Label"), "R");
  // The legs' speed is negative in reverse, so the factor of -19 makes the expected reading
  // positive: -2.5 shows as about 47.
  EXPECT_NEAR(std::stoi(Reads("Cockpit only/Speed/Number")), -19.0f * Legs().curMoveSpeed, 4.0f);
}

TEST_F(DisplayTest, FollowsThePlayerIntoPossessionAndWarnsOnceInFiveMinutes) {
  Possess();
  MechUI& display = *MechUI::GetInstance();
  display.WarnPlayer(WarningType::breach);
  RunSeconds(0.5f);
  EXPECT_TRUE(IsNear(display.GetTransform()->GetPosition(), HeadPosition() + Vec3(0, 0, 0.8f)));
  EXPECT_FALSE(IsShown("Cockpit only"));
  EXPECT_TRUE(IsShown("Breach warning"));

  // The first warning is gone by now, but it is only eight seconds old, so repeating it must show
  // nothing.
  RunSeconds(7.5f);
  display.WarnPlayer(WarningType::breach);
  RunSeconds(0.5f);
  EXPECT_FALSE(IsShown("Breach warning"));
}

TEST_F(DisplayTest, KeepsItsPlaceInTheCockpitWhileSomethingCarriesTheMech) {
  MechUI& display = *MechUI::GetInstance();
  const Ref<SceneObject> anchor = Find("Interior root");
  const auto offset = [&] {
    return display.GetTransform()->GetPosition() - anchor->GetTransform()->GetPosition();
  };
  RunFrames(2);
  // Taken at rest and compared while the mech is moving: a display placed before the routines ran
  // would lag by a frame's step of 0.05.
  const Vec3 resting = offset();
  GlobalCoroutineContainer::AddThread(CarryForward(Mech().motionRoot), &display);
  RunFrames(3);
  EXPECT_TRUE(IsNear(offset(), resting));
}

TEST_F(DisplayTest, TheTextScreenScrollsWrapsAndReportsHits) {
  RoroCliOutputScreen& screen = *Find<RoroCliOutputScreen>("Text screen");
  // A reference to the screen's live text, so later checks see each update without fetching it
  // again.
  const std::string& shown = Find<Text>("Text screen")->GetText();
  EXPECT_NE(shown.find("Welcome to Roro OS!"), std::string::npos);

  for (int line = 1; line <= 16; ++line) screen.LogOutputMessage(fmt::format("line {}", line));
  RunFrames();
  // The sixteenth line pushes the first one off the top, and the prompt stays at the bottom.
  EXPECT_TRUE(shown.starts_with("line 2\n"));
  EXPECT_TRUE(shown.ends_with("line 16\n\n\nC:/ROROOS/Vudav> _"));

  // Two words of 50 letters do not fit on one line, so the second starts a new one with an indent
  // of two. The hit of 10 is reported as the 8 that reached the hull.
  screen.LogOutputMessage(std::string(50, 'a') + " " + std::string(50, 'b'));
  Ai().DamageMech(10);
  RunFrames();
  EXPECT_NE(shown.find("\n  bbb"), std::string::npos);
  EXPECT_NE(shown.find("IMPACT OF 8 to HULL\n - Remaining integrity: 92\n"), std::string::npos);

  screen.OnLarvaeInvades(7, 3);
  RunFrames();
  EXPECT_NE(shown.find("INFESTATION\n - Fitness Quotient: 7. New Stowaway Count: 3\n"),
            std::string::npos);
}

}  // namespace
}  // namespace vp
