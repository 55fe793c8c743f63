/*
 * Freezes every listed object at the start and leaves only the front one grabbable. A grab then
 * takes the held object out of the list, thaws and unparents it, frees the new front one and
 * starts a tween that moves the dispenser, and with it the children still listed.
 */
#include "game/objects/behaviors/vp_object_dispenser.h"

#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/objects/object/vp_object.h"

namespace vp {
namespace {

constexpr float kSlideDuration = 0.5f;

void SetFrozen(VPObject& object, bool frozen) {
  object.usePhysics = !frozen;
  object.rb->SetKinematic(frozen);
  object.SetEnabled(!frozen);
}

}  // namespace

VP_DESCRIBE(VPObjectDispenser, Component) { VP_FIELDS(vPObjects, moveDistance, spawnPoint); }

void VPObjectDispenser::WhenStarted() {
  if (vPObjects.empty()) {
    Log::Error("{} has nothing to dispense: list its objects in vPObjects", GetLabel());
    return;
  }
  for (Ref<VPObject> object : vPObjects) {
    object->ungrabbable = true;
    SetFrozen(*object, true);
    object->onBecomeGrabbed.Add(*this, &VPObjectDispenser::OnVPGrabbed);
  }
  vPObjects.front()->ungrabbable = false;
}

void VPObjectDispenser::OnVPGrabbed() {
  // Null entries must go first, since the search below dereferences each one.
  std::erase(vPObjects, nullptr);
  const auto taken =
      std::ranges::find_if(vPObjects, [](Ref<VPObject> o) { return o->IsGrabbedByPlayer(); });
  if (taken == vPObjects.end()) return;

  // Bound before the erase, which invalidates the iterator but not the object.
  VPObject& object = **taken;
  vPObjects.erase(taken);
  SetFrozen(object, false);
  // Unparented before the slide starts, or the slide would carry it along.
  object.GetTransform()->SetParent(nullptr);
  if (!vPObjects.empty()) vPObjects.front()->ungrabbable = false;
  GlobalCoroutineContainer::AddThread(MoveVPO(), this);
}

Routine VPObjectDispenser::MoveVPO() {
  const auto slide = [this, start = GetTransform()->GetPosition()](float t) {
    GetTransform()->SetPosition(start - spawnPoint->GetUp() * (moveDistance * t));
  };
  co_yield ZoExtensions::zoTween(this, slide, kSlideDuration);
}

}  // namespace vp
