/*
 * Brings a flying headset down onto a dock. Controllers enter a shared list when they wake, and
 * IsInAnyLandingZone searches it for a zone that holds the headset. DockHeadset then runs C_Land,
 * which moves the headset and the flap's turntable together, one physics step at a time. After the
 * glide C_Land raises the flap and listens to its events; the up position or the start of another
 * movement, whichever comes first, ends the listening.
 */
#include "game/vehicles/headset/flight/headset_docking_controller.h"

#include <algorithm>

#include "engine/physics/collider.h"
#include "engine/scene/prelude.h"
#include "game/core/math/interpolation.h"
#include "game/core/math/vector_helpers.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/rooms/interior/vp_static_interior.h"
#include "game/vehicles/headset/entry/roro_flap_controller.h"
#include "game/vehicles/headset/flight/pilotable_headset.h"
#include "game/vehicles/headset/flight/pilotable_headset_sfx.h"
#include "game/vehicles/headset/hazards/pilotable_headset_manager.h"

namespace vp {

namespace {

constexpr float kFlapSettleSeconds = 0.25f;
constexpr float kDriftFadeRate = 1.25f;  // the drift is gone at 1 / 1.25 of the glide
constexpr float kApproachHeight = 1.0f;  // metres above the dock before the drop

using ZoUtil::EasingFunctions;

float EaseOut(float x, float power) { return ZoUtil::EaseExp(x, EasingFunctions::EaseOut, power); }
float EaseIn(float x, float power) { return ZoUtil::EaseExp(x, EasingFunctions::EaseIn, power); }

}  // namespace

VP_DESCRIBE(HeadsetDockingController, Component) {
  VP_FIELDS(_landingZone, _dockedParent, _sfx, _isInMech);
}

void HeadsetDockingController::WhenWoken() {
  if (std::ranges::count(_activeDockingControllers, Ref<HeadsetDockingController>(this)) == 0) {
    _activeDockingControllers.push_back(this);
  }
}

void HeadsetDockingController::WhenDestroyed() {
  std::erase(_activeDockingControllers, Ref<HeadsetDockingController>(this));
  // Empty references are swept out along with this one, so the shared list does not gather them.
  std::erase(_activeDockingControllers, nullptr);
}

bool HeadsetDockingController::IsInLandingZone(const PilotableHeadset& headset) const {
  return _landingZone->GetBounds().Contains(headset.GetTransform()->GetPosition());
}

bool HeadsetDockingController::IsInAnyLandingZone(const PilotableHeadset& headset,
                                                  Ref<HeadsetDockingController>& controller) {
  for (const Ref<HeadsetDockingController>& candidate : _activeDockingControllers) {
    if (candidate && candidate->IsInLandingZone(headset)) {
      controller = candidate;
      return true;
    }
  }
  // Written on failure too, so a caller never keeps a controller from an earlier search.
  controller = nullptr;
  return false;
}

void HeadsetDockingController::DockHeadset(PilotableHeadset& headset) {
  // Two landings must not run together, as both would set the same transform each step.
  if (ZoExtensions::IsNonNullAndRunningOrPaused(_landingRoutine)) _landingRoutine.Stop();
  _landingRoutine = GlobalCoroutineContainer::AddThread(C_Land(headset), this);
}

Routine HeadsetDockingController::C_Land(Ref<PilotableHeadset> headset) {
  co_yield Wait::PhysicsStep();
  _isDocking = true;
  if (_sfx) _sfx->PlaySlowDown();
  // Read before the space swap and TurnOff, so the drift starts from the speed in flight whatever
  // those two do to it.
  const Vec3 v0 = headset->CurrentVelocity();
  const Ref<Transform> t = headset->GetTransform();
  if (_isInMech) {
    VPStaticInterior::SwapTransformSpace(*t, _dockedParent, VPSpaces::World,
                                         VPSpaces::MechInterior);
    headset->SetInsideMech();
  }
  headset->TurnOff(true);
  const Ref<RoroFlapController> flap = headset->GetFlapController();
  if (flap) flap->OnRotationStart();

  // The start pose is read after the swap, so that it and the dock are in the same space; read
  // earlier, the glide would begin with a jump.
  const Vec3 p0 = t->GetPosition();
  const Vec3 dock = _dockedParent->GetPosition();
  const Quat r0 = t->GetRotation();
  const Quat t0 = flap ? flap->turntable->GetRotation() : Quat::Identity();
  // The headset's rotation as the dock sees it. The lines below undo its tilt but keep its
  // heading: with an unrotated dock, a pure pitch of 20 degrees gives a level of -20 and lands
  // flat, while a pure yaw gives zero and is kept.
  const Quat relative = _dockedParent->GetRotation().Inverse() * r0;
  Vec3 level = (_dockedParent->GetLocalRotation() * relative.Inverse()).ToEuler();
  level.y = 0.0f;
  const Quat landing = _dockedParent->GetRotation() * Quat::Euler(level) * relative;

  for (float e = 0.0f; e < kGlideSeconds; e += Time::Delta()) {
    const float s = e / kGlideSeconds;
    // Height has its own easing, apart from the sideways glide. The late ease-in takes off up to
    // 1, which is just kApproachHeight, so the two must change together for the glide to end at
    // the dock's height.
    const float height =
        Math::Lerp(p0.y, dock.y + kApproachHeight - EaseIn(s, 10.0f), EaseOut(s, 5.0f));
    const Vec3 glide = Lerp(p0, dock, EaseOut(s, 2.0f)).WithY(height);
    // Where the headset would have coasted to, faded out: with a 4 s glide the drift is gone after
    // 3.2 s.
    t->SetPosition(glide + v0 * e * (1.0f - EaseOut(kDriftFadeRate * s, 2.0f)));
    t->SetRotation(Lerp(r0, landing, EaseOut(s, 3.0f)));
    if (flap) {
      const Vec3 heading = ExtensionMethods::Flatten(t->GetForward());
      flap->turntable->SetRotation(Slerp(t0, Quat::LookRotation(heading), s));
    }
    co_yield Wait::PhysicsStep();
  }

  headset->SetInFlight(false);
  // IsDocking covers the glide alone, not the raising of the flap.
  _isDocking = false;
  if (flap) flap->OnRotationEnd();
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kFlapSettleSeconds, this);
  if (!flap) co_return;
  flap->ExternalRaiseFlap(kFlapRaiseSeconds);
  // After the raise has raised its own start.
  flap->OnUpPositionReached.Add(*this, &HeadsetDockingController::OnFlapUpReached);
  // If something else moves the flap first, a later arrival at the top no longer belongs to this
  // landing and must not reset the fish-eye.
  flap->OnTransitionStart.Add(*this, &HeadsetDockingController::OnTransitionInterrupted);
}

void HeadsetDockingController::OnFlapUpReached() {
  PilotableHeadsetManager::FisheyeReset();
  UnsubscribeFromFlap();
}

void HeadsetDockingController::OnTransitionInterrupted() { UnsubscribeFromFlap(); }

void HeadsetDockingController::UnsubscribeFromFlap() {
  const Ref<PilotableHeadset> headset = PilotableHeadsetManager::PilotableHeadset();
  const Ref<RoroFlapController> flap = headset ? headset->GetFlapController() : nullptr;
  if (!flap) return;
  flap->OnUpPositionReached.RemoveAll(*this);
  flap->OnTransitionStart.RemoveAll(*this);
}

}  // namespace vp
