#include "game/enemies/larvae/capture/larvae_storage_pot.h"

#include "engine/content/describe.h"

namespace vp {

VP_DESCRIBE(LarvaeStoragePot, Component) {}

}  // namespace vp
