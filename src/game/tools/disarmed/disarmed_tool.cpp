/*
 * Switches the arm between a bare hand and a glass, and empties the glass when it is tipped far
 * enough. Tick watches the tilt and calls SetGlassSpillState once; the flag set there stops
 * further splashes until equipping or configuring a glass refills it.
 */
#include "game/tools/disarmed/disarmed_tool.h"

#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/render/particles/vp_particle_manager.h"

namespace vp {

VP_DESCRIBE(DisarmedTool, VPTool) {
  VP_FIELDS(glassRoot, glassLiquidContents, spillPointLocator, sfx_spill, handReplacementMode);
  VP_OPERATIONS(ConfigureInState, SetGlassSpillState);
}

namespace {

constexpr float kSpillAngle = 40.0f;  // degrees from upside down

}  // namespace

void DisarmedTool::ConfigureInState(HandReplacementMode mode) {
  handReplacementMode = mode;
  const bool hasGlass = mode == HandReplacementMode::CocktailGlass;
  glassRoot->GetSceneObject()->SetActive(hasGlass);
  if (hasGlass) SetGlassSpillState(false);
}

// Filling is silent; sound and particles belong to the spill alone. Calling this again with true
// replays both, so Tick checks the flag first.
void DisarmedTool::SetGlassSpillState(bool spilled) {
  isGlassSpilled = spilled;
  glassLiquidContents->SetEnabled(!spilled);
  if (!spilled) return;
  sfx_spill->PlayEvent(spillPointLocator);
  VPParticleManager::PlayParticle(this, ParticleTypes::PuppetProjectileExplode,
                                  spillPointLocator->GetPosition(),
                                  spillPointLocator->GetRotation());
}

void DisarmedTool::EquipTool() {
  SetGlassSpillState(false);
  VPTool::EquipTool();
}

// In either mode: a bare hand that is turned over splashes once too.
void DisarmedTool::Tick(VPInput::Hand hand) {
  VPTool::Tick(hand);
  if (isSwapping || isGlassSpilled) return;
  // The angle is measured from straight down: a glass tipped 150 degrees from upright is 30 from
  // down and spills, while one tipped 130 is 50 away and does not.
  if (Angle(spillPointLocator->GetUp(), Vec3::Down()) <= kSpillAngle) SetGlassSpillState(true);
}

}  // namespace vp
