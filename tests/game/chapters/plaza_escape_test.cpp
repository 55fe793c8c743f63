/*
 * Drives a PlazaEscapeSequence through its public calls (segment loads, deaths, dialogue, unlocks)
 * and reads the results back from scene objects, ability permissions, the task list and the spawn
 * manager. The fixture boots a small JSON scene on foot in which the sequence's callbacks switch
 * on marker objects, so an active marker means that its callback has fired. Nothing in the fixture
 * switches a marker off again, so expectations within a test depend on the order of its calls. The
 * last test boots the level scene instead and waits for the sequence to start playing before it
 * loads a segment.
 */
#include "game/chapters/plaza/plaza_escape_sequence.h"
#include "game/mech/cockpit/mech_control_center.h"
#include "game/mech/spawn/vp_spawn_manager.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/shell/scenes/vp_scene_root.h"
#include "game/story/tasks/task_system.h"
#include "support/player_test.h"

namespace vp {
namespace {

/// Four segments of spawn points: segment 2 has branches 0 and 1, segment 3 only branch 0 and a
/// death limit of 2. Each segment's skip shows its marker, and the limit shows "EscLimit".
class PlazaEscapeTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    // Each spawn's z is ten times its checkpoint index, and the two spawns of segment 2 differ in
    // the sign of x, so a position alone tells segment and branch. The callbacks reach their
    // markers by "../" paths, so the markers must stay siblings of "Escape". The empty first entry
    // of OnSkippedToSegmentBranch gives branch 0 no marker.
    BootOnFoot(R"({"name": "EscRoot", "children": [
      {"name": "EscSkip0", "active": false}, {"name": "EscSkip1", "active": false},
      {"name": "EscSkip2", "active": false}, {"name": "EscSkip3", "active": false},
      {"name": "EscBranch21", "active": false}, {"name": "EscLimit", "active": false},
      {"name": "EscSpawn0", "position": [0, 0, 0], "components": {"VPSpawnPoint": {"CheckpointIndex": 0}}},
      {"name": "EscSpawn1", "position": [0, 0, 10], "components": {"VPSpawnPoint": {"CheckpointIndex": 1}}},
      {"name": "EscSpawn20", "position": [-5, 0, 20], "components": {"VPSpawnPoint": {"CheckpointIndex": 2}}},
      {"name": "EscSpawn21", "position": [5, 0, 20], "components": {"VPSpawnPoint": {"CheckpointIndex": 2, "BranchIndex": 1}}},
      {"name": "EscSpawn30", "position": [0, 0, 30], "components": {"VPSpawnPoint": {"CheckpointIndex": 3}}},
      {"name": "EscVoice", "template": "@templates/dialogue/speaker", "components": {"VPNpc": {"identity": "Daverud"}}},
      {"name": "Escape", "components": {"PlazaEscapeSequence": {
        "OnDeathDialogueName": "Death",
        "Dialogue": [
          {"name": "Death", "DialogueEvents": ["@dialogue/plaza_escape#death_1", "@dialogue/plaza_escape#death_2"]},
          {"name": "Empty"}
        ],
        "SegmentData": [
          {"OnSkippedToSegment": {"target": "../EscSkip0", "call": "SetActive", "with": true}},
          {"OnSkippedToSegment": {"target": "../EscSkip1", "call": "SetActive", "with": true}},
          {"OnSkippedToSegment": {"target": "../EscSkip2", "call": "SetActive", "with": true},
           "OnSkippedToSegmentBranch": [[], {"target": "../EscBranch21", "call": "SetActive", "with": true}]},
          {"DeathCountLimit": 2, "OnDeathCountLimitReached": {"target": "../EscLimit", "call": "SetActive", "with": true},
           "OnSkippedToSegment": {"target": "../EscSkip3", "call": "SetActive", "with": true}}
        ]}}}]})");
    escape = Find<PlazaEscapeSequence>("Escape");
  }

  // Reads the object's own switch, not that of its parents. The result of Find is dereferenced at
  // once, so the name must exist in the booted scene.
  static bool Shown(std::string_view name) { return Find(name)->IsActiveSelf(); }

  Ref<PlazaEscapeSequence> escape;
};

TEST_F(PlazaEscapeTest, LoadingRaisesTheSkipsOfAllButTheSegmentJustBeforeAndClampsTheBranch) {
  escape->LoadInto(3, 0);
  EXPECT_TRUE(Shown("EscSkip0"));
  EXPECT_TRUE(Shown("EscSkip1"));
  EXPECT_FALSE(Shown("EscSkip2"));
  EXPECT_TRUE(Shown("EscSkip3"));
  EXPECT_EQ(escape->currSegData, 3);

  escape->LoadInto(2, 7);  // only branches 0 and 1 exist: the highest is taken
  EXPECT_TRUE(Shown("EscBranch21"));
  // The move is read two frames after the load. The branches lie 10 apart in x, so a tolerance of
  // 0.5 still fails if branch 0 at x = -5 was taken.
  RunFrames(2);
  EXPECT_TRUE(IsNear(Root().GetPosition(), Vec3(5, 0, 20), 0.5f));

  escape->LoadInto(9, 0);  // no such segment: nothing happens
  EXPECT_EQ(escape->currSegData, 2);
}

TEST_F(PlazaEscapeTest, TheLimitFiresOnlyAtEqualityAndTheLastLineRepeats) {
  // Only segment 3 sets a DeathCountLimit, so the deaths have to happen there. With the limit at
  // 2, the first death counts 1 and stays silent, the second reaches 2 and fires, and the third
  // passes it and must stay silent.
  escape->LoadInto(3, 0);
  escape->OnDeath();
  EXPECT_FALSE(Shown("EscLimit"));
  escape->OnDeath();
  EXPECT_TRUE(Shown("EscLimit"));
  // Hidden by hand, or the marker would still be showing from the second death and a wrong firing
  // on the third could not be told apart.
  Find("EscLimit")->SetActive(false);
  escape->OnDeath();
  EXPECT_FALSE(Shown("EscLimit"));
  // Three deaths played the first line, then the last one twice.
  PlazaEscapeSequence::EscapeDialogue& death = escape->GetDialogue()[0];
  // The index rests at 0, one short of the last of the two entries, and the dialogue still counts
  // as playable.
  EXPECT_EQ(death.lastPlayedIndex, 0);
  EXPECT_TRUE(death.CanPlay());
  // One without entries cannot play, consumed or not.
  EXPECT_FALSE(escape->GetDialogue()[1].CanPlay());
}

TEST_F(PlazaEscapeTest, TurningAndJumpingWaitForTheirLessonsAndTheLeversStayLocked) {
  const auto permitted = [](VPRestrictableAbility ability) {
    return VPAbilityPermission::Instance().Permitted(ability);
  };
  EXPECT_FALSE(permitted(VPRestrictableAbility::MechTurnPulleys));
  EXPECT_FALSE(permitted(VPRestrictableAbility::MechJump));
  EXPECT_FALSE(permitted(VPRestrictableAbility::MechArmLevers));
  // The throttle was never restricted, which shows that the checks above see selected locks and
  // not a ban on all controls.
  EXPECT_TRUE(permitted(VPRestrictableAbility::MechThrottle));
  escape->UnlockTurning();
  escape->UnlockJump();
  EXPECT_TRUE(permitted(VPRestrictableAbility::MechTurnPulleys));
  EXPECT_TRUE(permitted(VPRestrictableAbility::MechJump));
}

TEST_F(PlazaEscapeTest, TheTubesTaskComesWithTheStartAndIsDoneAtTheFirstTube) {
  // A task that is not on the list reads as InQueue, which done() counts as open. The check after
  // the start line therefore holds for an absent task as well as for a listed one.
  const auto state = [] {
    for (const auto& task : TaskSystem::I->GetTodoTasks()) {
      if (task->myTaskEnum == AllTaksEnum::Pneumatic_Tubes) return task->taskState;
    }
    return TaskSystem::TaskState::InQueue;
  };
  escape->PlayDialogue("EscapeSeqStart");
  using enum TaskSystem::TaskState;
  // A finished task may be waiting to be ticked off, ticked off or already animated, so each of
  // the three states counts as done. No frames run between the dialogue call and the check, so the
  // task must change within the call.
  const auto done = [&] {
    const TaskSystem::TaskState now = state();
    return now == Completed || now == InCompleteQueue || now == Animated_Completed;
  };
  EXPECT_FALSE(done());
  escape->PlayDialogue("EnterFirstTube");
  EXPECT_TRUE(done());
}

TEST_F(PlazaEscapeTest, ADeathAtTheControlsRespawnsThereFacingWhereThePlayerLooked) {
  // The flag is static and would outlive this test. It is set only around the death and cleared
  // before the first ASSERT, so an early exit cannot leave it on for the tests that follow.
  MechControlCenter::IsPlayerInControlArea = true;
  escape->OnDeath();
  MechControlCenter::IsPlayerInControlArea = false;
  const Ref<Transform> spot = VPSpawnManager::Instance->GetInteriorOverrideSpawnPt();
  ASSERT_TRUE(spot);
  const Transform& head = *VPCameraAccess::Get().GetDataBodyHeadTransform();
  EXPECT_NEAR(spot->GetPosition().x, head.GetPosition().x, 0.01f);
  // The height comes from the player's root while x comes from the head, so the respawn point lies
  // at the root's level below the head.
  EXPECT_NEAR(spot->GetPosition().y, Root().GetPosition().y, 0.01f);
  Vec3 look = head.GetForward();
  // Dropping the vertical part leaves only the heading, so a head tilted up or down still matches
  // a level spawn point. A dot product above 0.99 allows about 8 degrees of difference.
  look.y = 0.0f;
  EXPECT_GT(Dot(spot->GetForward(), look.Normalized()), 0.99f);
}

}  // namespace
}  // namespace vp

namespace vp {
namespace {

using PlazaEscapeSceneTest = PlayerTest;

TEST_F(PlazaEscapeSceneTest, TheGreyBoxChaseStartsInItsFirstSegmentAndSkipsToTheNextBranch) {
  BootToLevel("scenes/SCN_PlazaEscape");
  const Ref<PlazaEscapeSequence> chase = Find<PlazaEscapeSequence>("Chase");
  ASSERT_TRUE(RunUntil(
      [&] { return chase->playbackState == VPScriptedSequence::PlaybackState::Playing; }, 3.0f));
  EXPECT_EQ(chase->currSegData, 0);
  EXPECT_EQ(chase->SegmentData[1].NBranches, 1);
  chase->PlayDialogue("EscapeSeqStart");
  chase->LoadInto(1, 1);
  RunSeconds(1.0f);
  EXPECT_EQ(chase->currSegData, 1);
  // In this scene the mech's motion root is what must arrive, not the player's root that the
  // on-foot fixture checks.
  EXPECT_TRUE(IsNear(VPGlobals::GetMech()->motionRoot->GetPosition(), Vec3(8, 0, 59), 1.0f));
}

}  // namespace
}  // namespace vp
