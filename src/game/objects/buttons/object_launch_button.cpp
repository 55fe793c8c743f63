/*
 * A press of the button, or of J, starts a coroutine that waits a second and then hands each
 * launcher in turn a ball from the pool, 0.7 seconds apart. PickBall and AdvanceBall share one
 * cursor, so successive shots move round the pool, even when volleys overlap.
 */
#include "game/objects/buttons/object_launch_button.h"

#include "engine/input/input.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/core/components/toys/ball_launch.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/objects/buttons/object_button_real.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/scenes/vp_scene_manager.h"

namespace vp {
namespace {

// Seconds.
constexpr float kVolleyDelay = 1.0f;
constexpr float kLaunchInterval = 0.7f;

constexpr float kLostBelowHeight = -5.0f;
constexpr float kMaxIdleSpeed = 4.0f;

bool IsFree(Ref<VPObject> ball) {
  // The null test comes first because the others dereference the ball. An empty entry thus counts
  // as taken and is passed over.
  return ball && !ball->isInside && ball->GetTransform()->GetPosition().y >= kLostBelowHeight &&
         ball->FindComponent<RigidBody>()->GetVelocity().Length() <= kMaxIdleSpeed;
}

}  // namespace

VP_DESCRIBE(ObjectLaunchButton, Component) {
  VP_FIELDS(button, launchers, projectiles, ballTemplate);
  VP_OPERATIONS(OjectLaunch);
}

void ObjectLaunchButton::WhenEnabled() {
  button->OnButtonPress.Add(*this, &ObjectLaunchButton::OjectLaunch);
}

void ObjectLaunchButton::WhenDisabled() {
  if (button) button->OnButtonPress.RemoveAll(*this);
}

void ObjectLaunchButton::EveryFrame() {
  if (Input::WasKeyPressed(Key::J)) OjectLaunch();
}

void ObjectLaunchButton::OjectLaunch() { GlobalCoroutineContainer::AddThread(C_Volley(), this); }

Routine ObjectLaunchButton::C_Volley() {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kVolleyDelay, this);
  for (Ref<BallLaunch> launcher : launchers) {
    launcher->Launch(PickBall()->FindComponent<RigidBody>());
    // Moves past the ball just fired, so that the next pick starts its search at the one after it.
    AdvanceBall();
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kLaunchInterval, this);
  }
}

Ref<VPObject> ObjectLaunchButton::PickBall() {
  // One full round at most. An empty pool skips the loop, and with it the modulo by zero in
  // AdvanceBall.
  for (size_t projChecked = 0; projChecked < projectiles.size(); ++projChecked) {
    if (IsFree(projectiles[projIter])) return projectiles[projIter];
    AdvanceBall();
  }
  Log::Info("making new ball");
  const Ref<SceneObject> ball = VPSceneManager::Instantiate(
      *GetSceneObject(), ballTemplate->GetSceneObject(), VPSpaces::World);
  // The size before the append is the new ball's index: with 3 balls it is 3, and the next advance
  // gives 4 % 4 = 0.
  projIter = projectiles.size();
  return projectiles.emplace_back(ball->FindComponent<VPObject>());
}

}  // namespace vp
