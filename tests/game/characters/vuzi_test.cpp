/*
 * Tests how Vuzi walks along a waypoint path, changes pace near the headset, resets, and merges.
 * Each test boots a scene with him and a course of two waypoints, starts a walk, and interrupts or
 * observes it. A merge takes over from the walk: it ends the locomotion task, turns him to the
 * headset if there is one, and leaves his locomotion disabled.
 */
#include <string>

#include "engine/navigation/nav_agent.h"
#include "game/characters/vuzi/vp_bush_npc.h"
#include "game/npc/court_fixture.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/npc/paths/npc_waypoint_path.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/vehicles/headset/flight/pilotable_headset.h"

namespace vp {
namespace {

using VuziTest = CourtTest;

// The course has two waypoints, so the valid start indices are 0 and 1. The agent's speed of 4 is
// also the normal pace that the headset test expects.
constexpr std::string_view kVuzi = R"(
  {"name": "Bush", "position": [0, 0, 4], "rotation": [0, 30, 0], "components": {
     "VPBushNPC": {"identity": "Vuzi", "locomotion": ".", "animator": "Pivot", "movementAgent": ".", "headTransform": "Pivot/Head"},
     "NavAgent": {"areaMask": 1, "radius": 0.3, "height": 1.5, "speed": 4},
     "NpcLocomotion": {"agent": ".", "meshPivot": "Pivot", "_lookAt": "."}, "NpcAttentionController": {}},
   "children": [{"name": "Pivot", "components": {"Animator": {"stateMachine": {"layers": [{"states": [{"name": "Still"}]}]}}}, "children": [{"name": "Head", "position": [0, 1.4, 0]}]}]},
  {"name": "Course", "components": {"NPCWaypointPath": {"waypointPath": ["A", "B"]}}, "children": [
    {"name": "A", "position": [3, 0, 4], "components": {"NPCWaypoint": {}}},
    {"name": "B", "position": [3, 0, 7], "components": {"NPCWaypoint": {}}}]})";

TEST_F(VuziTest, AWalkPastTheEndStopsAtOnceAndAResetRestoresHisWokenPose) {
  Boot(kVuzi);
  VPBushNPC& vuzi = *Find<VPBushNPC>("Bush");
  const Vec3 home = vuzi.GetTransform()->GetPosition();
  const Ref<NPCWaypointPath> course = Find<NPCWaypointPath>("Course");
  // Index 5 lies past the last waypoint. The walk ends within two frames and he does not head for
  // the last point instead.
  vuzi.MoveAlongWaypointPath(course, 5, false);
  RunFrames(2);
  EXPECT_FALSE(vuzi.IsMoving());

  vuzi.MoveAlongWaypointPath(course, 0, false);
  // Half a second at speed 4 can take him up to 2 m away, so the 0.05 m limit below proves that
  // the reset brought him back.
  RunSeconds(0.5f);
  EXPECT_TRUE(vuzi.IsMoving());
  vuzi.DoReset(false);
  RunFrames();
  EXPECT_TRUE(IsNear(vuzi.GetTransform()->GetPosition(), home, 0.05f));
  EXPECT_FALSE(vuzi.locomotion->HasTask());
}

TEST_F(VuziTest, TheMergeStopsHisWalkAndHisLegsForGood) {
  Boot(kVuzi);
  VPBushNPC& vuzi = *Find<VPBushNPC>("Bush");
  vuzi.MoveAlongWaypointPath(Find<NPCWaypointPath>("Course"), 0, false);
  RunSeconds(0.3f);
  vuzi.OnStartMerge();
  RunSeconds(0.9f);  // without a headset in this scene there is nothing to turn to
  EXPECT_FALSE(vuzi.locomotion->IsEnabled());
  EXPECT_FALSE(vuzi.locomotion->HasTask());
  EXPECT_TRUE(vuzi.IsMerging());
}

TEST_F(VuziTest, OnAPathHeHurriesNearTheHeadsetAndTurnsToItToMerge) {
  Boot(std::string(kVuzi) + R"(, {"name": "Near headset", "position": [0, 1, 0],
      "template": "@templates/vehicles/pilotable_headset"})");
  const Ref<PilotableHeadset> headset = Find<PilotableHeadset>("Near headset");
  // The globals are pointed at this headset before the walk starts, so that his pace and his turn
  // are measured against it.
  VPPlayerGlobals::I->pilotableHeadset = headset;
  VPBushNPC& vuzi = *Find<VPBushNPC>("Bush");
  const Ref<NavAgent> legs = Find<NavAgent>("Bush");
  vuzi.MoveAlongWaypointPath(Find<NPCWaypointPath>("Course"), 0, false);
  const Ref<Transform> hull = headset->GetTransform();
  // Near comes first and far second, which shows that the hurry also wears off: 3 m away gives 7,
  // and 40 m gives the agent's own 4 again.
  for (const auto& [away, pace] : {std::pair{3.0f, 7.0f}, std::pair{40.0f, 4.0f}}) {
    // He is walking, so the headset is placed anew from his present position in each round.
    hull->SetPosition(vuzi.GetTransform()->GetPosition() + Vec3(away, 1, 0));
    RunFrames(2);
    EXPECT_FLOAT_EQ(legs->speed, pace) << away;
  }

  // The course lies towards positive x and the headset is now on the other side, so he has a wide
  // turn to make.
  hull->SetPosition(vuzi.GetTransform()->GetPosition() + Vec3(-6, 1, 0));
  vuzi.BushMerge();
  RunSeconds(0.4f);
  // The headset hangs 1 m up; without its height the angle measures only the turn of his body.
  const Vec3 toHeadset = (hull->GetPosition() - vuzi.GetTransform()->GetPosition()).WithY(0);
  EXPECT_GT(Angle(vuzi.GetTransform()->GetForward(), toHeadset), 5.0f) << "still turning";
  RunSeconds(0.45f);
  EXPECT_LT(Angle(vuzi.GetTransform()->GetForward(), toHeadset), 0.5f);
  // The head ends up straight on the body and is not tilted towards the headset.
  EXPECT_TRUE(IsNear(Find("Bush/Pivot/Head")->GetTransform()->GetRotation(),
                     vuzi.GetTransform()->GetRotation()));
  EXPECT_FALSE(vuzi.locomotion->IsEnabled());
}

}  // namespace
}  // namespace vp
