#include "game/characters/acolytes/ice_cream_trigger_acolyte.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/chapters/spa/derud/ice_cream.h"
#include "game/enemies/larvae/charm/puppet_projectile.h"
#include "game/objects/object/vp_object.h"

namespace vp {

VP_DESCRIBE(IceCreamTriggerAcolyte, Component) {
  VP_FIELDS(scoopInTrigger, coneInTrigger, bothInTrigger);
}

void IceCreamTriggerAcolyte::WhenTriggerEntered(Collider& other) {
  const Ref<RigidBody> body = other.GetBody();
  if (!body) return;
  // Each test stands alone: a loose scoop is also a plain object.
  if (const Ref<IceCream> scoop = body->FindComponent<IceCream>()) OnlyIceCream(*scoop);
  if (const Ref<IceCreamCone> cone = body->FindComponent<IceCreamCone>()) OnlyCone(*cone);
  if (const Ref<VPObject> object = body->FindComponent<VPObject>()) vpOInMouth.Raise(*object);
  if (const Ref<PuppetProjectile> goo = body->FindComponent<PuppetProjectile>()) {
    puppetGooInMouth.Raise(*goo);
  }
}

void IceCreamTriggerAcolyte::OnlyIceCream(IceCream& scoop) {
  scoop.ForAcolytesTrigger();
  if (++iceCreamCount > 1) return;
  // The count is reset even without listeners, or a scoop in a deaf mouth would close it for good.
  resetRoutine.StopIfActive();
  resetRoutine = GlobalCoroutineContainer::AddThread(ResetIceCreamEating(), this);
  if (scoopInTrigger.HasListeners()) scoopInTrigger.Raise(iceCreamCount);
}

void IceCreamTriggerAcolyte::OnlyCone(IceCreamCone& cone) { cone.SimpleRespawn(); }

Routine IceCreamTriggerAcolyte::ResetIceCreamEating() {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(k_eatingCooldown, this);
  iceCreamCount = 0;
}

}  // namespace vp
