/*
 * Checks the spa's locker rooms in three small scenes: lockers and force fields on their own, the
 * chain of rooms behind doors, and the rooms behind force fields with the vacuum lesson. The tests
 * stand in for the player and the enemies by calling the sequences' methods, raising defeat events
 * and filling the shop-vac's bag, then let time run and read the state. SpaLockerRoomsTest leaves
 * the choice of scene to each test, while SpaLockerSequenceTest boots its scene and loads the save
 * in SetUp, so that its tests can read the checkpoint.
 */
#include "game/chapters/spa/hub/force_field.h"
#include "game/chapters/spa/hub/spa_save_manager.h"
#include "game/chapters/spa/lockers/locker_behaviour.h"
#include "game/chapters/spa/lockers/locker_room_controller.h"
#include "game/chapters/spa/lockers/locker_room_sequence.h"
#include "game/chapters/spa/lockers/locker_sequence.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/dialogue/vp_dialogue_playback_instance.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/enemies/framework/enemy_encounter_group.h"
#include "game/enemies/robots/spa/blob_enemy.h"
#include "game/objects/doors/locker_room_door.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/save/game_data_manager.h"
#include "game/shell/scenes/vp_scene_manager.h"
#include "game/tools/shop_vac/shop_vac_tool.h"
#include "support/player_test.h"

namespace vp {
namespace {

using Room = LockerRoomSequence::LockerRoom;
using State = VPScriptedSequence::PlaybackState;

// A locker whose door opens to -110 degrees, a detachable one, and two force fields.
constexpr char kLockers[] = R"(
  {"name": "Locker", "template": "@templates/spa/locker", "position": [6, 0, 6]},
  {"name": "Tear-off locker", "template": "@templates/spa/locker", "position": [8, 0, 6],
   "components": {"LockerBehaviour": {"detachableDoor": true}}},
  {"name": "Field", "template": "@templates/spa/force_field", "position": [0, 0, 12]},
  {"name": "Field on", "template": "@templates/spa/force_field", "position": [4, 0, 12],
   "components": {"ForceField": {"startOn": true}}})";

// The five rooms' doors, the blob far off, the chain and its controller.
constexpr char kRooms[] = R"(
  {"name": "Door 0", "template": "@templates/objects/swing_door", "position": [30, 0, 0]},
  {"name": "Door 1", "template": "@templates/objects/swing_door", "position": [30, 0, 4]},
  {"name": "Door 2", "template": "@templates/objects/swing_door", "position": [30, 0, 8]},
  {"name": "Door 3", "template": "@templates/objects/swing_door", "position": [30, 0, 12]},
  {"name": "Blob", "template": "@templates/enemies/spa/blob", "position": [-30, 1, 30]},
  {"name": "Spa Daverud", "template": "@templates/npc/daverud", "position": [-40, 0, 40]},
  {"name": "Rooms", "components": {
    "LockerRoomController": {"lockerSequence": "."},
    "LockerRoomSequence": {"controller": ".", "blobScript": "../Blob",
      "lockerDoors": ["../Door 0", "../Door 1", "../Door 2", "../Door 3"],
      "daverudFightComplain": "@dialogue/spa#lockers_fight_complain",
      "daverudYesFriends": "@dialogue/spa#lockers_yes_friends",
      "openLockerBark": {"data": "@dialogue/spa#lockers_open_locker_barks"}}}})";

// Boots nothing itself: each test of this fixture picks kLockers or kRooms before it calls a
// helper.
class SpaLockerRoomsTest : public PlayerTest {
 protected:
  // In kRooms the index is both part of the object's name and its place in lockerDoors, so Door(1)
  // is the second entry there.
  static Ref<LockerRoomDoor> Door(int index) {
    return Find<LockerRoomDoor>(fmt::format("Door {}", index));
  }
  /// Puts `count` loose objects into the shop-vac's bag.
  static void FillBag(int count) {
    // Numbering begins at 0 on each call, so two calls give objects of the same name; the tests go
    // by how many there are.
    for (int k = 0; k < count; ++k) {
      const Ref<VPObject> object = Spawn<VPObject>(fmt::format("Bagged {}", k));
      // Goes straight into the bag's list, past the vacuum's own intake, so nothing has to be
      // aimed at or sucked in.
      Mech().vacuumTool->inBag.push_back(object);
    }
  }
};

// OnOpenLocker is raised as the swing starts and OnDoorOpen when it ends, which is why the two are
// counted apart.
TEST_F(SpaLockerRoomsTest, ALockerDoorSwingsOpenAndShutWithItsEvents) {
  BootWith(kLockers);
  const Ref<LockerBehaviour> locker = Find<LockerBehaviour>("Locker");
  int opening = 0;
  int opened = 0;
  locker->OnOpenLocker.Add(ListenerOwner::Forever(), [&] { ++opening; });
  locker->OnDoorOpen.Add(ListenerOwner::Forever(), [&] { ++opened; });

  locker->TryOpenDoor();
  EXPECT_EQ(opening, 1) << "at once";
  // IsOpen tells where the door is heading: it is true from the first moment, though the swing
  // still has to run.
  EXPECT_TRUE(locker->IsOpen());
  // A quarter of a second is still inside the swing, and 0.6 s in all is past its end. Had the
  // second request been taken, the door would have turned back and not come to rest at -110
  // degrees.
  RunSeconds(0.25f);
  locker->TryOpenDoor();
  EXPECT_EQ(opened, 0) << "a request during the swing is ignored";
  RunSeconds(0.35f);
  EXPECT_EQ(opened, 1);
  EXPECT_FALSE(locker->IsAnimating());
  EXPECT_TRUE(IsNear(locker->GetLockerDoor()->GetLocalRotation(), Quat::Euler({0, -110, 0})));

  // The same method shuts an open door, and both counters keep the 1 they got from the opening.
  locker->TryOpenDoor();
  RunSeconds(0.6f);
  EXPECT_FALSE(locker->IsOpen());
  EXPECT_EQ(opening, 1) << "closing raises neither";
  EXPECT_EQ(opened, 1);

  // lockDoors holds back the toggle, so the door that has just shut does not move.
  locker->lockDoors = true;
  locker->TryOpenDoor();
  EXPECT_FALSE(locker->IsAnimating());

  // Called on both kinds of locker: detachableDoor decides whether OnOpenLocker is raised, so
  // opening stays at 1 here while torn goes to 1 below.
  locker->DoorDetached();
  EXPECT_EQ(opening, 1) << "a door that is not detachable tears off silently";
  const Ref<LockerBehaviour> tearOff = Find<LockerBehaviour>("Tear-off locker");
  int torn = 0;
  tearOff->OnOpenLocker.Add(ListenerOwner::Forever(), [&] { ++torn; });
  tearOff->DoorDetached();
  EXPECT_EQ(torn, 1);
  tearOff->TryOpenDoor();
  EXPECT_FALSE(tearOff->IsAnimating()) << "never toggled once torn off";
  tearOff->DoReset();
  EXPECT_FALSE(tearOff->doorDetached);
}

TEST_F(SpaLockerRoomsTest, AForceFieldGrowsAndShrinksOnRequestOnly) {
  BootWith(kLockers);
  const Ref<ForceField> field = Find<ForceField>("Field");
  EXPECT_FALSE(field->GetSceneObject()->IsActiveSelf());
  field->SetForceFieldState(true);
  EXPECT_TRUE(field->GetSceneObject()->IsActiveSelf());
  RunSeconds(0.3f);
  // The scale read here is the floor for the next check, since a restarted growth would drop back
  // towards zero.
  const float halfway = field->GetTransform()->GetLocalScale().y;
  field->SetForceFieldState(true);
  RunFrames();
  EXPECT_GE(field->GetTransform()->GetLocalScale().y, halfway)
      << "a second request restarts nothing";
  RunSeconds(0.4f);
  EXPECT_FLOAT_EQ(field->GetTransform()->GetLocalScale().y, 1.0f);
  // Shrinking ends with the object switched off, and 0.7 s is enough for it.
  field->SetForceFieldState(false);
  RunSeconds(0.7f);
  EXPECT_FALSE(field->GetSceneObject()->IsActiveSelf());

  // startOn makes the object active without marking it engaged. An off request therefore finds
  // nothing to change and leaves it standing, while an on request counts as new and starts the
  // growth from the beginning.
  const Ref<ForceField> on = Find<ForceField>("Field on");
  EXPECT_TRUE(on->GetSceneObject()->IsActiveSelf());
  EXPECT_FALSE(on->IsEngaged());
  on->SetForceFieldState(false);
  EXPECT_TRUE(on->GetSceneObject()->IsActiveSelf()) << "it counts as disengaged already";
  on->SetForceFieldState(true);
  RunFrames();
  EXPECT_LT(on->GetTransform()->GetLocalScale().y, 0.1f) << "and grows in from nothing";
}

// The chain has one pending room at a time, named by GetCurRoom. Entering that room locks its
// door, and once the fight is over the chain goes on to the next room and opens the door there.
// Doors 0, 1 and 3 go with Lounge, LockerTwo and PowderRoom.
TEST_F(SpaLockerRoomsTest, TheRoomsOpenOneAfterAnotherAndOnlyThePendingRoomActs) {
  BootWith(kRooms);
  const Ref<LockerRoomSequence> rooms = Find<LockerRoomSequence>("Rooms");
  FillBag(10);
  RunFrames(3);
  EXPECT_FALSE(Door(0)->IsOpen()) << "nothing before the loop runs";
  rooms->StartLoop();
  RunFrames(2);
  EXPECT_EQ(rooms->GetCurRoom(), Room::Lounge);
  // The room is pending before its door stands open, so the swing gets 0.6 s first.
  RunSeconds(0.6f);
  EXPECT_TRUE(Door(0)->IsOpen());

  rooms->EnterRoom(Room::LockerTwo);
  EXPECT_FALSE(Door(1)->IsLocked() && Door(1)->IsOpen()) << "not the pending room: nothing";
  rooms->EnterRoom(Room::Lounge);
  EXPECT_TRUE(Door(0)->IsLocked());
  rooms->SweatSpawn();
  EXPECT_TRUE(rooms->IsFightingSlime());
  RunSeconds(1.5f);
  // The blob's death ends the fight and moves the chain on, but not necessarily at once, hence a
  // wait of up to 10 seconds.
  Find<BlobEnemy>("Blob")->Die();
  ASSERT_TRUE(RunUntil([&] { return rooms->GetCurRoom() == Room::LockerTwo; }, 10.0f));
  EXPECT_FALSE(rooms->IsFightingSlime());
  RunSeconds(0.6f);
  EXPECT_TRUE(Door(1)->IsOpen());

  // Recrossing the lounge's trigger now acts no more, and a death keeps the pending room.
  rooms->EnterRoom(Room::Lounge);
  // LockerTwo is pending now, so a lock on its door here would mean that the lounge's trigger had
  // been taken for it.
  EXPECT_FALSE(Door(1)->IsLocked());
  rooms->EnterRoom(Room::LockerTwo);
  EXPECT_TRUE(Door(1)->IsLocked());
  // No SweatSpawn comes before this check: entering LockerTwo starts the fight by itself.
  EXPECT_TRUE(rooms->IsFightingSlime());
  // The reset drops the fight but not the place in the chain, so the mech does not have to begin
  // again at the lounge.
  rooms->DoReset();
  EXPECT_EQ(rooms->GetCurRoom(), Room::LockerTwo);
  EXPECT_FALSE(rooms->IsFightingSlime());

  // OpenRoom moves the chain on without a fight. Two calls, with LockerThree entered between them,
  // take it from LockerTwo to its end, where HasReachedDerud is true at once and the sequence has
  // stopped two frames later.
  rooms->OpenRoom();
  rooms->EnterRoom(Room::LockerThree);
  rooms->OpenRoom();
  EXPECT_TRUE(rooms->HasReachedDerud());
  RunFrames(2);
  EXPECT_FALSE(rooms->IsInSequence());
  rooms->EnterRoom(Room::PowderRoom);
  EXPECT_TRUE(Door(3)->IsLocked()) << "the powder room's row runs after the chain";
  // Unlocked by hand so that a second lock would show; the powder room answers only its first
  // entry.
  Door(3)->SetLocked(false);
  rooms->EnterRoom(Room::PowderRoom);
  EXPECT_FALSE(Door(3)->IsLocked()) << "once";
}

TEST_F(SpaLockerRoomsTest, LockerOpeningsArePassedOnEveryOtherCallAndBarkOutsideAFight) {
  BootWith(kRooms);
  int barks = 0;
  VPDialogueSource::onAnyNpcSpeak.Add(ListenerOwner::Forever(), [&](DialogueInstancePtr line) {
    // Filtered by name, so that other lines spoken in the scene do not count as locker barks.
    if (line->data->GetName() == "lockers_open_locker_1") ++barks;
  });
  const Ref<LockerRoomController> controller = Find<LockerRoomController>("Rooms");
  // Calls one and three are passed on and call two is swallowed, which makes two barks. The pause
  // after each call gives its bark time to be spoken.
  for (int call = 0; call < 3; ++call) {
    controller->LockerOpened();
    RunSeconds(2.0f);
  }
  EXPECT_EQ(barks, 2) << "the first and the third call";
  Find<LockerRoomSequence>("Rooms")->SweatSpawn();
  RunSeconds(3.0f);
  // Two calls in a row use up both turns of the alternation, so one of them would be passed on
  // outside a fight; the silence is then due to the fight.
  controller->LockerOpened();
  controller->LockerOpened();
  RunSeconds(2.0f);
  EXPECT_EQ(barks, 2) << "none during a fight";
}

// Two locker rooms of three and four larvae groups behind two fields, and the vacuum lesson.
constexpr char kForceFieldRooms[] = R"(
  {"name": "Spa saves", "components": {"SpaSaveManager": {}}},
  {"name": "Spa hub", "components": {"SpaLevelController": {"saveManager": "../Spa saves", "rezovudovASMR": "../ASMR voice"}}},
  {"name": "Spa Daverud", "template": "@templates/npc/daverud", "position": [-40, 0, 40]},
  {"name": "ASMR voice", "template": "@templates/npc/character", "position": [40, 0, 40],
   "components": {"VPNpc": {"identity": "RezovudovASMR"}}},
  {"name": "Exit 1", "template": "@templates/spa/force_field", "position": [0, 0, 12]},
  {"name": "Exit 2", "template": "@templates/spa/force_field", "position": [0, 0, 24]},
  {"name": "Room 1", "children": [
    {"name": "G1", "components": {"EnemyEncounterGroup": {}}},
    {"name": "G2", "components": {"EnemyEncounterGroup": {}}},
    {"name": "G3", "components": {"EnemyEncounterGroup": {}}}]},
  {"name": "Room 2", "children": [
    {"name": "H1", "components": {"EnemyEncounterGroup": {}}},
    {"name": "H2", "components": {"EnemyEncounterGroup": {}}},
    {"name": "H3", "components": {"EnemyEncounterGroup": {}}},
    {"name": "H4", "components": {"EnemyEncounterGroup": {}}}]},
  {"name": "Progress", "components": {"SpaSaveProgressor": {"NewActiveSequence": "derud"}}},
  {"name": "Lockers", "components": {"LockerSequence": {"lockerRoom1": "../Room 1",
    "lockerRoom2": "../Room 2", "forceFields": ["../Exit 1", "../Exit 2"], "spaSave": "../Progress",
    "cb_HSWW_LockerRoom_1": "@dialogue/spa#cb_HSWW_LockerRoom_1",
    "cb_HSWW_LockerRoom_2": "@dialogue/spa#cb_HSWW_LockerRoom_2"}}},
  {"name": "Vacuum lesson", "components": {"VacuumLockerSequence": {}}},
  {"name": "Locker rooms", "components": {"LockerRoomSequence": {
    "lockerConvoData": "@dialogue/spa#cb_Lockers_FirstRoom"}}})";

// Adds the force-field scene with its save loaded, and takes FillBag from the base for the vacuum
// lesson. Door() has nothing to find here, as this scene holds no object named that way.
class SpaLockerSequenceTest : public SpaLockerRoomsTest {
 protected:
  void SetUp() override {
    SpaLockerRoomsTest::SetUp();
    BootWith(kForceFieldRooms);
    // Runs before any sequence starts, so that Checkpoint has the loaded record to read, which
    // begins at asmr.
    ASSERT_TRUE(RunToEnd(Find<SpaSaveManager>("Spa saves")->Load()));
    RunFrames(2);
  }
  static void Defeat(std::string_view group) {
    // Stands for a beaten group by raising its event directly; the groups in the scene list no
    // enemies, so nothing has to be fought.
    Find<EnemyEncounterGroup>(group)->onDefeated.Raise();
  }
  static SpaSaveData::Sequence Checkpoint() {
    return Find<SpaSaveManager>("Spa saves")->GetData()->activeSequence;
  }
};

// Each field waits for its own room's count: one of the three groups in Room 1 and two of the four
// in Room 2, which is half of them rounded down. G1 alone drops Exit 1, while H1 leaves Exit 2 up
// and H2 drops it.
TEST_F(SpaLockerSequenceTest, AFieldOpensOnItsRoomsDefeatCountAndLeavingMovesTheCheckpoint) {
  const Ref<LockerSequence> lockers = Find<LockerSequence>("Lockers");
  ASSERT_TRUE(lockers->TryStartSequence(true));
  RunFrames(2);
  EXPECT_TRUE(Find<ForceField>("Exit 1")->IsEngaged());
  EXPECT_TRUE(Find<ForceField>("Exit 2")->IsEngaged());
  Defeat("G1");
  EXPECT_FALSE(Find<ForceField>("Exit 1")->IsEngaged()) << "three groups: the first defeat";
  Defeat("H1");
  EXPECT_TRUE(Find<ForceField>("Exit 2")->IsEngaged());
  Defeat("H2");
  EXPECT_FALSE(Find<ForceField>("Exit 2")->IsEngaged()) << "four groups: the second";

  // Leaving finishes the sequence with success and moves the checkpoint through spaSave, the
  // Progress object, whose NewActiveSequence is derud.
  lockers->LeaveLockers();
  EXPECT_EQ(lockers->playbackState, State::FinishedSuccess);
  EXPECT_EQ(Checkpoint(), SpaSaveData::Sequence::derud);
}

TEST_F(SpaLockerSequenceTest, AnAbortedLockerBeatLeavesTheCheckpoint) {
  const Ref<LockerSequence> lockers = Find<LockerSequence>("Lockers");
  ASSERT_TRUE(lockers->TryStartSequence(true));
  RunFrames(2);
  // An abort skips the save that LeaveLockers makes, so the checkpoint stays as it was loaded. The
  // two frames give a late change the chance to show.
  lockers->AbortSequence();
  RunFrames(2);
  EXPECT_EQ(Checkpoint(), SpaSaveData::Sequence::asmr);
}

TEST_F(SpaLockerSequenceTest, AMechThatRunsAheadIntoTheFirstLockerRoomHearsItsTalkWhole) {
  // The second force-field room's talk still plays as the mech, quick with the larvae, walks into
  // the first locker room: that room's talk takes both speakers from it.
  const Ref<LockerSequence> lockers = Find<LockerSequence>("Lockers");
  ASSERT_TRUE(lockers->TryStartSequence(true));
  RunFrames(2);
  // Starts the second room's talk directly, without a group of the first room having been
  // defeated.
  lockers->PlayerEnteredRoom2();
  RunFrames(3);
  const Ref<VPDialogueSource> voice = Find<VPDialogueSource>("ASMR voice");
  ASSERT_TRUE(voice->conversationBeatOwner);
  ASSERT_EQ(voice->conversationBeatOwner->data->GetName(), "cb_HSWW_LockerRoom_2");
  // Held on its own because conversationBeatOwner points to the new talk after the handover, and
  // the old one still has to be asked whether it stopped.
  const BeatInstancePtr secondRoom = voice->conversationBeatOwner;

  Find<LockerRoomSequence>("Locker rooms")->StartLoop();
  RunFrames(2);
  EXPECT_FALSE(secondRoom->IsActive()) << "cut off";
  // The message would tell of a speaker claimed while another talk holds it; a count of none shows
  // that the handover was clear of such a clash.
  EXPECT_EQ(CountLogged("is already reserved by"), 0);
  ASSERT_TRUE(voice->conversationBeatOwner);
  EXPECT_EQ(voice->conversationBeatOwner->data->GetName(), "cb_Lockers_FirstRoom");
}

TEST_F(SpaLockerSequenceTest, TheVacuumLessonEndsWhenTheSixthObjectReachesTheBag) {
  const Ref<VacuumLockerSequence> lesson = Find<VacuumLockerSequence>("Vacuum lesson");
  ASSERT_TRUE(lesson->TryStartSequence(true));
  // These three arrive before the first frame after the start and do not enter the figure read
  // below: with five objects in the bag, GetObjectsVacuumed gives 2.
  FillBag(3);
  RunFrames(2);
  FillBag(2);
  RunFrames(2);
  EXPECT_EQ(lesson->playbackState, State::Playing);
  EXPECT_EQ(lesson->GetObjectsVacuumed(), 2);
  // Brings the bag to 3 + 2 + 1 = 6 objects, and the lesson has finished two frames later.
  FillBag(1);
  RunFrames(2);
  EXPECT_EQ(lesson->playbackState, State::FinishedSuccess);
}

}  // namespace
}  // namespace vp
