#pragma once

#include "engine/scene/component.h"
#include "game/core/math/vp_transform.h"

namespace vp {

class VPObject;

/// Glides its object back to where it started once it has been left lying elsewhere for a while.
/// It stands on the object's root.
class ReturnObjectToPosition final : public Component {
 public:
  using ReturnPositionUpdate = Event<bool>;

  /// Always with true.
  ReturnPositionUpdate HasReturned;
  float timeBeforeReturningToPosition =
      5.0f;                             ///< Seconds of lying away, counted anew after a grab.
  float timeToReturnToPosition = 2.0f;  ///< Seconds of the glide.
  bool outsideOnly = false;             ///< Nothing happens while it is in the mech.

 private:
  VP_DESCRIBED(ReturnObjectToPosition);

  void WhenStarted() override;
  void AfterFrame() override;
  void CountWait();
  void Glide();

  Ref<VPObject> _VPObjectScript;

  float notGrabbedTimer = 0.0f;
  float lerpTimer = 0.0f;
  VPTransform startPose;
  std::optional<VPTransform> returnFrom;  // set during the glide
};

}  // namespace vp
