#include "game/vehicles/mind/mind_pong.h"

#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"

namespace vp {
namespace {

constexpr float kHideTime = 0.5f;   // seconds
constexpr float kHideSpeed = 2.0f;  // metres a second along the button's up

}  // namespace

VP_DESCRIBE(Mind_PongButton, Component) {
  VP_FIELDS(noteType, notePrompt);
  VP_OPERATIONS(Trigger);
}

void Mind_PongButton::WhenWoken() { startPos = GetTransform()->GetLocalPosition(); }

void Mind_PongButton::Trigger() {
  // TODO(vehicles/mind): the lane's answer to the strike, a note back up it or a miss.
  noteHit = true;
}

void Mind_PongButton::Hide(bool hide) {
  hideRoutine = GlobalCoroutineContainer::AddThread(C_Hide(hide), this);
}

Routine Mind_PongButton::C_Hide(bool hide) {
  const float direction = hide ? -1.0f : 1.0f;
  for (float timer = 0.0f; timer < kHideTime; timer += Time::Delta()) {
    Transform& transform = *GetTransform();
    transform.SetLocalPosition(transform.GetLocalPosition() +
                               transform.GetLocalRotation() * Vec3::Up() *
                                   (direction * kHideSpeed * Time::Delta()));
    co_yield Wait::NextFrame();
  }
}

VP_DESCRIBE(Mind_Pong, Component) { VP_FIELDS(buttons, noteSpeeds); }

void Mind_Pong::WhenWoken() {
  instance = this;
  if (!buttons) return;
  int noteType = 0;
  for (const Ref<Transform>& child : buttons->GetChildren()) {
    if (const Ref<Mind_PongButton> button =
            child->GetSceneObject()->FindComponent<Mind_PongButton>()) {
      button->noteType = noteType++;
      buttonScripts.push_back(button);
    }
  }
}

void Mind_Pong::WhenDestroyed() {
  if (instance == this) instance = nullptr;
}

void Mind_Pong::Step() {
  // TODO(vehicles/mind): drag the player anchor after the first lane's centre, and send a note
  // down a random lane every one to two seconds.
}

void Mind_Pong::Hide(bool hide) {
  for (const Ref<Mind_PongButton>& button : buttonScripts) button->Hide(hide);
}

}  // namespace vp
