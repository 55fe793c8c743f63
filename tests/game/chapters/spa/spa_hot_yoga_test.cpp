/*
 * Checks the spa's hot yoga room: how it sets its doors, portals and barriers from the save, how
 * its fight starts, ends and cleans up after itself, and how its vents, ball cannon and moving
 * platform behave. Most tests go through BootRoom, which writes a checkpoint and a completion flag
 * into the save, loads it and only then switches the room on. Entering the room's trigger sets off
 * the fight or, when that is already done, the check for the crying. Two tests boot the real level
 * instead, to check the shutters against their doorways and the removal of the balls.
 */
#include "engine/physics/collider.h"
#include "game/chapters/interior/interior_quest_manager.h"
#include "game/chapters/spa/hub/spa_level_controller.h"
#include "game/chapters/spa/hub/spa_save_manager.h"
#include "game/chapters/spa/steam/steam_manager.h"
#include "game/chapters/spa/yoga/hot_yoga_daverud_sequences.h"
#include "game/chapters/spa/yoga/hot_yoga_room_controller.h"
#include "game/chapters/spa/yoga/hot_yoga_sequence.h"
#include "game/chapters/spa/yoga/spa_platform_mover.h"
#include "game/chapters/spa/yoga/spa_yoga_ball.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/rooms/portals/vp_portal.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/shell/save/game_data_manager.h"
#include "game/shell/save/records/spa_save_data.h"
#include "support/player_test.h"

namespace vp {
namespace {

using Sequence = SpaSaveData::Sequence;
using State = VPScriptedSequence::PlaybackState;
using Ability = VPRestrictableAbility;

// The hub and the hot yoga room, switched off until the saved spa is restored: two shutters found
// by name, barriers, portals, the fight with its post-process and three vents, Daverud's crying,
// a cannon and a platform.
constexpr char kYoga[] = R"(
  {"name": "Spa saves", "components": {"SpaSaveManager": {}}},
  {"name": "Spa hub", "components": {"SpaLevelController": {"saveManager": "../Spa saves"}}},
  {"name": "Spa Daverud", "template": "@templates/npc/daverud", "position": [-40, 0, 40]},
  {"name": "Hot yoga", "active": false, "components": {"HotYogaRoomController": {
    "_hotYogaSequence": "Fight", "_daverudCriesSequence": "Crying", "_startTrigger": "Room",
    "_portalToBouldering": "Entrance portal", "_portalToLobby": "Exit portal",
    "_entranceInvisibleBarrier": "Entrance barrier", "_exitInvisibleBarrier": "Exit barrier",
    "_scrunchBarrier": "Scrunch barrier"}},
   "children": [
    {"name": "Fight", "components": {"HotYogaSequence": {
      "Colors": ["#000000", "#ff0000", "#00ff00", "#0000ff", "#ffff00", "#ff00ff", "#00ffff"],
      "SteamHazards": ["../Vent 0", "../Vent 1", "../Vent 2"], "YogaBallSpawner": ["../Cannon"]}}},
    {"name": "Crying", "components": {"HotYogaDaverudCriesSequence": {"saveMode": "AutoSaveInLevel"}}},
    {"name": "Room", "position": [0, 1.5, 60], "components": {
      "BoxCollider": {"isTrigger": true, "size": [20, 3, 20]}, "MechCollisionTrigger": {}}},
    {"name": "Entrance portal", "components": {"VPPortal": {}}},
    {"name": "Exit portal", "components": {"VPPortal": {}}},
    {"name": "Entrance barrier"}, {"name": "Exit barrier"}, {"name": "Scrunch barrier", "active": false},
    {"name": "Shutters", "children": [{"name": "yogaShutterDoors", "active": false, "children": [
      {"name": "ShutterDoorBouldering", "position": [0, 0, 50]},
      {"name": "ShutterDoorLobby", "position": [0, 0, 70]}]}]},
    {"name": "Vent 0", "template": "@templates/spa/steam_vent", "position": [-4, 0, 60]},
    {"name": "Vent 1", "template": "@templates/spa/steam_vent", "position": [0, 0, 60]},
    {"name": "Vent 2", "template": "@templates/spa/steam_vent", "position": [4, 0, 60]},
    {"name": "Cannon", "position": [0, 3, 20], "components": {"SpaYogaBallCannon": {"ballTemplate": "../Ball"}}},
    {"name": "Ball", "active": false, "template": "@templates/objects/ball",
     "components": {"SpaYogaBall": {"baseObj": ".", "rb": "."}}},
    {"name": "Platform", "position": [8, 0, 0]},
    {"name": "Platform goal", "position": [8, 0, 10], "components": {"SpaPlatformMover": {"platform": "../Platform"}}}]})";

class SpaHotYogaTest : public PlayerTest {
 protected:
  /// The spa with this checkpoint and flag restored, then the room switched on.
  static void BootRoom(Sequence saved, bool hotYoga, std::string_view scene = kYoga) {
    // The order matters. The save is changed, marked dirty and loaded while the room is still
    // switched off, so the room finds the restored checkpoint and flag when it comes on. The scene
    // is a parameter so that a test can pass in an edited copy.
    BootWith(scene);
    const auto stored = SpaSaveData::Restore(*GameDataManager::ActiveSave);
    stored->activeSequence = saved;
    stored->hotYogaMainSequenceCompleted = hotYoga;
    stored->MarkDirty(*GameDataManager::ActiveSave);
    ASSERT_TRUE(RunToEnd(Find<SpaSaveManager>("Spa saves")->Load()));
    // The room's trigger is 20 deep and centred on z 60, so it spans z 50 to 70. At the origin the
    // mech is well outside, and booting does not start the fight.
    Switch().TeleportMechAndBody(Vec3(0, 0, 0), Quat::Identity(), SpawnConfig::PossessingMech);
    RunFrames(2);
    Find("Hot yoga")->SetActive(true);
    RunFrames(2);
  }
  static HotYogaRoomController& Room() { return *Find<HotYogaRoomController>("Hot yoga"); }
  // Measured against the shutter's parent. An open shutter is at -17.4 and a closed one at
  // -25.98164, so closing lowers it by about 8.58.
  static float ShutterY(std::string_view name) {
    return Find(name)->GetTransform()->GetLocalPosition().y;
  }
  static bool PortalOpen(std::string_view name) { return Find<VPPortal>(name)->Open; }
  static void EnterRoom() {
    // The middle of the trigger. The three frames give the collision time to be noticed and acted
    // on.
    Switch().TeleportMechAndBody(Vec3(0, 0, 60), Quat::Identity(), SpawnConfig::PossessingMech);
    RunFrames(3);
  }
};

TEST_F(SpaHotYogaTest, BeforeTheRoomASetFlagIsClearedAndTheRoomIsOpen) {
  // Announced before BootRoom, because switching the room on inside it is what logs the error.
  ExpectError("HotYoga: Invalid save data: Have not reached Hot Yoga yet");
  // At the climbing checkpoint the player has not reached this room, so a completed flag
  // contradicts it. The checkpoint wins, and the flag is cleared both in the level controller and
  // in the save.
  BootRoom(Sequence::climbing, true);
  EXPECT_FALSE(SpaLevelController::i->HotYogaMainSequenceCompleted());
  EXPECT_FALSE(SpaSaveData::Restore(*GameDataManager::ActiveSave)->hotYogaMainSequenceCompleted);
  EXPECT_NEAR(ShutterY("ShutterDoorLobby"), -17.4f, 1e-4f);
  EXPECT_TRUE(PortalOpen("Exit portal"));
  EXPECT_TRUE(Find("Scrunch barrier")->IsActiveSelf()) << "open to look at, shut to the scrunch";
  // The scene switches off only this shutter's parent, so finding the shutter itself off shows
  // that the room did it.
  EXPECT_FALSE(Find("ShutterDoorBouldering")->IsActiveSelf());
}

TEST_F(SpaHotYogaTest, PastTheRoomAClearFlagIsSet) {
  ExpectError("HotYoga: Invalid save data: Past the Hot Yoga area");
  // The opposite contradiction: the checkpoint is already past the room while the flag is clear.
  // Again the checkpoint is believed, and the flag is set in both places.
  BootRoom(Sequence::stadium, false);
  EXPECT_TRUE(SpaLevelController::i->HotYogaMainSequenceCompleted());
  EXPECT_TRUE(SpaSaveData::Restore(*GameDataManager::ActiveSave)->hotYogaMainSequenceCompleted);
}

TEST_F(SpaHotYogaTest, AtTheRoomWithTheFlagSetBothDoorsAreShutAtOnce) {
  BootRoom(Sequence::yoga, true);
  // The scene starts with this parent switched off, and no field of the controller names it, so
  // the room has to find it and switch it on.
  EXPECT_TRUE(Find("yogaShutterDoors")->IsActiveSelf()) << "found by name";
  // Boot leaves only two frames after the room comes on, too few for a moving door, so being fully
  // down here means the doors were set in place without animation.
  EXPECT_NEAR(ShutterY("ShutterDoorBouldering"), -25.98164f, 1e-4f);
  EXPECT_NEAR(ShutterY("ShutterDoorLobby"), -25.98164f, 1e-4f);
  EXPECT_FALSE(PortalOpen("Entrance portal")) << "an instant change sets the portal at once";
  EXPECT_FALSE(PortalOpen("Exit portal"));
  EXPECT_TRUE(Find("Scrunch barrier")->IsActiveSelf());
  EXPECT_EQ(Room().GetCurrentDoorYScale(), 5.0f);
}

TEST_F(SpaHotYogaTest, AnAnimatedDoorSoundsWaitsAndSetsThePortalAtTheEnd) {
  // At this checkpoint the room boots with its exit open, which gives the animated close the full
  // distance to cover.
  BootRoom(Sequence::climbing, false);
  Room().CloseExit(false);
  // One second in, the shutter is still on its way and the portal still open. By 2.5 s both have
  // changed, so the portal does not shut ahead of the door.
  RunSeconds(1.0f);
  EXPECT_TRUE(PortalOpen("Exit portal"));
  EXPECT_GT(ShutterY("ShutterDoorLobby"), -25.9f);
  RunSeconds(1.5f);
  EXPECT_FALSE(PortalOpen("Exit portal"));
  EXPECT_NEAR(ShutterY("ShutterDoorLobby"), -25.98164f, 1e-3f);
}

TEST_F(SpaHotYogaTest, ACryingSeenInAnEarlierVisitLetsTheExitOpenOnceTheGooIsStolen) {
  BootRoom(Sequence::yoga, true);
  const Ref<HotYogaDaverudCriesSequence> crying = Find<HotYogaDaverudCriesSequence>("Crying");
  // Marked before the mech enters, since entry is when the room decides whether to play the
  // crying. A scene already seen must stay at NotPlaying.
  crying->MarkSeenOnDisk();
  ExpectError("Make sure that Vudav is in his room!!!! and crying!!!!");
  EnterRoom();
  EXPECT_EQ(crying->playbackState, State::NotPlaying) << "not asked again";
  EXPECT_FALSE(PortalOpen("Exit portal"));
  // The last condition for leaving. Until it is set the exit stays shut even though the fight and
  // the crying are done; afterwards 2.5 s covers the door's animation.
  VPGlobals::I->interiorQuestManager->SetGooStealingSection2Completed(true);
  RunSeconds(2.5f);
  EXPECT_TRUE(PortalOpen("Exit portal"));
  EXPECT_FALSE(Find("Scrunch barrier")->IsActiveSelf());
}

TEST_F(SpaHotYogaTest, TheFightStartsOnEntryAndAnAbortLeavesNothingBehind) {
  BootRoom(Sequence::yoga, false);
  const Ref<HotYogaSequence> fight = Find<HotYogaSequence>("Fight");
  EnterRoom();
  ASSERT_EQ(fight->playbackState, State::Playing);
  // Time for both animated doors to finish closing. Their portals change only at the end of the
  // movement, so an earlier check would find them open.
  RunSeconds(2.5f);
  EXPECT_FALSE(PortalOpen("Entrance portal")) << "both doors shut";
  EXPECT_FALSE(PortalOpen("Exit portal"));
  EXPECT_FALSE(VPAbilityPermission::Instance().Permitted(Ability::TakeMechDamage));
  // With the 2.5 s above, this brings the fight to about 50 s. By then it holds the steam, the fog
  // hazard and its post-process, which are the things the abort has to give back.
  RunSeconds(48.0f);  // into the overheating
  EXPECT_TRUE(fight->IsKeepingSteam());
  EXPECT_TRUE(SteamManager::i->insideFogHazard);
  // The post-process is looked for by name in a debug string. The same search after the abort must
  // come back with npos.
  EXPECT_NE(VPRoomManager::GetInstance()->GetPostProcessStackDebug().find("HotYogaColorFog"),
            std::string::npos);

  // Ending a fight in mid-play counts as an abort and not as a success. Damage, fog and
  // post-process go back to normal, while the checkpoint and the flag stay as they were, so the
  // fight can be played again.
  fight->EndSequence();
  RunFrames(2);
  EXPECT_EQ(fight->playbackState, State::Aborted);
  EXPECT_TRUE(VPAbilityPermission::Instance().Permitted(Ability::TakeMechDamage));
  EXPECT_FALSE(SteamManager::i->insideFogHazard);
  EXPECT_EQ(VPRoomManager::GetInstance()->GetPostProcessStackDebug().find("HotYogaColorFog"),
            std::string::npos);
  EXPECT_EQ(SpaLevelController::i->CurrentSaveDataSequence(), Sequence::yoga);
  EXPECT_FALSE(SpaLevelController::i->HotYogaMainSequenceCompleted());
}

// Fewer colours and cannons than the room needs: each missing one is named, and the fight still
// plays to its end.
TEST_F(SpaHotYogaTest, AFightShortOfColoursAndCannonsNamesThemAndStillEnds) {
  std::string scene(kYoga);
  // Has to match the scene's text character for character. If it did not, find would return npos
  // and replace would throw out_of_range.
  const std::string_view colors =
      R"(["#000000", "#ff0000", "#00ff00", "#0000ff", "#ffff00", "#ff00ff", "#00ffff"])";
  // Cuts seven colours down to three, so a request for index 3 to 6 finds no entry. The scene
  // already has just one cannon, so any index above 0 is missing as well.
  scene.replace(scene.find(colors), colors.size(), R"(["#000000", "#ff0000", "#00ff00"])");
  BootRoom(Sequence::yoga, false, scene);
  const Ref<HotYogaSequence> fight = Find<HotYogaSequence>("Fight");
  EnterRoom();
  ASSERT_EQ(fight->playbackState, State::Playing);
  ExpectError("Colors has no entry");
  ExpectError("YogaBallSpawner has no cannon");
  // The limit covers the whole fight, which is played right through here. Success and the
  // completed flag show that the missing entries were passed over and did not stop it.
  ASSERT_TRUE(RunUntil([&] { return fight->playbackState == State::FinishedSuccess; }, 240.0f));
  EXPECT_TRUE(SpaLevelController::i->HotYogaMainSequenceCompleted());
  EXPECT_FALSE(SteamManager::i->insideFogHazard);
}

TEST_F(SpaHotYogaTest, WithTheFlagSetTheFightOnlyShutsTheExitAndEnds) {
  BootRoom(Sequence::yoga, true);
  const Ref<HotYogaSequence> fight = Find<HotYogaSequence>("Fight");
  // Started by hand, without entering the room. With the flag set it has to be over within three
  // frames and must leave mech damage permitted, unlike a fight that is really played.
  ASSERT_TRUE(fight->TryStartSequence(true));
  RunFrames(3);
  EXPECT_EQ(fight->playbackState, State::FinishedSuccess);
  EXPECT_TRUE(VPAbilityPermission::Instance().Permitted(Ability::TakeMechDamage));
}

// The orders come from static functions that take only a vent count, so no scene is booted.
TEST_F(SpaHotYogaTest, TheVentPatternsVisitTheGridInTheirOrder) {
  // Starts at 9, 10 and so on up to 14, and from each start steps back by 5 while the index is not
  // negative: 9, 4, then 10, 5, 0. Vents 9 and 4 come up again under 14, so 15 vents give 17
  // entries.
  EXPECT_EQ(HotYogaSequence::DiagonalBackOrder(15),
            (std::vector{9, 4, 10, 5, 0, 11, 6, 1, 12, 7, 2, 13, 8, 3, 14, 9, 4}));
  // Left and right walk a grid three wide column by column. With 7 vents the left column is 0, 3,
  // 6 and the other two have only two entries; the right order takes the same columns from the
  // other side.
  EXPECT_EQ(HotYogaSequence::LeftOrder(7), (std::vector{0, 3, 6, 1, 4, 2, 5}));
  EXPECT_EQ(HotYogaSequence::RightOrder(7), (std::vector{2, 5, 1, 4, 0, 3, 6}));
  // Starts at 0 to 4 and steps forward by 5 while the index is below the count. With 7 vents only
  // 0 and 1 have a partner, 5 and 6, since 2 + 5 is already out of range.
  EXPECT_EQ(HotYogaSequence::DiagonalOrder(7), (std::vector{0, 5, 1, 6, 2, 3, 4}));
  EXPECT_EQ(HotYogaSequence::BackwardsOrder(3), (std::vector{2, 1, 0}));
}

TEST_F(SpaHotYogaTest, TheCannonLaunchesItsOneBallAtTheMechAndTheMoverSlidesOnce) {
  BootRoom(Sequence::climbing, false);
  const Ref<SpaYogaBallCannon> cannon = Find<SpaYogaBallCannon>("Cannon");
  // The cannon stands at z 20 and the mech at the origin, so a ball shot at the mech must end up
  // at a lower z than the one it started from.
  cannon->ShootBall(250.0f);
  const Ref<SpaYogaBall> ball = cannon->GetBall();
  ASSERT_TRUE(ball);
  RunSeconds(0.7f);
  EXPECT_LT(ball->GetTransform()->GetPosition().z, 20.0f) << "pushed toward the mech";
  // A second shot must launch the existing ball again and not make another one.
  cannon->ShootBall(250.0f);
  EXPECT_EQ(cannon->GetBall(), ball) << "the same ball again";

  // The mover sits on the goal object and slides the platform to the goal's own position, from z 0
  // to z 10, within 2.2 s.
  const Ref<SpaPlatformMover> mover = Find<SpaPlatformMover>("Platform goal");
  mover->Initialize();
  mover->Move();
  RunSeconds(2.2f);
  EXPECT_TRUE(IsNear(Find("Platform")->GetTransform()->GetPosition(), Vec3(8, 0, 10), 0.01f));
  // The reset puts the platform back but does not allow a second slide. Half a second after Move
  // it is still at its start.
  mover->ResetPosition();
  mover->Move();
  RunSeconds(0.5f);
  EXPECT_TRUE(IsNear(Find("Platform")->GetTransform()->GetPosition(), Vec3(8, 0, 0), 0.01f));
}

TEST_F(SpaHotYogaTest, TheWarehouseShuttersHangAboveTheirDoorwaysWhenOpenAndDropToCloseThem) {
  BootToLevel("scenes/SCN_Spa");
  HotYogaRoomController& room = *Find<HotYogaRoomController>("Hot yoga room");
  // A closed shutter has to cover the doorway near the floor, at 2 and at 4 units up. Testing the
  // collider's bounds, not the transform, shows whether the panel really fills the opening.
  const auto blocks = [](const char* panel, Vec3 doorway) {
    for (float height : {0.5f, 2.0f, 4.0f}) {
      if (!Find<Collider>(panel)->GetBounds().Contains(doorway + Vec3(0, height, 0))) return false;
    }
    return true;
  };
  // Open means that the panel's lowest edge is more than 5 units above the doorway's floor.
  const auto clear = [](const char* panel, Vec3 doorway) {
    return Find<Collider>(panel)->GetBounds().GetMin().y > doorway.y + 5.0f;
  };
  // The doorways' floor positions in the level. They are written out here, so they have to follow
  // if the room is moved.
  const Vec3 entrance{0, 0, 520};
  const Vec3 exit{0, 0, 560};
  // Passing true moves the doors without animation, so two frames are enough before the bounds are
  // read.
  room.OpenEntrance(true);
  room.OpenExit(true);
  RunFrames(2);
  EXPECT_TRUE(clear("ShutterDoorBouldering panel", entrance));
  EXPECT_TRUE(clear("ShutterDoorLobby panel", exit));
  room.CloseEntrance(true);
  room.CloseExit(true);
  RunFrames(2);
  EXPECT_TRUE(blocks("ShutterDoorBouldering panel", entrance));
  EXPECT_TRUE(blocks("ShutterDoorLobby panel", exit));
}

TEST_F(SpaHotYogaTest, TheWarehouseFightTakesItsYogaBallsAwayAsItEnds) {
  // Left lying about, two of them wedged the mech against the way out.
  BootToLevel("scenes/SCN_Spa");
  std::vector<Ref<SpaYogaBall>> balls;
  for (int i = 0; i < 5; ++i) {
    // Looked up by path from the room down, because the five cannons differ only in their number.
    const Ref<SpaYogaBallCannon> cannon =
        Find<SpaYogaBallCannon>(fmt::format("Hot yoga room/Cannons/Cannon {}", i));
    cannon->ShootBall(250.0f);
    balls.push_back(cannon->GetBall());
  }
  // Makes sure the balls exist and are active first. Without this, finding them switched off at
  // the end would prove nothing.
  RunSeconds(1.0f);
  for (const Ref<SpaYogaBall>& ball : balls)
    ASSERT_TRUE(ball && ball->GetSceneObject()->IsActiveSelf());
  // The fight is marked finished without having been started, so its ending alone has to clear
  // away the balls, including those it did not have fired itself.
  Find<HotYogaSequence>("Hot yoga fight")->MarkFinished();
  RunFrames(2);
  for (const Ref<SpaYogaBall>& ball : balls) EXPECT_FALSE(ball->GetSceneObject()->IsActiveSelf());
}

}  // namespace
}  // namespace vp
