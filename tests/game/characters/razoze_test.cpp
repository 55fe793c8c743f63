/*
 * Tests both Razoze companions on a paved square: how they hover, look, talk and gesture, and how
 * they enter and leave sequences. Each fixture boots its own scene and takes the companion from
 * its static instance, and the tests then set its public state directly to reach a situation
 * without playing up to it. Two things run through most of the tests: the state, which goes to a
 * sequence and back to idle, and the queue talk, whose counter and flags must recover when a
 * sequence takes over. Time matters throughout, so most checks follow a timed run or a wait with a
 * limit.
 */
#include "game/characters/razoze/razoze.h"
#include "engine/physics/rigid_body.h"
#include "game/chapters/plaza/tutorial_controller.h"
#include "game/characters/razoze/new_razoze.h"
#include "game/characters/razoze/new_razoze_conversation_sequence.h"
#include "game/characters/razoze/razoze_conversation_sequence.h"
#include "game/characters/razoze/razoze_emotion_manager.h"
#include "game/characters/razoze/razoze_wonder_points.h"
#include "game/core/components/contacts/data_body_collision_trigger.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/objects/behaviors/move_with_physics.h"
#include "game/objects/object/vp_object.h"
#include "support/player_test.h"

namespace vp {
namespace {

/// Razoze on a paved square with the plaza's controller, the player standing at the origin.
class RazozeTest : public PlayerTest {
 protected:
  // Builds the scene with fmt::format, so braces in the template are doubled, while `more` is only
  // an argument and keeps single ones. Its objects become children of the tutorial controller;
  // several need commas between them, and an empty `more` leaves an empty list. Returns void
  // because ASSERT_TRUE requires it.
  void Boot(std::string_view more = {}) {
    BootOnFoot(fmt::format(R"({{"name": "Square", "children": [
      {{"name": "Paving", "components": {{"NavSurface": {{}}}}, "children": [
        {{"name": "Slab", "position": [0, -0.5, 0], "layer": "ExteriorFixed", "static": true,
          "components": {{"BoxCollider": {{"size": [30, 1, 30]}}}}}}]}},
      {{"name": "Tutorial controller", "components": {{"TutorialController": {{"razoze": "#Razoze"}}}},
        "children": [{}]}},
      {{"name": "Rig", "template": "@templates/characters/razoze",
        "overrides": {{"Razoze": {{"components": {{"Razoze": {{"controller": "#Tutorial controller"}}}}}}}}}}]}})",
                           more));
    razoze = Razoze::instance;
    ASSERT_TRUE(razoze);
  }

  Vec3 Position() const { return razoze->GetTransform()->GetPosition(); }

  Ref<Razoze> razoze;
};

TEST_F(RazozeTest, SheWaitsForTheSurveyThenHoversInFrontOfTheHead) {
  Boot();
  const Vec3 start = Position();
  const Vec3 hoverBefore = razoze->hoverTarget->GetPosition();
  // Until isPostSurvey is set, a whole second may pass without the hover target moving at all.
  RunSeconds(1);
  EXPECT_EQ(razoze->hoverTarget->GetPosition(), hoverBefore);
  EXPECT_FALSE(razoze->lookingAround);

  // Setting the field directly skips what SwitchState does on entering a sequence, such as
  // teleporting her when she is far away.
  razoze->state = Razoze::State::sequence;  // neither wandering nor queue talk here
  razoze->isPostSurvey = true;
  RunFrames();
  const Ref<Transform> camera = razoze->GetCameraTransform();
  Vec3 forward = camera->GetForward();
  // A downward look is flattened but not stretched back to length 1, so the point comes nearer: a
  // forward of (0, -0.6, 0.8) becomes (0, 0, 0.8) and puts it at 0.8 times the distance, at the
  // height of the head.
  forward.y = std::max(forward.y, 0.0f);
  const Vec3 expected = camera->GetPosition() + forward * razoze->desiredDistFromplayer;
  // The drift and the push off what she touches stay within the helix and 0.2 m.
  EXPECT_TRUE(IsNear(razoze->hoverTarget->GetPosition(), expected, 1.5f));
  razoze->HoverNearPlayer();
  // Puts her 5 m to the side of where she began, so being near the target four seconds later shows
  // that she flew back.
  razoze->Teleport(start + Vec3(5, 0, 0));
  RunSeconds(4);
  // She drifts about the point along a helix of 0.5 m.
  EXPECT_LT(Distance(Position(), razoze->hoverTarget->GetPosition()), 1.2f);
  // These four must not allocate; they are measured after the seconds above, when anything set up
  // on first use has been set up.
  EXPECT_EQ(CountAllocations([&] {
              razoze->UpdatePlayerCopy();
              razoze->UpdateTransforms();
              razoze->FollowPlayerNowInPOI();
              razoze->AnimatingRazozeFloat();
            }),
            0);
}

// As a player saw at a desk: hovering straight before the eye, she filled the flat view and hid the
// way ahead, a quarter of the time within a few degrees of the dot. At a desk she hovers toward the
// view's upper left, and the middle of the view stays clear of her as she drifts, but for a swoop
// now and then.
TEST_F(RazozeTest, AtADeskSheHoversClearOfTheMiddleOfTheView) {
  // The flat screen has to be chosen before Boot, so that she is placed for it from the start.
  UseFlatScreen();
  Boot();
  razoze->state = Razoze::State::sequence;
  razoze->isPostSurvey = true;
  razoze->HoverNearPlayer();
  // Eight seconds let her reach her place first; the way there may cross the middle and is not
  // counted.
  RunSeconds(8);
  int inTheMiddle = 0;
  int samples = 0;
  float nearest = 180.0f;
  for (; samples < 200; ++samples) {
    RunSeconds(0.1f);
    const Transform& view = *razoze->GetCameraTransform();
    const Vec3 toHer = (Position() - view.GetPosition()).Normalized();
    // Rounding can carry the dot product of two unit vectors slightly past 1, where the arc cosine
    // is not a number, hence the clamp.
    const float degrees =
        Math::Acos(Math::Clamp(Dot(toHer, view.GetForward()), -1.0f, 1.0f)) * Math::kRadToDeg;
    nearest = std::min(nearest, degrees);
    if (degrees < 12.0f) ++inTheMiddle;
  }
  // 200 samples 0.1 s apart cover 20 s. The limit is 200 / 20 = 10, so at most 9 of them, under a
  // second in all, may lie within 12 degrees of the middle.
  EXPECT_LT(inTheMiddle, samples / 20)
      << inTheMiddle << " of " << samples << ", nearest " << nearest << " degrees from the middle";
}

TEST_F(RazozeTest, ASequenceFarAwayTeleportsHerAndOnlyTheActiveOneCanLeave) {
  Boot(R"({"name": "Chat", "components": {"RazozeConversationSequence": {}}},
          {"name": "Other chat", "components": {"RazozeConversationSequence": {"canPlayerLeave": true}}})");
  const Ref<RazozeConversationSequence> chat = Find<RazozeConversationSequence>("Chat");
  const Ref<RazozeConversationSequence> other = Find<RazozeConversationSequence>("Other chat");
  razoze->Teleport(Vec3(20, 1.5f, 0));
  // Gives her some speed as well, since a teleport that kept it would carry her straight off the
  // target again.
  razoze->movementScript->_rb->SetVelocity(Vec3(3, 0, 0));
  razoze->SwitchState(Razoze::State::sequence);
  EXPECT_TRUE(IsNear(Position(), razoze->hoverTarget->GetPosition()));
  EXPECT_EQ(razoze->movementScript->_rb->GetVelocity(), Vec3::Zero());

  other->TryPlaySequence(true);
  EXPECT_EQ(razoze->activeSequence, other);
  EXPECT_EQ(other->playbackState, VPScriptedSequence::PlaybackState::Playing);
  // A second sequence asks the first to leave, which may, so it aborts.
  razoze->TryStartSequence(chat, true);
  EXPECT_EQ(other->playbackState, VPScriptedSequence::PlaybackState::Aborted);
  EXPECT_EQ(razoze->activeSequence, chat);

  // The expected error is announced before the call that logs it. A late report from the aborted
  // sequence must change nothing, or it would end the one now playing.
  ExpectError(
      "Trying to HandleSequenceLeft sequence Other chat, but it's not the active sequence (Chat)");
  razoze->HandleSequenceLeft(other);
  EXPECT_EQ(razoze->activeSequence, chat);
  EXPECT_EQ(razoze->state, Razoze::State::sequence);

  // Without beats the conversation ends at once and hands her back, hovering.
  ASSERT_TRUE(
      RunUntil([&] { return chat->playbackState != VPScriptedSequence::PlaybackState::Playing; }));
  EXPECT_EQ(chat->playbackState, VPScriptedSequence::PlaybackState::FinishedSuccess);
  // Going back to idle also resets both targets: she moves to the hover point again and turns to
  // the player's camera.
  EXPECT_EQ(razoze->state, Razoze::State::idle);
  EXPECT_EQ(razoze->movementTarget, razoze->hoverTarget);
  EXPECT_EQ(razoze->rotationTarget, razoze->GetCameraTransform());

  // A finished sequence is not started again.
  razoze->TryStartSequence(chat, true);
  EXPECT_EQ(razoze->state, Razoze::State::idle);
}

TEST_F(RazozeTest, AQueueLineRunsOnIntoASequenceUntilItsStoppingPoint) {
  Boot();
  razoze->isPostSurvey = true;
  // Shortens both queue times to half a second, so the line comes within the two seconds allowed.
  razoze->secondsHU = 0.5f;
  razoze->queueCounter = 0.5f;
  ASSERT_TRUE(RunUntil([&] { return razoze->inQueueTalk; }, 2));
  EXPECT_FALSE(razoze->canCount);
  // canCount is false while she talks, and the takeover must not leave it so, or she would never
  // start a queue talk again.
  razoze->state = Razoze::State::sequence;  // taken over, as story code does
  // The first line marks its stopping point 1.5 s in.
  ASSERT_TRUE(RunUntil([&] { return !razoze->inQueueTalk; }, 3));
  // The line is cut at its stopping point, but counting resumes a little later: not yet after two
  // frames, about 0.03 s, and surely after another 0.15 s.
  RunFrames(2);
  EXPECT_FALSE(razoze->dialogue->IsPlaying());
  EXPECT_FALSE(razoze->canCount);
  RunSeconds(0.15f);
  EXPECT_TRUE(razoze->canCount);
}

TEST_F(RazozeTest, AQueueLineWithoutAStoppingPointStillLetsHerCountAgain) {
  Boot();
  const Ref<VPBarkContainer> bark = razoze->queueBark;
  // Leaves a single line and strips its action track, so no stopping point will ever be reached.
  // The line then has to release the counter by running out, for which six seconds are allowed.
  bark->dialogue = {bark->dialogue.front()};
  bark->dialogue.front()->actionTrack.clear();
  razoze->isPostSurvey = true;
  razoze->queueCounter = 0.1f;
  ASSERT_TRUE(RunUntil([&] { return razoze->inQueueTalk; }, 1));
  razoze->state = Razoze::State::sequence;
  ASSERT_TRUE(RunUntil([&] { return razoze->canCount; }, 6));
  EXPECT_FALSE(razoze->inQueueTalk);
}

TEST_F(RazozeTest, TheClosestWonderPointKeepsTheEarlierOfTwoAtOneDistance) {
  Boot();
  std::vector<Ref<RazozeWonderPoints>> points;
  for (Vec3 at : {Vec3(3, 0, 0), Vec3(0, 0, 3), Vec3(0, 0, -3), Vec3(20, 0, 0)}) {
    const Ref<RazozeWonderPoints> point = Spawn<RazozeWonderPoints>();
    point->GetTransform()->SetPosition(at);
    points.push_back(point);
  }
  // The last argument is a squared distance: 100 means 10 m. The first three points all lie at 9
  // from the origin and the fourth at 400, so the first in the list wins among equals.
  EXPECT_EQ(Razoze::GetClosestPoi(points, Vec3(), 100), points[0]);
  EXPECT_EQ(Razoze::GetClosestPoi({points[1], points[0]}, Vec3(), 100), points[1]);
  // 9 < 9 is false, so a point exactly on the limit is left out and the result is null.
  EXPECT_EQ(Razoze::GetClosestPoi(points, Vec3(), 9), nullptr);  // 3 m is not within 3 m
  // The fourth point is 1 m away, 1 squared against a limit of 4; the others are 16 m off or more.
  EXPECT_EQ(Razoze::GetClosestPoi(points, Vec3(19, 0, 0), 4), points[3]);
}

TEST_F(RazozeTest, AThrowRampsHerPullBackAndRestoresTheFollowerExactly) {
  Boot();
  MoveWithPhysics& follower = *razoze->movementScript;
  // Values unlike the usual ones: restoring fixed numbers instead of the saved ones would show at
  // the end.
  follower.rotationStrength = 7;
  follower._massCounterForMaxRotPerFrame = 9;
  const float force = follower._maxForce;
  const float reduction = follower._reductionFactor;

  // Letting go is a throw only above a certain speed: 0.5 m/s leaves her idle, 3 m/s starts the
  // ramp.
  razoze->movementScript->_rb->SetVelocity(Vec3(0.5f, 0, 0));
  razoze->OnLettingRazozeGo();
  EXPECT_EQ(razoze->state, Razoze::State::idle);  // too slow for a throw

  razoze->movementScript->_rb->SetVelocity(Vec3(3, 0, 0));
  razoze->OnLettingRazozeGo();
  EXPECT_EQ(razoze->state, Razoze::State::animating);
  EXPECT_TRUE(razoze->GetBaseObjSafe()->ungrabbable);
  RunSeconds(0.5f);
  // Half way through, the pull is neither off nor full, which shows a ramp and not a switch.
  EXPECT_GT(follower._maxForce, 0.0f);
  EXPECT_LT(follower._maxForce, force);
  RunSeconds(0.6f);
  EXPECT_EQ(razoze->state, Razoze::State::idle);
  // Compared without tolerance: the ramp must end by writing back the stored values, since a last
  // step that only came close would add up over many throws.
  EXPECT_EQ(follower._maxForce, force);
  EXPECT_EQ(follower._reductionFactor, reduction);
  EXPECT_EQ(follower.rotationStrength, 7);
  EXPECT_EQ(follower._massCounterForMaxRotPerFrame, 9);
  EXPECT_FALSE(razoze->GetBaseObjSafe()->ungrabbable);
}

TEST_F(RazozeTest, HerFaceFollowsHerEmotion) {
  Boot();
  const Ref<RazozeEmotionManager> emotions = razoze->emotions;
  // Collects the names of the active eye objects. Comparing the whole list also catches two sets
  // of eyes left on at once.
  const auto shown = [&] {
    std::vector<std::string> names;
    for (const Ref<SceneObject>& eye : emotions->eyesObjects) {
      if (eye->IsActiveSelf()) names.emplace_back(eye->GetName());
    }
    return names;
  };
  EXPECT_EQ(shown(), std::vector<std::string>{"Eyes Default"});
  emotions->SetBaseEmotion(NpcEmotion::Surprised);
  EXPECT_EQ(shown(), std::vector<std::string>{"Eyes Exclamation"});
  // Suspicious must leave the exclamation eyes as they are.
  emotions->SetBaseEmotion(NpcEmotion::Suspicious);
  EXPECT_EQ(shown(), std::vector<std::string>{"Eyes Exclamation"});
  emotions->SetFleetingEmotion(NpcEmotion::Afraid, 0.5f);
  EXPECT_EQ(shown(), std::vector<std::string>{"Eyes Embarrased"});
  for (int i = 0; i < 6; ++i) {
    // Cheery has three sets of eyes to pick from, so six calls each check for one of them. No
    // frame has run since the fleeting emotion was set for 0.5 s, so this also shows that a new
    // base emotion takes over the face before that time is up.
    emotions->SetBaseEmotion(NpcEmotion::Cheery);
    const std::string eye = shown().at(0);
    EXPECT_TRUE(eye == "Eyes Happy" || eye == "Eyes Heart" || eye == "Eyes Star") << eye;
  }

  // Cuts the colours too short for Sad. The lack is reported as an error, and the eyes must change
  // all the same.
  emotions->emotionColors.resize(3);
  ExpectError("emotionColors has 3 entries");
  emotions->SetBaseEmotion(NpcEmotion::Sad);
  EXPECT_EQ(shown(), std::vector<std::string>{"Eyes Sad"});
}

TEST_F(RazozeTest, LeavingEndsOnlyAConversationWithAStoppingPoint) {
  Boot(R"({"name": "Plain chat", "components": {"NewRazozeConversationSequence": {
      "razozeConversation": "@dialogue/bar#tour_beat", "enterTrigger": "Zone", "extiTrigger": "Zone",
      "shouldCheckIntent": false, "priority": "Fluff"}},
    "children": [{"name": "Zone", "position": [0, 1, 20], "layer": "InteriorTrigger",
      "components": {"BoxCollider": {"size": [2, 2, 2], "isTrigger": true}, "DataBodyCollisionTrigger": {}}}]},
  {"name": "Stopping chat", "components": {"NewRazozeConversationSequence": {
      "razozeConversation": "@dialogue/bar#tour_beat", "enterTrigger": "Zone", "extiTrigger": "Zone",
      "hasStoppingPoint": true, "shouldCheckIntent": false, "priority": "Fluff", "exitBark": "@dialogue/bar#chat_bye"}},
    "children": [{"name": "Zone", "position": [0, 1, -20], "layer": "InteriorTrigger",
      "components": {"BoxCollider": {"size": [2, 2, 2], "isTrigger": true}, "DataBodyCollisionTrigger": {}}}]})");
  using PlaybackState = VPScriptedSequence::PlaybackState;
  for (const bool stops : {false, true}) {
    // Both zones are called Zone, so each is reached through its own chat and not by name. They
    // lie 20 m from the player, which leaves the raised events as the only entries and exits.
    const Ref<NewRazozeConversationSequence> chat =
        Find<NewRazozeConversationSequence>(stops ? "Stopping chat" : "Plain chat");
    const Ref<DataBodyCollisionTrigger> zone = chat->enterTrigger;
    const float queueBefore = razoze->queueCounter;
    zone->OnPlayerEnter.Raise();
    ASSERT_TRUE(RunUntil([&] { return chat->playbackState == PlaybackState::Playing; }, 2));
    RunSeconds(1);
    zone->OnPlayerExit.Raise();
    ASSERT_TRUE(RunUntil([&] { return !chat->IsPlayingOrPaused(); }, 10));
    // Leaving marks both chats as interrupted; only the stopping point decides whether that ends
    // the chat early.
    EXPECT_TRUE(chat->Interrupted());
    if (stops) {
      EXPECT_EQ(chat->playbackState, PlaybackState::Aborted);
    } else {
      // It played on to its end, and put Razoze's next queue talk 10 s off.
      EXPECT_EQ(chat->playbackState, PlaybackState::FinishedSuccess);
      // The counter runs on while the chat plays, so the test asks for 5 s more than before and
      // not for the full 10.
      EXPECT_GT(razoze->queueCounter, queueBefore + 5);
    }
    EXPECT_EQ(razoze->state, Razoze::State::idle);
  }
}

TEST_F(RazozeTest, TalkGesturesComeOnlyWhileSheSpeaksAndNeverTwiceInARow) {
  Boot();
  RunFrames(2);
  // A negative timer makes a gesture due at once. The index stays at -1, which means none picked
  // yet, because no line is playing.
  razoze->animationTimer = -1;
  razoze->AnimatingRazozeFloat();
  EXPECT_EQ(razoze->lastAnimationIndex, -1);  // nothing to say

  razoze->dialogue->PlayDialogueImmediately(razoze->queueBark->dialogue.front());
  RunFrames();
  int previous = -1;
  // No frame runs in this loop, so the line is still playing at every pick. There are 39 pairs of
  // neighbours; even, independent picks from seven would get through without a repeat only about
  // once in 400 runs, (6/7)^39.
  for (int i = 0; i < 40; ++i) {
    razoze->animationTimer = -1;
    razoze->AnimatingRazozeFloat();
    ASSERT_GE(razoze->lastAnimationIndex, 0);
    ASSERT_LT(razoze->lastAnimationIndex, 7);
    EXPECT_NE(razoze->lastAnimationIndex, previous);
    previous = razoze->lastAnimationIndex;
    // Each pick rewinds the timer to the full delay, which is why the loop has to set it to -1
    // again.
    EXPECT_EQ(razoze->animationTimer, razoze->animationDelay);
  }
}

TEST_F(RazozeTest, ASmallConversationNeedsTheIntentAndStartsOnlyOnceStarted) {
  Boot(R"({"name": "Bystander chat", "components": {"NewRazozeConversationSequence": {
      "enterTrigger": "Zone", "extiTrigger": "Zone", "razozeGoalTalk": "Spot", "priority": "Fluff"}},
    "children": [{"name": "Zone", "position": [0, 1, 10], "layer": "InteriorTrigger",
                  "components": {"BoxCollider": {"size": [2, 2, 2], "isTrigger": true}, "DataBodyCollisionTrigger": {}}},
                 {"name": "Spot", "position": [1, 1.5, 10]}]})");
  const Ref<NewRazozeConversationSequence> chat =
      Find<NewRazozeConversationSequence>("Bystander chat");
  const Ref<DataBodyCollisionTrigger> zone = Find<DataBodyCollisionTrigger>("Zone");
  // Boot puts the extra objects below the tutorial controller, which has found the conversation
  // there.
  ASSERT_EQ(Find<TutorialController>("Tutorial controller")->smallRazozeConversation.size(), 1u);

  // The pause menu disables and enables the level: the conversation still hears each entry once.
  chat->SetEnabled(false);
  chat->SetEnabled(true);
  EXPECT_EQ(zone->OnPlayerEnter.GetListenerCount(), 1);

  zone->OnPlayerEnter.Raise();
  // Three seconds in the zone are too short to show the intent. The two seconds after leaving make
  // sure that the conversation does not start late either.
  RunSeconds(3);
  zone->OnPlayerExit.Raise();
  RunSeconds(2);
  EXPECT_EQ(chat->playbackState, VPScriptedSequence::PlaybackState::NotPlaying);

  zone->OnPlayerEnter.Raise();
  // This time nobody leaves, so the conversation has to start within 5 s and send her to its own
  // spot instead of the hover point.
  ASSERT_TRUE(RunUntil([&] { return chat->IsPlayingOrPaused(); }, 5));
  EXPECT_EQ(razoze->movementTarget, chat->razozeGoalTalk);
  // Without a conversation the body ends at once, and she is idle again.
  ASSERT_TRUE(RunUntil([&] { return !chat->IsPlayingOrPaused(); }, 2));
  EXPECT_EQ(razoze->state, Razoze::State::idle);
}

}  // namespace
}  // namespace vp

namespace vp {
namespace {

/// The second companion on a paved square, the player at the origin.
class NewRazozeTest : public PlayerTest {
 protected:
  // Spells out the companion and its helper transforms instead of using a template. The raw text
  // is not formatted, so its braces stay single. The physics body is drawn toward Walker, which
  // has the nav agent, so the two move as separate objects.
  void Boot() {
    BootOnFoot(R"({"name": "Square", "children": [
      {"name": "Paving", "components": {"NavSurface": {}}, "children": [
        {"name": "Slab", "position": [0, -0.5, 0], "layer": "ExteriorFixed", "static": true,
         "components": {"BoxCollider": {"size": [30, 1, 30]}}}]},
      {"name": "Companion", "layer": "ExteriorDynamic", "position": [0, 1.5, 2], "components": {
        "RigidBody": {"useGravity": false}, "SphereCollider": {"radius": 0.2}, "VPObject": {},
        "VPNpc": {"identity": "Razoze", "dialogueSource": ".", "emotionManager": "."},
        "VPDialogueSource": {}, "RazozeEmotionManager": {},
        "MoveWithPhysics": {"_rb": ".", "_target": "#Walker"},
        "NewRazoze": {"npcRef": ".", "emotions": ".", "bodyToAnimateHover": "Look", "freeMoveTransform": "#Free",
          "agentFollowTransform": "#Walker", "agentLocomotion": "#Walker", "physicsMovement": ".", "playerBodyCopy": "#Copy",
          "dummyLookAtTrans": "#Marker", "nearbyPlayerTransform": "#Near", "playerFeet": "#Feet", "behindPlayer": "#Behind",
          "floorLayerMask": ["ExteriorFixed"], "dialogue": ".", "queueBark": "@dialogue/razoze#queue"}},
       "children": [{"name": "Look"}]},
      {"name": "Walker", "position": [0, 0, 2], "components": {"NavAgent": {"areaMask": 1, "radius": 0.2, "height": 0.5, "speed": 2},
        "NpcLocomotion": {"agent": ".", "meshPivot": "Pivot"}}, "children": [{"name": "Pivot"}]},
      {"name": "Free"}, {"name": "Copy"}, {"name": "Marker"}, {"name": "Near"}, {"name": "Feet"}, {"name": "Behind"}]})");
    companion = NewRazoze::I;
    ASSERT_TRUE(companion);
  }

  Ref<NewRazoze> companion;
};

TEST_F(NewRazozeTest, LookingAtAPointMovesTheMarkerAndNeverTheHead) {
  Boot();
  const Ref<Transform> head = companion->GetPlayerCameraTrans();
  // The scene names Marker for this field, but after start it holds the camera. LookAtPoint
  // therefore has to switch back to the marker before it sets a position, or it would move the
  // player's head.
  EXPECT_EQ(companion->dummyLookAtTrans, head);
  const Vec3 headAt = head->GetPosition();
  companion->LookAtPoint(Vec3(3, 1, 3));
  EXPECT_EQ(companion->dummyLookAtTrans, Find("Marker")->GetTransform());
  EXPECT_EQ(Find("Marker")->GetTransform()->GetPosition(), Vec3(3, 1, 3));
  EXPECT_EQ(head->GetPosition(), headAt);
}

TEST_F(NewRazozeTest, AQueueLineTakenOverByASequenceRunsOutAndLetsItCountAgain) {
  Boot();
  companion->queueCounter = 0.1f;
  // Starts it at the point near the player, so no time goes into flying there before the talk can
  // begin.
  companion->physicsMovement->_rb->SetPosition(companion->nearbyPlayerTransform->GetPosition());
  ASSERT_TRUE(RunUntil([&] { return companion->inQueueTalk; }, 5));
  EXPECT_EQ(companion->currentRazozeState, NewRazoze::State::TalkingToPlayer);
  // Goes through SwitchState here, so the switch itself must not strand the line: canCount has to
  // return once the line is over.
  companion->SwitchState(NewRazoze::State::Sequence);
  ASSERT_TRUE(RunUntil([&] { return companion->canCount; }, 6));
  // The sequence keeps its state, and the line is over.
  EXPECT_EQ(companion->currentRazozeState, NewRazoze::State::Sequence);
  EXPECT_FALSE(companion->inQueueTalk);
  // During a sequence it takes no action of its own, even with the queue free again.
  EXPECT_FALSE(companion->ConsiderAction());
  EXPECT_FALSE(companion->dialogue->IsPlaying());
}

}  // namespace
}  // namespace vp
