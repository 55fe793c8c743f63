/*
 * Activates a passenger's character in the headset, and can have it register its identity.
 */
#include "game/vehicles/headset/pilotable_headset.h"

#include "engine/scene/prelude.h"
#include "game/core/game_layers.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/npc/body/vp_npc.h"

namespace vp {

VP_DESCRIBE(PilotableHeadset, Component) {
  VP_FIELDS(forwardTransform, playerInside, zozivo, coPilots, isHeadsetOn);
}

void PilotableHeadset::AddCoPilot(HeadsetPassengers passenger, bool shouldRegister) {
  // The index is bounds-checked, but the entry must hold a character, as it is dereferenced
  // directly.
  VPNpc& coPilot = *GetCopilot(passenger);
  coPilot.GetSceneObject()->SetActive(true);
  // Zozivo's dialogue source keeps the layer it has; the others are moved to the exterior one.
  if (passenger != HeadsetPassengers::Zozivo) {
    coPilot.dialogueSource->GetSceneObject()->SetLayer(GameLayers::kExteriorDynamic);
  }
  if (shouldRegister) coPilot.RegisterIdent(true);
}

}  // namespace vp
