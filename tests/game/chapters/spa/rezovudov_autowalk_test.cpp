#include "engine/input/script/input_script.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/text.h"
#include "game/chapters/spa/autowalk/extinguishable_object_behavior.h"
#include "game/chapters/spa/autowalk/rezovudov_autowalk_rezovudov_sequence.h"
#include "game/chapters/spa/autowalk/rezovudov_autowalk_sequence_manager.h"
#include "game/dialogue/vp_dialogue_playback_instance.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/npc/body/vp_npc.h"
#include "game/objects/object/vp_object.h"
#include "game/rooms/interior/vp_static_interior.h"
#include "game/rooms/vp_spaces.h"
#include "game/shell/milestones/milestone_actions.h"
#include "game/vehicles/flat_screen/flat_screen_help_bar.h"
#include "support/player_test.h"

namespace vp {
namespace {

using State = VPScriptedSequence::PlaybackState;

TEST_F(PlayerTest, ASprayEpisodeEndsOnceItsMissedFramesAddUpNotAfterAQuietStretch) {
  BootWith(R"({"name": "Target", "components": {"ExtinguishableObjectBehavior": {}}})");
  const auto target = Find<ExtinguishableObjectBehavior>("Target");
  int starts = 0, stops = 0;
  target->OnStartExtinguish.Add(*target, [&](Ref<RigidBody>) { ++starts; });
  target->OnStopExtinguish.Add(*target, [&](Ref<RigidBody>) { ++stops; });

  // Every other frame sprayed: the missed half reach 0.25 s after about 0.5 s in all.
  for (int frame = 0; frame < 80 && stops == 0; ++frame) {
    if (frame % 2 == 0) target->Extinguish(nullptr);
    RunFrames(1);
  }
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(stops, 1);
  EXPECT_NEAR(target->GetExtinguishTime(), 0.5f, 0.05f);
  target->Extinguish(nullptr);  // the next hit is a new episode
  RunFrames(1);
  EXPECT_EQ(starts, 2);
  EXPECT_TRUE(target->IsBeingExtinguished());
}

// Two hands that pass the last repetition together go past sixty: he is pleased all the same.
TEST_F(PlayerTest, TwoHandsThatLiftPastSixtyTogetherStillPleaseHim) {
  BootOnFoot(R"(
    {"name": "Left weight", "position": [-0.2, 1.2, 0.45], "layer": "ExteriorDynamic", "components": {
      "RigidBody": {"useGravity": false}, "BoxCollider": {"size": [0.1, 0.1, 0.1]}, "VPObject": {}}},
    {"name": "Right weight", "position": [0.2, 1.2, 0.45], "layer": "ExteriorDynamic", "components": {
      "RigidBody": {"useGravity": false}, "BoxCollider": {"size": [0.1, 0.1, 0.1]}, "VPObject": {}}},
    {"name": "Weightlifter", "template": "@templates/npc/character", "position": [0, 0, 3],
     "components": {"VPNpc": {"registerIdentOnAwake": false}}},
    {"name": "Lifting", "components": {"RezovudovAutowalkRezovudovSequence": {
      "Rezovudov": "../Weightlifter", "DG_Beautiful": "@dialogue/autowalk_rezovudov#rez_beautiful"}}})");
  const auto lifting = Find<RezovudovAutowalkRezovudovSequence>("Lifting");
  ASSERT_TRUE(lifting->TryStartSequence(true));
  RunFrames(2);

  const auto inTracking = [](std::string_view weight) {
    return Root().InverseTransformPoint(Find(weight)->GetTransform()->GetPosition());
  };
  Vec3 left = inTracking("Left weight");
  Vec3 right = inTracking("Right weight");
  Glide(TrackedPart::LeftHand, left, 15);
  Glide(TrackedPart::RightHand, right, 15);
  Grip(Side::Left, 1.0f, 5);
  Grip(Side::Right, 1.0f, 5);
  ASSERT_EQ(lifting->GetLifters().size(), 2u);

  // Both hands in step, over the same frames.
  const auto lift = [&](float metres, bool withLeft) {
    constexpr int kFrames = 6;
    TrackedPose leftPose = Device().GetNextPose(TrackedPart::LeftHand);
    TrackedPose rightPose = Device().GetNextPose(TrackedPart::RightHand);
    for (int i = 0; i < kFrames; ++i) {
      if (withLeft) leftPose.position.y += metres / kFrames;
      rightPose.position.y += metres / kFrames;
      Device().SetPose(TrackedPart::LeftHand, leftPose);
      Device().SetPose(TrackedPart::RightHand, rightPose);
      RunFrames();
    }
    RunFrames(2);
  };
  lift(0.25f, false);
  lift(-0.25f, false);
  ASSERT_EQ(lifting->GetNumReps(), 1);
  while (lifting->GetNumReps() < 59) {
    lift(0.25f, true);
    lift(-0.25f, true);
  }
  ASSERT_EQ(lifting->GetNumReps(), 59);
  lift(0.25f, true);
  EXPECT_EQ(lifting->GetNumReps(), 61);
  RunFrames(3);
  const DialogueInstancePtr line =
      Find<VPNpc>("Weightlifter")->dialogueSource->GetCurrentPlayBackInstance();
  ASSERT_TRUE(line);
  EXPECT_EQ(line->data, lifting->DG_Beautiful);
}

/// The walk's manager with a meeting and a lifting sequence, and the milestone it loads at the end.
constexpr std::string_view kWalk = R"(
  {"name": "To the plaza", "components": {"LoadMilestoneAction": {"_milestone": "_090_PlazaDestroyed_BeforeTopiary"}}},
  {"name": "Meeting", "components": {"RezovudovAutowalkRoommateMeeting": {}}},
  {"name": "Lifting", "components": {"RezovudovAutowalkRezovudovSequence": {}}},
  {"name": "Busy", "components": {"VPScriptedSequence": {}}},
  {"name": "Manager", "components": {"RezovudovAutowalkSequenceManager": {
    "MilestoneLoader": "#To the plaza:LoadMilestoneAction", "RoommateMeetingSequence": "#Meeting:RezovudovAutowalkRoommateMeeting"}}})";

class RezovudovAutowalkTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    BootWith(kWalk);
    manager = Find<RezovudovAutowalkSequenceManager>("Manager");
    meeting = Find<RezovudovAutowalkRoommateMeeting>("Meeting");
    lifting = Find<RezovudovAutowalkRezovudovSequence>("Lifting");
  }

  Ref<RezovudovAutowalkSequenceManager> manager;
  Ref<RezovudovAutowalkRoommateMeeting> meeting;
  Ref<RezovudovAutowalkRezovudovSequence> lifting;
};

TEST_F(RezovudovAutowalkTest,
       WithoutTheSidebarTheMeetingComesAMinuteAfterTheLiftingAndThenTheNextLoad) {
  ASSERT_EQ(RezovudovAutowalkSequenceManager::Instance(), manager);
  lifting->StartSequenceTriggerHit();
  RunFrames(2);
  ASSERT_EQ(lifting->playbackState, State::Playing);
  lifting->PlayerLeft();  // out of the room during the intro
  ASSERT_TRUE(RunUntil([&] { return lifting->playbackState == State::FinishedSuccess; }, 2.0f));
  EXPECT_TRUE(manager->RezovudovSequenceDone());

  RunSeconds(59.0f);
  EXPECT_EQ(meeting->playbackState, State::NotPlaying);
  ExpectError("Daverud Head");  // Daverud is not aboard in this test's milestone
  ASSERT_TRUE(RunUntil([&] { return meeting->playbackState != State::NotPlaying; }, 2.0f));
  // The meeting has no lines here: it ends at once, and the milestone follows 3 s later.
  const auto load = Find<LoadMilestoneAction>("To the plaza");
  RunSeconds(2.8f);
  EXPECT_FALSE(load->IsTriggered());
  RunSeconds(0.4f);
  EXPECT_TRUE(load->IsTriggered());
}

// A player who walks into his corner while the stage is still held by a sequence that may not be
// cut off, then walks in again once it is over, gets the lifting: the refused entry is not spent.
TEST_F(RezovudovAutowalkTest, AnEntryThatTheStageRefusesDoesNotSpendTheRoomsTrigger) {
  const auto busy = Find<VPScriptedSequence>("Busy");
  ASSERT_TRUE(busy->TryStartSequence(true));
  lifting->StartSequenceTriggerHit();
  RunFrames(2);
  EXPECT_EQ(lifting->playbackState, State::NotPlaying);
  EXPECT_EQ(busy->playbackState, State::Playing);

  busy->MarkFinished();
  RunFrames(1);
  lifting->StartSequenceTriggerHit();
  RunFrames(2);
  EXPECT_EQ(lifting->playbackState, State::Playing);
  // Once it has started, a later entry starts nothing again.
  lifting->PlayerLeft();
  ASSERT_TRUE(RunUntil([&] { return lifting->playbackState == State::FinishedSuccess; }, 2.0f));
  lifting->StartSequenceTriggerHit();
  RunFrames(2);
  EXPECT_EQ(lifting->playbackState, State::FinishedSuccess);
}

TEST_F(PlayerTest, ALiftCountsWhenTheHandRisesTwentyCentimetresAboveItsLowestPoint) {
  BootOnFoot(R"(
    {"name": "Weight", "position": [0.2, 1.2, 0.45], "layer": "ExteriorDynamic", "components": {
      "RigidBody": {"useGravity": false}, "BoxCollider": {"size": [0.1, 0.1, 0.1]}, "VPObject": {}}},
    {"name": "Lifting", "components": {"RezovudovAutowalkRezovudovSequence": {}}})");
  const auto lifting = Find<RezovudovAutowalkRezovudovSequence>("Lifting");
  ASSERT_TRUE(lifting->TryStartSequence(true));
  RunFrames(2);

  Vec3 hand = Root().InverseTransformPoint(Find("Weight")->GetTransform()->GetPosition());
  Glide(TrackedPart::RightHand, hand, 15);
  Grip(Side::Right, 1.0f, 10);
  ASSERT_TRUE(Find<VPObject>("Weight")->IsGrabbedByPlayer());
  ASSERT_EQ(lifting->GetLifters().size(), 1u);
  const auto lift = [&](float metres) {
    hand.y += metres;
    Glide(TrackedPart::RightHand, hand, 12);
    RunFrames(3);
  };
  struct Step {
    float metres;
    int reps;
  };
  // Up counts; the way down must go 0.2 below the highest point; sinking below the start lets the
  // next repetition count from the lowest point.
  for (const Step step : {Step{0.25f, 1}, Step{-0.1f, 1}, Step{0.1f, 1}, Step{-0.25f, 1},
                          Step{0.25f, 2}, Step{-0.25f, 2}, Step{-0.3f, 2}, Step{0.25f, 3}}) {
    lift(step.metres);
    EXPECT_EQ(lifting->GetNumReps(), step.reps) << step.metres;
  }
  Grip(Side::Right, 0.0f, 5);
  EXPECT_TRUE(lifting->GetLifters().empty());
}

}  // namespace
// At a desk what the body carries rises and falls with the view: while Rezovudov counts, the help
// bar says so and how many lifts he has counted, and of a thing carried since before he began,
// which counts only once taken again, says to put it down and take a thing. A player lifted the
// extinguisher that they had carried in, and nothing on the screen said that nothing counted.
TEST_F(PlayerTest, AtADeskTheHelpBarSaysHowToLiftAndCountsTheLifts) {
  UseFlatScreen();
  BootOnFoot(R"(
    {"name": "Weight", "position": [0, 1.6, 1.2], "layer": "ExteriorDynamic", "components": {
      "RigidBody": {"useGravity": false}, "BoxCollider": {"size": [0.2, 0.2, 0.2]}, "VPObject": {}}},
    {"name": "Lifting", "components": {"RezovudovAutowalkRezovudovSequence": {}}})");
  const auto bar = Find<FlatScreenHelpBar>("Flat body/Gaze/Body legend");
  const auto lifting = Find<RezovudovAutowalkRezovudovSequence>("Lifting");
  const auto play = [](std::string_view script) {
    ASSERT_TRUE(InputScript::Parse(std::string(script)).PlayToEnd()) << script;
  };
  const auto says = [&](std::string_view text) {
    RunFrames(2);
    return bar->ComposeHints().find(text) != std::string::npos;
  };
  play("mouse aim Weight from \"Flat body/Gaze\"\ntap key E\nwait 1.5");
  ASSERT_TRUE(Find<VPObject>("Weight")->IsGrabbedByPlayer());
  EXPECT_FALSE(says("lift")) << bar->ComposeHints();

  ASSERT_TRUE(lifting->TryStartSequence(true));
  RunFrames(3);
  ASSERT_TRUE(lifting->IsCountingReps());
  EXPECT_TRUE(says("Left click/E put down, then take a thing to lift")) << bar->ComposeHints();
  play("tap key E\nwait 1\nmouse aim Weight from \"Flat body/Gaze\"\ntap key E\nwait 1.5");
  ASSERT_TRUE(Find<VPObject>("Weight")->IsGrabbedByPlayer());
  EXPECT_TRUE(says("Mouse look up and down to lift: 0 of 60")) << bar->ComposeHints();
  EXPECT_TRUE(says("Left click/E put down")) << bar->ComposeHints();

  play(
      "mouse by 0 400 over 0.3\nmouse by 0 -800 over 0.3\nmouse by 0 800 over 0.3\n"
      "mouse by 0 -800 over 0.3\nmouse by 0 800 over 0.3");
  ASSERT_GE(lifting->GetNumReps(), 2);
  EXPECT_TRUE(says(fmt::format("lift: {} of 60", lifting->GetNumReps()))) << bar->ComposeHints();
}

TEST_F(PlayerTest, TheWalksObjectsInsideTheMechAreDrawnWhereTheInteriorIs) {
  // The sign on Rezovudov's corner among them: brought into the mech, it is drawn with its rooms.
  BootWith(R"(
    {"name": "Walk interior", "children": [
      {"name": "Sign", "template": "@templates/ui/place_sign"}]},
    {"name": "Manager", "components": {"RezovudovAutowalkSequenceManager": {
      "InteriorContents": "#Walk interior"}}})");
  ExpectError("pf_KnifeSwitch_Shoulder_L_Int");  // the walk's switch and door are not aboard here
  ExpectError("CanopyDoor");
  Find<RezovudovAutowalkSequenceManager>("Manager")->StartAutowalkSequences();
  RunFrames(2);
  const Ref<SceneObject> sign = Find("Walk interior/Sign");
  ASSERT_TRUE(sign);
  const auto board = Find<MeshRenderer>("Walk interior/Sign/Board");
  const auto name = Find<Text>("Walk interior/Sign/Name");
  EXPECT_EQ(VPStaticInterior::GetRendererSpace(board), VPSpaces::MechInterior);
  EXPECT_EQ(VPStaticInterior::GetRendererSpace(name), VPSpaces::MechInterior);
}

}  // namespace vp
