/*
 * Stands in for a player's hand when grabbing a VPObject. The grab can come from a key, the
 * ToggleGrab operation or a caller of the IGrabber interface, and all end in Grab and Drop. A
 * separate handle transform marks where the object is held and becomes its child, while the
 * physics step is passed on to the held object.
 */
#include "game/devtools/rigs/debug_dummy_grabber.h"

#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/scene/prelude.h"
#include "game/devtools/visualizers/debug_transform_visualizer.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/scenes/vp_scene_manager.h"

namespace vp {

VP_DESCRIBE(DebugDummyGrabber, Component) {
  VP_FIELDS(handSide, bumpCollider, editorAssignedGrabTarget, debugGrabKeyCode,
            shouldJumpToObjectBeforeGrab, OnGrab, OnRelease);
  VP_OPERATIONS(ToggleGrab);
  VP_READOUT("isHolding", static_cast<bool>(self.grabbedObject));
}

namespace {

constexpr float kHandleAxisLength = 0.12f;
constexpr Vec3 kHandleHsvShift{0.1f, -0.2f, 0.4f};

}  // namespace

void DebugDummyGrabber::WhenWoken() {
  const VPTransform pose{GetTransform()->GetPosition(), GetTransform()->GetRotation()};
  const Ref<SceneObject> handle =
      VPSceneManager::CreateEmpty(*GetSceneObject(), "GrabHandle", nullptr, pose);
  grabHandle = handle->GetTransform();
  handle->AddComponent<DebugTransformVisualizer>()->ConfigureAsAxes(false, kHandleAxisLength,
                                                                    kHandleHsvShift);
  GrabberColliders.clear();
  if (bumpCollider) GrabberColliders.push_back(bumpCollider);
}

VPTransform DebugDummyGrabber::GetGrabAnchor() const {
  return {GetTransform()->GetPosition(), GetTransform()->GetRotation()};
}

// Read from the handle, which is a child of the object after a grab, so this anchor moves with the
// object and not with the grabber.
VPTransform DebugDummyGrabber::GetHeldObjectAnchor() const {
  return {grabHandle->GetPosition(), grabHandle->GetRotation()};
}

void DebugDummyGrabber::Grab(VPObject& obj, Vec3, bool) {
  Ref<GrabHandle> handle;
  // Comes before GrabInitialize because it also receives the handle passed there. The point is
  // worked out from the grabber's position before any jump.
  const Vec3 point = obj.GetGrabPointFromGrabberPoint(GetTransform()->GetPosition(), *this, handle);
  // When the object refuses, nothing has been changed yet: no jump, no held object and no event.
  if (!obj.GrabInitialize(*this, handle)) return;
  if (shouldJumpToObjectBeforeGrab) GetTransform()->SetPosition(obj.GetTransform()->GetPosition());
  grabbedObject = obj;
  grabHandle->SetPosition(point);
  grabHandle->SetRotation(GetTransform()->GetRotation());
  grabHandle->SetParent(obj.GetTransform());
  OnGrab.Raise(*this, grabbedObject);
}

// The object is told first, then grabbedObject is cleared, then the event is raised. Listeners
// therefore already see an empty grabber and get the object as an argument. With nothing held the
// event is still raised, with a null object.
void DebugDummyGrabber::Drop(bool) {
  const Ref<VPObject> released = grabbedObject;
  if (released) released->GrabRelease(*this);
  grabbedObject = nullptr;
  OnRelease.Raise(*this, released);
}

void DebugDummyGrabber::ExecuteCustomGrabLogic() { Fail("No custom grab logic!"); }

void DebugDummyGrabber::HandleTriggeredHapticThing(float) {
  Log::Info("TODO: Implement HandleTriggeredHapticThing on DebugDummyGrabber");
}

void DebugDummyGrabber::EveryPhysicsStep() {
  if (grabbedObject) grabbedObject->GrabFixedUpdate();
}

void DebugDummyGrabber::EveryFrame() {
  if (debugGrabKeyCode != Key::None && Input::WasKeyPressed(debugGrabKeyCode)) ToggleGrab();
}

void DebugDummyGrabber::ToggleGrab() {
  if (!grabbedObject) {
    if (editorAssignedGrabTarget) Grab(*editorAssignedGrabTarget, Vec3::Zero(), false);
  } else {
    Drop(false);
  }
}

}  // namespace vp
