/*
 * Drives the recorder NPC through its states in a small scene built from text and checks where it
 * ends up. Each test boots the scene, sets a state directly, lets game time pass, then compares
 * the state and the distance to a named mark. Two of the tests cut a move short, one by a reset
 * and one by hiding, because the end of the old move must not overwrite the newer state.
 */
#include "game/characters/minor/recorder.h"
#include "game/npc/court_fixture.h"

namespace vp {
namespace {

using RecorderTest = CourtTest;

// Spot and Hide lie 4 m to either side of the start, so a distance under 1 m to one of them proves
// a real move and cannot be mistaken for the other. One test below replaces the hideUpdateBarks
// entry by its exact text, so change both together.
constexpr std::string_view kRecorder = R"(
  {"name": "Recorder", "position": [0, 1.5, 4], "components": {
     "VPRecorderNpc": {"identity": "Recorder", "dialogueSource": ".", "mainAnimator": "Body", "flapAnimator": "Flap",
       "rocket": ".", "rb": ".", "rocketTarget": "Target", "playSeqauencePos": "../Spot", "projectionLookAtTarget": "../Stage",
       "hidePos": "../Hide", "hideUpdateBarks": ["@dialogue/district#acolyte_idle_1"],
       "genericChargeRequests": ["@dialogue/district#acolyte_idle_2"]},
     "VPDialogueSource": {},
     "RigidBody": {"useGravity": false, "drag": 3}, "SphereCollider": {"radius": 0.2},
     "TransformTargetRocket": {"_rb": ".", "_target": "Target", "_positionMode": "Velocity", "_maxPositionVelocity": 3}},
   "children": [{"name": "Target"}, {"name": "Body", "components": {"Animator": {"stateMachine": "@animation/recorder#states"}}}, {"name": "Flap", "components": {"Animator": {"stateMachine": "@animation/recorder#flap"}}}]},
  {"name": "Spot", "position": [4, 1.5, 4]}, {"name": "Stage", "position": [4, 1.5, 8]},
  {"name": "Hide", "position": [-4, 1.5, 4]})";

TEST_F(RecorderTest, AResetDuringTheMoveLeavesItInactiveOnArrival) {
  Boot(kRecorder);
  VPRecorderNpc& recorder = *Find<VPRecorderNpc>("Recorder");
  recorder.SetState(VPRecorderNpc::State::MovingToProjectionSpot);
  // At a top speed of 3 the rocket covers at most about 0.9 m of the 4 m here, so the reset falls
  // in the middle of the move.
  RunSeconds(0.3f);
  recorder.DoReset();
  RunSeconds(3);
  EXPECT_EQ(recorder.GetState(), VPRecorderNpc::State::Inactive) << "it does not beg where it is";

  // The second move shows that the reset did not block later ones: left alone, it reaches the very
  // state that the interrupted move had to stay out of.
  recorder.SetState(VPRecorderNpc::State::MovingToProjectionSpot);
  ASSERT_TRUE(
      RunUntil([&] { return recorder.GetState() == VPRecorderNpc::State::WaitingForCharge; }, 5));
  EXPECT_LT(Distance(recorder.GetTransform()->GetPosition(), PlaceOf("Spot")), 1);
}

TEST_F(RecorderTest, HidingSendsItToTheHidingPlace) {
  Boot(kRecorder);
  VPRecorderNpc& recorder = *Find<VPRecorderNpc>("Recorder");
  recorder.SetState(VPRecorderNpc::State::HidingFromEnemies);
  RunSeconds(4);
  EXPECT_LT(Distance(recorder.GetTransform()->GetPosition(), PlaceOf("Hide")), 1);
  recorder.ForceProject();
  EXPECT_EQ(recorder.GetState(), VPRecorderNpc::State::Projecting);
}

// Hiding called during the move to the spot: it hides and does not beg there. With no lines to
// bark the field is named, and it hides all the same.
TEST_F(RecorderTest, HidingDuringTheMoveWinsEvenWithNothingToSay) {
  std::string scene(kRecorder);
  const std::string_view barks = R"("hideUpdateBarks": ["@dialogue/district#acolyte_idle_1"])";
  // The entry must be found word for word, since replace throws when find returns npos.
  scene.replace(scene.find(barks), barks.size(), R"("hideUpdateBarks": [])");
  Boot(scene);
  VPRecorderNpc& recorder = *Find<VPRecorderNpc>("Recorder");
  recorder.SetState(VPRecorderNpc::State::MovingToProjectionSpot);
  RunSeconds(0.3f);
  recorder.SetState(VPRecorderNpc::State::HidingFromEnemies);
  ExpectError("VPRecorderNpc.hideUpdateBarks has no lines");
  RunSeconds(5);
  EXPECT_EQ(recorder.GetState(), VPRecorderNpc::State::HidingFromEnemies);
  EXPECT_LT(Distance(recorder.GetTransform()->GetPosition(), PlaceOf("Hide")), 1);
}

}  // namespace
}  // namespace vp
