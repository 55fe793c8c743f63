#pragma once

#include "engine/scene/component.h"

namespace vp {

class EnemyLarvaeBrain;
class LarvaeBody;
class MechRoomPropManager;

/// What a larva that lives inside the mech adds to its brain: the room the invasion gave it, and
/// the way back into one of that room's props when it strays where nobody sees it or falls out of
/// the interior. Its stamps are in engine seconds.
class InteriorLarvaeBrain final : public Component {
 public:
  Ref<EnemyLarvaeBrain> baseBrain;
  /// Between two checks of where it is.
  float validityCheckInterval = 1.0f;
  /// Failing the check for longer than this moves it, and then at every check while it fails.
  float wantsResetDurationThreshold = 10.0f;

  /// The base brain's, taken when it wakes.
  Ref<LarvaeBody> body;
  /// The room it belongs to; set by the invasion manager and the start-up task.
  Ref<MechRoomPropManager> assignedRoom;

  /// Back to its pool state, with no room; called before a defeated larva is used again.
  void DoReset();
  /// Out of whatever it is in, and into a prop of its room. Without a room or a free prop there
  /// nothing changes.
  void TeleportFromBadPosition();
  /// Whether it sits where it should not: in a prop or a room that nobody sees and that is not
  /// its own.
  bool CheckIfWantsTeleport() const;

 private:
  VP_DESCRIBED(InteriorLarvaeBrain);

  void WhenLoaded() override;
  void WhenWoken() override;
  void WhenEnabled() override;
  void EveryFrame() override;
  void StampChecks();

  float lastTeleportCheckTs = 0.0f;
  float lastDoesntWantTeleportTs = 0.0f;
};

}  // namespace vp
