/*
 * Plays the battery walk and the wall's collapse in a scene built from text, and reads the outcome
 * from Daverud's current line, the sequence's playback state and the saved checkpoint. A test
 * boots the scene, calls the entry points that mark the player's progress and lets game time pass
 * between them. The checkpoint turns to batteryHallway at the start and to stadium at a good end.
 * Booting comes first, because the helpers dereference objects that the scene creates.
 */
#include "engine/physics/rigid_body.h"
#include "game/chapters/spa/hub/battery_hallway.h"
#include "game/chapters/spa/hub/spa_level_controller.h"
#include "game/chapters/spa/hub/spa_save_manager.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/dialogue/vp_dialogue_playback_instance.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/npc/body/vp_npc.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/save/records/battery_save_data.h"
#include "game/shell/save/vp_game_data.h"
#include "support/player_test.h"

namespace vp {
namespace {

using Sequence = SpaLevelController::Sequence;
using State = VPScriptedSequence::PlaybackState;

// The hub with its saves and Daverud, the spare battery lying outside, and the hallway's sequence.
constexpr char kHallway[] = R"(
  {"name": "Spa saves", "components": {"SpaSaveManager": {}}},
  {"name": "Spa hub", "components": {"SpaLevelController": {"saveManager": "../Spa saves"}}},
  {"name": "Spa Daverud", "template": "@templates/npc/daverud", "position": [-6, 0, 4]},
  {"name": "Spare battery", "template": "@templates/batteries/battery", "position": [0, 0.3, 6],
   "overrides": {"Body": {"layer": "ExteriorDynamic", "components": {
     "VPObject": {"isInside": false}, "Battery": {"saveId": "rezovudovSpa_soccerHallwayBattery"}}}}},
  {"name": "Progress", "components": {"SpaSaveProgressor": {"NewActiveSequence": "stadium"}}},
  {"name": "Hallway", "components": {"BatteryHallwaySequence": {
    "DG_PRP_HallwayBeginning": "@dialogue/spa#battery_hallway_start",
    "DG_PRP_GoBackToCollectBattery": "@dialogue/spa#battery_go_back",
    "DG_PRP_EnemiesAggro": "@dialogue/spa#battery_enemies_aggro",
    "DG_PRP_GoToTumbler": "@dialogue/spa#battery_go_to_tumbler",
    "DG_RRO_BatteryAcquired": "@dialogue/spa#battery_acquired",
    "DG_rro_HostilesDetected": "@dialogue/spa#battery_hostiles",
    "CB_BatteryDetected": "@dialogue/spa#cb_BatteryDetected",
    "BC_GrabBattery": "@dialogue/spa#bc_GrabBattery",
    "Battery": "../Spare battery/Body", "spaSave": "../Progress"}}},
  {"name": "Wall", "components": {"FunZoneWall": {"staticWall": "../Whole wall", "brokenWall": "../Broken wall",
    "rbs": ["../Broken wall/Piece 1", "../Broken wall/Piece 2"], "renderers": ["../Broken wall/Piece 1"],
    "forceMult": 50, "vacTarget": "../Vacuum"}}},
  {"name": "Whole wall"},
  {"name": "Vacuum", "position": [0, 1, 20]},
  {"name": "Broken wall", "active": false, "position": [0, 1, 24], "children": [
    {"name": "Piece 1", "position": [-1, 0, 0], "components": {"RigidBody": {"isKinematic": true}, "BoxCollider": {},
      "MeshRenderer": {"mesh": "@builtin/box", "materials": ["@materials/palette#teal"]}}},
    {"name": "Piece 2", "position": [1, 0, 0], "components": {"RigidBody": {"isKinematic": true}, "BoxCollider": {}}}
  ]})";

class SpaBatteryHallwayTest : public PlayerTest {
 protected:
  // The scene has to exist before the save manager can be found, its Load routine has to run out,
  // and the controller then gets 0.4 s to initialise. A failed ASSERT returns from this helper
  // only, so the calling test goes on.
  static void BootHallway() {
    BootWith(kHallway);
    ASSERT_TRUE(RunToEnd(Find<SpaSaveManager>("Spa saves")->Load()));
    RunSeconds(0.4f);
    ASSERT_TRUE(SpaLevelController::i->IsInitialized());
  }
  static BatteryHallwaySequence& Hallway() { return *Find<BatteryHallwaySequence>("Hallway"); }
  static Sequence Checkpoint() { return SpaLevelController::i->CurrentSaveDataSequence(); }
  // Compares the name of the dialogue data now playing, not the words spoken. With nothing
  // playing, or no data on the instance, the answer is false.
  static bool DaverudSays(const char* line) {
    const DialogueInstancePtr now =
        SpaLevelController::i->daverud->dialogueSource->GetCurrentPlayBackInstance();
    return now && now->data && now->data->GetName() == line;
  }
  /// Whether Daverud says the line at some moment within the time.
  static bool DaverudComesToSay(const char* line, float seconds) {
    // Under EXPECT_FALSE the whole span has to pass without the line, so such a check costs its
    // full time.
    return RunUntil([line] { return DaverudSays(line); }, seconds);
  }
};

// The walk through the hallway: the safe spot reached without the battery sends the player back
// once, however often it is reached, and the battery brought aboard ends the walk there.
TEST_F(SpaBatteryHallwayTest, TheSafeSpotSendsThePlayerBackOnceAndTheBatteryAboardEndsTheWalk) {
  BootHallway();
  ASSERT_TRUE(Hallway().TryStartSequence());
  // No frame runs before this check, so the checkpoint has to change within TryStartSequence
  // itself.
  EXPECT_EQ(Checkpoint(), Sequence::batteryHallway);
  EXPECT_TRUE(DaverudComesToSay("battery_hallway_start", 0.5f));

  Hallway().PlayerSeeBattery();
  Hallway().EnemiesAggrod();
  EXPECT_TRUE(DaverudComesToSay("battery_enemies_aggro", 4.0f));
  Hallway().ReachSafeSpot();
  EXPECT_TRUE(DaverudComesToSay("battery_go_back", 4.0f));
  // Waits the line out; otherwise the check after the second arrival would find the first playback
  // still running and take it for a repeat.
  ASSERT_TRUE(RunUntil([] { return !DaverudSays("battery_go_back"); }, 4.0f));
  Hallway().ReachSafeSpot();
  EXPECT_FALSE(DaverudComesToSay("battery_go_back", 3.0f));
  EXPECT_EQ(Hallway().playbackState, State::Playing);

  // Flips the isInside flag that the scene sets to false, with no carrying involved. The tumbler
  // line, FinishedSuccess and the new checkpoint then follow in that order.
  Find<VPObject>("Spare battery/Body")->SetObjectInside(true);
  EXPECT_TRUE(DaverudComesToSay("battery_go_to_tumbler", 6.0f));
  ASSERT_TRUE(RunUntil([] { return Hallway().playbackState == State::FinishedSuccess; }, 4.0f));
  EXPECT_EQ(Checkpoint(), Sequence::stadium);
}

// A battery that the save lists as installed ends the walk at once, with no further line.
TEST_F(SpaBatteryHallwayTest, ASavedBatteryEndsTheWalkWithoutItsLines) {
  BootHallway();
  // This id has to equal the Battery's saveId in the scene text, and it is set before the walk
  // starts. The battery object itself still lies outside.
  VPGameData::BATTERYSAVEDATA->SetBatteryInstalled("rezovudovSpa_soccerHallwayBattery");
  ASSERT_TRUE(Hallway().TryStartSequence());
  ASSERT_TRUE(RunUntil([] { return Hallway().playbackState == State::FinishedSuccess; }, 5.0f));
  EXPECT_FALSE(DaverudComesToSay("battery_go_to_tumbler", 2.0f));
  EXPECT_EQ(Checkpoint(), Sequence::stadium);
}

// Only a walk that ended well moves the checkpoint on.
TEST_F(SpaBatteryHallwayTest, AnAbortedWalkLeavesTheCheckpointInTheHallway) {
  BootHallway();
  ASSERT_TRUE(Hallway().TryStartSequence());
  RunSeconds(0.5f);
  Hallway().AbortSequence();
  // Gives a late change of the checkpoint time to show; a good end would read stadium here.
  RunSeconds(0.5f);
  EXPECT_EQ(Checkpoint(), Sequence::batteryHallway);
}

// The wall blows apart once: its pieces fly off away from the vacuum, and a second blow-out only
// rebuilds the glitch overrides.
TEST_F(SpaBatteryHallwayTest, TheFunZoneWallBlowsApartAwayFromTheVacuumOnce) {
  BootHallway();
  const auto wall = Find<FunZoneWall>("Wall");
  wall->BlowWallOut();
  RunSeconds(0.6f);
  EXPECT_FALSE(Find("Whole wall")->IsActiveSelf());
  EXPECT_TRUE(Find("Broken wall")->IsActiveSelf());
  const Ref<RigidBody> piece = Find<RigidBody>("Piece 1");
  // The scene makes the pieces kinematic, and a kinematic body ignores forces, so the blow-out has
  // to release them before a push can move them.
  EXPECT_FALSE(piece->IsKinematic());
  // The parent stands at z = 24 and Piece 1 adds 0, while the vacuum is at z = 20, so away from it
  // means a growing z.
  EXPECT_GT(piece->GetTransform()->GetPosition().z, 24.0f);  // pushed away from the vacuum
  // Taken before the second call as the yardstick: one frame later the z speed may differ by at
  // most 0.5.
  const Vec3 velocity = piece->GetVelocity();
  wall->BlowWallOut();
  RunFrames(1);
  EXPECT_TRUE(wall->HasFired());
  EXPECT_NEAR(piece->GetVelocity().z, velocity.z, 0.5f);
}

}  // namespace
}  // namespace vp
