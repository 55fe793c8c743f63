/*
 * Runs the whole shell, from the logo scene through the menu into a level, on a simulated headset,
 * and checks pausing, play time, transitions, settings and saves. Tests boot to the stage they
 * need, then press buttons, change the focus or call the singletons, and let simulated time pass
 * so that fades and autosaves can finish. Save data and the screen mode are prepared before
 * booting, because the boot reads them. The singletons fill up in stages, so a test may use one
 * only after the boot step that sets it.
 */
#include "engine/animation/timeline/timeline_player.h"
#include "engine/base/files.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/application.h"
#include "engine/scene/frame.h"
#include "engine/xr/simulated_headset.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/shell/boot/vp_initializer.h"
#include "game/shell/components/transform_changed_resetter.h"
#include "game/shell/globals/vp_global_constants.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/input/vp_input.h"
#include "game/shell/menus/pause/pause_state_helper.h"
#include "game/shell/menus/pause/vp_pause_menu_controller.h"
#include "game/shell/menus/settings/settings_manager.h"
#include "game/shell/menus/transitions/transition_controller.h"
#include "game/shell/save/game_data_manager.h"
#include "game/shell/save/vp_game_data.h"
#include "game/shell/scenes/vp_scene_manager.h"
#include "game/shell/scenes/vp_scene_root.h"
#include "game/shell/time/vp_time_info.h"
#include "support/game_test.h"

namespace vp {
namespace {

using Vennport::Menus::VPPauseMenuController;
using Vennport::Settings::SettingsManager;
using namespace Vennport::Transitions;

class Shell : public GameTest {
 protected:
  // Valid only once the boot has set VPGlobals::I; before that there is nothing to dereference.
  static TransitionController& Transitions() { return *VPGlobals::I->transitionController; }

  // Holds the button for a few frames so that the press is seen, then waits 3 seconds after the
  // release, long enough for the menu to finish opening or closing. Callers can check the outcome
  // at once.
  static void TapMenuButton() {
    SimulatedHeadset::Get().SetButton(Side::Left, ControllerButton::Menu, true);
    RunFrames(3);
    SimulatedHeadset::Get().SetButton(Side::Left, ControllerButton::Menu, false);
    RunSeconds(3.0f);
  }

  // Measures how far the pausable clock moves while the simulation runs for the given time: 0 when
  // paused, and the scaled share when the time scale is below 1.
  static float PauseFriendlySecondsIn(float seconds) {
    const float before = VPTimeInfo::I->PauseFriendlyTime;
    RunSeconds(seconds);
    return VPTimeInfo::I->PauseFriendlyTime - before;
  }
};

TEST_F(Shell, BootsThroughTheLogoToTheMenu) {
  Scenes::LoadAsync(0, Scenes::LoadMode::Single);
  RunFrames(2);
  EXPECT_TRUE(IsNear(Find("Logo")->GetTransform()->GetPosition(), {0.0f, 1.6f, 4.0f}));
  // Finds the logo anew on each call instead of keeping a reference to an object that goes away
  // during the boot.
  const auto alpha = [] { return Find<Renderer>("Logo")->GetMaterial(0)->GetColor("_Color").a; };
  RunSeconds(0.35f);
  EXPECT_EQ(alpha(), 0.0f);
  RunSeconds(0.8f);
  EXPECT_EQ(alpha(), 1.0f);
  // Already true during the logo, although nothing has quit. It therefore says nothing about a
  // shutdown until the globals have come up.
  EXPECT_TRUE(VPTimeInfo::HasApplicationQuit());

  ASSERT_TRUE(RunUntil([] { return bool(VPGlobals::I); }));
  EXPECT_NEAR(Time::Now(), 1.9f, 0.2f);
  ASSERT_TRUE(RunUntil([] { return VPGlobals::I->initializer->HasBooted(); }));
  EXPECT_FALSE(Scenes::FindObject("Logo"));
  // A frame may count for at most two frames of a 72 Hz display, about 0.028 seconds.
  EXPECT_FLOAT_EQ(Time::GetMaxFrameStep(), 2.0f / 72.0f);
  // The main menu is the pause menu, so its flag is set right after the boot.
  EXPECT_TRUE(VPPauseMenuController::IS_PAUSE_MENU_OPEN);
  EXPECT_FALSE(Transitions().IsTransitionedOut());
  EXPECT_TRUE(VPScene("scenes/SCN_Player").IsLoaded());
  EXPECT_FALSE(VPPlayerGlobals::I);
}

TEST_F(Shell, AFlatStartInstallsTheKeyboard) {
  // Must come before the boot, which picks the game mode and the input class.
  UseFlatScreen();
  BootToLevel();
  EXPECT_EQ(VPGlobals::I->currentGameMode, VPGameMode::NonVr);
  EXPECT_EQ(VPInput::instance->GetClassName(), "PcVPInput");
}

TEST_F(Shell, TheMenuButtonPausesAndResumes) {
  const auto level = BootToLevel();
  std::vector<bool> reports;
  const auto helper = PauseStateHelper::Create([&](bool isPaused) { reports.push_back(isPaused); });

  TapMenuButton();
  EXPECT_FALSE(level->IsActive());
  EXPECT_TRUE(VPPauseMenuController::IS_PAUSE_MENU_OPEN);
  // Pausing leaves the time scale at 1. What stops is the level, which is inactive, and the
  // pause-friendly clock, so code that watches only the scale does not notice the pause.
  EXPECT_EQ(Time::GetScale(), 1.0f);
  EXPECT_EQ(PauseFriendlySecondsIn(0.5f), 0.0f);

  TapMenuButton();
  EXPECT_TRUE(level->IsActive());
  EXPECT_FALSE(VPScene("scenes/SCN_Menu").IsLoaded());
  EXPECT_EQ(VPCameraAccess::GetMainCamera(), VPPlayerGlobals::I->playerCamera);
  EXPECT_NEAR(PauseFriendlySecondsIn(0.5f), 0.5f, 0.01f);
  // One report per change and none at creation, so the list also proves that the two taps caused
  // no extra switches.
  EXPECT_EQ(reports, (std::vector{true, false}));
}

TEST_F(Shell, PlayTimeCountsWhilePlayGoesOnAndIsSaved) {
  BootToLevel();
  const auto slot = GameDataManager::SlotData->GetActiveSlotSave();
  // TotalPlaytime counts ticks of 100 nanoseconds, hence the division by 1e7. The frames are run
  // one by one so that their length can be chosen: 2 seconds in frames of 0.5 are four frames.
  const auto playedIn = [&](float seconds, float frame = Time::kSimulatedFrame) {
    const int64_t before = slot->TotalPlaytime;
    for (int i = 0; i < Math::RoundToInt(seconds / frame); ++i) Frame::Run(frame);
    return double(slot->TotalPlaytime - before) / 1e7;
  };
  EXPECT_NEAR(playedIn(2.0f), 2.0, 0.02);
  EXPECT_NEAR(playedIn(2.0f, 0.5f), 2.0, 0.02);  // frames longer than the largest step
  // Play time follows real time, so slow motion at a quarter of the speed still counts 2 full
  // seconds.
  VPTimeInfo::SetTimeScale(0.25f);
  EXPECT_NEAR(playedIn(2.0f), 2.0, 0.02);
  VPTimeInfo::SetTimeScale(1.0f);

  TapMenuButton();
  EXPECT_EQ(playedIn(1.0f), 0.0);
  TapMenuButton();
  EXPECT_NEAR(playedIn(60.0f), 60.0, 0.02);

  GameDataManager::Save();
  const auto saved = GameDataManager::RestoreData<GameDataManager::SaveSlotData>();
  EXPECT_EQ(saved->SlotSaves[0]->TotalPlaytime, slot->TotalPlaytime);
  // The text shows hours and minutes. The measured stretches add up to 2 + 2 + 2 + 60 = 66
  // seconds, and with the waits around the menu the total stays under two minutes, which reads as
  // one.
  EXPECT_EQ(saved->SlotSaves[0]->GetTotalPlayTimeString(), "00:01");
}

// From its first frame on, the main menu is no play, with a game started in the active slot.
TEST_F(Shell, TheMainMenuCountsNoPlayTime) {
  // Written before the boot so that the boot finds a slot with a started game. Without one, the
  // test could pass merely because there was no game to count for.
  Files::WriteAtomically(
      fmt::format("{}/slot-1/Main_save.vp", Application::GetSetup().dataFolder),
      "GameDataManager+SaveSlotData\xE2\x8E\x97"
      R"({"ActiveSaveSlot":0,"SlotSaves":[{"HasStartedGame":true,"TotalPlaytime":5,"LastSaveTime":0},)"
      R"({"HasStartedGame":false,"TotalPlaytime":0,"LastSaveTime":0},)"
      R"({"HasStartedGame":false,"TotalPlaytime":0,"LastSaveTime":0}]})"
      "\xE2\x8E\x98");
  BootToMenu();
  RunSeconds(10.0f);
  const auto slot = GameDataManager::SlotData->GetActiveSlotSave();
  // Proves that the prepared file was really read before the play time is compared.
  ASSERT_TRUE(slot->HasStartedGame);
  // Five ticks are half a microsecond, so a single counted frame would change the value visibly.
  EXPECT_EQ(slot->TotalPlaytime, 5);
}

TEST_F(Shell, ThePauseMenuRefusesWhenItCannotWork) {
  const auto level = BootToLevel();
  const auto menu = VPPauseMenuController::I;
  // A running transition makes the menu refuse to open. The call is dropped rather than queued: 2
  // seconds later, with the fade over, the level is still active.
  Transitions().RunTransition(BaseTransition::Style::Fade, nullptr, false);
  menu->OpenMainMenu();
  RunSeconds(2.0f);
  EXPECT_TRUE(level->IsActive());
  EXPECT_FALSE(VPPauseMenuController::IS_PAUSE_MENU_OPEN);

  menu->OpenMainMenu();
  RunSeconds(3.0f);
  // A resume that ends within its call must not block the next one.
  Transitions().RunTransition(BaseTransition::Style::Fade, nullptr, false);
  menu->ResumeGame();
  RunSeconds(1.0f);
  EXPECT_TRUE(RunToEnd(menu->ResumeGame()));
  EXPECT_TRUE(level->IsActive());

  // Opened with true, the menu offers no way back to the game, and ResumeGame returns an empty
  // routine.
  menu->OpenMainMenu(true);
  RunSeconds(3.0f);
  EXPECT_FALSE(menu->ResumeGame());
}

TEST_F(Shell, LosingFocusStopsScaledTimeAndKeepsTheTimeScale) {
  BootToLevel();
  Duzu9000::i->SetEnabled(false);  // it would set the scale anew in every frame
  Application::SetFocus(false);
  // Set while the focus is away. The new scale must not start time again now, but must be in force
  // when the focus returns, which is why the last check expects 1 * 0.5 = 0.5 seconds.
  VPTimeInfo::SetTimeScale(0.5f);
  RunFrames();
  const auto owner = VPTimeInfo::I;
  // The two waits have the same length but different clocks. After a second without focus the real
  // one has finished, while the scaled one has not moved on.
  const auto scaled = GlobalCoroutineContainer::SafeWaitForSeconds(0.1f, owner);
  const auto real = GlobalCoroutineContainer::SafeWaitForSecondsRealtime(0.1f, owner);
  EXPECT_EQ(PauseFriendlySecondsIn(1.0f), 0.0f);
  EXPECT_TRUE(scaled.IsActive() && real.HasFinished() && VPInput::IsInputPaused);
  EXPECT_TRUE(PauseStateHelper::Create(nullptr)->IsCurrentlyPaused());

  Application::SetFocus(true);
  EXPECT_NEAR(PauseFriendlySecondsIn(1.0f), 0.5f, 0.02f);
}

TEST_F(Shell, APausedTimelineGoesOnFromTheSameMoment) {
  // The player runs on the unscaled clock, so stopping scaled time would not hold it; the
  // controller has to pause it. The signal at 60 lies well past the moments used here.
  BootWith(R"({"name": "Film", "components": {"TimelinePauseController": {}, "TimelinePlayer": {
    "clock": "Unscaled", "timeline": {"tracks": [{"class": "SignalTrack", "signals": [{"time": 60, "operation": "Stop"}]}]}}}})");
  const auto player = Find<TimelinePlayer>("Film");
  // A player that was not running when the focus went must not be started by its return.
  Application::SetFocus(false);
  Application::SetFocus(true);
  EXPECT_FALSE(player->IsPlaying());

  player->Play();
  RunSeconds(1.0f);
  const double time = player->GetTime();
  Application::SetFocus(false);
  // Moves the paused player away on purpose. On return the controller puts back the moment it
  // remembered, within the call, since no frame runs before the exact comparison.
  player->SetTime(30.0);
  RunSeconds(1.0f);
  Application::SetFocus(true);
  EXPECT_TRUE(player->IsPlaying());
  EXPECT_EQ(player->GetTime(), time);
}

TEST_F(Shell, TransitionsTakeTheirTimeAndCallBackOnce) {
  BootToLevel();
  const auto args = TransitionArgs::Default();
  std::vector<float> calls;
  // The 0.5 is a share of the transition, not seconds: with a duration of about 1.1 seconds the
  // call comes after 0.55.
  args->AddCallback({0.5f, [&] { calls.push_back(Time::Now()); }});
  const float start = Time::Now();
  ASSERT_TRUE(RunToEnd(Transitions().RunTransition(BaseTransition::Style::Circle, args, true)));
  EXPECT_NEAR(Time::Now() - start, 1.1f, 0.1f);
  EXPECT_EQ(Transitions().GetCurrentTransitionState(), BaseTransition::State::IdleOut);
  EXPECT_EQ(Find<Renderer>("Covers/Circle")->GetMaterial(0)->GetFloat("_Cutoff"), 1.0f);

  // The same args are used again with no duration. The list still holds one call afterwards, so a
  // callback is spent after its first run.
  args->Duration = 0.0f;
  ASSERT_TRUE(RunToEnd(Transitions().RunTransition(BaseTransition::Style::Fade, args, false)));
  EXPECT_FALSE(Transitions().IsTransitionedOut());
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_NEAR(calls[0] - start, 0.55f, 0.05f);

  Transitions().RunTransition(BaseTransition::Style::Fade, args, true);
  // Setting a state directly must also end the transition still under way, or it would go on and
  // overwrite that state.
  Transitions().HardSetToState(BaseTransition::Style::Fade, args, false);
  EXPECT_FALSE(Transitions().IsInTransition());
}

TEST_F(Shell, SettingsAreClampedAppliedAndSaved) {
  using enum SettingsManager::Settings;
  BootToLevel();
  SettingsManager& settings = *SettingsManager::Instance;
  // Each value lies outside its range or has an effect elsewhere. Level 7 is cut to 4, stick -1 to
  // 0 and volume 1.4 to 1, and the clamped values are the ones that get applied and saved.
  settings.SetIntValue(FFRLevel, 7);
  settings.SetIntValue(LeftStick, -1);
  settings.SetIntValue(PlayerSituation, 1);
  settings.SetFloatValue(MusicVolume, 1.4f);
  // A query with the wrong type reports an error and returns false instead of converting the
  // number.
  ExpectError("Setting: MusicVolume is not mapped as bool");
  EXPECT_FALSE(settings.GetBoolValue(MusicVolume));
  EXPECT_EQ(Headset::Get().settings.foveationLevel, 4);
  EXPECT_FLOAT_EQ(VPCameraAccess::GetCameraHeightOffset(), 0.3f);
  EXPECT_TRUE(VPInput::DoesHandQuickTurn(VPInput::Hand::left));
  RunSeconds(1.5f);  // the autosave

  // Starts the save data afresh, so that the values compared below come from what the autosave
  // wrote.
  GameDataManager::Initialize();
  const auto saved = VPGameData::Restore<SettingsManager::SettingsSave>();
  EXPECT_EQ(saved->FFRLevel, 4);
  EXPECT_EQ(saved->LeftStick, 0);
  EXPECT_EQ(saved->MusicVolume, 1.0f);
}

TEST_F(Shell, SavedFoveationOutlastsTheBoot) {
  // No boot has happened yet, so the save system has to be started by hand before a save can be
  // written.
  GameDataManager::Initialize();
  const auto saved = std::make_shared<SettingsManager::SettingsSave>();
  saved->FFRLevel = 3;
  // Marks the settings as changed so that the following Save includes them.
  saved->MarkDirty();
  GameDataManager::Save();
  BootToMenu();
  EXPECT_EQ(Headset::Get().settings.foveationLevel, 3);
}

TEST_F(Shell, CallbacksWaitForThePlayerSceneAndRunOnce) {
  std::string order;
  for (char name : {'a', 'b'}) {
    // False means that the player is not there yet and the callback has been stored. The name is
    // captured by value, since the loop variable is gone by the time the callback runs.
    EXPECT_FALSE(VPPlayerGlobals::CheckSingleton(ListenerOwner::Forever(),
                                                 [&order, name] { order += name; }));
  }
  BootToLevel();
  // True means that the player is already there, and the callback is not run: no c shows up in the
  // order. The caller has to go on by itself in that case.
  EXPECT_TRUE(
      VPPlayerGlobals::CheckSingleton(ListenerOwner::Forever(), [&order] { order += 'c'; }));
  // A second instance must not set off the stored callbacks again.
  Spawn<VPPlayerGlobals>();
  EXPECT_EQ(order, "ab");
}

TEST_F(Shell, NumberTextsClampAndDoNotAllocate) {
  // Prepares the texts, so it has to come before the lookups.
  VPGlobalConstants::Init();
  EXPECT_EQ(VPGlobalConstants::GetDoubleDigitStringFromInt(7), "07");
  EXPECT_EQ(VPGlobalConstants::GetDoubleDigitStringFromInt(-3), "00");
  // Whole numbers are limited to 0 at the bottom and 500 at the top; the result is the text of the
  // nearest limit, not an error.
  EXPECT_EQ(VPGlobalConstants::GetStringFromInt(1000), "500");
  // Float texts are coarse: the one for 7.9 reads somewhere from 4 to 6. They suit a rough
  // display, not a value to be parsed back.
  EXPECT_NEAR(std::stof(VPGlobalConstants::GetStringFromFloat(7.9f)), 5.0f, 1.0f);
  EXPECT_NEAR(std::stof(VPGlobalConstants::GetStringFromFloat(1e30f)), 999.0f, 1.0f);
  // NaN compares false with any limit, so it takes its own way through a clamp; it too must yield
  // a text without allocating.
  EXPECT_EQ(CountAllocations([] { VPGlobalConstants::GetStringFromFloat(NAN); }), 0);
}

TEST_F(Shell, ChangedFlagsAreClearedAtTheEndOfTheFrame) {
  using namespace TransformChangedResetterExtensions;
  BootWith(R"({"name": "A"}, {"name": "B"}, {"name": "C"})");
  // The call only notes the transform for the end of the frame. Until then the flag stays set, so
  // later readers in the same frame still see the change.
  for (const char* name : {"A", "B", "C"}) ResetHasChanged(Find(name)->GetTransform());
  // Forcing the flag after the reset was requested wins, so B is still marked once the frame is
  // over.
  ForceHasChanged(Find("B")->GetTransform());
  // C dies between the request and the end of the frame, and the reset has to pass over it.
  DestroyImmediately(Find("C"));
  EXPECT_TRUE(Find("A")->GetTransform()->HasChanged());
  RunFrames();
  EXPECT_FALSE(Find("A")->GetTransform()->HasChanged());
  EXPECT_TRUE(Find("B")->GetTransform()->HasChanged());
}

}  // namespace
}  // namespace vp
