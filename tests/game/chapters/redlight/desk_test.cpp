/*
 * Drives the security desk, its ticket talk and its task hand-out from small JSON scenes, and once
 * from the real district level. The tests mostly raise trigger and grab events by hand, run
 * simulated time, and then read the playback state, door, trigger objects and task list. The scene
 * in kDesk is booted alone for the talk itself and nested under a manager for the load tests, so
 * its object paths differ between the two. The manager tests pass in the milestone and save record
 * before activating the desk, because its task routine runs once the object is active.
 */
#include <algorithm>
#include <string>

#include "engine/ui/text.h"
#include "game/chapters/redlight/desk/now_serving.h"
#include "game/chapters/redlight/desk/security_desk_manager.h"
#include "game/chapters/redlight/desk/take_a_number_vavira_sequence.h"
#include "game/chapters/redlight/district_test_support.h"
#include "game/dialogue/actions/vp_dialogue_action.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/objects/behaviors/vp_ticker_dispenser.h"
#include "game/objects/doors/sliding_door.h"
#include "game/objects/object/vp_object.h"
#include "game/story/tasks/task_system.h"
#include "support/player_test.h"

namespace vp {
namespace {

using State = VPScriptedSequence::PlaybackState;

// Vavira's desk with her take-a-number talk, its tickets, door, counter and triggers.
constexpr const char* kDesk =
    R"({"name": "Desk", "components": {"TakeANumberVaviraSequence": {
        "vavira": "Vavira", "vaviraController": "Vavira", "mainConversation": "@dialogue/redlight#vav_take_number",
        "exitEarly": "@dialogue/redlight#vav_exit_early", "grabbedTicket": "@dialogue/redlight#vav_grabbed_ticket",
        "bark_RespectSystem": "@dialogue/redlight#vav_respect_system", "bark_walkOut": "@dialogue/redlight#vav_walk_out",
        "ticketDisp": "Dispenser", "door": "Door", "nowServing": "Serving", "enterTrigger": "Enter",
        "exitTrigger": "Exit", "turnOffExit": false, "nozodidaSequence": "No Zodida"}},
      "children": [
        {"name": "Vavira", "template": "@templates/npc/character", "components": {
           "VPNpc": {"identity": "Vavira"}, "VaviraContoller": {}}},
        {"name": "Dispenser", "components": {"VPTickerDispenser": {"vPObjects": ["T1", "T2"], "spawnPoint": "."}},
         "children": [
           {"name": "T1", "template": "@templates/objects/crate", "components": {"Text": {}, "VPTicket": {"number": "."}}},
           {"name": "T2", "template": "@templates/objects/crate", "components": {"Text": {}, "VPTicket": {"number": "."}}}]},
        {"name": "Door", "components": {"SlidingDoor": {"doorIsLocked": true, "mechTrigger": "Trigger"}},
         "children": [{"name": "Trigger", "components": {"MechCollisionTrigger": {}}}]},
        {"name": "Serving", "components": {"Text": {}, "NowServing": {"number": ".", "waitTimeChangeNumber": [1, 2], "servingRange": [40, 41]}}},
        {"name": "Enter", "components": {"MechCollisionTrigger": {}}},
        {"name": "Exit", "components": {"MechCollisionTrigger": {"primaryEventType": "OnPlayerExit"}}},
        {"name": "No Zodida", "active": false}]})";

// Boots kDesk alone, with no mech in it. The triggers there have no colliders, so the helpers
// below stand in for the mech by raising the events directly.
class DeskTest : public GameTest {
 protected:
  void SetUp() override {
    BootWith(kDesk);
    desk = Find<TakeANumberVaviraSequence>("Desk");
    door = Find<SlidingDoor>("Desk/Door");
  }

  void Enter() { Find<MechCollisionTrigger>("Desk/Enter")->OnPlayerEnter.Raise(); }
  void Leave() { Find<MechCollisionTrigger>("Desk/Exit")->OnPlayerExit.Raise(); }
  // Raises the event on T1 whichever ticket is meant. Raising it again counts as one more number
  // taken, so repeated calls stand for several tickets.
  void GrabTicket() { Find<VPObject>("Desk/Dispenser/T1")->onBecomeGrabbed.Raise(); }
  // The sequence keeps its current conversation in one member, so the name tells the main talk
  // from the ticket talk that replaces it. The name compared is the part after the # in the
  // scene's dialogue reference. The null check comes first so the helper can be called when there
  // is no conversation instance.
  bool Playing(std::string_view beat) const {
    return desk->mainConvoInstance && desk->mainConvoInstance->IsPlaying() &&
           desk->mainConvoInstance->data->GetName() == beat;
  }

  Ref<TakeANumberVaviraSequence> desk;
  Ref<SlidingDoor> door;
};

TEST_F(DeskTest, ATicketOpensTheDoorAndLeavingThroughItWakesTheNextTalk) {
  // Crossing the exit before the talk began does not keep it from starting.
  Leave();
  Enter();
  ASSERT_TRUE(RunUntil([&] { return desk->playbackState == State::Playing; }, 0.5f));
  // 40 is the lower end of servingRange in kDesk. It is read as soon as the talk plays, before
  // more time can run and change the number.
  EXPECT_EQ(Find<NowServing>("Desk/Serving")->GetServingNumber(), 40);
  EXPECT_FALSE(Find<VPObject>("Desk/Dispenser/T1")->ungrabbable);
  // Starting the talk leaves the door locked while the ticket can already be taken, so it is the
  // grab that opens the way.
  EXPECT_TRUE(door->IsLocked());

  GrabTicket();
  // No frame runs between the grab and this check, so the unlocking has to happen inside the event
  // itself and not on a later update.
  EXPECT_FALSE(door->IsLocked());
  // Together with the next two checks this brackets the change of talk: not yet playing 2.5 s
  // after the grab, but playing before 3.5 s.
  RunSeconds(2.5f);
  EXPECT_FALSE(Playing("vav_grabbed_ticket"));
  ASSERT_TRUE(RunUntil([&] { return Playing("vav_grabbed_ticket"); }, 1.0f));
  EXPECT_TRUE(desk->HasSwitchedConvo());
  // Four more grabs while the ticket talk plays. With the first one that makes 1 + 4 = 5 numbers
  // taken, and the talk must still run to its end.
  for (int i = 0; i < 4; ++i) GrabTicket();
  EXPECT_EQ(desk->GetNumbersTaken(), 5);
  ASSERT_TRUE(RunUntil([&] { return desk->playbackState == State::FinishedSuccess; }, 15.0f));
  // kDesk does not set turnOffEnter, and the enter trigger is expected to be switched off once the
  // talk is over. The next scene sets it to false.
  EXPECT_FALSE(Find("Desk/Enter")->IsActiveSelf());

  Leave();
  // Brackets the delay after leaving: the next talk's object is still inactive at 39 s and active
  // by 40.5 s.
  RunSeconds(39.0f);
  EXPECT_FALSE(Find("Desk/No Zodida")->IsActiveSelf());
  RunSeconds(1.5f);
  EXPECT_TRUE(Find("Desk/No Zodida")->IsActiveSelf());
}

TEST_F(DeskTest, WalkingOutBeforeTheStopPointCutsTheTalkAndComingBackAsksForATicket) {
  Enter();
  ASSERT_TRUE(RunUntil([&] { return desk->playbackState == State::Playing; }, 0.5f));
  // Unlike the Leave before Enter in the test above, this one comes while the talk is playing, so
  // it counts as walking out. The flag is set at once, but the talk goes on to its stop point
  // before it ends.
  Leave();
  EXPECT_TRUE(desk->HasWalkedOut());
  ASSERT_TRUE(RunUntil([&] { return desk->HasReachedStopPoint(); }, 10.0f));
  ASSERT_TRUE(RunUntil([&] { return desk->playbackState == State::FinishedSuccess; }, 2.0f));
  // A talk that was cut short still ends as FinishedSuccess, so playbackState alone cannot tell
  // whether she was heard out. This flag can.
  EXPECT_FALSE(desk->HasHeardMainConvo());
}

// The ticket taken after the talk, with the mech at the desk: the ticket talk subscribes Vavira's
// actions after the clean-up, and the desk's second talk that follows subscribes them again.
class DeskTicketAfterTalkTest : public PlayerTest {};

TEST_F(DeskTicketAfterTalkTest, TheNextVaviraTalkTakesOverZozivosListener) {
  // The text goes through fmt::format, so literal braces are doubled. The one single pair, in the
  // Enter object, receives kMechTriggerBox, which gives that trigger a real collider for the mech
  // to set off.
  BootWith(fmt::format(
      R"({{"name": "Desk", "active": false, "components": {{"TakeANumberVaviraSequence": {{
        "vavira": "Vavira", "vaviraController": "Vavira", "mainConversation": "@dialogue/redlight#vav_take_number",
        "grabbedTicket": "@dialogue/redlight#vav_grabbed_ticket", "ticketDisp": "Dispenser", "door": "Door",
        "nowServing": "Serving", "enterTrigger": "Enter", "turnOffEnter": false,
        "SecondInternalSequence": "Second", "nozodidaSequence": "No Zodida"}}}},
      "children": [
        {{"name": "Vavira", "template": "@templates/npc/character", "components": {{
           "VPNpc": {{"identity": "Vavira"}}, "VaviraContoller": {{}}}}}},
        {{"name": "Second", "components": {{"BaseVaviraSequence": {{"vavira": "../Vavira",
           "vaviraController": "../Vavira", "mainConversation": "@dialogue/redlight#vav_no_zodida"}}}}}},
        {{"name": "Dispenser", "components": {{"VPTickerDispenser": {{"vPObjects": ["T1"], "spawnPoint": "."}}}},
         "children": [
           {{"name": "T1", "template": "@templates/objects/crate", "components": {{"Text": {{}}, "VPTicket": {{"number": "."}}}}}}]}},
        {{"name": "Door", "components": {{"SlidingDoor": {{"doorIsLocked": true, "mechTrigger": "Trigger"}}}},
         "children": [{{"name": "Trigger", "components": {{"MechCollisionTrigger": {{}}}}}}]}},
        {{"name": "Serving", "components": {{"Text": {{}}, "NowServing": {{"number": ".", "waitTimeChangeNumber": [1, 2], "servingRange": [40, 41]}}}}}},
        {{"name": "Enter", {}}},
        {{"name": "No Zodida", "active": false}}]}})",
      kMechTriggerBox));
  // The mech is placed while the desk is still inactive, so it is already standing there when the
  // sequence and its enter trigger wake. No enter event is raised by hand in this test.
  Switch().TeleportMechAndBody(Vec3::Zero(), Quat::Identity(), SpawnConfig::DataBodyInMech);
  Find("Desk")->SetActive(true);
  const auto desk = Find<TakeANumberVaviraSequence>("Desk");
  const auto second = Find<BaseVaviraSequence>("Desk/Second");
  // The ticket must be grabbed after the main talk has been heard. Grabbing it earlier would take
  // the path of the first desk test instead.
  ASSERT_TRUE(RunUntil([&] { return desk->HasHeardMainConvo(); }, 15.0f));
  Find<VPObject>("Desk/Dispenser/T1")->onBecomeGrabbed.Raise();
  // The 35 s allowed next cover the 20 s pause and up to 15 s of ticket talk.
  ASSERT_TRUE(RunUntil([&] { return desk->HasSwitchedConvo(); }, 5.0f));
  // The second talk starts 20 s after the ticket talk; a second global listener is an error line.
  ASSERT_TRUE(RunUntil([&] { return second->playbackState == State::Playing; }, 35.0f));
  // Builds the action by hand and sends it through Vavira's own dialogue source, so the test need
  // not wait for a line that carries it. The second sequence, now the one listening, must then
  // finish within 10 s.
  VPDialogueAction zozivo;
  zozivo.outputType = VPDialogueAction::OutputType::CustomString;
  zozivo.functionName = "RLDNPC_ZozivoInterrupt_Security";
  zozivo.float1 = 1.0f;
  Find<VPDialogueSource>("Desk/Vavira")->ManuallyTriggerDialogueAction(zozivo);
  ASSERT_TRUE(RunUntil([&] { return second->playbackState == State::FinishedSuccess; }, 10.0f));
}

TEST_F(DeskTest, VaviraAsksForANumberOnlyWhileHerDoorIsLocked) {
  // The door is open once a number is taken, or on a visit after the one where her talk was heard.
  const auto vavira = Find<VPDialogueSource>("Desk/Vavira");
  // Enter is not raised here, so the main talk has not begun and the locked state is what differs
  // between the two passes.
  for (const bool locked : {true, false}) {
    door->SetLocked(locked);
    Leave();
    RunFrames(3);
    EXPECT_EQ(vavira->IsPlaying(), locked) << "locked " << locked;
    // Clears what the locked pass started. A line still playing or queued would make the unlocked
    // pass find her speaking.
    vavira->StopAndRemoveAllDialogueFromQueue();
    RunFrames(3);
  }
}

class DeskTicketsTest : public GameTest {};

/// At the district's desk each ticket has its number printed on its face, nearly as large as the
/// ticket, where the number stood many metres high round the small cube and hung mirrored over the
/// street when the carried ticket was seen from behind.
TEST_F(DeskTicketsTest, EachTicketsNumberIsPrintedOnItsFace) {
  BootToLevel("scenes/SCN_District");
  RunSeconds(0.5f);
  const std::vector<Ref<VPTicket>> tickets = FindAllInScenes<VPTicket>();
  // The count is asserted before the loop, since with an empty list the loop would pass without
  // checking a ticket.
  ASSERT_EQ(tickets.size(), 5u);
  for (const Ref<VPTicket>& ticket : tickets) {
    const Ref<Transform> look = ticket->GetTransform()->FindChild("Look");
    ASSERT_TRUE(look) << ticket->GetName();
    // The world scale of the Look child stands for the ticket's size, which includes the scaling
    // of its parents.
    const Vec3 size = look->GetLossyScale();
    const Text& number = *ticket->number;
    EXPECT_FALSE(number.GetText().empty()) << ticket->GetName();
    // Font size times world scale gives the height in world units, comparable with size.y. For a
    // Look 0.1 high, the number must be taller than 0.04 and shorter than 0.1.
    const float height = number.GetFontSize() * number.GetTransform()->GetLossyScale().y;
    EXPECT_LT(height, size.y) << ticket->GetName();
    EXPECT_GT(height, 0.4f * size.y) << ticket->GetName() << ": legible";
    // In the Look's own space a unit cube reaches from -0.5 to 0.5, so z below -0.5 lies just
    // outside its negative z face, however the ticket is turned or scaled.
    const Vec3 at = look->InverseTransformPoint(number.GetTransform()->GetPosition());
    EXPECT_LT(at.z, -0.5f) << ticket->GetName() << ": on the face, outside the ticket";
  }
}

class DeskManagerTest : public GameTest {};

TEST_F(DeskManagerTest, HearingTheFirstVisitIsToldToTheSaveOnce) {
  BootWith(R"({"name": "Desk", "components": {"SecurityDeskManager": {}}})");
  const auto desk = Find<SecurityDeskManager>("Desk");
  // The record is shared with the manager, so the test can read what the setter wrote into it.
  const auto record = std::make_shared<SecurityDeskSaveData>();
  int told = 0;
  desk->OnSceneLoad(record, [&] { ++told; });
  desk->SetHasHeardVaviraFirstVisit(true);
  // Setting the same value again must not call the save callback a second time, which is why told
  // stays at 1.
  desk->SetHasHeardVaviraFirstVisit(true);
  EXPECT_TRUE(record->HasHeardVaviraFirstVisit);
  EXPECT_EQ(told, 1);
}

TEST_F(DeskManagerTest, TheDeskGivesItsFirstTasksByWhereTheMechStands) {
  BootWith(
      R"({"name": "Desk", "active": false, "components": {"SecurityDeskManager": {"securityDeskTrigger": "Area", "doorBlocker": "Blocker"}},
     "children": [{"name": "Area", "components": {"MechCollisionTrigger": {}}}, {"name": "Blocker"}]})");
  const auto desk = Find<SecurityDeskManager>("Desk");
  desk->OnLoad(VPMilestone::_150_PlazaDestroyed_RedLightDistrict);
  desk->OnSceneLoad(std::make_shared<SecurityDeskSaveData>(), {});
  // IsActiveSelf reads the blocker's own flag, so this holds although its parent is still
  // inactive.
  EXPECT_TRUE(Find("Desk/Blocker")->IsActiveSelf());
  desk->GetSceneObject()->SetActive(true);
  // Long enough for the task routine's half second wait to pass. The area trigger is not raised,
  // so these are the tasks given to a mech standing elsewhere.
  RunSeconds(0.7f);
  const auto listed = [](AllTaksEnum task) {
    return std::ranges::any_of(TaskSystem::I->GetTodoTasks(),
                               [&](const auto& t) { return t->myTaskEnum == task; });
  };
  EXPECT_TRUE(listed(AllTaksEnum::PlazaDestroyed_Restore_Power));
  EXPECT_TRUE(listed(AllTaksEnum::PlazaDestroyed_Speak_with_Zodida));
}

// Loads the district's first visit with the mech standing at Vavira's desk, her talk begun at once
// or not, and answers whether the beetle task is listed a second later.
class DeskManagerLoadTest : public GameTest {
 protected:
  bool BeetleTaskListedAfterLoadingAtTheDesk(bool talkBegins) {
    LoadAtTheDesk(talkBegins, false);
    return Listed(AllTaksEnum::PlazaDestroyed_Talk_to_beetle);
  }

  // Puts kDesk among the manager's children, so its paths gain the District prefix. The manager
  // gets its milestone and record while District is inactive, and activation then starts the
  // manager and the desk together.
  void LoadAtTheDesk(bool talkBegins, bool heardBefore) {
    BootWith(
        std::string(R"({"name": "District", "active": false, "components": {"SecurityDeskManager": {
        "securityDeskTrigger": "Area", "doorBlocker": "Blocker", "hasHeardTheseVavira": ["Desk"]}},
      "children": [{"name": "Area", "components": {"MechCollisionTrigger": {}}}, {"name": "Blocker"}, )") +
        kDesk + "]}");
    const auto manager = Find<SecurityDeskManager>("District");
    manager->OnLoad(VPMilestone::_150_PlazaDestroyed_RedLightDistrict);
    const auto record = std::make_shared<SecurityDeskSaveData>();
    // Must be set before OnSceneLoad hands the record over, since the desk's talk is expected to
    // be finished from the load on.
    record->HasHeardVaviraFirstVisit = heardBefore;
    manager->OnSceneLoad(record, {});
    manager->GetSceneObject()->SetActive(true);
    // Gives the newly activated objects two frames to start before events are raised at them,
    // while staying well inside the task routine's half second.
    RunFrames(2);
    Find<MechCollisionTrigger>("District/Area")->OnPlayerEnter.Raise();
    if (talkBegins) Find<MechCollisionTrigger>("District/Desk/Enter")->OnPlayerEnter.Raise();
    RunSeconds(1.0f);
    EXPECT_TRUE(manager->IsInSecurityDeskArea());
    // An earlier hearing wins over the enter event: with both arguments true the talk stays
    // FinishedSuccess and is not played again. With heardBefore false, the state follows
    // talkBegins.
    const State expected = heardBefore  ? State::FinishedSuccess
                           : talkBegins ? State::Playing
                                        : State::NotPlaying;
    EXPECT_EQ(Find<TakeANumberVaviraSequence>("District/Desk")->playbackState, expected);
  }

  // Matches by task alone and ignores its state, so a completed task still in the to-do list would
  // count as listed.
  static bool Listed(AllTaksEnum task) {
    return std::ranges::any_of(TaskSystem::I->GetTodoTasks(),
                               [&](const auto& listed) { return listed->myTaskEnum == task; });
  }
};

// Her talk ticks the beetle task off as it begins, which on a load at her desk comes before the
// desk's task routine has waited out its half second: the task is not given after that.
TEST_F(DeskManagerLoadTest, TheBeetleTaskIsNotGivenOnceVaviraHasBegunHerTalk) {
  EXPECT_FALSE(BeetleTaskListedAfterLoadingAtTheDesk(true));
}

// The counterpart of the test above: with the same load but no talk the task does appear, so its
// absence there comes from the talk.
TEST_F(DeskManagerLoadTest, TheBeetleTaskIsGivenAtTheDeskBeforeVaviraTalks) {
  EXPECT_TRUE(BeetleTaskListedAfterLoadingAtTheDesk(false));
}

// A game saved after the number was taken, before the bouncer at Vude's was met, loads at the desk
// with her talk over: the To do sends the mech on to Vude's, as her talk did.
TEST_F(DeskManagerLoadTest, ANumberTakenBeforeTheLoadSendsTheMechOnToVudes) {
  // The enter event is raised here as well, which shows that standing at the desk does not restart
  // a talk the record says was heard.
  LoadAtTheDesk(true, true);
  EXPECT_TRUE(Listed(AllTaksEnum::PlazaDestroyed_Go_to_Vude));
  EXPECT_FALSE(Listed(AllTaksEnum::PlazaDestroyed_Talk_to_beetle));
}

}  // namespace
}  // namespace vp
