#pragma once

#include "game/objects/object/vp_object_behavior.h"

namespace vp {

class UmbrellaGrabTool;

/// Keeps the umbrella rigidly in the hand that holds it.
class UmbrellaToolBehaviour final : public VPObjectBehavior {
 public:
  void OnGrabInitialize(IGrabber& newGrabber) override;
  void OnGrabRelease(IGrabber& releasingGrabber) override;
  void OnGrabFixedUpdate() override;
  void OnGrabUpdate() override;

 private:
  VP_DESCRIBED(UmbrellaToolBehaviour);

  Ref<UmbrellaGrabTool> grabTool;
  Ref<IGrabber> currentGrabber;
};

}  // namespace vp
