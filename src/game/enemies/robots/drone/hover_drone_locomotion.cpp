/*
 * Steers the drone's rigid body toward a fixed point or a followed transform. Each AfterFrame()
 * measures the way to the target, stores the two check flags, and from them decides whether
 * UpdateForces() turns the body, also pushes it, or does nothing. Two factors weaken all this:
 * `workingForceLerp` for lasting load and `ragdollT` for passing limpness, and both feed the
 * drags. The hum follows the body's actual speed, whatever moves it.
 */
#include "game/enemies/robots/drone/hover_drone_locomotion.h"

#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/audio/limiters/vp_enemy_sound_event_pool.h"
#include "game/audio/vp_audio_emitter.h"
#include "game/audio/vp_audio_manager.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/time/vp_time_info.h"

namespace vp {

VP_DESCRIBE(HoverDroneLocomotion, Component) {
  VP_FIELDS(currentMovementType, maxForce, workingForceLerp, counterForce, reductionFactor, rb,
            tolerance);
  VP_READOUT("AtTargetLastCheck", self.AtTargetLastCheck);
  VP_READOUT("LookingAtTargetLastCheck", self.LookingAtTargetLastCheck);
}

namespace {

constexpr float kLookThreshold = 0.95f;           // dot of forward and the way to the target
constexpr float kLookThresholdRelaxRate = 0.05f;  // per second since the target was set
constexpr float kMinRotateSqrDistance = 0.5f;     // m²
constexpr float kMaxAngularChangePerCall = 3.0f;  // before `workingForceLerp`
constexpr float kRotationDriveRagdollT = 0.7f;
constexpr float kBrakeDistancePad = 0.1f;  // metres
constexpr float kMinDeltaTime = 0.0001f;   // seconds
constexpr float kLimpDrag = 0.5f;
constexpr float kGravityBelowWorkingForce = 0.35f;
constexpr float kMinMassDivisor = 0.2f;
constexpr float kRagdollRecovery = 1.0f;  // seconds
// m/s of the body for the hum.
constexpr float kHumStartSpeed = 1.25f;
constexpr float kHumStopSpeed = 0.75f;

}  // namespace

// The drone starts out with its own position as target, so it stays put until given another. The
// mass is kept because SetWorkingForceLerp() scales from it; scaling the current mass would
// compound with every call.
void HoverDroneLocomotion::WhenWoken() {
  worldSpaceTargetPosition = GetTransform()->GetPosition();
  rb->SetDrag(GetNormalDrag());
  rb->SetAngularDrag(GetNormalAngularDrag());
  initialRbMass = rb->GetMass();
}

void HoverDroneLocomotion::SetTargetWorldSpace(Vec3 position) {
  worldSpaceTargetPosition = position;
  targetTransform = nullptr;
  targetTransformOffset = Vec3::Zero();
  // Cleared so that nobody reads the old target's results before the next AfterFrame(). The new
  // time also puts the facing threshold back to its strictest.
  LookingAtTargetLastCheck = false;
  AtTargetLastCheck = false;
  timeNewTarget = Time::Now();
}

void HoverDroneLocomotion::SetTargetTransformAndOffset(Ref<Transform> target, Vec3 offset) {
  targetTransform = target;
  targetTransformOffset = offset;
  LookingAtTargetLastCheck = false;
  AtTargetLastCheck = false;
  timeNewTarget = Time::Now();
}

// Falls back to the last fixed point when there is no transform. Only yaw turns the offset, so a
// target that pitches or rolls does not swing it; an offset of (0, 2, 0) stays 2 m above.
Vec3 HoverDroneLocomotion::GetTargetPosition() const {
  if (!targetTransform) return worldSpaceTargetPosition;
  const float yaw = targetTransform->GetEuler().y;
  return targetTransform->GetPosition() + Quat::AngleAxis(yaw, Vec3::Up()) * targetTransformOffset;
}

bool HoverDroneLocomotion::AtTarget(Vec3 toTarget) const {
  return toTarget.LengthSquared() <= tolerance * tolerance;
}

bool HoverDroneLocomotion::LookingAtTarget(Vec3 toTarget) const {
  // The demand loosens with time so a drone that cannot quite line up still gets to move: 0.95,
  // about 18 degrees, at first, and 0.70, about 46 degrees, after 5 seconds.
  const float threshold = kLookThreshold - kLookThresholdRelaxRate * GetTimeLookingAtTarget();
  return Dot(GetTransform()->GetForward(), toTarget.Normalized()) > threshold;
}

// Returns a squared distance less 0.5, not a length. A negative result means the target is nearer
// than about 0.71 m, too close to turn toward.
float HoverDroneLocomotion::MinDistanceRequiredToRotate(Vec3 toTarget) const {
  return toTarget.LengthSquared() - kMinRotateSqrDistance;
}

float HoverDroneLocomotion::GetTimeLookingAtTarget() const { return Time::Now() - timeNewTarget; }

void HoverDroneLocomotion::AfterFrame() {
  const Vec3 toTarget = GetTargetPosition() - rb->GetPosition();
  AtTargetLastCheck = AtTarget(toTarget);
  LookingAtTargetLastCheck = LookingAtTarget(toTarget);
  // Turning comes before pushing, because the push goes along the drone's facing. Once it both
  // faces and has reached the target no force is applied, and drag alone slows it.
  if (!LookingAtTargetLastCheck) {
    UpdateForces(/*position=*/false, /*rotation=*/true, toTarget);
  } else if (!AtTargetLastCheck) {
    UpdateForces(currentMovementType == MovementType::PositionAndRotation, true, toTarget);
  }
  UpdateMovementHum();
}

void HoverDroneLocomotion::UpdateForces(bool position, bool rotation, Vec3 toTarget) {
  // A zero vector has no direction to look along, so neither turn nor push can be computed.
  if (toTarget.LengthSquared() <= 1e-5f * 1e-5f) {
    Log::Info("ZewroLengthTarget)");
    return;
  }
  if (rotation && MinDistanceRequiredToRotate(toTarget) >= 0.0f) {
    const Quat q = Quat::LookRotation(toTarget) * rb->GetRotation().Inverse();
    float angle = 0.0f;
    Vec3 axis;
    q.ToAngleAxis(angle, axis);
    // Takes the shorter way round: 270 degrees becomes -90.
    if (angle > 180.0f) angle -= 360.0f;
    // The turn waits until a limp drone has mostly recovered, whereas the push below fades in with
    // `ragdollT` from the start.
    if (angle != 0.0f && ragdollT > kRotationDriveRagdollT) {
      rb->SetAngularVelocity(MoveTowards(rb->GetAngularVelocity(), axis * angle,
                                         kMaxAngularChangePerCall * workingForceLerp));
    }
    // Keeps the body's own speed limit from clipping the velocity set above.
    rb->SetMaxAngularSpeed(Math::kMaxFloat);
  }
  if (position) {
    const float d = toTarget.Length();
    // The floor avoids dividing by zero in a frame with no elapsed time.
    const float dt = Math::Max(Time::Delta(), kMinDeltaTime);
    const Vec3 velocity = rb->GetVelocity();
    const float limit = maxForce * workingForceLerp;
    // Asks for the speed that would cover the distance in one frame, so the limit usually decides:
    // 10 m at 0.02 s wants 500 m/s, and from rest 450 is clamped to 90.
    const Vec3 drive =
        ClampLength((GetTransform()->GetForward() * d / dt - velocity) * reductionFactor, limit);
    // Braking grows as the target nears: at 10 m/s it is 0.2 from 9.9 m away but 10 from 0.1 m.
    // The pad keeps the divisor above zero.
    const Vec3 brake = ClampLength(velocity * (-counterForce / (d + kBrakeDistancePad)), limit);
    rb->AddForce(Lerp(Vec3::Zero(), drive + brake, ragdollT));
  }
}

void HoverDroneLocomotion::UpdateMovementHum() {
  const float speed = rb->GetVelocity().Length();
  auto& sounds = *VPGlobals::I->audioManager->enemySoundPool;
  // Separate start and stop speeds keep the hum from stuttering when the drone hovers around one
  // value. Pitch rises from 0.8 at rest to 1.2 at 10 m/s, with 1.0 at 5.
  if (speed > kHumStopSpeed) {
    if (movementLoopEmitter) {
      movementLoopEmitter->GetBackingData().pitch =
          Math::Lerp(0.8f, 1.2f, Math::Clamp01(0.1f * speed));
    } else if (speed > kHumStartSpeed && movementLoopHandle == -1) {
      // A hum whose emitter went back to its pool, or was taken for another sound, starts again
      // only after the drone has slowed down.
      movementLoopEmitter = sounds.TryPlayLoopSfx(EnemySoundType::HoverDroneMovement,
                                                  movementLoopHandle, GetTransform());
    }
  } else if (movementLoopEmitter || movementLoopHandle != -1) {
    StopMovementHum();
  }
}

void HoverDroneLocomotion::StopMovementHum() {
  // A handle whose emitter went back to the pool may name another drone's hum by now.
  if (movementLoopEmitter) {
    VPGlobals::I->audioManager->enemySoundPool->StopLoopSfx(EnemySoundType::HoverDroneMovement,
                                                            movementLoopHandle);
  }
  movementLoopHandle = -1;
  movementLoopEmitter = nullptr;
}

void HoverDroneLocomotion::WhenDisabled() {
  // A handle of -1 means no hum was started. On quitting, the audio globals are not touched at
  // all.
  if (VPTimeInfo::HasApplicationQuit() || movementLoopHandle == -1) return;
  if (VPGlobals::I && VPGlobals::I->audioManager) StopMovementHum();
  movementLoopEmitter = nullptr;
}

// Blends from 0.5 for both drags when limp to the normal values at 1, so a limp drone coasts and
// falls more freely.
void HoverDroneLocomotion::SetDrags(float t) {
  rb->SetDrag(Math::Lerp(kLimpDrag, GetNormalDrag(), t));
  rb->SetAngularDrag(Math::Lerp(kLimpDrag, GetNormalAngularDrag(), t));
}

void HoverDroneLocomotion::SetWorkingForceLerp(float w) {
  // Stored first, since SetDrags() reads it through the normal drags.
  workingForceLerp = w;
  SetDrags(ragdollT);
  // Half force doubles the mass; below 0.2 it stays at five times the initial mass, which also
  // avoids dividing by zero.
  rb->SetMass(initialRbMass / Math::Max(kMinMassDivisor, w));
  rb->SetUseGravity(w < kGravityBelowWorkingForce);
}

void HoverDroneLocomotion::SetRagdoll(float duration) {
  // The routine includes the recovery, so a call during that second is ignored too and does not
  // prolong the limpness.
  if (ZoExtensions::IsNonNullAndRunning(ragdollRoutine)) return;
  ragdollRoutine = GlobalCoroutineContainer::AddThread(C_Ragdoll(duration), this);
}

Routine HoverDroneLocomotion::C_Ragdoll(float duration) {
  ragdollT = 0.0f;
  SetDrags(0.0f);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(duration, this);
  co_yield ZoExtensions::zoTween(
      this,
      [this](float t) {
        ragdollT = t;
        SetDrags(t);
      },
      kRagdollRecovery);
  ragdollRoutine = {};
}

void HoverDroneLocomotion::DoReset() {
  ragdollRoutine.StopIfActive();
  ragdollRoutine = {};
  rb->SetDrag(GetNormalDrag());
  rb->SetAngularDrag(GetNormalAngularDrag());
  // Needed because a routine stopped midway would otherwise leave the drone limp or half driven
  // for good.
  ragdollT = 1.0f;
}

}  // namespace vp
