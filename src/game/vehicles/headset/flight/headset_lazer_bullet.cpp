#include "game/vehicles/headset/flight/headset_lazer_bullet.h"

#include "engine/content/describe.h"

namespace vp {

VP_DESCRIBE(HeadsetLazerBullet, Component) { VP_FIELDS(forceDir, forceMag); }

}  // namespace vp
