#include "game/chapters/topiary/crabs/topiary_crab_collision_trigger.h"

#include "engine/physics/collider.h"
#include "engine/scene/prelude.h"
#include "game/enemies/larvae/capture/larvae_storage_pot.h"

namespace vp {

VP_DESCRIBE(TopiaryCrabCollisionTrigger, Component) {
  VP_FIELDS(OnPotEnter, OnPotExit, validPotInside, larvaePot);
}

void TopiaryCrabCollisionTrigger::WhenTriggerEntered(Collider& other) {
  const Ref<LarvaeStoragePot> pot = other.FindInParents<LarvaeStoragePot>();
  if (pot && pot->GetAttachedLarvae()) {
    larvaePot = pot;
    validPotInside = true;
    OnPotEnter.Raise();
  }
}

void TopiaryCrabCollisionTrigger::WhenTriggerExited(Collider& other) {
  const Ref<LarvaeStoragePot> pot = other.FindInParents<LarvaeStoragePot>();
  if (pot && pot == larvaePot) {
    validPotInside = false;
    OnPotExit.Raise();
  }
}

}  // namespace vp
