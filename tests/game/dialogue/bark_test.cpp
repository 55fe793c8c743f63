/*
 * Covers barks, the short lines that cut into or fill gaps in other dialogue, from the container
 * that picks a line to the players, timers and volumes that ask for one. A container's asset holds
 * the rules, an instance holds the progress, and the save can carry that progress on to later
 * instances. Tests read the choice of lines from the last digit of each line's name, and check
 * timing against the playback clock with a little slack. Several tests change the loaded
 * container, so they do it before making the instance that is to follow the new rule.
 */
#include "dialogue_test.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/barks/bark_players.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/barks/vp_hurry_up.h"
#include "game/dialogue/vp_global_event_router.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/rooms/vp_room.h"
#include "game/shell/save/game_data_manager.h"
#include "game/shell/save/vp_game_data.h"
#include "support/sanitized.h"

namespace vp {
namespace {

class BarkTest : public DialogueTest {
 protected:
  /// The last digits of the lines that so many barks say, with "-" for silence.
  static std::string Bark(VPBarkContainerInstance& instance, int count) {
    std::string said;
    for (int i = 0; i < count; ++i) {
      const auto line = instance.PlayAndClearQueue();
      said += line ? line->data->GetName().back() : '-';
      // Stopping the line frees the speaker, so the next round is not turned away by the one
      // before.
      if (line) line->Stop();
    }
    return said;
  }

  const Ref<VPBarkContainer> ouch = Sample<VPBarkContainer>("ouch");
};

TEST_F(BarkTest, WaitsForTheStartPointAndTheLineReturns) {
  // The tour may be cut at 2.0 and goes back to 1.5 afterwards. An interruption asked for at 1.0
  // is therefore returned at once but stays silent for another second.
  const auto tour = Sample("tour")->PlayImmediately();
  RunSeconds(1.0f);
  const auto barks = ouch->MakeInstance();
  const auto answer = barks->TryInterrupt();
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->interruptTime, 2.0f);
  EXPECT_FALSE(answer->IsPlaying());
  EXPECT_FALSE(barks->TryInterrupt()) << "one is scheduled already";

  ASSERT_TRUE(RunUntil([&] { return answer->IsPlaying(); }));
  EXPECT_NEAR(tour->timeOfInterrupt, 2.0f, kSlack);
  ASSERT_TRUE(RunUntil([&] { return tour->IsPlayingClip(); }));
  // The tour repeats the half second before the cut, from 1.5 to 2.0, instead of going on from
  // where it stopped.
  EXPECT_NEAR(tour->GetPlaybackTime(), 1.5f, kSlack);
  EXPECT_FALSE(barks->IsPlaying());
}

TEST_F(BarkTest, AStoppedBarkThatWaitsForItsCutNeverPlays) {
  const auto tour = Sample("tour")->PlayImmediately();
  const auto barks = ouch->MakeInstance();
  barks->TryInterrupt();
  barks->Stop();
  EXPECT_FALSE(barks->IsPlaying());
  // Runs past the cut at 2.0. A bark that had started there would still hold the tour back at 2.5.
  RunSeconds(2.5f);
  EXPECT_TRUE(tour->IsPlayingClip());
}

TEST_F(BarkTest, OrderedBarksContinueAfterAReloadAndStartOverAfterDeath) {
  EXPECT_EQ(Bark(*ouch->MakeInstance(), 2), "12");
  VPGameData::SaveToFile();
  // Drops the progress in memory, so that what the next instance knows must come from the saved
  // file.
  VPGameData::DIALOGUE = nullptr;
  GameDataManager::Initialize();
  const auto barks = ouch->MakeInstance();
  EXPECT_EQ(Bark(*barks, 4), "3232");

  VPGlobalEventRouter::Instance()->Respawn();
  ASSERT_TRUE(RunUntil([&] { return !barks->NeedsReset(); }));
  EXPECT_EQ(barks->orderedIndex, 0);
}

TEST_F(BarkTest, RandomBarksNeverRepeatAndSurviveAFullMask) {
  ouch->fireMode = VPBarkContainer::FireMode::Random;
  ouch->shouldLoop = false;
  // Without looping, three lines answer three barks in some order, and the fourth bark is silent.
  EXPECT_TRUE(std::ranges::is_permutation(Bark(*ouch->MakeInstance(), 4), std::string("123-")));
  // A new instance shares the record of played lines, so it starts with all of them used up.
  EXPECT_EQ(Bark(*ouch->MakeInstance(), 1), "-");

  // The record is still full here, so looping has to clear it before it can pick anything.
  ouch->shouldLoop = true;
  // Nine barks are three rounds of three lines, so the check for neighbours also covers the last
  // line of one round against the first of the next.
  const std::string said = Bark(*ouch->MakeInstance(), 9);
  EXPECT_EQ(std::ranges::adjacent_find(said), said.end()) << said;
  EXPECT_EQ(said.find('-'), std::string::npos);
}

TEST_F(BarkTest, ARefusedBarkKeepsItsLine) {
  Sample("hello")->defaultInteruptType = InterruptType::Uninterruptable;
  Sample("hello")->PlayImmediately();
  VPBarkContainerInstanceGroup group;
  // The speaker's line refuses interruptions. The second argument overrides that, unless the third
  // asks to leave a busy speaker alone.
  EXPECT_FALSE(group.TryInterrupt(ouch));
  EXPECT_FALSE(group.TryInterrupt(ouch, true, true)) << "the speaker is busy";
  EXPECT_EQ(group.TryInterrupt(ouch, true)->playbackInstance->data, Sample("ouch_1"));
  EXPECT_TRUE(group.IsAnyPlaying());
}

TEST_F(BarkTest, AGroupWithRoomMakesItsFirstInstanceFromThePool) {
  ouch->useSaveLoad = false;  // a first entry in the save takes room of its own
  VPBarkContainerInstanceGroup group;
  group.Reserve(1);
  // The count is checked in builds without sanitizers alone; in the others `taken` has no reader,
  // hence the attribute.
  [[maybe_unused]] const int taken = CountAllocations([&] { group.PreloadBarkInstance(ouch); });
#ifndef VP_TEST_SANITIZED
  EXPECT_EQ(taken, 0);
#endif
  EXPECT_EQ(group.datas, std::vector{ouch});
  // There is one flag for each line, so the flags already have their full size when the first bark
  // is picked.
  EXPECT_EQ(group.datasToInstances.at(ouch)->randomPlayedFlags.size(), ouch->dialogue.size());
}

TEST_F(BarkTest, ASegmentBarksUntilItsConditionHolds) {
  bool isDone = false;
  const float start = Time::Now();
  const RoutineHandle segment = GlobalCoroutineContainer::AddGlobalThread(
      VPBarkExtensions::C_HurryUpSegment(ouch, 1.0f, [&] { return isDone; }, 0.5f));
  ASSERT_TRUE(RunUntil([&] { return razoze->IsPlaying(); }));
  // The wait of 1.0 and the extra delay of 0.5 add up before the first bark.
  EXPECT_NEAR(Time::Now() - start, 1.5f, kSlack);
  isDone = true;
  // Once the condition holds, the segment ends within a few frames and also cuts off the bark that
  // is being said.
  RunFrames(3);
  EXPECT_TRUE(segment.HasFinished());
  EXPECT_FALSE(razoze->IsPlaying());
}

TEST_F(BarkTest, AHurryUpsTimerStandsWhileItSpeaks) {
  const auto hurry = Sample<VPHurryUpDialogueUnit>("hurry")->MakeInstance();
  // The first line is due at 10, so 9.9 must still be silent and the next tenth of a second brings
  // it.
  hurry->Tick(9.9f);
  EXPECT_FALSE(razoze->IsPlaying());
  hurry->AttachToDialogueSource(daverud);
  RunSeconds(1.0f);
  EXPECT_TRUE(daverud->IsPlaying()) << "the source that it is attached to speaks";
  // A second has passed since 9.9, but the timer stopped at 10.0 when the line began; had it gone
  // on, it would read about 10.9.
  EXPECT_NEAR(hurry->timer, 10.0f, kSlack);

  RunSeconds(0.5f);
  // Starts the next line ahead of its time. The second call finds nothing to start, and the unit
  // counts as finished once that line has been spoken to its end.
  EXPECT_TRUE(hurry->PlayNext());
  EXPECT_FALSE(hurry->PlayNext());
  EXPECT_FALSE(hurry->IsFinished());
  RunSeconds(2.1f);
  EXPECT_TRUE(hurry->IsFinished());
}

TEST_F(BarkTest, WiredPlayersBarkInTurnAndOnlyOneResumesFromTheSave) {
  LoadObjects(R"({"name": "Barker", "components": {
    "VPBarkPlayer": {"bark": "@dialogue/welcome#welcome_ouch"},
    "PlayBark": {"barks": {"data": "@dialogue/welcome#welcome_ouch"}}}})");
  // Gives a wired bark a few frames to start, notes its digit, then stops it and waits again so
  // that the speaker is free for the next one.
  const auto hear = [this] {
    RunFrames(3);
    const auto line = razoze->GetCurrentPlayBackInstance();
    if (!line) return '-';
    line->Stop();
    RunFrames(3);
    return line->data->GetName().back();
  };
  Bark(*ouch->MakeInstance(), 1);
  RunFrames(3);
  Find<VPBarkPlayer>("Barker")->PlayBark();
  EXPECT_EQ(hear(), '2');
  Find<VPBarkPlayer>("Barker")->PlayBark();
  EXPECT_EQ(hear(), '3');
  Find<PlayBark>("Barker")->Bark();
  EXPECT_EQ(hear(), '1');
}

TEST_F(BarkTest, AHurryVolumeKeepsQuietWhileTheMechIsHot) {
  LoadObjects(
      R"({"name": "Waiting room", "components": {"HurryTriggerVolume": {"npcToPlayOff": "Razoze",
    "hurryData": {"_hurryUps": [{"time": 0.2, "_dialogueClip": "@dialogue/welcome#welcome_hurry_1"}]}}}})");
  RunFrames();
  // At a threshold of 0 the mech counts as overheated. The old value is kept, because the second
  // half of the test needs the mech to be cool again.
  const float threshold = std::exchange(Duzu9000::i->overheatingThreshold, 0.0f);
  Find<HurryTriggerVolume>("Waiting room")->PlayerEnter();
  // Twice the 0.2 seconds that the line needs, so the silence comes from the heat and not from the
  // timer.
  RunSeconds(0.4f);
  EXPECT_FALSE(razoze->IsPlaying());
  Duzu9000::i->overheatingThreshold = threshold;
  EXPECT_TRUE(RunUntil([&] { return razoze->IsPlaying(); }, 0.4f));
}

TEST_F(BarkTest, AWiredEventReachesTheRoutersServices) {
  // In the wiring, "@" names an asset or a service and "#" an object in the scene. The room lies
  // 500 away, which leaves the override as the reason for it to become the outside room.
  LoadObjects(
      R"({"name": "Cue room", "template": "@templates/rooms/outside_room", "position": [500, 0, 0]},
    {"name": "Cue", "components": {"MechCollisionTrigger": {
      "OnPlayerEnter": [
        {"target": "@VPGlobalEventRouter", "call": "PlayDialogue", "with": "@dialogue/welcome#welcome_tour"},
        {"target": "@VPGlobalEventRouter", "call": "SetOverrideOutsideRoom", "with": "#Cue room"},
        {"target": "@VPGlobalEventRouter", "call": "StopCombatMusic"}],
      "OnPlayerExit": {"target": "@VPGlobalEventRouter", "call": "ClearOutsideRoomOverride"}}}})");
  const VPRoomManager& rooms = *VPRoomManager::GetInstance();
  Find<MechCollisionTrigger>("Cue")->OnPlayerEnter.Raise();
  RunFrames(2);
  EXPECT_TRUE(razoze->IsPlaying());
  EXPECT_EQ(rooms.currentOutsideRoom, Find<VPRoom>("Cue room"));
  Find<MechCollisionTrigger>("Cue")->OnPlayerExit.Raise();
  RunFrames(2);
  EXPECT_NE(rooms.currentOutsideRoom, Find<VPRoom>("Cue room"));
}

}  // namespace
}  // namespace vp
