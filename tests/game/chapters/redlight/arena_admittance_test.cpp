#include "game/chapters/redlight/arena/arena_admittance_sequence.h"
#include "game/chapters/redlight/plaza_destroyed_save_manager.h"
#include "game/shell/milestones/milestone_manager.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/story/tasks/task_system.h"
#include "support/game_test.h"

namespace vp {
namespace {

using Progress = ArenaAdmittanceSequence::SequenceProgressState;
using Saved = RLDArenaAdmittanceSaveData::SaveableProgressState;
using State = VPScriptedSequence::PlaybackState;

class ArenaAdmittanceTest : public GameTest {
 protected:
  /// An admittance that starts when it is switched on, after the record says `saved`.
  Ref<ArenaAdmittanceSequence> StartWith(Saved saved, std::string_view name) {
    manager->GetData()->ArenaAdmittanceSaveData->savedProgress = saved;
    const auto admittance = Find<ArenaAdmittanceSequence>(fmt::format("Arena/{}", name));
    admittance->onProgress.Add(ListenerOwner::Forever(),
                               [this](Progress progress) { raised.push_back(progress); });
    admittance->GetSceneObject()->SetActive(true);
    RunFrames(1);
    return admittance;
  }

  void SetUp() override {
    std::string admittances;
    for (const char* name : {"A0", "A1", "A2", "A3"}) {
      admittances += fmt::format(
          R"({{"name": "{}", "active": false, "components": {{"ArenaAdmittanceSequence": {{
            "_saveManager": "/Test level/Saves", "larvaeArenaSequence": null,
            "cb_WorminalsFinished": "@dialogue/redlight#cb_WorminalsFinished",
            "cb_PostWinConvo": "@dialogue/redlight#cb_PostWinConvo",
            "bc_NoLarvaeRejection": "@dialogue/redlight#bc_NoLarvaeRejection"}}}}}},)",
          name);
    }
    admittances.pop_back();
    BootWith(R"({"name": "Saves", "components": {"PlazaDestroyedSaveManager": {}}},
                {"name": "Arena", "children": [)" +
             admittances + "]}");
    manager = Find<PlazaDestroyedSaveManager>("Saves");
    MilestoneManager::Instance->SetMilestone(VPMilestone::_150_PlazaDestroyed_RedLightDistrict);
    ASSERT_TRUE(RunToEnd(manager->Load()));
  }

  Ref<PlazaDestroyedSaveManager> manager;
  std::vector<Progress> raised;
};

TEST_F(ArenaAdmittanceTest, EachSavedProgressLoadsItsStateAndSaysSoOnce) {
  struct Case {
    Saved saved;
    const char* name;
    Progress progress;
    bool started;
  };
  for (const Case& c : {Case{Saved::NotStarted, "A0", Progress::None, false},
                        Case{Saved::DeviceBuilt, "A1", Progress::CaptureFirstLarvae, true},
                        Case{Saved::ArenaAdmittedHaventWon, "A2", Progress::GotIntoArena, true},
                        Case{Saved::AdmittedToTucson, "A3", Progress::AdmittedToTucson, false}}) {
    SCOPED_TRACE(c.name);
    raised.clear();
    const auto admittance = StartWith(c.saved, c.name);
    EXPECT_EQ(admittance->GetProgress(), c.progress);
    EXPECT_EQ(raised, std::vector{c.progress});
    EXPECT_EQ(admittance->playbackState == State::Playing, c.started);
    EXPECT_EQ(admittance->AreRoommatesFollowing(), c.saved == Saved::ArenaAdmittedHaventWon);
    EXPECT_EQ(admittance->ArePrerequisitesMet(), c.saved != Saved::AdmittedToTucson);
    admittance->GetSceneObject()->SetActive(false);
  }
}

TEST_F(ArenaAdmittanceTest, ToolsStayTakenUntilTheArenaIsWon) {
  const auto admittance = StartWith(Saved::ArenaAdmittedHaventWon, "A2");
  admittance->DisarmMech();
  const VPAbilityPermission& permissions = VPAbilityPermission::Instance();
  EXPECT_FALSE(permissions.Permitted(VPRestrictableAbility::ChangeToolLeft));
  EXPECT_FALSE(permissions.Permitted(VPRestrictableAbility::ChangeToolRight));
  EXPECT_TRUE(permissions.Permitted(VPRestrictableAbility::MechJump));
  manager->SetTucsonAdmittanceState(Saved::AdmittedToTucson);
  EXPECT_TRUE(admittance->IsDisarmed());
  EXPECT_TRUE(permissions.Permitted(VPRestrictableAbility::ChangeToolLeft));
}

TEST_F(ArenaAdmittanceTest, AWinAdmitsTheMechToTucsonAndSendsItToZodida) {
  const auto admittance = StartWith(Saved::ArenaAdmittedHaventWon, "A2");
  raised.clear();
  ExpectError("LarvaeArenaController");  // this test level has no contest
  admittance->HandleArenaWin();
  EXPECT_EQ(raised, std::vector{Progress::AdmittedToTucson});
  EXPECT_EQ(admittance->GetProgress(), Progress::AdmittedToTucson);
  RunSeconds(2.0f);
}

}  // namespace
}  // namespace vp
