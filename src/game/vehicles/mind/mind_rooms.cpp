/*
 * Swaps and tints the props of a room by their side of a stencil's plane, and turns keys in their
 * locks. A room gives its renderers their own materials once at the start, then compares its props
 * with the stencil's z each frame. A key watches its distance to its lock and hands itself over;
 * from then on a routine of the lock moves it through a slide, a pause and a turn, and last tells
 * the listeners and the animator.
 */
#include "game/vehicles/mind/mind_rooms.h"

#include "engine/animation/animator.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/core/components/visuals/pulsers.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/objects/object/vp_object.h"

namespace vp {
namespace {

const PropertyId kEmissive("_Emissive");
constexpr float kSeatDepth = 0.01f;   // metres into the lock along its forward
constexpr float kSlideRate = 4.0f;    // of the slide in, per second
constexpr float kTurnRate = 8.0f;     // of the turn, per second
constexpr float kTurnPause = 0.2f;    // seconds between the slide and the turn
constexpr float kTurnAngle = -90.0f;  // degrees about the lock's forward
const NameHash kHide("hide");
const NameHash kOpen("open");

// Cloned so that a tint set on one renderer does not show on others that share the base.
void UseOwnInstanceOf(Renderer& renderer, const Ref<Material>& base) {
  renderer.SetMaterial(base->Clone());
}

}  // namespace

VP_DESCRIBE(Mind_Room, Component) { VP_FIELDS(stencilMat, stencilOverride, stencil); }

void Mind_Room::WhenStarted() {
  for (const Ref<Renderer>& renderer :
       GetSceneObject()->FindAllInChildren<Renderer>(Search::IncludeInactive)) {
    UseOwnInstanceOf(*renderer, stencilMat);
  }
  props = GetSceneObject()->FindAllInChildren<VPObject>(Search::IncludeInactive);
}

// Swapping comes before tinting, so that the glow lands on the material the prop ends the frame
// with.
void Mind_Room::EveryFrame() {
  const float stencilZ = stencil->GetTransform()->GetPosition().z;
  for (const Ref<VPObject>& prop : props) {
    if (!prop) continue;
    const float z = prop->GetTransform()->GetPosition().z;
    if (z < stencilZ) SwapMaterial(*prop);
    ManageObjectMaterial(*prop, Math::Abs(stencilZ - z));
  }
}

void Mind_Room::SwapMaterial(VPObject& object) {
  for (const Ref<Renderer>& renderer : object.renderers) {
    if (renderer) UseOwnInstanceOf(*renderer, stencilOverride);
  }
}

void Mind_Room::ManageObjectMaterial(VPObject& object, float distance) {
  for (const Ref<Renderer>& renderer : object.renderers) {
    if (renderer && renderer->GetMaterial()) {
      // White at the plane, half faded at 0.5 m and clear at 1 m.
      renderer->GetMaterial()->SetColor(kEmissive, Lerp(Color::White(), Color::Clear(), distance));
    }
  }
}

VP_DESCRIBE(Mind_Key, Component) {
  VP_FIELDS(outsideMat, stencilMat, closeEnough, target);
  VP_READOUT("used", self.used);
}

void Mind_Key::WhenWoken() {
  vp = GetSceneObject()->FindComponent<VPObject>();
  r = GetSceneObject()->FindAllInChildren<Renderer>(Search::IncludeInactive);
}

void Mind_Key::EveryFrame() {
  if (vp && vp->isGrabbed && vp->rb) vp->rb->SetKinematic(false);
  if (used || !target) return;
  if (Distance(GetTransform()->GetPosition(), target->GetTransform()->GetPosition()) <
      closeEnough) {
    // Set before the lock is called, so that the next frame does not hand the key over again.
    used = true;
    target->Unlock(this);
  }
}

VP_DESCRIBE(Mind_Lock, Component) { VP_FIELDS(a, key, destroyDoor, onUnlocked); }

void Mind_Lock::Unlock(Ref<Mind_Key> newKey) {
  key = newKey;
  VPObject& object = *key->GetObject();
  object.DropMe();
  object.ungrabbable = true;
  if (object.rb) object.rb->SetKinematic(true);
  // Keeping the world pose avoids a jump, and from here an identity local rotation means lined up
  // with the lock.
  key->GetTransform()->SetParent(GetTransform(), Keep::WorldPose);
  GlobalCoroutineContainer::AddThread(C_Unlock(), this);
}

Routine Mind_Lock::C_Unlock() {
  Transform& keyT = *key->GetTransform();
  const Vec3 from = keyT.GetPosition();
  for (float t = 0.0f; t < 1.0f;) {
    // At 4 per second the slide lasts about a quarter of a second. The Min makes the last step
    // exactly 1, which seats the key fully.
    t = Math::Min(t + kSlideRate * Time::Delta(), 1.0f);
    // The seat is worked out anew each frame, so the key still lands in a lock that moves.
    keyT.SetPosition(
        Lerp(from, GetTransform()->GetPosition() + GetTransform()->GetForward() * kSeatDepth, t));
    keyT.SetLocalRotation(Lerp(keyT.GetLocalRotation(), Quat::Identity(), t));
    co_yield Wait::NextFrame();
  }
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kTurnPause, this);
  const Quat start = keyT.GetLocalRotation();
  const Quat turned = Quat::AngleAxis(kTurnAngle, Vec3::Forward());
  for (float t = 0.0f; t < 1.0f;) {
    t = Math::Min(t + kTurnRate * Time::Delta(), 1.0f);
    keyT.SetLocalRotation(Lerp(start, turned, t));
    co_yield Wait::NextFrame();
  }
  onUnlocked.Raise();
  if (a) a->SetTrigger(destroyDoor ? kHide : kOpen);
}

}  // namespace vp
