/*
 * Drives three minor characters in the court fixture: one that hops along, one that patrols
 * between two posts, and remains whose pieces can be taken. Each test boots its own scene text,
 * acts through a method call or a raised event, and then reads positions or flags. The hopper's
 * height is measured on its mesh pivot, while the patroller is followed by the root of his
 * locomotion.
 */
#include "game/characters/minor/patrol_and_remains.h"
#include "game/characters/minor/rezovudov_npc_locomotion.h"
#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/npc/court_fixture.h"
#include "game/npc/identity/scale_object.h"
#include "game/objects/object/vp_object.h"

namespace vp {
namespace {

using MinorBodiesTest = CourtTest;

// From z = -4 to z = 6 it is 10 m at 1 m/s, so the hopper is still on its way throughout the
// measurement. The curve gives the height over a hop's normalized time, 0 at both ends and 1 in
// the middle; the test finds that peak at 0.5 m.
constexpr std::string_view kHopper = R"(
  {"name": "Hopper", "position": [0, 0, -4], "components": {
     "VPNpc": {"identity": "Anonymous", "registerIdentOnAwake": false, "locomotion": "."},
     "NavAgent": {"areaMask": 1, "radius": 0.3, "height": 1.2, "speed": 1.0, "stoppingDistance": 0.1},
     "RezovudovNpcLocomotion": {"agent": ".", "meshPivot": "Pivot", "normalizedJumpHeightOverTime": [[0, 0], [0.5, 1], [1, 0]]}},
   "children": [{"name": "Pivot"}]},
  {"name": "Far", "position": [0, 0, 6]})";

TEST_F(MinorBodiesTest, RezovudovHopsTwiceASecondAndLandsAHopWhenHeStops) {
  Boot(kHopper);
  BaseNpcLocomotion& hopper = *Find<BaseNpcLocomotion>("Hopper");
  const Ref<Transform> pivot = Find("Hopper/Pivot")->GetTransform();
  hopper.AssignMovementTask(Find("Far"));
  RunFrames(2);
  std::vector<int> takeOffs;
  bool airborne = false;
  float highest = 0.0f;
  for (int frame = 0; frame < 100; ++frame) {
    RunFrames();
    const float height = pivot->GetLocalPosition().y;
    highest = std::max(highest, height);
    // Counts the crossing of 5 cm upward, so a hop that stays in the air for many frames is one
    // take-off.
    if (height > 0.05f && !airborne) takeOffs.push_back(frame);
    airborne = height > 0.05f;
  }
  // At 72 frames a second, 36 frames are half a second. Three take-offs within 100 frames need the
  // first by frame 27, since 27 + 72 = 99 is the last frame measured.
  ASSERT_EQ(takeOffs.size(), 3u) << "in a second and a half: " << testing::PrintToString(takeOffs);
  EXPECT_NEAR(takeOffs[1] - takeOffs[0], 36, 1) << "a hop and a rest take half a second";
  EXPECT_NEAR(takeOffs[2] - takeOffs[1], 36, 1);
  EXPECT_NEAR(highest, 0.5f, 0.02f);

  // Into the next hop, then stop.
  ASSERT_TRUE(RunUntil([&] { return pivot->GetLocalPosition().y > 0.3f; }, 1.0f));
  // Cancelled above 0.3 m, he must still finish the arc: a pivot that froze with the task would
  // hang in the air 0.45 s later.
  hopper.CancelTask();
  RunSeconds(0.45f);
  EXPECT_NEAR(pivot->GetLocalPosition().y, 0.0f, 1e-3f) << "the hop lands";
}

// The brain wakes before VURIZID registers himself: it finds him when the patrol starts.
TEST_F(MinorBodiesTest, VurizidRunsBetweenHisPostsAndLooksOutFromEach) {
  Boot(R"({"name": "Brain", "components": {"WYSIWYGBrain": {"_Animator": "../Vurizid/Pivot/Head",
            "PatrolPosition1": "../Post 1", "PatrolPosition2": "../Post 2"}}},
          {"name": "Vurizid", "template": "@templates/npc/character", "position": [0, 0, -4],
           "components": {"VPNpc": {"identity": "VURIZID"}}},
          {"name": "Post 1", "position": [-3, 0, -4], "rotation": [0, -90, 0]},
          {"name": "Post 2", "position": [3, 0, -4], "rotation": [0, 90, 0]})");
  const Ref<BaseNpcLocomotion> legs = Find<BaseNpcLocomotion>("Vurizid");
  Find<WYSIWYGBrain>("Brain")->StartPatrol();
  ASSERT_TRUE(RunUntil(
      [&] { return Distance(legs->GetRoot()->GetPosition(), PlaceOf("Post 2")) < 0.5f; }, 8));
  // He must still be within half a metre of the post after 4.5 s, so a patrol that turned round on
  // arrival would fail here. Only then does the wait for the other post begin, 6 m away.
  RunSeconds(4.5f);
  EXPECT_LT(Distance(legs->GetRoot()->GetPosition(), PlaceOf("Post 2")), 0.5f) << "looking out";
  ASSERT_TRUE(RunUntil(
      [&] { return Distance(legs->GetRoot()->GetPosition(), PlaceOf("Post 1")) < 0.5f; }, 8));
}

TEST_F(MinorBodiesTest, TheRemainsSpillGooOnTheFirstVisitAndTheirTagGoesOnceAPieceIsTaken) {
  Boot(
      R"({"name": "Remains", "components": {"DeadNpc": {"vpObjBrokenParent": "Pieces", "onVisitTrigger": "Visit", "scaleObj": "Tag"}},
           "children": [{"name": "Pieces", "children": [{"name": "Arm", "components": {"VPObject": {}, "RigidBody": {}, "BoxCollider": {}}}]},
                        {"name": "Visit", "components": {"MechCollisionTrigger": {}}},
                        {"name": "Tag", "components": {"ScaleObject": {"scaleRoot": "."}}}]})");
  DeadNpc& remains = *Find<DeadNpc>("Remains");
  int visits = 0;
  remains.OnHasVisited.Add(remains, [&] { ++visits; });
  MechCollisionTrigger& visit = *Find<MechCollisionTrigger>("Remains/Visit");
  EXPECT_EQ(remains.GetPieces().size(), 1u);
  // The arm is taken first, so the visit that follows must not bring the tag up again.
  Find<VPObject>("Remains/Pieces/Arm")->onBecomeGrabbed.Raise();
  visit.OnPlayerEnter.Raise();
  visit.OnPlayerExit.Raise();
  visit.OnPlayerEnter.Raise();
  // The trigger was entered twice, yet only the first entry counts as a visit.
  EXPECT_EQ(visits, 1);
  EXPECT_FALSE(Find<ScaleObject>("Remains/Tag")->isUp) << "a piece was taken before the visit";
}

}  // namespace
}  // namespace vp
