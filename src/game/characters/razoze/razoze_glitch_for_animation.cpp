/*
 * Collects the renderers under this object into one material group, switches on its glitch feature
 * and passes on the animated amount each frame. Frequency and displacement are set once at the
 * start.
 */
#include "game/characters/razoze/razoze_glitch_for_animation.h"

#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/render/materials/material_group.h"
#include "game/render/materials/vp_material_manager.h"

namespace vp {

namespace {

constexpr float kGlitchShape = 0.5f;  // frequency and displacement alike

}  // namespace

VP_DESCRIBE(RazozeGlitchForAnimation, Component) { VP_FIELDS(glitchAmmount); }

RazozeGlitchForAnimation::RazozeGlitchForAnimation()
    : materialGroup(VPMaterialManager::GetNewMaterialGroup("RazozeGlitchForAnimation", true)) {}

void RazozeGlitchForAnimation::WhenStarted() {
  // Inactive children are included, so that parts switched on later glitch as well. Renderers
  // added after the start don't join the group.
  allRendersInObject = FindAllInChildren<Renderer>(Search::IncludeInactive);
  for (const Ref<Renderer>& renderer : allRendersInObject) materialGroup->AddRenderer(renderer);
  materialGroup->SetShaderFeatures(VPShaderFeatures::Glitch, true);
  materialGroup->SetFloat("_GlitchFrequency", kGlitchShape);
  materialGroup->SetFloat("_GlitchDisplacement", kGlitchShape);
}

void RazozeGlitchForAnimation::EveryFrame() {
  // Sent every frame, because an animation writes the field directly and nothing reports the
  // change.
  materialGroup->SetFloat("_GlitchValue", glitchAmmount);
}

}  // namespace vp
