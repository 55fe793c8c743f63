#pragma once

#include "game/npc/roommates/idles/roommate_idle_sequence_base.h"

namespace vp {

/// The roommate shuffles from one waypoint to another, talking to itself.
class RoommateMumbleIdleSequence final : public RoommateIdleSequenceBase {
 public:
  struct IdleWaypoint {
    Ref<Transform> waypoint;
    Ref<Transform> lookTarget;

    VP_DESCRIBED(IdleWaypoint);
  };

  Ref<VPScriptedSequence> ExecuteSequenceStart() override;
  void CleanUpSequence() override;

 private:
  VP_DESCRIBED(RoommateMumbleIdleSequence);

  static constexpr float k_glanceChance = 0.2f;

  Routine C_Body();
  Routine C_ShuffleAround();
  /// Never the same one twice running, unless there is no other.
  IdleWaypoint GetNextSocket();

  // In seconds.
  float maxSessionDuration = 140.0f;
  MinMaxRange timeBetweenMumbles{4.0f, 9.0f};
  MinMaxRange glanceDuration{0.6f, 1.2f};
  MinMaxRange stareDuration{4.0f, 8.0f};

  Ref<VPBarkContainer> bc_mumbles;
  std::vector<IdleWaypoint> waypoints;

  RoutineHandle sequenceRoutine;
  RoutineHandle paceRoutine;
  int lastChosenWaypointIdx = 0;
};

}  // namespace vp
