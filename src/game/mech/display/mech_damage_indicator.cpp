/*
 * Turns the mech's stumbling into a visible effect, polled once a frame. While a stumble lasts,
 * its progress sets one opacity that drives both the iris colour and the window overlay, and its
 * speed sets the iris shake. When it ends, the effect is cleared once.
 */
#include "game/mech/display/mech_damage_indicator.h"

#include "engine/render/mesh_renderer.h"
#include "engine/scene/prelude.h"
#include "game/mech/eyes/mech_iris.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/render/materials/vp_material_manager_extensions.h"
#include "game/shell/globals/vp_global_constants.h"
#include "game/shell/globals/vp_globals.h"

namespace vp {
namespace {

constexpr float kShakeDegreesPerSpeed = 20.0f;

}  // namespace

VP_DESCRIBE(MechDamageIndicator, Component) {
  VP_FIELDS(defaultIrisColor, damagedIrisColor, viewportOverlay, overlayOpacityOverTime);
}

void MechDamageIndicator::WhenStarted() {
  locomotion = VPGlobals::GetMech()->locomotion;
  damageOverlayMat = VPMaterialManager::AssignMaterialInstance(viewportOverlay);
  ShowRest();
}

void MechDamageIndicator::EveryFrame() {
  const bool isStumbling = locomotion && locomotion->IsStumbling;
  if (isStumbling) {
    ShowStumble();
  } else if (wasStumblingLastFrame) {
    // Running this just on the frame after a stumble keeps the component from resetting the iris
    // on every quiet frame.
    ShowRest();
  }
  wasStumblingLastFrame = isStumbling;
}

void MechDamageIndicator::ShowStumble() {
  // The floor of 0.001 avoids dividing by a zero duration. With the default curve, 0.2 seconds
  // into a 2 second stumble gives progress 0.1 and opacity 1, the full damaged colour.
  const float progress = locomotion->GetCurrentStumbleTimeElapsed() /
                         Math::Max(locomotion->GetCurrentStumbleDuration(), 0.001f);
  const float opacity = overlayOpacityOverTime.Evaluate(progress);

  MechIris& iris = *VPGlobals::GetMech()->iris;
  iris.SetIrisColor(Lerp(defaultIrisColor, damagedIrisColor, opacity));
  // A stumble speed of 1.5 gives a shake of 30 degrees.
  iris.SetIrisShake(kShakeDegreesPerSpeed * locomotion->GetStumbleVelocity().Length());
  viewportOverlay->SetEnabled(true);
  VPMaterialManager::SetBaseMaterialFloat(damageOverlayMat, VPGlobalConstants::alphaModPropId,
                                          opacity);
}

void MechDamageIndicator::ShowRest() {
  VPGlobals::GetMech()->iris->ResetIris();
  // The overlay is switched off whatever opacity its material last had, so ShowStumble has to
  // enable it again.
  viewportOverlay->SetEnabled(false);
}

}  // namespace vp
