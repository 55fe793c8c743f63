/*
 * Ties components to the kernel. A change of the enabled flag goes through `Reconcile`, and
 * reports from the engine's systems go through `NotifyActive` to the matching hook. The default
 * bodies of the recurring hooks mark the component idle for that hook, and `Wants` reads the marks
 * back to tell whether a stay report still has a taker.
 */
#include "engine/scene/component.h"

#include <algorithm>

#include "engine/content/describe.h"
#include "engine/scene/component_hooks.h"
#include "engine/scene/kernel.h"

namespace vp {

VP_DESCRIBE(Component, Object) {
  VP_FIELDS(enabled);
  VP_OPERATIONS(SetEnabled);
}

const std::string& Component::GetName() const {
  // Static, since the name is returned by reference and must outlive the call.
  static const std::string kDetached = "(no object)";
  return sceneObject ? sceneObject->GetName() : kDetached;
}

std::string Component::GetLabel() const {
  return fmt::format("{} ({})", sceneObject ? sceneObject->GetPath() : GetName(), GetClassName());
}

void Component::SetEnabled(bool enable) {
  enabled = enable;
  Kernel::Reconcile(*this);
}

bool Component::IsActiveAndEnabled() const {
  const SceneObject* object = sceneObject.Get();
  // A dying component counts as inactive even while its own flag and its object still say
  // otherwise.
  return enabled && !isDying && object && object->IsActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
  return RoutineHandle::Start(std::move(routine), *this);
}

SceneObject& Component::GetSearchOrigin() const { return *sceneObject; }

// Reaching this body proves that the class does not override the hook, so a single call is enough
// to learn it. The same holds for the four defaults below.
void Component::EveryFrame() { Kernel::MarkIdle(*this, Kernel::kEveryFrame); }
void Component::EveryPhysicsStep() { Kernel::MarkIdle(*this, Kernel::kEveryPhysicsStep); }
void Component::AfterFrame() { Kernel::MarkIdle(*this, Kernel::kAfterFrame); }
void Component::WhenTriggerStayed(Collider&) { Kernel::MarkIdle(*this, Kernel::kTriggerStay); }
void Component::WhenCollisionStayed(const Collision&) {
  Kernel::MarkIdle(*this, Kernel::kCollisionStay);
}

namespace {

void NotifyActive(SceneObject& object, const char* name, FunctionRef<void(Component&)> hook) {
  Kernel::Notify(object, name, [&](Component& component) {
    // Asked anew for each component: if the first of three deactivates the object, the other two
    // miss this report.
    if (object.IsActiveInHierarchy()) hook(component);
  });
}

bool Wants(const SceneObject& object, Kernel::Hook hook) {
  return std::ranges::any_of(object.GetComponents(), [hook](Ref<Component> component) {
    // A woken component that has not had the hook yet is not idle, so a first report is built for
    // it. Of two components where one overrides the hook, that one keeps the answer true; where
    // neither does, it turns false after the first report.
    return component && component->HasWoken() && !Kernel::IsIdle(*component, hook);
  });
}

}  // namespace

void ComponentHooks::TriggerEntered(SceneObject& object, Collider& other) {
  NotifyActive(object, "WhenTriggerEntered", [&](Component& c) { c.WhenTriggerEntered(other); });
}

void ComponentHooks::TriggerStayed(SceneObject& object, Collider& other) {
  NotifyActive(object, "WhenTriggerStayed", [&](Component& c) { c.WhenTriggerStayed(other); });
}

void ComponentHooks::TriggerExited(SceneObject& object, Collider& other) {
  NotifyActive(object, "WhenTriggerExited", [&](Component& c) { c.WhenTriggerExited(other); });
}

void ComponentHooks::CollisionEntered(SceneObject& object, const Collision& collision) {
  NotifyActive(object, "WhenCollisionEntered",
               [&](Component& c) { c.WhenCollisionEntered(collision); });
}

void ComponentHooks::CollisionStayed(SceneObject& object, const Collision& collision) {
  NotifyActive(object, "WhenCollisionStayed",
               [&](Component& c) { c.WhenCollisionStayed(collision); });
}

void ComponentHooks::CollisionExited(SceneObject& object, const Collision& collision) {
  NotifyActive(object, "WhenCollisionExited",
               [&](Component& c) { c.WhenCollisionExited(collision); });
}

void ComponentHooks::ControllerHitCollider(SceneObject& object, const ControllerHit& hit) {
  NotifyActive(object, "WhenControllerHit", [&](Component& c) { c.WhenControllerHit(hit); });
}

void ComponentHooks::JointBroke(SceneObject& object, float force) {
  NotifyActive(object, "WhenJointBroke", [&](Component& c) { c.WhenJointBroke(force); });
}

void ComponentHooks::ParticlesUpdated(SceneObject& object) {
  NotifyActive(object, "WhenParticlesUpdated", [](Component& c) { c.WhenParticlesUpdated(); });
}

bool ComponentHooks::WantsTriggerStay(const SceneObject& object) {
  return Wants(object, Kernel::kTriggerStay);
}

bool ComponentHooks::WantsCollisionStay(const SceneObject& object) {
  return Wants(object, Kernel::kCollisionStay);
}

}  // namespace vp
