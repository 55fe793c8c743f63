/*
 * Keeps the list of burning objects with their fires, and starts new ones from a pool of flammable
 * objects. StartFireAtObject adds an entry; it leaves when the fire's Release calls
 * OnObjectExtinguished, so the list is not edited where fires are put out. OnStartFire is raised
 * for each new fire, OnExtinguish only when the last entry has gone.
 */
#include "game/mech/fire/fire_manager.h"

#include "engine/input/input.h"
#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/mech/display/mech_ui.h"
#include "game/mech/fire/fire_hazard.h"
#include "game/mech/hub/vp_mech.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/globals/vp_globals.h"

namespace vp {
namespace {

constexpr int kDebugFires = 5;

bool IsFreeToBurn(Ref<VPObject> object) {
  if (!object || object->isBurning || !object->GetSceneObject()->IsActiveSelf()) return false;
  const Ref<Transform> parent = object->GetTransform()->GetParent();
  // Only the direct parent is looked at; an object without one passes.
  return !parent || parent->GetSceneObject()->IsActiveSelf();
}

}  // namespace

VP_DESCRIBE(FireManager, Component) {
  VP_FIELDS(fireHazard, flammableObjectPool);
  VP_OPERATIONS(SetRandomObjectOnFire, DebugStartFire, ExtinguishAll);
  VP_READOUT("numObjectsBurning", self.GetNumObjectsBurning());
}

Ref<FireManager> FireManager::GetInstance() {
  const Ref<VPMech> mech = VPGlobals::GetMech();
  return mech ? mech->fireManager : nullptr;
}

void FireManager::WhenWoken() {
  if (std::erase(flammableObjectPool, nullptr) == 0) return;
  Log::Error(
      "FireManager.flammableObjectPool contained some null entries. The list has been cleaned "
      "automatically to prevent further errors. Please check the object serialization.");
}

void FireManager::EveryFrame() {
  if (Input::WasKeyPressed(Key::J)) DebugStartFire();
}

Ref<FireHazard> FireManager::StartFireAtObject(VPObject& object, bool autoExtinguish) {
  if (IsObjectOnFire(object)) return nullptr;

  const Ref<Transform> host = object.GetTransform();
  // As a child of the object, the fire moves with it and is destroyed with it.
  const Ref<FireHazard> hazard =
      Instantiate(fireHazard, host->GetPosition(), Quat::Identity(), host);
  hazard->SetUp(object, autoExtinguish);
  // The entry is made before the event is raised, so listeners already count the new fire.
  objectsOnFire.emplace_back(object, hazard);
  object.SetBurnedAmount(VPObject::BurnStates::Normal, 0.0f);

  OnStartFire.Raise();
  MechUI::GetInstance()->WarnPlayer(WarningType::fire);
  return hazard;
}

// Makes one draw. If enemies have infested the drawn object, the answer is null even when others
// could burn.
Ref<VPObject> FireManager::SetRandomObjectOnFire() {
  workingFlammables.clear();
  std::ranges::copy_if(flammableObjectPool, std::back_inserter(workingFlammables), IsFreeToBurn);
  if (workingFlammables.empty()) return nullptr;

  const Ref<VPObject> object = workingFlammables[Random::Index(workingFlammables.size())];
  if (!object->GetInfestedEnemies().empty()) return nullptr;

  const Ref<FireHazard> hazard = StartFireAtObject(*object);
  object->ResetPosition();
  return hazard ? object : nullptr;
}

void FireManager::DebugStartFire() {
  // Each round filters the pool afresh, so an object lit in one round is passed over in the next.
  // With three free objects, at most three fires start.
  for (int fire = 0; fire < kDebugFires; ++fire) SetRandomObjectOnFire();
}

void FireManager::ExtinguishAll() {
  const auto fires = objectsOnFire;  // each takes itself off the list
  for (const auto& [object, hazard] : fires) {
    // forceExtinguish reaches OnObjectExtinguished before it returns, which would upset a loop
    // over the list itself.
    if (hazard) hazard->forceExtinguish();
  }
}

void FireManager::OnObjectExtinguished(Ref<VPObject> object) {
  const auto isItsFire = [&](const auto& fire) { return fire.first == object; };
  // An object that is not on the list changes nothing, so a repeated report cannot raise
  // OnExtinguish again.
  if (std::erase_if(objectsOnFire, isItsFire) == 0) return;
  object->SetBurnedAmount(VPObject::BurnStates::Normal, 0.0f);
  if (objectsOnFire.empty()) OnExtinguish.Raise();
}

bool FireManager::IsObjectOnFire(Ref<VPObject> object) const {
  return std::ranges::any_of(objectsOnFire, [&](const auto& fire) { return fire.first == object; });
}

bool FireManager::IsObjectFlammable(Ref<VPObject> object) const {
  return object && std::ranges::count(flammableObjectPool, object) > 0;
}

VP_DESCRIBE(FireObjectResetter, Component) {}

void FireObjectResetter::WhenTriggerEntered(Collider& other) {
  const Ref<RigidBody> body = other.GetBody();
  const Ref<VPObject> object = body ? body->FindComponent<VPObject>() : nullptr;
  // Things without a rigid body or a VPObject pass through, and so do objects that are not on
  // fire.
  if (object && object->isBurning) object->ResetPosition();
}

}  // namespace vp
