#include "game/enemies/sculptures/body/damage_feedback.h"

#include "engine/content/describe.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "engine/scene/time.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/render/materials/material_group.h"
#include "game/render/materials/vp_material_manager.h"
#include "game/shell/globals/vp_global_constants.h"

namespace vp {

VP_DESCRIBE(DamageFeedback, Component) {
  VP_FIELDS(thingsToAnimate, colorEffect, timeDamage, frequencyFlicker);
  VP_OPERATIONS(DamageReceived);
}

void DamageFeedback::WhenStarted() {
  // Made as it starts rather than when constructed, so that templates and content checks take none.
  materialGroup = VPMaterialManager::GetNewMaterialGroup(*this, true);
  if (!materialGroup) return;
  for (Ref<SceneObject> thing : thingsToAnimate) {
    if (!thing) continue;
    for (Ref<Renderer> renderer : thing->FindAllInChildren<Renderer>()) {
      materialGroup->AddRenderer(renderer);
    }
  }
}

void DamageFeedback::DamageReceived() {
  GlobalCoroutineContainer::AddThread(DamageFeedbackAnim(timeDamage), this);
}

Routine DamageFeedback::DamageFeedbackAnim(float time) {
  // The tween's own progress is not used: the flicker follows the game's clock, so a flash is as
  // strong as the moment it falls on.
  co_yield ZoExtensions::zoTween(
      this,
      [self = Ref<DamageFeedback>(this)](float) {
        if (!self || !self->materialGroup) return;
        const float strength =
            std::clamp(std::abs(std::sin(Time::Now() * self->frequencyFlicker)), 0.0f, 1.0f);
        self->materialGroup->SetColor(VPGlobalConstants::emissivePropId,
                                      Lerp(Color::Black(), self->colorEffect, strength));
      },
      time);
  if (materialGroup) materialGroup->SetColor(VPGlobalConstants::emissivePropId, Color::Black());
}

}  // namespace vp
