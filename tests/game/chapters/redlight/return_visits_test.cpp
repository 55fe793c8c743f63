#include <algorithm>

#include "game/chapters/redlight/compound/rld_zodida_compound_controller.h"
#include "game/chapters/redlight/compound/zodida_upload_sequences.h"
#include "game/chapters/redlight/plaza_destroyed_save_manager.h"
#include "game/mech/hub/vp_mech.h"
#include "game/shell/milestones/milestone_manager.h"
#include "game/shell/milestones/vp_load_milestone.h"
#include "game/shell/save/vp_game_data.h"
#include "game/story/tasks/task_system.h"
#include "game/vehicles/goo_tube/mech_szaduzo.h"
#include "support/player_test.h"

namespace vp {
namespace {

using enum VPMilestone;
using Stage = RLDZodidaCompoundController::ZodidaMileStone;

/// The district loaded by the story at its later milestones, as the phoenix cave and the upload
/// load it.
class ReturnVisitsTest : public PlayerTest {
 protected:
  static void LoadAt(VPMilestone milestone) {
    ASSERT_TRUE(RunToEnd(VPLoadMilestone(milestone).Execute()));
    RunSeconds(1.0f);
    ASSERT_EQ(MilestoneManager::CurrentMilestone(), milestone);
  }
  static Vec3 MechPlace() { return Mech().GetRootPosition(); }
  static Vec3 Place(std::string_view object) { return Find(object)->GetTransform()->GetPosition(); }
};

TEST_F(ReturnVisitsTest, EachLaterVisitShowsItsOwnAreaSpawnAndStage) {
  BootToMenu();
  // The scene stands for the first of its milestones that the story has not passed.
  MilestoneManager::Instance->SetMilestone(_200_PhoenixCave_Return);
  ASSERT_NO_FATAL_FAILURE(LoadAt(_210_PlazaDestroyed_ToZodida));
  const Ref<RLDZodidaCompoundController> compound = FindInScenes<RLDZodidaCompoundController>();
  EXPECT_EQ(compound->CurrMilestone(), Stage::PreUploadZodida);
  EXPECT_TRUE(Find("To Zodida")->IsActiveSelf());
  EXPECT_FALSE(Find("After the upload")->IsActiveSelf());
  EXPECT_LT(Distance(MechPlace(), Place("To Zodida spawn")), 0.5f);
  EXPECT_TRUE(Find("Back with the pack")->IsActiveSelf()) << "the pre-upload visit is armed";
  EXPECT_FALSE(Find("Back after the upload")->IsActiveSelf());
  EXPECT_FALSE(Find("Gate sign")->IsActiveSelf()) << "no bouncer keeps the gate now";

  MilestoneManager::Instance->SetMilestone(_220_Upload_Zodida);
  ASSERT_NO_FATAL_FAILURE(LoadAt(_225_PlazaDestroyed_AfterUploadZodida));
  EXPECT_EQ(FindInScenes<RLDZodidaCompoundController>()->CurrMilestone(), Stage::PostUpload);
  EXPECT_FALSE(Find("To Zodida")->IsActiveSelf());
  EXPECT_TRUE(Find("After the upload")->IsActiveSelf());
  EXPECT_LT(Distance(MechPlace(), Place("After upload spawn")), 0.5f);
  EXPECT_TRUE(Find("Back after the upload")->IsActiveSelf());
  EXPECT_FALSE(Find("Door blocker")->IsActiveSelf()) << "the lobby is open";
  EXPECT_TRUE(VPGameData::ABILITIES->HasElectroPulseGlove());
  // The desk's tube waits for the power; the compound's two wait for the talk after the upload.
  EXPECT_TRUE(Find<MechSzaduzo>("Way out")->isLoocked);
  EXPECT_FALSE(Find<MechSzaduzo>("Tube to the desk")->isLoocked);
}

TEST_F(ReturnVisitsTest, TheTalkWithZodidaStaysDoneOnTheVisitAfterTheFirst) {
  BootToMenu();
  MilestoneManager::Instance->SetMilestone(_130_AutoWalkBush);
  ASSERT_NO_FATAL_FAILURE(LoadAt(_150_PlazaDestroyed_RedLightDistrict));
  EXPECT_TRUE(Find("Vude's")->IsActiveSelf());
  // As the story leaves the record after the first visit: admitted, and Zodida met.
  const auto data = FindInScenes<PlazaDestroyedSaveManager>()->GetData();
  data->ArenaAdmittanceSaveData->savedProgress =
      RLDArenaAdmittanceSaveData::SaveableProgressState::AdmittedToTucson;
  data->QuestlineSaveData->HasMetWithZodida = true;
  VPGameData::SaveToFile();

  // By the boat to the cave, which unloads the district, and back to it later.
  ASSERT_NO_FATAL_FAILURE(LoadAt(_160_PhoenixCave_FirstVisit));
  MilestoneManager::Instance->SetMilestone(_200_PhoenixCave_Return);
  ASSERT_NO_FATAL_FAILURE(LoadAt(_210_PlazaDestroyed_ToZodida));
  EXPECT_FALSE(Find("Vude's")->IsActiveSelf());
  const auto listed = [](AllTaksEnum task) {
    const auto& tasks = TaskSystem::I->GetTodoTasks();
    return std::ranges::find(tasks, task, &TaskSystem::VPTask::myTaskEnum) != tasks.end();
  };
  EXPECT_TRUE(listed(AllTaksEnum::Zodida_Bring_the_fanny_pack));
  EXPECT_FALSE(listed(AllTaksEnum::PlazaDestroyed_Speak_with_Zodida));
}

// Coming back to the first visit after the meeting, from the hotel or a Continue, the talk with
// Zodida stays done and her errand stays listed.
TEST_F(ReturnVisitsTest, TheTalkWithZodidaStaysDoneWhenTheFirstVisitComesBack) {
  BootToMenu();
  MilestoneManager::Instance->SetMilestone(_130_AutoWalkBush);
  ASSERT_NO_FATAL_FAILURE(LoadAt(_150_PlazaDestroyed_RedLightDistrict));
  const auto data = FindInScenes<PlazaDestroyedSaveManager>()->GetData();
  data->ArenaAdmittanceSaveData->savedProgress =
      RLDArenaAdmittanceSaveData::SaveableProgressState::AdmittedToTucson;
  data->QuestlineSaveData->HasMetWithZodida = true;
  VPGameData::SaveToFile();

  ASSERT_NO_FATAL_FAILURE(LoadAt(_150_PlazaDestroyed_RedLightDistrict));
  RunSeconds(1.0f);
  const auto listed = [](AllTaksEnum task) {
    const auto& tasks = TaskSystem::I->GetTodoTasks();
    return std::ranges::find(tasks, task, &TaskSystem::VPTask::myTaskEnum) != tasks.end();
  };
  EXPECT_FALSE(listed(AllTaksEnum::PlazaDestroyed_Speak_with_Zodida));
  EXPECT_TRUE(listed(AllTaksEnum::RLD_Find_the_fanny_pack));
}

}  // namespace
}  // namespace vp
