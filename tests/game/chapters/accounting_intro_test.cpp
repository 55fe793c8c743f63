/*
 * Tests the scripted accounting sequence from its start to either its forced ending or an abort.
 * The loaded scene holds just the sequence, an enemy trigger and a blocker. While it runs, the
 * sequence itself decides which abilities are permitted, and the tests query it directly.
 */
#include "game/chapters/endgame/climb/accounting_intro_sequence.h"
#include "game/mech/hub/vp_mech.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/story/tasks/task_system.h"
#include "support/player_test.h"

namespace vp {
namespace {

using State = VPScriptedSequence::PlaybackState;

class AccountingIntroTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    BootWith(R"({"name": "Accounting", "components": {"VPScriptedSequenceAccountingIntro": {
      "forceFinishTime": 1, "enemyTrigger": "Enemies:BoxCollider", "obsT": "Blocker"}},
      "children": [{"name": "Enemies", "components": {"BoxCollider": {"isTrigger": true}}}, {"name": "Blocker"}]})");
    intro = Find<VPScriptedSequenceAccountingIntro>("Accounting");
  }

  Ref<VPScriptedSequenceAccountingIntro> intro;
};

TEST_F(AccountingIntroTest, WithoutTheServerRoomTheEndingComesAfterItsTimeAndNothingIsBroken) {
  // The sequence sets both objects while it waits; its ending swaps them, opening the way and
  // arming the trigger.
  EXPECT_FALSE(Find("Accounting/Enemies")->IsActiveSelf());
  EXPECT_TRUE(Find("Accounting/Blocker")->IsActiveSelf());
  ASSERT_TRUE(intro->TryStartSequence(true));
  EXPECT_TRUE(intro->IsPermitted(VPRestrictableAbility::MechThrottle));
  EXPECT_FALSE(intro->IsPermitted(VPRestrictableAbility::TakeMechDamage));
  // The forced finish time is 1 s, so three seconds leave room for the ending itself.
  ASSERT_TRUE(RunUntil([&] { return intro->playbackState == State::FinishedSuccess; }, 3.0f));
  EXPECT_TRUE(intro->HasStartedEnding());
  EXPECT_FALSE(intro->IsMechBroken());
  EXPECT_TRUE(Find("Accounting/Enemies")->IsActiveSelf());
  EXPECT_FALSE(Find("Accounting/Blocker")->IsActiveSelf());
  const auto& todo = TaskSystem::I->GetTodoTasks();
  EXPECT_TRUE(std::ranges::any_of(todo, [](const auto& task) {
    return task->myTaskEnum == TaskSystem::AllTaksEnum::Climb_Climb;
  }));
}

TEST_F(AccountingIntroTest, TheServersBlowOnceAndStopTheMechUntilTheEnd) {
  ASSERT_TRUE(intro->TryStartSequence(true));
  intro->ExplodeServers();
  EXPECT_TRUE(intro->IsMechBroken());
  // The throttle was permitted before the explosion; a broken mech is what takes it away.
  EXPECT_FALSE(intro->IsPermitted(VPRestrictableAbility::MechThrottle));
  intro->ExplodeServers();  // nothing more
  RunSeconds(0.3f);
  // Outside the three rooms of the talk it plays muted.
  EXPECT_FLOAT_EQ(intro->BushZodidaVolumeIn(Mech().MainRoom), 0.0f);
  intro->AbortSequence();
  // Aborting must lift the ban on damage at once, without a frame in between.
  EXPECT_TRUE(VPAbilityPermission::Instance().Permitted(VPRestrictableAbility::TakeMechDamage));
}

}  // namespace
}  // namespace vp
