/*
 * Drives a two-part case from the base door's state changes and open amount. Waking stores the
 * rotations of the closed halves and bars the object from being grabbed. Each change shows the
 * halves at its start and hides them at its end, when either the object becomes grabbable or the
 * intact model returns.
 */
#include "game/objects/doors/object_case.h"

#include "engine/scene/prelude.h"
#include "game/objects/object/vp_object.h"

namespace vp {
namespace {

constexpr float kHalfOpenAngle = 90.0f;

}  // namespace

VP_DESCRIBE(ObjectCase, VPDoor) {
  VP_FIELDS(LinkedObject, IntactTransform, TopHalfTransform, BottomHalfTransform, rotAxis);
}

void ObjectCase::WhenWoken() {
  VPDoor::WhenWoken();
  LinkedObject->ungrabbable = true;
  defTopRot = TopHalfTransform->GetLocalRotation();
  defBottomRot = BottomHalfTransform->GetLocalRotation();
}

void ObjectCase::OnStateChangeStart(bool open) {
  VPDoor::OnStateChangeStart(open);
  if (open) {
    IntactTransform->GetSceneObject()->SetActive(false);
  } else {
    // The object leaves the hand as closing starts, not once the case has shut.
    LinkedObject->DropMe();
    LinkedObject->ungrabbable = true;
  }
  ShowHalves(true);
}

void ObjectCase::OnStateChangeComplete(bool open) {
  VPDoor::OnStateChangeComplete(open);
  ShowHalves(false);
  if (open) {
    LinkedObject->ungrabbable = false;
  } else {
    IntactTransform->GetSceneObject()->SetActive(true);
  }
}

void ObjectCase::SetOpenAmount(float amount) {
  VPDoor::SetOpenAmount(amount);
  const float angle = amount * kHalfOpenAngle;
  // Each turn starts from the stored rotation, so calls do not add up. At 0.5 the halves turn 45
  // degrees in opposite directions.
  BottomHalfTransform->SetLocalRotation(Quat::AngleAxis(angle, rotAxis) * defBottomRot);
  TopHalfTransform->SetLocalRotation(Quat::AngleAxis(angle, -rotAxis) * defTopRot);
}

void ObjectCase::ShowHalves(bool show) {
  TopHalfTransform->GetSceneObject()->SetActive(show);
  BottomHalfTransform->GetSceneObject()->SetActive(show);
}

}  // namespace vp
