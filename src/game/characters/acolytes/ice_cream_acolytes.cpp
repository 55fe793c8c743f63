/*
 * Gives two kinds of mouth their sounds on top of the shared scoop handling, and opens or closes
 * the mouths of acolytes that pass through a trigger volume.
 */
#include "game/characters/acolytes/ice_cream_acolytes.h"

#include "engine/physics/collider.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/characters/acolytes/acolyte_controller.h"

namespace vp {

VP_DESCRIBE(CorrectIceCreamTrigger, IceCreamTriggerAcolyte) { VP_FIELDS(correctTriggerSFX); }

void CorrectIceCreamTrigger::OnlyIceCream(IceCream& scoop) {
  // Must come first, since it raises the count that the test below reads. The first scoop makes it
  // 1 and sounds; a second before the cooldown's reset makes it 2 and stays silent.
  IceCreamTriggerAcolyte::OnlyIceCream(scoop);
  if (iceCreamCount > 1) return;
  // Played anew each time: a kept emitter may have gone back to its pool with another sound.
  correctTriggerSFX->PlayOnSelf();
}

VP_DESCRIBE(WrongIceCreamTrigger, IceCreamTriggerAcolyte) {
  VP_FIELDS(wringTriggerSFX, hasPlayedSfx);
}

void WrongIceCreamTrigger::OnlyIceCream(IceCream& scoop) {
  if (!hasPlayedSfx) wringTriggerSFX->PlayOnSelf();
  IceCreamTriggerAcolyte::OnlyIceCream(scoop);
}

VP_DESCRIBE(OpenMouthTriggerIceCream, Component) {}

void OpenMouthTriggerIceCream::WhenTriggerEntered(Collider& other) {
  Log::Info("{}", other.GetSceneObject()->GetName());
  // The collider may sit on a child of the acolyte, so the search goes up the hierarchy.
  if (const Ref<AcolyteController> acolyte = other.FindInParents<AcolyteController>()) {
    Log::Info("OpenMouth Trigger{}", acolyte->GetSceneObject()->GetName());
    acolyte->OpenMouth();
  }
}

void OpenMouthTriggerIceCream::WhenTriggerExited(Collider& other) {
  if (const Ref<AcolyteController> acolyte = other.FindInParents<AcolyteController>()) {
    acolyte->CloseMouth();
  }
}

VP_DESCRIBE(NearIceCreamAcolyte, Component) {}

}  // namespace vp
