/*
 * Moves a panel button in and out with two timed routines and swaps its material to show its
 * state. A grab or a knock starts the press, which tells the door once the button is fully in.
 * Press and reset share one routine handle: a press gives way to whichever is running, while a
 * reset stops it and takes over.
 */
#include "game/chapters/topiary/crabs/crab_puzzle_button.h"

#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/topiary/crabs/crab_door_controller.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/objects/object/vp_object.h"
#include "game/render/materials/vp_material_manager.h"
#include "game/tools/framework/vp_tool.h"

namespace vp {

VP_DESCRIBE(CrabPuzzleButton, VPObjectBehavior) {
  VP_FIELDS(buttonNumber, crabDoor, pressDir, renderer, successMat, inactiveMat, activeMat, failMat,
            successSFX, failSFX);
  VP_OPERATIONS(PressButton, ResetButton, SetColorSuccess, SetColorFail, ActiveVisual);
}

// The rest position is taken here, before any press, because PlaceAt measures both ends of the
// travel from it.
void CrabPuzzleButton::OnAwake(VPObject& object) {
  VPObjectBehavior::OnAwake(object);
  startLocalPos = GetTransform()->GetLocalPosition();
}

void CrabPuzzleButton::OnGrabInitialize(IGrabber& /*newGrabber*/) {
  PressButton();
  // The grab counts as a push and nothing more, so the button is let go at once.
  GetBaseObjSafe()->DropMe();
}

void CrabPuzzleButton::OnCollisionEntered(const Collision& collision) {
  if (!collision.collider) return;
  // The collider may sit on a child of the tool or object, hence the search through its parents.
  if (collision.collider->FindInParents<VPTool>() ||
      collision.collider->FindInParents<VPObject>()) {
    PressButton();
  }
}

// Zero is the rest position and one is fully in. The clamp lets both routines overshoot by part of
// a frame and still end exactly on an end position.
void CrabPuzzleButton::PlaceAt(float timer) {
  GetTransform()->SetLocalPosition(
      Lerp(startLocalPos, startLocalPos + pressDir * pressDist, Math::Clamp01(timer)));
}

void CrabPuzzleButton::SetMaterial(const Ref<Material>& material) {
  if (renderer) VPMaterialManager::SetBaseMaterial(renderer, material);
}

void CrabPuzzleButton::PressButton() {
  // The handle also holds a running reset, so a push during the way back out is ignored.
  if (pressRoutine.IsActive()) return;
  pressRoutine = GlobalCoroutineContainer::AddThread(C_Press(), this);
}

Routine CrabPuzzleButton::C_Press() {
  float timer = 0.0f;
  while (true) {
    timer += Time::Delta() / pressTime;
    PlaceAt(timer);
    // Tested after placing, so the last pass puts the button at full depth. With frames of 0.03 s
    // the timer goes 0.3, 0.6, 0.9, 1.2, and 1.2 is clamped to 1.
    if (timer > 1.0f) break;
    co_yield Wait::NextFrame();
  }
  crabDoor->OnButtonPush(this);
}

void CrabPuzzleButton::ResetButton() {
  // A press still under way must end first, or both routines would write the position each frame
  // and the press would still report to the door.
  pressRoutine.StopIfActive();
  pressRoutine = GlobalCoroutineContainer::AddThread(C_Reset(), this);
}

Routine CrabPuzzleButton::C_Reset() {
  float timer = 1.0f;
  while (true) {
    timer -= Time::Delta() / pressTime;
    PlaceAt(timer);
    if (timer < 0.0f) break;
    co_yield Wait::NextFrame();
  }
  // The success or fail material stays on during the way out and changes once the button is back
  // at rest.
  SetMaterial(inactiveMat);
}

void CrabPuzzleButton::SetColorSuccess() {
  isSuccess = true;
  if (successSFX) successSFX->PlayOnSelf();
  SetMaterial(successMat);
}

void CrabPuzzleButton::SetColorFail() {
  isSuccess = false;
  if (failSFX) failSFX->PlayOnSelf();
  SetMaterial(failMat);
}

void CrabPuzzleButton::ActiveVisual() { SetMaterial(activeMat); }

}  // namespace vp
