/*
 * Runs a tinted drip effect for as long as its component is enabled, and separately passes a
 * black-and-white amount on to a set of environment properties.
 */
#include "game/chapters/interior/zozivo_drips.h"

#include "engine/scene/prelude.h"
#include "game/render/environment/environment_properties.h"
#include "game/render/particles/vp_particle_manager.h"

namespace vp {
namespace {

constexpr Color kDripColour{1.0f, 0.8f, 0.6f, 1.0f};

}  // namespace

VP_DESCRIBE(ZozivoDrips, Component) { VP_FIELDS(spawnSpace); }

void ZozivoDrips::WhenEnabled() {
  particles = VPParticleManager::PlayParticle(this, ParticleTypes::SmallerDrips, GetTransform(),
                                              spawnSpace, 1.0f, 1.0f, kDripColour, false);
}

void ZozivoDrips::WhenDisabled() {
  // Emptying the handle while stopping keeps no finished effect until the next enable.
  VPParticleManager::StopParticle(std::exchange(particles, nullptr));
}

VP_DESCRIBE(ZozivoMemoryBlackAndWhiter, Component) {
  VP_FIELDS(props);
  VP_OPERATIONS(SetPropsBW);
}

// Needs `props` to be set; the value is written as given, without clamping.
void ZozivoMemoryBlackAndWhiter::SetPropsBW(float BW) { props->blackAndWhite = BW; }

}  // namespace vp
