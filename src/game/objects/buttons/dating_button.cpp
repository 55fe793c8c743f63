/*
 * Runs one press at a time for a buzzer whose cap is moved by code. The trigger and On2dPress ask
 * for a press with the event, the other two calls for one without, and TryPush drops them all
 * while noPress is set or a press is under way. C_Push sounds the buzzer, moves the cap down and
 * up, and rests before it lets the next press in.
 */
#include "game/objects/buttons/dating_button.h"

#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/characters/razoze/razoze.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/objects/hands/mind_hand_tool.h"
#include "game/objects/object/vp_object.h"
#include "game/render/materials/vp_material_manager.h"

namespace vp {
namespace {

constexpr float kTravel = 1.0f;  // metres, straight down
constexpr float kStrokesPerSecond = 2.0f;
constexpr float kRestSeconds = 0.5f;

bool CanPushButton(const Collider& collider) {
  if (const Ref<RigidBody> body = collider.GetBody()) {
    const Ref<VPObject> object = body->FindComponent<VPObject>();
    // An object counts only while a player holds it, so a loose one that falls in does not press.
    if (body->FindComponent<MindHandTool>() || (object && object->IsGrabbedByPlayer())) return true;
  }
  return collider.FindInParents<Razoze>() != nullptr;
}

}  // namespace

VP_DESCRIBE(DatingButton, Component) {
  VP_FIELDS(r, button, onButtonPressPlayer, noPress, buzzerSound, myCol, collidersToIgnore);
  VP_OPERATIONS(DateButtonPush, RazozeButtonPush, On2dPress);
}

void DatingButton::WhenStarted() {
  matInst = VPMaterialManager::AssignMaterialInstance(r);
  VPMaterialManager::SetBaseMaterialColor(matInst, "_Emissive", Color::Red());
  _myCollider = FindComponent<Collider>();
  for (Ref<Collider> other : collidersToIgnore) Physics::IgnoreCollision(*myCol, *other);
}

const std::vector<Ref<Renderer>>& DatingButton::GetRenderers() {
  if (!_cachedRenderers) _cachedRenderers = FindAllInChildren<Renderer>();
  return *_cachedRenderers;
}

void DatingButton::WhenTriggerEntered(Collider& other) {
  if (CanPushButton(other)) TryPush(true);
}

void DatingButton::TryPush(bool byPlayer) {
  if (noPress || pushingbutton) return;
  // Set before the routine starts, so that a hand with several colliders presses once.
  pushingbutton = true;
  GlobalCoroutineContainer::AddThread(C_Push(byPlayer), this);
}

Routine DatingButton::C_Push(bool byPlayer) {
  buzzerSound->PlayOnSelf();
  const Vec3 startPos = button->GetPosition();
  if (byPlayer) onButtonPressPlayer.Raise();
  const Vec3 bottom = startPos - Vec3::Up() * kTravel;
  co_yield C_MoveCap(startPos, bottom);
  co_yield C_MoveCap(bottom, startPos);
  // C_MoveCap ends once t reaches 1 without drawing that end: at 60 frames a second its last step
  // is near 29/30, about 3 cm short. This closes the gap and keeps the cap from drifting over many
  // presses.
  button->SetPosition(startPos);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kRestSeconds, this);
  pushingbutton = false;
}

Routine DatingButton::C_MoveCap(Vec3 from, Vec3 to) {
  for (float t = 0.0f; t < 1.0f;) {
    button->SetPosition(Lerp(from, to, t));
    t += kStrokesPerSecond * Time::Delta();
    co_yield Wait::NextFrame();
  }
}

}  // namespace vp
