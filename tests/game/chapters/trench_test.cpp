#include "game/chapters/endgame/trench/trench_asteroids.h"
#include "game/chapters/endgame/trench/trench_effects.h"
#include "game/chapters/endgame/trench/trench_scene_controller.h"
#include "game/chapters/endgame/trench/vp_scripted_sequence_trench.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/enemies/bosses/generator/grid/infinite_grid_controller.h"
#include "game/npc/body/vp_npc.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/vehicles/headset/flight/pilotable_headset.h"
#include "game/vehicles/headset/sonar/trench_poi.h"
#include "support/player_test.h"

namespace vp {
namespace {

using Stage = VPScriptedSequenceTrench::SequenceState;

TEST(TrenchGlitchTest, TheSameGlitchEnvironmentNeverComesTwiceInARow) {
  // With one environment there is nothing else to pick, so this is the case where the previous
  // index may come back.
  EXPECT_EQ(TrenchFlashFxManager::PickNext(0, 1), 0);
  // The pick is random, so each previous index is tried 50 times. The bounds matter as much as the
  // difference, since the result indexes a list of three.
  for (int i = 0; i < 50; ++i) {
    for (const int previous : {0, 1, 2}) {
      const int pick = TrenchFlashFxManager::PickNext(previous, 3);
      EXPECT_NE(pick, previous);
      EXPECT_GE(pick, 0);
      EXPECT_LT(pick, 3);
    }
  }
}

class TrenchTest : public PlayerTest {};

TEST_F(TrenchTest, TheGlitchIsAddedOnceAndASurgeHoldsTheGlitchSoundBack) {
  BootWith(R"(
    {"name": "Glitch a", "template": "@templates/render/environment_day"},
    {"name": "Glitch b", "template": "@templates/render/environment_dusk"},
    {"name": "Scratch", "template": "@templates/render/environment_day"},
    {"name": "Surge sound", "components": {"VPAudioEvent": {"sound": "@sounds/voice_2s"}}},
    {"name": "Glitches", "components": {"TrenchFlashFxManager": {
      "glitchEnviroProps": ["#Glitch a:EnvironmentProperties", "#Glitch b:EnvironmentProperties"],
      "scratchEnviroProps": "#Scratch:EnvironmentProperties", "sfx_DegredationSurge": "#Surge sound:VPAudioEvent"}}})");
  const auto glitches = Find<TrenchFlashFxManager>("Glitches");
  glitches->EnablePostProcessing();
  // The second call must find the effect already in place and add nothing.
  glitches->EnablePostProcessing();
  const std::string stack = VPRoomManager::GetInstance()->GetPostProcessStackDebug();
  size_t count = 0;
  // The debug text names the entries of the stack, so counting the name counts how often the
  // glitch was added. Searching on from at + 1 moves past the match just found.
  for (size_t at = stack.find("Trench glitch"); at != std::string::npos;
       at = stack.find("Trench glitch", at + 1)) {
    ++count;
  }
  EXPECT_EQ(count, 1u);
  const float before = glitches->GetLastEnviroPropSfxTs();
  glitches->DoPropSurge();
  // The surge pushes the time of the last glitch sound ahead by about its own length, which keeps
  // ordinary glitch sounds from playing over it. The 1.5 leaves room below the full two seconds.
  EXPECT_GT(glitches->GetLastEnviroPropSfxTs(), before + 1.5f);  // the two-second surge sound
  RunFrames(3);
  // The stack belongs to the room manager and not to this object, so the effect is taken off it
  // again.
  glitches->DisablePostProcessing();
}

TEST_F(TrenchTest, OnlyMechDamageIsRefusedAndAsteroidsBarkOnlyDuringTheSearch) {
  BootWith(R"(
    {"name": "Razoze", "template": "@templates/dialogue/speaker"},
    {"name": "Trench story", "components": {"VPScriptedSequenceTrench": {}}},
    {"name": "Trench setup", "components": {"TrenchSceneController": {"sequence": "#Trench story:VPScriptedSequenceTrench"}}},
    {"name": "Rocks", "components": {"SpawnedAsteroidPool": {"parentSequence": "#Trench story:VPScriptedSequenceTrench",
      "asteroidBarks": "@dialogue/welcome#welcome_ouch"}}})");
  const auto setup = Find<TrenchSceneController>("Trench setup");
  EXPECT_FALSE(setup->IsPermitted(VPRestrictableAbility::TakeMechDamage));
  EXPECT_TRUE(setup->IsPermitted(VPRestrictableAbility::MechThrottle));

  const auto rocks = Find<SpawnedAsteroidPool>("Rocks");
  rocks->EnableAsteroids();  // during the intro: no bark
  EXPECT_FALSE(rocks->HasPlayedBark());
  // Loading the stage changes nothing about the rocks themselves, so the bark that follows the
  // same EnableAsteroids call comes from the sequence's state.
  Find<VPScriptedSequenceTrench>("Trench story")
      ->LoadSequence(static_cast<int>(Stage::LookingForZodida));
  rocks->EnableAsteroids();
  EXPECT_TRUE(rocks->HasPlayedBark());
}

TEST_F(TrenchTest, TheTimelineResyncAndAHeadsetResetKeepTheGridInStep) {
  BootWith(R"(
    {"name": "Grid", "components": {"InfiniteGridController": {"_gridRoot": "Grid root",
      "_segmentTemplate": "Tile", "OverrideInitialGenerationTransform": "#Follow"}},
     "children": [{"name": "Grid root"}, {"name": "Tile", "components": {
       "BoxCollider": {"size": [10, 1, 10], "isTrigger": true}, "InfiniteGridSegment": {"_bounds": "."}}}]},
    {"name": "Follow", "position": [30, 5, -40]},
    {"name": "Timeline"},
    {"name": "Resync", "components": {"TrenchAnimPositionResyncer": {"timelineRoot": "#Timeline",
      "followRoot": "#Follow", "gridController": "#Grid"}}},
    {"name": "Trench setup", "components": {"TrenchSceneController": {"gridController": "#Grid"}}})");
  RunFrames(3);
  const auto grid = Find<InfiniteGridController>("Grid");
  // Kept because the resync moves the grid by an offset, and the check below is relative to this
  // starting point.
  const Vec3 origin = grid->GetGridOriginPosition();
  Find<TrenchAnimPositionResyncer>("Resync")->ResyncPosition();
  // The follow root stands at (30, 5, -40) and is brought back over the world's origin, a shift of
  // (-30, 0, 40). Its height of 5 is left out, and the timeline and the grid move by the same
  // amount so that they stay aligned.
  EXPECT_TRUE(IsNear(grid->GetGridOriginPosition(), origin + Vec3(-30, 0, 40)));
  EXPECT_TRUE(IsNear(Find("Timeline")->GetTransform()->GetPosition(), Vec3(-30, 0, 40)));

  // A headset-only reset re-anchors the origin cell at the player; a full one leaves it.
  Mech().motionRoot->SetPosition(grid->GetGridOriginPosition() + Vec3(25, 0, -12));
  const auto setup = Find<TrenchSceneController>("Trench setup");
  const auto before = grid->GetActiveGridOriginCoords();
  setup->OnDeathReset(false);
  // The player has already been moved away by now, so unchanged coordinates show that a full reset
  // really ignores that position.
  EXPECT_EQ(grid->GetActiveGridOriginCoords(), before);
  setup->OnDeathReset(true);
  // Tiles are 10 wide, so 25 and -12 are 2.5 and -1.2 tiles away, which gives cell (2, -1).
  EXPECT_EQ(grid->GetActiveGridOriginCoords(), std::make_pair(2, -1));
}

TEST_F(TrenchTest, ThePlayerLeavesTheStandInHeadsetBeforeTheTrenchIsUnloaded) {
  BootWith(R"(
    {"name": "Stand-in headset", "position": [5, 20, -40], "children": [
      {"name": "Stand-in seat"}, {"name": "Hull", "active": false}]},
    {"name": "Trench story", "components": {"VPScriptedSequenceTrench": {
      "fakeHeadsetPlayerRoot": "#Stand-in seat", "fakeHeadsetVisuals": "#Stand-in headset/Hull"}}})");
  const auto story = Find<VPScriptedSequenceTrench>("Trench story");
  // The rig and its parent are noted before the move, since the way back is judged against them.
  const Ref<Transform> rig = Root().GetParent();
  const Ref<Transform> home = rig->GetParent();
  story->MovePlayerToFakeHeadset();
  // From here the rig is a child of the seat, so destroying the headset would take the player with
  // it. ResetToMech has to put it back under its old parent first.
  EXPECT_EQ(rig->GetParent(), Find("Stand-in seat")->GetTransform());
  EXPECT_TRUE(Find("Stand-in headset/Hull")->IsActiveSelf());
  story->ResetToMech();
  EXPECT_EQ(rig->GetParent(), home);
  // Unloading the stand-in now leaves the player alive.
  Destroy(Find("Stand-in headset"));
  RunFrames(2);
  EXPECT_TRUE(VPGlobals::GetPlayer());
  EXPECT_EQ(Root().GetParent(), rig);
}

TEST_F(TrenchTest, ARoommateNeverReachedGivesItsNameBackWhenTheTrenchGoes) {
  BootWith(R"(
    {"name": "Trench", "components": {"TrenchSceneController": {"scannableRoomies": ["Far stretch/Zodida:VPNpc"]}},
     "children": [{"name": "Far stretch", "active": false, "children": [
       {"name": "Zodida", "template": "@templates/dialogue/speaker",
        "components": {"VPNpc": {"identity": "Zodida", "registerIdentOnAwake": false}}}]}]})");
  const auto trench = Find<TrenchSceneController>("Trench");
  // This person sits in an inactive stretch and does not register on waking, so it is the
  // controller that enters the name in the directory here.
  trench->InitMechAndHeadset();
  Ref<VPNpc> found;
  ASSERT_TRUE(VPDirectory::GetReference(NpcIdentity::Zodida, found));
  EXPECT_EQ(found, Find<VPNpc>("Trench/Far stretch/Zodida"));
  // The name must be given back while the controller and its list of roommates still exist, hence
  // before Destroy.
  trench->OnSceneUnload();
  Destroy(Find("Trench"));
  RunFrames(2);

  // An entry left behind would still answer to the name here and stand in the way of the next
  // Zodida.
  EXPECT_FALSE(VPDirectory::GetReference(NpcIdentity::Zodida, found));
  LoadObjects(R"({"name": "Zodida aboard", "template": "@templates/dialogue/speaker",
                  "components": {"VPNpc": {"identity": "Zodida"}}})");
  ASSERT_TRUE(VPDirectory::GetReference(NpcIdentity::Zodida, found))
      << "the next Zodida to wake is known by name";
  EXPECT_EQ(found, Find<VPNpc>("Zodida aboard"));
}

TEST_F(TrenchTest, AReloadWhileLookingForRezovudovResumesWithZodidaAboardAndEveryPointOpen) {
  BootWith(R"(
    {"name": "Pois", "components": {"TrenchPoiManager": {"trenchSequence": "#Trench story",
      "allPois": ["#Near point", "#Far point"]}}},
    {"name": "Near point", "components": {"PoiSegment": {"scannable": "Mark",
      "conversation": "@dialogue/endgame_trench#trench_poi_croquet"}},
     "children": [{"name": "Mark", "position": [0, 20, -50], "components": {"SonarScannable": {"isRoomie": false, "isPoi": true}}}]},
    {"name": "Far point", "components": {"PoiSegment": {"scannable": "Mark",
      "conversation": "@dialogue/endgame_trench#trench_poi_sign"}},
     "children": [{"name": "Mark", "position": [0, 20, -500], "components": {"SonarScannable": {"isRoomie": false, "isPoi": true}}}]},
    {"name": "Zodida's stretch", "components": {"TrenchZodidaSegmentController": {
      "zodida": "Zodida:VPNpc", "scannable": "Zodida:SonarScannable", "tileTrigger": "Ping"}},
     "children": [{"name": "Zodida", "template": "@templates/dialogue/speaker", "position": [0, 20, -80],
       "components": {"VPNpc": {"identity": "Zodida", "registerIdentOnAwake": false},
                      "SonarScannable": {"isRoomie": true, "passengerName": "Zodida", "npc": "."}}},
       {"name": "Ping"}]},
    {"name": "Search start", "position": [0, 20, 0], "components": {"VPSpawnPoint": {"spawnConfig": "PilotableHeadset"}}},
    {"name": "After Zodida", "position": [30, 20, -520], "components": {"VPSpawnPoint": {"spawnConfig": "PilotableHeadset"}}},
    {"name": "Trench story", "components": {"VPScriptedSequenceTrench": {
      "poiManager": "#Pois", "zodidaTileController": "#Zodida's stretch",
      "postScanZodidaConversation": "@dialogue/endgame_trench#trench_post_scan_zodida",
      "introConversation": "@dialogue/endgame_trench#trench_intro",
      "saveSpawns": ["#Search start", "#Search start", "#After Zodida"]}}})");
  const auto story = Find<VPScriptedSequenceTrench>("Trench story");
  const Ref<PilotableHeadset> headset = VPPlayerGlobals::I->pilotableHeadset;
  ASSERT_TRUE(headset);
  // Loading the stage must rebuild what playing up to it would have left behind. Zodida sits in
  // the headset and no longer in her stretch, the sonar is on, and both points can play although
  // the far one lies at z -500 and nobody has flown there.
  story->LoadSequence(static_cast<int>(Stage::LookingForRezovudov));
  EXPECT_TRUE(
      headset->GetCopilot(PilotableHeadset::HeadsetPassengers::Zodida)->IsActiveAndEnabled());
  EXPECT_FALSE(Find("Zodida's stretch/Zodida")->IsActiveSelf());
  EXPECT_TRUE(Find<PoiSegment>("Near point")->CanPlay());
  EXPECT_TRUE(Find<PoiSegment>("Far point")->CanPlay());
  EXPECT_TRUE(headset->IsSonarOn());
  // The third entry of saveSpawns is the one used for this stage. The first two share another
  // spot, so a wrong index would show up as a wrong position.
  EXPECT_TRUE(IsNear(headset->GetTransform()->GetPosition(), Vec3(30, 20, -520)));

  // Starting after the load has to resume at the loaded stage. The three frames give the sequence
  // time to begin its conversation, which is then told apart from the intro by its data.
  ASSERT_TRUE(story->TryStartSequence(false));
  RunFrames(3);
  // No intro: the stage's own conversation plays, and the stage holds.
  ASSERT_TRUE(story->currentStoryConversationBeatInstance);
  EXPECT_EQ(story->currentStoryConversationBeatInstance->data, story->postScanZodidaConversation);
  EXPECT_EQ(story->GetSequenceState(), Stage::LookingForRezovudov);
}

}  // namespace
}  // namespace vp
