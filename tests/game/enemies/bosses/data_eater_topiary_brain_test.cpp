/*
 * Boots the topiary worm from its template and checks how its brain turns eaten scales, punched
 * spots, lab chunks and death into changes of the body. No fight is played: the tests raise a
 * scale's onEaten by hand, set a spot's health or call the brain directly, then step frames or
 * seconds where the result needs time. Scene pieces beyond the floor and the worm go to BootBoss
 * as JSON text. The helpers read segments and scales back through the brain's body.
 */
#include <vector>

#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/enemies/bosses/dataeater/body/data_eater.h"
#include "game/enemies/bosses/dataeater/body/data_eater_body_segment.h"
#include "game/enemies/bosses/dataeater/body/data_eater_mouth.h"
#include "game/enemies/bosses/dataeater/body/data_eater_scale.h"
#include "game/enemies/bosses/dataeater/brains/data_eater_small_brains.h"
#include "game/enemies/bosses/dataeater/topiary/data_eater_topiary_boss_brain.h"
#include "game/enemies/bosses/dataeater/topiary/data_eater_weak_spot.h"
#include "game/enemies/bosses/dataeater/topiary/edible_lab_chunk_group.h"
#include "game/enemies/sculptures/behaviourtree/vp_behavior_tree.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/objects/object/vp_object.h"
#include "game/rooms/splines/bezier_spline.h"
#include "game/shell/globals/vp_player_globals.h"
#include "support/game_test.h"

namespace vp {
namespace {

/// The topiary worm, far from the mech, over a wide floor.
class DataEaterTopiaryBrainTest : public GameTest {
 protected:
  // The extra text lands right after the worm's object in the same list, so it has to open with a
  // comma. It is an argument and not part of the format string, so its own braces stay single. The
  // floor is 1 m thick and centred at -0.5, which puts its top at y = 0.
  static Ref<DataEaterTopiaryBossBrain> BootBoss(std::string extra = {}) {
    BootWith(fmt::format(
        R"({{"name": "Boss floor", "position": [60, -0.5, 60], "layer": "ExteriorFixed",
            "components": {{"BoxCollider": {{"size": [100, 1, 100]}}}}}},
          {{"name": "Topiary worm", "template": "@templates/enemies/bosses/data_eater_topiary",
            "position": [60, 2.35, 60]}}{})",
        extra));
    RunFrames(1);
    return Find<DataEaterTopiaryBossBrain>("Topiary worm");
  }

  static Ref<DataEater> Body(const DataEaterTopiaryBossBrain& brain) { return brain.body; }

  static Ref<DataEaterScale> ScaleOf(const DataEaterTopiaryBossBrain& brain, int segment,
                                     int index) {
    return brain.body->GetBodySegments()[segment]->GetIndividualScales()[index];
  }

  // The count is a running total for the segment, so a test that pops several spots has to add up
  // what each of them bared.
  static int SkeletonsOn(const DataEaterTopiaryBossBrain& brain, int segment) {
    int bared = 0;
    for (const auto& scale : brain.body->GetBodySegments()[segment]->GetIndividualScales()) {
      if (scale->IsSkeletized()) ++bared;
    }
    return bared;
  }
};

/// Eats scales one at a time until the last weak spot pops; answers the counts that popped one.
std::vector<int> EatUntilDead(DataEaterTopiaryBossBrain& brain) {
  std::vector<int> healths;
  brain.onLoseHealth.Add(ListenerOwner::Forever(), [&](int health) { healths.push_back(health); });
  const Ref<DataEater> body = brain.body;
  const float speed = body->moveSpeed;
  std::vector<int> popped;
  // The tests expect twelve scales at most; the cap of 20 ends the loop when the health never
  // reaches zero, and the check on the healths then fails.
  for (int eaten = 1; eaten <= 20 && brain.GetRemainingHealth() > 0; ++eaten) {
    const size_t before = healths.size();
    // The same scale is raised each time: the brain counts events, not distinct scales.
    const Ref<DataEaterScale> scale = body->GetBodySegments()[0]->GetIndividualScales()[0];
    scale->onEaten.Raise(*scale);
    // Only the Raise above runs between the two sizes, so growth ties the loss to this very scale:
    // at four scales a spot the size goes from 0 to 1 when eaten is 4.
    if (healths.size() > before) popped.push_back(eaten);
    // Two losses leave one spot, which at four scales a spot means from the eighth scale on. The
    // expected speed stays at 1.25 times the first through the twelfth, so a boost applied twice
    // (1.5625) would fail.
    const float expected = healths.size() >= 2 ? speed * 1.25f : speed;
    EXPECT_FLOAT_EQ(body->moveSpeed, expected) << "a quarter faster on the last spot, once";
  }
  EXPECT_EQ(healths, (std::vector<int>{2, 1, 0}));
  return popped;
}

TEST_F(DataEaterTopiaryBrainTest, EveryFourthEatenScalePopsOneWeakSpot) {
  const Ref<DataEaterTopiaryBossBrain> brain = BootBoss();
  // Set after the boot and before the first scale, since it decides how many scales a spot costs:
  // four with false, three with true.
  Duzu9000::i->SetDifficulty(false);
  ASSERT_EQ(brain->GetRemainingHealth(), 3);
  EXPECT_EQ(EatUntilDead(*brain), (std::vector<int>{4, 8, 12}));
}

TEST_F(DataEaterTopiaryBrainTest, InEasyModeEveryThirdEatenScalePopsOne) {
  const Ref<DataEaterTopiaryBossBrain> brain = BootBoss();
  Duzu9000::i->SetDifficulty(true);
  EXPECT_EQ(EatUntilDead(*brain), (std::vector<int>{3, 6, 9}));
}

TEST_F(DataEaterTopiaryBrainTest, ThePunchedSpotPopsFirstElseTheNearestAndItsScalesAreBared) {
  const Ref<DataEaterTopiaryBossBrain> brain = BootBoss();
  Duzu9000::i->SetDifficulty(false);
  Body(*brain)->SetEnabled(false);  // the chain laid straight, 2 m a link, and kept so
  Body(*brain)->Teleport(VPTransform(Vec3(60, 2.35f, 60)));
  const auto& spots = Body(*brain)->GetWeakSpots();
  // The brain's health and a spot's are different numbers: the brain starts at 3, one for each
  // spot, while an untouched spot stands at 2. A value of 1 therefore makes this spot the weakest.
  spots[2]->SetHealth(1);  // the spot on the last segment, punched once

  const Ref<DataEaterScale> nearFirst = ScaleOf(*brain, 1, 0);
  // Four events at this difficulty make exactly one pop. The eaten scale sits on segment 1, next
  // to spots[0], so distance alone would have chosen that spot.
  for (int i = 0; i < 4; ++i) nearFirst->onEaten.Raise(*nearFirst);
  EXPECT_EQ(spots[2]->GetRemainingHealth(), 0) << "the weaker spot, however far";
  EXPECT_EQ(spots[0]->GetRemainingHealth(), 2);
  // A pop bares three scales on the spot's own segment and one on each neighbour. Segment 3 is the
  // end of the chain, so only segment 2 shares in this one.
  EXPECT_EQ(SkeletonsOn(*brain, 2), 1);
  EXPECT_EQ(SkeletonsOn(*brain, 3), 3);
  EXPECT_EQ(SkeletonsOn(*brain, 1), 0);
  int hidden = 0;
  for (const auto& scale : Body(*brain)->GetBodySegments()[3]->GetIndividualScales()) {
    if (scale->IsSkeletized() && !scale->GetSceneObject()->IsActiveSelf()) ++hidden;
  }
  EXPECT_EQ(hidden, 3) << "a bared scale's object goes away";

  // Equal health: the spot nearer the eaten scale, on segment 1 beside the first segment.
  const Ref<DataEaterScale> nearSecond = ScaleOf(*brain, 1, 1);
  // Events five to eight. The last spot is already at 0, and the two that remain both stand at 2,
  // so health no longer decides and distance does.
  for (int i = 0; i < 4; ++i) nearSecond->onEaten.Raise(*nearSecond);
  EXPECT_EQ(spots[0]->GetRemainingHealth(), 0);
  EXPECT_EQ(spots[1]->GetRemainingHealth(), 2);
  EXPECT_EQ(SkeletonsOn(*brain, 0), 1);
  EXPECT_EQ(SkeletonsOn(*brain, 1), 3);
  // One scale bared by the last spot's pop and one by this pop on segment 1, which has neighbours
  // on both sides.
  EXPECT_EQ(SkeletonsOn(*brain, 2), 2);

  // Punches of the plug gun lowered the health already: the next scales pop nothing until the
  // count from the eaten scales falls below it.
  spots[1]->SetHealth(0);
  EXPECT_EQ(brain->GetRemainingHealth(), 0);
  nearSecond->onEaten.Raise(*nearSecond);
  // Four, four and one more: the scale still counts although no health is left. Nine scales
  // account for only two spots, so there is nothing to pop.
  EXPECT_EQ(brain->GetNumEatenScales(), 9);
}

TEST_F(DataEaterTopiaryBrainTest, AChunkIsEatenAlongItsPathAndTheTreeComesBackOnlyIfStillInCharge) {
  const Ref<DataEaterTopiaryBossBrain> brain = BootBoss(R"(,
      {"name": "Chunk path", "template": "@templates/splines/straight", "position": [60, 2.35, 64]},
      {"name": "Lab chunk", "position": [60, 2.35, 69], "layer": "ExteriorDynamic", "components": {
        "RigidBody": {"isKinematic": true}, "BoxCollider": {"size": 2}, "VPObject": {}}},
      {"name": "Loose bit", "position": [60, 4, 69], "layer": "ExteriorDynamic", "components": {
        "RigidBody": {"isKinematic": true}, "BoxCollider": {"size": 0.5}, "VPObject": {}}},
      {"name": "Chunk group", "components": {"EdibleLabChunkGroup": {"pathSpline": "../Chunk path",
        "chunksInPath": [{"ediblePart": "../Lab chunk", "detritusToDetach": ["../Loose bit"]}],
        "chunkDestroySfx": {"sound": "@sounds/click"},
        "speedModifier": 3}}})");
  const Ref<EdibleLabChunkGroup> group = Find<EdibleLabChunkGroup>("Chunk group");
  const Ref<VPObject> chunk = Find<VPObject>("Lab chunk");
  const Ref<VPObject> loose = Find<VPObject>("Loose bit");
  const RoutineHandle eating = brain->EatLabBuildingChunk(group, true);
  // No frame has run since the call, so the routine must close the scales and open the chunk to
  // larvae before it first waits.
  EXPECT_FALSE(ScaleOf(*brain, 0, 0)->GetBaseObjSafe()->isGlitchable) << "no larvae on it now";
  EXPECT_TRUE(chunk->isGlitchable);
  ASSERT_TRUE(RunToEnd(eating, 20));
  EXPECT_TRUE(group->hasPlayedDestroySfx);
  // The bit is kinematic in the scene text, so only the eating can have released it.
  EXPECT_FALSE(loose->rb->IsKinematic()) << "knocked free";
  // Either outcome counts as eaten, because the chunk may still be in the gullet or may already
  // have been switched off when the routine ends.
  EXPECT_TRUE(Body(*brain)->GetObjectsInGullet().contains(chunk) ||
              !chunk->GetSceneObject()->IsActiveSelf());
  EXPECT_TRUE(ScaleOf(*brain, 0, 0)->GetBaseObjSafe()->isGlitchable);

  // The death takes the worm off the next chunk's path: the chunk's end leaves the tree off and
  // the scales closed to larvae.
  Body(*brain)->Teleport(VPTransform(Vec3(60, 2.35f, 60)));
  const RoutineHandle cut = brain->EatLabBuildingChunk(group, false);
  // Lets the second chunk get under way, so that what follows interrupts a running routine.
  RunFrames(3);
  brain->DisableBTree();
  // Kept in a variable because the check below compares pointers: it has to be this very task that
  // is still active, not another one on the same spline.
  auto deathSpline = std::make_shared<DataEater::SplineTask>();
  deathSpline->spline = Find<Curvanta::BezierSpline>("Chunk path");
  Body(*brain)->FollowSpline(deathSpline);
  RunFrames(2);
  EXPECT_FALSE(cut.IsRunning());
  EXPECT_EQ(Body(*brain)->GetActiveTask(), deathSpline) << "the death keeps its path";
  // The counterpart of the check after the first chunk: a routine that runs to its end reopens the
  // scales, one that lost its path must not.
  EXPECT_FALSE(ScaleOf(*brain, 0, 0)->GetBaseObjSafe()->isGlitchable);
}

TEST_F(DataEaterTopiaryBrainTest, AChunkCutShortByTheNextLeavesTheTreeAndScalesToIt) {
  const Ref<DataEaterTopiaryBossBrain> brain = BootBoss(R"(,
      {"name": "Chunk path", "template": "@templates/splines/straight", "position": [60, 2.35, 64]},
      {"name": "Lab chunk", "position": [60, 2.35, 69], "layer": "ExteriorDynamic", "components": {
        "RigidBody": {"isKinematic": true}, "BoxCollider": {"size": 2}, "VPObject": {}}},
      {"name": "Chunk group", "components": {"EdibleLabChunkGroup": {"pathSpline": "../Chunk path",
        "chunksInPath": [{"ediblePart": "../Lab chunk"}], "chunkDestroySfx": {"sound":
        "@sounds/click"}, "speedModifier": 3}}})");
  const Ref<EdibleLabChunkGroup> group = Find<EdibleLabChunkGroup>("Chunk group");
  // One scale stands for the whole body, and it is read afresh at each call.
  const auto scalesOpen = [&] { return ScaleOf(*brain, 0, 0)->GetBaseObjSafe()->isGlitchable; };
  const Ref<VPBehaviorTree> tree = Find<VPBehaviorTree>("Topiary worm");

  // Two spots lost in quick succession: the second chunk takes over the first one's path.
  const RoutineHandle first = brain->EatLabBuildingChunk(group, true);
  RunFrames(3);
  const RoutineHandle second = brain->EatLabBuildingChunk(group, true);
  // Read before any frame runs, so this is the path the second call set itself. It is compared
  // again later to show that the first routine, on its way out, did not replace it.
  const auto secondPath = Body(*brain)->GetActiveTask();
  // The first routine needs frames to notice that its path is gone and to end; the two ASSERTs
  // then make sure the checks look at the overlap and not at a moment when both are done.
  RunFrames(3);
  ASSERT_FALSE(first.IsRunning());
  ASSERT_TRUE(second.IsRunning());
  EXPECT_EQ(tree->GetExecutionStatus(), BehaviorTreeStatus::Inactive)
      << "the first chunk's end leaves the tree off";
  EXPECT_FALSE(scalesOpen()) << "and the scales closed to larvae";
  RunFrames(3);
  EXPECT_EQ(Body(*brain)->GetActiveTask(), secondPath);

  ASSERT_TRUE(RunToEnd(second, 20));
  EXPECT_TRUE(scalesOpen()) << "the last chunk gives them back";
  // Any status but Inactive will do, since the check is only that the tree was switched on again.
  EXPECT_NE(tree->GetExecutionStatus(), BehaviorTreeStatus::Inactive);
}

TEST_F(DataEaterTopiaryBrainTest, TheDeathOpensThePortalStopsTheBodyAndGapesTheMouth) {
  const Ref<DataEaterTopiaryBossBrain> brain = BootBoss(R"(,
      {"name": "Approach", "template": "@templates/splines/straight",
        "components": {"DataEaterPlayerEncounterSpline": {"spline": "."}}})");
  const auto approach = Find<DataEaterPlayerEncounterSpline>("Approach");
  const auto instance = brain->GetApproachSpline(approach);
  ASSERT_TRUE(instance);
  EXPECT_NE(instance, approach);
  EXPECT_EQ(brain->GetApproachSpline(approach), instance) << "made once per template";
  EXPECT_EQ(instance->GetTransform()->GetParent()->GetSceneObject()->GetName(),
            "Approach Spline Instances");

  // Checked before the death as well, so that the portal's opening can be put down to
  // EnterDeathState.
  EXPECT_FALSE(Find("Topiary worm/Escape portal")->IsActiveSelf());
  brain->EnterDeathState();
  EXPECT_TRUE(Find("Topiary worm/Escape portal")->IsActiveSelf());
  EXPECT_TRUE(brain->IsDead());
  EXPECT_FALSE(Body(*brain)->IsEnabled());
  // The body is disabled by now, yet the mouth still has to move: it must reach full openness
  // within this time.
  RunSeconds(2.5f);
  EXPECT_NEAR(Body(*brain)->GetMouthController()->GetOpenness(), 1, 1e-4f);
  // Dead for good: eaten scales change nothing.
  const Ref<DataEaterScale> scale = ScaleOf(*brain, 0, 0);
  // Twelve events would pop all three spots at either difficulty. The health still reads 3
  // afterwards because the death was entered directly, without any spot popping.
  for (int i = 0; i < 12; ++i) scale->onEaten.Raise(*scale);
  EXPECT_EQ(brain->GetRemainingHealth(), 3);
  EXPECT_EQ(brain->GetNumEatenScales(), 0);
}

TEST_F(DataEaterTopiaryBrainTest, TheMouthOpensWhileTheMechIsNearItAndClosesWhenItLeaves) {
  const Ref<DataEaterTopiaryBossBrain> brain = BootBoss();
  const Ref<DataEater> body = Body(*brain);
  body->SetEnabled(false);  // held where it is put
  const Ref<Transform> mech = VPPlayerGlobals::Mech->motionRoot;
  // 1.5 m above the mech's motion root and 3 m from it along negative z; the second teleport goes
  // 40 m further the same way.
  const Vec3 nearMech = mech->GetPosition() + Vec3(0, 1.5f, -3);
  body->Teleport(VPTransform(nearMech));
  RunSeconds(1.5f);
  EXPECT_GT(body->GetMouthController()->GetOpenness(), 0.7f) << "the mech is in front of it";
  body->Teleport(VPTransform(nearMech + Vec3(0, 0, -40)));
  // Time for the contacts to end and for the mouth to close. With the body disabled, the teleport
  // alone takes the worm out of reach.
  RunSeconds(1.5f);
  EXPECT_LT(body->GetMouthController()->GetOpenness(), 0.05f)
      << "closed once the last collider left";
}

}  // namespace
}  // namespace vp
