/*
 * Walks through a phone-like panel whose single method, MessagePopUp, does a different thing at
 * each call, then plays the sequence that uses it. The first call opens the panel, the next four
 * show one notification each, and the sixth closes it and enables the cave exit. The sequence
 * itself ends only once HasLeftCave is called.
 */
#include "game/chapters/hotel/cave/vennpop_sequence_angelica.h"
#include "game/story/sequences/vp_stage_manager.h"
#include "game/story/tasks/task_system.h"
#include "support/game_test.h"

namespace vp {
namespace {

class AngelicaTest : public GameTest {};

TEST_F(AngelicaTest, MessagesOpenThePanelShowEachNotificationThenCloseItAndTheBeatWaitsForTheExit) {
  BootWith(R"({"name": "Angelica", "components": {"VennpopSequenceAngelica": {
      "uiObject": "../AppPanel", "DoorTrigger": "../CaveExit", "leavingTrigger": "../LeaveVolume",
      "angelicasNotifications": ["../AppPanel/N0", "../AppPanel/N1", "../AppPanel/N2",
                                 "../AppPanel/N3"]}}},
    {"name": "AppPanel", "active": false, "children": [{"name": "N0", "active": false},
      {"name": "N1", "active": false}, {"name": "N2", "active": false},
      {"name": "N3", "active": false}]},
    {"name": "CaveExit", "active": false}, {"name": "LeaveVolume"})");
  const auto angelica = Find<VennpopSequenceAngelica>("Angelica");
  angelica->MessagePopUp();
  // Opening and closing are animated, so the scale and the active flag are read after 1.1 s.
  RunSeconds(1.1f);
  EXPECT_TRUE(Find("AppPanel")->IsActiveSelf());
  EXPECT_TRUE(IsNear(Find("AppPanel")->GetTransform()->GetLocalScale(), {2, 2, 2}, 0.1f));
  // Each notification is checked as hidden just before its call, which proves that none appears
  // early.
  for (int i = 0; i < 4; ++i) {
    EXPECT_FALSE(Find(fmt::format("AppPanel/N{}", i))->IsActiveSelf());
    angelica->MessagePopUp();
    EXPECT_TRUE(Find(fmt::format("AppPanel/N{}", i))->IsActiveSelf());
  }
  EXPECT_FALSE(Find("CaveExit")->IsActiveSelf());
  angelica->MessagePopUp();
  RunSeconds(1.1f);
  EXPECT_FALSE(Find("AppPanel")->IsActiveSelf());
  EXPECT_TRUE(Find("CaveExit")->IsActiveSelf());

  ASSERT_TRUE(VPStageManager::Find()->TryStartSequence(angelica));
  RunSeconds(3.0f);
  EXPECT_FALSE(Find("LeaveVolume")->IsActiveSelf());
  ASSERT_FALSE(TaskSystem::I->GetTodoTasks().empty());
  EXPECT_EQ(TaskSystem::I->GetTodoTasks().front()->myTaskEnum,
            AllTaksEnum::Rescue_the_King_of_Phoenix);
  // The task is already listed by now, but that alone must not finish the beat.
  EXPECT_FALSE(angelica->hasPlayedThisSession) << "it nags until the mech has left";
  angelica->HasLeftCave();
  RunFrames(3);
  EXPECT_TRUE(angelica->hasPlayedThisSession);
}

}  // namespace
}  // namespace vp
