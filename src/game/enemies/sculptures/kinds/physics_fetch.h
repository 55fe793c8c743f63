#pragma once

#include "engine/scene/component.h"
#include "engine/scene/layers.h"

namespace vp {

/// Hops a body toward its target at a floating height, a fixed step a frame, turning it toward
/// the target; it stops within `closeEnough`.
class PhysicsFetch final : public Component {
 public:
  Ref<Transform> target;
  float closeEnough = 5.0f;      // metres on the ground plane
  float moveTowardsRate = 0.1f;  // metres a frame
  bool isCloseToTarget = false;

 protected:
  void WhenStarted() override;

 private:
  VP_DESCRIBED(PhysicsFetch);

  void EveryFrame() override;

  LayerMask floorCheck;
  Ref<Transform> bodyMover;
  Ref<Transform> heightReference;
  Ref<Transform> body;
  float defaultHeight = 0.0f;
  float minHeight = 0.0f;
  float maxHeight = 0.0f;
  float farAway = 12.0f;  // from here on the body looks level at the target
  float adjustHeight = 0.0f;
  float bumpHeight = 2.5f;
};

}  // namespace vp
