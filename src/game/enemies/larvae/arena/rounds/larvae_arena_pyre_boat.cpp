/*
 * Moves a boat by tween while EveryFrame rocks it around a stored heading, coreRotation. RowIn
 * sets that heading and starts the rocking; SetGangplankExtended stops it and turns the boat level
 * again. Rocking and levelling both write the rotation, so shouldBeRocking must stay off while the
 * gangplank moves. DoReset returns to the pose noted on waking and switches the boat off.
 */
#include "game/enemies/larvae/arena/rounds/larvae_arena_pyre_boat.h"

#include <cmath>

#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_emitter.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/routines/tweens.h"
#include "game/npc/paths/waypoint_path.h"

namespace vp {

VP_DESCRIBE(LarvaeArenaPyreBoat, Component) {
  VP_FIELDS(gangplankRoot, larvaeGangplankPath, fireParticles, burnSmokeOrigin, sfx_ignite,
            sfx_burnLoop, maxRockingDegrees, rockingCycleLength);
  VP_OPERATIONS(Ignite, DoReset);
  VP_READOUT("hasStarted", self.hasStarted);
  VP_READOUT("shouldBeRocking", self.shouldBeRocking);
}

namespace {

// A tween that does nothing, for callers that wait on an immediate change.
constexpr float kInstantTween = 0.000001f;

}  // namespace

void LarvaeArenaPyreBoat::WhenWoken() { startingTrans = VPTransform(*GetTransform()); }

RoutineHandle LarvaeArenaPyreBoat::RowIn(Vec3 targetLocation, float journeyDuration) {
  GetSceneObject()->SetActive(true);
  if (gangplankRoot) gangplankRoot->GetSceneObject()->SetActive(false);
  hasStarted = true;
  shouldBeRocking = true;
  const Ref<Transform> self = GetTransform();
  const Vec3 start = self->GetPosition();
  const Vec3 target(targetLocation.x, start.y, targetLocation.z);
  const Vec3 heading = target - start;
  // A boat already at its target has no direction to face and keeps its rotation.
  if (heading.LengthSquared() > 0.0f) self->SetRotation(Quat::LookRotation(heading));
  coreRotation = self->GetRotation();
  // A new journey replaces the old one, as two tweens would both set the position.
  motion.StopIfActive();
  motion = ZoExtensions::zoTween(
      this,
      [self, start, target](float t) {
        if (self) self->SetPosition(Lerp(start, target, t));
      },
      journeyDuration);
  return motion;
}

void LarvaeArenaPyreBoat::EveryFrame() {
  if (!hasStarted || !shouldBeRocking) return;
  // One full turn of the sine per cycle: with the defaults the tilt is 15 degrees at 1.5 seconds
  // and 15 the other way at 4.5. The roll is applied to coreRotation, not to the current rotation,
  // so tilts do not add up.
  rockingSinCounter += Time::Delta() * 2.0f * Math::kPi / rockingCycleLength;
  const Vec3 forward = coreRotation * Vec3::Forward();
  const Quat roll = Quat::AngleAxis(std::sin(rockingSinCounter) * maxRockingDegrees, forward);
  GetTransform()->SetRotation(roll * coreRotation);
}

void LarvaeArenaPyreBoat::SetGangplankScale(float zScale) {
  if (!gangplankRoot) return;
  Vec3 scale = gangplankRoot->GetLocalScale();
  scale.z = zScale;
  gangplankRoot->SetLocalScale(scale);
}

RoutineHandle LarvaeArenaPyreBoat::SetGangplankExtended(bool extend, float extendDuration,
                                                        bool immediately) {
  if (gangplankRoot) gangplankRoot->GetSceneObject()->SetActive(true);
  shouldBeRocking = false;
  const Ref<LarvaeArenaPyreBoat> self = this;
  if (immediately) {
    GetTransform()->SetRotation(coreRotation);
    SetGangplankScale(extend ? 1.0f : 0.0f);
    return ZoExtensions::zoTween(this, [](float) {}, kInstantTween);
  }
  return ZoExtensions::zoTween(
      this,
      [self, extend](float t) {
        if (!self) return;
        const Ref<Transform> boat = self->GetTransform();
        // Starts from the current rotation at every step, so the boat levels faster than t alone
        // suggests, and at t = 1 it matches coreRotation.
        boat->SetRotation(Slerp(boat->GetRotation(), self->coreRotation, t));
        self->SetGangplankScale(extend ? t : 1.0f - t);
      },
      extendDuration);
}

void LarvaeArenaPyreBoat::Ignite() {
  const Ref<Transform> fire = fireParticles ? fireParticles->GetTransform() : GetTransform();
  if (sfx_ignite) sfx_ignite->PlayEvent(fire);
  if (sfx_burnLoop) bonfireEmitter = sfx_burnLoop->PlayEvent(fire);
  if (fireParticles) fireParticles->Play();
}

void LarvaeArenaPyreBoat::StopBonfire() {
  if (bonfireEmitter) bonfireEmitter->Stop();
  // Cleared so that a second call does nothing, as DoReset may get here through WhenDisabled and
  // then calls it again.
  bonfireEmitter = nullptr;
}

void LarvaeArenaPyreBoat::WhenDisabled() { StopBonfire(); }

void LarvaeArenaPyreBoat::DoReset() {
  motion.StopIfActive();
  GetTransform()->SetPose(startingTrans.position, startingTrans.rotation);
  hasStarted = false;
  shouldBeRocking = false;
  // Must precede the gangplank call, which turns the boat to coreRotation and would otherwise
  // bring back the last journey's heading.
  coreRotation = startingTrans.rotation;
  SetGangplankExtended(false, 0.0f, true);
  GetSceneObject()->SetActive(false);
  StopBonfire();
}

}  // namespace vp
