// Asking and telling an object's behaviours.

#include <algorithm>

#include "game/objects/object/vp_object.h"

namespace vp {

// Matches the exact runtime type, so a behaviour derived from the requested type does not count.
// Null entries are skipped.
bool VPObject::HasBehavior(const std::type_info& type) const {
  return std::ranges::any_of(behaviors, [&](Ref<VPObjectBehavior> ref) {
    const VPObjectBehavior* behavior = ref.Get();
    return behavior && typeid(*behavior) == type;
  });
}

// Compares identity: another behaviour of the same type does not match.
bool VPObject::HasBehavior(const VPObjectBehavior& behaviour) const {
  return std::count(behaviors.begin(), behaviors.end(), &behaviour) > 0;
}

Ref<VPObject> VPObject::GetObjectBaseForLeash() {
  Ref<VPObject> base;
  ForEachBehavior([&](VPObjectBehavior& behavior) {
    // The first behaviour to give a base settles it, and later ones are not asked. With no
    // override the object is its own base.
    if (!base) base = behavior.GetLeashObjectBaseOverride();
  });
  return base ? base : this;
}

void VPObject::OnHoverEnter(IGrabber& grabber) {
  ForEachBehavior([&](VPObjectBehavior& behavior) { behavior.OnHoverEnter(grabber); });
}

void VPObject::OnHoverStay(IGrabber& grabber) {
  ForEachBehavior([&](VPObjectBehavior& behavior) { behavior.OnHoverStay(grabber); });
}

void VPObject::OnHoverExit(IGrabber& grabber) {
  ForEachBehavior([&](VPObjectBehavior& behavior) { behavior.OnHoverExit(grabber); });
}

void VPObject::OnMindHandPull(MindHandTool& hand, Vec3 desiredObjVelocity) {
  // Listeners hear of the pull before the behaviours do, the reverse of OnVacuumIn and
  // OnVacuumSuck.
  onBeingPulled.Raise();
  ForEachBehavior(
      [&](VPObjectBehavior& behavior) { behavior.OnMindHandPull(hand, desiredObjVelocity); });
}

void VPObject::OnVacuumIn(ShopVacTool& tool) {
  // Behaviours act first, so listeners to the event see the object as they left it.
  ForEachBehavior([&](VPObjectBehavior& behavior) { behavior.OnVacuumIn(tool); });
  onVacuumIn.Raise(tool, *this);
}

void VPObject::OnVacuumSuck(ShopVacTool& tool, float distToTool) {
  ForEachBehavior([&](VPObjectBehavior& behavior) { behavior.OnVacuumSuck(tool, distToTool); });
  onVacuumSuck.Raise(tool, distToTool);
}

void VPObject::OnVacuumBlow(ShopVacTool& tool, float distToTool) {
  ForEachBehavior([&](VPObjectBehavior& behavior) { behavior.OnVacuumBlow(tool, distToTool); });
}

void VPObject::OnVacuumIdle(ShopVacTool& tool, float distToTool) {
  ForEachBehavior([&](VPObjectBehavior& behavior) { behavior.OnVacuumIdle(tool, distToTool); });
}

void VPObject::OnVacuumTriggerExit(ShopVacTool& tool) {
  ForEachBehavior([&](VPObjectBehavior& behavior) { behavior.OnVacuumTriggerExit(tool); });
}

void VPObject::OnDoReset() {
  ForEachBehavior([](VPObjectBehavior& behavior) { behavior.OnDoReset(); });
}

// One refusal is enough, and later behaviours are then not asked. An object without behaviours
// allows the teleport.
bool VPObject::CanHoldingHandTeleport() {
  bool can = true;
  ForEachBehavior(
      [&](VPObjectBehavior& behavior) { can = can && behavior.CanHoldingHandTeleport(); });
  return can;
}

bool VPObject::WorkFromDesk() {
  bool worked = false;
  // The call stands left of the ||, so every behaviour gets its turn even after one has reported
  // work. Swapping the operands would stop at the first.
  ForEachBehavior([&](VPObjectBehavior& behavior) { worked = behavior.WorkFromDesk() || worked; });
  return worked;
}

bool VPObject::HoldThroughDeath() {
  bool hold = false;
  // Here the order is the other way round: after one yes, the rest are not asked.
  ForEachBehavior([&](VPObjectBehavior& behavior) { hold = hold || behavior.HoldThroughDeath(); });
  return hold;
}

// The largest demand wins: 0.2 and 0.5 give 0.5. The result is never below zero.
float VPObject::GrabMinLength() {
  float length = 0.0f;
  ForEachBehavior(
      [&](VPObjectBehavior& behavior) { length = std::max(length, behavior.GrabMinLength()); });
  return length;
}

}  // namespace vp
