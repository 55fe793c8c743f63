/*
 * Describes the material's four surface values as fields of an asset.
 */
#include "engine/physics/physics_material.h"

#include "engine/content/describe.h"

namespace vp {

VP_DESCRIBE(PhysicsMaterial, Asset) { VP_FIELDS(friction, bounce, frictionMix, bounceMix); }

}  // namespace vp
