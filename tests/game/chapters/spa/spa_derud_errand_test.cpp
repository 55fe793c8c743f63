/*
 * Plays Derud's errand, his intro, his complaint and the two ice cream trips against a booted hub.
 * The tests stand in for the player: they call the sequences' trigger methods, open the locker
 * through the brain and put objects in the mech's claw, then let game time run. Results are read
 * from the brain's flags and stage, the line a character is saying, the to-do list and the saved
 * checkpoint. The hand-over builds on MeetDerud, which takes the brain to its iceCream stage by
 * way of two locker openings.
 */
#include "engine/animation/animator.h"
#include "engine/physics/rigid_body.h"
#include "game/chapters/spa/derud/derud_errand_sequences.h"
#include "game/chapters/spa/derud/derud_spa_brain.h"
#include "game/chapters/spa/derud/ice_cream.h"
#include "game/chapters/spa/derud/ice_cream_trip_sequences.h"
#include "game/chapters/spa/hub/spa_level_controller.h"
#include "game/chapters/spa/hub/spa_save_manager.h"
#include "game/chapters/spa/lockers/locker_behaviour.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/dialogue/vp_dialogue_playback_instance.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/npc/body/vp_npc.h"
#include "game/objects/object/vp_object.h"
#include "game/story/tasks/task_system.h"
#include "game/tools/claw/claw_manipulator.h"
#include "support/arms_test.h"

namespace vp {
namespace {

using Sequence = SpaLevelController::Sequence;
using State = VPScriptedSequence::PlaybackState;
using Tasks = AllTaksEnum;

// The hub with its saves and Daverud, Derud in his locker, the cart's props and the errand.
constexpr char kErrand[] = R"(
  {"name": "Spa saves", "components": {"SpaSaveManager": {}}},
  {"name": "Spa hub", "components": {"SpaLevelController": {"saveManager": "../Spa saves"}}},
  {"name": "Spa Daverud", "template": "@templates/npc/daverud", "position": [-6, 0, 4]},
  {"name": "Derud's", "template": "@templates/spa/derud", "position": [6, 0, 6]},
  {"name": "Cone", "template": "@templates/spa/ice_cream_cone", "position": [0, 1, 30]},
  {"name": "Scoop", "template": "@templates/spa/ice_cream_scoop", "position": [2, 1, 30]},
  {"name": "Progress", "components": {"SpaSaveProgressor": {"NewActiveSequence": "scrunch"}}},
  {"name": "Pool door", "components": {"Animator": {"stateMachine": "@animation/gate#states"}}},
  {"name": "First trip", "active": false, "components": {"FirstIceCreamSequence": {
    "cb_HSWW_ASMRConversationBeat": "@dialogue/spa_derud#cb_derud_first_trip"}}},
  {"name": "Errand", "components": {"DerudIceCreamSequence": {
    "dg_PRP_Foyer": "@dialogue/spa_derud#derud_foyer",
    "dg_PRP_NoticeLocker1": "@dialogue/spa_derud#derud_notice_1",
    "dg_PRP_NoticeLocker2": "@dialogue/spa_derud#derud_notice_2",
    "dg_DWY_LeaveMeAlone": "@dialogue/spa_derud#derud_leave_me_alone",
    "cb_HSWW_DerudIntroSequence": "@dialogue/spa_derud#cb_derud_intro",
    "dg_PRP_PointUsToExit": "@dialogue/spa_derud#derud_point_exit",
    "dg_DWY_IllHelp": "@dialogue/spa_derud#derud_ill_help",
    "dg_DWY_YouWantOut": "@dialogue/spa_derud#derud_you_want_out",
    "dg_PRP_GoFunzone": "@dialogue/spa_derud#derud_go_funzone",
    "bc_OpenLockerBeforeLeft": "@dialogue/spa_derud#derud_open_locker_barks",
    "cb_HSWW_FirstTripConversationBeat": "@dialogue/spa_derud#cb_derud_first_trip",
    "cb_HSWW_FirstTripConversationBeat_DataEaterWarning": "@dialogue/spa_derud#cb_derud_warning",
    "bc_dwy_NoScoopOnCone": "@dialogue/spa_derud#derud_no_scoop_barks",
    "dg_DWY_RejectNoCone": "@dialogue/spa_derud#derud_reject_no_cone",
    "cb_HSWW_DerudAcceptFlavor": "@dialogue/spa_derud#cb_derud_accept",
    "doorToPool": "../Pool door", "spaSave": "../Progress"}}},
  {"name": "Intro", "components": {"DerudIntroSequence": {
    "dg_PRP_Foyer": "@dialogue/spa_derud#derud_foyer",
    "dg_DWY_LeaveMeAlone": "@dialogue/spa_derud#derud_leave_me_alone",
    "dg_DWY_IllHelp": "@dialogue/spa_derud#derud_ill_help",
    "derudBrain": "../Derud's/Derud", "derud": "../Derud's/Derud", "doorToPool": "../Pool door",
    "FirstIceCreamSequence": "../First trip"}}},
  {"name": "Larvae loose", "active": false},
  {"name": "Second trip", "components": {"SecondIceCreamSequence": {
    "cb_HSWW_ConversationBeat1": "@dialogue/spa_derud#cb_derud_first_trip",
    "cb_HSWW_ConversationBeat2": "@dialogue/spa_derud#cb_derud_warning",
    "LarvaeSequence": "../Larvae loose"}}},
  {"name": "Complaint", "components": {"DerudComplainSequence": {
    "complainConvo": "@dialogue/spa_derud#cb_derud_complain",
    "daverudReactToWall": "@dialogue/spa_derud#derud_react_wall"}}})";

class SpaDerudErrandTest : public ArmsTest {
 protected:
  /// The errand's scene with the mech possessed and its claw on the left arm.
  static void BootErrand() {
    // Possessing the mech also sets up the scene, so it precedes the search for the save manager.
    // The claw has to be on the arm before Hold is used, since Hold places objects relative to it.
    Possess(kErrand);
    ASSERT_TRUE(RunToEnd(Find<SpaSaveManager>("Spa saves")->Load()));
    Hands().SetToolQuickForMechHand(Mech().clawManipulatorTool, Hand::left);
    RunSeconds(0.4f);
    ASSERT_TRUE(SpaLevelController::i->IsInitialized());
  }
  static DerudSpaBrain& Brain() { return *DerudSpaBrain::i; }
  static DerudIceCreamSequence& Errand() { return *Find<DerudIceCreamSequence>("Errand"); }
  static Sequence Checkpoint() { return SpaLevelController::i->CurrentSaveDataSequence(); }
  // Any name other than "Derud" falls through to Daverud's source, so a misspelt name would
  // silently ask Daverud. The string_view makes this a comparison of characters and not of
  // pointers. A missing source for Derud reads as silence.
  static bool Says(const char* character, const char* line) {
    const Ref<VPDialogueSource> source = std::string_view(character) == "Derud"
                                             ? Find<VPDialogueSource>("Derud")
                                             : SpaLevelController::i->daverud->dialogueSource;
    const DialogueInstancePtr now = source ? source->GetCurrentPlayBackInstance() : nullptr;
    return now && now->data && now->data->GetName() == line;
  }
  /// Opens the locker and lets Derud pull it shut again.
  static void OpenLockerOnce() {
    // The two waits need this order. Right after the call the door may not have swung yet, and a
    // wait for "not open" alone could then be met before anything had happened.
    Brain().TryOpenLocker();
    ASSERT_TRUE(RunUntil([] { return Brain().DerudLocker()->IsOpen(); }, 1.0f));
    ASSERT_TRUE(RunUntil([] { return !Brain().DerudLocker()->IsOpen(); }, 3.0f));
  }
  /// In the claw, a little ahead of it.
  static void Hold(VPObject& object) {
    const Transform& claw = *Mech().clawManipulatorTool->GetTransform();
    // With the claw at (0, 1, 0) facing +z, the object lands at (0, 2, 2): two units ahead and one
    // up. It is moved first and then grabbed at its new position, and two frames let the running
    // sequence notice it.
    object.GetTransform()->SetPosition(claw.GetPosition() + claw.GetForward() * 2.0f +
                                       Vec3(0, 1, 0));
    Mech().clawManipulatorTool->Grab(object, object.GetTransform()->GetPosition(), true);
    RunFrames(2);
  }
  /// On the to-do list and not yet done.
  static bool Listed(Tasks task) {
    // Without a task system nothing counts as listed, so a check that a task is gone passes in
    // that case too.
    if (!TaskSystem::I) return false;
    return std::ranges::any_of(TaskSystem::I->GetTodoTasks(), [task](const auto& entry) {
      // An entry can still be in the returned list after it is done, so its state is tested as
      // well: Completed and InCompleteQueue both count as finished.
      return entry && entry->myTaskEnum == task &&
             entry->taskState != TaskSystem::TaskState::Completed &&
             entry->taskState != TaskSystem::TaskState::InCompleteQueue;
    });
  }
  // Counts the running coroutines that belong to one component. A second take started by mistake
  // on the errand shows up here as an extra thread, even when nothing else gives it away.
  static int ThreadsOf(const Component& owner) {
    int count = 0;
    for (const auto& thread : GlobalCoroutineContainer::instance->GetThreads()) {
      if (thread.owner == Ref<Component>(owner)) ++count;
    }
    return count;
  }
  /// Plays the errand from the foyer until Derud has agreed to help.
  static void MeetDerud() {
    // The caller must have booted the scene. On return the errand is still playing, the brain is
    // at the iceCream stage and the player counts as being in the break room.
    ASSERT_TRUE(Errand().TryStartSequence());
    EXPECT_EQ(Checkpoint(), Sequence::derud);
    // The shaking locker is the sign that the foyer line is over, so the player enters the break
    // room only then.
    ASSERT_TRUE(RunUntil([] { return Brain().shakeLocker; }, 4.0f)) << "after the foyer line";
    Errand().PlayerEnteredBreakroom();
    RunFrames(2);
    EXPECT_TRUE(Says("Daverud", "derud_notice_1"));
    OpenLockerOnce();
    // One opening does not win him over; the second follows after a second's pause, and the stage
    // may then take up to 20 s to change, as talk comes in between.
    RunSeconds(1.0f);
    OpenLockerOnce();
    ASSERT_TRUE(RunUntil([] { return Brain().stage == DerudSpaBrain::Stage::iceCream; }, 20.0f));
    EXPECT_FALSE(Brain().shakeLocker);
  }
};

TEST_F(SpaDerudErrandTest, DerudAgreesAfterTwoOpeningsAndTakesOnlyAConeWithAScoop) {
  BootErrand();
  MeetDerud();
  // Searches the log rather than the current line, because the second notice could have come and
  // gone while MeetDerud was running.
  EXPECT_EQ(CountLogged("derud_notice_2"), 0) << "the player tried the locker before it ended";
  RunFrames(2);
  EXPECT_TRUE(Listed(Tasks::Wellness_Bring_IceCream)) << "once he agrees";

  // An opening now starts the little conversation, and later ones bark.
  RunSeconds(2.5f);
  OpenLockerOnce();
  // OpenLockerOnce returns only when the door is shut again, so the second allowed here counts
  // from the closing.
  EXPECT_TRUE(RunUntil([] { return Says("Derud", "derud_you_want_out"); }, 1.0f));

  Errand().PlayerLeftBreakroom();
  RunFrames(2);
  // Leaving the break room is what opens the way to the pool: the door's animator has to be in its
  // Open state within two frames.
  EXPECT_TRUE(Find<Animator>("Pool door")->GetCurrentState().HasName(NameHash("Open")));
  Errand().PlayerEnteredFunzone();
  RunSeconds(22.0f);

  // The hand-over: only in the break room, by the locker, with something in the claw.
  const Ref<IceCream> scoop = Find<IceCream>("Scoop");
  const Ref<IceCreamCone> cone = Find<IceCreamCone>("Cone");
  // At this point the player has left the break room and has not been reported near the locker, so
  // the held scoop must draw no answer.
  Hold(*scoop->GetBaseObjSafe());
  RunSeconds(0.5f);
  EXPECT_FALSE(Says("Derud", "derud_reject_no_cone")) << "not away from the locker";
  Errand().PlayerEnteredBreakroom();
  // The scoop is still in the claw from before. Only the two reports of place are new, which shows
  // that the refusal hangs on them and not on a fresh grab.
  Errand().PlayerNearDerudLocker();
  EXPECT_TRUE(RunUntil([] { return Says("Derud", "derud_reject_no_cone"); }, 1.0f));
  EXPECT_TRUE(Listed(Tasks::Wellness_IceCream_on_cone)) << "a bare scoop asks for a cone";
  Mech().clawManipulatorTool->Drop(false);
  // Parks the scoop out of the way: kinematic, so that it neither falls nor gets pushed, and far
  // from the locker. The kinematic flag has to be taken back before the scoop is used again.
  scoop->GetBaseObjSafe()->rb->SetKinematic(true);
  scoop->GetTransform()->SetPosition({-30, 1, -30});
  RunSeconds(2.5f);

  // An empty cone is taken and thrown back, twice over, and each time only once.
  for (int offer = 0; offer < 3; ++offer) {
    // Taken before the cone is held, so that only threads started by this offer count. If 2 were
    // running, 3 passes and 4 would mean that the cone was taken twice.
    const int before = ThreadsOf(Errand());
    Hold(*cone->GetBaseObjSafe());
    RunFrames(5);
    EXPECT_LE(ThreadsOf(Errand()), before + 1) << "one take at a time, offer " << offer;
    // Either flag falling ends the wait. Talking can outlast a take, so waiting for that flag
    // alone could run into the 6 s limit.
    ASSERT_TRUE(RunUntil([&] { return !Brain().talking || !Brain().wantsDoorOpen; }, 6.0f));
    RunSeconds(3.0f);
    // Empties the claw before the next round, so that each offer begins with a grab of its own.
    Mech().clawManipulatorTool->Drop(false);
    RunFrames(2);
  }
  EXPECT_EQ(Errand().playbackState, State::Playing) << "an empty cone ends nothing";

  scoop->GetBaseObjSafe()->rb->SetKinematic(false);
  // Zeroed just before the attachment, so that the outcome does not depend on cooldown time left
  // over from earlier. The scoop goes on before the cone is held, so Derud is offered the two
  // together.
  scoop->detachCooldown = 0.0f;
  scoop->AttachToCone(cone);
  Hold(*cone->GetBaseObjSafe());
  ASSERT_TRUE(RunUntil([] { return Errand().playbackState == State::FinishedSuccess; }, 10.0f));
  EXPECT_EQ(Checkpoint(), Sequence::scrunch) << "moved on at the clean-up";
  RunFrames(2);
  // Passes whether the task has left the list or is still in it with a finished state.
  EXPECT_FALSE(Listed(Tasks::Wellness_Bring_IceCream)) << "done";
  EXPECT_FALSE(Listed(Tasks::Wellness_IceCream_on_cone));
  EXPECT_TRUE(cone->scoops.empty()) << "eaten";
}

TEST_F(SpaDerudErrandTest, AnAbortedErrandLeavesTheCheckpointAtDerud) {
  BootErrand();
  ASSERT_TRUE(Errand().TryStartSequence());
  RunSeconds(1.0f);
  // An abort ends in its own state, Aborted, and not in FinishedSuccess. The scrunch checkpoint
  // set in the scene is therefore not reached.
  Errand().AbortSequence();
  RunFrames(2);
  EXPECT_EQ(Errand().playbackState, State::Aborted);
  EXPECT_EQ(Checkpoint(), Sequence::derud);
}

TEST_F(SpaDerudErrandTest, TheIntroEndsByStartingTheFirstTripAndTheComplaintStopsAtTheWall) {
  BootErrand();
  DerudIntroSequence& intro = *Find<DerudIntroSequence>("Intro");
  ASSERT_TRUE(intro.TryStartSequence());
  RunSeconds(2.5f);
  // Here the shaking waits for the break room, unlike in the errand, where it begins after the
  // foyer line and before the player enters.
  EXPECT_FALSE(Brain().shakeLocker) << "not before the break room";
  intro.EnteredBreakRoom();
  RunFrames(2);
  EXPECT_TRUE(Brain().shakeLocker);
  OpenLockerOnce();
  RunSeconds(2.5f);
  OpenLockerOnce();
  ASSERT_TRUE(RunUntil([] { return Brain().stage == DerudSpaBrain::Stage::iceCream; }, 10.0f));
  // Derud's consent alone does not start the trip. Its object, inactive in the scene text, is
  // switched on when the player leaves the room, and the intro finishes with it.
  EXPECT_FALSE(Find("First trip")->IsActiveSelf());
  intro.LeftBreakRoom();
  RunFrames(2);
  EXPECT_TRUE(Find("First trip")->IsActiveSelf());
  EXPECT_EQ(intro.playbackState, State::FinishedSuccess);

  DerudComplainSequence& complaint = *Find<DerudComplainSequence>("Complaint");
  ASSERT_TRUE(complaint.TryStartSequence());
  RunSeconds(1.0f);
  complaint.ReactToWall();
  RunFrames(2);
  EXPECT_EQ(complaint.playbackState, State::FinishedSuccess) << "the complaint stops at once";
  // Together with the two frames before it, this reaches just past the 0.25 s delay, so the
  // reaction has begun but has had little time to play.
  RunSeconds(0.3f);
  EXPECT_TRUE(Says("Daverud", "derud_react_wall")) << "0.25 s after the wall";
}

TEST_F(SpaDerudErrandTest, StoppingTheFirstTripEndsItsConversationAndMarksItSeen) {
  BootErrand();
  // The scene keeps this object inactive, and here no intro runs to switch it on. Two frames let
  // its component come alive before the start.
  Find("First trip")->SetActive(true);
  RunFrames(2);
  FirstIceCreamSequence& trip = *Find<FirstIceCreamSequence>("First trip");
  ASSERT_TRUE(trip.TryStartSequence());
  RunSeconds(1.0f);
  EXPECT_TRUE(Says("Daverud", "derud_trip_1"));
  // Stopping differs from aborting: it counts as a success, marks the trip as seen and silences
  // the line that was playing.
  trip.StopSequence();
  RunFrames(2);
  EXPECT_EQ(trip.playbackState, State::FinishedSuccess);
  EXPECT_TRUE(trip.IsSeen());
  EXPECT_FALSE(Says("Daverud", "derud_trip_1"));
}

TEST_F(SpaDerudErrandTest, TheSecondTripLetsTheLarvaeLooseASecondBeforeItsWarning) {
  BootErrand();
  SecondIceCreamSequence& trip = *Find<SecondIceCreamSequence>("Second trip");
  ASSERT_TRUE(trip.TryStartSequence());
  ASSERT_TRUE(RunUntil([] { return Find("Larvae loose")->IsActiveSelf(); }, 10.0f));
  EXPECT_FALSE(Says("Daverud", "derud_warning_1"));
  // Brackets the delay from both sides: still silent 0.9 s after the larvae appear, speaking at
  // about 1.2 s. A warning that came with the larvae, or well after a second, would fail one of
  // the checks.
  RunSeconds(0.9f);
  EXPECT_FALSE(Says("Daverud", "derud_warning_1"));
  RunSeconds(0.3f);
  EXPECT_TRUE(Says("Daverud", "derud_warning_1"));
  trip.StopSequence();
  RunFrames(2);
  EXPECT_EQ(trip.playbackState, State::FinishedSuccess);
  EXPECT_FALSE(Says("Daverud", "derud_warning_1"));
}

}  // namespace
}  // namespace vp
