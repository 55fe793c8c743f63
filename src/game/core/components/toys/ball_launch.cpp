/*
 * Runs a launch as one routine: open the hatch, wait, fire, wait, close. Opening and closing only
 * set a target rotation, toward which EveryFrame turns the lid. The same open flag decides whether
 * the trigger swallows a ball that enters.
 */
#include "game/core/components/toys/ball_launch.h"

#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/audio/legacy/deprecated_audio.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/objects/buttons/object_launch_button.h"
#include "game/objects/object/vp_object.h"

namespace vp {
namespace {

constexpr float kOpenAngle = 90.0f;
constexpr float kHatchTolerance = 0.5f;  // degrees
constexpr float kHatchRate = 10.0f;
// Seconds.
constexpr float kOpeningWait = 0.3f;
constexpr float kClosingWait = 2.3f;

}  // namespace

VP_DESCRIBE(BallLaunch, Component) {
  VP_FIELDS(launchTransform, launchPower, hatch, openSound, closeSound, fireSound, button);
  VP_OPERATIONS(Launch, SetOpen);
}

void BallLaunch::SetOpen(bool isOpen) {
  open = isOpen;
  targetRotation = Quat::AngleAxis(open ? kOpenAngle : 0.0f, Vec3::Right());
}

void BallLaunch::EveryFrame() {
  Transform& lid = *hatch->GetTransform();
  if (Angle(lid.GetLocalRotation(), targetRotation) <= kHatchTolerance) return;
  // Each frame covers a share of the angle that is left, so the lid slows as it arrives. At 0.02 s
  // a frame the share is 0.2: 90 degrees to go become 72, then 57.6.
  lid.SetLocalRotation(Slerp(lid.GetLocalRotation(), targetRotation, Time::Delta() * kHatchRate));
}

void BallLaunch::Launch(Ref<RigidBody> projectile) {
  // Otherwise the old routine would close the hatch in the middle of the new launch.
  launchThread.StopIfActive();
  currProjectile = projectile;
  launchThread = GlobalCoroutineContainer::AddThread(C_Launch(projectile), this);
}

void BallLaunch::MoveHatch(bool toOpen) {
  if (open == toOpen) return;
  SetOpen(toOpen);
  if (const auto sound = toOpen ? openSound : closeSound) sound->Play();
}

Routine BallLaunch::C_Launch(Ref<RigidBody> projectile) {
  MoveHatch(true);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kOpeningWait, this);

  if (fireSound) fireSound->Play();
  projectile->GetTransform()->SetPosition(launchTransform->GetPosition());
  projectile->GetSceneObject()->SetActive(true);
  projectile->SetKinematic(false);
  projectile->SetVelocity({});
  projectile->SetAngularVelocity({});
  // The factor of mass makes launchPower a speed: 5 with a mass of 0.2 is an impulse of 1, hence 5
  // m/s.
  projectile->AddForce(Vec3::Up() * launchPower * projectile->GetMass(), ForceKind::Impulse);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kClosingWait, this);

  MoveHatch(false);
  co_yield Wait::NextFrame();
}

void BallLaunch::WhenTriggerEntered(Collider& other) {
  const Ref<VPObject> ball = VPObject::TryGetObjectByCollider(other);
  // Tested on entry alone, so a ball that is already inside when the hatch opens is not swallowed.
  if (ball && open && !ball->isGrabbed && std::ranges::count(button->projectiles, ball)) {
    other.GetSceneObject()->SetActive(false);
  }
}

}  // namespace vp
