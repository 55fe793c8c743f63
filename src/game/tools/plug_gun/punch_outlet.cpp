/*
 * Catches a firing glove, limits its twist and turns the socket back once the glove leaves. The
 * trigger leads to AttachPlug, which hands the outlet to the gun; the gun then calls ClampTwist
 * and SyncTwistTransform while twisting, and DetachPlug as it lets go. At the trigger,
 * plugAttached keeps out a second glove and canAttach keeps out any glove during the turn back.
 */
#include "game/tools/plug_gun/punch_outlet.h"

#include "engine/physics/collider.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/shell/time/vp_time_info.h"
#include "game/tools/plug_gun/plug_gun.h"

namespace vp {

VP_DESCRIBE(PunchOutlet, Component) {
  VP_FIELDS(attachTrans, twistTransform, lockedRing, unlockedRing, OnPlugAttach, OnPlugDetach,
            OnPlugTwist, OnPlugRejected, locked, plugOnly, needsTazer, maxTwistAngle, minTwistAngle,
            useLocalSpace, lockedControlsRings, attachSFX, detachSFX, twistSFX, rejectSFX, flip);
  VP_OPERATIONS(SetLocked);
  VP_READOUT("plugAttached", self.plugAttached);
}

// The twist part's rotation at the wake is the zero that twists start from and turn back to.
// SetLocked is called with the present value to bring the rings in line with it.
void PunchOutlet::WhenWoken() {
  const auto playOn = [](Event<>& event, Ref<VPAudioEvent> sound) {
    if (sound) event.Add(*sound, &VPAudioEvent::DebugPlayOnSelf);
  };
  playOn(OnPlugAttach, attachSFX);
  playOn(OnPlugDetach, detachSFX);
  playOn(OnPlugTwist, twistSFX);
  playOn(OnPlugRejected, rejectSFX);
  if (twistTransform) startTwistRotation = GetTwistRotation();
  SetLocked(locked);
}

void PunchOutlet::WhenDisabled() {
  if (attachedPlugGun && !VPTimeInfo::HasApplicationQuit()) attachedPlugGun->DetachFromOutlet();
}

void PunchOutlet::SetLocked(bool isLocked) {
  if (lockedControlsRings) {
    if (lockedRing) lockedRing->SetActive(isLocked);
    if (unlockedRing) unlockedRing->SetActive(!isLocked);
  }
  locked = isLocked;
}

void PunchOutlet::WhenTriggerEntered(Collider& other) {
  const Ref<PlugGun> gun = FindMechPlugGun(other);
  if (gun && gun->IsFiring() && canAttach && !plugAttached) AttachPlug(*gun);
}

// An outlet that needs a charge turns an uncharged glove away without raising an event. The events
// come last, so listeners find the gun and plugAttached already set.
void PunchOutlet::AttachPlug(PlugGun& gun) {
  if (needsTazer && !gun.IsElectroPulseCharged()) return;
  attachedPlugGun = lastAttachedPlugGun = gun;
  gun.AttachToOutlet(*this);
  plugAttached = true;
  timeAttached = Time::Now();
  AnyPlugAttached.Raise(gun);
  OnPlugAttach.Raise();
}

void PunchOutlet::DetachPlug() {
  plugAttached = false;
  attachedPlugGun = nullptr;
  GlobalCoroutineContainer::AddThread(C_TurnBack(), *this);
  OnPlugDetach.Raise();
}

// Runs for the full resetTime even with no part to turn, so the trigger refuses gloves for that
// quarter second either way.
Routine PunchOutlet::C_TurnBack() {
  canAttach = false;
  const Quat from = twistTransform ? GetTwistRotation() : Quat::Identity();
  for (float progress = 0.0f; progress <= 1.0f;) {
    progress += Time::Delta() / resetTime;
    if (twistTransform) SetTwistRotation(Lerp(from, startTwistRotation, progress));
    co_yield Wait::NextFrame();
  }
  canAttach = true;
}

float PunchOutlet::ClampTwist(float angle) const {
  // With the default limits a flipped outlet allows -40 to 5 degrees: -60 becomes -40, and 20
  // becomes 5.
  return flip ? Math::Clamp(angle, -maxTwistAngle, -minTwistAngle) : angle;
}

void PunchOutlet::SyncTwistTransform(float angle) {
  if (plugOnly || !twistTransform) return;
  SetTwistRotation(startTwistRotation * Quat::AngleAxis(ClampTwist(angle), Vec3::Forward()));
}

Quat PunchOutlet::GetTwistRotation() const {
  return useLocalSpace ? twistTransform->GetLocalRotation() : twistTransform->GetRotation();
}

void PunchOutlet::SetTwistRotation(Quat rotation) {
  useLocalSpace ? twistTransform->SetLocalRotation(rotation)
                : twistTransform->SetRotation(rotation);
}

}  // namespace vp
