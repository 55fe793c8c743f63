/*
 * Runs the mech through simulated frames and checks how its root, cockpit and legs respond to
 * jumps, slopes, walls, hits, platforms, triggers and scripts. A test first boards, with its
 * obstacles passed in as scene blocks or JSON, then gives input or moves transforms directly, lets
 * frames pass and reads the result. Globals such as Mech(), Legs() and Switch() are the shared
 * state, so a measurement holds only once enough time has run. Several numbers rest on two values
 * that recur here: the mech cruises at 5 m/s, and its root stands 0.02 above whatever carries it.
 */
#include "cockpit_fixture.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/renderer.h"
#include "game/mech/body/roro_legs_ik.h"
#include "game/mech/locomotion/mech_motion_controllers.h"
#include "game/mech/locomotion/mech_scene_helpers.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/mech/triggers/mech_collision_zone.h"
#include "game/mech/triggers/mech_nearby_and_looking_trigger.h"
#include "game/rooms/interior/vp_static_interior.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/vehicles/headset/flight/pilotable_headset.h"

namespace vp {
namespace {

class LocomotionTest : public CockpitTest {
 protected:
  static bool IsGrounded() { return Legs().characterController->IsGrounded(); }
  /// Positive nose down.
  static float Pitch() { return Math::DeltaAngle(0.0f, Mech().interiorRoot->GetLocalEuler().x); }
  // Puts the player inside the mech where it now stands, but turns it to the identity heading, so
  // a yaw set earlier is lost. The five frames let the switch take effect before a test goes on.
  static void Possess() {
    Switch().TeleportMechAndBody(MechPosition(), Quat::Identity(), SpawnConfig::PossessingMech);
    RunFrames(5);
  }
  /// Counts the raises from now on.
  template <class... Args>
  static std::shared_ptr<int> Count(Event<Args...>& event) {
    // The listener is never removed, so it holds the count through its own shared pointer. The
    // number stays valid even if the event fires after the test has dropped its copy.
    const auto count = std::make_shared<int>();
    event.Add(ListenerOwner::Forever(), [count] { ++*count; });
    return count;
  }
};

// A launch at speed v peaks after v / g at a height of v * v / 2g. Intensity 0 leaves at 3.5 m/s
// and peaks at 0.62 m after 0.36 s; intensity 1 leaves at 7 m/s and peaks at 2.5 m after 0.71 s.
TEST_F(LocomotionTest, AJumpTiltsTheCockpitAndLandsOnce) {
  Board();
  EXPECT_NEAR(Mech().interiorRoot->TransformPoint(HeadPosition()).y, MechPosition().y + 1.6f,
              0.02f);
  // Counting starts after boarding, so settling onto the ground at the start is not among the two
  // landings expected below.
  const auto landings = Count(Legs().onLandedEvent);
  for (const auto [intensity, speed] : {std::pair(0.0f, 3.5f), std::pair(1.0f, 7.0f)}) {
    Legs().ApplyAnalogJumpInput(intensity);
    RunSeconds(speed / 9.81f);
    EXPECT_NEAR(MechPosition().y, speed * speed / (2.0f * 9.81f), 0.1f);
    EXPECT_GT(Pitch(), 1.0f);
    EXPECT_FALSE(Legs().IsPermitted(VPRestrictableAbility::SwapPerspective));
    ASSERT_TRUE(RunUntil([] { return IsGrounded(); }));
    // The dip of the cockpit is read 0.15 s after touchdown, while it is still pressed down. Half
    // a second later the pitch must be level again, which also gives the second jump a clean
    // start.
    RunSeconds(0.15f);
    EXPECT_LT(Legs().GetCurrentLandingOffset().y, -0.01f);
    RunSeconds(0.5f);
    EXPECT_NEAR(Pitch(), 0.0f, 0.01f);
  }
  EXPECT_EQ(*landings, 2);
}

TEST_F(LocomotionTest, ReducedMotionKeepsTheCockpitStill) {
  Board();
  Duzu9000::i->SetReducedMotion(true);
  const Vec3 rest = Switch().GetLastMechInteriorLocalPos();
  Cruise();
  Legs().ApplyAnalogJumpInput(0.0f);
  // The check runs in each frame because a sway that came and went would not show at the end. The
  // pitch must be exactly zero, while the position may drift by 5 mm.
  for (int i = 0; i < 150; ++i) {
    RunFrames();
    ASSERT_EQ(Pitch(), 0.0f);
    ASSERT_TRUE(IsNear(Mech().interiorRoot->GetLocalPosition(), rest, 0.005f));
  }
}

TEST_F(LocomotionTest, AJumpMayComeALittleLateOrEarly) {
  Board();
  const auto jumps = Count(Legs().onJump);
  // A drop of 8 takes 1.28 s.
  const struct {
    float pressedAfter;
    int atOnce;
    int afterLanding;
  } cases[] = {{0.3f, 1, 1}, {0.6f, 0, 0}, {0.9f, 0, 1}};
  for (const auto& c : cases) {
    *jumps = 0;
    Mech().motionRoot->SetPosition({0.0f, 8.0f, 0.0f});
    Legs().characterController->Move(Vec3::Zero());
    RunSeconds(c.pressedAfter);
    Legs().ApplyJumpInput();
    EXPECT_EQ(*jumps, c.atOnce) << c.pressedAfter;
    RunSeconds(3.0f);
    EXPECT_EQ(*jumps, c.afterLanding) << c.pressedAfter;
  }
}

TEST_F(LocomotionTest, ItClimbsAKerbSmoothlyAndSnapsDownFromIt) {
  // The block is centred on y = 0, so its top is at 0.15 and the mech stands at 0.17 on it. It
  // reaches from z = 2.5 to 5.5, and the walk to z = 8 therefore covers both the step up and the
  // step down.
  Board(Block("Kerb", {0.0f, 0.0f, 4.0f}, {6.0f, 0.3f, 3.0f}));
  Cruise();
  float highest = 0.0f;
  // The time limit ends the loop if the mech gets stuck at the kerb; the height check below then
  // fails instead of the test hanging.
  while (MechPosition().z < 8.0f && Time::Now() < 30.0f) {
    const float before = Legs().motionlessInteriorRoot.position.y;
    RunFrames();
    highest = Math::Max(highest, MechPosition().y);
    // The cockpit may rise or sink by at most 0.03 in a frame, a fifth of the kerb, so the step
    // has to be spread over several frames.
    ASSERT_NEAR(Legs().motionlessInteriorRoot.position.y, before, 0.03f);
    ASSERT_FALSE(Legs().Airborne);
  }
  EXPECT_NEAR(highest, 0.17f, 0.03f);
  EXPECT_NEAR(MechPosition().y, 0.02f, 0.02f);
}

TEST_F(LocomotionTest, ASlopeTiltsTheCockpitUnlessItIsTooSteepToStandOn) {
  Board(Block("Ramp", {0.0f, 0.0f, 10.0f}, {6.0f, 0.1f, 80.0f}, "Default"));
  Transform& ramp = *Find("Ramp")->GetTransform();
  // A negative angle raises the far end, so the mech walks uphill. The cockpit takes on a sixth of
  // the slope: -22.5 / 6 = -3.75, which is nose up.
  ramp.SetEuler({-22.5f, 0.0f, 0.0f});
  Cruise();
  RunSeconds(7.0f);
  EXPECT_EQ(Legs().GetCurrentGround(), Find<Collider>("Ramp"));
  EXPECT_NEAR(Pitch(), -3.75f, 0.1f);

  // The cruise has to end first, or the mech would walk on while the ramp is turned under it. The
  // new position is given in the ramp's own space, so it follows the steeper tilt.
  Legs().ForceStop();
  ramp.SetEuler({-60.0f, 0.0f, 0.0f});
  Mech().motionRoot->SetPosition(ramp.TransformPoint({0.0f, 1.0f, 10.0f}));
  RunFrames(2);
  EXPECT_FALSE(Legs().GetCurrentGround());
}

// The near face of the wall is at z = 1.5 and the mech heads into it at 45 degrees. Sliding
// freely, it would cover up to 5 * 0.71 * 1.2 = 4.2 m sideways, so staying below 2 shows that the
// wall holds it back.
TEST_F(LocomotionTest, AJumpAgainstAWallDoesNotGrindAlongIt) {
  Board(Block("Wall", {0.0f, 5.0f, 2.0f}, {100.0f, 10.0f, 1.0f}));
  Mech().motionRoot->SetEuler({0.0f, 45.0f, 0.0f});
  Cruise();
  Legs().ApplyJumpInput();
  RunSeconds(1.2f);
  EXPECT_LT(MechPosition().x, 2.0f);
}

TEST_F(LocomotionTest, FallingForThreeSecondsRespawns) {
  Board();
  // There is no ground this far out. A free fall of 2.9 s covers about 41 m, so being below -30
  // shows that the mech is still falling and has not been brought back yet.
  Mech().motionRoot->SetPosition({500.0f, 0.0f, 0.0f});
  RunSeconds(2.9f);
  EXPECT_LT(MechPosition().y, -30.0f);
  ASSERT_TRUE(RunUntil([] { return MechPosition().x < 1.0f; }, 3.0f));
  RunSeconds(1.0f);
  EXPECT_TRUE(IsNear(MechPosition(), Vec3::Zero(), 0.05f));
}

TEST_F(LocomotionTest, OnlyAPlatformOnItsLayerCarriesTheMech) {
  Board(Block("Deck", {2.0f, 1.0f, 20.0f}, {10.0f, 1.0f, 10.0f}));
  Transform& deck = *Find("Deck")->GetTransform();
  Mech().motionRoot->SetPosition({0.0f, 1.52f, 20.0f});
  RunSeconds(0.5f);
  const Vec3 onDeck = deck.InverseTransformPoint(MechPosition());
  // The deck turns by 30 degrees in total, around a centre 2 m to the side of the mech. The mech
  // must therefore be swung around as well as shifted, which is why its place is compared in the
  // deck's space.
  for (int i = 0; i < 30; ++i) {
    deck.Translate({0.02f, 0.01f, 0.0f});
    deck.Rotate(Quat::Euler(0.0f, -1.0f, 0.0f));
    RunFrames();
  }
  EXPECT_TRUE(IsNear(deck.InverseTransformPoint(MechPosition()), onDeck, 0.02f));
  EXPECT_NEAR(MechYaw(), -30.0f, 0.1f);

  // The layer changes before the deck turns again, so the mech has to keep its -30 degrees while
  // the same deck moves under it.
  deck.GetSceneObject()->SetLayer(0);
  deck.Rotate(Quat::Euler(0.0f, 10.0f, 0.0f));
  RunFrames(2);
  EXPECT_NEAR(MechYaw(), -30.0f, 0.1f);
}

TEST_F(LocomotionTest, TheAutopilotStopsAtAWallAndOnlySteersAHeldThrottle) {
  // The near face is at z = 8, while a free cruise of 4 s would reach z = 20. Without a hand on
  // the throttle the autopilot turns the mech and also brings its speed to zero.
  Board(Block("Wall", {0.0f, 2.0f, 8.5f}, {100.0f, 4.0f, 1.0f}));
  Cruise();
  RunSeconds(4.0f);
  EXPECT_LT(MechYaw(), -20.0f);
  EXPECT_NEAR(Legs().curMoveSpeed, 0.0f, 0.05f);

  Legs().ForceStop();
  RunSeconds(0.5f);
  // Starts over with a heading of 20 degrees and the throttle in hand. Now the heading is turned
  // past 60 degrees but the speed stays at the full 5 m/s, so a held throttle is steered and not
  // braked.
  Mech().motionRoot->SetPose({0.0f, 0.02f, 0.0f}, Quat::Euler(0.0f, 20.0f, 0.0f));
  TakeThrottle();
  SwingThrottle(40.0f);
  RunSeconds(3.0f);
  EXPECT_GT(MechYaw(), 60.0f);
  EXPECT_NEAR(Legs().curMoveSpeed, 5.0f, 0.01f);
}

TEST_F(LocomotionTest, AHitTipsTheCockpitTowardThePushWhateverTheHeading) {
  Board();
  const Ref<SceneObject> hitter = SceneObject::Create("Hitter");
  // Facing backwards, the mech has world right on its own left. A push or tilt worked out in the
  // wrong space would change sign here.
  Mech().motionRoot->SetEuler({0.0f, 180.0f, 0.0f});
  Legs().ApplyHitVelocityChange(SceneObject::Create("Weak"), Vec3::Right());
  EXPECT_FALSE(Legs().IsStumbling);
  Legs().ApplyHit(hitter, Vec3::Right() * 10.0f, 105.0f);
  // A second hit from the same object during the stumble is ignored, so the velocity stays at 10
  // and does not become 20.
  Legs().ApplyHit(hitter, Vec3::Right() * 10.0f, 105.0f);
  EXPECT_TRUE(IsNear(Legs().GetStumbleVelocity(), Vec3::Right() * 10.0f)) << "it counts once";
  RunSeconds(0.2f);
  EXPECT_GT(Mech().interiorRoot->GetUp().x, 0.3f);
  EXPECT_GT(MechPosition().x, 1.5f);
  RunSeconds(0.9f);
  EXPECT_FALSE(Legs().IsStumbling);
  // After 1.1 s the stumble is over but changing perspective is still barred; 0.4 s later it is
  // allowed. The ban outlasts the stumble.
  EXPECT_FALSE(Legs().IsPermitted(VPRestrictableAbility::SwapPerspective));
  RunSeconds(0.4f);
  EXPECT_TRUE(Legs().IsPermitted(VPRestrictableAbility::SwapPerspective));
}

TEST_F(LocomotionTest, OnlyAHardOrForcedHitEndsPossession) {
  Board();
  // The limit itself still keeps the player in: 5 stays and 5.01 throws out. With forceInside the
  // strength does not matter. Possess() runs before each hit because the one before may have ended
  // possession, and the mode is read without running a frame, so it must change within the call.
  const struct {
    float strength;
    bool forceInside;
    BodyMode mode;
  } hits[] = {
      {5.0f, false, BodyMode::Mech}, {5.01f, false, BodyMode::Data}, {0.1f, true, BodyMode::Data}};
  for (const auto& hit : hits) {
    Possess();
    Legs().ApplyHitVelocityChange(SceneObject::Create("Hitter"), Vec3::Back() * hit.strength,
                                  hit.forceInside);
    EXPECT_EQ(VPGlobals::GetBodyMode(), hit.mode) << hit.strength;
  }
}

TEST_F(LocomotionTest, PossessedItFollowsTheHeadStepsAndSnapTurns) {
  Board();
  const RoroLegsIK& legs = *Mech().legsIKController;
  EXPECT_FALSE(legs.LeftLeg.RootObject->IsActiveSelf());
  Possess();
  RunSeconds(0.5f);
  const int steps = legs.GetStepCount();
  const Vec3 start = MechPosition();
  // A copy, since the sole moves on with the steps that follow.
  const Vec3 foot = legs.LeftLeg.Sole->GetPosition();
  EXPECT_NEAR(foot.y, 0.0f, 0.02f);

  Glide(TrackedPart::Head, SimulatedHeadset::kRestingHead + Vec3::Forward(), 100);
  RunSeconds(1.5f);
  EXPECT_TRUE(IsNear(MechPosition(), start + Vec3::Forward(), 0.01f));
  EXPECT_GE(legs.GetStepCount(), steps + 4);
  EXPECT_TRUE(IsNear(legs.LeftLeg.Sole->GetPosition(), foot + Vec3::Forward(), 0.15f));

  Device().SetStick(Side::Right, Vec2::Left());
  ASSERT_TRUE(RunUntil([] { return Legs().IsQuickTurning(); }, 0.2f));
  RunFrames(8);
  EXPECT_FALSE(Legs().IsQuickTurning());
  EXPECT_TRUE(IsNear(Root().GetRotation(), Quat::Euler(0.0f, -45.0f, 0.0f)));
  RunSeconds(2.0f);
  // The feet catch up with a turn by stepping, so they are compared only after 2 s and with 25
  // degrees of slack.
  EXPECT_TRUE(IsNear(legs.LeftLeg.footTransform.rotation, Root().GetRotation(), 25.0f));
}

TEST_F(LocomotionTest, FromTheHeadsetItShowsItsBodyAndTurnsToFaceThePlayer) {
  // Bare, without the controls that it flies by.
  Board(R"({"name": "Headset", "rotation": [0, 90, 0],
            "components": {"PilotableHeadset": {"enabled": false, "playerInside": true,
                                                "isHeadsetOn": true}}})");
  const Renderer& pelvis = *Find<Renderer>("Third-person body/Pelvis");
  EXPECT_FALSE(pelvis.IsEnabled());
  VPPlayerGlobals::I->pilotableHeadset = Find<PilotableHeadset>("Headset");
  Cruise();
  RunSeconds(1.0f);
  EXPECT_TRUE(pelvis.IsEnabled());
  EXPECT_GT(Mech().legsIKController->GetStepCount(), 2);
  EXPECT_EQ(MechYaw(), 0.0f) << "not while the player is in the interior";

  Legs().ForceStop();
  VPStaticInterior::SetPlayerSpace(VPSpaces::World, true);
  Player().SetDataBodyAndHandsActive(false);
  Player().SetPlayerTransform(MechPosition() + Vec3::Right() * 8.0f, Quat::Identity(), true);
  RunSeconds(0.5f);
  // The player now stands to the right of the mech, at a yaw of 90 degrees. Turning at 45 degrees
  // a second gives 22.5 after half a second; the later check shows that it stops at 90 and does
  // not overshoot.
  EXPECT_NEAR(MechYaw(), 22.5f, 1.5f);
  RunSeconds(4.0f);
  EXPECT_NEAR(MechYaw(), 90.0f, 0.5f);

  VPPlayerGlobals::I->pilotableHeadset = nullptr;
  RunFrames();
  EXPECT_FALSE(pelvis.IsEnabled());
}

TEST_F(LocomotionTest, LosingTheGroundEndsPossession) {
  Board(Block("Deck", {0.0f, 1.0f, 20.0f}, {10.0f, 1.0f, 10.0f}));
  Mech().motionRoot->SetPosition({0.0f, 1.52f, 20.0f});
  RunSeconds(0.5f);
  Switch().ForceTransitionToMech();
  // Waits for the switch to finish, so that the deck vanishes under a mech that is already
  // possessed and not in the middle of the transition.
  ASSERT_TRUE(RunUntil([] { return VPGlobals::GetBodyMode() == BodyMode::Mech; }));
  Destroy(Find("Deck"));
  EXPECT_TRUE(RunUntil([] { return MechPosition().y < 0.1f; }, 4.0f));
}

TEST_F(LocomotionTest, AScriptCarriesItAndTheCockpitLevelsAfterwards) {
  Board(
      R"({"name": "Crane", "position": [4, 0.02, 0], "components": {"MechTransformFollower": {}}})");
  MechTransformFollower& crane = *Find<MechTransformFollower>("Crane");
  Cruise();
  Legs().SetIsUnderExteriorControl(true);
  EXPECT_EQ(Throttle().ForwardControlInterp, 0.0f);
  crane.SetMechFollow(true);
  RunSeconds(0.5f);
  EXPECT_NEAR(MechPosition().x, 2.0f, 0.1f);
  // Half a second brings the mech half of the way to x = 4. Ending the follow must leave it there,
  // neither finishing the move nor going back.
  EXPECT_FALSE(crane.SetMechFollow(false));
  RunSeconds(1.0f);
  EXPECT_NEAR(MechPosition().x, 2.0f, 0.1f);

  // An angle of -1 can also be read as 359. Levelling that went the long way round would swing the
  // cockpit through large angles, which the limit of 1.01 in each frame catches.
  Mech().interiorRoot->SetLocalEuler({-1.0f, 0.0f, 0.0f});
  Legs().SetIsUnderExteriorControl(false);
  for (int i = 0; i < 50; ++i) {
    RunFrames();
    ASSERT_LE(Math::Abs(Pitch()), 1.01f);
  }
}

TEST_F(LocomotionTest, WalkingDoesNotAllocateInEachStep) {
  Board();
  Legs().StepImpact = nullptr;
  RunSeconds(3.0f);
  // The baseline is what a standing mech allocates in the same 72 frames. Walking may add fewer
  // than 36, less than one for every two frames.
  const int standing = CountAllocations([] { RunFrames(72); });
  Cruise();
  RunSeconds(1.0f);
  EXPECT_LT(CountAllocations([] { RunFrames(72); }), standing + 36);
}

// The two parts of the zone meet at z = 14, reaching from 10 to 14 and from 14 to 18. Crossing
// from one to the other must not count as leaving and entering again. The trigger that plays once
// reports its entry but no exit.
TEST_F(LocomotionTest, TriggersOnTheWayFireOnceAndDoNotSlowIt) {
  Board(R"({"name": "Gate", "position": [0, 2, 6],
            "components": {"BoxCollider": {"size": [6, 4, 1], "isTrigger": true},
                           "MechCollisionTrigger": {"useChildTriggers": true}}},
           {"name": "Once", "position": [0, 2, 9],
            "components": {"MechCollisionTrigger": {"playOnce": true, "useChildTriggers": true}},
            "children": [{"name": "Part", "components": {"BoxCollider": {"size": 4, "isTrigger": true}}}]},
           {"name": "View", "position": [0, 2, 12],
            "components": {"BoxCollider": {"size": 4, "isTrigger": true},
                           "MechNearbyAndLookingTrigger": {"_useMechEye": true, "_attentionObject": "Sight"}},
            "children": [{"name": "Sight", "position": [0, 0, 50]}]},
           {"name": "Zone", "position": [0, 2, 12], "components": {"MechCollisionZone": {}}, "children": [
             {"name": "A", "layer": "MechWalkable", "components": {"BoxCollider": {"size": 4, "isTrigger": true}}},
             {"name": "B", "layer": "MechWalkable", "position": [0, 0, 4],
              "components": {"BoxCollider": {"size": 4, "isTrigger": true}}}]})");
  MechCollisionTrigger& gate = *Find<MechCollisionTrigger>("Gate");
  MechCollisionTrigger& once = *Find<MechCollisionTrigger>("Once");
  MechCollisionZone& zone = *Find<MechCollisionZone>("Zone");
  const auto onceExits = Count(once.OnPlayerExit);
  const std::array counts{
      Count(gate.OnPlayerEnter),
      Count(gate.OnPlayerExit),
      Count(once.OnPlayerEnter),
      Count(Find<MechNearbyAndLookingTrigger>("View")->GetOnMechNearbyAndLooking()),
      Count(zone.OnZoneEntered),
      Count(zone.OnZoneExited)};
  Cruise();
  RunSeconds(4.0f);
  // Four seconds at 5 m/s make 20 m, so none of the triggers has cost any speed.
  EXPECT_NEAR(MechPosition().z, 20.0f, 0.1f);
  for (const auto& count : counts) EXPECT_EQ(*count, 1) << &count - counts.data();
  EXPECT_EQ(*onceExits, 0);
  EXPECT_TRUE(gate.HasMechPassedInside && !gate.IsMechInside());

  once.DoReset();
  EXPECT_TRUE(once.IsActiveAndEnabled() && !once.HasMechPassedInside);
}

TEST_F(LocomotionTest, TheProbeAndTheMechOccupyATriggerTogether) {
  Board(R"({"name": "Gate", "position": [0, 2, 9],
            "components": {"BoxCollider": {"size": 4, "isTrigger": true},
                           "MechCollisionTrigger": {"includeScrunchProbe": true, "primaryEventType": "Both"}}})");
  int events = 0;
  Find<MechCollisionTrigger>("Gate")->SubscribeToPrimaryEvent(Legs(), [&events] { ++events; });
  Legs().SetScrunchProbeActive(true);
  Legs().scrunchProbe->GetSceneObject()->SetLayer(GameLayers::kMech);
  // The gate reaches from z = 7 to 11. The probe enters and raises the first event; the mech
  // joining it and the probe leaving raise none, as one of them is still inside. Only when the
  // mech leaves too does the second come.
  const struct {
    float probeZ;
    float mechZ;
    int events;
  } steps[] = {{9, 0, 1}, {9, 9, 1}, {20, 9, 1}, {20, 20, 2}};
  for (const auto& step : steps) {
    Legs().SetScrunchProbePosition({0.0f, 0.1f, step.probeZ});
    Mech().motionRoot->SetPosition({0.0f, 0.02f, step.mechZ});
    RunFrames(3);
    EXPECT_EQ(events, step.events);
  }
}

TEST_F(LocomotionTest, AScriptedMechLeapsHigherWhileTheJumpIsHeld) {
  Board(R"({"name": "Walker", "position": [10, 1.1, 0], "layer": "Mech", "components": {
    "CharacterController": {},
    "MechCCMotionController": {"_controller": ".", "_baseMovementSpeed": 2, "_jumpLaunchDelay": 0.1,
      "_jumpLandDelay": 0.3, "_jumpMinLength": 0.2, "_jumpMaxLength": 0.6, "_jumpPower": 3,
      "_airControlEnabled": true}}})");
  MechCCMotionController& walker = *Find<MechCCMotionController>("Walker");
  const Transform& body = *walker.GetTransform();
  const auto drive = [&](Vec3 input, bool jump, int frames) {
    for (int i = 0; i < frames; ++i) {
      walker.UpdateMotion(input, Vec3::Forward(), jump);
      RunFrames();
    }
  };
  for (const auto [held, rise] : {std::pair(false, 0.2f), std::pair(true, 0.6f)}) {
    // The idle frames let the pause after the previous landing run out, since a jump asked for
    // during it is ignored.
    drive(Vec3::Zero(), false, 30);
    const Vec3 start = body.GetPosition();
    drive(Vec3::Zero(), true, 1);
    float top = start.y;
    for (int i = 0; i < 300 && walker.IsJumping(); ++i) {
      drive(Vec3::Forward(), held, 1);
      top = Math::Max(top, body.GetPosition().y);
    }
    // The walker rises at 3 m/s for the minimum or maximum length and then coasts. That gives 3 *
    // 0.2 + 0.46 = 1.06 m for a tap and 3 * 0.6 + 0.46 = 2.26 m when held.
    EXPECT_NEAR(top - start.y, 3.0f * rise + 9.0f / 19.6f, 0.08f);
    drive(Vec3::Forward(), true, 5);
    EXPECT_FALSE(walker.IsJumping()) << "not during the pause";
    EXPECT_TRUE(IsNear(body.GetPosition(), start, 0.02f)) << "from a standstill it cannot steer";
  }
}

}  // namespace
}  // namespace vp
