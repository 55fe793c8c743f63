/*
 * Listens to the mouth trigger supplied by the perception script and asks the global event router
 * for a respawn when one of the mech's own colliders enters it. Without a perception script or a
 * trigger, nothing is subscribed.
 */
#include "game/enemies/bosses/dataeater/juggernaut/juggernaut_data_eater.h"

#include <algorithm>

#include "engine/physics/collider.h"
#include "engine/scene/prelude.h"
#include "game/core/components/contacts/object_trigger.h"
#include "game/dialogue/vp_global_event_router.h"
#include "game/enemies/bosses/dataeater/body/data_eater_perception.h"
#include "game/mech/hub/vp_mech.h"
#include "game/shell/globals/vp_globals.h"

namespace vp {

VP_DESCRIBE(JuggernautDataEater, Component) { VP_FIELDS(_PerceptionScript); }

void JuggernautDataEater::WhenStarted() {
  if (!_PerceptionScript) return;
  // The trigger is kept so that WhenDestroyed unsubscribes from the very object subscribed to
  // here.
  subscribedTrigger = _PerceptionScript->GetInMouthTrigger();
  if (subscribedTrigger) {
    subscribedTrigger->OnAnyTriggerEnter.Add(*this, &JuggernautDataEater::OnMouthEntered);
  }
}

void JuggernautDataEater::WhenDestroyed() {
  if (subscribedTrigger) subscribedTrigger->OnAnyTriggerEnter.RemoveAll(*this);
}

void JuggernautDataEater::OnMouthEntered(ObjectTrigger& /*trigger*/, Collider& other,
                                         ObjectTrigger::ImpactType /*type*/) {
  // Without a mech there is nothing to compare with, so the contact is ignored, as are colliders
  // missing from its list.
  const Ref<VPMech> mech = VPGlobals::GetMech();
  if (!mech ||
      std::ranges::find(mech->mechColliders, Ref<Collider>(other)) == mech->mechColliders.end()) {
    return;
  }
  if (const Ref<VPGlobalEventRouter> router = VPGlobalEventRouter::Instance()) router->Respawn();
}

}  // namespace vp
