#pragma once

#include "engine/scene/component.h"

namespace vp {

/// A pot that holds one captured larva.
// TODO(larvae): capture, release, and the larva's record shown and saved.
class LarvaeStoragePot final : public Component {
 private:
  VP_DESCRIBED(LarvaeStoragePot);
};

}  // namespace vp
