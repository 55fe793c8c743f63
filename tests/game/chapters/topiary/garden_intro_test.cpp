#include "game/chapters/interior/rezovudov_questboard_interior_sequence.h"
#include "game/chapters/topiary/crabs/crab_door_controller.h"
#include "game/chapters/topiary/garden/scripted_sequence_topiary_intro.h"
#include "game/chapters/topiary/garden/topiary_placard.h"
#include "game/chapters/topiary/garden/topiary_save_manager.h"
#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/shell/milestones/milestone_manager.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/story/questboard/quest_diagrams.h"
#include "game/story/questboard/questboard.h"
#include "game/story/scheduler/interior_sequence_request.h"
#include "game/story/scheduler/interior_sequence_scheduler.h"
#include "support/player_test.h"

namespace vp {
namespace {

// The intro with its hallway, and a placard whose hologram narrates a line of Vuzi's.
constexpr char kEntrance[] = R"(
  {"name": "Garden saves", "components": {"TopiarySaveManager": {}}},
  {"name": "Intro", "components": {"ScriptedSequenceTopiaryIntro": {
    "hologramRoot": "../Intro hologram", "projectorTrans": "../Projector",
    "hologramDialogueSource": "../Intro hologram voice", "hologramDialogue": "@dialogue/topiary_garden#waltz_hologram",
    "hallwayTrigger": "../Hallway"}}},
  {"name": "Intro hologram", "active": false},
  {"name": "Intro hologram voice", "components": {"VPDialogueSource": {}}},
  {"name": "Projector", "position": [0, 2, 10]},
  {"name": "Hallway", "position": [0, 1.5, 0], "components": {
    "BoxCollider": {"isTrigger": true, "size": [10, 3, 10]}, "MechCollisionTrigger": {}}},
  {"name": "Placard", "position": [0, 0, 8], "components": {"TopiaryPlacard": {
    "entryTrigger": "../Placard trigger", "hologramDgSource": "Voice",
    "dg_bushNarration": "@dialogue/topiary_garden#waltz_hologram", "bushHologramRoot": "Hologram"}},
   "children": [{"name": "Voice", "components": {"VPDialogueSource": {}}}, {"name": "Hologram"}]},
  {"name": "Placard trigger", "position": [0, 1.5, 8], "components": {"MechCollisionTrigger": {}}})";

class GardenIntroTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    // A run that met the hologram and the crab earlier.
    ScriptedSequenceTopiaryIntro::HasSeenFirstHologram = true;
    CrabDoorController::canStartConvoOnCode = true;
    BootWith(kEntrance);
    ASSERT_TRUE(RunToEnd(Find<TopiarySaveManager>("Garden saves")->Load()));
    Switch().TeleportMechAndBody(Vec3::Zero(), Quat::Identity(), SpawnConfig::PossessingMech);
    RunFrames(2);
  }
  static TopiaryPlacard& Placard() { return *Find<TopiaryPlacard>("Placard"); }
  static void EnterPlacard() {
    Find<MechCollisionTrigger>("Placard trigger")->OnPlayerEnter.Raise();
    RunFrames(2);
  }
};

TEST_F(GardenIntroTest, AGardenLoadForgetsTheLastRunsHologramAndPot) {
  EXPECT_FALSE(ScriptedSequenceTopiaryIntro::HasSeenFirstHologram);
  EXPECT_FALSE(CrabDoorController::canStartConvoOnCode);
  EnterPlacard();
  EXPECT_FALSE(Placard().IsNarrating()) << "not before this garden's intro";
  EXPECT_FALSE(Find("Placard/Hologram")->IsActiveSelf());
}

TEST_F(GardenIntroTest, TheIntroGlidesThroughTheHallwayAndItsHologramWakesThePlacards) {
  const Ref<ScriptedSequenceTopiaryIntro> intro = Find<ScriptedSequenceTopiaryIntro>("Intro");
  ASSERT_TRUE(intro->TryStartSequence(true));
  RunFrames(3);
  intro->StartHologram();
  EXPECT_TRUE(Find("Intro hologram")->IsActiveSelf());
  RunSeconds(1.0f);
  EXPECT_GT(intro->GetHoloT(), 0.0f) << "the projector moves while the mech is in the hallway";
  ASSERT_TRUE(RunUntil([] { return ScriptedSequenceTopiaryIntro::HasSeenFirstHologram; }, 10.0f));
  EXPECT_FALSE(Find("Intro hologram")->IsActiveSelf());

  EnterPlacard();
  EXPECT_TRUE(Placard().IsNarrating());
  EXPECT_TRUE(Find("Placard/Hologram")->IsActiveSelf());
  EnterPlacard();
  EXPECT_TRUE(Placard().IsNarrating()) << "a second entry is ignored";
  // Gone more than 20 m, the narration is given up.
  Switch().TeleportMechAndBody({0, 0, 60}, Quat::Identity(), SpawnConfig::PossessingMech);
  RunFrames(3);
  EXPECT_FALSE(Placard().IsNarrating());
  EXPECT_FALSE(Find("Placard/Hologram")->IsActiveSelf());
}

// The roommates' questboard meeting is due as soon as the garden begins, and it holds the mech
// while it lasts: it waits for the intro, then takes the throttle from the hand a mech that drives
// on down the hallway, and gives it back only when the meeting is over.
TEST_F(GardenIntroTest, TheQuestboardMeetingWaitsForTheIntroAndThenHoldsTheMech) {
  const auto meetingPlays = [] {
    const auto& playing = InteriorSequenceScheduler::Find()->GetCurrentlyPlayingRequest();
    return playing && playing->Name == "RezovudovQuestboardInteriorSequence";
  };
  const auto throttlePermitted = [] {
    return VPAbilityPermission::Instance().Permitted(VPRestrictableAbility::MechThrottle);
  };
  const Ref<ScriptedSequenceTopiaryIntro> intro = Find<ScriptedSequenceTopiaryIntro>("Intro");
  ASSERT_TRUE(intro->TryStartSequence(true));
  MilestoneManager::Instance->SetMilestone(VPMilestone::_100_Topiary_PreUpload);
  RunSeconds(3.0f);
  EXPECT_FALSE(meetingPlays()) << "not during the intro";
  EXPECT_TRUE(throttlePermitted());

  intro->StartHologram();
  ASSERT_TRUE(RunUntil([] { return ScriptedSequenceTopiaryIntro::HasSeenFirstHologram; }, 10.0f));
  ASSERT_TRUE(RunUntil(meetingPlays, 5.0f));
  RunFrames(2);
  EXPECT_FALSE(throttlePermitted()) << "the meeting takes the throttle";
  ASSERT_TRUE(RunUntil([&] { return !meetingPlays(); }, 60.0f));
  RunFrames(2);
  EXPECT_TRUE(throttlePermitted());
}

// The board that the meeting points at names the garden's quests and what each asks for, and shows
// their steps as they are reached; the early game's are put away.
TEST_F(GardenIntroTest, TheQuestboardNamesTheGardensQuests) {
  MilestoneManager::Instance->SetMilestone(VPMilestone::_100_Topiary_PreUpload);
  Questboard::Refresh();
  ASSERT_TRUE(Questboard::Instance);
  for (const char* shown : {"Crab gate title", "Crab gate ask", "Gazebo title", "Gazebo ask"}) {
    EXPECT_TRUE(Find(shown)->IsActiveInHierarchy()) << shown;
  }
  EXPECT_FALSE(Find("Nursery")->IsActiveInHierarchy());
  EXPECT_FALSE(Find("Met Zor")->IsActiveInHierarchy());
  Questboard::SetFlag(CrabGateQuestDiagram::FoundTheNursery);
  Questboard::SetFlag(GazeeboQuestDiagram::FoundGazeebo);
  EXPECT_TRUE(Find("Nursery")->IsActiveInHierarchy());
  EXPECT_TRUE(Find("Found the gazebo")->IsActiveInHierarchy());
  EXPECT_FALSE(Find("Snail fight")->IsActiveInHierarchy());
}

}  // namespace
}  // namespace vp
