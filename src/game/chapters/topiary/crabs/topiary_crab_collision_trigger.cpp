/*
 * Turns colliders entering and leaving the volume into pot events. On entry it looks up the
 * collider's parents for a pot, sets the shared `validPotInside` flag and raises `OnPotEnter`; on
 * exit it clears the flag for a remembered pot and raises `OnPotExit`.
 */
#include "game/chapters/topiary/crabs/topiary_crab_collision_trigger.h"

#include "engine/physics/collider.h"
#include "engine/scene/prelude.h"
#include "game/chapters/topiary/greenhouse/greenhouse_pot_obj_behavior.h"
#include "game/enemies/larvae/capture/larvae_storage_pot.h"

namespace vp {

VP_DESCRIBE(TopiaryCrabCollisionTrigger, Component) {
  VP_FIELDS(OnPotEnter, OnPotExit, validPotInside, larvaePot, greenhousePot);
}

void TopiaryCrabCollisionTrigger::WhenTriggerEntered(Collider& other) {
  const Ref<LarvaeStoragePot> pot = other.FindInParents<LarvaeStoragePot>();
  if (pot && pot->GetAttachedLarvae()) {
    larvaePot = pot;
    validPotInside = true;
    OnPotEnter.Raise();
    return;
  }
  const Ref<GreenhousePotObjBehavior> planted = other.FindInParents<GreenhousePotObjBehavior>();
  // Relies on the order of `PotState`: a state declared after `Seeded` counts as valid too.
  if (planted && planted->GetState() >= GreenhousePotObjBehavior::PotState::Seeded) {
    validPotInside = true;
    OnPotEnter.Raise();
  }
}

void TopiaryCrabCollisionTrigger::WhenTriggerExited(Collider& other) {
  const Ref<LarvaeStoragePot> pot = other.FindInParents<LarvaeStoragePot>();
  const Ref<GreenhousePotObjBehavior> planted = other.FindInParents<GreenhousePotObjBehavior>();
  // The null tests matter: without them, a collider with no pot would match a reference that is
  // still empty.
  if ((pot && pot == larvaePot) || (planted && planted == greenhousePot)) {
    validPotInside = false;
    OnPotExit.Raise();
  }
}

}  // namespace vp
