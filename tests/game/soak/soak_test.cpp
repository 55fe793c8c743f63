// Random play, with the world pulled from under it at random moments. CONTRIBUTING.md says how to
// run the long form and how to follow a failure.

#include <cmath>
#include <cstdlib>

#include "engine/content/content.h"
#include "engine/scene/application.h"
#include "engine/scene/scene.h"
#include "game/dialogue/vp_global_event_router.h"
#include "game/enemies/larvae/manager/larvae_manager.h"
#include "game/enemies/larvae/manager/larvae_pool.h"
#include "game/mech/arms/mech_hand_manager.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/render/reset/reset_fx_controller.h"
#include "game/shell/menus/pause/vp_pause_menu_controller.h"
#include "game/shell/menus/transitions/transition_controller.h"
#include "game/shell/milestones/milestone_actions.h"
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

using Vennport::Menus::VPPauseMenuController;
using Vennport::Transitions::TransitionController;

struct Plan {
  float seconds;  // of play in a level, which loading comes on top of
  int sceneChanges;
  float secondsBetweenResets;  // on average
  float secondsBetweenFocusLosses;
  /// A piece of debris that goes back to its pool keeps a paused routine until its next use.
  int parkedRoutines;
};

constexpr Plan kShortPlan{30.0f, 2, 20.0f, 10.0f, 1};
constexpr Plan kLongPlan{30 * 60.0f, 100, 60.0f, 45.0f, 3};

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
    Someone someone(seed, [this] { RunFrame(); });
    player = &someone;

    player->Rehearse();
    player->TapMenuButton();
    ReturnToStart();
    WakeLarvaePool();
    const Totals start;
    Census before = TakeCensus();
    before["routines"] += plan.parkedRoutines;

    isDisturbing = true;
    while (secondsPlayed < plan.seconds || sceneChanges < plan.sceneChanges) player->Act();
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
    const int changesLeft = plan.sceneChanges - sceneChanges;
    if (changesLeft > 0 && ComesUp(GetMeanStay(changesLeft))) {
      std::vector<Level> others(std::begin(kLevels), std::end(kLevels));
      std::erase_if(others, &IsIn);
      const Level goal = others.at(dice.Range(0, static_cast<int>(others.size())));
      LeaveLevel(goal.milestone, /*reloadMech=*/dice.Value() < 0.7f,
                 /*enterLoadingSpace=*/dice.Value() < 0.7f);
    }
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
    if (IsLevelRunning() && !IsBusy()) lastFreeFrame = Time::FrameCount();
    if (IsPaused() && !IsBusy()) lastFreeFrame = Time::FrameCount();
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
    constexpr int kCalmFrames = 10;
    for (int calm = 0; calm < kCalmFrames; calm = IsBusy() ? 0 : calm + 1) RunFrame();
  }

  /// A pooled larva ties its parts together with listeners the first time that it wakes, for its
  /// whole life. Each is woken once before the first census, so that the larvae that a level
  /// happens to borrow later do not count as growth.
  static void WakeLarvaePool() {
    const Ref<LarvaeManager> manager = LarvaeManager::I();
    if (!manager || !manager->GetPool()) return;
    LarvaePool& pool = *manager->GetPool();
    std::vector<Ref<EnemyLarvaeBrain>> borrowed;
    const VPTransform outOfTheWay(Vec3(0.0f, -500.0f, 0.0f));
    for (int left = pool.numAvailableInPool; left > 0; --left) {
      borrowed.push_back(pool.GetInstanceFromPool(outOfTheWay));
    }
    RunFrames(2);
    for (const Ref<EnemyLarvaeBrain>& larva : borrowed) {
      if (larva) pool.ReturnInstanceToPool(*larva);
    }
    RunFrames(2);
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
  bool wasChanging = false;
  float secondsPlayed = 0.0f;
  int sceneChanges = 0;
  int lastFreeFrame = 0;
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
