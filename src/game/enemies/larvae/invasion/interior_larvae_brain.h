#pragma once

#include "engine/scene/component.h"

namespace vp {

class EnemyLarvaeBrain;
class LarvaeBody;
class MechRoomPropManager;

/// What a larva that lives inside the mech adds to its brain: its room and its hiding place.
// TODO(larvae): rooms, props, bite sockets and the way back from bad positions.
class InteriorLarvaeBrain final : public Component {
 public:
  Ref<EnemyLarvaeBrain> baseBrain;
  Ref<LarvaeBody> body;
  /// The room it belongs to; set by the invasion manager.
  Ref<MechRoomPropManager> assignedRoom;

 private:
  VP_DESCRIBED(InteriorLarvaeBrain);
};

}  // namespace vp
