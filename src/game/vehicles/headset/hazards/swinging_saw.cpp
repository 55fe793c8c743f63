/*
 * Moves a saw back and forth between two ends, by angle or by position, and handles what touches
 * it. A timer runs from 0 to 1 for each half cycle, and a direction flag flips at its end. A laser
 * hit hands the body over to physics and ends the scripted movement for good.
 */
#include "game/vehicles/headset/hazards/swinging_saw.h"

#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/vehicles/headset/flight/headset_lazer.h"
#include "game/vehicles/headset/flight/pilotable_headset.h"
#include "game/vehicles/headset/hazards/pilotable_headset_manager.h"

namespace vp {

VP_DESCRIBE(SwingingSawSettings) { VP_FIELDS(minAngle, maxAngle, speed); }
VP_DESCRIBE(UpDownSawSettings) { VP_FIELDS(upTargetLocalPos, speed, curve); }

VP_DESCRIBE(SwingingSaw, Component) {
  VP_FIELDS(rb, randomizeStartTime, movementRoot, type, swingSettings, upDownSettings);
}

void SwingingSaw::WhenWoken() {
  if (movementRoot) startMovementRootLocalPos = movementRoot->GetLocalPosition();
  // Starts the saw part of the way through its first half cycle, so that neighbours need not move
  // in step.
  if (randomizeStartTime) timer = Random::Range(0.0f, 1.0f);
}

void SwingingSaw::EveryFrame() {
  if (dead) return;
  const float dt = Time::Delta();
  if (type == SawType::UpDown) {
    UpdateUpDown(dt);
  } else {
    UpdateSwinging(dt);
  }
}

bool SwingingSaw::Advance(float dt, float secondsPerHalf) {
  // The setting called speed is a duration, so a larger value moves the saw more slowly. At 3.5
  // seconds a half, a frame of 0.035 seconds adds 0.01.
  timer += dt / secondsPerHalf;
  if (timer < 1.0f) return false;
  // Any overshoot past 1 is dropped, so each half starts exactly at its end point.
  timer = 0.0f;
  return true;
}

void SwingingSaw::UpdateUpDown(float dt) {
  const Vec3 up = upDownSettings.upTargetLocalPos;
  const Vec3 start = startMovementRootLocalPos;
  // Flipping the flag swaps the two ends while the timer returns to 0, so the new half starts
  // where the last one stopped.
  movementRoot->SetLocalPosition(goingUp ? Lerp(start, up, timer) : Lerp(up, start, timer));
  if (Advance(dt, upDownSettings.speed)) goingUp = !goingUp;
  rb->MovePosition(GetTransform()->GetPosition());
}

void SwingingSaw::UpdateSwinging(float dt) {
  const float a = swingingPositive ? swingSettings.minAngle : swingSettings.maxAngle;
  const float b = swingingPositive ? swingSettings.maxAngle : swingSettings.minAngle;
  GetTransform()->SetRotation(Quat::Euler(0.0f, 0.0f, Math::Lerp(a, b, timer)));
  if (Advance(dt, swingSettings.speed)) swingingPositive = !swingingPositive;
  rb->MoveRotation(GetTransform()->GetRotation());
}

void SwingingSaw::WhenTriggerEntered(Collider& other) {
  const Ref<RigidBody> body = other.GetBody();
  if (!body) return;
  // Tested whether or not the saw is dead, so a fallen one still resets the headset.
  if (body->FindComponent<PilotableHeadset>()) PilotableHeadsetManager::ResetHeadset();
  if (body->FindComponent<HeadsetLazer>()) {
    // Gravity and a non-kinematic body let it fall; the dead flag stops EveryFrame from writing
    // the pose over the physics.
    rb->SetUseGravity(true);
    rb->SetKinematic(false);
    dead = true;
  }
}

}  // namespace vp
