/*
 * Boots a test game, starts scene changes, resets, milestone loads and detaches, and checks what
 * is then loaded, active and on disk. The work is spread over frames, so a test starts a step and
 * lets frames run, until a routine ends, a condition holds or a set time has passed, before it
 * looks at the outcome. Probe components stand in the scene and note which calls reach them, and
 * the reset probes share two variables at namespace level. An error that a test provokes is
 * announced with ExpectError ahead of the step that raises it. Object references double as checks,
 * because a Ref turns empty when its object is destroyed.
 */
#include "engine/base/files.h"
#include "engine/scene/application.h"
#include "game/mech/spawn/vp_spawn_manager.h"
#include "game/render/reset/reset_fx_controller.h"
#include "game/shell/boot/vp_initializer.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/menus/pause/vp_pause_menu_controller.h"
#include "game/shell/milestones/milestone_actions.h"
#include "game/shell/milestones/milestone_data.h"
#include "game/shell/milestones/milestone_manager.h"
#include "game/shell/milestones/vp_load_milestone.h"
#include "game/shell/queue/unload_executables.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/shell/save/base_scene_state_obj.h"
#include "game/shell/save/common_save_managers.h"
#include "game/shell/scenes/detach_controller.h"
#include "game/shell/scenes/load_scene_action.h"
#include "game/shell/scenes/vp_change_scenes.h"
#include "game/shell/scenes/vp_scene_manager.h"
#include "game/shell/scenes/vp_scene_root.h"
#include "game/shell/time/vp_time_info.h"
#include "support/game_test.h"

namespace vp {
namespace {

using enum VPMilestone;

// Names of the reset probes in the order of their resets, joined without a separator. One-letter
// names keep it readable: "c!a" means c, then !, then a.
std::string resetOrder;
// Real time of the latest DoReset. Each probe overwrites it, so after a reset it belongs to the
// probe that came last.
float lastResetAt = 0.0f;

class ResetProbe final : public Component, public IResettable {
 public:
  bool ignoresCheckpoints = false;

  bool ResetIgnoresCheckpoints() const override { return ignoresCheckpoints; }
  void DoReset() override {
    // The name and the time are noted before the probe named "!" fails, so a probe that breaks
    // still shows up in the order.
    resetOrder += GetName();
    lastResetAt = Time::RealNow();
    if (GetName() == "!") Fail("broken");
  }
};

// Offers the detach lists that a test fills in. Static detachables and undetachables stay empty,
// so only the dynamic path and the intact roots are exercised.
class DetachProbe final : public Component, public IVPDetachController {
 public:
  std::vector<Ref<Transform>> dynamics;
  std::vector<Ref<Transform>> intact;

  std::vector<Ref<Transform>> GetStaticDetachables() override { return {}; }
  std::vector<Ref<Transform>> GetDynamicDetachables() override { return dynamics; }
  std::vector<Ref<Transform>> GetIntactRoots() override { return intact; }
  std::vector<Ref<Transform>> GetUndetachables() override { return {}; }
};

class StateProbe final : public BaseSceneStateObj<TestingSceneSaveManager, TestingSceneSaveData> {
 public:
  // One letter per call in order of arrival: e for enabled, u for an update of the data.
  std::string calls;

 private:
  void OnObjectEnabled(TestingSceneSaveData&) override { calls += 'e'; }
  void OnDataUpdated(TestingSceneSaveData&) override { calls += 'u'; }
};

class SceneFlow : public GameTest {
 protected:
  // Read anew at each call, so it follows a scene change, while a root that a test keeps in a
  // variable stays the old one. It may be empty during a change, which is why the waits test it
  // before they use it.
  static Ref<VPSceneRoot> Level() { return VPSceneManager::lastActivatedSceneRoot; }
  static std::string SlotFolder() { return Application::GetSetup().dataFolder + "/slot0"; }

  static void AddResettable(std::string name, bool ignoresCheckpoints) {
    const auto probe = Spawn<ResetProbe>(std::move(name));
    // The flag is set before the probe is registered, so the manager never holds it with the
    // default value.
    probe->ignoresCheckpoints = ignoresCheckpoints;
    VPSceneManager::AddResettable(probe);
  }
};

TEST(VPSceneTest, ScenesAreTheSameExactlyWhenTheirFullPathsAre) {
  const std::pair<const char*, const char*> cases[] = {
      {"scenes/Plaza", "scenes/Plaza"}, {"scenes/Plaza", "scenes/Plazas"},
      {"scenes/Plaza", "other/Plaza"},  {"Plaza", "scenes/Plaza"},
      {"a/b/Plaza", "a/b/Plaza"},       {"", ""},
  };
  for (const auto& [first, second] : cases) {
    const VPScene a(first);
    const VPScene b(second);
    // The expected answer comes from GetScenePath and not from the strings of the table, so the
    // test holds whatever path the constructor makes of a bare name.
    const bool same = a.GetScenePath() == b.GetScenePath();
    EXPECT_EQ(a == b, same) << first << " / " << second;
    // Equal scenes must hash alike, or lookups in hashed containers would miss them. The reverse
    // is not asked for, since different scenes may share a hash.
    if (same) EXPECT_EQ(std::hash<VPScene>()(a), std::hash<VPScene>()(b)) << first;
  }
}

TEST_F(SceneFlow, ANewGameFromTheMenuLeavesItAndSaves) {
  BootToMenu();
  // The survey is preloaded and gets a few frames, but the load then goes straight to the plaza.
  // The preloaded scene must not be left behind, which the check for SCN_Survey below covers.
  VPPreloadMilestone(_010_Survey).StartPreload();
  RunFrames(5);
  ASSERT_TRUE(RunToEnd(VPLoadMilestone(_020_PlazaMain, _010_Survey).Execute()));

  EXPECT_EQ(Level()->GetScene(), VPScene(kOpeningPlazaScene));
  EXPECT_TRUE(Level()->IsActive() && VPPlayerGlobals::I->IsActiveAndEnabled());
  EXPECT_FALSE(Scenes::FindLoaded("SCN_Menu") || Scenes::FindLoaded("SCN_Survey"));
  EXPECT_FALSE(VPChangeScenes::IsChangingScenes || VPChangeScenes::InteriorLockdown);
  // The pause-friendly clock has to run again after the change: half a second of play must move it
  // by half a second, within 0.01 s.
  const float before = VPTimeInfo::I->PauseFriendlyTime;
  RunSeconds(0.5f);
  EXPECT_NEAR(VPTimeInfo::I->PauseFriendlyTime - before, 0.5f, 0.01f);
  EXPECT_FALSE(VPSceneManager::GetVPSceneRoot(VPScene(kUploadScene))->IsActive());  // preloaded

  // Restored from slot 0 rather than read from the running milestone manager, so this shows that
  // the load has also saved. The second argument of the load must come back as the previous
  // milestone.
  const auto saved = VPGameData::MilestoneSaveData::Restore(*SaveLoad::BaseSaveManager::Get(0));
  EXPECT_EQ(saved->LatestMilestone, _020_PlazaMain);
  EXPECT_EQ(saved->PreviousMilestone, _010_Survey);
  EXPECT_TRUE(GameDataManager::SlotData->GetActiveSlotSave()->HasStartedGame);
}

TEST_F(SceneFlow, AnActionLoadsTheNextChapterOnceWithAFreshPlayer) {
  const auto plaza = BootToLevel();
  const auto player = VPPlayerGlobals::I;
  const auto action = Find<LoadMilestoneAction>("To the upload");
  // Counts the callbacks of three requests. Only the first may run its callback: the second comes
  // from the same action while it is busy, the third from a fresh action that was given no
  // milestone.
  int covered = 0;
  action->LoadMilestone([&] { ++covered; });
  action->LoadMilestone([&] { ++covered; });
  Spawn<LoadMilestoneAction>()->LoadMilestone([&] { ++covered; });
  ASSERT_TRUE(
      RunUntil([] { return Level() && Level()->GetScene() == VPScene(kUploadScene); }, 30.0f));
  EXPECT_EQ(covered, 1);
  // Both references must have turned empty: the old level and the old player are destroyed, not
  // reused.
  EXPECT_FALSE(plaza || player);
  EXPECT_TRUE(VPGameData::CHAPTERS->IsChapterUnlocked("The Upload"));
}

TEST_F(SceneFlow, RestartingALevelKeepsItLoadedAndHoldsAsAsked) {
  const auto level = BootToLevel();
  const auto player = VPPlayerGlobals::I;
  level->GetSaveManager()->MarkSequenceCompleted("intro");
  VPChangeScenes change(level->GetScene());
  // With both switched off the mech scene is not replaced, so the player reference taken above
  // must still be valid at the end.
  change.EnterLoadingSpace = change.ReloadMech = false;
  change.NonLoadingSpaceHoldDuration = 2.0f;
  const RoutineHandle running = change.Execute();
  // 1.9 s is just short of the hold of 2 s, so the level must still be inactive here. It becomes
  // active only by the end of the routine.
  RunSeconds(1.9f);
  EXPECT_FALSE(level->IsActive());
  ASSERT_TRUE(RunToEnd(running));
  EXPECT_TRUE(level->IsActive() && player);
  // The sequence was only marked before the change, so finding it on disk shows that the restart
  // wrote the level's record.
  EXPECT_TRUE(level->GetSaveManager()->IsSequenceCompletedOnDisk("intro"));
}

TEST_F(SceneFlow, AFullDiskDoesNotStallAChange) {
  BootToLevel();
  ExpectError("was not saved");
  // Refuses each step of a write, as a full disk would. The change must still run to its end and
  // activate the new level.
  Files::SetWriteProbe([](Files::WriteStep) { return false; });
  ASSERT_TRUE(RunToEnd(VPLoadMilestone(_030_Upload_Daverud).Execute()));
  EXPECT_TRUE(Level()->IsActive());
  // Writes succeed again from here. The test asks for no further save, so a milestone found on
  // disk after three seconds was written by the game on its own.
  Files::SetWriteProbe(nullptr);
  RunSeconds(3.0f);
  const auto saved = VPGameData::MilestoneSaveData::Restore(*SaveLoad::BaseSaveManager::Get(0));
  EXPECT_EQ(saved->LatestMilestone, _030_Upload_Daverud);
}

TEST_F(SceneFlow, AMilestoneWithoutASceneChangesNothing) {
  const auto level = BootToLevel();
  // Every milestone of the story has a scene: this one loses its own for the test.
  MilestoneManager::Instance->GetMilestoneData(_210_PlazaDestroyed_ToZodida)->RootScene = VPScene();
  ExpectError("gives it no scene");
  EXPECT_FALSE(VPLoadMilestone(_210_PlazaDestroyed_ToZodida, _010_Survey).Execute());
  // The refusal must come before anything is touched: the handle is empty, the milestone is still
  // that of the booted level, and the level goes on.
  EXPECT_EQ(MilestoneManager::CurrentMilestone(), _020_PlazaMain);
  EXPECT_TRUE(level->IsActive());
}

TEST_F(SceneFlow, AGateToALevelOfItsOwnLoadsItOnceWithItsMilestone) {
  BootWith(
      R"({"name": "Gate", "components": {"LoadSceneAction": {"_scene": "scenes/SCN_FullHouse"}}},
    {"name": "Blank gate", "components": {"LoadSceneAction": {}}})");
  ExpectError("there is no scene to load");
  Find<LoadSceneAction>("Blank gate")->LoadScene();
  // A refused load must not count as a use of the gate.
  EXPECT_FALSE(Find<LoadSceneAction>("Blank gate")->IsTriggered());

  const auto gate = Find<LoadSceneAction>("Gate");
  gate->LoadScene();
  // The second call arrives while the first load is under way and must not start another one.
  gate->LoadScene();
  ASSERT_TRUE(RunUntil([] { return Level() && Level()->GetName() == "Full house"; }, 30.0f));
  // The new level can already be the active one while the change is still finishing, so the end of
  // the change is awaited separately before the milestone and the old scene are checked.
  EXPECT_TRUE(RunUntil([] { return !VPChangeScenes::IsChangingScenes; }));
  EXPECT_EQ(MilestoneManager::CurrentMilestone(), _225_PlazaDestroyed_AfterUploadZodida);
  EXPECT_FALSE(Scenes::FindLoaded("scenes/TestLevel"));
}

TEST_F(SceneFlow, CheckpointsEndResetsAndMoveTheSpawn) {
  const auto level = BootWith(R"(
    {"name": "Saved", "components": {"VPSpawnPoint": {"CheckpointIndex": 4, "BranchIndex": 1, "isDiskSavedCheckpoint": true}}},
    {"name": "Later", "components": {"VPSpawnPoint": {"CheckpointIndex": 5}}})");
  AddResettable("a", true);
  AddResettable("b", false);
  // A checkpoint ends the resets registered before it, except for those that ignore checkpoints: b
  // is dropped here and a stays.
  VPSceneManager::SetCheckpoint(Find<VPSpawnPoint>("Saved"));
  VPSceneManager::SetCheckpoint(Find<VPSpawnPoint>("Later"));
  AddResettable("!", false);
  AddResettable("c", false);
  // Setting the checkpoint that is already current is no new checkpoint, so ! and c, added since,
  // must stay registered.
  VPSceneManager::SetCheckpoint(Find<VPSpawnPoint>("Later"));

  bool isComplete = false;
  float completedAt = 0.0f;
  level->OnResetComplete.Add(*level, [&] {
    isComplete = true;
    completedAt = Time::RealNow();
  });
  ExpectError("Caught Exception broken while trying to reset");
  VPSceneManager::ResetScene();
  ASSERT_TRUE(RunUntil([&] { return isComplete; }, 30.0f));
  // Resets run from the last registered to the first. Of a, b, ! and c, b was dropped at a
  // checkpoint, which leaves c, !, a. The a at the end also shows that the failure of ! does not
  // stop the rest.
  EXPECT_EQ(resetOrder, "c!a");
  // The end of the reset comes after the wipe's tunnel, not when the resettables are done.
  EXPECT_GE(completedAt - lastResetAt, 4.0f);  // the tunnel of the bundled wipe lasts 4 s

  const auto& saved =
      VPSceneSaveManagerBase::Get<TestingSceneSaveManager>()->GetData()->genericLevelData;
  // Only "Saved" is marked for the disk, so the record keeps its 4 and 1 although "Later", with
  // index 5, was set afterwards. The spawn in the running level does follow "Later".
  EXPECT_EQ(saved.CheckpointIndex, 4);
  EXPECT_EQ(saved.CheckpointBranchIndex, 1);
  EXPECT_EQ(VPSpawnManager::Instance->GetOverrideSpawn(), Find<VPSpawnPoint>("Later"));
  // Deactivating the level must clear the override, or the next level would inherit a spawn point
  // that is not its own.
  level->DeActivate();
  EXPECT_FALSE(VPSpawnManager::Instance->GetOverrideSpawn());
}

TEST_F(SceneFlow, AHardResetReloadsTheLevelWithItsRecord) {
  const auto old = BootWith();
  old->GetSaveManager()->MarkEnemyGroupDefeated(7);
  AddResettable("a", true);
  VPSceneManager::ResetScene(true);
  // A hard reset replaces the root instead of resetting it in place, so the wait is for a root
  // other than the old one.
  ASSERT_TRUE(RunUntil([&] { return Level() && Level() != old; }));
  RunFrames(2);
  EXPECT_TRUE(Level()->GetSaveManager()->IsEnemyGroupDefeatedOnDisk(7));
  // The probe ignores checkpoints and so was still registered, yet it is not called: the reload
  // takes the place of the single resets.
  EXPECT_EQ(resetOrder, "");
}

// The respawn at the end of a hard reset puts the player back in the body of its start: a body
// switch while the level reloads is refused, so that the new level starts its sequences with that
// body.
TEST_F(SceneFlow, TheBodySwitchWaitsOutAHardReset) {
  const auto isSwitchPermitted = [] {
    return VPAbilityPermission::Instance().Permitted(VPRestrictableAbility::SwapPerspective);
  };
  const auto old = BootWith();
  ASSERT_TRUE(isSwitchPermitted());
  bool wasRefused = false;
  VPSceneManager::ResetScene(true);
  ASSERT_TRUE(RunUntil(
      [&] {
        // Gathered at each poll, because the refusal lasts only for a part of the reset and a
        // single check afterwards would miss it.
        wasRefused |= !isSwitchPermitted();
        return !VPGlobals::I->resetFXController->IsAnimating();
      },
      30.0f));
  EXPECT_TRUE(wasRefused);
  EXPECT_NE(Level(), old);
  RunFrames(1);
  EXPECT_TRUE(isSwitchPermitted());
}

// The parameter is the number of frames between the gate's trigger and the hard reset.
class ResetAsAGateLeaves : public SceneFlow, public testing::WithParamInterface<int> {};

// A death or a restart while a gate's transition covers the view: the level that the gate leaves
// is not reloaded and started behind the scene change's back.
TEST_P(ResetAsAGateLeaves, TheLevelToTheGate) {
  // The wipe may cover the view before or after the gate's transition has covered it.
  const int framesAfterTheGate = GetParam();
  const auto plaza = BootToLevel();
  Find<LoadMilestoneAction>("To the upload")->LoadMilestone();
  RunFrames(framesAfterTheGate);
  // Makes sure that the reset really falls into the gap: the gate has been triggered, but the
  // scene change has not begun yet.
  ASSERT_TRUE(plaza->IsActive() && !VPChangeScenes::IsChangingScenes);
  VPSceneManager::ResetScene(true);
  bool plazaCameBack = false;
  ASSERT_TRUE(RunUntil(
      [&] {
        // Watched during the whole wait. A plaza that was reloaded by mistake would soon give way
        // to the upload level and leave no trace at the end.
        plazaCameBack |= Level() && Level() != plaza && Level()->GetScene() == VPScene(kPlazaScene);
        return Level() && Level()->GetScene() == VPScene(kUploadScene) &&
               !VPChangeScenes::IsChangingScenes;
      },
      30.0f));
  EXPECT_FALSE(plazaCameBack);
  EXPECT_FALSE(Scenes::FindLoaded(std::string(kPlazaScene)));
  // The wipe of the reset must end as well, and the level is then checked once more in case the
  // end of the wipe started another.
  EXPECT_TRUE(RunUntil([] { return !VPGlobals::I->resetFXController->IsAnimating(); }, 10.0f));
  EXPECT_EQ(Level()->GetScene(), VPScene(kUploadScene));
}
// With 0 the reset follows the gate in the same frame; with 20 the gate's transition has a head
// start.
INSTANTIATE_TEST_SUITE_P(SceneFlow, ResetAsAGateLeaves, testing::Values(0, 20));

TEST_F(SceneFlow, AStateObjectHearsOfTheRecordWhileEnabled) {
  BootWith();
  const auto manager = VPSceneSaveManagerBase::Get<TestingSceneSaveManager>();
  const auto probe = Spawn<StateProbe>();
  manager->OnDataUpdated();
  probe->SetEnabled(false);
  manager->OnDataUpdated();
  // The spawn gives e and the first update u. The second update finds the probe disabled and must
  // add nothing.
  EXPECT_EQ(probe->calls, "eu");
}

TEST_F(SceneFlow, DroppedRecordsAreNotWrittenBack) {
  BootWith()->GetSaveManager()->MarkEnemyGroupDefeated(7);
  // The records are dropped before the save is cleared and written, so the defeated group must not
  // get into the new file.
  VPSceneSaveManagerBase::DropAllRecords();
  GameDataManager::ActiveSave->ClearSave();
  VPGameData::SaveToFile();
  // Unloading the level is the other moment at which its record could reach the disk. The main
  // save must remain the only file in the slot.
  ASSERT_TRUE(RunToEnd(UnloadActiveLevelScenesExecutable().Execute()));
  EXPECT_EQ(Files::List(SlotFolder()), std::vector<std::string>{"Main_save.vp"});
}

TEST_F(SceneFlow, TheRegistryRefusesDoubleWorkAndUnloadStepsDoNotHang) {
  BootWith();
  const VPScene upload(kUploadScene);
  EXPECT_TRUE(VPSceneManager::LoadSceneAsync(upload));
  // The scene is still loading, so a second request is refused instead of loading it twice.
  EXPECT_FALSE(VPSceneManager::LoadSceneAsync(upload));
  ASSERT_TRUE(RunUntil([] { return !VPSceneManager::HasLoadingScenes(); }));

  const RoutineHandle step = UnloadActiveLevelScenesExecutable().Execute();
  // Unloads a scene while the unload step is already running. The step must cope with a scene that
  // vanishes under it and end within a second.
  EXPECT_TRUE(VPSceneManager::UnloadSceneAsync(upload));
  // The scene counts as unloaded as soon as the request is made, before any frame has run.
  EXPECT_FALSE(upload.IsLoaded());
  EXPECT_TRUE(RunToEnd(step, 1.0f));
  EXPECT_FALSE(Level());
}

TEST_F(SceneFlow, AfterAFactoryResetTheGameBootsToTheMenuAgain) {
  BootToMenu();
  const auto old = VPGlobals::I;
  VPSceneManager::OnFactoryReset();
  Scenes::LoadAsync(0, Scenes::LoadMode::Single);
  // The old globals have to be gone first. Without that part the wait could end at once on the
  // globals that booted before the reset.
  ASSERT_TRUE(
      RunUntil([&] { return !old && VPGlobals::I && VPGlobals::I->initializer->HasBooted(); }));
  EXPECT_TRUE(VPSceneManager::GetVPSceneRoot(VPScene("scenes/SCN_Menu"))->IsActive());
}

TEST_F(SceneFlow, DetachingSpreadsAndRestores) {
  const auto level = BootWith(
      R"({"name": "Crowd", "children": [{"name": "Whole", "children": [{"name": "Part"}]}]})");
  const auto crowd = Find("Crowd")->GetTransform();
  const auto probe = crowd->AddComponent<DetachProbe>();
  probe->intact = {Find("Whole")->GetTransform()};
  // "Part" is listed although it lies inside "Whole". Because "Whole" is an intact root, the part
  // has to travel along inside it, as the path below shows.
  probe->dynamics = {Find("Whole")->GetTransform(), Find("Part")->GetTransform()};
  // Stops at 101 entries: "Whole", "Part" and 99 walkers. Without "Part", which moves inside
  // "Whole", that makes 100 objects to spread.
  while (probe->dynamics.size() <= 100)
    probe->dynamics.push_back(SceneObject::Create("Walker", crowd)->GetTransform());

  level->DoDetach(0, 1, true);
  level->DoDetach(4, 1, true);
  EXPECT_EQ(Find("Part")->GetPath(),
            "Dynamic Detach Root 0/Dynamic Sub-Root 0/Dynamic Sub-Root 0/Whole/Part");
  EXPECT_EQ(Find("Whole")->GetTransform()->GetParent()->GetChildCount(), 4);  // 100 over 32
  // Created while the crowd is detached, so UndoDetach has no former parent for it and must put it
  // under the level's root.
  const auto spawned = VPSceneManager::CreateEmpty(*Find("Crowd"));
  spawned->GetTransform()->SetPosition({1.0f, 2.0f, 3.0f});
  // Moves the level in between to tell world from local positions: if the local one were kept, the
  // object would end at a height of 7 instead of 2.
  level->GetTransform()->SetPosition({0.0f, 5.0f, 0.0f});
  level->DeActivate();
  // Detached objects no longer lie under the level, but must still be hidden along with it.
  EXPECT_FALSE(Find("Part")->IsActiveInHierarchy());

  level->UndoDetach();
  // "Whole" and the 99 walkers are back. "Part" is not counted, being a child of "Whole".
  EXPECT_EQ(crowd->GetChildCount(), 100);
  EXPECT_EQ(spawned->GetTransform()->GetParent(), level->GetTransform());
  EXPECT_TRUE(IsNear(spawned->GetTransform()->GetPosition(), {1.0f, 2.0f, 3.0f}));
}

TEST_F(SceneFlow, ASceneThatNoFileHoldsIsAnErrorOfTheFieldThatNamesIt) {
  const auto loader = [](std::string_view scene) {
    // Doubled braces are literal ones to fmt, so only the single pair takes the name of the scene.
    return fmt::format(R"({{"name": "Loader", "components": {{"SimpleSceneLoader": {{)"
                       R"("sceneToLoad": "{}"}}}}}})",
                       scene);
  };
  EXPECT_NO_THROW(LoadObjects(loader("scenes/SCN_Plaza")));
  EXPECT_NO_THROW(LoadObjects(loader("SCN_Plaza"))) << "a listed scene by its name alone";
  EXPECT_NO_THROW(LoadObjects(loader("")));
  // The message must lead to the spot: the object, its component and the field. A missing scene
  // and a file of another kind get different messages.
  ExpectError("Loader (SimpleSceneLoader): sceneToLoad: there is no scene scenes/SCN_Nowhere");
  EXPECT_THROW(LoadObjects(loader("scenes/SCN_Nowhere")), Error);
  ExpectError("Loader (SimpleSceneLoader): sceneToLoad: templates/objects/vase is no scene");
  EXPECT_THROW(LoadObjects(loader("templates/objects/vase")), Error);
}

}  // namespace
}  // namespace vp
