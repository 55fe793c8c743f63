/*
 * Boots a recorder, a hologram projection and the area that joins them, then calls the area's
 * enter and exit and the projection's start and pause directly. The area passes on each start of
 * the projection through OnSequenceStart and ends it when the player leaves. The projection
 * switches its scene object on and off and finishes when the timeline on it has run out.
 */
#include "engine/animation/timeline/timeline_player.h"
#include "game/chapters/endgame/climb/vp_sequence_hologram_projection.h"
#include "game/characters/minor/recorder.h"
#include "support/player_test.h"

namespace vp {
namespace {

using State = VPScriptedSequence::PlaybackState;

/// A recorder with an area and a projection whose scene lasts `length` seconds.
std::string Area(float length) {
  // This is a format string: doubled braces come out as single ones, and the lone pair takes
  // `length` as the clip's duration, so braces added to the JSON must be doubled. "Scene" begins
  // inactive and its timeline plays on activation, so switching the object on is what starts it.
  return fmt::format(R"(
    {{"name": "Projector", "position": [0, 1.5, 4], "components": {{
       "VPRecorderNpc": {{"identity": "Recorder", "dialogueSource": ".", "mainAnimator": "Body", "flapAnimator": "Flap",
         "rocket": ".", "rb": ".", "rocketTarget": "Target", "playSeqauencePos": "../Spot", "projectionLookAtTarget": "../Spot"}},
       "VPDialogueSource": {{}}, "RigidBody": {{"useGravity": false, "drag": 3}}, "SphereCollider": {{"radius": 0.2}},
       "TransformTargetRocket": {{"_rb": ".", "_target": "Target", "_positionMode": "Velocity", "_maxPositionVelocity": 3}}}},
     "children": [{{"name": "Target"}}, {{"name": "Body", "components": {{"Animator": {{"stateMachine": "@animation/recorder#states"}}}}}},
                  {{"name": "Flap", "components": {{"Animator": {{"stateMachine": "@animation/recorder#flap"}}}}}}]}},
    {{"name": "Spot", "position": [4, 1.5, 4]}},
    {{"name": "Hologram", "components": {{"VPSequenceHologramProjection": {{"sequenceAnimationRoot": "Scene"}}}},
     "children": [{{"name": "Scene", "active": false, "components": {{"TimelinePlayer": {{"playOnActivation": true,
       "timeline": {{"tracks": [{{"class": "ActivationTrack", "name": "a", "clips": [{{"start": 0, "duration": {}}}]}}]}}}}}}}}]}},
    {{"name": "Area", "components": {{"RecorderSequenceArea": {{"recorder": "#Projector:VPRecorderNpc",
      "sequence": "#Hologram:VPSequenceHologramProjection"}}}}}})",
                     length);
}

// Has no SetUp because each test boots its own scene with a different length.
class RecorderAreaTest : public PlayerTest {};

TEST_F(RecorderAreaTest, WithoutEnemiesTheRecorderHeadsForItsSpotAndLeavingEndsTheProjection) {
  BootOnFoot(Area(30.0f));
  const auto area = Find<RecorderSequenceArea>("Area");
  const auto recorder = Find<VPRecorderNpc>("Projector");
  int starts = 0;
  area->OnSequenceStart.Add(*area, [&] { ++starts; });
  area->OnPlayerEnter();
  RunFrames(2);
  EXPECT_EQ(recorder->GetState(), VPRecorderNpc::State::MovingToProjectionSpot);

  const auto hologram = Find<VPSequenceHologramProjection>("Hologram");
  // Started by hand, without waiting for the recorder, which has only just set off for a spot 4
  // units away. At 30 seconds the scene cannot run out during the test, so only the exit can
  // finish it.
  ASSERT_TRUE(hologram->TryStartSequence(true));
  RunFrames(2);
  EXPECT_EQ(starts, 1);
  EXPECT_TRUE(Find("Hologram/Scene")->IsActiveSelf());
  hologram->SetPaused(true);
  RunFrames(2);
  EXPECT_FALSE(Find("Hologram/Scene")->IsActiveSelf());
  hologram->SetPaused(false);
  RunFrames(2);
  // Resuming counts as another start, so listeners of OnSequenceStart must cope with being called
  // again for the same projection.
  EXPECT_EQ(starts, 2);

  area->OnPlayerExit();
  // Read without running a frame, so the exit must finish the projection within the call. Being
  // cut short still counts as success.
  EXPECT_EQ(hologram->playbackState, State::FinishedSuccess);
}

TEST_F(RecorderAreaTest, AScenePlayedToItsEndFinishesTheProjection) {
  BootOnFoot(Area(0.05f));
  const auto hologram = Find<VPSequenceHologramProjection>("Hologram");
  ASSERT_TRUE(hologram->TryStartSequence(true));
  // These frames must cover the scene's 0.05 seconds, so the length and the frame count have to be
  // changed together.
  RunFrames(4);
  EXPECT_EQ(hologram->playbackState, State::FinishedSuccess);
  // The scene object is checked two frames after the finish, so hiding it need not happen in the
  // same frame.
  RunFrames(2);
  EXPECT_FALSE(Find("Hologram/Scene")->IsActiveSelf());
}

}  // namespace
}  // namespace vp
