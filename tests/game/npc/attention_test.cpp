/*
 * Checks where characters and mechanical heads look, and how a character and a name tag react to
 * the player's place. The scene and the character come from the court fixture, and each test adds
 * marks or components as JSON. Targets are set through the controllers or a dialogue action, time
 * passes, and the resulting directions, goals or sizes are compared. A passing glance and a
 * lasting target are kept apart, so a glance can end without the lasting one being set again.
 */
#include "court_fixture.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/npc/attention/mech_attention_controller.h"
#include "game/npc/attention/npc_attention_controller.h"
#include "game/npc/attention/stay_in_players_attention_helper.h"
#include "game/npc/identity/scale_object.h"

namespace vp {
namespace {

using AttentionTest = CourtTest;

TEST_F(AttentionTest, HeadAndBodyTurnToAGlanceAndBackToTheLastingTarget) {
  Boot(
      R"({"name": "East mark", "position": [4, 3, 0], "components": {"LookupableObject": {"lookupId": "east mark"}}},
          {"name": "North mark", "position": [0, 1.3, 4]})",
      R"("NpcAttentionController": {"_updateLookAtRoot": true})");
  NpcAttentionController& attention = *legs->GetLookAt();
  // The head is measured against the full line of sight, the body only against its level part,
  // since the root turns but does not tilt.
  const auto expectToFace = [&](std::string_view mark) {
    const Vec3 sight = PlaceOf(mark) - attention.GetLookerOrigin();
    EXPECT_LT(Angle(Find("Rambler/Pivot/Head")->GetTransform()->GetForward(), sight), 5) << mark;
    EXPECT_LT(Angle(legs->GetRoot()->GetForward(), sight.WithY(0)), 1) << mark;
  };
  int requests = 0;
  attention.onNewTarget.Add(*npc, [&](const VPSpatialTarget&, bool, bool) { ++requests; });

  VPDialogueAction action;
  action.outputType = VPDialogueAction::OutputType::CustomString;
  action.functionName = "NpcBody_LookAt";
  action.string1 = "east mark";
  npc->dialogueSource->ManuallyTriggerDialogueAction(action);
  attention.SetTarget(Find("North mark"), true, 1.5f);
  // The glance lasts 1.5 seconds, so it still holds at 1.4; by 2.8 it has run out and the turn
  // back is complete.
  RunSeconds(1.4f);
  expectToFace("North mark");
  RunSeconds(1.4f);
  expectToFace("East mark");
  // The line and the glance make two. Falling back to the lasting target is not announced as a new
  // one.
  EXPECT_EQ(requests, 2);

  attention.SetTarget(Find("North mark"), true, 10);
  // The glance would have lasted 10 seconds, but losing its target ends it early.
  Destroy(Find("North mark"));
  RunFrames(2);
  EXPECT_FALSE(attention.IsLookTargetFleeting());
  EXPECT_TRUE(IsNear(attention.GetTarget().GetPosition(), PlaceOf("East mark")));
  attention.SetTarget(VPSpatialTarget::None, true);
  EXPECT_FALSE(attention._baseLookAtTarget.IsSetAndValid());
}

TEST_F(AttentionTest, AMechanicalHeadKeepsToItsLimitsAndReturnsToRest) {
  Boot(R"({"name": "Far mark"}, {"name": "Periscope", "rotation": [0, 90, 0],
    "components": {"MechAttentionController": {"_turnRoot": "Yaw", "_tiltRoot": "Yaw/Pitch"}},
    "children": [{"name": "Yaw", "children": [{"name": "Pitch"}]}]})");
  const Ref<Transform> mark = Find("Far mark")->GetTransform();
  const auto expectPose = [](float tilt, float turn) {
    RunSeconds(0.7f);
    EXPECT_TRUE(IsNear(Find("Periscope/Yaw/Pitch")->GetTransform()->GetRotation(),
                       Quat::Euler(tilt, 90 + turn, 0), 1))
        << tilt << ", " << turn;
  };
  Find<MechAttentionController>("Periscope")->SetTarget(mark);
  // Each row gives the mark's pitch and yaw and then the expected tilt and turn. The first two lie
  // within the limits and are followed exactly; the others are cut to 15 and 30 degrees, so -50
  // and -80 give -15 and -30.
  const std::tuple<float, float, float, float> cases[] = {
      {10, 20, 10, 20}, {-10, -20, -10, -20}, {-50, -80, -15, -30}, {40, 100, 15, 30}};
  for (const auto& [pitch, yaw, tilt, turn] : cases) {
    // The 90 is the periscope's own yaw, which makes the angles in the table relative to its rest
    // pose.
    mark->SetLocalPosition(Quat::Euler(pitch, 90 + yaw, 0) * Vec3(0, 0, 5));
    expectPose(tilt, turn);
  }
  Find<MechAttentionController>("Periscope")->SetTarget(nullptr);
  expectPose(0, 0);
}

TEST_F(AttentionTest, ACharacterOutOfSightComesBackIntoViewAndLooksAtThePlayer) {
  Boot(R"({"name": "Player's place", "position": [3, 0, 1]})");
  Switch().TeleportMechAndBody(PlaceOf("Player's place"), {}, SpawnConfig::DataBodyInMech);
  RunSeconds(0.5f);
  const auto helper = std::make_shared<StayInPlayersAttentionHelper>(legs);
  helper->IsMovementActive = true;
  helper->SetStayInPlayersAttention(kCourt, 2);
  // Given this place and radius it has no reason to walk; the call without arguments is what
  // starts the task.
  EXPECT_FALSE(legs->HasTask());
  helper->SetStayInPlayersAttention();
  ASSERT_TRUE(legs->HasTask());
  // Read now, because the task it belongs to is over once the character idles.
  const Vec3 goal = legs->GetCurrentGoal().GetPosition();
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_TRUE(IsNear(PlaceOf("Rambler"), goal, 2 * legs->StoppingDistance));
  EXPECT_TRUE(legs->GetLookAt()->GetTarget().WrapsTransform(Mech().eyeCenter));
}

TEST_F(AttentionTest, ANameTagLeftWhileItGrowsStillShrinks) {
  Boot(
      R"({"name": "Badges", "components": {"IDSpawnManager": {"parentToCheckID": "."}}, "children": [
    {"name": "Badge", "components": {"VPAvatarID": {"scaleScript": ".", "scaleRoot": "."}, "ScaleObject": {"scaleRoot": ".", "speed": 0.5}}}]})");
  const Ref<Transform> badge = Find("Badges/Badge")->GetTransform();
  const auto scaleBecomes = [&](float scale) {
    return RunUntil([&] { return badge->GetLocalScale().x == scale; }, 1);
  };
  badge->SetPosition(Mech().GetRootPosition());
  // Five frames leave the tag partly grown when it is moved away.
  RunFrames(5);
  badge->SetPosition(kCourt);
  // Growth is not broken off: the tag first reaches full size and only then shrinks. The
  // comparison is exact, so the scaling has to end on 1 and 0 themselves.
  EXPECT_TRUE(scaleBecomes(1));
  EXPECT_TRUE(scaleBecomes(0));
}

}  // namespace
}  // namespace vp
