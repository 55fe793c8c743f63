/*
 * Exercises a single acolyte's mouth, its reactions to ice cream and other objects, and the flight
 * and fake talk of the head acolyte. Most tests boot a character called Rambler, teleport a
 * kinematic prop to its mouth and away again, then read the state and the events raised. The waits
 * sit just beyond the time limits under test, so changing those limits means changing the waits as
 * well.
 */
#include "engine/animation/animator.h"
#include "game/characters/acolytes/acolyte_controller.h"
#include "game/characters/acolytes/acolyte_npc.h"
#include "game/characters/acolytes/ice_cream_trigger_acolyte.h"
#include "game/npc/attention/npc_attention_controller.h"
#include "game/npc/court_fixture.h"

namespace vp {
namespace {

using State = AcolyteController::AcolyteState;

// It is kinematic so that it stays where a test puts it, and it starts high above the acolyte so
// that nothing reacts at boot.
constexpr std::string_view kScoop =
    R"({"name": "Scoop", "position": [0, 5, 0], "components": {"VPObject": {}, "IceCream": {},
        "RigidBody": {"isKinematic": true}, "SphereCollider": {"radius": 0.05}}})";
// The same kind of prop without the IceCream component, so it reaches the mouth as a plain object
// only.
constexpr std::string_view kPebble =
    R"({"name": "Pebble", "position": [0, 6, 0], "components": {"VPObject": {},
        "RigidBody": {"isKinematic": true}, "SphereCollider": {"radius": 0.05}}})";

class AcolyteTest : public CourtTest {
 protected:
  void BootAcolytes(std::string_view objects) {
    Boot(objects, {}, "acolyte");
    acolyte = Find<AcolyteController>("Rambler");
  }
  static Vec3 MouthOf(std::string_view acolyteName) {
    return PlaceOf(std::string(acolyteName) + "/Pivot/Head/Mouth");
  }
  // Three frames pass after the move so that the physics step and the trigger callbacks can see
  // the object in its new place before a test reads the result.
  static void PutInto(std::string_view object, Vec3 where) {
    Find(object)->GetTransform()->SetPosition(where);
    RunFrames(3);
  }
  // Twenty units up is out of the mouth's reach. The object is moved and not destroyed, so the
  // same prop can be put in again.
  static void TakeOut(std::string_view object) { PutInto(object, {0, 20, 0}); }

  Ref<AcolyteController> acolyte;
};

TEST_F(AcolyteTest, TheMouthOpensAndClosesOnceAndOnlyThroughItsState) {
  BootAcolytes(kScoop);
  int opened = 0;
  int closed = 0;
  acolyte->mouthHasOpened.Add(*acolyte, [&] { ++opened; });
  acolyte->mouthHasClosed.Add(*acolyte, [&] { ++closed; });
  const Ref<SceneObject> mouth = Find("Rambler/Pivot/Head/Mouth");
  EXPECT_FALSE(mouth->IsActiveSelf());
  // The mouth is still closed, so this raises nothing. Likewise, HitByRayCast finds it already
  // open and raises no second opening event.
  acolyte->CloseMouth();
  acolyte->OpenMouth();
  acolyte->HitByRayCast();
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(closed, 0);
  EXPECT_TRUE(mouth->IsActiveSelf());
  acolyte->CloseMouthAfterSeconds(0.5f);
  // The delayed close is checked at 0.4 and 0.6 seconds, on either side of the 0.5 asked for.
  RunSeconds(0.4f);
  EXPECT_EQ(acolyte->GetState(), State::TongueOut);
  RunSeconds(0.2f);
  EXPECT_EQ(acolyte->GetState(), State::Swallow);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(mouth->IsActiveSelf());
}

TEST_F(AcolyteTest, OneScoopInTwoSecondsReachesTheAcolyteAndADeafMouthStillResets) {
  BootAcolytes(kScoop);
  const Ref<IceCreamTriggerAcolyte> mouth =
      Find<IceCreamTriggerAcolyte>("Rambler/Pivot/Head/Mouth");
  acolyte->OpenMouth();
  std::vector<int> scoops;
  mouth->scoopInTrigger.Add(*acolyte, [&](int count) { scoops.push_back(count); });
  PutInto("Scoop", MouthOf("Rambler"));
  TakeOut("Scoop");
  // The second visit comes only a few frames after the first, inside the two second window, so it
  // must not be reported again.
  PutInto("Scoop", MouthOf("Rambler"));
  TakeOut("Scoop");
  EXPECT_EQ(scoops, std::vector<int>{1});
  EXPECT_EQ(acolyte->GetState(), State::TongueWag) << "a loose scoop is an object too";
  RunSeconds(2.1f);
  PutInto("Scoop", MouthOf("Rambler"));
  TakeOut("Scoop");
  // After the window has passed the next scoop reports 1 again, not 2, which shows that the count
  // was reset in between.
  EXPECT_EQ(scoops, (std::vector<int>{1, 1}));

  // With the listener gone the count must still rise to 1 and fall back to 0, so the reset cannot
  // depend on somebody hearing the event.
  mouth->scoopInTrigger.RemoveAll(*acolyte);
  RunSeconds(2.1f);
  PutInto("Scoop", MouthOf("Rambler"));
  TakeOut("Scoop");
  EXPECT_EQ(mouth->iceCreamCount, 1);
  RunSeconds(2.1f);
  EXPECT_EQ(mouth->iceCreamCount, 0) << "without listeners the count still goes back";
}

TEST_F(AcolyteTest, AnObjectInTheMouthWagsTheTongueForASecondWithoutEating) {
  BootAcolytes(kPebble);
  acolyte->OpenMouth();
  PutInto("Pebble", MouthOf("Rambler"));
  EXPECT_EQ(acolyte->GetState(), State::TongueWag);
  // Eating is blocked while the tongue wags and comes back with the change to TongueWagClose,
  // about a second later.
  EXPECT_FALSE(acolyte->canEatIceCream);
  RunSeconds(1.05f);
  EXPECT_EQ(acolyte->GetState(), State::TongueWagClose);
  EXPECT_TRUE(acolyte->canEatIceCream);
}

TEST_F(AcolyteTest, IceCreamComingNearTurnsTheNearbyAcolytesOneByOneAndOpensTheMouth) {
  BootAcolytes(
      std::string(kScoop) +
      R"(, {"name": "Neighbour", "template": "@templates/npc/acolyte", "position": [1.2, 0, 0]},
                    {"name": "Far one", "template": "@templates/npc/acolyte", "position": [8, 0, 0]})");
  // The scoop is held in front of Rambler without touching the mouth, so nearness alone has to
  // open it.
  PutInto("Scoop", PlaceOf("Rambler") + Vec3(0, 0.8f, 0.9f));
  EXPECT_EQ(acolyte->GetState(), State::TongueOut);
  const Ref<Transform> scoop = Find("Scoop")->GetTransform();
  const auto looksAtScoop = [&](std::string_view name) {
    return Find<AcolyteNPC>(name)->locomotion->GetLookAt()->GetTarget().WrapsTransform(scoop);
  };
  // The heads turn one after another, so the wait must cover the last of them. The neighbour at
  // 1.2 units joins in; the one at 8 units is too far away.
  RunSeconds(1.6f);
  EXPECT_TRUE(looksAtScoop("Rambler"));
  EXPECT_TRUE(looksAtScoop("Neighbour"));
  EXPECT_FALSE(looksAtScoop("Far one"));
  TakeOut("Scoop");
  EXPECT_EQ(acolyte->GetState(), State::Swallow);
}

TEST_F(AcolyteTest, TheHeadAcolyteFliesItsPointsInTurnAndFakeTalkOpensHalfWay) {
  Boot(
      R"({"name": "P0", "position": [3, 0, 0]}, {"name": "P1", "position": [0, 0, 3]},
          {"name": "P2", "position": [-3, 0, 0]})",
      R"("HeadAcolyteNPC": {"pointsToGo": ["../P0", "../P1", "../P2"], "rotationTalkGoal": "../P0"})",
      "head_acolyte");
  HeadAcolyteNPC& head = *Find<HeadAcolyteNPC>("Rambler");
  std::vector<Vec3> goals;
  // Four flights over three points show the wrap: the fourth goal is P0 again.
  for (int i = 0; i < 4; ++i) {
    head.StartFlyingTalk();
    goals.push_back(head.locomotion->GetCurrentGoalPos());
  }
  const std::vector<Vec3> expected = {PlaceOf("P0"), PlaceOf("P1"), PlaceOf("P2"), PlaceOf("P0")};
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(IsNear(goals[i], expected[i], 0.01f)) << i;
  EXPECT_FALSE(head.lookDown);
  // Looking down comes only some time after the flight starts, so it is checked false at once and
  // true after 2.1 seconds.
  RunSeconds(2.1f);
  EXPECT_TRUE(head.lookDown);

  const Ref<Transform> jaw = Find("Rambler/Pivot/Head/Jaw")->GetTransform();
  const Ref<Transform> rest = Find("Rambler/Pivot/Head/Jaw rest")->GetTransform();
  float widest = 0.0f;
  bool done = false;
  head.FakeTalkWithTime(1.0f, [&](bool) { done = true; });
  while (!done) {
    // The jaw opens and closes during the talk, so its angle from the rest pose is sampled on each
    // frame and the largest is kept. An angle read after the end would miss the peak.
    widest = std::max(widest, Angle(jaw->GetRotation(), rest->GetRotation()));
    RunFrames();
  }
  EXPECT_NEAR(widest, 20, 1.5f) << "half of the jaw's 40 degrees";
  EXPECT_FALSE(jaw->GetSceneObject()->IsActiveSelf()) << "the painted mouth is back";
}

TEST_F(AcolyteTest, AWalkOfAPathThatIsNotThereIsRefused) {
  BootAcolytes(kScoop);
  // The expected error is announced before the call that logs it. The acolyte is asked for path
  // index 2, which it does not have.
  ExpectError("_WayPointPaths has no path 2");
  acolyte->MoveWaypoint(2);
}

}  // namespace
}  // namespace vp
