// Random play, with the world pulled from under it at random moments. CONTRIBUTING.md says how to
// run the long form and how to follow a failure.

#include <cmath>
#include <cstdlib>

#include "engine/content/content.h"
#include "engine/scene/application.h"
#include "engine/scene/scene.h"
#include "game/dialogue/vp_global_event_router.h"
#include "game/enemies/framework/vp_enemy.h"
#include "game/enemies/larvae/manager/larvae_spawn_group.h"
#include "game/enemies/robots/drone/hover_drone_spawn_group.h"
#include "game/mech/arms/mech_hand_manager.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/render/reset/reset_fx_controller.h"
#include "game/shell/menus/pause/vp_pause_menu_controller.h"
#include "game/shell/menus/selectables/base_selectable.h"
#include "game/shell/menus/transitions/transition_controller.h"
#include "game/shell/menus/views/chapter_select_view.h"
#include "game/shell/milestones/milestone_actions.h"
#include "game/shell/milestones/milestone_data.h"
#include "game/shell/milestones/milestone_manager.h"
#include "game/shell/save/vp_game_data.h"
#include "game/shell/scenes/vp_change_scenes.h"
#include "game/shell/scenes/vp_scene_manager.h"
#include "game/shell/scenes/vp_scene_root.h"
#include "game/soak/census.h"
#include "game/soak/desk_player.h"
#include "game/soak/headset_player.h"
#include "game/tools/framework/vp_tool.h"
#include "game/tools/shop_vac/shop_vac_tool.h"
#include "support/player_test.h"

namespace vp {
namespace {

using Vennport::Menus::BaseSelectable;
using Vennport::Menus::ChapterSelectButtonTemplate;
using Vennport::Menus::VPPauseMenuController;
using Vennport::Transitions::TransitionController;

struct Plan {
  float seconds;  // of play in a level, which loading comes on top of
  int sceneChanges;
  float secondsBetweenResets;  // on average
  float secondsBetweenFocusLosses;
  float secondsBetweenFights;
  float secondsBetweenDeaths;
  /// The share of the scene changes that choose a chapter from the main menu.
  float chapterChoices;
  /// A piece of debris that goes back to its pool keeps a paused routine until its next use.
  int parkedRoutines;
};

constexpr Plan kShortPlan{30.0f, 2, 20.0f, 10.0f, 15.0f, 40.0f, 0.0f, 1};
constexpr Plan kLongPlan{60 * 60.0f, 100, 60.0f, 45.0f, 40.0f, 120.0f, 0.3f, 3};

/// What a fight is picked from: each is spawned near the mech and set on it.
constexpr std::string_view kEnemies[] = {
    "templates/enemies/larva", "templates/enemies/hover_drone", "templates/enemies/owl_turret",
    "templates/enemies/garden_sculpture", "templates/enemies/topiary_snail"};

struct Level {
  VPMilestone milestone;
  std::string_view scene;
};

/// The mech sandbox, which the soak reaches as the plaza's milestone in place of the story's plaza.
constexpr Level kPlaza{VPMilestone::_020_PlazaMain, "scenes/SCN_Plaza"};
constexpr Level kUpload{VPMilestone::_030_Upload_Daverud, "scenes/SCN_Upload"};
/// With the roommates aboard.
constexpr Level kFullHouse{VPMilestone::_225_PlazaDestroyed_AfterUploadZodida,
                           "scenes/SCN_FullHouse"};
constexpr Level kLevels[] = {kPlaza, kUpload, kFullHouse};

/// The raw numbers behind a census, for the report: the pools that outlast the levels are in them.
struct Totals {
  int objects = CountLiveObjects();
  int routines = RoutineHandle::CountLive();
  int listeners = EventBase::CountAllListeners();
};

/// Whatever takes longer than this to end by itself has hung.
constexpr float kPatience = 60.0f;
/// Frames without a scene change, wipe or transition that make the game calm again.
constexpr int kCalmFrames = 10;

int ReadSetting(const char* variable, int otherwise) {
  const char* text = std::getenv(variable);
  return text ? std::stoi(text) : otherwise;
}

bool IsFinite(Vec3 v) { return std::isfinite(v.x + v.y + v.z); }

/// A way out of a level, to copy. All four kinds load at once, so that each census counts them.
Ref<LoadMilestoneAction> LoadGate(bool reloadMech, bool enterLoadingSpace) {
  Content::AddMemoryFile("soak/gates.json", R"({"name": "Gates", "children": [
    {"name": "Gate", "components": {"LoadMilestoneAction":
      {"_useTransitionOut": true, "_reloadMech": false, "_enterLoadingSpace": false}}},
    {"name": "Gate", "components": {"LoadMilestoneAction":
      {"_useTransitionOut": true, "_reloadMech": false}}},
    {"name": "Gate", "components": {"LoadMilestoneAction":
      {"_useTransitionOut": true, "_enterLoadingSpace": false}}},
    {"name": "Gate", "components": {"LoadMilestoneAction": {"_useTransitionOut": true}}}]})");
  return Content::Load<SceneObject>("soak/gates")
      ->FindAllInChildren<LoadMilestoneAction>(Search::IncludeInactive)
      .at(reloadMech * 2 + enterLoadingSpace);
}

class SoakTest : public PlayerTest {
 protected:
  template <class Someone>
  void Soak() {
    Random::Seed(seed);
    BootToLevel();
    ReachSandboxAsThePlaza();
    // The roommates' sandbox stands in for the story's scene of that milestone.
    MilestoneManager::Instance->GetMilestoneData(kFullHouse.milestone)->RootScene =
        VPScene(kFullHouse.scene);
    Someone someone(seed, [this] { RunFrame(); });
    player = &someone;

    // Templates and assets stay loaded once used. A chapter chosen from the menu may bring any of
    // them: all are loaded before the counting starts, as the check of the content loads them.
    ASSERT_TRUE(Content::Check().has_value());
    player->Rehearse();
    player->TapMenuButton();
    ReturnToStart();
    const Totals start;
    Census before = TakeCensus();
    before["routines"] += plan.parkedRoutines;

    if (plan.chapterChoices > 0.0f) UnlockAllChapters();
    isDisturbing = true;
    while (secondsPlayed < plan.seconds || sceneChanges < plan.sceneChanges) {
      player->Act();
      if (std::exchange(wantsChapter, false)) {
        isDisturbing = false;
        ChooseChapter();
        isDisturbing = true;
      }
    }
    isDisturbing = false;

    ReturnToStart();
    EXPECT_EQ(DescribeGrowth(before, TakeCensus()), "") << "with seed " << seed;
    Report(start, Totals());
  }

  void ExpectSeen(std::initializer_list<std::string> deeds) {
    for (const std::string& deed : deeds) EXPECT_TRUE(framesSeen.contains(deed)) << deed;
  }

 private:
  static Ref<VPSceneRoot> GetLevel() { return VPSceneManager::lastActivatedSceneRoot; }
  static bool IsLevelRunning() { return GetLevel() && GetLevel()->IsActive(); }
  static bool IsIn(const Level& level) {
    return GetLevel()->GetSceneObject()->GetScene()->GetPath() == level.scene;
  }
  static bool IsPaused() { return VPPauseMenuController::IS_PAUSE_MENU_OPEN; }
  bool IsBusy() {
    if (!transitions) transitions = FindInScenes<TransitionController>();
    return VPChangeScenes::IsChangingScenes || VPGlobals::I->resetFXController->IsAnimating() ||
           transitions->IsInTransition();
  }

  void RunFrame() {
    if (isDisturbing) Disturb();
    RunFrames();
    Observe();
  }

  bool ComesUp(float meanSeconds) { return dice.Value() < Time::kSimulatedFrame / meanSeconds; }

  /// What the story and the platform may do at any moment.
  void Disturb() {
    constexpr float kSecondsAway = 0.7f;
    if (ComesUp(Application::HasFocus() ? plan.secondsBetweenFocusLosses : kSecondsAway)) {
      Log::Info("Soak: the focus {}", Application::HasFocus() ? "goes" : "returns");
      Application::SetFocus(!Application::HasFocus());
    }
    if (!IsLevelRunning()) return;
    secondsPlayed += Time::kSimulatedFrame;
    if (ComesUp(plan.secondsBetweenResets)) {
      const bool isHard = dice.Value() < 0.3f;
      Log::Info("Soak: a {} reset", isHard ? "hard" : "soft");
      const Ref<VPGlobalEventRouter> router = VPGlobalEventRouter::Instance();
      isHard ? router->ResetScene() : router->Respawn();
    }
    if (ComesUp(plan.secondsBetweenFights)) StartFight();
    if (ComesUp(plan.secondsBetweenDeaths) && Duzu9000::i) {
      Log::Info("Soak: the mech dies");
      Duzu9000::i->DamageMech(static_cast<int>(Duzu9000::i->GetHealth()) + 1);
    }
    const int changesLeft = plan.sceneChanges - sceneChanges;
    if (changesLeft > 0 && ComesUp(GetMeanStay(changesLeft))) {
      if (dice.Value() < plan.chapterChoices) {
        wantsChapter = true;
        return;
      }
      std::vector<Level> others(std::begin(kLevels), std::end(kLevels));
      std::erase_if(others, &IsIn);
      const Level goal = others.at(dice.Range(0, static_cast<int>(others.size())));
      LeaveLevel(goal.milestone, /*reloadMech=*/dice.Value() < 0.7f,
                 /*enterLoadingSpace=*/dice.Value() < 0.7f);
    }
  }

  /// One kind of enemy near the mech, set on it. The level takes them away with it when it goes.
  void StartFight() {
    if (!VPGlobals::GetMech()) return;
    const std::string_view kind = kEnemies[dice.Range(0, static_cast<int>(std::size(kEnemies)))];
    Log::Info("Soak: a fight with {}", kind);
    const Vec3 place =
        Mech().GetRootPosition() + Vec3(dice.Range(-6.0f, 6.0f), 0.5f, dice.Range(6.0f, 12.0f));
    const Ref<SceneObject> stage = SceneObject::Create("Fight", GetLevel()->GetTransform());
    stage->GetTransform()->SetPosition(place);
    fights.push_back(stage);
    if (kind == kEnemies[0] || kind == kEnemies[1]) {
      const Ref<BaseEnemyGroup> group =
          kind == kEnemies[0]
              ? Ref<BaseEnemyGroup>(SpawnGroup<LarvaeSpawnGroup>(stage, dice.Range(2, 7)))
              : Ref<BaseEnemyGroup>(SpawnGroup<HoverDroneSpawnGroup>(stage, dice.Range(1, 3)));
      return group->AggroAll();
    }
    const Ref<SceneObject> enemy = Instantiate(Content::Load<SceneObject>(std::string(kind)), place,
                                               Quat::Identity(), stage->GetTransform());
    // Its parts may leave the stage for the level.
    for (const Ref<Transform> part : enemy->GetTransform()->FindAllInChildren<Transform>()) {
      fights.push_back(part->GetSceneObject());
    }
    if (const Ref<VPEnemy> brain = enemy->FindInChildren<VPEnemy>()) brain->Aggro();
  }

  template <class Group>
  Ref<Group> SpawnGroup(const Ref<SceneObject>& stage, int count) {
    const Ref<Group> group = stage->AddComponent<Group>();
    group->numToSpawn = count;
    group->Initialize(BaseEnemyGroup::InitializeMode::FirstSetup);
    group->EnableAndSpawn(BaseEnemyGroup::SpawnAndEnableOption::AllowRepeatSpawns);
    return group;
  }

  static void UnlockAllChapters() {
    const auto chapters = Content::Load<ChapterInformationObject>("story/chapters");
    for (const auto& chapter : chapters->ChapterInformations) {
      if (chapter && !chapter->ChapterTitle.empty()) {
        VPGameData::CHAPTERS->SetChapterUnlocked(chapter->ChapterTitle);
      }
    }
  }

  /// As a player would: pauses, opens the chapters and starts one of those that the menu lists.
  void ChooseChapter() {
    Log::Info("Soak: chooses a chapter from the menu");
    Application::SetFocus(true);
    player->Rest();
    WaitUntilCalm();
    if (!IsPaused()) player->TapMenuButton();
    WaitUntilCalm();
    const Ref<SceneObject> open = Scenes::FindObject("Open chapters", Search::ActiveOnly);
    const Ref<BaseSelectable> openButton = open ? open->FindComponent<BaseSelectable>() : nullptr;
    if (!openButton) return;
    openButton->OnSelect();
    WaitUntilCalm();
    std::vector<Ref<BaseSelectable>> chapters;
    for (const Ref<ChapterSelectButtonTemplate>& button :
         FindAllInScenes<ChapterSelectButtonTemplate>()) {
      if (const auto selectable = button->FindInChildren<BaseSelectable>()) {
        chapters.push_back(selectable);
      }
    }
    if (chapters.empty()) return;
    chapters[dice.Range(0, static_cast<int>(chapters.size()))]->OnSelect();
    WaitUntilCalm();
    Log::Info("Soak: the chapter begins at {}", MilestoneManager::CurrentMilestone());
  }

  /// Two stays in three are brief, which leaves the third long enough to get deep into a level.
  float GetMeanStay(int changesLeft) const {
    constexpr float kBriefStay = 3.0f;
    const float longStay = (plan.seconds - secondsPlayed) / ((changesLeft + 2) / 3);
    return sceneChanges % 3 == 0 ? Math::Max(longStay, kBriefStay) : kBriefStay;
  }

  /// As a gate in this one would.
  static void LeaveLevel(VPMilestone goal, bool reloadMech = true, bool enterLoadingSpace = false) {
    Log::Info("Soak: leaves {}, {} the mech", GetLevel()->GetName(),
              reloadMech ? "reloading" : "keeping");
    const auto gate =
        Instantiate(LoadGate(reloadMech, enterLoadingSpace), GetLevel()->GetTransform());
    gate->SetMilestone(goal);
    gate->LoadMilestone();
  }

  void Observe() {
    if (isDisturbing && VPChangeScenes::IsChangingScenes && !wasChanging) ++sceneChanges;
    wasChanging = VPChangeScenes::IsChangingScenes;
    // A frame or two between one wipe and the next is no calm: a player caught in a loop of deaths
    // cannot act either.
    calmFrames = IsBusy() ? 0 : calmFrames + 1;
    if ((IsLevelRunning() || IsPaused()) && calmFrames >= kCalmFrames) {
      lastFreeFrame = Time::FrameCount();
    }
    if ((Time::FrameCount() - lastFreeFrame) * Time::kSimulatedFrame > kPatience) {
      Fail("Seed {}: the game has hung since frame {}", seed, lastFreeFrame);
    }

    Note("paused", IsPaused());
    Note("unfocused", !Application::HasFocus());
    Note("resetting", VPGlobals::I->resetFXController->IsAnimating());
    if (!IsLevelRunning() || !VPGlobals::GetMech()) return;
    if (!IsFinite(Mech().GetRootPosition()) || !IsFinite(Root().GetPosition())) {
      Fail("Seed {}: the player is nowhere in frame {}", seed, Time::FrameCount());
    }
    Note("possessing", Switch().GetBodyMode() == BodyMode::Mech);
    if (!Application::GetSetup().isFlatScreen) ObserveControls();
  }

  void ObserveControls() {
    Note("carrying litter", Mech().vacuumTool->GetShopVacCount() > 0);
    Note("driving", Mech().locomotion->curMoveSpeed != 0.0f);
    for (VPInput::Hand hand : {VPInput::Hand::left, VPInput::Hand::right}) {
      Note("holding", Player().GetMindHand(hand)->IsGrabbing());
      const Ref<VPTool> tool = Mech().handManager->GetToolForMechHand(hand);
      if (tool && Switch().GetBodyMode() == BodyMode::Mech) {
        Note(tool->GetToolName(), VPInput::GetButton(VPInput::Intent::PrimaryToolAction, hand));
      }
    }
  }

  void Note(std::string_view deed, bool isSo) {
    if (isSo) ++framesSeen[std::string(deed)];
  }

  void WaitUntilCalm() {
    for (int calm = 0; calm < kCalmFrames; calm = IsBusy() ? 0 : calm + 1) RunFrame();
  }

  /// To a fresh first level and a fresh mech, where two censuses can be compared.
  void ReturnToStart() {
    constexpr int kTries = 5;
    Application::SetFocus(true);
    player->Rest();
    WaitUntilCalm();
    for (int i = 0; i < kTries && !IsLevelRunning(); ++i) {
      player->TapMenuButton();
      player->Rest();
      WaitUntilCalm();
    }
    if (!IsLevelRunning()) Fail("Seed {}: the menu does not let the game resume", seed);
    do {
      const Ref<VPSceneRoot> level = GetLevel();
      LeaveLevel(IsIn(kPlaza) ? kFullHouse.milestone : kPlaza.milestone);
      WaitUntilCalm();
      if (GetLevel() == level) Fail("Seed {}: the game no longer changes scenes", seed);
    } while (!IsIn(kPlaza));
    // A level may stay loaded while another plays, and with it the fights that the soak began.
    for (const Ref<SceneObject>& fight : std::exchange(fights, {})) {
      if (fight) Destroy(fight);
    }
    // A street that tops itself up may have done so by now: its larvae die and go back to the
    // pool, both before and after the play, so that the two counts compare.
    constexpr float kSecondsToDie = 4.0f;
    for (const Ref<BaseEnemyGroup>& group : FindAllInScenes<BaseEnemyGroup>()) {
      group->KillAllPreventCallbacks();
    }
    for (float waited = 0.0f; waited < kSecondsToDie; waited += Time::kSimulatedFrame) RunFrame();
    WaitUntilCalm();
    // The change's own sweep came while the last mech was still there.
    Scenes::FreeUnusedAssets();
    WaitUntilCalm();
  }

  void Report(const Totals& start, const Totals& end) const {
    fmt::print("Seed {}: {:.1f} simulated minutes, {} scene changes. Seconds spent:", seed,
               Time::FrameCount() * Time::kSimulatedFrame / 60.0f, sceneChanges);
    for (const auto& [deed, frames] : framesSeen) {
      fmt::print(" {} {:.0f}", deed, frames * Time::kSimulatedFrame);
    }
    fmt::print(
        ". Live at the start and the end: objects {} and {}, routines {} and {}, "
        "listeners {} and {}\n",
        start.objects, end.objects, start.routines, end.routines, start.listeners, end.listeners);
  }

  const int seed = ReadSetting("VENNPORT_SOAK_SEED", 1);
  const Plan plan = ReadSetting("VENNPORT_SOAK_LONG", 0) ? kLongPlan : kShortPlan;
  RandomStream dice{~static_cast<uint64_t>(seed)};
  RandomPlayer* player = nullptr;
  Ref<TransitionController> transitions;

  bool isDisturbing = false;
  bool wantsChapter = false;
  std::vector<Ref<SceneObject>> fights;
  bool wasChanging = false;
  float secondsPlayed = 0.0f;
  int sceneChanges = 0;
  int lastFreeFrame = 0;
  int calmFrames = 0;
  std::map<std::string, int> framesSeen;
};

TEST_F(SoakTest, InAHeadset) {
  Soak<HeadsetPlayer>();
  ExpectSeen({"holding", "driving", "possessing", "paused", "PlugGun", "PuppetTool",
              "ClawManipulator", "ShopVac"});
}

TEST_F(SoakTest, OnAFlatScreen) {
  UseFlatScreen();
  Soak<DeskPlayer>();
  ExpectSeen({"possessing", "paused"});
}

}  // namespace
}  // namespace vp
