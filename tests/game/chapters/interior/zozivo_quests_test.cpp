/*
 * Plays the interior quests in the booted mech by setting a milestone and completion flags,
 * placing the player in a room and waiting for the scheduler to act. A quest sequence files a
 * request, the scheduler queues it and later plays it, and the sequence then speaks its lines and
 * sets its completion flag. The tests watch that path through request names, the flags and a
 * record of spoken lines with their times. The memory tests go through the headset instead: its
 * scene must be loaded before it is put on, and the memory's timeline follows whether it is worn.
 */
#include <string>
#include <vector>

#include "game/chapters/interior/bathroom_surprise.h"
#include "game/chapters/interior/interior_quest_manager.h"
#include "game/chapters/interior/interior_sequence_server_room_controller.h"
#include "game/chapters/interior/rezovudov_questboard_interior_sequence.h"
#include "game/chapters/interior/zozivo/daverud_goo_grind_sequence.h"
#include "game/chapters/interior/zozivo/roro_rat.h"
#include "game/chapters/interior/zozivo/zozivo_flashback_timeline_controller.h"
#include "game/chapters/interior/zozivo/zozivo_flashbacks.h"
#include "game/chapters/interior/zozivo/zozivo_goo_stealing_sequence.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/dialogue/vp_dialogue_playback_instance.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/mech/player/vp_player.h"
#include "game/objects/hands/mind_hand_tool.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/milestones/milestone_manager.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/shell/time/vp_time_info.h"
#include "game/story/scheduler/interior_sequence_request.h"
#include "game/story/scheduler/interior_sequence_scheduler.h"
#include "game/tools/shop_vac/shop_vac_tool.h"
#include "game/tools/vacuum_room/tumbler_controls.h"
#include "game/vehicles/wearable/vp_headset.h"
#include "game/vehicles/wearable/vp_headset_manager.h"
#include "support/player_test.h"

namespace vp {
namespace {

using Ability = VPRestrictableAbility;
using Milestone = VPMilestone;

/// The data body in the mech, whose quests are those of its content.
class ZozivoQuestsTest : public PlayerTest {
 protected:
  // Places for the player's root, at floor height in each room.
  static constexpr Vec3 kInBatteryRoom{2.5f, 0.0f, -3.5f};
  static constexpr Vec3 kInServerRoom{-5.5f, 0.0f, 3.0f};
  static constexpr Vec3 kInBathroom{-5.7f, 0.0f, 0.3f};

  void SetUp() override {
    PlayerTest::SetUp();
    // Subscribed before a test boots the game, so that even the earliest lines are recorded, in
    // the order they are spoken.
    VPDialogueSource::onAnyNpcSpeak.Add(ListenerOwner::Forever(), [this](DialogueInstancePtr line) {
      spoken.push_back({line->data->GetName(), VPTimeInfo::Now()});
    });
  }

  // The milestone is set once the mech exists, and the frames after it let the quests react.
  // Completion flags are set by the tests after this call.
  static void Boot(Milestone milestone) {
    BootWith(R"({"name": "Nothing else"})");
    MilestoneManager::Instance->SetMilestone(milestone);
    RunFrames(3);
  }

  static InteriorQuestManager& Quests() { return *InteriorQuestManager::Instance; }
  /// At the warehouse with the goo for the first memory gathered: its headset, out and loading.
  static VPHeadset& OfferTheFirstMemory() {
    Boot(Milestone::_060_RezovudovWellness);
    // These two flags and the milestone are what make the quest manager bring up a flashback
    // sequence, which may take some seconds. The scene is still loading on return, so callers wait
    // for IsSceneLoaded before they put the headset on.
    Quests().SetGooStealingSection3Completed(true);
    Quests().SetGooGrindingSection1Completed(true);
    EXPECT_TRUE(
        RunUntil([] { return static_cast<bool>(Quests().GetCurrentFlashbackSequence()); }, 10.0f));
    VPHeadset& headset = *Find<VPHeadset>("Zozivo headset");
    headset.GetSceneObject()->SetActive(true);
    headset.StartSceneLoad();
    return headset;
  }
  /// Held before the player's face, facing the eyes, and let go there.
  static void PutOn(VPHeadset& headset) {
    // 0.2 m ahead of the head, and turned to look back against the head's forward direction.
    headset.GetTransform()->SetPose(
        VPHeadset::GetPlayerHeadPos() + VPHeadset::GetPlayerHeadForward() * 0.2f,
        Quat::LookRotation(-VPHeadset::GetPlayerHeadForward(), Vec3::Up()));
    headset.AttachToFace(false);
  }
  static InteriorSequenceScheduler& Scheduler() { return *InteriorSequenceScheduler::Find(); }
  static void StandAt(Vec3 place) {
    Root().SetPosition(place);
    // The rooms notice the player as frames run, so a check straight after the move would still
    // see the old place.
    RunFrames(5);
  }
  /// The plaza's interior, its first goo theft done: the right hand takes the goo that waits in
  /// the server room.
  static void GrabGooInTheServerRoom() {
    Boot(Milestone::_020_PlazaMain);
    Quests().SetGooStealingSection1Completed(true);
    const Ref<VPObject> goo = Quests().ServerRoomController()->StealableGooObject();
    ASSERT_TRUE(RunUntil([&] { return goo->GetSceneObject()->IsActiveSelf(); }, 5.0f));
    StandAt(kInServerRoom);
    // The grip stays at 1 after this, so the hand goes on holding until a test sets it to 0.
    Device().SetGrip(Side::Right, 1.0f);
    Player().rightMindHand->Grab(*goo);
  }
  static bool Queued(std::string_view name) { return Scheduler().SequenceWithNameExists(name); }
  static bool Playing(std::string_view name) {
    // Nothing may be playing, so the request is tested before its name is read.
    const auto& playing = Scheduler().GetCurrentlyPlayingRequest();
    return playing && playing->Name == name;
  }

  /// Pause-friendly time at which the line began, or -1.
  float SpokeAt(std::string_view line) const {
    // The first match wins, so a line spoken twice keeps its earlier time. Recorded times are not
    // negative, which lets callers read a value below 0 as "not spoken".
    for (const auto& [name, at] : spoken) {
      if (name == line) return at;
    }
    return -1.0f;
  }

  std::vector<std::pair<std::string, float>> spoken;
};

TEST_F(ZozivoQuestsTest, GooHeldInTheBatteryRoomIsRefusedTwiceThenTakenFromTheHand) {
  Boot(Milestone::_020_PlazaMain);
  Quests().SetGooStealingSection1Completed(true);
  const Ref<VPObject> goo = Quests().ServerRoomController()->StealableGooObject();
  ASSERT_TRUE(RunUntil([&] { return goo->GetSceneObject()->IsActiveSelf(); }, 5.0f))
      << "section 1 makes the server room's goo stealable";
  StandAt(kInServerRoom);
  MindHandTool& hand = *Player().rightMindHand;
  // The player keeps squeezing, whatever Zozivo says.
  Device().SetGrip(Side::Right, 1.0f);
  hand.Grab(*goo);
  RunFrames(2);
  StandAt(kInBatteryRoom);
  ASSERT_TRUE(goo->IsGrabbedByPlayer());
  ASSERT_TRUE(RunUntil([] { return Playing("ZozivoGooStealingSection2"); }, 30.0f));

  // The second refusal is the last of the three lines, so once it is heard the other two can be
  // read from the record.
  ASSERT_TRUE(RunUntil([&] { return SpokeAt("GOOA_e_btr_RefuseGiveGoo2") >= 0.0f; }, 40.0f));
  const float popOut = SpokeAt("GOOA_e_btr_PopOutGrate");
  const float refuse1 = SpokeAt("GOOA_e_btr_RefuseGiveGoo1");
  const float refuse2 = SpokeAt("GOOA_e_btr_RefuseGiveGoo2");
  ASSERT_GE(popOut, 0.0f);
  // The first refusal is due 5 s after the pop-out line, give or take 0.2 s for frames and
  // polling.
  EXPECT_NEAR(refuse1 - popOut, 2.0f + 3.0f, 0.2f) << "the 2 s line, then 3 s of holding";
  EXPECT_NEAR(refuse2 - refuse1, 10.0f, 0.2f);

  RunSeconds(0.1f);
  EXPECT_FALSE(goo->IsGrabbedByPlayer()) << "the hand lets go before the goo flies";
  EXPECT_FALSE(hand.GetGrabbedObject());
  // The grip is still squeezed, so without this flag the hand could take the goo straight back.
  EXPECT_TRUE(goo->ungrabbable);
  ASSERT_TRUE(RunUntil([] { return Quests().GetGooStealingSection2Completed(); }, 60.0f));
  EXPECT_FALSE(goo->GetSceneObject()->IsActiveSelf());
  EXPECT_FALSE(Quests().GetZozivoGooStealingSequence()->RequestInQueueOrPlaying());
  EXPECT_GE(SpokeAt("GOOA_f_btr_InitiateReconstitutionPt2") -
                SpokeAt("GOOA_f_btr_InitiateReconstitutionPt1"),
            2.0f + 12.0f)
      << "the churn lasts 12 s";
}

TEST_F(ZozivoQuestsTest, ABeatDroppedFromTheQueueWithoutItsCallbacksIsOfferedAgain) {
  GrabGooInTheServerRoom();
  // The scheduler polls once a second, so the request waits in its queue for a moment first.
  ASSERT_TRUE(RunUntil(
      [] {
        return static_cast<bool>(
            Quests().GetZozivoGooStealingSequence()->RequestInQueueOrPlaying());
      },
      5.0f));
  const auto first = Quests().GetZozivoGooStealingSequence()->RequestInQueueOrPlaying();
  // The test needs the request while it is still queued: clearing the queue would not touch one
  // that already plays.
  ASSERT_FALSE(first->IsPlaying);
  EXPECT_EQ(first->Name, "ZozivoGooStealingSection2");

  // No callback tells the sequence that its request is gone. It has to notice by itself within two
  // frames and file a new one, under the same name but as a different object.
  Scheduler().ForceClearAllQueuedSequences();
  RunFrames(2);
  const auto second = Quests().GetZozivoGooStealingSequence()->RequestInQueueOrPlaying();
  ASSERT_TRUE(second);
  EXPECT_NE(second, first);
  EXPECT_TRUE(Queued("ZozivoGooStealingSection2"));
}

TEST_F(ZozivoQuestsTest, FlashbackOneNeedsMoreThanAHundredAndTwentyFiveGooInsideTheMech) {
  Boot(Milestone::_060_RezovudovWellness);
  Quests().SetGooStealingSection1Completed(true);
  Quests().SetGooStealingSection2Completed(true);
  Quests().SetGooStealingSection3Completed(true);
  Quests().SetGooGrindingSection1Completed(true);
  Quests().SetGooGrindingSection2Completed(true);
  // The requirement counts from the total at the last flashback. At 125 above it nothing may be
  // requested; the single unit added further down makes 126 and passes.
  Duzu9000::i->SetCollectedGoo(Quests().GetTotalGooCollectedWhenLastFlashbackCompleted() + 125.0f);
  RunSeconds(2.0f);
  ASSERT_TRUE(
      RunUntil([] { return static_cast<bool>(Quests().GetCurrentFlashbackSequence()); }, 10.0f));
  RunSeconds(1.0f);
  EXPECT_EQ(Quests().GetCurrentFlashback(), InteriorQuestManager::CurrentFlashback::Automatic);
  EXPECT_FALSE(Quests().CurrentRequestInQueueOrPlaying())
      << "exactly the requirement is not enough";

  // Daverud's grinding lesson comes first, however much goo there is.
  const auto grinding = std::make_shared<InteriorSequenceRequest>(
      "DaverudGooGrindingSection2Reminder", 10000.0f, std::vector<Roommate>{}, [] {}, [] {});
  // The blocker keeps requests waiting in the queue, so the lesson does not start and the
  // flashback can still be found queued at the end. It is removed with the same transform that
  // added it.
  Scheduler().AddSequenceBlocker(Quests().GetTransform());
  Scheduler().RequestInteriorSequence(grinding);
  Duzu9000::i->SetCollectedGoo(Duzu9000::i->GetCollectedGoo() + 1.0f);
  RunFrames(3);
  EXPECT_FALSE(Quests().CurrentRequestInQueueOrPlaying());

  // The goo is already sufficient by now, so withdrawing the lesson is the one change that lets
  // the flashback through.
  Scheduler().WithdrawRequest(grinding);
  RunFrames(3);
  ASSERT_TRUE(Quests().CurrentRequestInQueueOrPlaying());
  EXPECT_EQ(Quests().CurrentRequestInQueueOrPlaying()->Name, "ZozivoFlashback1");
  EXPECT_TRUE(Queued("ZozivoFlashback1"));
  Scheduler().RemoveSequenceBlocker(Quests().GetTransform());
}

TEST_F(ZozivoQuestsTest, AtTheLabDaverudsFirstLessonIsForcedAndTheMechStaysPut) {
  Boot(Milestone::_105_Lab_PreUpload);
  const Ref<DaverudGooGrindSequence> grinding = Quests().GetDaverudGooGrindSequence();
  ASSERT_TRUE(grinding);
  ASSERT_TRUE(RunUntil([] { return Playing("DaverudGooGrindingSection1"); }, 30.0f));
  RunFrames(3);
  EXPECT_TRUE(grinding->isInForcedMode);
  VPAbilityPermission& permission = VPAbilityPermission::Instance();
  // All that would move the mech, leave the view or hurt the mech is off, while teleporting in the
  // data body stays allowed.
  for (const Ability ability :
       {Ability::MechThrottle, Ability::MechTurnPulleys, Ability::MechArmLevers, Ability::MechJump,
        Ability::SwapPerspective, Ability::TakeMechDamage}) {
    EXPECT_FALSE(permission.Permitted(ability)) << static_cast<int>(ability);
  }
  EXPECT_TRUE(permission.Permitted(Ability::DataTeleport));
  const Ref<Transform> serverSpot = Quests().ServerRoomController()->PlayerMoveTargetServerRoom();
  // Heights are set to 0 on both sides, so the distance is measured in plan and a difference in
  // floor height does not count.
  EXPECT_LT(Distance(Root().GetPosition().WithY(0.0f), serverSpot->GetPosition().WithY(0.0f)), 0.5f)
      << "the player is brought to the server room";
  // The player vacuums nothing in this test, so the forced lesson must fill the tumbler itself.
  ASSERT_TRUE(RunUntil([] { return TumblerControls::Instance()->IsEnoughInTumbler(); }, 30.0f))
      << "the tumbler is filled for the lesson that follows";
  EXPECT_TRUE(grinding->HasVacuumedEnoughStuff());
}

TEST_F(ZozivoQuestsTest, TheQuestboardMeetingPlaysOnlyAtTheTopiaryStartAndHoldsTheMech) {
  Boot(Milestone::_090_PlazaDestroyed_BeforeTopiary);
  const Ref<RezovudovQuestboardInteriorSequence> meeting =
      Find<RezovudovQuestboardInteriorSequence>("Interior quests/Questboard meeting");
  // The meeting object exists at this milestone too, so two quiet seconds show that it is the
  // milestone that holds it back.
  RunSeconds(2.0f);
  EXPECT_FALSE(meeting->RequestInQueueOrPlaying());

  MilestoneManager::Instance->SetMilestone(Milestone::_100_Topiary_PreUpload);
  ASSERT_TRUE(RunUntil([] { return Playing("RezovudovQuestboardInteriorSequence"); }, 30.0f));
  RunFrames(2);
  EXPECT_FALSE(VPAbilityPermission::Instance().Permitted(Ability::MechThrottle));
  // A player who never looks at the board hears the rest after 15 s.
  const float started = VPTimeInfo::Now();
  ASSERT_TRUE(RunUntil([] { return Quests().GetRezovudovQuestboardSequenceCompleted(); }, 30.0f));
  EXPECT_GE(VPTimeInfo::Now() - started, 15.0f);
  // The completion flag does not mean that the request has ended. The throttle is given back with
  // the end of the request, so that is awaited before the permission is read.
  ASSERT_TRUE(RunUntil([&] { return !meeting->RequestInQueueOrPlaying(); }, 30.0f));
  EXPECT_TRUE(VPAbilityPermission::Instance().Permitted(Ability::MechThrottle));
}

TEST_F(ZozivoQuestsTest, TheFirstMemoryPlaysOnlyWhileItsHeadsetIsWornAndGlitchesOutAtItsEnd) {
  VPHeadset& headset = OfferTheFirstMemory();
  ASSERT_TRUE(RunUntil([&] { return headset.IsSceneLoaded(); }, 5.0f));
  PutOn(headset);
  // A controller enters Instances when it wakes, and the newest is at the back.
  ASSERT_TRUE(RunUntil([] { return !ZozivoFlashbackTimelineController::Instances.empty(); }, 5.0f));
  const Ref<ZozivoFlashbackTimelineController> memory =
      ZozivoFlashbackTimelineController::Instances.back();
  EXPECT_EQ(memory->GetCurrentSequence(), "1");
  // Being awake is not enough: the timeline runs once the controller counts its headset as the top
  // one, so the two seconds are measured from there.
  ASSERT_TRUE(RunUntil([&] { return memory->IsTopHeadset(); }, 3.0f));
  RunSeconds(2.0f);
  const float worn = memory->GetCurrentTimelineTime();
  EXPECT_GT(worn, 1.9f);

  VPGlobals::I->headsetManager->RemoveAllHeadsets();
  // The controller learns of the removal while frames run, so the time is read after it has, and
  // must then stay exactly the same.
  ASSERT_TRUE(RunUntil([&] { return !memory->IsTopHeadset(); }, 3.0f));
  const float off = memory->GetCurrentTimelineTime();
  RunSeconds(2.0f);
  EXPECT_EQ(memory->GetCurrentTimelineTime(), off) << "it waits while the headset is off";

  PutOn(headset);
  ASSERT_TRUE(RunUntil([&] { return memory->IsTopHeadset(); }, 3.0f));
  EXPECT_NEAR(memory->GetCurrentTimelineTime(), off, 0.1f) << "and goes on from where it was";

  const float finish = memory->TimeWhenFinishedSequence1Seconds();
  ASSERT_TRUE(RunUntil([&] { return memory->GetCurrentTimelineTime() > finish - 1.5f; }, 30.0f));
  // With 1.5 s of the last 3 s left, the value is 1.5 / 3 = 0.5. The tolerance of 0.05 allows for
  // 0.15 s of timeline, as the wait ends on the first frame past the mark.
  EXPECT_NEAR(memory->GetKickOutValue(), 0.5f, 0.05f) << "the last three seconds glitch out";
  EXPECT_EQ(memory->glitchFxOverallValue(), memory->GetKickOutValue());
  // The reference may be empty once the memory is gone, so it is tested before IsEnabled is called
  // through it.
  ASSERT_TRUE(RunUntil([&] { return !memory || !memory->IsEnabled(); }, 3.0f))
      << "the memory ends at its finish time";
}

TEST_F(ZozivoQuestsTest, AMemoryThatWakesUnderAHeadsetAlreadyWornStillPlays) {
  VPHeadset& headset = OfferTheFirstMemory();
  ASSERT_TRUE(RunUntil([&] { return headset.IsSceneLoaded(); }, 5.0f));
  // The memory's timeline wakes only after the headset has gone on and been announced.
  const Ref<SceneObject> timeline = Find("Memory/Timeline");
  // Switched off before the headset goes on, so the controller cannot hear the announcement. The
  // empty Instances list below confirms that it has not woken yet.
  timeline->SetActive(false);
  PutOn(headset);
  VPHeadsetManager& headsets = *VPGlobals::I->headsetManager;
  ASSERT_TRUE(RunUntil([&] { return headsets.GetTopHeadset() == &headset; }, 5.0f));
  RunFrames(3);
  ASSERT_TRUE(ZozivoFlashbackTimelineController::Instances.empty());

  timeline->SetActive(true);
  ASSERT_TRUE(RunUntil([] { return !ZozivoFlashbackTimelineController::Instances.empty(); }, 3.0f));
  const Ref<ZozivoFlashbackTimelineController> memory =
      ZozivoFlashbackTimelineController::Instances.back();
  // Checked without further waiting: the controller must look up the top headset as it wakes,
  // since no new announcement will come.
  EXPECT_TRUE(memory->IsTopHeadset()) << "it takes the headset already on as its own";
  RunSeconds(1.0f);
  EXPECT_GT(memory->GetCurrentTimelineTime(), 0.9f);
}

TEST_F(ZozivoQuestsTest, AMemoryStartedOnItsOwnSaysOnceThatItWaitsForItsHeadset) {
  // The level is started directly, with no headset worn to bring it up. After two seconds the
  // notice must have been logged once and not every frame, and no controller may be registered.
  BootToLevel("scenes/SCN_ZozivoFlashback1");
  RunSeconds(2.0f);
  EXPECT_EQ(CountLogged("None of Zozivo's memories is playing, so this one waits"), 1);
  EXPECT_TRUE(ZozivoFlashbackTimelineController::Instances.empty());
}

TEST_F(ZozivoQuestsTest, ZozivoGreetsFromTheToiletAtHalfSizeAtMostEveryHalfMinute) {
  Boot(Milestone::_060_RezovudovWellness);
  const Ref<BathroomSurprise> bathroom = FindInScenes<BathroomSurprise>();
  const Ref<RoroRat> rat = Quests().GetZozivoGooStealingSequence()->RatNpc;
  ASSERT_TRUE(bathroom && rat);
  // Taken before the greeting changes the scale, to compare with both during it and after it.
  const Vec3 size = rat->GetTransform()->GetLocalScale();
  StandAt(kInBathroom);
  EXPECT_FALSE(bathroom->IsGreeting()) << "not in the first half minute of the game";
  // He greets on entry, so the player has to leave and come in again for the next try to count.
  StandAt(kInServerRoom);

  RunSeconds(BathroomSurprise::kSecondsBetweenGreetings);
  StandAt(kInBathroom);
  ASSERT_TRUE(bathroom->IsGreeting());
  EXPECT_EQ(rat->GetTransform()->GetLocalScale().x, size.x * BathroomSurprise::kGreetingScale);
  ASSERT_TRUE(RunUntil([&] { return rat->GetRatState() == RoroRat::RatState::observing; }, 10.0f));
  // The stay is timed from when he is fully out, so the time spent sliding out does not count
  // towards it.
  const float out = VPTimeInfo::Now();
  ASSERT_TRUE(RunUntil([&] { return !bathroom->IsGreeting(); }, 40.0f));
  EXPECT_GE(VPTimeInfo::Now() - out, BathroomSurprise::kStaySeconds);
  EXPECT_EQ(rat->GetRatState(), RoroRat::RatState::hiding);
  // The rat is the same one that the goo theft uses, so a greeting must give him back at his full
  // size.
  EXPECT_EQ(rat->GetTransform()->GetLocalScale(), size);

  StandAt(kInServerRoom);
  StandAt(kInBathroom);
  EXPECT_FALSE(bathroom->IsGreeting()) << "nor again within half a minute of the last";
}

TEST_F(ZozivoQuestsTest, GooLetGoInTheBatteryRoomIsTakenWithoutARefusal) {
  GrabGooInTheServerRoom();
  RunFrames(2);
  StandAt(kInBatteryRoom);
  ASSERT_TRUE(RunUntil([&] { return SpokeAt("GOOA_e_btr_PopOutGrate") >= 0.0f; }, 30.0f));
  // The first refusal comes 5 s after the pop-out line, so letting go here falls before it. The
  // sequence should then take the goo without waiting for a refusal.
  Device().SetGrip(Side::Right, 0.0f);
  RunFrames(3);
  EXPECT_TRUE(Quests().GetZozivoGooStealingSequence()->PlayerLetGoOfHeldGooInsideBatteryRoom());
  ASSERT_TRUE(RunUntil([] { return Quests().GetGooStealingSection2Completed(); }, 60.0f));
  // A value below 0 means that the line was not spoken, even though the section ran to its end.
  EXPECT_LT(SpokeAt("GOOA_e_btr_RefuseGiveGoo1"), 0.0f);
}

}  // namespace
}  // namespace vp
