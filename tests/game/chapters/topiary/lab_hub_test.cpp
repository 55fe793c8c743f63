/*
 * Checks the lab hub, its turbine fan and the garden entrance that leads to the labs. A milestone
 * is set and the hub loaded with its saved record; together they decide the override spawn, the
 * visible object groups, the lighting and the fans, and later switches are written back to the
 * record. The fan wears by hits on its blades until it is broken for good. The entrance tests run
 * the door and the fade against the clock, and the last test loads the labs from the menu.
 */
#include "game/chapters/topiary/labs/topiary_lab_save_manager.h"
#include "game/chapters/topiary/labs/topiary_lab_scene_controller.h"
#include "game/chapters/topiary/labs/topiary_to_lab_scene_loader.h"
#include "game/chapters/topiary/labs/turbine_fan.h"
#include "game/chapters/topiary/labs/turbine_fan_blade.h"
#include "game/core/components/motion/rotate_object.h"
#include "game/mech/spawn/vp_spawn_manager.h"
#include "game/render/environment/environment_properties.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/shell/milestones/milestone_actions.h"
#include "game/shell/milestones/milestone_manager.h"
#include "game/story/tasks/task_system.h"
#include "support/player_test.h"

namespace vp {
namespace {

using Setup = TopiaryLabSceneController::EnvironmentSetup;
using BladeState = TurbineFanBlade::BladeState;

// The hub with its spawns, roots and object groups, and one fan of four blades.
constexpr char kLab[] = R"(
  {"name": "Lab saves", "components": {"TopiaryLabSaveManager": {}}},
  {"name": "Lab hub", "components": {"TopiaryLabSceneController": {
    "saveManager": "../Lab saves", "preMergeSpawn": "../Spawns/pre", "postMergeSpawn": "../Spawns/post",
    "dataEaterFightSpawn": "../Spawns/fight", "preDataEaterRoot": "../Pre fight",
    "dataEaterFightRoot": "../Fight", "preMergeOnlyObjects": ["../Pre merge"],
    "postMergeOnlyObjects": ["../Post merge"], "bushObj": "../Lab Vuzi", "darkProps": "../Dark",
    "fans": ["../Fan"]}}},
  {"name": "Dark", "components": {"EnvironmentProperties": {"sceneLightColor": [0.1, 0.0, 0.2, 1]}}},
  {"name": "Pre fight"}, {"name": "Fight", "active": false},
  {"name": "Pre merge", "active": false}, {"name": "Post merge"}, {"name": "Lab Vuzi"},
  {"name": "Spawns", "children": [
    {"name": "pre", "position": [0, 0, 5], "components": {"VPSpawnPoint": {}}},
    {"name": "post", "position": [0, 0, 10], "components": {"VPSpawnPoint": {}}},
    {"name": "fight", "position": [0, 0, 20], "components": {"VPSpawnPoint": {}}}]},
  {"name": "Fan", "position": [0, 3, 30], "components": {
     "TurbineFan": {"rotation": "Rotor", "blades": ["Rotor/B0", "Rotor/B1", "Rotor/B2", "Rotor/B3"],
                    "grate": "Grate", "center": "Rotor/Hub"}},
   "children": [
    {"name": "Grate", "position": [0, 0, -1], "components": {"RigidBody": {}, "BoxCollider": {}}},
    {"name": "Rotor", "components": {"RotateObject": {"rotation": [0, 0, 90]}}, "children": [
      {"name": "Hub"},
      {"name": "B0", "position": [0, 1, 0], "components": {"TurbineFanBlade": {"attachedRoot": "Mesh", "detachedRb": "Loose"}},
       "children": [{"name": "Mesh"}, {"name": "Loose", "active": false, "components": {"RigidBody": {}}}]},
      {"name": "B1", "position": [1, 0, 0], "components": {"TurbineFanBlade": {"attachedRoot": "Mesh", "detachedRb": "Loose"}},
       "children": [{"name": "Mesh"}, {"name": "Loose", "active": false, "components": {"RigidBody": {}}}]},
      {"name": "B2", "position": [0, -1, 0], "components": {"TurbineFanBlade": {"attachedRoot": "Mesh", "detachedRb": "Loose"}},
       "children": [{"name": "Mesh"}, {"name": "Loose", "active": false, "components": {"RigidBody": {}}}]},
      {"name": "B3", "position": [-1, 0, 0], "components": {"TurbineFanBlade": {"attachedRoot": "Mesh", "detachedRb": "Loose"}},
       "children": [{"name": "Mesh"}, {"name": "Loose", "active": false, "components": {"RigidBody": {}}}]}]}]})";

// Works on the scene in kLab. `hub` stays null until BootLab or the test itself has found it, so
// it must not be used before.
class LabHubTest : public PlayerTest {
 protected:
  // The milestone has to be set before the record is loaded, because the hub picks its spawn,
  // roots and lighting for the current milestone during that load.
  void BootLab(VPMilestone milestone) {
    BootWith(kLab);
    MilestoneManager::Instance->SetMilestone(milestone);
    ASSERT_TRUE(RunToEnd(Find<TopiaryLabSaveManager>("Lab saves")->Load()));
    hub = Find<TopiaryLabSceneController>("Lab hub");
  }
  std::shared_ptr<TopiaryLabSceneSaveData> Record() {
    return Find<TopiaryLabSaveManager>("Lab saves")->GetData();
  }
  // Gives the name of the override spawn's object, or an empty string when none is set, which is
  // what the table below writes for a milestone without a spawn.
  static std::string Override() {
    const Ref<VPSpawnPoint> point = VPSpawnManager::Instance->GetOverrideSpawn();
    return point ? point->GetSceneObject()->GetName() : "";
  }
  static bool Shown(std::string_view path) { return Find(path)->IsActiveSelf(); }
  static TurbineFanBlade& Blade(int index) {
    return *Find<TurbineFanBlade>(fmt::format("Fan/Rotor/B{}", index));
  }

  Ref<TopiaryLabSceneController> hub;
};

// One boot serves all the rows, so each row first puts the scene back to the same state:
// post-merge objects, no fight, light, no override spawn. The row of _110_Upload_Bush expects just
// that state again with Vuzi hidden, which shows that the hub changed none of the rest.
TEST_F(LabHubTest, EachMilestoneSetsUpItsSpawnRootsAndLighting) {
  struct Case {
    VPMilestone milestone;
    std::string spawn;
    bool preFight, fight, preMerge, postMerge, dark;
  };
  // Anything but the three lab milestones leaves all alone but Vuzi.
  const Case cases[] = {
      {VPMilestone::_105_Lab_PreUpload, "pre", true, false, true, false, true},
      {VPMilestone::_120_Lab_Escape, "post", true, false, false, true, false},
      {VPMilestone::_125_Topiary_DataEaterFight, "fight", false, true, false, true, false},
      {VPMilestone::_110_Upload_Bush, "", true, false, false, true, false},
  };
  BootWith(kLab);
  hub = Find<TopiaryLabSceneController>("Lab hub");
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.milestone));
    for (const char* on : {"Pre fight", "Post merge", "Lab Vuzi"}) Find(on)->SetActive(true);
    for (const char* off : {"Fight", "Pre merge"}) Find(off)->SetActive(false);
    // The first row ends dark, and its post-process would otherwise still be there when the next
    // row expects none.
    hub->SetUpEnvironment(Setup::Light);
    VPSpawnManager::SetOverrideSpawnPoint(nullptr, false);
    TopiaryLabSceneSaveData record;
    hub->HandleLoad(record, c.milestone);
    EXPECT_EQ(Override(), c.spawn);
    EXPECT_EQ(Shown("Pre fight"), c.preFight);
    EXPECT_EQ(Shown("Fight"), c.fight);
    EXPECT_EQ(Shown("Pre merge"), c.preMerge);
    EXPECT_EQ(Shown("Post merge"), c.postMerge);
    EXPECT_EQ(hub->IsPostProcessAdded(), c.dark);
    EXPECT_FALSE(Shown("Lab Vuzi"));
  }
}

TEST_F(LabHubTest, TheFirstVisitPutsTheFindTaskOnTopAndTheLabGoesDark) {
  // The list already holds a task, so the front check proves the insertion on top; in an empty
  // list any place would be the front.
  TaskSystem::AddTask(AllTaksEnum::Labs_Find_Bush_Lair, 1.0f, TaskSystem::kAppend);
  BootLab(VPMilestone::_105_Lab_PreUpload);
  RunFrames(2);
  ASSERT_FALSE(TaskSystem::I->GetTodoTasks().empty());
  EXPECT_EQ(TaskSystem::I->GetTodoTasks().front()->myTaskEnum, AllTaksEnum::Topiary_Find_Bush);
  EXPECT_EQ(Record()->lastEnvironmentSetup, Setup::Dark);
  EXPECT_EQ(VPRoomManager::GetInstance()->GetOutsideProps()->sceneLightColor,
            (Color{0.1f, 0.0f, 0.2f, 1.0f}))
      << "the dark set is drawn outside";
  EXPECT_EQ(Override(), "pre");
}

// Starts from _110_Upload_Bush because that milestone does not make the lab dark, so the dark look
// comes from the calls below.
TEST_F(LabHubTest, LightingAndFansAreRecordedAsTheyAreSwitched) {
  BootLab(VPMilestone::_110_Upload_Bush);
  hub->SetUpEnvironment(Setup::Light);
  EXPECT_FALSE(hub->IsPostProcessAdded()) << "light before any dark changes no stack";
  EXPECT_EQ(Record()->lastEnvironmentSetup, Setup::Light);
  hub->SetUpEnvironment(Setup::Dark);
  // The second call finds the hub already dark. One deactivation below must still clear LabPost
  // from the stack, so a repeated call may not leave an entry behind.
  hub->SetUpEnvironment(Setup::Dark);
  EXPECT_TRUE(hub->IsPostProcessAdded());
  EXPECT_NE(VPRoomManager::GetInstance()->GetPostProcessStackDebug().find("LabPost"),
            std::string::npos);

  // A scene deactivation takes the dark look away and brings it back.
  Find("Lab hub")->SetActive(false);
  EXPECT_EQ(VPRoomManager::GetInstance()->GetPostProcessStackDebug().find("LabPost"),
            std::string::npos);
  Find("Lab hub")->SetActive(true);
  EXPECT_NE(VPRoomManager::GetInstance()->GetPostProcessStackDebug().find("LabPost"),
            std::string::npos);

  const auto fan = Find<TurbineFan>("Fan");
  hub->EnableFans(true);
  EXPECT_TRUE(fan->IsOn() && Find<RotateObject>("Fan/Rotor")->IsEnabled());
  EXPECT_TRUE(Record()->fansOn);
  hub->EnableFans(false);
  EXPECT_FALSE(fan->IsOn() || Find<RotateObject>("Fan/Rotor")->IsEnabled());
  EXPECT_FALSE(Record()->fansOn);

  TopiaryLabSceneSaveData saved;
  saved.fansOn = true;
  saved.lastEnvironmentSetup = Setup::Light;
  // At this point the fans are off and the hub is dark, the opposite of the saved record in both,
  // so neither check can pass on leftovers.
  hub->GeneralConfig(saved);
  EXPECT_TRUE(fan->IsOn());
  EXPECT_FALSE(hub->IsPostProcessAdded());
}

// A blade goes from whole to Dammaged to Detached, a step for each hit but at most one a frame.
// The second Detached blade breaks the fan, which takes the untouched blades B1 and B3 and the hub
// with it.
TEST_F(LabHubTest, TwoBrokenOffBladesBreakTheFanForGood) {
  BootLab(VPMilestone::_110_Upload_Bush);
  const auto fan = Find<TurbineFan>("Fan");
  // Pre-damaged as the chase leaves it: the even blades silently.
  Blade(0).TakeHit(Vec3::Zero(), true);
  Blade(2).TakeHit(Vec3::Zero(), true);
  // Same frame as the hit above, so it must not count; otherwise blade 2 would come off here
  // already.
  Blade(2).TakeHit(Vec3::Zero(), true);
  EXPECT_EQ(Blade(2).GetState(), BladeState::Dammaged) << "one step a frame";
  RunFrames(1);

  // The reference is taken before the blade comes off, as the loose part then loses its parent and
  // is no longer found under this path.
  const Ref<SceneObject> loose = Find("Fan/Rotor/B0/Loose");
  Blade(0).TakeHit(Vec3::Up(), false);
  EXPECT_EQ(Blade(0).GetState(), BladeState::Detached);
  EXPECT_FALSE(Shown("Fan/Rotor/B0/Mesh"));
  EXPECT_TRUE(loose->IsActiveSelf() && !loose->GetTransform()->GetParent())
      << "the loose blade falls free";
  EXPECT_FALSE(fan->IsBroken());
  Blade(0).TakeHit(Vec3::Up(), false);  // a detached blade ignores hits

  RunFrames(1);
  Blade(2).TakeHit(Vec3::Up(), false);
  EXPECT_TRUE(fan->IsBroken());
  for (int index = 0; index < 4; ++index) EXPECT_EQ(Blade(index).GetState(), BladeState::Detached);
  EXPECT_FALSE(Shown("Fan/Rotor/Hub"));
  fan->StartTurbine();
  EXPECT_FALSE(fan->IsOn()) << "a broken fan never starts";

  // The reset puts the blades and the grate back, but the fan stays broken.
  const Vec3 gratePosition = Find("Fan/Grate")->GetTransform()->GetPosition();
  fan->DestroyGrate();
  EXPECT_TRUE(fan->GrateDestroyed());
  // Gives the destroyed grate time to move, so that the position check after the reset has
  // something to prove.
  RunSeconds(0.5f);
  fan->DoReset();
  EXPECT_TRUE(Shown("Fan/Rotor/B1/Mesh"));
  EXPECT_FALSE(Find("Fan/Rotor/B1/Loose")->IsActiveSelf());
  EXPECT_EQ(Find("Fan/Rotor/B1/Loose")->GetTransform()->GetParent(),
            Find("Fan/Rotor/B1")->GetTransform());
  EXPECT_TRUE(IsNear(Find("Fan/Grate")->GetTransform()->GetPosition(), gratePosition));
  // Only the look is reset: the mesh is shown again, but the state stays Detached, and the fan
  // stays broken with it.
  EXPECT_EQ(Blade(1).GetState(), BladeState::Detached);
  EXPECT_TRUE(fan->IsBroken());
}

// The entrance in the garden: two door halves, their targets and the load of the labs.
constexpr char kEntrance[] = R"(
  {"name": "To the labs", "components": {"LoadMilestoneAction": {"_milestone": "_105_Lab_PreUpload"}}},
  {"name": "Blocker", "active": false},
  {"name": "Top", "position": [0, 2, 10]}, {"name": "Bottom", "position": [0, 0, 10]},
  {"name": "Top open", "position": [0, 4, 10]}, {"name": "Bottom open", "position": [0, -2, 10]},
  {"name": "Entrance", "components": {"TopiaryToLabSceneLoader": {
    "loadAction": "../To the labs", "doorOpenTime": 0.5, "closeDoorTime": 0.5,
    "backupCollider": "../Blocker", "doorTop": "../Top", "doorBottom": "../Bottom",
    "doorTopTarget": "../Top open", "doorBottomTarget": "../Bottom open"}}})";

// The top half travels from y = 2 to 4 and the bottom from 0 to -2, in 0.5 s each way, so 0.6 s
// covers a whole move while 0.2 s catches a close partway.
TEST_F(PlayerTest, AnEntranceDoorOpenedDuringItsCloseClosesAgainLater) {
  BootWith(kEntrance);
  const auto entrance = Find<TopiaryToLabSceneLoader>("Entrance");
  const auto top = [] { return Find("Top")->GetTransform()->GetPosition(); };
  entrance->OpenDoor();
  RunSeconds(0.6f);
  EXPECT_TRUE(IsNear(top(), {0, 4, 10}));
  EXPECT_FALSE(entrance->IsOpeningDoor());

  entrance->CloseDoorBehindPlayer();
  RunSeconds(0.2f);
  entrance->OpenDoor();
  // Opening stops the running close, which then no longer reaches its own end. The flag has to
  // fall at that moment, or the door would still count as closing when the next close is asked
  // for.
  EXPECT_FALSE(entrance->IsClosingDoor()) << "the stopped close lets go of its flag";
  RunSeconds(0.6f);
  EXPECT_TRUE(IsNear(top(), {0, 4, 10}));
  entrance->CloseDoorBehindPlayer();
  RunSeconds(0.6f);
  EXPECT_TRUE(IsNear(top(), {0, 2, 10})) << "the door still shuts";
  EXPECT_TRUE(IsNear(Find("Bottom")->GetTransform()->GetPosition(), {0, 0, 10}));
}

TEST_F(PlayerTest, TheEntranceFadesToBlackAndThenLoadsTheLabsOnce) {
  BootWith(kEntrance);
  const auto entrance = Find<TopiaryToLabSceneLoader>("Entrance");
  const auto load = Find<LoadMilestoneAction>("To the labs");
  entrance->StartLoadLabSequence();
  entrance->StartLoadLabSequence();
  EXPECT_TRUE(Find("Blocker")->IsActiveSelf());
  EXPECT_NE(VPRoomManager::GetInstance()->GetPostProcessStackDebug().find("EnvPostProcess"),
            std::string::npos);
  RunSeconds(0.3f);
  EXPECT_FALSE(load->IsTriggered());
  // A steady fade that stands between 0.4 and 0.8 after 0.3 s reaches 1 between 0.375 s and 0.75
  // s, so the further second allowed below is ample.
  EXPECT_GT(entrance->GetLightLerp(), 0.4f);
  EXPECT_LT(entrance->GetLightLerp(), 0.8f);
  ASSERT_TRUE(RunUntil([&] { return load->IsTriggered(); }, 1.0f));
  // The load waits until the lerp has passed 1, and the value is not clamped there.
  EXPECT_GT(entrance->GetLightLerp(), 1.0f);
}

}  // namespace
}  // namespace vp

#include "game/chapters/topiary/labs/bush_puppet_onboarding_sequence.h"
#include "game/shell/milestones/vp_load_milestone.h"

namespace vp {
namespace {

// Takes the way in from the menu through VPLoadMilestone, where the hub tests above set up kLab by
// hand. The light and the object groups expected here match the _120_Lab_Escape row of the table
// in EachMilestoneSetsUpItsSpawnRootsAndLighting.
TEST_F(PlayerTest, TheLabsAfterTheMergeAreLitClearedOfThePreMergeObjectsAndStartTheLesson) {
  BootToMenu();
  MilestoneManager::Instance->SetMilestone(VPMilestone::_120_Lab_Escape);
  ASSERT_TRUE(RunToEnd(VPLoadMilestone(VPMilestone::_120_Lab_Escape).Execute(), 60.0f));
  // The end of the load is not taken as proof that the labs are shown, so their root is waited for
  // separately, and five more frames pass before the hub is looked at.
  ASSERT_TRUE(RunUntil([] { return Find("Research labs")->IsActiveInHierarchy(); }, 30.0f));
  RunFrames(5);
  EXPECT_EQ(MilestoneManager::CurrentMilestone(), VPMilestone::_120_Lab_Escape);
  EXPECT_FALSE(Find<TopiaryLabSceneController>("Lab hub")->IsPostProcessAdded());
  EXPECT_FALSE(Find("Labs/Pre merge")->IsActiveSelf());
  EXPECT_TRUE(Find("Labs/Post merge")->IsActiveSelf());
  EXPECT_EQ(Find<BushPuppetOnboardingSequence>("Puppet lesson")->playbackState,
            VPScriptedSequence::PlaybackState::Playing);
}

}  // namespace
}  // namespace vp
