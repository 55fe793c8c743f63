/*
 * Decides whether a larva may burrow into an object, and breaks the tie between a larva and its
 * host when it leaves.
 */
#include "game/enemies/larvae/larvae_body.h"

#include <algorithm>

#include "engine/content/describe.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/objects/object/infestable.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/globals/vp_globals.h"

namespace vp {

VP_DESCRIBE(LarvaeBody, Component) {}

bool LarvaeBody::IsObjectValidInfestable(Ref<VPObject> object) {
  if (!object || !object->IsActiveAndEnabled() || !object->IsInfestable()) return false;
  const Ref<VPMech> mech = VPGlobals::GetMech();
  const Ref<Collider> ground = mech ? mech->locomotion->GetCurrentGround() : nullptr;
  // With no mech or no ground under it, nothing is ruled out here.
  return !ground || std::ranges::count(object->colliders, ground) == 0;
}

void LarvaeBody::ExitInfest(bool isRudeEviction) {
  // Clearing the field first means that a second call finds no host and does nothing.
  const Ref<IInfestable> host = std::exchange(infestedThing, nullptr);
  if (host) host->RemoveEnemy(this, isRudeEviction);
  // TODO(larvae): jump out of the host, or be flung out when the eviction is rude.
}

}  // namespace vp
