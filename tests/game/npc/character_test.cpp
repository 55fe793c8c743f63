/*
 * Tests how a character walks, teleports, reacts to being hit and holds objects, and how
 * identities are found from codes. The character tests build a yard with a wall between the
 * character and its goal, then give orders through dialogue, locomotion or the brain and wait for
 * the task to end. Timing is part of what is checked, so several tests note the clock before they
 * start. The identity test needs no scene.
 */
#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/npc/body/npc_hand.h"
#include "game/npc/body/vp_npc.h"
#include "game/npc/crowd/generic_npc_brain.h"
#include "game/npc/emotions/npc_emotion_manager.h"
#include "game/npc/identity/npc_identity_mapping.h"
#include "game/npc/locomotion/npc_locomotion.h"
#include "game/objects/object/vp_object.h"
#include "support/game_test.h"

namespace vp {
namespace {

// Must agree with the scene in Boot: the yard stands at x 30 and the goal 3 further along z.
constexpr Vec3 kGoal{30.0f, 0.0f, 3.0f};

/// A character on one side of a wall, with the goal on the other.
class CharacterTest : public GameTest {
 protected:
  // The kind picks the character's template. The wall is 4 wide and lies right across the straight
  // line from the walker to the goal, so a direct walk is blocked.
  void Boot(std::string_view kind) {
    BootWith(fmt::format(R"({{"name": "Yard", "position": [30, 0, 0], "children": [
      {{"name": "Ground", "components": {{"NavSurface": {{}}}}, "children": [
        {{"name": "Slab", "position": [0, -0.5, 0], "layer": "ExteriorFixed", "static": true,
          "components": {{"BoxCollider": {{"size": [20, 1, 20]}}}}}},
        {{"name": "Wall", "position": [0, 1.5, 0], "layer": "ExteriorFixed", "static": true,
          "components": {{"BoxCollider": {{"size": [4, 3, 0.5]}}}}}}]}},
      {{"name": "Goal", "position": [0, 0, 3], "components": {{"LookupableObject": {{"lookupId": "goal"}}}}}},
      {{"name": "Toy", "template": "@templates/objects/ball", "position": [8, 0.2, 8]}},
      {{"name": "Walker", "template": "@templates/npc/{}", "position": [0, 0, -3]}}]}})",
                         kind));
    npc = Find<VPNpc>("Walker");
    legs = npc->locomotion;
  }
  Vec3 Position() const { return npc->GetTransform()->GetPosition(); }
  bool RunUntilIdle() const {
    return RunUntil([&] { return !legs->HasTask(); }, 20.0f);
  }

  Ref<VPNpc> npc;
  Ref<BaseNpcLocomotion> legs;
};

TEST_F(CharacterTest, ALineWalksItRoundAWall) {
  Boot("character");
  VPDialogueAction action;
  action.outputType = VPDialogueAction::OutputType::CustomString;
  action.functionName = "NpcBody_MoveTo";
  action.string1 = "goal";
  npc->dialogueSource->ManuallyTriggerDialogueAction(action);
  RunSeconds(4.0f);
  // After four seconds it must still be walking by the mesh; a fallback to teleporting would also
  // reach the goal and hide a failed path.
  EXPECT_EQ(legs->GetLocomotionStrategy(), LocomotionStrategy::NavMesh);
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_TRUE(IsNear(Position(), kGoal, legs->StoppingDistance));
}

TEST_F(CharacterTest, BlockedForTwoSecondsItChangesStrategy) {
  Boot("character");
  const Vec3 start = Position();
  const float began = Time::Now();
  legs->AssignMovementTask(kGoal);
  ASSERT_TRUE(RunUntil([&] {
    // Putting it back at each check keeps it from making headway, which is what the locomotion has
    // to notice.
    npc->GetTransform()->SetPosition(start);
    return legs->GetLocomotionStrategy() == LocomotionStrategy::Teleport;
  }));
  EXPECT_NEAR(Time::Now() - began, 2.2f, 0.25f);
}

TEST_F(CharacterTest, ATeleportKeepsItsTimesAndLeavesItWholeWhenCut) {
  Boot("character");
  const Vec3 start = Position();
  const float began = Time::Now();
  legs->TeleportToLocation(kGoal, false, false);
  ASSERT_TRUE(RunUntil([&] { return Position() == kGoal; }));
  // The jump itself comes after about 0.35 seconds, but the task goes on until about 0.75 while
  // the character reappears.
  EXPECT_NEAR(Time::Now() - began, 0.35f, 0.04f);
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_NEAR(Time::Now() - began, 0.75f, 0.08f);

  legs->TeleportToLocation(start, false, false);
  ASSERT_TRUE(RunUntil([&] { return Position() == start; }));
  // Cancelled right after the jump, before the second half could restore the character. The cancel
  // itself must therefore leave the pivot active and at full size and the collider on.
  legs->CancelTask();
  EXPECT_TRUE(legs->GetMeshPivot()->GetSceneObject()->IsActiveSelf());
  EXPECT_EQ(legs->GetMeshPivot()->GetLocalScale(), Vec3::One());
  EXPECT_TRUE(npc->GetColliders().front()->IsEnabled());
}

TEST_F(CharacterTest, AThrownObjectEndsAWanderAndAngersIt) {
  Boot("passer_by");
  ASSERT_TRUE(RunUntil([&] { return legs->HasTask(); }));
  // A passer-by picks its first walk by itself, and the goal stays within 7 units of where it was
  // placed.
  EXPECT_LE(Distance(legs->GetCurrentGoal().GetPosition(), Vec3(30.0f, 0.0f, -3.0f)), 7.0f);
  const Ref<GenericNPCBrain> brain = Find<GenericNPCBrain>("Walker");
  brain->SetGoToTarget(VPTransform(kGoal + Vec3::Right()), false);
  // The second order comes before the first has had a frame to act, and the brain must still end
  // up moving.
  brain->SetGoToTarget(VPTransform(kGoal), false);
  RunFrames(3);
  EXPECT_EQ(brain->GetActiveStateType(), GenericNPCState::MovingToTarget);

  const Ref<RigidBody> toy = Find<RigidBody>("Toy");
  // A glancing blow: contacts are classed by the speed that the object keeps.
  toy->SetPosition(Position() + Vec3(0.25f, 1.0f, -0.7f));
  // It starts 0.7 behind the character along z, so at this speed it arrives within about 0.06
  // seconds.
  toy->SetVelocity({0.0f, 0.0f, 12.0f});
  ASSERT_TRUE(
      RunUntil([&] { return npc->emotionManager->GetActiveEmotion() == NpcEmotion::Angry; }, 1.0f));
  EXPECT_FALSE(legs->HasTask());
  // The emotion is set at once, but the face takes time to move into it.
  RunSeconds(0.5f);
  EXPECT_NEAR(Find("Walker/Pivot/Head/Right brow")->GetTransform()->GetLocalEuler().z, 28.0f, 1.0f);
}

TEST_F(CharacterTest, OnlyAGrabThatTakesMakesAnObjectExclusive) {
  Boot("character");
  VPObject& toy = *Find<VPObject>("Toy");
  NpcHand& hand = *npc->hands.front();
  hand.SafeGrabAndHold(toy, 0.2f, true);
  EXPECT_TRUE(toy.ungrabbable);
  // The other hand's call, which does not ask for an exclusive hold, must not lift the mark the
  // first hand has set. Only the first hand's drop does that.
  npc->hands.back()->SafeGrabAndHold(toy, 0.2f, false);
  EXPECT_TRUE(toy.ungrabbable);
  hand.Drop();
  EXPECT_FALSE(toy.ungrabbable);
}

TEST(IdentityMapping, FindsCodesInEitherCase) {
  NpcIdentity identity;
  EXPECT_TRUE(NpcIdentityMapping::TryGetIdentityFromString("madASMR", identity));
  EXPECT_TRUE(NpcIdentityMapping::TryGetIdentityFromString("PRP", identity));
  // A known code is not enough; its place in the id matters. Here it is the fourth part and is
  // found, while as the third and last part below it gives no identity.
  EXPECT_EQ(NpcIdentityMapping::GetIdentityFromClipId("dg_a_b_prpE_hi"), NpcIdentity::Daverud);
  EXPECT_EQ(NpcIdentityMapping::GetIdentityFromClipId("dg_a_prp"), NpcIdentity::Unassigned);
}

}  // namespace
}  // namespace vp
