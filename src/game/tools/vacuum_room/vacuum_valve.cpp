/*
 * Carries objects between the shop-vac's bag and the drum on each physics step. While the player
 * is in the control area the drum is emptied into the bag; once they leave, EjectExtraObjects
 * places a batch at once and SpitWhenDue feeds the rest through the valve one at a time. Two flags
 * make each changeover act once: either mode sets the flag that the other consumes.
 * RefreshObjectsInVacuum rebuilds _objectsInTumbler from the room's contents, and leaves are also
 * kept in _leavesInTumbler.
 */
#include "game/tools/vacuum_room/vacuum_valve.h"

#include "engine/math/random.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/topiary/hedges/hedge_chunk.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/mech/cockpit/mech_control_center.h"
#include "game/mech/hub/vp_mech.h"
#include "game/objects/object/vp_object.h"
#include "game/render/materials/material_group.h"
#include "game/render/particles/vp_particle_manager.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/rooms/vp_room.h"
#include "game/shell/globals/vp_global_constants.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/tools/shop_vac/shop_vac_tool.h"

namespace vp {

VP_DESCRIBE(VacuumValve, Component) {
  VP_FIELDS(_valveTrans, spitForce, _maxPlacementDist, spit, spitOutRange, _regurgitateDist,
            tumblerRoom, vacRoom, _numObjectsToSpit, leafFX);
  VP_READOUT("itemsInTumbler", static_cast<int>(self._objectsInTumbler.size()));
}

namespace {

constexpr size_t kCapacity = 100;
/// So many objects are always placed at once, before any is kept back to be spat.
constexpr int kAlwaysPlaced = 10;
constexpr int kMaxPlacedPerStep = 71;
constexpr float kAppearTime = 0.6f;  // seconds

void SetLocalReset(Ref<VPObject> obj, float amount) {
  if (!obj || !obj->GetEntityMatGroup()) return;
  obj->GetEntityMatGroup()->SetFloat(VPGlobalConstants::localResetAmtPropId, amount);
}

}  // namespace

ShopVacTool& VacuumValve::GetShopVac() { return *VPPlayerGlobals::Mech->vacuumTool; }

void VacuumValve::WhenStarted() {
  if (I) {
    Log::Error(
        "Suspicious...on initialize singleton instance of VacuumValve- one already initialized.");
  } else {
    Log::Info("Initializing VacuumValve");
  }
  I = this;
  _objectsInTumbler.reserve(kCapacity);
  _leavesInTumbler.reserve(kCapacity);
  if (!leafFX) return;

  Transform& swirl = *leafFX->GetTransform();
  const VPTransform pose = swirl;
  const Vec3 scale = swirl.GetLossyScale();
  swirl.SetParent(VPParticleManager::GetParticleRootForSpace(VPSpaces::MechInterior));
  pose.applyToLocalValuesOf(swirl);
  swirl.SetLocalScale(scale);
  leafFX->GetSceneObject()->SetActive(false);
}

void VacuumValve::EveryPhysicsStep() {
  if (!valveActive) return;
  if (MechControlCenter::IsPlayerInControlArea) {
    CollectIntoBag();
    return;
  }
  shouldRefreshVacuum = true;
  if (shouldEjectExtraObjects && !GetShopVac().inBag.empty()) EjectExtraObjects();

  const Ref<VPRoom> playersRoom = VPRoomManager::GetInstance()->currentInsideRoom;
  // Ejecting above works wherever the player has gone; gradual spitting needs them in the drum or
  // the vacuum room.
  if (playersRoom != tumblerRoom && playersRoom != vacRoom) return;
  // Both remembered counts begin at -1, which no room can match, so a list that was never built
  // gets built here.
  if (std::ssize(tumblerRoom->ContainedLargeObjects) != lastLargeInRoom ||
      std::ssize(tumblerRoom->ContainedSmallObjects) != lastSmallInRoom) {
    RefreshObjectsInVacuum();
  }
  SpitWhenDue();
}

void VacuumValve::CollectIntoBag() {
  shouldEjectExtraObjects = true;
  if (std::exchange(shouldRefreshVacuum, false)) RefreshObjectsInVacuum();
  if (!_objectsInTumbler.empty()) AddAllObjectsInTumblerToBag();
}

void VacuumValve::EjectExtraObjects() {
  shouldEjectExtraObjects = false;
  const auto& bag = GetShopVac().inBag;
  // With the default of 10 to spit, a bag of 8 keeps 0, 15 keeps 5 and 50 keeps 10. From a bag of
  // 100 the step limit stops the loop after 71, and the 29 left over are spat later.
  const int keep = Math::Clamp(static_cast<int>(bag.size()) - kAlwaysPlaced, 0, _numObjectsToSpit);
  for (int moved = 0; !bag.empty() && std::ssize(bag) > keep && moved < kMaxPlacedPerStep;) {
    const Ref<VPObject> obj = RemoveNextReguritatableFromContainer();
    if (!obj) continue;
    obj->HasBehavior(typeid(HedgeChunk)) ? AddObjToLeafHolder(*obj)
                                         : ObjEnterTumblerImmediate(*obj, true);
    ++moved;
  }
}

void VacuumValve::SpitWhenDue() {
  workingTime += Time::Delta();
  // Both the random wait and the appearing of the previous object must be over.
  if (workingTime <= workingThresh || spitRoutine.IsActive()) return;
  // A full drum is checked before an object leaves the bag, so the object stays there for a later
  // try.
  if (_objectsInTumbler.size() >= kCapacity) return;
  const Ref<VPObject> obj = RemoveNextReguritatableFromContainer();
  if (!obj) return;
  if (obj->HasBehavior(typeid(HedgeChunk))) {
    // A leaf leaves workingTime as it is, so the next object need not wait.
    AddObjToLeafHolder(*obj);
    return;
  }
  workingTime = 0.0f;
  workingThresh = Random::Range(spitOutRange.x, spitOutRange.y);
  spitRoutine = GlobalCoroutineContainer::AddThread(ValveToTumblerVacRoutine(obj), this);
}

Ref<VPObject> VacuumValve::RemoveNextReguritatableFromContainer() {
  auto& bag = GetShopVac().inBag;
  if (bag.empty()) return nullptr;
  const Ref<VPObject> obj = bag.back();
  bag.pop_back();
  return obj;
}

bool VacuumValve::IsLeaf(Ref<VPObject> obj) const {
  return std::ranges::find(_leavesInTumbler, obj) != _leavesInTumbler.end();
}

void VacuumValve::RefreshObjectsInVacuum() {
  const VPRoom& drum = *tumblerRoom;
  _objectsInTumbler.clear();
  for (const auto* contained : {&drum.ContainedLargeObjects, &drum.ContainedSmallObjects}) {
    for (Ref<VPObject> obj : *contained) {
      // Leaves stay listed even when they are not consumable. Large objects come first, so
      // GrindLastObject, which takes from the back, reaches the small ones before them.
      if (obj && (obj->isConsumable || IsLeaf(obj))) _objectsInTumbler.push_back(obj);
    }
  }
  lastLargeInRoom = static_cast<int>(drum.ContainedLargeObjects.size());
  lastSmallInRoom = static_cast<int>(drum.ContainedSmallObjects.size());
}

void VacuumValve::AddAllObjectsInTumblerToBag() {
  RefreshObjectsInVacuum();
  while (!_objectsInTumbler.empty()) {
    const Ref<VPObject> obj = _objectsInTumbler.back();
    _objectsInTumbler.pop_back();
    if (!obj || !obj->isInside) continue;
    obj->rb->SetKinematic(true);
    obj->GetSceneObject()->SetActive(false);
    GetShopVac().inBag.push_back(obj);
    obj->SetCurrentRoom(nullptr);
  }
  // The bag does not mark leaves; HedgeChunk tells them apart when they come out again.
  _leavesInTumbler.clear();
  UpdateLeafFX(0.0f);
}

void VacuumValve::PlaceObjectIntoTumblerImmediate(VPObject& obj, bool addToList) {
  I->ObjEnterTumblerImmediate(obj, addToList);
}

void VacuumValve::SetupObjForTumbler(VPObject& obj, bool addToList) {
  GetShopVac().TransitionFromHoseToWorld(obj, false);
  obj.rb->SetKinematic(false);
  if (addToList) _objectsInTumbler.push_back(obj);
  obj.GetSceneObject()->SetActive(true);
  obj.OnEnterMech();
  obj.SetCurrentRoom(tumblerRoom);
}

void VacuumValve::ObjEnterTumblerImmediate(VPObject& obj, bool addToList) {
  SetupObjForTumbler(obj, addToList);
  // Local Z is at least 1, so the point lies on the valve's positive Z side. A spread of (0.5,
  // -0.5, 1.2) with a random distance of 2 lands (1, -1, 2.4) away, along the valve's own axes.
  const Vec3 spread{Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f),
                    Random::Range(1.0f, 1.67f)};
  obj.GetTransform()->SetPosition(_valveTrans->GetPosition() +
                                  _valveTrans->TransformDirection(spread) *
                                      Random::Range(1.0f, _maxPlacementDist));
  obj.rb->Sleep();
}

void VacuumValve::AddObjToLeafHolder(VPObject& obj) {
  GetShopVac().TransitionFromHoseToWorld(obj, false);
  obj.OnEnterMech();
  obj.SetCurrentRoom(tumblerRoom);
  // Both lists are needed: the first makes RefreshObjectsInVacuum keep the leaf, the second makes
  // it count as load to grind.
  _leavesInTumbler.push_back(obj);
  _objectsInTumbler.push_back(obj);
  UpdateLeafFX(0.0f);
}

void VacuumValve::UpdateLeafFX(float tumblerSpeed) {
  if (!leafFX) return;
  leafFX->GetSceneObject()->SetActive(!_leavesInTumbler.empty());
  if (_leavesInTumbler.empty()) return;
  // One leaf gives 2, ten give 20, and 25 or more stay at 50.
  leafFX->emissionRate.multiplier = Math::Clamp(2.0f * _leavesInTumbler.size(), 2.0f, 50.0f);
  leafFX->drift.orbitX.multiplier = 8.0f * tumblerSpeed + 1.0f;
}

Routine VacuumValve::ValveToTumblerVacRoutine(Ref<VPObject> obj) {
  SetupObjForTumbler(*obj, true);
  const Vec3 forward = _valveTrans->GetForward();
  // Half the diameter keeps a large object clear of the valve: with the default _regurgitateDist,
  // a diameter of 1 gives 0.5 + 0.1 = 0.6, and one of 0.1 is raised to 0.2 + 0.1 = 0.3.
  const float gap = Math::Clamp(0.5f * obj->outsideObjectDiam, 0.2f, 3.0f) + _regurgitateDist;
  obj->GetTransform()->SetPosition(_valveTrans->GetPosition() + forward * gap);
  obj->rb->SetVelocity(Lerp(forward, Random::UnitVector(), 0.2f) * spitForce);
  obj->rb->SetAngularVelocity(Random::UnitVector() * 2.0f);
  if (spit) spit->PlayOnSelf();

  obj->SetNeedsLocalResetFX(true);
  SetLocalReset(obj, 1.0f);
  // The object can vanish during the tween, so SetLocalReset and the line after it both test the
  // reference.
  co_yield ZoExtensions::zoTween(
      this, [obj](float t) { SetLocalReset(obj, 1.0f - t); }, kAppearTime);
  if (obj) obj->SetNeedsLocalResetFX(false);
}

}  // namespace vp
