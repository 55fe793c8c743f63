/*
 * Lends out pooled items one at a time and takes them back. Initialize parks the pools; Dispense
 * then marks a free item in rented and starts C_Dispense, which grows it and moves it from the
 * start point to the target. An item stays rented after it has come out, until ReturnGoo or
 * ReturnBunny parks it again. _isDispensingObject keeps two items from coming out together.
 */
#include "game/tools/goo/grinder_dispensed_object_controller.h"

#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/characters/daverud/bunny_snack_object.h"
#include "game/core/math/easing.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/mech/hub/vp_mech.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/tools/goo/goo_for_zozivo_object.h"

namespace vp {

VP_DESCRIBE(GrinderDispensedObjectController, Component) {
  VP_FIELDS(_bunnyObjects, _gooObjects, _dispensedObjectStartPoint, _dispensedObjectMoveTarget);
  VP_OPERATIONS(DispenseGoo, DispenseBunny);
}

namespace {

constexpr float kDispenseTime = 2.5f;  // seconds

}  // namespace

void GrinderDispensedObjectController::Initialize() {
  for (Ref<BunnySnackObject> bunny : _bunnyObjects) Park(*bunny);
  for (Ref<GooForZozivoObject> goo : _gooObjects) Park(*goo);
}

// Erasing the item is what makes it free for Dispense. For one that was not rented, as at
// Initialize, that does nothing.
void GrinderDispensedObjectController::Park(Component& item) {
  item.GetSceneObject()->SetActive(false);
  item.GetTransform()->SetPosition(_dispensedObjectStartPoint->GetPosition());
  item.GetTransform()->SetLocalScale(Vec3::Zero());
  rented.erase(item);
}

void GrinderDispensedObjectController::ReturnGoo(GooForZozivoObject& goo) { Park(goo); }

void GrinderDispensedObjectController::ReturnBunny(BunnySnackObject& bunny) { Park(bunny); }

template <class T>
Ref<T> GrinderDispensedObjectController::Dispense(const std::vector<Ref<T>>& pool,
                                                  std::string_view error) {
  // This has to come before the insertion below, or a refused call would leave an item rented that
  // never came out. It logs no error, since the pool may not be empty.
  if (_isDispensingObject) return nullptr;
  for (Ref<T> item : pool) {
    // The insertion both tests and claims: it fails for an item that is already out.
    if (!rented.insert(item).second) continue;
    GlobalCoroutineContainer::AddThread(C_Dispense(item->GetVPObjectComponent()), this);
    return item;
  }
  Log::Error("{}", error);
  return nullptr;
}

void GrinderDispensedObjectController::DispenseGoo(float gooValue) {
  // The value is set only on a lump that was really sent out, so an ignored call changes none.
  if (const auto goo = Dispense(_gooObjects, "Ran out of goo objects")) goo->SetGooValue(gooValue);
}

void GrinderDispensedObjectController::DispenseBunny() {
  Dispense(_bunnyObjects, "Ran out of bunnies");
}

Routine GrinderDispensedObjectController::C_Dispense(Ref<VPObject> obj) {
  _isDispensingObject = true;
  // Made ungrabbable before it is dropped, so that no hand can take it again on its way out.
  obj->ungrabbable = true;
  obj->DropMe();
  obj->GetSceneObject()->SetActive(false);
  obj->SetCurrentRoom(VPPlayerGlobals::Mech->VacuumRoom);

  // Reads both points anew at each call, so the item follows them if they move. Halfway through,
  // at 1.25 seconds, it is at the middle of the path with 0.875 of its full size.
  const auto place = [this, obj](float progress) {
    obj->GetTransform()->SetLocalScale(Vec3::Splat(Easing::easeOutCubic(0.0f, 1.0f, progress)));
    obj->GetTransform()->SetPosition(Lerp(_dispensedObjectStartPoint->GetPosition(),
                                          _dispensedObjectMoveTarget->GetPosition(),
                                          Easing::easeInOutCirc(0.0f, 1.0f, progress)));
    // Or it would leave with all the speed that it gathered while it was carried.
    if (obj->rb) obj->rb->SetVelocity(Vec3::Zero());
  };
  // Placed before it is switched on, so that it does not show for a moment at its old place and
  // size.
  place(0.0f);
  obj->GetSceneObject()->SetActive(true);
  for (float elapsed = Time::Delta(); elapsed < kDispenseTime; elapsed += Time::Delta()) {
    place(elapsed / kDispenseTime);
    co_yield Wait::NextFrame();
  }
  // The loop stops short of the full time, so this last call brings the item exactly to the target
  // at full size.
  place(1.0f);
  // From here the item can be grabbed and the next one dispensed.
  obj->ungrabbable = false;
  _isDispensingObject = false;
}

}  // namespace vp
