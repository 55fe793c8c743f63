/*
 * Passes a press of its ObjectButtonReal on as OnButtonPushed and a buzz while canPress holds, and
 * can also act out a press by moving that button itself. It listens only while enabled.
 */
#include "game/objects/buttons/new_vude_button.h"

#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/routines/tweens.h"
#include "game/objects/buttons/object_button_real.h"

namespace vp {
namespace {

constexpr float kScriptedPressSeconds = 0.5f;
constexpr float kScriptedPressDepth = 0.3f;

}  // namespace

VP_DESCRIBE(NewVudeButton, Component) {
  VP_FIELDS(OnButtonPushed, button, buzzerSFX, myCol, collidersToIgonore, canPress);
  VP_OPERATIONS(SetCanPress, NonPlayerButtonPush, ButtonPressed);
}

void NewVudeButton::WhenEnabled() {
  if (button) button->OnButtonPress.Add(*this, &NewVudeButton::ButtonPressed);
  for (Ref<Collider> other : collidersToIgonore) Physics::IgnoreCollision(*myCol, *other);
}

void NewVudeButton::WhenDisabled() {
  // Without this, each enabling would add the handler once more, and one press would raise the
  // event several times.
  if (button) button->OnButtonPress.RemoveAll(*this);
}

void NewVudeButton::ButtonPressed() {
  if (!canPress) return;
  OnButtonPushed.Raise();
  buzzerSFX->PlayOnSelf();
}

RoutineHandle NewVudeButton::NonPlayerButtonPush() {
  canPress = false;
  return GlobalCoroutineContainer::AddThread(NonPlayerButtonAnim(kScriptedPressSeconds), this);
}

Routine NewVudeButton::NonPlayerButtonAnim(float animTime) {
  buzzerSFX->PlayOnSelf();
  // While active, the button would force its cap back into its own range of travel, so it stays
  // inactive until both strokes are done.
  button->SetButtonActive(false);
  const Vec3 start = button->GetTransform()->GetPosition();
  // Each stroke gets half the time: 0.25 s down along the world's vertical, whatever the button's
  // own axis, and 0.25 s back.
  co_yield MoveButton(start - Vec3::Up() * kScriptedPressDepth, animTime / 2.0f);
  co_yield MoveButton(start, animTime / 2.0f);
  button->SetButtonActive(true);
  co_yield Wait::NextFrame();
}

RoutineHandle NewVudeButton::MoveButton(Vec3 to, float seconds) {
  const Ref<Transform> cap = button->GetTransform();
  const Vec3 from = cap->GetPosition();
  return ZoExtensions::zoTween(
      this, [cap, from, to](float t) { cap->SetPosition(Lerp(from, to, t)); }, seconds);
}

}  // namespace vp
