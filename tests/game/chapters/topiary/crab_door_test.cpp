/*
 * Boots a small scene written as JSON, with a code panel, a door, a pot trigger and a guardian
 * crab, drives it through the components' own calls and checks the state a few frames later. A pot
 * has to be noticed first, either by physics or by raising OnPotEnter by hand, since the panel
 * registers no press before that. Five registered presses then end an attempt, which either counts
 * as a failure and clears the panel or opens the door and marks the garden save.
 */
#include "engine/physics/rigid_body.h"
#include "game/chapters/topiary/crabs/crab_door_controller.h"
#include "game/chapters/topiary/crabs/crab_fetch.h"
#include "game/chapters/topiary/crabs/crab_puzzle_button.h"
#include "game/chapters/topiary/crabs/guardian_crab_controller.h"
#include "game/chapters/topiary/crabs/topiary_crab_collision_trigger.h"
#include "game/chapters/topiary/garden/topiary_save_manager.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/dialogue/vp_dialogue_playback_instance.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/enemies/larvae/brain/enemy_larvae_brain.h"
#include "game/enemies/larvae/capture/larvae_storage_pot.h"
#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/story/tasks/task_system.h"
#include "game/story/wrist/notification.h"
#include "game/story/wrist/notification_system.h"
#include "support/game_test.h"

namespace vp {
namespace {

// The gate: a panel of six buttons numbered 1 to 6 (code 3 1 4 2 5), the crab's pot trigger with
// a guardian crab behind it, two larva pots and a larva.
constexpr char kGate[] = R"(
  {"name": "Garden saves", "components": {"TopiarySaveManager": {}}},
  {"name": "Door", "components": {"CrabDoorController": {"crabPotTrigger": "../Pot trigger",
    "doorTrigger": "../Door trigger", "save": "../Garden saves",
    "doorHintBark": "@dialogue/topiary_garden#crab_door_hints",
    "objectsToDisableWhenOpened": ["../Panel"],
    "allButtons": ["../Panel/1", "../Panel/2", "../Panel/3", "../Panel/4", "../Panel/5",
                   "../Panel/6"]}}},
  {"name": "Door trigger", "components": {"MechCollisionTrigger": {}}},
  {"name": "Panel", "position": [0, 1, -50], "children": [
    {"name": "1", "components": {"VPObject": {}, "CrabPuzzleButton": {"buttonNumber": 1, "crabDoor": "../../Door"}}},
    {"name": "2", "components": {"VPObject": {}, "CrabPuzzleButton": {"buttonNumber": 2, "crabDoor": "../../Door"}}},
    {"name": "3", "components": {"VPObject": {}, "CrabPuzzleButton": {"buttonNumber": 3, "crabDoor": "../../Door"}}},
    {"name": "4", "components": {"VPObject": {}, "CrabPuzzleButton": {"buttonNumber": 4, "crabDoor": "../../Door"}}},
    {"name": "5", "components": {"VPObject": {}, "CrabPuzzleButton": {"buttonNumber": 5, "crabDoor": "../../Door"}}},
    {"name": "6", "components": {"VPObject": {}, "CrabPuzzleButton": {"buttonNumber": 6, "crabDoor": "../../Door"}}}]},
  {"name": "Pot trigger", "position": [30, 1, 0], "components": {
    "BoxCollider": {"isTrigger": true, "size": [4, 4, 4]}, "TopiaryCrabCollisionTrigger": {}}},
  {"name": "Crab", "position": [30, 5, 8], "components": {
    "GuardianCrabController": {"potTrigger": "../Pot trigger", "crab": ":CrabFetch",
      "noPlayerCollider": "Blocker", "crabRoot": ".", "bodyRB": "Body",
      "heartParticles": ["Hearts"]},
    "CrabFetch": {"crabBody": "Body"}},
   "children": [
    {"name": "Body", "components": {"SphereCollider": {"radius": 1}, "RigidBody": {}}},
    {"name": "Blocker", "components": {"BoxCollider": {"size": [6, 6, 1]}}},
    {"name": "Hearts", "active": false, "components": {"ParticleSystem": {}}}]},
  {"name": "Fetcher", "position": [30, 5, 8], "components": {"CrabFetch": {}}},
  {"name": "Daverud", "template": "@templates/npc/daverud", "position": [-40, 0, 40]},
  {"name": "Pot A", "position": [30, 1, 20], "components": {
    "BoxCollider": {"size": [0.5, 0.5, 0.5]}, "RigidBody": {"isKinematic": true},
    "LarvaeStoragePot": {"potCenter": "."}}},
  {"name": "Pot B", "position": [34, 1, 20], "components": {
    "BoxCollider": {"size": [0.5, 0.5, 0.5]}, "RigidBody": {"isKinematic": true},
    "LarvaeStoragePot": {"potCenter": "."}}},
  {"name": "Larva", "template": "@templates/enemies/larva", "position": [42, 0.1, 0],
   "components": {"EnemyLarvaeBrain": {"startingBehavior": null, "fullyCharmedBehavior": null,
     "ignoreGrouplessCulling": true}}})";

// The helpers look objects up by name at each call and keep no pointers, so they still work after
// a test boots a second scene over the one from SetUp.
class CrabDoorTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    BootWith(kGate);
    // The load is a routine and has to finish before a test touches the door, which is wired to
    // this save. canStartConvoOnCode is static and outlives a scene, so a test that expects it to
    // be false relies on this fresh start.
    ASSERT_TRUE(RunToEnd(Find<TopiarySaveManager>("Garden saves")->Load()));
    RunFrames(2);
  }
  static CrabDoorController& Door() { return *Find<CrabDoorController>("Door"); }
  static Ref<CrabPuzzleButton> Button(int number) {
    return Find<CrabPuzzleButton>(fmt::format("Panel/{}", number));
  }
  /// Presses the buttons in turn, each to its end.
  static void Press(std::initializer_list<int> numbers) {
    for (const int number : numbers) {
      Button(number)->PressButton();
      RunFrames(10);
    }
  }
  static void MovePot(std::string_view pot, Vec3 to) {
    // The three frames give physics time to carry the pot and the trigger time to report it, so
    // that callers can check the result straight away.
    Find<RigidBody>(pot)->MovePosition(to);
    RunFrames(3);
  }
  static std::vector<std::string> Inbox() {
    std::vector<std::string> texts;
    for (const NotificationPtr& message : NotificationSystem::instance->_notificationList) {
      texts.push_back(message->GetMessage());
    }
    return texts;
  }
};

TEST_F(CrabDoorTest, APotWithALarvaWakesTheCrabAndItsLeavingSettlesIt) {
  const Ref<TopiaryCrabCollisionTrigger> trigger = Find<TopiaryCrabCollisionTrigger>("Pot trigger");
  const Ref<GuardianCrabController> crab = Find<GuardianCrabController>("Crab");
  // The body has to be seen kinematic before the pot arrives, otherwise finding it non-kinematic
  // later would not show that the pot woke the crab.
  RunSeconds(1.0f);
  EXPECT_TRUE(Find<RigidBody>("Crab/Body")->IsKinematic()) << "settled in after waking";

  MovePot("Pot A", {30, 1, 0});
  EXPECT_FALSE(trigger->IsValidPotInside()) << "an empty pot";
  EXPECT_FALSE(CrabDoorController::canStartConvoOnCode);
  // The pot goes back outside before it gets its larva, so that its next move is a new entry into
  // the trigger and not a change inside it.
  MovePot("Pot A", {30, 1, 20});

  Find<LarvaeStoragePot>("Pot A")->AttachLarvae(Find<EnemyLarvaeBrain>("Larva"));
  MovePot("Pot A", {30, 1, 0});
  EXPECT_TRUE(trigger->IsValidPotInside());
  EXPECT_TRUE(crab->IsFollowingLarvaePot());
  EXPECT_EQ(Find<CrabFetch>("Crab")->GetTarget(), Find("Pot A")->GetTransform());
  EXPECT_TRUE(Find("Crab/Hearts")->IsActiveSelf());
  EXPECT_FALSE(Find("Crab/Blocker")->IsActiveSelf());
  EXPECT_FALSE(Find<RigidBody>("Crab/Body")->IsKinematic());
  EXPECT_TRUE(CrabDoorController::canStartConvoOnCode);

  // The trigger box is 4 m deep around z = 0, so it spans z from -2 to 2 and Pot B at z = 1 is
  // inside together with Pot A. The crab must go on following the pot it already has.
  MovePot("Pot B", {30, 1, 1});
  MovePot("Pot B", {34, 1, 20});
  EXPECT_TRUE(crab->IsFollowingLarvaePot()) << "another pot's leaving raises nothing";

  MovePot("Pot A", {30, 1, 20});
  EXPECT_FALSE(trigger->IsValidPotInside());
  EXPECT_FALSE(crab->IsFollowingLarvaePot());
  EXPECT_FALSE(Find<CrabFetch>("Crab")->GetTarget());
  EXPECT_FALSE(Find("Crab/Hearts")->IsActiveSelf());
  EXPECT_TRUE(Find("Crab/Blocker")->IsActiveSelf());
  EXPECT_TRUE(Find<RigidBody>("Crab/Body")->IsKinematic());
}

TEST_F(CrabDoorTest, TheFetchStopsWithinReachButKeepsTurningToItsTarget) {
  const Ref<CrabFetch> fetch = Find<CrabFetch>("Fetcher");
  const Ref<Transform> crab = Find("Fetcher")->GetTransform();
  fetch->SetTarget(Find("Pot A")->GetTransform());
  RunFrames(1);
  // The start height of 5 is dropped to 4.5 within this one frame, so the distance is taken from
  // (30, 4.5, 8) and leaves just the 0.1 m step towards the pot.
  EXPECT_NEAR(Distance(crab->GetPosition(), {30, 4.5f, 8}), 0.1f, 1e-3f) << "0.1 a frame";
  EXPECT_NEAR(crab->GetPosition().y, 4.5f, 1e-3f) << "cruising height while 12 m off";

  // From here the pot is 4 m away along the ground and 3.5 m lower, about 5.3 m in a straight
  // line. The crab still stays put, so the 5 m reach is a matter of the flat distance, not the
  // straight one.
  crab->SetPosition({30, 4.5f, 16});
  RunFrames(1);
  const Vec3 parked = crab->GetPosition();
  RunFrames(3);
  EXPECT_TRUE(IsNear(crab->GetPosition(), parked)) << "within 5 m it stays";
  // The expected direction is the pot's position less the crab's: (30, 1, 20) - (30, 4.5, 16) =
  // (0, -3.5, 4).
  EXPECT_TRUE(IsNear(crab->GetForward(), Vec3(0, -3.5f, 4).Normalized(), 1e-3f))
      << "close up, it looks straight at the pot, height and all";
}

TEST_F(CrabDoorTest, ThePanelTakesNothingBeforeAPotWasShown) {
  // This is the right code, so an index still at 0 means that the presses were not counted at all,
  // not that they were judged wrong.
  Press({3, 1, 4, 2, 5});
  EXPECT_EQ(Door().GetCurrentSolutionIndex(), 0);
  EXPECT_FALSE(Door().IsDoorOpen());
  EXPECT_TRUE(
      IsNear(Button(3)->GetTransform()->GetLocalPosition(), {CrabPuzzleButton::pressDist, 0, 0}))
      << "pushed in, unlit";
}

TEST_F(CrabDoorTest, FivePressesEndAnAttemptAndEverySecondFailureHints) {
  int checked = 0;
  int hints = 0;
  Door().CheckedDoor.Add(Door(), [&] { ++checked; });
  VPDialogueSource::onAnyNpcSpeak.Add(ListenerOwner::Forever(), [&](DialogueInstancePtr line) {
    if (line->data->GetName().starts_with("crab_door_hint")) ++hints;
  });
  // The event is raised by hand, which spares the test a larva and a moving pot; it is enough to
  // make the panel accept presses.
  Find<TopiaryCrabCollisionTrigger>("Pot trigger")->OnPotEnter.Raise();

  // The second 3 is dropped, so the registered presses are 3, 1, 4 and the index is 3 after four
  // calls.
  Press({3, 3, 1, 4});
  EXPECT_EQ(Door().GetCurrentSolutionIndex(), 3) << "the same button twice counts once";
  EXPECT_EQ(checked, 1) << "the first registered press starts the door's conversation";
  // This is the fourth registered press, and it is wrong because the code wants 2 here. The
  // attempt must run on to its fifth press before anything gives that away.
  Press({6});
  EXPECT_FALSE(Door().IsEnding());
  Press({2});
  EXPECT_TRUE(Door().IsEnding()) << "a wrong press shows only at the end";
  EXPECT_EQ(Door().GetFailAmount(), 1);
  EXPECT_EQ(hints, 0) << "no hint after the first failure";
  // The index stays at 5 until the flashing is over, and a press in that time must neither raise
  // it nor count towards the next attempt.
  Press({5});
  EXPECT_EQ(Door().GetCurrentSolutionIndex(), 5) << "nothing registers while the panel flashes";
  RunSeconds(2.5f);
  EXPECT_FALSE(Door().IsEnding());
  EXPECT_EQ(Door().GetCurrentSolutionIndex(), 0);
  EXPECT_TRUE(IsNear(Button(3)->GetTransform()->GetLocalPosition(), Vec3::Zero()));

  // These are the code's own five numbers in another order, so the attempt can fail on order
  // alone.
  Press({1, 2, 3, 4, 5});
  EXPECT_EQ(Door().GetFailAmount(), 2);
  EXPECT_EQ(hints, 1) << "the second failure";
  RunSeconds(2.5f);
  // Still 1 after two full attempts: the conversation is started by the first registered press and
  // not again by each attempt.
  EXPECT_EQ(checked, 1);
  EXPECT_FALSE(Door().IsDoorOpen());
}

// A code of the wrong length from the scene: the field is named and the panel takes nothing.
TEST_F(CrabDoorTest, ACodeOfTheWrongLengthIsNamedAndOpensNothing) {
  std::string gate(kGate);
  const std::string_view door = R"("CrabDoorController": {)";
  // The search text must match kGate to the character. If it is not found, find gives npos and
  // replace throws std::out_of_range.
  gate.replace(gate.find(door), door.size(),
               R"("CrabDoorController": {"solutionNumbers": [3, 1, 4], )");
  // This replaces the scene that SetUp booted, so the save has to be loaded again too.
  BootWith(gate);
  ASSERT_TRUE(RunToEnd(Find<TopiarySaveManager>("Garden saves")->Load()));
  ExpectError("solutionNumbers holds 3 numbers, and the code has 5");
  Find<TopiaryCrabCollisionTrigger>("Pot trigger")->OnPotEnter.Raise();
  // The first three presses match the short code from the scene and all five match the usual one,
  // so the checks below rule out both being accepted.
  Press({3, 1, 4, 2, 5});
  RunSeconds(3.0f);
  EXPECT_EQ(Door().GetCurrentSolutionIndex(), 0);
  EXPECT_FALSE(Door().IsDoorOpen());
  EXPECT_FALSE(Find<TopiarySaveManager>("Garden saves")->GetData()->crabDoorOpen);
}

TEST_F(CrabDoorTest, TheRightCodeLightsThePanelOpensTheDoorAndRecordsIt) {
  Find<TopiaryCrabCollisionTrigger>("Pot trigger")->OnPotEnter.Raise();
  Press({3, 1, 4, 2, 5});
  // Opening is not immediate after the last press, hence the wait of up to 3 s. The checks that
  // follow describe an open door, so the test stops here if it stays shut.
  ASSERT_TRUE(RunUntil([] { return Door().IsDoorOpen(); }, 3.0f));
  EXPECT_TRUE(Find<TopiarySaveManager>("Garden saves")->GetData()->crabDoorOpen);
  // The panel is listed in the door's objectsToDisableWhenOpened.
  EXPECT_FALSE(Find("Panel")->IsActiveSelf());
  // The message is compared whole, and a count of exactly 1 also rules out its being sent twice.
  EXPECT_EQ(
      std::ranges::count(
          Inbox(),
          std::string("Tried to hide behind sculpture. Loosing Goo. Fainter. BEWARE of THE ART")),
      1);
  const auto& todo = TaskSystem::I->GetTodoTasks();
  EXPECT_TRUE(std::ranges::any_of(todo, [](const auto& row) {
    return row->myTaskEnum == AllTaksEnum::Topiary_Break_in_BushLabs;
  }));
}

}  // namespace
}  // namespace vp
