#pragma once

#include "engine/scene/component.h"

namespace vp {

/// Carries a crab toward a target: a fixed distance each frame at a cruising height, which bends
/// toward the target's own height as the crab gets close. Within `closeEnough` it stops and only
/// turns to face the target.
class CrabFetch final : public Component {
 public:
  void SetTarget(Ref<Transform> t) { target = t; }
  Ref<Transform> GetTarget() const { return target; }

  Ref<Transform> target;
  /// The transform that is moved; this one's own when unset.
  Ref<Transform> crabMover;
  /// The transform whose position is measured.
  Ref<Transform> crabBody;
  float defaultHeight = 4.5f;  ///< metres, the cruising height
  float minHeight = 3.0f;      ///< metres
  float maxHeight = 6.0f;      ///< metres
  float closeEnough = 5.0f;    ///< metres: no nearer than this
  float farAway = 12.0f;       ///< metres: from here on the cruising height holds
  /// Metres per frame, not per second.
  float moveTowardsRate = 0.1f;

 private:
  VP_DESCRIBED(CrabFetch);

  void EveryFrame() override;
};

}  // namespace vp
