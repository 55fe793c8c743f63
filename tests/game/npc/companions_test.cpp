#include "court_fixture.h"
#include "engine/physics/rigid_body.h"
#include "game/core/game_layers.h"
#include "game/npc/attention/eye_movement.h"
#include "game/npc/attention/npc_attention_controller.h"
#include "game/npc/body/npc_voice_passthrough.h"
#include "game/npc/crowd/baby_duck_controller.h"
#include "game/npc/crowd/generic_npc_brain.h"
#include "game/shell/globals/vp_directory.h"

namespace vp {
namespace {

using CompanionsTest = CourtTest;

TEST_F(CompanionsTest, APhysicalBodyTrailsTheWalkAndIsWarpedWithIt) {
  Boot(
      R"({"name": "Ballast", "layer": "NoCollision", "components": {"RigidBody": {"useGravity": false}, "SphereCollider": {},
    "TransformTargetRocket": {"_rb": ".", "_target": "../Rambler/Pivot", "_rotationMode": "Velocity"}}})",
      R"("NpcLocomotion": {"meshPivotFollower": "../Ballast", "transformRocket": "../Ballast"})");
  const Ref<RigidBody> body = Find<RigidBody>("Ballast");
  legs->AssignMovementTask(kCourt + Vec3(2, 0, 0));
  RunSeconds(2.5f);
  EXPECT_TRUE(StandsAt(kCourt + Vec3(2, 0, 0)));
  EXPECT_TRUE(IsNear(body->GetPosition(), PlaceOf("Rambler"), 0.05f));
  EXPECT_TRUE(IsNear(body->GetRotation(), legs->GetRoot()->GetRotation(), 5));
  legs->WarpNpc(kCourt);
  // No frame has passed since the warp, so the warp itself must carry the body along and stop it;
  // otherwise it would fly across the court to catch up.
  EXPECT_EQ(body->GetPosition(), kCourt);
  EXPECT_EQ(body->GetVelocity(), Vec3::Zero());
}

TEST_F(CompanionsTest, AStandInGivesAnIdentityBackUnlessItsHolderHasDied) {
  Boot(
      R"({"name": "Receiver", "components": {"VPNpc": {"registerIdentOnAwake": false}, "NpcVoicePassthrough": {"_passthroughNpc": "."}}})");
  const Ref<NpcVoicePassthrough> standIn = Find<NpcVoicePassthrough>("Receiver");
  const std::vector identities{NpcIdentity::Anonymous};
  const auto holder = [] {
    Ref<VPNpc> found;
    return VPDirectory::GetReference(NpcIdentity::Anonymous, found) ? found->GetName() : "";
  };
  for (int call = 0; call < 2; ++call) standIn->RegisterAsNpcs(identities);
  EXPECT_EQ(holder(), "Receiver");
  standIn->ClearAsNpc(identities);
  EXPECT_EQ(holder(), "Rambler");

  standIn->RegisterAsNpcs(identities);
  // The remembered holder is now gone, so clearing must leave the identity free instead of
  // restoring a dead reference.
  DestroyImmediately(npc->GetSceneObject());
  standIn->ClearAsNpc(identities);
  EXPECT_EQ(holder(), "");
  standIn->RegisterAsNpcs(identities);
  EXPECT_EQ(holder(), "Receiver");
}

TEST_F(CompanionsTest, AMoverClearsACrowdCharacterOutOfItsSphere) {
  // The character's loop contains only Idle, so it does not walk off by itself and the distance
  // gained must come from the mover.
  Boot(fmt::format(R"({{"name": "Plough", "position": [-1, 0, 0],
    "components": {{"NpcMover": {{"_moverOrigin": ".", "_npcLayer": {}}}}}}})",
                   GameLayers::kExteriorDynamic),
       R"("GenericNPCBrain": {"_defaultStateLoop": ["Idle"]})", "passer_by");
  RunSeconds(3);
  EXPECT_GT(Distance(PlaceOf("Rambler"), PlaceOf("Plough")), 2);
  EXPECT_EQ(Find<GenericNPCBrain>("Rambler")->GetActiveStateType(), GenericNPCState::Idle);
}

TEST_F(CompanionsTest, AGrabbedDucklingGlidesHomeAndWandersOn) {
  Boot(
      R"({"name": "Nest", "position": [4, 0, 4], "components": {"BabyDuckController": {"duck1": "../Rambler", "home": "."}}})",
      R"("VPObject": {}, "GenericNPCBrain": {"_defaultStateLoop": ["Idle"]})", "passer_by");
  const Ref<GenericNPCBrain> brain = Find<GenericNPCBrain>("Rambler");
  const float began = Time::Now();
  // The number selects the duckling, here the one given as duck1.
  Find<BabyDuckController>("Nest")->WasGrabbed(1);
  // Its own loop has only Idle, so the change to Wander shows that the controller has let it go
  // again.
  ASSERT_TRUE(RunUntil([&] { return brain->GetActiveStateType() == GenericNPCState::Wander; }));
  EXPECT_NEAR(Time::Now() - began, 1.5f, 0.1f);
  EXPECT_TRUE(IsNear(PlaceOf("Rambler"), PlaceOf("Nest"), 0.1f));
}

TEST_F(CompanionsTest, APupilGlancesAndStaysInItsEye) {
  // The first two places are the same, so the gaze rests on the first target before it moves on to
  // the last.
  Boot(
      R"({"name": "Eyeball", "children": [{"name": "Gaze"}, {"name": "Aside", "position": [1, 0, 0]}, {"name": "Ahead", "position": [0, 0, 1]},
    {"name": "Pupil", "components": {"EyeMovement": {"transPos": ["../Aside", "../Aside", "../Ahead"], "nonPlayerTarget": "../Gaze",
      "animDuration": 0.5, "eyeCurve": "Linear", "eyeEmotion": "#Rambler", "tryGazeTimer": 100}}}]},
    {"name": "Watcher", "components": {"SimpleLookAtNpcBrain": {"npc": "../Rambler", "lookAtTarget": "../Eyeball"}}})");
  Find<EyeMovement>("Eyeball/Pupil")->StartEyeAnimation(0);
  RunSeconds(0.5f);
  EXPECT_TRUE(IsNear(PlaceOf("Eyeball/Gaze"), PlaceOf("Eyeball/Aside"), 0.15f));
  // The target is a whole unit to the side, yet the pupil moves only about 0.035 from the centre,
  // which keeps it inside the eye.
  EXPECT_NEAR((PlaceOf("Eyeball/Pupil") - kCourt).WithZ(0).Length(), 0.035f, 0.006f);
  RunSeconds(0.4f);
  EXPECT_TRUE(IsNear(PlaceOf("Eyeball/Gaze"), PlaceOf("Eyeball/Ahead"), 0.1f));
  // The test never sets this target; the Watcher's component in the scene does.
  EXPECT_TRUE(legs->GetLookAt()->GetTarget().WrapsTransform(Find("Eyeball")->GetTransform()));
}

}  // namespace
}  // namespace vp
