#pragma once

#include "engine/scene/component.h"

namespace vp {

class VPObject;

/// A snack from the grinder's dispenser.
// TODO(characters): Daverud takes one that he sees, and returns it.
class BunnySnackObject final : public Component {
 public:
  Ref<VPObject> GetVPObjectComponent() const { return _vpObjectComponent; }
  /// To the dispenser.
  void ReturnSelf();

 private:
  VP_DESCRIBED(BunnySnackObject);

  Ref<VPObject> _vpObjectComponent;
};

}  // namespace vp
