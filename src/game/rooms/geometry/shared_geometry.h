#pragma once

#include <vector>

#include "engine/scene/object.h"
#include "game/rooms/vp_room_lods.h"

namespace vp {

class SceneObject;

/// Objects that a room hides from a certain level of detail on.
struct SharedGeometryGroup {
  VPRoomLODs CullLOD = VPRoomLODs::RoomLevel4;
  std::vector<Ref<SceneObject>> GeometryList;

  VP_DESCRIBED(SharedGeometryGroup);
};

/// A root that one or more rooms list. It is active while any of them shows it.
struct SharedGeometry {
  Ref<SceneObject> RootObject;
  int Id = 0;  ///< The root's instance id.
  bool CullsWithRoomLOD = false;
  VPRoomLODs CullLOD = VPRoomLODs::RoomLevel4;
};

}  // namespace vp
