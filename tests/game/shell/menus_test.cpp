/*
 * Plays through the menus as a player would and checks saves, scenes, settings and what the screen
 * shows. Scripts aim a hand or the mouse at buttons by name and select them. The usual path is to
 * boot, open the menu with Pause if a level is running, walk through buttons with Press, and let
 * AwaitPlay see the scene change begin and end before anything is checked. The tests of the
 * multiple choice view and the in-world pointer build small objects of their own with BootWith
 * instead.
 */
#include <filesystem>

#include "engine/input/script/input_script.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/application.h"
#include "engine/ui/text.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/loading/vp_loading_space.h"
#include "game/shell/menus/context/base_context.h"
#include "game/shell/menus/effects/animated_hover_effects.h"
#include "game/shell/menus/pause/vp_pause_menu_controller.h"
#include "game/shell/menus/pointers/in_world_menu_user.h"
#include "game/shell/menus/selectables/buttons.h"
#include "game/shell/menus/settings/settings_manager.h"
#include "game/shell/menus/views/prompt_views.h"
#include "game/shell/milestones/milestone_actions.h"
#include "game/shell/milestones/milestone_data.h"
#include "game/shell/milestones/milestone_manager.h"
#include "game/shell/save/vp_game_data.h"
#include "game/shell/scenes/vp_change_scenes.h"
#include "game/shell/scenes/vp_scene_manager.h"
#include "game/shell/scenes/vp_scene_root.h"
#include "game/shell/time/vp_time_info.h"
#include "support/game_test.h"

namespace vp::Vennport::Menus {
namespace {

class MenusTest : public GameTest {
 protected:
  static void Play(const std::string& script) { InputScript::Parse(script).PlayToEnd(); }

  /// Points at each in turn with the right hand, and pulls the trigger.
  static void Press(std::initializer_list<const char*> buttons) {
    // The buttons are taken strictly in turn, so one may appear as the result of the press before
    // it. Waiting for the context to be free keeps a press from falling into a view that is still
    // changing; the three frames let the pointer settle on the button before the trigger is
    // pulled.
    for (const char* button : buttons) {
      Play(
          fmt::format("until \"{0}\" active within 5\nuntil @BaseContext IsContextBusy == false\n"
                      "right aim \"{0}\"\nwait 3 frames\ntap right trigger\nwait 6 frames",
                      button));
    }
  }

  static void AwaitPlay() {
    // The start must be seen first: waiting for the end alone would succeed at once if the change
    // had not begun yet. A failed ASSERT leaves only this helper, and the test that called it goes
    // on.
    ASSERT_TRUE(RunUntil([] { return VPChangeScenes::IsChangingScenes; }));
    ASSERT_TRUE(RunUntil([] { return !VPChangeScenes::IsChangingScenes; }, 20.0f));
    RunSeconds(1.5f);
  }

  // The landing page turns active while the menu is still opening, hence the further 1.5 seconds.
  static void Pause() { Play("tap left menu\nuntil Landing active\nwait 1.5"); }

  // Slots count from 0 here but from 1 on their buttons, so "Slot 2" is slot 1. The restored data
  // is dereferenced at once, so the slot must already hold milestones.
  static VPGameData::MilestoneSaveData ReadMilestones(int slot) {
    return *VPGameData::MilestoneSaveData::Restore(*SaveLoad::BaseSaveManager::Get(slot));
  }
};

TEST_F(MenusTest, ANewGameGoesThroughTheLoadingSpaceIntoTheChosenSlot) {
  BootToMenu();
  EXPECT_TRUE(IsNear(Find("Menu")->GetTransform()->GetPosition(), {0.0f, 1.4f, 4.0f}));
  Press({"Understood", "Play", "Slot 2", "First answer"});
  const auto isLoading = [] { return Find("Whirlwind")->IsActiveInHierarchy(); };
  ASSERT_TRUE(RunUntil(isLoading));
  // A second entry is refused while the loading space is in use.
  EXPECT_FALSE(VPLoadingSpace::I->EnterLoadingSpace({}));
  // The loading space has to hold for six seconds more, and the scene change must still be under
  // way then, or AwaitPlay would not see it begin.
  RunSeconds(6.0f);
  EXPECT_TRUE(isLoading());
  AwaitPlay();

  EXPECT_EQ(ReadMilestones(1).LatestMilestone, VPMilestone::_020_PlazaMain);
  // A new game starts at the plaza with the survey already counted as the milestone before it.
  EXPECT_EQ(ReadMilestones(1).PreviousMilestone, VPMilestone::_010_Survey);
  EXPECT_FALSE(Scenes::FindLoaded("SCN_Menu"));
  const float before = VPTimeInfo::I->PauseFriendlyTime;
  // The pause-friendly clock must be running again once play has begun.
  RunFrames(2);
  EXPECT_GT(VPTimeInfo::I->PauseFriendlyTime, before);
}

TEST_F(MenusTest, ResumingASlotKeepsItsMilestone) {
  BootToLevel();
  // A milestone other than the starting one, so that resuming cannot be mistaken for a new game,
  // which would be at _020_PlazaMain.
  MilestoneManager::Instance->SetMilestone(VPMilestone::_030_Upload_Daverud);
  Pause();
  Press({"Open saves", "Slot 1", "First answer"});
  AwaitPlay();
  EXPECT_EQ(ReadMilestones(0).LatestMilestone, VPMilestone::_030_Upload_Daverud);
}

TEST_F(MenusTest, ASlotWhoseMilestoneHasNoSceneResumesAtTheOneBelow) {
  BootToLevel();
  // Every milestone of the story has a scene: this one loses its own for the test.
  MilestoneManager::Instance->GetMilestoneData(VPMilestone::_220_Upload_Zodida)->RootScene =
      VPScene();
  // The milestone is set after its scene is taken away, so the slot is saved at a place that
  // cannot be loaded.
  MilestoneManager::Instance->SetMilestone(VPMilestone::_220_Upload_Zodida);
  Pause();
  Press({"Open saves", "Slot 1", "First answer"});
  AwaitPlay();
  // The district serves both milestones around the upload, and knows the slot came past it.
  EXPECT_EQ(MilestoneManager::CurrentMilestone(),
            VPMilestone::_225_PlazaDestroyed_AfterUploadZodida);
  EXPECT_EQ(CountLogged("The saved milestone 220 has no scene to load; the slot resumes at "
                        "_210_PlazaDestroyed_ToZodida"),
            1);
}

TEST_F(MenusTest, ADeletedGameStaysDeleted) {
  BootToLevel();
  // The running game still holds this total when its slot is deleted. If it were written back
  // afterwards, the 5 would turn up in the new game.
  VPGameData::GOO->TotalCollected = 5.0f;
  Pause();
  Press({"Open saves", "Slot 1/Delete", "First answer"});
  // Gives the menu time to come back from the question to the list of slots before the same slot
  // is chosen again.
  RunSeconds(0.5f);
  Press({"Slot 1", "First answer"});
  AwaitPlay();
  EXPECT_EQ(VPGameData::GOO->TotalCollected, 0.0f);
}

TEST_F(MenusTest, ChoosingAChapterKeepsOnlyWhatBelongsToNoChapter) {
  BootToLevel();
  // The two values are told apart by the choice: the goo total belongs to no chapter and stays at
  // 5, while the puppet tool follows the chapter and is unlocked again.
  VPGameData::GOO->TotalCollected = 5.0f;
  VPGameData::TOOLS->IsPuppetToolUnlocked = false;
  // Saved before the menu opens, so the slot itself holds both values when the chapter is chosen.
  VPGameData::SaveToFile();
  Pause();
  Press({"Open chapters", "Chapter"});
  AwaitPlay();
  EXPECT_EQ(VPGameData::GOO->TotalCollected, 5.0f);
  EXPECT_TRUE(VPGameData::TOOLS->IsPuppetToolUnlocked);
}

// A press of the menu button while the menu is still opening or closing is taken once it is ready:
// the close pressed as the menu appears closes it, and a press just after closing opens it again.
TEST_F(MenusTest, APressWhileThePauseMenuOpensOrClosesActsOnceItIsReady) {
  BootToLevel();
  // Kept from before the pause, since the level's becoming active again is the sign that the menu
  // has closed.
  const Ref<VPSceneRoot> level = VPSceneManager::lastActivatedSceneRoot;
  // Pause is not used here because it waits for the menu to finish opening. The second tap has to
  // fall right after the page appears.
  Play("tap left menu\nuntil Landing active within 5\ntap left menu");
  ASSERT_TRUE(RunUntil([&] { return level->IsActive(); }, 5.0f));
  EXPECT_FALSE(VPPauseMenuController::IS_PAUSE_MENU_OPEN);
  // Three frames after the level is back, the closing is barely over when the next tap comes.
  Play("wait 3 frames\ntap left menu\nuntil Landing active within 5\nwait 1.5");
  EXPECT_TRUE(VPPauseMenuController::IS_PAUSE_MENU_OPEN);
  EXPECT_FALSE(level->IsActive());
}

// A gate that the player leaves by while the menu opens gives way to the game chosen there: two
// changes at once would pull scenes from under each other.
TEST_F(MenusTest, AGameChosenInThePauseMenuOvertakesAGateThatWasLeaving) {
  BootToLevel();
  // Ten frames are enough to start the menu opening but not to finish it, and the gate is used in
  // between.
  Play("tap left menu\nwait 10 frames");
  Find<LoadMilestoneAction>("To the upload")->LoadMilestone();
  Play("until Landing active within 5\nwait 1.5");
  Press({"Open chapters", "Chapter"});
  AwaitPlay();
  // A change that had merely been delayed would show itself in these seconds by replacing the
  // chosen level.
  RunSeconds(5.0f);
  // Read only now, after both changes had their chance, so it is the level that really remained.
  const Ref<VPSceneRoot> level = VPSceneManager::lastActivatedSceneRoot;
  ASSERT_TRUE(level && level->IsActive());
  EXPECT_EQ(level->GetScene(), VPScene(kOpeningPlazaScene));
  EXPECT_TRUE(VPPlayerGlobals::I);
}

TEST_F(MenusTest, SettingsAreWrittenAndTheFactoryResetBootsAnewWithoutThem) {
  using Settings::SettingsManager;
  BootToMenu();
  // The three presses on Graphics step the quality on and must end at 0, the value that Low has in
  // the click test below.
  Press({"Understood", "Open settings", "Subtitles", "Louder", "Graphics", "Graphics", "Graphics"});
  EXPECT_TRUE(SettingsManager::Instance->GetSave().SubtitlesEnabled);
  EXPECT_EQ(SettingsManager::Instance->GetSave().GraphicsQuality, 0);
  EXPECT_EQ(Find<Text>("Volume")->GetText(), "80 %");

  // This reference turns empty when the old manager is destroyed, which is how the test notices
  // that the game is being torn down. It has to be taken before the reset.
  const Ref<SettingsManager> oldSettings = SettingsManager::Instance;
  Press({"Factory reset", "Second answer"});
  ASSERT_TRUE(RunUntil([&] { return !oldSettings; }));
  // Checked before the new boot has gone far, while nothing has been written to the folder again.
  EXPECT_TRUE(std::filesystem::is_empty(Application::GetSetup().dataFolder));
  Play("until Understood active within 15");
  EXPECT_FALSE(SettingsManager::Instance->GetSave().SubtitlesEnabled);
}

TEST_F(MenusTest, AClickOnASettingsValueChoosesItAndElsewhereOnItsRowStepsOn) {
  using Settings::SettingsManager;
  // Waits like Press does, but points with the mouse; Space is the key that selects in the
  // flat-screen mode.
  const auto click = [](const char* value) {
    Play(
        fmt::format("until @BaseContext IsContextBusy == false\nmouse to \"{}\"\nwait 3 frames\n"
                    "tap key Space\nwait 6 frames",
                    value));
  };
  // Chosen before the boot, so that the game comes up in this mode.
  UseFlatScreen();
  BootToMenu();
  Play("mouse at 640 165\nwait 3 frames\ntap key Space\nuntil \"Open settings\" active within 5");
  click("Open settings");
  Play("until \"Graphics/Medium\" active within 5");
  // A reference to the live settings, so the checks after each click see the new values.
  const auto& save = SettingsManager::Instance->GetSave();
  click("Graphics/High");
  EXPECT_EQ(save.GraphicsQuality, 2);
  click("Graphics/Low");
  EXPECT_EQ(save.GraphicsQuality, 0) << "not the value after the one chosen before";
  // A click on the value already chosen leaves it alone; stepping on would give 1.
  click("Graphics/Low");
  EXPECT_EQ(save.GraphicsQuality, 0);
  click("Graphics/Label");
  EXPECT_EQ(save.GraphicsQuality, 1) << "the row's name steps on to the next value";
  // The second click must not work as a toggle and switch the subtitles off again.
  click("Subtitles/On");
  click("Subtitles/On");
  EXPECT_TRUE(save.SubtitlesEnabled);
  click("Subtitles/Off");
  EXPECT_FALSE(save.SubtitlesEnabled);
}

TEST_F(MenusTest, TheMousePointsInTheFlatScreenMode) {
  UseFlatScreen();
  BootToMenu();
  Play("mouse at 640 165\nwait 3 frames\ntap key Space\nuntil Landing active within 1");
  EXPECT_FALSE(Find<LineRenderer>("Menu pointer")->IsEnabled()) << "the cursor points, no ray";
}

TEST_F(MenusTest, AHoveredButtonGoesBackWhereItWasAndItsHighlightTurnsRoundSmoothly) {
  BootToMenu();
  const Ref<Transform> button = Find("Understood")->GetTransform();
  const Ref<Transform> parent = button->GetParent();
  // Noted before the hover, because a hovered button is moved to another parent and has to find
  // its old place again.
  const int index = button->GetSiblingIndex();
  const int siblings = parent->GetChildCount();

  // After 0.15 seconds the button has left its parent and the highlight is still growing.
  Play("right aim Understood\nwait 0.15");
  EXPECT_NE(button->GetParent(), parent);
  const float halfway = button->GetLocalScale().x;
  Play("right facing -80 0 0\nwait 2 frames");
  // Two frames after the hand turns away, the scale is still close to where the growth was broken
  // off. A highlight that restarted from either end would jump here.
  EXPECT_NEAR(button->GetLocalScale().x, halfway, 0.005f);
  RunSeconds(0.15f);
  EXPECT_FLOAT_EQ(button->GetLocalScale().x, 1.0f);
  EXPECT_EQ(button->GetParent(), parent);
  EXPECT_EQ(button->GetSiblingIndex(), index);
  // An unchanged count shows that nothing added to hold the button's place is left behind.
  EXPECT_EQ(parent->GetChildCount(), siblings);
}

TEST_F(MenusTest, AMultipleChoiceShowsOnlyItsLatestOptionsAndClosingFreesTheContext) {
  BootWith(R"({"name": "Survey", "components": {"BaseContext": {"_sfx": {}},
    "MultipleChoiceView": {"_root": "Page", "_template": "Option", "_optionParent": "Page"}},
    "children": [{"name": "Page"},
                 {"name": "Option", "components": {"OptionSelectable": {"_selectableRoot": "."}}}]})");
  const Ref<BaseContext> context = Find<BaseContext>("Survey");
  const Ref<MultipleChoiceView> view = Find<MultipleChoiceView>("Survey");
  int answer = -1;
  // These three options are replaced by the next call, so two must remain in the end and not five.
  // A null callback is accepted as well.
  view->Populate("?", {"a", "b", "c"}, nullptr);
  view->Populate("?", {"x", "y"}, [&](int index) { answer = index; });
  const RoutineHandle opening = context->OpenView(view);
  // While one view is opening, a second request gets an empty handle.
  EXPECT_FALSE(context->OpenView(view));
  ASSERT_TRUE(RunToEnd(opening));

  const auto options = Find("Page")->FindAllInChildren<OptionSelectable>();
  ASSERT_EQ(options.size(), 2u);
  context->SetActiveSelectable(options[1]);
  context->SelectActiveSelectable();
  // The callback is given the position in the list, counted from 0, so choosing "y" answers 1.
  EXPECT_EQ(answer, 1);

  // Closing ends within its call, and must not leave the context busy for good.
  context->CloseContext();
  EXPECT_FALSE(context->IsContextBusy());
  EXPECT_TRUE(RunToEnd(context->OpenView(view)));
}

TEST_F(MenusTest, AnInWorldPointerShowsItsRayOnlyWhileOn) {
  BootWith(R"({"name": "Pointer", "components": {"InWorldMenuUser": {"_canvas": "../Board",
      "_castOriginParent": "Origin", "_castOrigin": "Origin", "_castEnd": "End",
      "_castLineRenderer": "../Ray"}}, "children": [{"name": "Origin"}, {"name": "End"}]},
    {"name": "Board", "components": {"Canvas": {}}},
    {"name": "Ray", "components": {"LineRenderer": {}}})");
  const Ref<InWorldMenuUser> pointer = Find<InWorldMenuUser>("Pointer");
  const Ref<SceneObject> ray = Find("Ray");
  // The ray is hidden even before Initialize is called for the first time.
  EXPECT_FALSE(ray->IsActiveSelf());
  pointer->Initialize();
  RunFrames(2);
  EXPECT_TRUE(ray->IsActiveSelf());
  pointer->DeInitialize();
  EXPECT_FALSE(ray->IsActiveSelf());

  // Going away while on switches the ray off as well, though it lies elsewhere.
  pointer->Initialize();
  Destroy(pointer->GetSceneObject());
  // Destroy takes effect with the frame, so the ray is checked after it. Ray is a sibling of the
  // pointer and is not destroyed along with it.
  RunFrames(1);
  EXPECT_FALSE(ray->IsActiveSelf());
}

}  // namespace
}  // namespace vp::Vennport::Menus
