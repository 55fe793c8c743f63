/*
 * Exercises the debugging aids: the cheat menu and its buttons, teleport entries, foveation and
 * goo cheats, the frame rate display, hand-stepped routines, the debug save record, restricters
 * and loggers. Some tests spawn a lone component, others load a scene text or boot the game when
 * the aid needs its systems. Most then poke the aid directly and read the outcome from its state,
 * a label or the log. Log checks count matching lines, so a message printed twice fails as surely
 * as one left out.
 */
#include "engine/input/input.h"
#include "engine/scene/scene.h"
#include "engine/ui/text.h"
#include "game/devtools/cheats/teleport_cheat.h"
#include "game/devtools/cheats/various_debug_cheatos.h"
#include "game/devtools/cheats/vp_cheat_menu.h"
#include "game/devtools/debug/debug_components.h"
#include "game/devtools/debug/debug_loggers.h"
#include "game/devtools/debug/debug_save_behavior.h"
#include "game/devtools/debug/fps_display.h"
#include "game/devtools/debug/vp_editor_coroutine.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/mech/spawn/vp_spawn_point.h"
#include "game/render/camera/vp_ffr_controller.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/shell/save/save_manager.h"
#include "support/game_test.h"

namespace vp {
namespace {

using DevtoolsTest = GameTest;

TEST_F(DevtoolsTest, TheRegistryKeepsNoCheatBeforeOrAfterAMenuExists) {
  int runs = 0;
  // Goes through the three forms of registration: a plain action, one with a flag, and one that is
  // handed its cheatlet. The same calls run without a menu and then with one, and return null both
  // times.
  const auto registerAll = [&] {
    const Ref<Component> src = Spawn<FPSDisplay>();
    EXPECT_EQ(VPCheatMenu::RegisterNewCheat(src, "/Time/", "Fast", [&runs] { ++runs; }), nullptr);
    EXPECT_EQ(VPCheatMenu::RegisterNewCheat(src, "/Time/", "Fast", true, [&runs] { ++runs; }),
              nullptr);
    EXPECT_EQ(VPCheatMenu::RegisterNewCheat(src, "/Time/", "Fast", false,
                                            [&runs](VPCheatMenu::Cheatlet&) { ++runs; }),
              nullptr);
  };
  registerAll();
  const Ref<VPCheatMenu> menu = Spawn<VPCheatMenu>();
  registerAll();
  EXPECT_TRUE(menu->allCheats.empty());
  // Registering must not run the action either.
  EXPECT_EQ(runs, 0);
  // Just the outer slashes go; the one between the folders stays.
  EXPECT_EQ(VPCheatMenu::RemoveStartAndEndSlash("/a/b/"), "a/b");
}

TEST_F(DevtoolsTest, TheMenuForbidsOnlyTeleportingAndOnlyWhileOpen) {
  const Ref<VPCheatMenu> menu = Spawn<VPCheatMenu>();
  const VPAbilityPermission& permission = VPAbilityPermission::Instance();
  EXPECT_TRUE(permission.Permitted(VPRestrictableAbility::DataTeleport));
  // The permission follows the flag at once, without a frame in between.
  menu->isMenuOpen = true;
  EXPECT_FALSE(permission.Permitted(VPRestrictableAbility::DataTeleport));
  EXPECT_TRUE(permission.Permitted(VPRestrictableAbility::SwapPerspective));
}

TEST_F(DevtoolsTest, FoldersGoUpOneLevelAndAnEmptyOneIsTheTop) {
  const Ref<VPCheatMenu> menu = Spawn<VPCheatMenu>();
  // A folder directly below the top is its own parent, so /Time does not lead to the bare slash.
  // An empty path does.
  const struct {
    const char* from;
    const char* to;
  } cases[] = {{"/Time/Fast", "/Time"}, {"/Time", "/Time"}, {"/", "/"}, {"", "/"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from);
    menu->SetCurrentFolder(c.from);
    menu->EnterParentFolder();
    EXPECT_EQ(menu->CurrentFolder(), c.to);
  }
}

TEST_F(DevtoolsTest, AButtonRunsItsCheatAtMostOnceInHalfASecond) {
  LoadObjects(
      R"({"name": "Button", "components": {"VPCheatMenuButton": {"_buttonText": "Label:Text",
    "_bg": "Back:Image"}}, "children": [{"name": "Label", "components": {"Text": {}}},
    {"name": "Back", "components": {"Image": {}}}]})");
  const Ref<VPCheatMenuButton> button = Find<VPCheatMenuButton>("Button");
  auto cheat = std::make_shared<VPCheatMenu::Cheatlet>();
  int runs = 0;
  cheat->shortName = "Go";
  // The action renames its own cheatlet, so the label shows whether the button reads the name
  // again after a press.
  cheat->action = [&runs](VPCheatMenu::Cheatlet& self) {
    self.shortName = fmt::format("Went {}", ++runs);
  };
  button->SetCheatlet(cheat, 1);
  button->TryPress();
  RunSeconds(0.3f);
  // This press comes 0.3 s after the first and is dropped.
  button->TryPress();
  EXPECT_EQ(runs, 1);
  RunSeconds(0.3f);
  // Now 0.6 s have passed since the press that ran, though just 0.3 s since the dropped one: a
  // dropped press does not start the wait anew.
  button->TryPress();
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(Find<Text>("Label")->GetText(), "Went 2");
}

TEST_F(DevtoolsTest, ASpawnPointHasOneTeleportEntryWhileItIsEnabled) {
  BootWith(R"({"name": "Extra spawn", "components": {"VPSpawnPoint": {}}})");
  const Ref<VPSpawnPoint> spawn = Find<VPSpawnPoint>("Extra spawn");
  EXPECT_TRUE(TeleportCheat::HasEntry(*spawn));
  spawn->SetEnabled(false);
  spawn->SetEnabled(true);
  // Enabling twice must not leave a second entry behind, which the single disabling below would
  // fail to remove.
  spawn->SetEnabled(true);
  EXPECT_TRUE(TeleportCheat::HasEntry(*spawn));
  spawn->SetEnabled(false);
  EXPECT_FALSE(TeleportCheat::HasEntry(*spawn));
}

TEST_F(DevtoolsTest, TheFoveationLevelCyclesThroughFiveAndTheMessagesCountRestricters) {
  BootToMenu();
  // The level is static state, so the cycle needs a known start; from 0, five steps end at 0
  // again.
  VPFFRController::SetFFRLevel(0);
  std::vector<int> levels;
  for (int i = 0; i < 5; ++i) {
    FFRCheat::CycleFFRLevel();
    levels.push_back(VPFFRController::GetCurrentFFRLevel());
  }
  EXPECT_EQ(levels, (std::vector<int>{1, 2, 3, 4, 0}));
  using Cheats = VariousDebugCheatos;
  // With nobody restricting, the sentence ends in a full stop; otherwise a colon and the names
  // follow, with the singular for exactly one.
  EXPECT_EQ(Cheats::ActiveHeadsetRestrictersMessage({}),
            "Enter Headset Controller has 0 active restricters.");
  EXPECT_EQ(Cheats::ActiveHeadsetRestrictersMessage({"Gate"}),
            "Enter Headset Controller has 1 active restricter: Gate");
  EXPECT_EQ(Cheats::ActiveHeadsetRestrictersMessage({"Gate", "Door"}),
            "Enter Headset Controller has 2 active restricters: Gate, Door");
}

TEST_F(DevtoolsTest, TheGooCheatAddsItsAmountAndADetachTakesHalfAsManyStaticRoots) {
  BootWith();
  ASSERT_TRUE(Duzu9000::i);
  // The sum is compared with the amount found at the start, which need not be zero.
  const float goo = Duzu9000::i->GetCollectedGoo();
  VariousDebugCheatos::AddSomeGoo(500.0f);
  EXPECT_FLOAT_EQ(Duzu9000::i->GetCollectedGoo(), goo + 500.0f);
  // Eight dynamic roots are numbered 0 to 7 and half as many static ones 0 to 3, so the first
  // number past each range must not exist.
  VariousDebugCheatos::Detach(8, false);
  const auto exists = [](std::string_view name) { return Scenes::FindObject(name) != nullptr; };
  EXPECT_TRUE(exists("Dynamic Detach Root 7"));
  EXPECT_FALSE(exists("Dynamic Detach Root 8"));
  EXPECT_TRUE(exists("Static Detach Root 3"));
  EXPECT_FALSE(exists("Static Detach Root 4"));
  // A count of -1 takes the roots away again; the check waits until a frame has run.
  VariousDebugCheatos::Detach(-1, false);
  RunFrames();
  EXPECT_FALSE(exists("Dynamic Detach Root 0"));
}

TEST_F(DevtoolsTest, TheFrameRateIsShownOncePerMeasurementAndLongFramesAreLogged) {
  LoadObjects(
      R"({"name": "FPS", "components": {"FPSDisplay": {"_displayText": ":Text"}, "Text": {}}})");
  const Ref<FPSDisplay> display = Find<FPSDisplay>("FPS");
  // Keeps the running game from adding frames of its own, so that the calls below are the whole
  // measurement.
  display->SetEnabled(false);
  // Frames of 1/64 s add up to exactly 3 s.
  for (int i = 0; i < 191; ++i) display->CountFrame(1.0f / 64.0f);
  // 191 frames make 2.984 s, just short of a measurement.
  EXPECT_EQ(Find<Text>("FPS")->GetText(), "");
  // The 192nd frame completes the 3 s, and 192 / 3 = 64.
  display->CountFrame(1.0f / 64.0f);
  EXPECT_EQ(Find<Text>("FPS")->GetText(), "64");
  // The count is taken beforehand, so long frames logged earlier do not matter.
  const int logged = CountLogged("MAX DELT");
  display->CountFrame(0.05f);
  EXPECT_EQ(CountLogged("MAX DELT"), logged + 1);
  // Frozen game time leaves the count running on the frames' own lengths.
  LoadObjects(R"({"name": "Frozen FPS", "components": {
    "FPSDisplay": {"_displayText": ":Text"}, "Text": {}}})");
  Time::SetScale(0.0f);
  // Three seconds at 72 frames per second are 216 frames; one more leaves room for rounding and
  // the first frame.
  RunFrames(3 * 72 + 1);
  Time::SetScale(1.0f);
  EXPECT_EQ(Find<Text>("Frozen FPS")->GetText(), "72");
}

// Adds one for each step and never ends by itself. The counter comes in by value, so the suspended
// routine keeps it alive.
Routine CountSteps(std::shared_ptr<int> steps) {
  while (true) {
    ++*steps;
    co_yield Wait::NextFrame();
  }
}

TEST_F(DevtoolsTest, AnEditorRoutineStepsOnlyByHandAndNotOnceItsOwnerIsGone) {
  const auto steps = std::make_shared<int>(0);
  const auto free = VPEditorCoroutine::StartCoroutine(CountSteps(steps), false);
  RunFrames(3);
  // Neither starting the routine nor running game frames has carried out a step.
  EXPECT_EQ(*steps, 0);
  free->EditorUpdate();
  free->EditorUpdate();
  EXPECT_EQ(*steps, 2);
  const Ref<Component> owner = Spawn<FPSDisplay>();
  // Both routines share one counter, so a step by this one would show as 3.
  const auto owned = VPEditorCoroutine::StartCoroutine(CountSteps(steps), owner, false);
  // The owner is destroyed and a frame passes before the step is tried.
  Destroy(owner->GetSceneObject());
  RunFrames();
  owned->EditorUpdate();
  EXPECT_EQ(*steps, 2);
}

TEST_F(DevtoolsTest, TheDebugSaveRecordLivesInSlot999) {
  BootToMenu();
  EXPECT_FALSE(DebugSaveBehavior::ShouldIgnoreMilestonePromises());
  auto record = std::make_shared<DebugSaveBehavior::DebugSaveBehaviorSettingsSave>();
  record->ShouldIgnorePromises = true;
  DebugSaveBehavior::SetData(record);
  // Reads the record back through the save manager, not through the class that wrote it, to show
  // that it really went into the slot.
  const auto stored = SaveLoad::BaseSaveManager::Get(999)
                          ->Restore<DebugSaveBehavior::DebugSaveBehaviorSettingsSave>(
                              "settings", "debug_save_behavior");
  EXPECT_TRUE(stored->ShouldIgnorePromises);
  EXPECT_TRUE(DebugSaveBehavior::ShouldIgnoreMilestonePromises());
}

TEST_F(DevtoolsTest, AGlobalRestricterForbidsOnlyTheAbilitiesItsEntriesSet) {
  // The position in the list is the ability's value: entries 0 and 2 forbid, entry 1 does not.
  LoadObjects(R"({"name": "Restricter", "components": {"DebugGlobalRestricter": {
    "restrictedAbilities": [true, false, true]}}})");
  RunFrames();
  const VPAbilityPermission& permission = VPAbilityPermission::Instance();
  // By value: AnyTool 0, SwapPerspective 1, ChangeToolLeft 2, ChangeToolRight 3.
  EXPECT_FALSE(permission.Permitted(VPRestrictableAbility::AnyTool));
  EXPECT_TRUE(permission.Permitted(VPRestrictableAbility::SwapPerspective));
  EXPECT_FALSE(permission.Permitted(VPRestrictableAbility::ChangeToolLeft));
  // Value 3 lies beyond the three entries, and an ability without an entry stays permitted.
  EXPECT_TRUE(permission.Permitted(VPRestrictableAbility::ChangeToolRight));
  EXPECT_TRUE(permission.Permitted(VPRestrictableAbility::ScrunchBud));
}

TEST_F(DevtoolsTest, AKeyboardEventButtonNeedsEveryModifierHeldAsItsKeyGoesDown) {
  LoadObjects(R"({"name": "Button", "components": {"DebugOvelEventButton": {
    "keyboardTriggerKey": "Digit1", "keyboardTriggerModifiers": ["LeftShift", "LeftControl"],
    "_event": {"call": "DebugLogAction.PrintLog"}}, "DebugLogAction": {"_messageToPrint": "fired"}}})");
  RunFrames();
  // The modifiers go down before the key, so they are already held when its press is seen. The
  // last frame runs with the keys up, which makes the next call a fresh press.
  const auto press = [](std::initializer_list<Key> held) {
    for (const Key key : held) Input::Feed::SetKey(key, true);
    Input::Feed::SetKey(Key::Digit1, true);
    RunFrames();
    for (const Key key : {Key::Digit1, Key::LeftShift, Key::LeftControl})
      Input::Feed::SetKey(key, false);
    RunFrames();
  };
  // One modifier of the two is not enough.
  press({Key::LeftShift});
  EXPECT_EQ(CountLogged("fired"), 0);
  press({Key::LeftShift, Key::LeftControl});
  EXPECT_EQ(CountLogged("fired"), 1);
}

TEST_F(DevtoolsTest, TheLifeLoggerPrintsEachStepOfItsObjectsLife) {
  LoadObjects(R"({"name": "Watched", "components": {"EnableDisableLogger": {}}})");
  RunFrames();
  // Switching the object off brings the fourth message; the other three came from loading it and
  // running a frame.
  Find("Watched")->SetActive(false);
  for (const char* step :
       {"fired WhenWoken", "fired WhenEnabled", "fired WhenStarted", "fired WhenDisabled"}) {
    EXPECT_EQ(CountLogged(step), 1) << step;
  }
}

}  // namespace
}  // namespace vp
