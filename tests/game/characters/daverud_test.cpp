/*
 * Exercises Daverud part by part: neck and torso, walk, eye, mouth, cane, storage drawer and his
 * handling of a snack. BootDaverud() puts him in the court and keeps him and his locomotion for
 * the tests, which reach the other parts through him or by their path in the scene. Most tests
 * give one command, run for a time just short of or just past an expected duration and compare
 * positions, angles or scales. Routines hand back a handle, and whether it is still active tells
 * if the motion is over.
 */
#include "engine/physics/joints.h"
#include "game/characters/daverud/bunny_snack_object.h"
#include "game/characters/daverud/daverud_cane.h"
#include "game/characters/daverud/daverud_emotion_manager.h"
#include "game/characters/daverud/daverud_eye.h"
#include "game/characters/daverud/daverud_npc.h"
#include "game/characters/daverud/daverud_storage.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/hub/vp_mech.h"
#include "game/npc/attention/npc_attention_controller.h"
#include "game/npc/court_fixture.h"
#include "game/objects/object/vp_object.h"
#include "game/rooms/interior/vp_static_interior.h"
#include "game/tools/goo/grinder_dispensed_object_controller.h"
#include "game/tools/vacuum_room/tumbler_controls.h"

namespace vp {
namespace {

constexpr std::string_view kNeck = "Rambler/Pivot/Neck base/Lower neck";
// The eye hangs below the lower neck, so it moves along when the neck slides out. Tests therefore
// read its position when they need it and do not assume a fixed one.
constexpr std::string_view kEye = "Rambler/Pivot/Neck base/Lower neck/Upper neck/Eye";

class DaverudTest : public CourtTest {
 protected:
  void BootDaverud(std::string_view objects = R"({"name": "Spare"})",
                   std::string_view components = {}) {
    Boot(objects, components, "daverud");
    daverud = npc.As<DaverudNpc>();
    gait = daverud->GetDaverudLocomotion();
  }
  // This is the target the joint is driven towards, not where the neck is; the neck needs time to
  // get there, so its real position is checked separately.
  float NeckTargetZ() const { return gait->turtleNeckJoint->GetTargetPosition().z; }
  Vec3 Forward() const { return gait->GetRoot()->GetForward(); }

  Ref<DaverudNpc> daverud;
  Ref<DaverudNpcLocomotion> gait;
};

TEST_F(DaverudTest, TheNeckStartsHalfOutAndOnceHeHasLookedStaysFullyExtended) {
  BootDaverud(R"({"name": "Mark", "position": [0, 1, 3]})");
  const float limit = gait->turtleNeckJoint->linearLimit;
  // The sign matters: the start is at plus half the limit and fully out is at minus the whole
  // limit. With a limit of 0.2 the target would go from 0.1 to -0.2.
  EXPECT_NEAR(NeckTargetZ(), limit / 2, 1e-4f);
  RunSeconds(1);
  EXPECT_NEAR(NeckTargetZ(), limit / 2, 1e-4f) << "nothing to look at";

  gait->SetLookTarget(Find("Mark"), false, 2);
  RunSeconds(0.5f);
  EXPECT_NEAR(NeckTargetZ(), -limit, 1e-4f);
  // Losing the target must not draw the neck back in, so the same value is expected after another
  // second and a half.
  gait->GetLookAt()->ClearTarget();
  RunSeconds(1.5f);
  EXPECT_NEAR(NeckTargetZ(), -limit, 1e-4f);
  EXPECT_NEAR(Find(kNeck)->GetTransform()->GetLocalPosition().z, -limit, 0.02f)
      << "the lower neck slides out on its joint";
}

TEST_F(DaverudTest, AGlanceNeverTurnsTheTorsoAndEndsARunningTurn) {
  BootDaverud(
      R"({"name": "Side", "position": [3, 1, 0]}, {"name": "Behind", "position": [0, 1, -3]})");
  const Vec3 before = Forward();
  gait->SetLookTarget(Find("Side"), true, 3);
  RunSeconds(1.5f);
  EXPECT_LT(Angle(Forward(), before), 1) << "a fleeting look leaves the body where it was";

  gait->SetLookTarget(Find("Behind"), false, 2);
  RunFrames(10);
  // Makes sure a turn is really under way, as the next check would mean nothing if no turn had
  // begun.
  ASSERT_TRUE(gait->isInTorsoTurningState);
  gait->SetLookTarget(Find("Side"), true, 3);
  RunFrames(2);
  EXPECT_FALSE(gait->isInTorsoTurningState);

  // The same target that left the body still as a glance now turns it, so the fleeting flag alone
  // makes the difference. The 11 degrees allow the turn to end a little short of the target.
  gait->SetLookTarget(Find("Side"), false, 2);
  RunSeconds(1.5f);
  EXPECT_LT(Angle(Forward(), Vec3::Right()), 11) << "a lasting look beyond 45 degrees turns him";
}

TEST_F(DaverudTest, AStillTargetALittleOffTurnsHimAfterThreeAndAHalfSeconds) {
  BootDaverud(R"({"name": "Mark", "position": [1, 1, 3]})");  // about 18 degrees off
  const Vec3 before = Forward();
  gait->SetLookTarget(Find("Mark"), false, 2);
  // The mark is inside the 45 degrees that would turn him without the long wait, so he must still
  // be facing forward after three seconds. The turn has to come and finish between 3 and 4.5
  // seconds.
  RunSeconds(3);
  EXPECT_LT(Angle(Forward(), before), 1);
  RunSeconds(1.5f);
  EXPECT_LT(Angle(Forward(), (PlaceOf("Mark") - PlaceOf("Rambler")).WithY(0)), 11);
}

TEST_F(DaverudTest, InStrafeHeFacesTheTargetWhileHisHipsPointAlongTheWalk) {
  BootDaverud(R"({"name": "Goal", "position": [0, 0, 5]}, {"name": "Mark", "position": [5, 1, 2]})",
              R"("DaverudNpcLocomotion": {"lookWhileMoveBehavior": "Strafe"})");
  gait->SetLookTarget(Find("Mark"), false, 2);
  gait->AssignMovementTask(Find("Goal"));
  RunSeconds(2.5f);
  // The angles say something about strafing only while he is still walking, so the test stops here
  // if the goal has already been reached.
  ASSERT_TRUE(gait->HasTask());
  // Heights are dropped because the mark is 1 m up, and only the direction over the ground counts
  // for the torso.
  const Vec3 toMark = (PlaceOf("Mark") - PlaceOf("Rambler")).WithY(0);
  EXPECT_LT(Angle(Forward(), toMark), 15);
  const Vec3 hips = Find("Rambler/Pivot/Hips")->GetTransform()->GetForward().WithY(0);
  EXPECT_LT(Angle(hips, Vec3::Forward()), 15);
}

TEST_F(DaverudTest, HeBlinksEveryThreeToFourSecondsAndShowsEmotionsInHisEye) {
  BootDaverud();
  const Ref<Transform> pupil = Find(std::string(kEye) + "/Pupil")->GetTransform();
  int blinks = 0;
  bool closed = false;
  for (int frame = 0; frame < 72 * 10; ++frame) {
    const bool nowClosed = pupil->GetLocalScale().y < 0.04f;
    // Counts only the change from open to closed, so a blink that keeps the pupil below 0.04 for
    // several frames adds one, not one for each frame.
    blinks += nowClosed && !closed;
    closed = nowClosed;
    RunFrames();
  }
  EXPECT_GE(blinks, 3);
  EXPECT_LE(blinks, 4);

  daverud->GetDaverudEmotionManager()->SetBaseEmotion(NpcEmotion::Surprised);
  RunSeconds(1);
  // Width is read here because a blink squeezes the height, which would make the result depend on
  // the moment of the check.
  EXPECT_NEAR(pupil->GetLocalScale().x, 0.11f, 0.005f);

  // COUNT marks the end of the emotions and has no entry of its own. The expected error is
  // announced before the call that raises it.
  ExpectError("need an entry for COUNT");
  Find<DaverudEye>(kEye)->ApplyEmotion(NpcEmotion::COUNT);
}

TEST_F(DaverudTest, TheEyeSeesWithinTwoMetresAndSixtyDegreesAndNotThroughWalls) {
  BootDaverud(
      R"({"name": "Thing", "components": {"RigidBody": {"isKinematic": true}, "SphereCollider": {"radius": 0.05}}},
                 {"name": "Wall", "position": [0, 1.25, 1.2], "components": {"BoxCollider": {"size": [2, 2, 0.05]}}, "active": false})");
  const DaverudEye& eye = *Find<DaverudEye>(kEye);
  const Ref<Transform> thing = Find("Thing")->GetTransform();
  const Vec3 origin = eye.GetPupilTransform()->GetPosition();
  const Vec3 forward = eye.GetPupilTransform()->GetForward();
  // A unit vector at right angles to the gaze. Mixing it with the forward vector by cosine and
  // sine gives a direction at an exact angle: 0.99 radians is 56.7 degrees, just inside the cone,
  // and 1.05 is 60.2, just outside.
  const Vec3 side = Cross(Vec3::Up(), forward).Normalized();
  const struct {
    Vec3 offset;
    bool seen;
  } cases[] = {
      {forward * 1.999f, true},
      {forward * 2.01f, false},
      {(forward * std::cos(0.99f) + side * std::sin(0.99f)) * 1.5f, true},   // 56.7 degrees
      {(forward * std::cos(1.05f) + side * std::sin(1.05f)) * 1.5f, false},  // 60.2 degrees
      {Vec3::Zero(), false},
  };
  // The first two cases lie straight ahead and differ only in distance, while the next two are at
  // 1.5 m, so only the angle decides. With no offset there is no direction to the object, and it
  // counts as not seen.
  for (const auto& c : cases) {
    thing->SetPosition(origin + c.offset);
    EXPECT_EQ(eye.CanSeeObject(thing, false), c.seen) << c.offset.Length();
  }
  thing->SetPosition(origin + forward * 1.5f);
  // Seen first with the wall still inactive, so the later failure can only come from the wall,
  // which is then put halfway, at 0.75 m of the 1.5 m.
  EXPECT_TRUE(eye.CanSeeObject(thing, true));
  Find("Wall")->GetTransform()->SetPosition(origin + forward * 0.75f);
  Find("Wall")->SetActive(true);
  EXPECT_FALSE(eye.CanSeeObject(thing, true));
}

TEST_F(DaverudTest, SmilingTwistsTheMouthInASecondAndTheGazeDriftsUp) {
  BootDaverud(R"({"name": "Mark", "position": [0, 1, 3]})");
  VPDialogueAction smile;
  smile.outputType = VPDialogueAction::OutputType::CustomString;
  smile.functionName = "Daverud_SetSmiling";
  smile.bool1 = true;
  // Sends the action through the dialogue source, the way a line of dialogue would, so the test
  // covers the lookup by function name as well as the smile.
  daverud->dialogueSource->ManuallyTriggerDialogueAction(smile);
  const Ref<Transform> mouth =
      Find("Rambler/Pivot/Neck base/Lower neck/Upper neck/Mouth")->GetTransform();
  RunSeconds(0.5f);
  const float halfway = Angle(mouth->GetLocalRotation(), Quat::Identity());
  EXPECT_GT(halfway, 20);
  EXPECT_LT(halfway, 170);
  RunSeconds(0.6f);
  // Measured against the finished half turn, so it makes no difference which way round the mouth
  // went.
  EXPECT_NEAR(Angle(mouth->GetLocalRotation(), Quat::AngleAxis(180, Vec3::Forward())), 0, 0.5f);

  gait->SetLookTarget(Find("Mark"), false, 2);
  daverud->GetDaverudEmotionManager()->SetDriftingLookTarget();
  const auto height = [&] { return gait->GetLookAt()->GetTarget().GetPosition().y; };
  RunSeconds(1.25f);
  // The mark is at height 1, and the gaze rises by half a metre in all. After 1.25 seconds it is
  // halfway, at 1.25, and by 3.25 seconds it has stopped at 1.5 and stays there.
  EXPECT_NEAR(height(), 1.25f, 0.03f);
  RunSeconds(2);
  EXPECT_NEAR(height(), 1.5f, 1e-4f);
}

TEST_F(DaverudTest, TheCaneTravelsAtFiveMetresASecondThenFollowsItsPointTargetRigidly) {
  BootDaverud(
      R"({"name": "High", "position": [3, 10, 0]}, {"name": "Level", "position": [3, 0.8, 0]})");
  DaverudCane& cane = *daverud->cane;
  const Ref<Transform> handle = Find("Rambler/Handle")->GetTransform();
  const Vec3 centre = PlaceOf("Rambler/Pivot/Body centre");

  // A target at height 10 lifts the handle only 0.3 m above the body centre, so the rise is capped
  // and the rest of the aim comes from the rotation.
  EXPECT_NEAR(cane.GetPointAtTransform(PlaceOf("High")).position.y, centre.y + 0.3f, 1e-4f);
  const VPTransform level = cane.GetPointAtTransform(PlaceOf("Level"));
  EXPECT_NEAR(level.position.y, centre.y, 1e-4f);
  // The cane points along its own down axis, so that axis, turned by the pose, must run from the
  // handle to the target.
  EXPECT_LT(Angle(level.rotation * Vec3::Down(), PlaceOf("Level") - level.position), 0.1f);

  cane.SetPointTarget(Find("Level"));
  // The set pose takes over from the point target, which is why that is set again further down. At
  // 5 m away it keeps the handle travelling for the whole half second, in which it should cover
  // 2.5 m.
  cane.SetTargetPose(VPTransform(handle->GetPosition() + Vec3(0, 0, 5)));
  const Vec3 start = handle->GetPosition();
  RunSeconds(0.5f);
  EXPECT_NEAR(Distance(start, handle->GetPosition()), 5 * 0.5f, 0.1f);

  cane.SetPointTarget(Find("Level"));
  RunSeconds(1.2f);
  EXPECT_TRUE(cane.HasMatchedDesiredTrans());
  Find("Level")->GetTransform()->Translate({0, 0, 1});
  RunSeconds(0.1f);
  EXPECT_TRUE(
      IsNear(handle->GetPosition(), cane.GetPointAtTransform(PlaceOf("Level")).position, 1e-3f));

  int releases = 0;
  // Adds one only when the released object is null, so this shows that dropping an empty cane
  // still raises the event, exactly once.
  cane.OnRelease.Add(*daverud, [&](IGrabber&, Ref<VPObject> object) { releases += !object; });
  cane.Drop(false);
  EXPECT_EQ(releases, 1);
}

TEST_F(DaverudTest, TheSkewerWindsUpThrustsOntoTheVoiceBoxAndKeepsTheCaneRaised) {
  BootDaverud(R"({"name": "Voice box", "position": [0, 1, 2.5], "components": {"VPObject": {},
      "RigidBody": {"isKinematic": true}, "BoxCollider": {"size": [0.1, 0.1, 0.1]}}})");
  DaverudCane& cane = *daverud->cane;
  const Ref<VPObject> box = Find<VPObject>("Voice box");
  const Ref<Transform> tip = Find("Rambler/Handle")->GetTransform();
  const float start = Time::Now();
  const RoutineHandle skewer = cane.CinematicSkewer(box);
  RunSeconds(1.4f);
  EXPECT_FALSE(box->isGrabbed) << "still winding up and aiming";
  ASSERT_TRUE(RunUntil([&] { return box->isGrabbed; }, 5.0f)) << "thrust onto it";
  EXPECT_GE(Time::Now() - start, 1.5f);
  // Once struck, the box becomes a child of the mech's interior and not of the cane, although it
  // counts as grabbed.
  EXPECT_EQ(box->GetTransform()->GetParent(), Mech().staticMechInterior->GetTransform());
  const float struck = Time::Now();
  ASSERT_TRUE(RunToEnd(skewer, 2.0f));
  EXPECT_NEAR(Time::Now() - struck, 0.75f, 0.05f) << "a pause, then the pull-back";
  // Read after the routine has ended, so the next second shows that the cane holds its last pose
  // with nothing driving it.
  const Vec3 raised = tip->GetPosition();
  RunSeconds(1.0f);
  EXPECT_TRUE(IsNear(tip->GetPosition(), raised, 0.01f)) << "kept where it ended";
  EXPECT_TRUE(box->isGrabbed);
}

TEST_F(DaverudTest, TheDrawerSlidesOutInPointFourSecondsAndTheLatestCommandWins) {
  BootDaverud();
  DaverudStorage& storage = *daverud->storage;
  const Ref<Transform> drawer = Find("Rambler/Pivot/Shell/Drawer")->GetTransform();
  const Vec3 closed = drawer->GetLocalPosition();
  const RoutineHandle opening = storage.SetOpen(true);
  RunSeconds(0.45f);
  EXPECT_FALSE(opening.IsActive());
  EXPECT_NEAR(drawer->GetLocalPosition().z - closed.z, 0.3333f, 1e-4f);

  const RoutineHandle closing = storage.SetOpen(false);
  RunSeconds(0.1f);
  const RoutineHandle reopening = storage.SetOpen(true);
  EXPECT_FALSE(closing.IsActive());
  // Closing for 0.1 of its 0.4 seconds leaves the drawer about three quarters open, if it moves
  // evenly. Reopening from there takes about 0.1 seconds, while a run of full length would still
  // be active at 0.2.
  RunSeconds(0.2f);
  EXPECT_FALSE(reopening.IsActive());
  EXPECT_FLOAT_EQ(storage.drawerOpennessPercent, 1);
}

TEST_F(DaverudTest, APresentedObjectGrowsToUnitScaleAndAStoredOneShrinksAway) {
  BootDaverud(R"({"name": "Cup", "position": [1, 0.5, 1], "scale": 0.3, "components": {
      "VPObject": {}, "RigidBody": {"mass": 0.2}, "BoxCollider": {"size": [0.1, 0.1, 0.1]}}})");
  DaverudStorage& storage = *daverud->storage;
  const Ref<VPObject> cup = Find<VPObject>("Cup");
  const RoutineHandle present = storage.PresentObject(cup, true, true);
  ASSERT_TRUE(RunUntil([&] { return !present.IsActive(); }, 3));
  EXPECT_TRUE(IsNear(cup->GetTransform()->GetLocalScale(), Vec3(1, 1, 1), 1e-4f));
  // The drawer has to be shut again by the time the routine for presenting ends, not just opened
  // for the cup.
  EXPECT_FLOAT_EQ(storage.drawerOpennessPercent, 0);

  const RoutineHandle store =
      storage.StoreObject(cup, DaverudStorage::PutAwayMethod::DeactivateOnStore);
  RunSeconds(0.45f);
  EXPECT_LT(cup->GetTransform()->GetLocalScale().x, 1);
  ASSERT_TRUE(RunUntil([&] { return !store.IsActive(); }, 3));
  EXPECT_FALSE(cup->GetSceneObject()->IsActiveSelf());
}

TEST_F(DaverudTest, ASnackHeSeesIsSpokenOfTakenStoredAndGivenBackToTheDispenser) {
  BootDaverud();
  GrinderDispensedObjectController& dispenser =
      *TumblerControls::Instance()->GetGrinderDispensedObjectController();
  dispenser.DispenseBunny();
  ASSERT_TRUE(RunUntil([] { return bool(FindInScenes<BunnySnackObject>()); }, 3.0f));
  const Ref<BunnySnackObject> bunny = FindInScenes<BunnySnackObject>();
  const Ref<VPObject> snack = bunny->GetVPObjectComponent();
  // The snack cannot be grabbed while it is being dispensed, so the test waits before moving it in
  // front of him.
  ASSERT_TRUE(RunUntil([&] { return !snack->ungrabbable; }, 3.0f)) << "out of the dispenser";
  const Ref<Transform> eye = Find(kEye)->GetTransform();
  // Made kinematic so that it hangs where it is put, 1 m ahead of the eye and within its two
  // metres, instead of falling out of sight.
  snack->rb->SetKinematic(true);
  snack->GetTransform()->SetPosition(eye->GetPosition() + eye->GetForward());
  ASSERT_TRUE(RunUntil([&] { return daverud->dialogueSource->IsPlaying(); }, 1.0f))
      << "he speaks of it first";
  ASSERT_TRUE(RunUntil([&] { return snack->GetNumGrabbers() > 0; }, 15.0f)) << "then takes it";
  EXPECT_TRUE(snack->ungrabbable) << "as his alone";
  ASSERT_TRUE(RunUntil([&] { return !snack->GetSceneObject()->IsActiveInHierarchy(); }, 10.0f));
  EXPECT_FALSE(FindInScenes<BunnySnackObject>()) << "given back";
  RunSeconds(1.5f);
  EXPECT_EQ(snack->GetNumGrabbers(), 0);
  dispenser.DispenseBunny();
  // The search passes over the snack while it is inactive, and a new request brings back the same
  // object, so a returned snack must be fit for another use.
  EXPECT_EQ(FindInScenes<BunnySnackObject>(), bunny) << "the same snack, from the dispenser";
}

}  // namespace
}  // namespace vp
