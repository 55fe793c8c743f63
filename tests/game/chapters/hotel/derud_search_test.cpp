/*
 * Follows the search for Derud through two linked sequences: the cry, which sends messages as the
 * mech covers distance, and the found beat, which takes over when debris near Derud is disturbed.
 * The mech is teleported instead of walked, and grabs and deaths are raised as events on the
 * objects, so each test controls exactly what the sequences see. Results are read from the task
 * lists, the notifications and the sequences' playback state.
 */
#include "game/chapters/hotel/cave/derud_search.h"
#include "game/enemies/larvae/body/larvae_body.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/milestones/milestone_manager.h"
#include "game/story/sequences/vp_stage_manager.h"
#include "game/story/tasks/task_system.h"
#include "game/story/wrist/notification_system.h"
#include "game/vehicles/headset/flight/pilotable_headset.h"
#include "support/player_test.h"

namespace vp {
namespace {

using Task = TaskSystem::AllTaksEnum;

// Looks only at the to-do list and ignores the entry's state, so a finished task still waiting to
// be erased counts as listed too.
bool Listed(Task task) {
  for (const auto& entry : TaskSystem::I->GetTodoTasks()) {
    if (entry->myTaskEnum == task) return true;
  }
  return false;
}

/// Archived, or waiting in the list to be erased.
bool Completed(Task task) {
  for (const auto& entry : TaskSystem::I->GetArchivedTasks()) {
    if (entry->myTaskEnum == task) return true;
  }
  for (const auto& entry : TaskSystem::I->GetTodoTasks()) {
    if (entry->myTaskEnum == task && entry->taskState != TaskSystem::TaskState::InList &&
        entry->taskState != TaskSystem::TaskState::InQueue &&
        entry->taskState != TaskSystem::TaskState::Animated_Added) {
      return true;
    }
  }
  return false;
}

class DerudSearchTest : public PlayerTest {
 protected:
  static constexpr std::string_view kScene = R"(
    {"name": "Cry", "components": {"RezovudovCryingSequence": {"derudFoundSequence": "../Found",
        "priority": "Medium"}}},
    {"name": "Found", "components": {"DerudFoundSequence": {"debrisInRoom": "../Room",
        "debrisWithDerud": "../NearDerud", "loadObject": "../Headset marker"}}},
    {"name": "Headset marker", "active": false},
    {"name": "Room", "children": [{"name": "R0", "components": {"VPObject": {}}},
      {"name": "R1", "components": {"VPObject": {}}}, {"name": "R2", "components": {"VPObject": {}}},
      {"name": "R3", "components": {"VPObject": {}}}, {"name": "R4", "components": {"VPObject": {}}}]},
    {"name": "NearDerud", "children": [{"name": "D0", "components": {"VPObject": {}}},
      {"name": "D1", "components": {"VPObject": {}}}, {"name": "D2", "components": {"VPObject": {}}}]})";

  // Puts the possessed mech at the origin, so the z values used later are also the distances
  // covered from the start.
  static void Boot() {
    BootWith(kScene);
    Switch().TeleportMechAndBody(Vec3::Zero(), Quat::Identity(), SpawnConfig::PossessingMech);
    RunFrames(2);
  }
  // The two frames let the running sequence notice the new position before the caller checks it.
  static void MoveMechTo(Vec3 position) {
    Switch().TeleportMechAndBody(position, Quat::Identity(), SpawnConfig::PossessingMech);
    RunFrames(2);
  }
  static void DisturbDerudsDebrisThenSitInTheHeadset(bool byLarva);
  // Keeps the list's own order, which lets the caller compare the texts with the sequence's whole
  // list at once.
  static std::vector<std::string> DerudsMessages() {
    std::vector<std::string> texts;
    for (const auto& message : NotificationSystem::instance->_notificationList) {
      if (message->GetIcon() == Notification::Avatar::Derud) texts.push_back(message->GetMessage());
    }
    return texts;
  }
};

TEST_F(DerudSearchTest, DerudWritesOnlyAfterEachStretchOfTheClimbAndAtMostFourTimes) {
  Boot();
  const auto cry = Find<RezovudovCryingSequence>("Cry");
  ASSERT_TRUE(VPStageManager::Find()->TryStartSequence(cry));
  RunSeconds(1.0f);
  EXPECT_TRUE(Listed(Task::RLD_Find_the_fanny_pack));
  EXPECT_TRUE(Listed(Task::Rescue_the_King_of_Phoenix));
  RunSeconds(2.0f);
  EXPECT_EQ(cry->GetMessagesSent(), 0) << "standing still";

  MoveMechTo({0, 0, 24});
  EXPECT_EQ(cry->GetMessagesSent(), 0) << "not 25 m yet";
  MoveMechTo({0, 0, 26});
  EXPECT_EQ(cry->GetMessagesSent(), 1);
  // The first message went out at 26, so the next is due from 51 on: 40 is only 14 further, while
  // 52 is 26 further.
  MoveMechTo({0, 0, 40});
  EXPECT_EQ(cry->GetMessagesSent(), 1) << "measured from where the first was sent";
  MoveMechTo({0, 0, 52});
  EXPECT_EQ(cry->GetMessagesSent(), 2);
  EXPECT_FALSE(Listed(Task::Derud_Ascend_upwards_and_find_Derud));
  MoveMechTo({0, 0, 78});
  EXPECT_EQ(cry->GetMessagesSent(), 3);
  EXPECT_TRUE(Listed(Task::Derud_Ascend_upwards_and_find_Derud)) << "with the third";
  // Each stop is 26 m past the last, enough for a message every time, yet only the one at 104
  // brings the count up, to four.
  for (const float z : {104.0f, 130.0f, 156.0f}) MoveMechTo({0, 0, z});
  EXPECT_EQ(cry->GetMessagesSent(), 4);
  EXPECT_EQ(DerudsMessages(), cry->keepMoving);
  EXPECT_EQ(cry->keepMoving.at(2), "I’m up too high! Get me down NOW");

  // Having sent its last message, the cry is still running and ends only through the found beat.
  EXPECT_FALSE(cry->hasPlayedThisSession);
  Find<VPObject>("NearDerud/D1")->onBecomeGrabbed.Raise();
  RunFrames(3);
  EXPECT_TRUE(Find<DerudFoundSequence>("Found")->IsPlayingOrPaused());
  EXPECT_FALSE(cry->IsPlayingOrPaused()) << "the cry gives way once Derud is found";
}

// The shared body of the grab and larva tests, which differ only in how the debris is disturbed. A
// failed ASSERT leaves just this helper, which is enough because both callers do nothing after it.
void DerudSearchTest::DisturbDerudsDebrisThenSitInTheHeadset(bool byLarva) {
  Boot();
  const auto found = Find<DerudFoundSequence>("Found");
  RunFrames(2);
  EXPECT_EQ(found->ObjectsInsideRoom().size(), 5u);
  ASSERT_EQ(found->ObjectsNearDerud().size(), 3u);
  EXPECT_EQ(found->playbackState, VPScriptedSequence::PlaybackState::NotPlaying);
  // Both tasks are put on the list first, so that the beat has something to complete when it
  // starts.
  TaskSystem::AddTask(Task::Rescue_the_King_of_Phoenix, TaskSystem::kRestored, 0);
  TaskSystem::AddTask(Task::Derud_Ascend_upwards_and_find_Derud, TaskSystem::kRestored, 1);
  const auto near = Find<VPObject>("NearDerud/D2");
  if (byLarva) {
    LoadObjects(
        R"({"name": "Larva", "template": "@templates/enemies/larva", "position": [8, 0.2, 0]})");
    // The larva is attached to the debris directly, so the test does not depend on it finding its
    // own way there.
    near->AddEnemy(Find<LarvaeBody>("Larva"));
  } else {
    near->onBecomeGrabbed.Raise();
  }
  RunFrames(3);
  EXPECT_TRUE(found->IsPlayingOrPaused()) << "with nothing destroyed";
  EXPECT_TRUE(Find("Headset marker")->IsActiveSelf());
  EXPECT_TRUE(Completed(Task::Rescue_the_King_of_Phoenix));
  EXPECT_TRUE(Completed(Task::Derud_Ascend_upwards_and_find_Derud));
  EXPECT_TRUE(Listed(Task::Derud_merge_with_Derud));

  const auto headset = VPPlayerGlobals::I->pilotableHeadset = Spawn<PilotableHeadset>("Headset");
  // Seating the marker that the beat switched on is what ends the beat.
  headset->AddPassenger(Find("Headset marker")->GetTransform(), true);
  RunFrames(2);
  EXPECT_TRUE(found->hasPlayedThisSession) << "at once, before a headset bark";
  VPPlayerGlobals::I->pilotableHeadset = nullptr;

  // The same event that can start the beat is raised again, and now hasPlayedThisSession is
  // already set.
  near->onBecomeGrabbed.Raise();
  RunFrames(2);
  EXPECT_FALSE(found->IsPlayingOrPaused()) << "once played, it never starts again";
}

TEST_F(DerudSearchTest, TheHeapOnTheWayUpToDerudListsTheFannyPackAndTheKingAtTheTop) {
  // The to-do list is made anew with each level; the heap comes between the cave, where Angelica
  // has just said that the king went up the heap, and the ruins where Rezovudov cries.
  BootToLevel("scenes/SCN_TheHeap");
  ASSERT_EQ(MilestoneManager::CurrentMilestone(), VPMilestone::_165_TheHeap_BackToRezovudov);
  RunFrames(2);
  const auto& todo = TaskSystem::I->GetTodoTasks();
  // The size is asserted first because the next lines index the list, and they check the order as
  // well as the presence of the two tasks.
  ASSERT_GE(todo.size(), 2u);
  EXPECT_EQ(todo[0]->myTaskEnum, Task::RLD_Find_the_fanny_pack);
  EXPECT_EQ(todo[1]->myTaskEnum, Task::Rescue_the_King_of_Phoenix);
}

TEST_F(DerudSearchTest, GrabbingDerudsDebrisStartsTheFoundBeatWhichEndsInTheHeadset) {
  DisturbDerudsDebrisThenSitInTheHeadset(false);
}

TEST_F(DerudSearchTest, ALarvaInfestingDerudsDebrisStartsTheFoundBeatToo) {
  DisturbDerudsDebrisThenSitInTheHeadset(true);
}

TEST_F(DerudSearchTest, WreckingAllButOneOfTheRoomsDebrisTellsThePlayerOnce) {
  Boot();
  const auto found = Find<DerudFoundSequence>("Found");
  RunFrames(2);
  // Raises the death event without destroying the object, so only the sequence's own listener and
  // count are exercised.
  const auto die = [](std::string_view path) {
    const auto object = Find<VPObject>(path);
    object->onDie.Raise(*object);
  };
  die("Room/R0");
  die("NearDerud/D0");
  die("Room/R1");
  EXPECT_FALSE(found->HasToldToPickDerud()) << "deaths near Derud count too";
  // The fourth death, three in the room and one near Derud, reaches the threshold: one less than
  // the room's five objects.
  die("Room/R2");
  EXPECT_TRUE(found->HasToldToPickDerud());
  EXPECT_EQ(found->GetDestroyedCount(), 4);
  die("Room/R3");
  EXPECT_EQ(found->GetDestroyedCount(), 5);
  EXPECT_EQ(found->playbackState, VPScriptedSequence::PlaybackState::NotPlaying)
      << "destroying does not start the beat";
}

}  // namespace
}  // namespace vp
