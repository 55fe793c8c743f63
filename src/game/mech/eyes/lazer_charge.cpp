/*
 * Stages a charge and, if wanted, the shot that follows it. A tween moves a spark along a spline
 * and lights a glow in the eye from halfway; then the spark goes back to the start and the iris
 * may be told to fire. The stages run in one coroutine, and the events are raised from it in step,
 * so listeners can follow the shot without timing it themselves.
 */
#include "game/mech/eyes/lazer_charge.h"

#include "engine/input/input.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/mech/eyes/mech_iris.h"
#include "game/mech/hub/vp_mech.h"
#include "game/render/particles/vp_particle_manager.h"
#include "game/rooms/splines/bezier_point.h"
#include "game/rooms/splines/bezier_spline.h"
#include "game/shell/globals/vp_globals.h"

namespace vp {
namespace {

using Effect = std::shared_ptr<ParticleFXInstance>;

constexpr float kEyeGlowsFrom = 0.5f;  // along the path
constexpr float kPauseWithoutLaser = 0.5f;
constexpr float kCoolDownSeconds = 1.0f;

}  // namespace

VP_DESCRIBE(LazerCharge, Component) {
  VP_FIELDS(movementChageSpeed, chargeTime, objectToMove, path, insideCenterEye, includeLaser,
            laserTarget, laserSeconds, StartCharge, EndCharge, EndOfLaser);
  VP_OPERATIONS(StartLaserCharge, LaserCompleted);
}

void LazerCharge::WhenStarted() {
  Log::Info("awake laser ");
  // Must come before ReturnSpark, which moves this object.
  if (!objectToMove) objectToMove = GetTransform();
  ReturnSpark();
}

void LazerCharge::EveryFrame() {
  if (!Input::WasKeyPressed(Key::Digit5)) return;
  Log::Info("pressed button");
  StartLaserCharge();
}

void LazerCharge::StartLaserCharge() {
  GlobalCoroutineContainer::AddThread(LazerChargeMovement(chargeTime, movementChageSpeed), this);
}

Routine LazerCharge::LazerChargeMovement(float duration, float lead) {
  const auto play = [this](ParticleTypes type, Ref<Transform> at) {
    return VPParticleManager::PlayParticle(this, type, at, VPSpaces::MechInterior);
  };
  const Effect spark = play(ParticleTypes::ChargeParticle, objectToMove);
  StartCharge.Raise();

  // The tween's callback holds copies of what it captures. This shared slot lets the routine below
  // see the effect that the callback stored.
  const auto eyeGlow = std::make_shared<Effect>();
  const auto advance = [=, this](float progress) {
    // The slot also serves as a flag: once it is filled, later frames past halfway do not start a
    // second glow.
    if (PlaceSpark(progress, lead) > kEyeGlowsFrom && !*eyeGlow) {
      *eyeGlow = play(ParticleTypes::ElectricEyeCharge, insideCenterEye);
    }
  };
  co_yield ZoExtensions::zoTween(this, advance, duration);
  VPParticleManager::StopParticle(spark);
  ReturnSpark();
  EndCharge.Raise();

  // EndOfLaser is raised only by way of this branch; without a laser there is just a pause.
  if (includeLaser && laserTarget) {
    // The callback holds a reference and tests it, because the beam may arrive after this
    // component is gone.
    co_yield VPGlobals::GetMech()->iris->LazerTarget(laserTarget->GetPosition(), laserSeconds,
                                                     [self = Ref<LazerCharge>(this)] {
                                                       if (self) self->LaserCompleted();
                                                     });
  } else {
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kPauseWithoutLaser, this);
  }
  // The glow outlasts the shot by this cool-down.
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kCoolDownSeconds, this);
  VPParticleManager::StopParticle(*eyeGlow);
}

// The spline may move progress on by the lead, so the tangent and the answer belong to the place
// reached, not to the one passed in.
float LazerCharge::PlaceSpark(float progress, float lead) {
  objectToMove->SetPosition(path->MoveAlongSpline(progress, lead));
  objectToMove->SetForward(path->GetTangent(progress));
  return progress;
}

// Needs a path with at least one point.
void LazerCharge::ReturnSpark() { objectToMove->SetPosition((*path)[0]->GetPosition()); }

}  // namespace vp
