#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/event.h"

namespace vp {

class HeadsetCollisionTrigger;
class MechCollisionTrigger;

/// A stop on an `NPCWaypointPath`, which can hold the character until the player catches up.
class NPCWaypoint final : public Component {
 public:
  bool HoldForMechOrHeadset() const { return waitForHeadset || waitForMech; }
  /// Never true without the trigger that it waits on.
  bool IsTargetInside() const;

  Event<> OnBushEnter;  ///< The character has arrived.
  Event<> OnBushExit;   ///< It leaves for the next.

 private:
  VP_DESCRIBED(NPCWaypoint);

  bool waitForHeadset = false;
  Ref<HeadsetCollisionTrigger> headsetCollisionTrigger;
  bool waitForMech = false;
  Ref<MechCollisionTrigger> mechCollisionTrigger;
};

/// The route of `VPNpc::MoveAlongWaypointPath`.
class NPCWaypointPath final : public Component {
 public:
  // For authoring.
  /// At the last waypoint.
  void AddNewWaypoint();
  /// Ignores an index out of range.
  void DeleteWaypointAtIndex(int index);
  void PopulatePathFromChildren();
  void FixNames();

  std::vector<Ref<NPCWaypoint>> waypointPath;

 private:
  VP_DESCRIBED(NPCWaypointPath);
};

}  // namespace vp
