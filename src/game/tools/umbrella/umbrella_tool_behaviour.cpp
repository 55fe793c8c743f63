/*
 * While held, the umbrella's body is kinematic and copies the grabber's pose, onto the rigid body
 * in each physics step and onto the transform in each frame. OnGrabInitialize has to run first,
 * since both updates read `currentGrabber`.
 */
#include "game/tools/umbrella/umbrella_tool_behaviour.h"

#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/objects/object/vp_object.h"
#include "game/tools/umbrella/umbrella_grab_tool.h"

namespace vp {

VP_DESCRIBE(UmbrellaToolBehaviour, VPObjectBehavior) { VP_FIELDS(grabTool); }

void UmbrellaToolBehaviour::OnGrabInitialize(IGrabber& newGrabber) {
  baseObj->rb->SetKinematic(true);
  if (!baseObj->grabbers.empty()) {
    // The hand comes from the first grabber in the object's list, not from `newGrabber`.
    grabTool->SetHapticsHandler(
        VPInput::HapticsHandlerForHand(baseObj->grabbers.front()->GetHandSide()));
  }
  currentGrabber = newGrabber;
}

void UmbrellaToolBehaviour::OnGrabRelease(IGrabber& /*releasingGrabber*/) {
  baseObj->rb->SetKinematic(false);
}

void UmbrellaToolBehaviour::OnGrabFixedUpdate() {
  VPTransform(*currentGrabber->GetMb()->GetTransform()).applyToRigidbody(*baseObj->rb);
}

void UmbrellaToolBehaviour::OnGrabUpdate() {
  EvenMoreExtensions::SetWorldFromWorld(*baseObj->GetTransform(),
                                        *currentGrabber->GetMb()->GetTransform());
}

}  // namespace vp
