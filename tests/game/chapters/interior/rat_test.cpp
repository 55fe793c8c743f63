/*
 * Boots two vents and a rat inside the mech and drives the rat's coroutines until they end or a
 * time limit passes. A rat moves from hiding through travelling to observing and back, and the
 * checks read his state, his current vent, that vent's occupied flag and the grate to see that
 * they change together. The second fixture calls the vent without a rat, to follow its puddle and
 * its registration by id. Moves take game time, so a test has to run frames or seconds between a
 * call and its result.
 */
#include "game/chapters/interior/zozivo/rat_vent.h"
#include "game/chapters/interior/zozivo/roro_rat.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/rooms/splines/bezier_spline.h"
#include "game/shell/globals/vp_directory.h"
#include "support/player_test.h"

namespace vp {
namespace {

using RatState = RoroRat::RatState;
using Runner = GlobalCoroutineContainer;

/// Two vents and Zozivo, 3 m ahead of a player on foot.
class RatTest : public PlayerTest {
 protected:
  // The base SetUp has to come first, then the boot, as the lookups need the scene to exist.
  // Booted objects are found under "Test objects/". "Bare vent" has no template: it names its own
  // object as the spline and has neither grate nor puddle.
  void SetUp() override {
    PlayerTest::SetUp();
    BootOnFoot(R"(
      {"name": "Vent A", "template": "@templates/interior/rat_vent", "position": [-0.5, 1, 3],
       "rotation": [0, 180, 0],
       "components": {"RatVent": {"id": "Battery_LeftHandVent", "myRoom": "#Vent room"}}},
      {"name": "Vent B", "template": "@templates/interior/rat_vent", "position": [0.5, 1, 3],
       "rotation": [0, 180, 0],
       "components": {"RatVent": {"id": "Battery_CeilingVent", "myRoom": "#Vent room"}}},
      {"name": "Vent room", "template": "@templates/rooms/inside_room", "position": [0, 0, 3]},
      {"name": "Bare vent", "position": [5, 1, 5], "components": {"RatVent": {"movementSpline": "."},
       "BezierSpline": {}}},
      {"name": "Test Zozivo", "template": "@templates/interior/zozivo"})");
    rat = Find<RoroRat>("Test objects/Test Zozivo");
    ventA = Find<RatVent>("Test objects/Vent A");
    ventB = Find<RatVent>("Test objects/Vent B");
  }

  // The routine is moved into the container, so each start needs a fresh call to one of the rat's
  // methods. The handle is what RunToEnd waits on.
  RoutineHandle Start(Routine routine) { return Runner::AddThread(std::move(routine), rat); }
  bool BodyShown() const { return rat->bodyContainer->GetSceneObject()->IsActiveSelf(); }
  // Local to the vent, so the expected numbers hold wherever the vent stands and however it is
  // turned.
  Vec3 GrateLocal(const RatVent& vent) const { return vent.VentOpening()->GetLocalPosition(); }

  Ref<RoroRat> rat;
  Ref<RatVent> ventA, ventB;
};

TEST_F(RatTest, HeSlidesOutWatchesAndHidesOnlyFromTheRightStates) {
  EXPECT_EQ(rat->GetRatState(), RatState::hiding);
  EXPECT_FALSE(BodyShown());

  const RoutineHandle appear = Start(rat->AppearInVent(ventA));
  // No frame has run since the start, so the routine must set the state and show the body before
  // its first wait. That is what lets the second call below be turned away.
  EXPECT_EQ(rat->GetRatState(), RatState::travelling);
  EXPECT_TRUE(BodyShown());
  // A second call while he travels ends at once and changes nothing.
  EXPECT_TRUE(RunToEnd(Start(rat->AppearInVent(ventB)), 0.1f));
  ASSERT_TRUE(RunToEnd(appear, 5.0f));
  EXPECT_EQ(rat->GetRatState(), RatState::observing);
  EXPECT_EQ(rat->CurrentVent(), ventA);
  EXPECT_TRUE(ventA->occupied);
  // Point 1 is the end of the spline, where the head comes to rest.
  EXPECT_TRUE(IsNear(rat->head()->GetPosition(), ventA->movementSpline->GetPoint(1.0f), 0.1f));

  RunSeconds(1.0f);
  // Watching, the body lies back along the duct behind the head.
  const Ref<Curvanta::BezierSpline> duct = ventA->movementSpline;
  // 1 - 0.25 / 1.5 is about 0.833, so this joint should lie roughly five sixths of the way along
  // the spline, behind the head at 1.
  EXPECT_TRUE(IsNear(rat->joints[2]->GetPosition(), duct->GetPoint(1.0f - 0.25f / 1.5f), 0.02f));
  EXPECT_TRUE(IsNear(GrateLocal(*ventA), {0.0f, 0.3f, 1.55f}, 1e-4f)) << "the grate swung open";
  EXPECT_TRUE(IsNear(rat->positionTracker->GetPosition(), rat->position(), 1e-4f));
  // Observing refuses a new vent just as travelling does; he has to hide before he can appear
  // elsewhere.
  EXPECT_TRUE(RunToEnd(Start(rat->AppearInVent(ventB)), 0.1f));
  EXPECT_EQ(rat->CurrentVent(), ventA);

  ASSERT_TRUE(RunToEnd(Start(rat->Hide()), 5.0f));
  EXPECT_EQ(rat->GetRatState(), RatState::hiding);
  EXPECT_FALSE(BodyShown());
  EXPECT_FALSE(ventA->occupied);
  // The grate closes over time after Hide has ended, so it gets a second before its local y is
  // expected back at 0 from 0.3.
  RunSeconds(1.0f);
  EXPECT_TRUE(IsNear(GrateLocal(*ventA), {0.0f, 0.0f, 1.55f}, 1e-4f)) << "and shut again";
  // Hiding a hidden rat does nothing.
  EXPECT_TRUE(RunToEnd(Start(rat->Hide()), 0.1f));
  EXPECT_EQ(rat->GetRatState(), RatState::hiding);
}

TEST_F(RatTest, TryToHideWaitsForTheMoveAndAMoveBegunDuringAPauseStillEnds) {
  // Time stops before the move starts, so its first step already falls in the pause. Ten frames
  // must leave him travelling, neither finished nor stuck for good once time runs again.
  Time::SetScale(0.0f);
  const RoutineHandle appear = Start(rat->AppearInVent(ventA));
  const RoutineHandle hide = Start(rat->TryToHide());
  RunFrames(10);
  EXPECT_EQ(rat->GetRatState(), RatState::travelling);
  Time::SetScale(1.0f);
  ASSERT_TRUE(RunToEnd(appear, 5.0f));
  // The hide was waiting on the move, and now takes him back in.
  ASSERT_TRUE(RunToEnd(hide, 5.0f));
  EXPECT_EQ(rat->GetRatState(), RatState::hiding);

  // Hiding and coming back returns him to the same vent.
  ASSERT_TRUE(RunToEnd(Start(rat->AppearInVent(ventB)), 5.0f));
  const RoutineHandle back = Start(rat->HideAndComeBack(0.5f));
  // The limit covers a whole round: hiding, the half second away and coming out again. Vent B is
  // used because the earlier move went to A, so a return to A would show that the wrong vent was
  // remembered.
  ASSERT_TRUE(RunToEnd(back, 10.0f));
  EXPECT_EQ(rat->GetRatState(), RatState::observing);
  EXPECT_EQ(rat->CurrentVent(), ventB);
}

TEST_F(RatTest, APlayerWhoStaysCloseMakesHimSwapVentsAgainAndAgain) {
  // The vents stand at z 3, so the player is 8 m off along z, and the behaviour must leave the rat
  // where he is.
  Root().SetPosition({0.0f, 0.0f, -5.0f});
  ASSERT_TRUE(RunToEnd(Start(rat->AppearInVent(ventA)), 5.0f));
  rat->EnableVentPoppingBehaviour(ventA, ventB);
  RunSeconds(1.0f);
  EXPECT_EQ(rat->CurrentVent(), ventA) << "the player is still far off";
  Root().SetPosition(Vec3::Zero());
  RunFrames(2);
  ASSERT_LT(rat->DistanceFromPlayer(), 2.0f);
  ASSERT_TRUE(RunUntil([&] { return rat->CurrentVent() == ventB; }, 10.0f));
  // The vent alone does not show that he is out, so the state is awaited as well before the next
  // swap is looked for.
  ASSERT_TRUE(RunUntil([&] { return rat->GetRatState() == RatState::observing; }, 10.0f));
  ASSERT_TRUE(RunUntil([&] { return rat->CurrentVent() == ventA; }, 10.0f));

  // Switched off with a home vent, he settles there and stays.
  ASSERT_TRUE(RunUntil([&] { return rat->GetRatState() == RatState::observing; }, 10.0f));
  rat->DisableVentPoppingBehavior(ventB);
  ASSERT_TRUE(RunUntil(
      [&] { return rat->CurrentVent() == ventB && rat->GetRatState() == RatState::observing; },
      10.0f));
  // The player is still close, so three seconds without a swap show that the behaviour is really
  // off.
  RunSeconds(3.0f);
  EXPECT_EQ(rat->CurrentVent(), ventB);

  rat->EnableVentPoppingBehaviour(nullptr, ventB);
  EXPECT_EQ(CountLogged("Need to pass ventA to enable this behavior"), 1);
  ExpectError("Need to pass ventA");
}

TEST_F(RatTest, VentChoiceSkipsTheOccupiedTheCurrentAndPassThroughVents) {
  const Ref<RatVent> bare = Find<RatVent>("Test objects/Bare vent");
  bare->movementOnly = true;
  ventA->occupied = true;
  EXPECT_TRUE(rat->TryFindFurthestVent({ventA, ventB, bare}));
  // A is occupied and the bare vent is for movement only, which leaves B. Once B is the current
  // vent, none of the three qualifies and the call returns false.
  EXPECT_EQ(rat->targetVent, ventB);
  rat->SetCurrentVent(ventB);
  EXPECT_FALSE(rat->TryFindClosestVent({ventA, ventB, bare}));
  EXPECT_EQ(rat->targetVent, ventB) << "unchanged when nothing fits";

  ventA->occupied = false;
  rat->SetCurrentVent(nullptr);
  bare->movementOnly = false;
  // The bare vent lies further off than both.
  for (int i = 0; i < 5; ++i) {
    // The choice sets targetVent but not the current vent, so the bare vent stays eligible and
    // each repeat must give the same answer. In plan it is about 7.1 m from the origin, the other
    // two about 3.0 m.
    EXPECT_TRUE(rat->TryFindFurthestVent({ventA, ventB, bare}));
    EXPECT_EQ(rat->targetVent, bare);
  }
}

/// A vent with a puddle, and one without grate or puddle.
class RatVentTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Both vents claim an id that the mech's own cockpit vent uses too, which makes them
    // duplicates from the start.
    BootWith(R"(
      {"name": "Puddle vent", "template": "@templates/interior/rat_vent",
       "components": {"RatVent": {"id": "MainRoom_Cockpit"}}},
      {"name": "Second cockpit vent", "position": [3, 0, 0],
       "components": {"RatVent": {"id": "MainRoom_Cockpit", "movementSpline": "."},
                      "BezierSpline": {}}})");
    vent = Find<RatVent>("Puddle vent");
    puddle = Find("Puddle vent/Puddle");
  }

  float PuddleScale() const { return puddle->GetTransform()->GetLocalScale().x; }

  Ref<RatVent> vent;
  Ref<SceneObject> puddle;
};

TEST_F(RatVentTest, ThePuddleGrowsOnceAndShrinksFromWhereItGotTo) {
  vent->Occupy();
  EXPECT_TRUE(puddle->IsActiveSelf());
  RunSeconds(2.0f);
  // Two seconds leave the puddle part grown, so the shrinking below starts from a size between the
  // two ends.
  const float grown = PuddleScale();
  EXPECT_GT(grown, 0.1f);
  EXPECT_LT(grown, 0.666f);
  // Occupying again neither restarts the puddle nor the grate.
  vent->Occupy();
  EXPECT_NEAR(PuddleScale(), grown, 1e-4f);

  vent->Leave();
  RunFrames(1);
  EXPECT_LE(PuddleScale(), grown);
  // One frame may take off less than a tenth: from 0.3 the scale must still be above 0.27. A
  // shrink that began at full size would break the upper bound.
  EXPECT_GT(PuddleScale(), grown * 0.9f);
  RunSeconds(10.5f);
  EXPECT_FALSE(puddle->IsActiveSelf());
  EXPECT_NEAR(PuddleScale(), 0.0f, 0.01f) << "it ends on its last frame, without a snap";
  EXPECT_FALSE(vent->occupied);
}

TEST_F(RatVentTest, TheFirstVentKeepsItsIdAndABareVentStillWorks) {
  Ref<RatVent> registered;
  ASSERT_TRUE(VPDirectory::GetReference(RatVentId::MainRoom_Cockpit, registered));
  // A later vent with a taken id does not replace the registered one.
  EXPECT_NE(registered, vent) << "the mech's own cockpit vent came first";
  EXPECT_EQ(registered->GetSceneObject()->GetName(), "Cockpit vent");

  const Ref<RatVent> bare = Find<RatVent>("Second cockpit vent");
  EXPECT_TRUE(IsNear(bare->EndPoint(), {3.0f, 0.0f, 0.0f}));
  bare->Occupy();
  EXPECT_TRUE(bare->occupied);
  // The missing puddle is logged once and does not stop the vent from being occupied, opened or
  // left.
  EXPECT_EQ(CountLogged("Ratvent Second cockpit vent has no puddle assigned"), 1);
  bare->OpenVent();
  bare->Leave();
  EXPECT_FALSE(bare->occupied);
}

}  // namespace
}  // namespace vp
