/*
 * Tests the moving parts inside the mech: doors, loose props, steam, the eye and its lasers, the
 * face, and the crawl in which the player takes on another body. Most tests board the sample mech
 * and add small JSON rigs for parts it lacks, with timings chosen so that each stage can be
 * sampled between its limits. Several look at what remains afterwards, such as pooled steam, a
 * prop's place or the player's own body, because these parts borrow things they must hand back.
 */
#include "engine/physics/rigid_body.h"
#include "game/mech/arms/mech_arm_handle.h"
#include "game/mech/eyes/lazer_charge.h"
#include "game/mech/eyes/mech_eyes.h"
#include "game/mech/eyes/mech_iris.h"
#include "game/mech/eyes/mech_lazer.h"
#include "game/mech/interior/mech_doors.h"
#include "game/mech/interior/mech_prop_manager.h"
#include "game/mech/interior/mech_steam_jet.h"
#include "game/mech/interior/zozivo_crawl_controller.h"
#include "game/mech/interior/zozivo_hand_area.h"
#include "game/mech/transition/mind_mech_arm_lever.h"
#include "game/render/particles/vp_particle_manager.h"
#include "onboard_fixture.h"

namespace vp {
namespace {

using InteriorTest = OnboardTest;

// Only the rig's position works the door: near it the left half slides 0.66 aside, and back at the
// start it returns to where it was. The height is kept so that the body does not fall or rise on
// the way.
TEST_F(InteriorTest, TheSlidingDoorOpensForTheDataBodyAndShutsBehindIt) {
  Board();
  const MechSlidingDoor& door = *Find<MechSlidingDoor>("Battery door");
  const Transform& half = *door.GetTransform()->FindChild("Left half");
  const Vec3 start = Root().GetPosition();
  const float shut = half.GetLocalPosition().x;

  Root().SetPosition({1.7f, start.y, 0.0f});
  ASSERT_TRUE(RunUntil([&] { return door.IsFullyOpen(); }));
  EXPECT_NEAR(half.GetLocalPosition().x, shut - 0.66f, 1e-3f);
  Root().SetPosition(start);
  ASSERT_TRUE(RunUntil([&] { return !door.IsOpen(); }));
  EXPECT_NEAR(half.GetLocalPosition().x, shut, 1e-3f);
}

// The box must be listed exactly once, and a random pick must come from that list. An escaped prop
// is fetched home in about four seconds, and the velocity given here must not carry it off again.
TEST_F(InteriorTest, ARoomOffersItsPropsAndFetchesBackOneThatEscapes) {
  Board();
  const Ref<VPObject> box = Find<VPObject>("Paper box");
  const MechRoomPropManager& room = *Mech().propManager->mainRoomProps;
  EXPECT_EQ(std::ranges::count(room.infestableProps, box), 1);
  EXPECT_EQ(std::ranges::count(room.infestableProps, room.GetRandomInfestableProp(false)), 1);

  const Vec3 home = box->GetTransform()->GetPosition();
  box->GetTransform()->SetPosition({40.0f, 0.0f, 0.0f});
  box->rb->SetVelocity({5.0f, 0.0f, 0.0f});
  RunSeconds(4.1f);
  EXPECT_TRUE(IsNear(box->GetTransform()->GetPosition(), home, 0.02f));
}

// The second burst begins half a second after the first is stopped, while its steam is still
// shrinking. If the restart lost hold of the old instance, that one would stay among the
// unavailable ones for good.
TEST_F(InteriorTest, AJetThatRestartsWhileItShrinksLeavesNoSteamBehind) {
  Board();
  MechSteamJet& jet = *Find<MechSteamJet>("Steam jet");
  for (int burst = 0; burst < 2; ++burst) {
    jet.Activate();
    RunSeconds(0.5f);
    jet.Deactivate();
    RunSeconds(0.5f);
  }
  RunSeconds(6.0f);
  const auto& steam =
      VPGlobals::I->particleManager->particleSystems[ToInt(ParticleTypes::SteamLoop)];
  EXPECT_TRUE(steam->unavailInstances.empty());
}

// The target lies along +x and the mech faces +z, so the eye has to turn the whole mech by 90
// degrees before the beam arrives.
TEST_F(InteriorTest, TheEyeTurnsTheMechToItsTargetAndFiresOnce) {
  Board();
  int arrivals = 0;
  const RoutineHandle beam =
      Mech().iris->LazerTarget({10.0f, 1.6f, 0.0f}, 0.75f, [&] { ++arrivals; });
  ASSERT_TRUE(RunUntil([&] { return arrivals > 0; }));
  EXPECT_NEAR(MechYaw(), 90.0f, 5.0f);
  EXPECT_NEAR(Find("Eye/Beam")->GetTransform()->GetLocalScale().z, 9.3f, 0.2f);
  // Runs the beam to its end before counting again, so that a second arrival on the way out would
  // show. The legs stay under exterior control even then.
  ASSERT_TRUE(RunToEnd(beam, 0.7f));
  EXPECT_EQ(arrivals, 1);
  EXPECT_TRUE(Legs().IsUnderExteriorControl());
}

// Two handles knocked together start the laser when their ends face each other closely enough. It
// then charges, reaches out and burns its target until a hand lets go.
TEST_F(InteriorTest, TheArmLaserFiresWhileTheHandlesFaceEachOther) {
  Board(R"({"name": "Target", "position": [0, 1.6, 12], "layer": "ExteriorDynamic", "components": {
      "RigidBody": {"isKinematic": true}, "BoxCollider": {"size": [8, 8, 1]}, "VPObject": {}}},
    {"name": "Laser", "active": false, "components": {"MechLazer": {
      "lazerStartPoint": "Start", "burnParticle": "End", "burnTrailParticles": "End",
      "sparkParticle": "End", "particleSystems": ["End"], "glowCard": "Glow", "LaserCapsule": "Ray",
      "lazerSFX": {"sound": "@sounds/zap"}, "armHandleLines": ["Ray"]}},
     "children": [{"name": "Start", "position": [0, 1.6, 7]},
       {"name": "Glow", "components": {"MeshRenderer": {}}},
       {"name": "End", "components": {"ParticleSystem": {}}},
       {"name": "Ray", "components": {"LineRenderer": {}}}]},
    {"name": "Left face", "position": [-0.175, 1.6, 5], "rotation": [0, 90, 0]},
    {"name": "Right face", "position": [0.175, 1.6, 5], "rotation": [0, -90, 0]})");
  const Ref<MechArmHandle> left = Controls().ArmLevers[0]->mechArmHandle;
  const Ref<MechArmHandle> right = Controls().ArmLevers[1]->mechArmHandle;
  TakeHold(Side::Left, left->GetTransform()->GetPosition());
  TakeHold(Side::Right, right->GetTransform()->GetPosition());
  for (Ref<MindMechArmLever> lever : Controls().ArmLevers) {
    // The sample mech's levers get their emitters and end markers here, before the laser is
    // switched on; it is loaded inactive so that it does not start without them.
    lever->lazerConnectionEmitters.assign(4, lever->GetTransform());
  }
  left->EndRollIndicator = Find("Left face")->GetTransform();
  right->EndRollIndicator = Find("Right face")->GetTransform();
  Find("Laser")->SetActive(true);
  RunFrames();
  const MechLazer& laser = *Find<MechLazer>("Laser");
  const auto knockAt = [&](float gap) {
    // The left face stays at x = -0.175, so a gap of 0.25 puts the right one at 0.075. The hit is
    // raised by hand in place of a real collision.
    right->EndRollIndicator->SetPosition({gap - 0.175f, 1.6f, 5.0f});
    left->OnHit.Raise(right, 1.0f, Vec3::Zero());
    RunFrames(2);
    return laser.IsFiring();
  };

  // Starting is stricter than going on: 0.35 is too far to start, 0.25 starts it, and then even
  // 0.55 keeps it firing.
  EXPECT_FALSE(knockAt(0.35f));
  ASSERT_TRUE(knockAt(0.25f));
  EXPECT_TRUE(knockAt(0.55f));
  // It counts as firing from the start, but for the first half second it only charges and has no
  // length.
  RunSeconds(0.5f);
  EXPECT_EQ(laser.GetLength(), 0.0f);
  RunSeconds(0.5f);
  EXPECT_NEAR(laser.GetLength(), 10.4f, 0.3f);
  EXPECT_LT(Find<VPObject>("Target")->GetCurrentLife(), 0.9f);

  // One open hand is enough to end it, and the length must drop back to zero.
  Grip(Side::Left, 0.0f, 15);
  EXPECT_FALSE(laser.IsFiring());
  EXPECT_EQ(laser.GetLength(), 0.0f);
}

// The three events are gathered into one string, so a wrong order, a missing one or a repeat all
// fail the same comparison. The charge must be back at its starting place by the time the eye has
// fired.
TEST_F(InteriorTest, AChargeRunsAlongItsPathAndThenTheEyeFires) {
  Board(R"({"name": "Path", "template": "@templates/splines/straight"},
    {"name": "Mark", "position": [0, 1.6, 10]},
    {"name": "Spark", "components": {"LazerCharge": {
      "path": "../Path", "insideCenterEye": ".", "includeLaser": true, "laserTarget": "../Mark"}}})");
  LazerCharge& charge = *Find<LazerCharge>("Spark");
  const Vec3 home = charge.GetTransform()->GetPosition();
  std::string events;
  charge.StartCharge.Add(charge, [&] { events += "start "; });
  charge.EndCharge.Add(charge, [&] { events += "end "; });
  charge.EndOfLaser.Add(charge, [&] { events += "hit"; });

  charge.StartLaserCharge();
  RunSeconds(0.5f);
  EXPECT_GT(Distance(charge.GetTransform()->GetPosition(), home), 1.0f);
  RunSeconds(1.2f);
  EXPECT_EQ(events, "start end hit");
  EXPECT_TRUE(IsNear(charge.GetTransform()->GetPosition(), home));
}

TEST_F(InteriorTest, TheHatchRaisesItsRailingLateAndThenClearsTheWay) {
  Board(R"({"name": "Hatch", "components": {"MechShoulderDoor": {
      "StateChangeCurve": "Linear", "StateChangeDuration": 1, "CanopyDownObstacle": "Bar",
      "CanopyRoot": "Canopy", "CanopyTranslation": [0, 2, 0], "RailingRoot": "Railing",
      "RailingTranslation": [0, 1, 0], "RailingMoveStartPercent": 0.6, "RailingMoveEndPercent": 0.9}},
    "children": [{"name": "Canopy"}, {"name": "Railing"},
                 {"name": "Bar", "components": {"NavObstacle": {}}}]})");
  const auto heightOf = [](const char* path) {
    return Find(path)->GetTransform()->GetPosition().y;
  };
  Find<MechShoulderDoor>("Hatch")->SwitchOpenIfNeeded();
  EXPECT_TRUE(Ai().IsPlayingBark());
  RunSeconds(0.5f);
  EXPECT_NEAR(heightOf("Hatch/Canopy"), 1.0f, 0.06f);
  EXPECT_EQ(heightOf("Hatch/Railing"), 0.0f);
  RunSeconds(0.6f);
  EXPECT_EQ(heightOf("Hatch/Railing"), 1.0f);
  EXPECT_FALSE(Find("Hatch/Bar")->IsActiveSelf());
}

// The wink is asked for at once but appears only when the eyes open from their next blink, due
// after 0.5 seconds.
TEST_F(InteriorTest, AnExpressionShowsAfterTheNextBlink) {
  BootWith(R"({"name": "Face", "components": {"Text#l": {}, "Text#r": {}, "MechEyes": {
    "rendererLeft": ":#l", "rendererRight": ":#r", "blinkTriggerTimeMin": 0.5,
    "blinkTriggerTimeMax": 0.5, "blinkHoldMin": 0.1, "blinkHoldMax": 0.1}}})");
  const auto eyes = Find("Face")->FindComponents<Text>();
  Find<MechEyes>("Face")->SetEyesWink();
  ASSERT_TRUE(RunUntil([&] { return eyes[0]->GetText() == "_"; }));
  // Longer than the blink's hold of 0.1 but well short of the next blink, so the text read here is
  // the expression itself: the left eye open and the right one closed.
  RunSeconds(0.2f);
  EXPECT_EQ(eyes[0]->GetText() + eyes[1]->GetText(), "0_");
}

// Times three blinks in a row to within a frame, since a timer that is not restarted would show
// only from the second one on.
TEST_F(InteriorTest, ABlinkHoldsForItsTimeEveryTime) {
  BootWith(R"({"name": "Face", "components": {"Text#l": {}, "Text#r": {}, "MechEyes": {
    "rendererLeft": ":#l", "rendererRight": ":#r", "blinkTriggerTimeMin": 0.5,
    "blinkTriggerTimeMax": 0.5, "blinkHoldMin": 0.2, "blinkHoldMax": 0.2}}})");
  const Ref<Text> eye = Find("Face")->FindComponents<Text>()[0];
  for (int blink = 0; blink < 3; ++blink) {
    ASSERT_TRUE(RunUntil([&] { return eye->GetText() == "_"; }));
    const float shut = Time::Now();
    ASSERT_TRUE(RunUntil([&] { return eye->GetText() != "_"; }));
    EXPECT_NEAR(Time::Now() - shut, 0.2f, Time::kSimulatedFrame);
  }
}

// The crawl with a vent box and its blind; its rig, iris and goo hands are children of its own.
constexpr char kCrawl[] = R"({"name": "Crawl", "components": {"ZozivoCrawlController": {
    "IrisRoot": "Pupil", "IrisObject": "Pupil", "RigRoot": "Goo", "ZozivoRenderer": "Goo",
    "LeftZozivoJoint": "Left goo", "RightZozivoJoint": "Right goo", "TrailParticles": "Trail",
    "_Loudness": {}, "_restrictionController": {}, "HandChoppedBarks": {},
    "rotateables_Vents": "Vent", "_maximumMeltHeight": 1, "RightGripDown": {"sound": "@sounds/squelch"},
    "ZozivoSlide": {"sound": "@sounds/hiss_loop", "data": {"eventType": "Loop"}}}},
  "children": [{"name": "Pupil"}, {"name": "Left goo"}, {"name": "Right goo"}, {"name": "Trail"},
    {"name": "Goo", "components": {"SkinnedMeshRenderer": {"materials": ["@materials/palette#goo"]}}},
    {"name": "Vent", "position": [0, 0, -1], "components": {"BoxCollider": {"size": 6, "isTrigger": true},
      "ZozivoHandArea": {"box": ".", "blinds": ["Blind"], "startingPoint": "."}},
     "children": [{"name": "Blind"}]}]})";

// The hand is tracked relative to the rig, so drawing a gripped hand back by 0.5 pulls the rig
// forward by 0.5. The blind stops at 345, which is 15 degrees below zero.
TEST_F(InteriorTest, ZozivoPullsHimselfAlongAndPushesBlindsToTheirLimit) {
  BootOnFoot(kCrawl);
  Glide(TrackedPart::RightHand, {0.2f, 0.1f, 0.6f}, 5);
  RunSeconds(0.5f);
  Grip(Side::Right, 1.0f);
  const Vec3 start = Root().GetPosition();
  Glide(TrackedPart::RightHand, {0.2f, 0.1f, 0.1f}, 20);
  RunFrames(10);
  EXPECT_TRUE(IsNear(Root().GetPosition() - start, {0.0f, 0.0f, 0.5f}, 0.03f));
  EXPECT_NEAR(Find("Blind")->GetTransform()->GetLocalEuler().x, 345.0f, 0.1f);

  // As the pause menu does.
  Find("Crawl")->SetActive(false);
  // Cleaning up must still find what to restore after the crawl has been switched off and on: the
  // capsule's size, the mind hand and the rig's place in its own scene.
  Find("Crawl")->SetActive(true);
  ZozivoCrawlController::instance->CleanupZozivoRig();
  EXPECT_EQ(Body().capsule->GetTransform()->GetLocalScale(), Vec3::One());
  EXPECT_TRUE(Player().rightMindHand->IsEnabled());
  EXPECT_TRUE(Find("Test objects/Crawl/Goo")) << "the rig is off the camera, back in its scene";
}

/// On a flat screen or not.
class ZozivoCrawlGoneTest : public OnboardTest, public testing::WithParamInterface<bool> {};

// As a reset or a chapter chosen from the menu takes the crawl's scene away in the middle of it.
TEST_P(ZozivoCrawlGoneTest, ThePlayerGetsTheDataBodyBackWhenTheCrawlGoesWithItsScene) {
  // Has to come before the boot, which builds the player for one kind of display or the other.
  if (GetParam()) UseFlatScreen();
  BootOnFoot(kCrawl);
  Transform& capsule = *Body().capsule->GetTransform();
  // Hidden by the crawl; on the flat screen the capsule is the root above the camera, which keeps
  // its size.
  ASSERT_EQ(capsule.GetLocalScale(), GetParam() ? Vec3::One() : Vec3::Zero());
  ASSERT_EQ(Body().capsule->IsEnabled(), !GetParam());
  const Ref<Transform> camera = VPCameraAccess::Get().GetMainCameraTransform();
  // Both parts hang from the camera during the crawl, so destroying the scene does not take them
  // along by itself. The crawl has to remove them, and the Refs tell whether it did.
  const Ref<Transform> rig = camera->FindChild("Goo");
  const Ref<Transform> iris = camera->FindChild("Pupil");
  ASSERT_TRUE(rig && iris) << "hung from the camera";
  // The player is not part of this scene and lives on, so whatever the crawl hid or switched off
  // must be given back as it goes.
  Destroy(Find("Test objects"));
  RunFrames(2);
  EXPECT_EQ(capsule.GetLocalScale(), Vec3::One());
  EXPECT_TRUE(Body().capsule->IsEnabled());
  EXPECT_TRUE(Body().rigidbody->GetSceneObject()->IsActiveSelf());
  EXPECT_TRUE(Player().rightMindHand->IsEnabled());
  EXPECT_FALSE(rig) << "the rig on the camera goes with its scene";
  EXPECT_FALSE(iris);

  // The flat screen's body is the player's root, which the camera's view in the mech is scaled by.
  Switch().TeleportMechAndBody(Vec3::Zero(), Quat::Identity(), SpawnConfig::DataBodyInMech);
  RunSeconds(0.5f);
  // A scale of zero left behind anywhere above the camera would turn up here as a position that is
  // not a number.
  EXPECT_TRUE(VPCameraAccess::Get().GetPosition().IsFinite());
}

// Runs the test twice, once with the headset and once on the flat screen.
INSTANTIATE_TEST_SUITE_P(FlatOrNot, ZozivoCrawlGoneTest, testing::Bool());

}  // namespace
}  // namespace vp
