/*
 * Makes a set of renderers flicker independently while they share one material. Waking creates the
 * material instance that SetColor later writes to, so one call recolours the whole set.
 */
#include "game/enemies/robots/turret/scannermation.h"

#include "engine/math/random.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/render/materials/vp_material_manager.h"
#include "game/render/materials/vp_material_manager_extensions.h"
#include "game/shell/globals/vp_global_constants.h"

namespace vp {

VP_DESCRIBE(Scannermation, Component) { VP_FIELDS(renderers); }

namespace {

constexpr float kFlickerInterval = 0.2f;  // seconds
constexpr float kHiddenChance = 0.3f;

}  // namespace

void Scannermation::WhenWoken() {
  // The first renderer supplies the instance. Without it sharedMat stays empty, and SetColor then
  // does nothing.
  if (renderers.empty() || !renderers.front()) return;
  sharedMat = VPMaterialManager::AssignMaterialInstance(renderers.front(), 0);
  for (Ref<Renderer> renderer : renderers) {
    if (renderer) VPMaterialManager::SetBaseMaterial(renderer, sharedMat, 0);
  }
}

void Scannermation::EveryFrame() {
  const float now = Time::Now();
  // The start value of lastUpdate lies far in the past, so the first frame already rolls.
  if (now - lastUpdate <= kFlickerInterval) return;
  for (Ref<Renderer> renderer : renderers) {
    // Each renderer draws its own number: 0.25 hides it, 0.5 shows it.
    if (renderer) renderer->SetEnabled(Random::Value() > kHiddenChance);
  }
  lastUpdate = now;
}

void Scannermation::SetColor(Color colour) {
  if (!sharedMat) return;
  VPMaterialManagerExtensions::SetSharedColor(sharedMat,
                                              VPGlobalConstants::overrideVertexColorPropId, colour);
}

}  // namespace vp
