/*
 * Plays the wrist watch as a player would, by fingertip in the headset and by key, pointer and
 * wheel at a desk, and checks its task list, messages and menu. Tasks go through the static calls
 * of TaskSystem, which change a list that the menu draws, types in and erases over time, so the
 * checks distinguish the list itself from the rows on display. Messages go to NotificationSystem,
 * which plays them word by word on the sphere and keeps them for the inbox. Touch tests start from
 * Boot(), which empties the list and raises the right wrist, whereas desk tests switch to the flat
 * screen before they boot.
 */
#include "engine/input/input.h"
#include "engine/input/script/input_script.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/dialogue/actions/vp_dialogue_action.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/display/mech_ui.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/rooms/interior/vp_static_interior.h"
#include "game/story/moments/base_sequence_moment.h"
#include "game/story/tasks/task_system.h"
#include "game/story/wrist/notification_companions.h"
#include "game/story/wrist/notification_system.h"
#include "game/story/wrist/venns_menu.h"
#include "game/vehicles/flat_screen/flat_screen_help_bar.h"
#include "support/player_test.h"

namespace vp {
namespace {

using enum AllTaksEnum;
using Avatar = Notification::Avatar;
using Tasks = std::vector<AllTaksEnum>;

class WristTest : public PlayerTest {
 protected:
  /// With an empty task list, and the right wrist held up in view.
  static void Boot(std::string_view objectsJson = {}) {
    BootWith(objectsJson);
    // Listed() returns a copy, so completing tasks may shrink the real list during this loop. The
    // late completion time makes the tasks too old to wait for their erase animation, and they
    // leave at once.
    for (AllTaksEnum task : Listed()) TaskSystem::TaskWasCompleted(task, 1000.0f);
    Device().Teleport(TrackedPart::RightHand, {{0.0f, 1.39f, 0.55f}, Quat::Identity()});
    RunSeconds(1.0f);
  }

  static NotificationSystem& Watch() { return *NotificationSystem::instance; }
  static VennsMenu& Menu() { return *Watch().FindComponent<VennsMenu>(); }
  // Reads the text as displayed, which can lag behind the list while a row types in or erases. A
  // row that does not exist throws instead of reading past the end.
  static std::string Row(int row) { return TaskSystem::I->displayedTasks.at(row)->GetText(); }
  static std::string Word() { return Find<Text>("Inner sphere/Word")->GetText(); }
  // A position of -1 appends the task, and 0 puts it before the others.
  static void Add(AllTaksEnum task, int position = -1) {
    TaskSystem::AddTask(task, Time::Now(), position);
  }
  static void Complete(AllTaksEnum task) { TaskSystem::TaskWasCompleted(task, Time::Now()); }

  static Tasks Listed() {
    Tasks tasks;
    for (const auto& task : TaskSystem::I->GetTodoTasks()) tasks.push_back(task->myTaskEnum);
    return tasks;
  }

  /// Brings the left fingertip onto the button, and leaves it there.
  static void Reach(std::string_view button) {
    // The offset below is measured from the fingertip, so a hand still moving would make the
    // finger miss the button.
    RunFrames(6);  // the hand comes to rest
    const Transform& tip = *Player().leftMindHand->fingerTipTransform;
    const Vec3 way = Find(button)->GetTransform()->GetPosition() - tip.GetPosition();
    TrackedPose pose = Device().GetNextPose(TrackedPart::LeftHand);
    // The distance is in world space and the tracked pose is relative to the player's root, so the
    // vector is converted before it is added.
    pose.position += Root().InverseTransformVector(way);
    Device().Teleport(TrackedPart::LeftHand, pose);
    // Done only when the watch itself accepts the finger as pressing, since the hand needs some
    // frames to follow its tracked pose.
    ASSERT_TRUE(
        RunUntil([&] { return Watch().ShouldPressButton(*Find(button)->GetTransform()); }, 1.0f));
  }

  // Presses and then takes the hand away. Without that last step the finger would stay on the
  // button, which Reach() does on purpose.
  static void Touch(std::string_view button) {
    Reach(button);
    // The press has to last into the following frames to be noticed before the hand leaves.
    RunFrames(2);
    Device().Teleport(TrackedPart::LeftHand, {{-0.3f, 1.3f, 0.3f}, Quat::Identity()});
  }

  static void Open() {
    Touch("Watch/Pop-up");
    ASSERT_TRUE(RunUntil([] { return Menu().isMenuOpen; }));
  }

  /// Seconds until the condition holds.
  static float TimeUntil(FunctionRef<bool()> condition) {
    const float start = Time::Now();
    // A condition that does not come true within 15 seconds fails here. The time returned is then
    // about 15, so the caller's bound usually fails too.
    EXPECT_TRUE(RunUntil(condition, 15.0f));
    return Time::Now() - start;
  }
};

TEST_F(WristTest, ATouchOpensTheListWhereATaskTypesInAndErases) {
  Boot();
  Add(Tinas_Bar);
  Add(Climb_Climb);
  // The finger stays on the sphere for the first part of this test, which must open the menu once
  // and not toggle it.
  Reach("Watch/Pop-up");
  EXPECT_NEAR(TimeUntil([] { return Menu().isMenuOpen; }), 0.27f, 0.05f);
  EXPECT_NEAR(TimeUntil([] { return Row(0) == "Scope the dating scene at Vude’s Bar"; }), 1.0f,
              0.05f);

  Complete(Tinas_Bar);
  RunSeconds(1.5f);
  ASSERT_TRUE(Menu().isMenuOpen) << "a finger left on the sphere does not close it";
  EXPECT_EQ(Listed().size(), 2u) << "nothing happens before a redraw";
  // Going to the inbox and back redraws the list, and the redraw is what lets the finished task
  // begin to erase.
  Touch("Inbox button");
  Touch("To-do button");
  EXPECT_TRUE(Menu()._checkDoneTODO[0]->IsEnabled());
  // The check mark shows first, then the row is wiped, and only at the end of that does the task
  // leave the list. The next task moves up and has typed itself in about 0.6 seconds later.
  EXPECT_NEAR(TimeUntil([] { return Listed().size() == 1; }), 0.97f, 0.06f);
  EXPECT_EQ(Row(0), "");
  EXPECT_NEAR(TimeUntil([] { return Row(0) == "Climb!"; }), 0.6f, 0.05f);
  EXPECT_FALSE(Menu()._checkDoneTODO[0]->IsEnabled());
}

TEST_F(WristTest, RowsStayRightWhenTheListChangesInMidAnimation) {
  Boot();
  Open();
  Add(Play_croquet);
  RunSeconds(0.3f);
  // The task is completed while its row is still typing in, 0.3 seconds after it was added.
  Complete(Play_croquet);
  RunSeconds(1.0f);
  Add(Climb_Climb);  // redraws, which starts the erase
  RunSeconds(0.3f);
  // Each goes to the front, so they end up in reverse order. They push the erasing task from the
  // first row to the fourth, and the erase must still remove that task and not whatever now stands
  // in the first row.
  for (AllTaksEnum task : {Limbo_Time, Prison_rot, Topiary_Find_Bush}) Add(task, 0);
  Add(Labs_Merge_With_Bush);  // the sixth, out of sight for now
  RunSeconds(3.0f);

  const std::vector<std::string> rows{Row(0), Row(1), Row(2), Row(3), Row(4)};
  // With the erased task gone, the sixth has moved up into the last of the five rows.
  EXPECT_EQ(rows,
            (std::vector<std::string>{"Find Vuzi.", "Rot in prison", "Limbo in the Central Plaza",
                                      "Climb!", "Upload Vuzi"}));
  // One log line shows that the redraws during the erase did not archive the same task twice.
  EXPECT_EQ(CountLogged("Vista Deckwas archived"), 1);
}

TEST_F(WristTest, OnlyFreshTasksAmongTheFirstSixWaitToBeErased) {
  Boot();
  for (int task = 0; task < 8; ++task) TaskSystem::AddTask(AllTaksEnum(task), 1.0f, -1);
  // Adding a task that is already listed changes nothing: 7 stays at the end instead of moving to
  // the front.
  Add(AllTaksEnum(7), 0);
  // Task 6 is seventh in the list, outside the first six, so it leaves at once. Task 5 is sixth
  // and fresh, so it stays until it can be erased.
  TaskSystem::TaskWasCompleted(AllTaksEnum(6), 2.0f);
  TaskSystem::TaskWasCompleted(AllTaksEnum(5), 2.0f);
  // Tasks were added at time 1, so this one is exactly 200 seconds old and still waits. The next,
  // at 201 seconds, is too old and leaves at once.
  TaskSystem::TaskWasCompleted(AllTaksEnum(1), 201.0f);
  TaskSystem::TaskWasCompleted(AllTaksEnum(0), 202.0f);
  EXPECT_EQ(Listed(), (Tasks{AllTaksEnum(1), AllTaksEnum(2), AllTaksEnum(3), AllTaksEnum(4),
                             AllTaksEnum(5), AllTaksEnum(7)}));
}

TEST_F(WristTest, EarlyRequestsTakeEffectOnceWhenTheListWakes) {
  // No list exists yet, so these four requests are kept and applied in order when the scene boots.
  TaskSystem::AddTask(Climb_Climb, -1.0f, 0);
  TaskSystem::AddTask(Prison_rot, -1.0f, 1);  // meets an empty list
  TaskSystem::TaskWasCompleted(Climb_Climb, -1.0f);
  TaskSystem::AddTask(Zozivo_Meet_Zozivo_in_Battery_Room, -1.0f, 0);
  BootWith();
  EXPECT_EQ(TaskSystem::I->GetTodoTasks().at(0)->message, "Meet Zozivo in the Battery Room.");
  // Position 1 was asked for when the list had no entry before it. The task is still kept, and it
  // comes second once the battery room task goes in front.
  EXPECT_EQ(Listed().at(1), Prison_rot);
  EXPECT_EQ(std::ranges::count(Listed(), Climb_Climb), 0);

  Add(Climb_Climb);
  // The list outlives its scene, so a task added before the change is still there after it.
  LoadObjects(R"({"name": "Another scene"})");
  EXPECT_EQ(Listed().back(), Climb_Climb);
}

TEST_F(WristTest, AMessagePlaysWordByWordAndKeepsOthersWaiting) {
  Boot(
      R"({"name": "Send", "components": {"NotificationSequenceMoment": {"_message": "one two three", "_icon": "Derud"}}})");
  Find<BaseSequenceMoment>("Send")->RunMoment();
  // The first word comes about three seconds after the message is sent, and the following words
  // 0.35 seconds apart.
  EXPECT_NEAR(TimeUntil([] { return Word() == "one"; }), 3.0f, 0.12f);
  EXPECT_NEAR(TimeUntil([] { return Word() == "two"; }), 0.35f, 0.02f);

  VPDialogueAction action;
  action.outputType = VPDialogueAction::OutputType::CustomString;
  action.functionName = "Notifications_SendPopup";
  action.string1 = "later";
  action.enum1 = ToInt(Avatar::Zor);
  // The action is filled in by hand the way dialogue data would do it, with the icon passed as a
  // plain number, and it has to be initialised before it is handled.
  action.CheckInitialize(false);
  VPDialogueSource::TryHandleActionAsGlobal(action);
  // The second message joins the list while the first is still playing. It must not cut in.
  ASSERT_EQ(Watch()._notificationList.size(), 2u);
  EXPECT_EQ(Watch()._notificationList[1]->GetIcon(), Avatar::Zor);
  // The touch comes while a message plays, so it has to leave the menu closed, as the checks below
  // confirm.
  Touch("Watch/Pop-up");
  ASSERT_TRUE(RunUntil([] { return Watch()._notificationList[0]->seen; }));
  EXPECT_NEAR(TimeUntil([] { return !Watch().IsPlayingPop(); }), 1.53f, 0.06f);
  // A second after the first message ends, nothing has started by itself: the later message stays
  // in the list and the sphere is hidden.
  RunSeconds(1.0f);
  EXPECT_FALSE(Menu().isMenuOpen || Watch().IsPlayingPop());
  EXPECT_FALSE(Find("Inner sphere")->IsActiveSelf());
}

TEST_F(WristTest, AFingerHeldOnASlotReplaysThatMessageOnce) {
  Boot();
  Open();
  Touch("Inbox button");
  Watch().AddNotification("first", Avatar::MuseumDirector, false);
  Watch().AddNotification("second", Avatar::Vuzi, false);
  // With the inbox already open, the new messages go straight into its slots and are not announced
  // on the sphere.
  EXPECT_FALSE(Watch().HasMessage());
  EXPECT_EQ(Menu()._TextMSG[0]->GetText(), "MuseumDirector");
  RunSeconds(0.5f);
  // The finger is left on the slot from here on. It must replay the message once and not again
  // when the replay is over.
  Reach("Messages tab/Mail 1");
  ASSERT_TRUE(RunUntil([] { return Word() == "first"; }));
  EXPECT_FALSE(Menu().isMenuOpen);
  EXPECT_EQ(Watch()._notificationList.size(), 2u) << "it leaves only when it has played";
  // Lets the replay end, after which the message leaves the list and the other one takes the first
  // slot.
  RunSeconds(2.5f);

  Open();
  EXPECT_FALSE(Menu().isDisplayingTodo);
  EXPECT_EQ(Menu()._TextMSG[0]->GetText(), "Vuzi");
  EXPECT_FALSE(Find("Messages tab/Mail 2")->IsActiveSelf());
}

TEST_F(WristTest, TheMenuClosesWhenIgnored) {
  const auto isClosed = [] { return !Menu().isMenuOpen; };
  Boot();
  Open();
  // Counted from the moment the menu is open, with the wrist held in view and nothing touched.
  EXPECT_NEAR(TimeUntil(isClosed), 10.15f, 0.1f) << "looked at, but untouched";

  Watch().OpenMenu();
  RunSeconds(1.0f);
  // Turning the head 30 degrees takes the watch out of view, which shortens the wait from about
  // ten seconds to about four.
  Device().Teleport(TrackedPart::Head, {{0.0f, 1.6f, 0.0f}, Quat::Euler({0.0f, 30.0f, 0.0f})});
  EXPECT_NEAR(TimeUntil(isClosed), 4.17f, 0.1f);

  // The third way to close is the button, which has to act almost at once instead of waiting for
  // either timer.
  Open();
  RunSeconds(0.5f);
  Touch("Close button");
  EXPECT_LT(TimeUntil(isClosed), 0.2f);
}

TEST_F(WristTest, TheWatchMovesToTheCockpitDisplayAndAReminderBringsItBack) {
  Boot(R"({"name": "Reminder", "components": {"NotificationReminder": {}}})");
  const Ref<Transform> watch = Find("Watch")->GetTransform();
  const Ref<Renderer> word = Find<Text>("Inner sphere/Word");
  Switch().TeleportMechAndBody(Vec3::Zero(), Quat::Identity(), SpawnConfig::PossessingMech);
  RunSeconds(0.5f);
  Watch().SetWorldSpace(VPSpaces::MechInterior);  // as the end of a possession does
  RunFrames();
  // In the cockpit the watch hangs from the mech's display and its text is drawn in world space.
  // On the wrist, checked at the end, the same text belongs to the mech's interior.
  EXPECT_EQ(watch->GetParent(), MechUI::GetInstance()->VennsPopParent);
  EXPECT_EQ(VPStaticInterior::GetRendererSpace(word), VPSpaces::World);

  Find<NotificationReminder>("Reminder")->OpenTaskReminder();
  // The reminder both moves the watch back to the right hand and opens the menu, without a touch.
  EXPECT_NEAR(TimeUntil([] { return Menu().isMenuOpen; }), 1.27f, 0.08f);
  EXPECT_EQ(watch->GetParent(), Player().rightMindHand->GetTransform());
  EXPECT_EQ(VPStaticInterior::GetRendererSpace(word), VPSpaces::MechInterior);
}

TEST_F(WristTest, TheFlatScreenKeyReplaysTheLastMessage) {
  UseFlatScreen();
  BootWith();
  Watch().AddNotification("again", Avatar::Zor, false);
  ASSERT_TRUE(RunUntil([] { return !Watch().IsPlayingPop(); }));
  // The message has finished and a moment has passed before the key is pressed, so the word seen
  // afterwards comes from a replay and not from the first showing.
  RunSeconds(0.5f);
  Input::Feed::SetKey(Key::N, true);
  RunFrames(3);
  Input::Feed::SetKey(Key::N, false);
  EXPECT_TRUE(RunUntil([] { return Word() == "again"; }));
  EXPECT_TRUE(Find("Inner sphere/Word")->IsActiveInHierarchy());
}

// A desk shows the watch small: its words gather into the whole message, which fits the sphere and
// stays up to be read, when it comes and when it is replayed.
TEST_F(WristTest, AtADeskAMessageIsShownWholeAndFitsTheWatch) {
  UseFlatScreen();
  BootWith();
  const std::string message =
      "SOOOO nervous!! Working on something MAJOR for the show tonight, come and see it at Vude's";
  const Ref<Text> word = Find<Text>("Inner sphere/Word");
  // The height is read before the message arrives, so the comparison is with the space the sphere
  // had, even if the text were to change its own rectangle.
  const float roomHeight = word->GetSceneObject()->FindComponent<UiRect>()->size.y;
  Watch().AddNotification(message, Avatar::Zor, false);
  // The first two words appear together here, where the headset shows one word at a time.
  ASSERT_TRUE(RunUntil([] { return Word().starts_with("SOOOO nervous!!"); }, 5.0f));
  ASSERT_TRUE(RunUntil([&] { return Word() == message; }, 10.0f));
  // The text has to fit by wrapping onto several lines, so its height and its line count are both
  // checked.
  EXPECT_LE(word->GetPreferredSize().y, roomHeight);
  EXPECT_GT(word->GetLineCount(), 1);
  RunSeconds(3.0f);
  EXPECT_EQ(Word(), message);
  ASSERT_TRUE(RunUntil([] { return !Watch().IsPlayingPop(); }, 10.0f));
  EXPECT_TRUE(Watch()._notificationList[0]->seen);

  // Replayed, as from the inbox, it gathers whole again.
  Watch().SetActiveNotificationAndDisplay(Watch()._notificationList[0]);
  EXPECT_TRUE(RunUntil([&] { return Word() == message; }, 15.0f));
}

TEST_F(WristTest, AtADeskTheMenuWaitsForAPlayingMessageAndTheHelpBarNamesItOnlyOnceItCanOpen) {
  UseFlatScreen();
  BootWith();
  const Ref<FlatScreenHelpBar> bar = Find<FlatScreenHelpBar>("Flat body/Gaze/Body legend");
  // The key is held for a frame so that the press is seen, and the two frames after the release
  // give the menu time to react.
  const auto tapM = [] {
    Input::Feed::SetKey(Key::M, true);
    RunFrames();
    Input::Feed::SetKey(Key::M, false);
    RunFrames(2);
  };
  Watch().AddNotification("Your place in line: 100,989th", Avatar::Zor, false);
  RunFrames(2);
  // The rest of this part only means something while the message is playing, so the test stops
  // here if it is not.
  ASSERT_TRUE(Watch().IsPlayingPop());
  // The bar must not offer a key that would do nothing at the moment, even though the key is one
  // it knows how to judge.
  EXPECT_EQ(bar->ComposeHints().find("M tasks"), std::string::npos) << bar->ComposeHints();
  EXPECT_NE(FlatScreenHelpBar::JudgeKey(Key::M), std::nullopt);
  tapM();
  EXPECT_FALSE(Menu().isMenuOpen) << "as a touch does not open it while a message plays";

  ASSERT_TRUE(RunUntil([] { return !Watch().IsPlayingPop(); }, 15.0f));
  // Gives the bar a frame to see that the message is over.
  RunFrames();
  EXPECT_NE(bar->ComposeHints().find("M tasks"), std::string::npos) << bar->ComposeHints();
  tapM();
  EXPECT_TRUE(RunUntil([] { return Menu().isMenuOpen; }, 1.0f));
}

// At a desk the open menu lets the pointer go, which chooses in it while the view holds still,
// where a player who turned the view to bring the dot onto the Inbox tab saw the menu close on the
// way.
TEST_F(WristTest, AtADeskAKeyOpensTheMenuInViewAndThePointerChoosesInIt) {
  const auto tap = [](Key key) {
    Input::Feed::SetKey(key, true);
    RunFrames();
    Input::Feed::SetKey(key, false);
    RunFrames(2);
  };
  // Goes through the same input script a recorded run would use, so the pointer really travels to
  // the button before the click.
  const auto clickOn = [&](std::string_view button) {
    InputScript::Parse(fmt::format("mouse to \"{}\"", button)).PlayToEnd();
    tap(Key::MouseLeft);
  };
  const auto eye = [] { return VPCameraAccess::Get().GetDataBodyHeadTransform()->GetForward(); };
  // Measures how far from the middle of the view the menu appears, in degrees.
  const auto angleFromView = [](const Transform& menu) {
    const Transform& eye = *VPCameraAccess::Get().GetDataBodyHeadTransform();
    return Angle(eye.GetForward(), menu.GetPosition() - eye.GetPosition());
  };
  // Moves the mouse by 400 and 200 in all. With the cursor locked this has to turn the view, and
  // with the menu open it must not, so the same sweep serves both checks.
  const auto sweepMouse = [] {
    for (int frame = 0; frame < 20; ++frame) {
      Input::Feed::MoveMouse({20.0f, -10.0f});
      RunFrames();
    }
  };
  UseFlatScreen();
  BootWith();
  Watch().AddNotification("first", Avatar::MuseumDirector, false);
  ASSERT_TRUE(RunUntil([] { return !Watch().IsPlayingPop(); }, 10.0f));
  Watch().AddNotification("second", Avatar::Vuzi, false);  // played, the first lets it through
  ASSERT_TRUE(RunUntil([] { return !Watch().IsPlayingPop(); }, 10.0f));

  // The cursor starts locked, so the unlocked state found below is the work of the menu.
  ASSERT_TRUE(Input::IsCursorLocked());
  tap(Key::M);
  ASSERT_TRUE(RunUntil([] { return Menu().isMenuOpen; }, 1.0f));
  EXPECT_FALSE(Menu().isDisplayingTodo);
  EXPECT_LT(angleFromView(*Menu().menuTransform), 5.0f);
  EXPECT_EQ(Menu()._TextMSG[1]->GetText(), "Vuzi");
  EXPECT_FALSE(Input::IsCursorLocked());
  EXPECT_TRUE(Input::IsCursorVisible());

  // The mouse moves the pointer and turns nothing; a click chooses what the pointer is on, the
  // tabs off the middle too, and clicks keep the menu from closing.
  const Vec3 ahead = eye();
  sweepMouse();
  EXPECT_LT(Angle(ahead, eye()), 0.5f);
  clickOn("To-do button");
  EXPECT_TRUE(Menu().isDisplayingTodo);
  // The two waits of five seconds add up to the time after which an untouched menu closes. It is
  // still open because the click between them starts the count again.
  RunSeconds(5.0f);
  clickOn("Inbox button");
  EXPECT_FALSE(Menu().isDisplayingTodo);
  RunSeconds(5.0f);
  ASSERT_TRUE(Menu().isMenuOpen);
  EXPECT_LT(Angle(ahead, eye()), 0.5f);

  // A card names only its sender; with the pointer on it, the bar says what a click does.
  const Ref<FlatScreenHelpBar> bar = Find<FlatScreenHelpBar>("Flat body/Gaze/Body legend");
  InputScript::Parse("mouse to \"Messages tab/Mail 2\"").PlayToEnd();
  RunFrames();
  EXPECT_NE(bar->ComposeHints().find("Left click/E read the message"), std::string::npos)
      << bar->ComposeHints();
  clickOn("Messages tab/Mail 2");
  ASSERT_TRUE(RunUntil([] { return Word() == "second"; }, 5.0f));
  EXPECT_FALSE(Menu().isMenuOpen);
  EXPECT_TRUE(Input::IsCursorLocked()) << "closed, it takes the pointer back";
  // The message leaves the list once it has played to its end, and the other one remains.
  ASSERT_TRUE(RunUntil([] { return Watch()._notificationList.size() == 1; }, 10.0f));
  EXPECT_EQ(Watch()._notificationList[0]->GetMessage(), "first");

  // The key closes it as well, and the mouse turns the view again; left alone, it closes by itself.
  tap(Key::M);
  ASSERT_TRUE(RunUntil([] { return Menu().isMenuOpen; }, 1.0f));
  tap(Key::M);
  EXPECT_TRUE(RunUntil([] { return !Menu().isMenuOpen; }, 0.3f));
  EXPECT_TRUE(Input::IsCursorLocked());
  const Vec3 before = eye();
  sweepMouse();
  EXPECT_GT(Angle(before, eye()), 5.0f);
  tap(Key::M);
  ASSERT_TRUE(RunUntil([] { return Menu().isMenuOpen; }, 1.0f));
  EXPECT_FALSE(Input::IsCursorLocked());
  // Eleven seconds leave some room above the ten or so after which an ignored menu closes, and the
  // cursor must be locked again without a key press.
  EXPECT_TRUE(RunUntil([] { return !Menu().isMenuOpen; }, 11.0f));
  EXPECT_TRUE(Input::IsCursorLocked());
}

TEST_F(WristTest, AtADeskTheWheelTurnsAListLongerThanItsRowsAPageAtATime) {
  UseFlatScreen();
  BootWith();
  const Ref<FlatScreenHelpBar> bar = Find<FlatScreenHelpBar>("Flat body/Gaze/Body legend");
  const auto wheel = [](float notches) {
    Input::Feed::TurnWheel(notches);
    RunFrames(2);
  };
  // Two more than the five rows, so the list fills one page and starts a second.
  const Tasks seven = {Tinas_Bar,           Play_croquet,      Limbo_Time,
                       Pneumatic_Tubes,     Heap1_Fix_battery, Heap1_Report_to_Vudav,
                       Heap1_Vacuum_up_Fuel};
  for (AllTaksEnum task : seven) Add(task);
  // Takes the expected text from the list itself. The task must still be listed when this is
  // called, because the search result is used directly.
  const auto textOf = [](AllTaksEnum task) {
    return std::ranges::find(TaskSystem::I->GetTodoTasks(), task, &TaskSystem::VPTask::myTaskEnum)
        ->get()
        ->message;
  };
  Input::Feed::SetKey(Key::M, true);
  RunFrames();
  Input::Feed::SetKey(Key::M, false);
  ASSERT_TRUE(RunUntil([] { return Menu().isMenuOpen && Menu().isDisplayingTodo; }, 1.0f));
  RunSeconds(1.5f);  // the rows type in
  // The fifth task is in the last row, so the first page is full and the bar has reason to mention
  // the wheel.
  EXPECT_EQ(Row(4), textOf(Heap1_Fix_battery));
  EXPECT_NE(bar->ComposeHints().find("wheel more tasks"), std::string::npos) << bar->ComposeHints();

  // Toward the player: the sixth and seventh tasks, in the first rows, and the rest left empty.
  wheel(-1.0f);
  RunSeconds(1.5f);
  EXPECT_EQ(Row(0), textOf(Heap1_Report_to_Vudav));
  EXPECT_EQ(Row(1), textOf(Heap1_Vacuum_up_Fuel));
  EXPECT_EQ(Row(2), "");
  EXPECT_TRUE(Menu().isMenuOpen);

  // Past the last page the list starts over, and away from the player it goes back round.
  wheel(-1.0f);
  RunSeconds(1.5f);
  EXPECT_EQ(Row(0), textOf(Tinas_Bar));
  wheel(1.0f);
  RunSeconds(1.5f);
  EXPECT_EQ(Row(0), textOf(Heap1_Report_to_Vudav));

  // Reopened, the list shows its first page again. A task done out of sight waits below until
  // its page is turned to, erases there, and the list that then fits its rows names no wheel.
  const auto tapM = [] {
    Input::Feed::SetKey(Key::M, true);
    RunFrames();
    Input::Feed::SetKey(Key::M, false);
  };
  tapM();
  ASSERT_TRUE(RunUntil([] { return !Menu().isMenuOpen; }, 2.0f));
  // This task is sixth, so it waits to be erased, while the next is seventh and leaves at once.
  // That is why six remain and not five or seven.
  Complete(Heap1_Report_to_Vudav);
  Complete(Heap1_Vacuum_up_Fuel);
  EXPECT_EQ(Listed().size(), 6u);
  tapM();
  ASSERT_TRUE(RunUntil([] { return Menu().isMenuOpen; }, 2.0f));
  RunSeconds(1.5f);
  EXPECT_EQ(Row(0), textOf(Tinas_Bar));
  wheel(-1.0f);
  // The waiting task erases only now that its page is on display, which leaves five.
  ASSERT_TRUE(RunUntil([] { return Listed().size() == 5; }, 3.0f));
  RunSeconds(1.0f);
  // The second page has no tasks left, so the display falls back to the first one.
  EXPECT_EQ(Row(0), textOf(Tinas_Bar));
  EXPECT_EQ(bar->ComposeHints().find("wheel"), std::string::npos) << bar->ComposeHints();
}

// A task appended below the rows of a list that was seen before opens the list at its page, the
// way a desk player looks for what the story asked last; nothing new, and it opens at the first.
TEST_F(WristTest, AtADeskANewTaskBelowTheRowsOpensTheListAtItsPage) {
  UseFlatScreen();
  BootWith();
  // Taps the key and waits for the state asked for, so a tap that has the opposite effect fails
  // here. When opening, the typing has to finish before the rows can be read.
  const auto toggle = [](bool open) {
    Input::Feed::SetKey(Key::M, true);
    RunFrames();
    Input::Feed::SetKey(Key::M, false);
    ASSERT_TRUE(RunUntil([&] { return Menu().isMenuOpen == open; }, 2.0f));
    if (open) RunSeconds(1.5f);  // the rows type in
  };
  const Tasks five = {Tinas_Bar, Play_croquet, Limbo_Time, Pneumatic_Tubes, Heap1_Fix_battery};
  for (AllTaksEnum task : five) Add(task);
  const std::string first = TaskSystem::I->GetTodoTasks().front()->message;
  // Opening the list once with five tasks marks them as seen, which the case below depends on.
  toggle(true);
  EXPECT_EQ(Row(0), first);
  toggle(false);

  RunSeconds(1.0f);
  Add(Heap1_Report_to_Vudav);
  toggle(true);
  // The new task is sixth, first on the second page, so it shows in the top row.
  EXPECT_EQ(Row(0), TaskSystem::I->GetTodoTasks().back()->message);
  toggle(false);
  // Nothing was added since the last opening, so the list starts from its first page again.
  toggle(true);
  EXPECT_EQ(Row(0), first);
}

}  // namespace
}  // namespace vp
