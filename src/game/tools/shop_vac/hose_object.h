#pragma once

#include "engine/scene/object.h"

namespace vp {

class VPObject;

/// An object on its way through the shop-vac's hose.
struct HoseObject {
  float hoseLerp = 0.0f;  ///< 0 at the mouth, 1 at the bag.
  Ref<VPObject> obj;
};

}  // namespace vp
