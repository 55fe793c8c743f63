/*
 * Supplies what does not depend on the kind of control: the cursor, the switch for headset
 * rendering, the hand and head transforms, and the choice of a name between two hands.
 */
#include "game/shell/input/flat_screen/flat_screen_input.h"

#include "engine/input/input.h"
#include "engine/scene/prelude.h"
#include "engine/xr/headset.h"
#include "game/core/math/vp_transform.h"

namespace vp {

VP_DESCRIBE(FlatScreenInput, VPInput) {}

// Empty only when neither hand has a control for the action.
std::string FlatScreenInput::NameOfEitherHand(Intent action, Hand first) const {
  const std::string name = NameOf(action, first);
  return name.empty() ? NameOf(action, first == Hand::left ? Hand::right : Hand::left) : name;
}

void FlatScreenInput::TurnHeadsetRenderingOff() {
  Headset::Get().settings.isRenderingEnabled = false;
}

void FlatScreenInput::CaptureCursor() {
  Input::SetCursorLocked(true);
  Input::SetCursorVisible(false);
}

void FlatScreenInput::FreeCursor(bool isFree) {
  if (!isFree) {
    CaptureCursor();
    return;
  }
  Input::SetCursorLocked(false);
  Input::SetCursorVisible(true);
}

Ref<Transform> FlatScreenInput::Internal_GetHandTransform(Hand hand) {
  return hand == Hand::left ? leftHand : rightHand;
}

// The camera must be set before this is called. Its pose is read anew each time, so the result
// follows the view.
VPTransform FlatScreenInput::Internal_GetHeadTransformInTrackingSpace() {
  return VPTransform(_trackingSpaceCamera->GetPosition(), _trackingSpaceCamera->GetRotation());
}

}  // namespace vp
