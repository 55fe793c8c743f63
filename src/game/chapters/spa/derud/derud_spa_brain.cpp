/*
 * Runs what Derud does with his tentacle, lid and locker door. Short calls from outside set flags
 * and start coroutines, and these drive the shared controller and the locker in timed steps.
 * `wantsDoorOpen` links the two: when the door finishes opening, OnLockerOpened starts the routine
 * that pulls it shut unless the flag is up, so TakeIceCream raises it before opening the door.
 * `hiding` and `talking` decide whether the player's moves at the locker are answered.
 */
#include "game/chapters/spa/derud/derud_spa_brain.h"

#include "engine/math/random.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/chapters/spa/derud/derud_controller.h"
#include "game/chapters/spa/derud/ice_cream.h"
#include "game/chapters/spa/lockers/locker_behaviour.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/mech/hub/vp_mech.h"
#include "game/objects/object/vp_object.h"
#include "game/rooms/splines/bezier_spline.h"
#include "game/shell/globals/vp_player_globals.h"

namespace vp {
namespace {

constexpr float kMouthOffset = 0.1f;   // metres ahead of the brain
constexpr float kSuckerOffset = 0.1f;  // metres ahead of the sucker
constexpr float kLockerReach = 0.4f;   // seconds
constexpr float kLockerGrip = 0.25f;
constexpr float kLockerRetract = 0.3f;
constexpr float kConeReach = 1.0f;
constexpr float kEatTime = 1.0f;
constexpr float kThrowForce = 100.0f;
constexpr float kHallwayReach = 1.0f;
constexpr float kHallwayLetGo = 0.2f;
constexpr float kHallwayRetract = 0.4f;

}  // namespace

VP_DESCRIBE(DerudSpaBrain, Component) {
  VP_FIELDS(locker, derudController, accessCard, openLockerSpline, hallwayDoorSpline, stage, hiding,
            wantsDoorOpen, shakeLocker, talking, lookAtIceCream, playerFoundDerud, coneToGrab);
  VP_OPERATIONS(TryOpenLocker, PlayerLeaveLocker, CloseLockerDoor, OnLockerOpened);
  VP_OPERATION_AS("ShakeLocker", [](DerudSpaBrain& brain) {
    GlobalCoroutineContainer::AddThread(brain.ShakeLocker(), brain);
  });
}

void DerudSpaBrain::WhenStarted() {
  i = this;
  hiding = true;
  if (locker) locker->OnDoorOpen.AddUnique(*this, &DerudSpaBrain::OnLockerOpened);
}

void DerudSpaBrain::WhenDestroyed() {
  // Cleared only while it still points here, so a brain that started later stays reachable.
  if (i == this) i = nullptr;
}

void DerudSpaBrain::EveryFrame() {
  if (!derudController) return;
  // With no grab target the gaze is left as it was; it does not fall back to the mech.
  if (lookAtIceCream) {
    if (derudController->grabTarget) {
      derudController->LookAt(derudController->grabTarget->GetPosition());
    }
  } else if (const Ref<VPMech> mech = VPPlayerGlobals::Mech) {
    derudController->LookAt(mech->GetRootPosition() + Vec3::Up());
  }
}

void DerudSpaBrain::TryOpenLocker() {
  if (!hiding) return;
  playerFoundDerud = true;
  if (locker) locker->TryOpenDoor();
}

void DerudSpaBrain::PlayerLeaveLocker() {
  // Without the `hiding` test, leaving twice would start a second closing routine on the same
  // tentacle.
  if (talking || hiding) return;
  hiding = true;
  wantsDoorOpen = false;
  GlobalCoroutineContainer::AddThread(OpenLockerDoor(false), this);
}

void DerudSpaBrain::CloseLockerDoor() {
  wantsDoorOpen = false;
  GlobalCoroutineContainer::AddThread(OpenLockerDoor(false), this);
}

void DerudSpaBrain::OnLockerOpened() {
  if (!wantsDoorOpen) GlobalCoroutineContainer::AddThread(OpenLockerDoor(false), this);
}

Routine DerudSpaBrain::ShakeLocker() {
  if (locker) co_yield locker->RattleLocker();
  // The flag is read after the rattle, so clearing `shakeLocker` lets the current rattle finish
  // and only stops the next one.
  if (shakeLocker) GlobalCoroutineContainer::AddThread(ShakeLocker(), this);
}

// Both directions share one reach and one retract. Opening grips during the reach and lets go at
// its end; closing reaches with an open sucker, grips for 0.25 s, shuts the door and keeps its
// grip while retracting.
Routine DerudSpaBrain::OpenLockerDoor(bool open) {
  const Ref<DerudController> body = derudController;
  // Started without waiting, so the tentacle sets off while the lid is still rising.
  GlobalCoroutineContainer::AddThread(body->OpenLid(true), body);
  if (open) {
    if (locker) GlobalCoroutineContainer::AddThread(locker->OpenLocker(), locker);
    body->Grab();
  }
  co_yield body->DrawTentacleAlongSpline(openLockerSpline, true, kLockerReach);
  hiding = true;
  if (open) {
    body->Release();
  } else {
    body->Grab();
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kLockerGrip, this);
    if (locker) locker->CloseLocker();
  }
  co_yield body->DrawTentacleAlongSpline(openLockerSpline, false, kLockerRetract);
  if (!open) body->Release();
  co_yield body->OpenLid(false);
}

Vec3 DerudSpaBrain::MouthPoint() const {
  const Ref<Transform> t = GetTransform();
  return t->GetPosition() + t->GetForward() * kMouthOffset;
}

void DerudSpaBrain::HoldAtSucker(VPObject& object) const {
  const Ref<Transform> sucker = derudController->tentacleSucker;
  if (!sucker) return;
  object.GetTransform()->SetPosition(sucker->GetPosition() + sucker->GetForward() * kSuckerOffset);
}

Routine DerudSpaBrain::TakeIceCream(Ref<IceCreamCone> cone) {
  if (cone) coneToGrab = cone;
  // With neither a cone given nor one taken before there is nothing to reach for.
  if (!coneToGrab) {
    Log::Warning("{}: Derud was asked to take a cone, and has none", GetSceneObject()->GetPath());
    co_return;
  }
  // Held locally because `coneToGrab` is public and may be changed during the waits below.
  const Ref<IceCreamCone> taken = coneToGrab;
  const Ref<DerudController> body = derudController;
  wantsDoorOpen = true;
  hiding = false;
  if (locker) GlobalCoroutineContainer::AddThread(locker->OpenLocker(), locker);
  lookAtIceCream = true;
  co_yield body->OpenLid(true);

  // Taken once, so the reach and the pull back use the same mouth position.
  const Vec3 mouth = MouthPoint();
  co_yield body->MoveTentacleToTarget(mouth, taken->GetTransform(), kConeReach, true);

  talking = true;
  const Ref<VPObject> object = taken->GetBaseObjSafe();
  object->DropMe();
  // Kinematic while it is carried, since HoldAtSucker sets its position directly and physics would
  // pull against that.
  if (object->rb) object->rb->SetKinematic(true);
  object->ungrabbable = true;
  body->Grab();
  // The pull back runs beside the tween below, both given `kConeReach`, so the cone follows the
  // sucker for as long as it travels.
  GlobalCoroutineContainer::AddThread(
      body->MoveTentacle(mouth, taken->GetTransform()->GetPosition(), kConeReach, false), body);
  const Ref<DerudSpaBrain> self = this;
  co_yield ZoExtensions::zoTween(
      this,
      [self, object](float) {
        if (object) self->HoldAtSucker(*object);
      },
      kConeReach);

  // A copy: each scoop leaves the cone as its melt ends.
  const std::vector<Ref<IceCream>> scoops = taken->scoops;
  for (const Ref<IceCream>& scoop : scoops) {
    if (scoop) scoop->Eat();
  }
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kEatTime, this);

  body->Release();
  if (const Ref<RigidBody> rb = object->rb) {
    // Has to come before the throw, because forces have no effect on a kinematic body. The push is
    // 100 forward plus 100 up, so with a level forward the cone leaves at 45 degrees.
    rb->SetKinematic(false);
    rb->AddForce(GetTransform()->GetForward() * kThrowForce + Vec3::Up() * kThrowForce);
    rb->AddTorque(Random::UnitVector() * kThrowForce);
  }
  object->ungrabbable = false;
  co_yield body->OpenLid(false);

  lookAtIceCream = false;
  wantsDoorOpen = false;
  if (locker) locker->CloseLocker();
}

// Carries the access card out along the hallway spline, lets go of it there and draws the empty
// tentacle back before the locker is closed.
Routine DerudSpaBrain::OpenHallwayDoor() {
  const Ref<DerudController> body = derudController;
  talking = false;
  hiding = false;
  body->Grab();
  if (locker) GlobalCoroutineContainer::AddThread(locker->OpenLocker(), locker);

  const Ref<Transform> sucker = body->tentacleSucker;
  if (accessCard) {
    accessCard->GetSceneObject()->SetActive(true);
    const Ref<Transform> card = accessCard->GetTransform();
    if (sucker) {
      // As a child of the sucker the card travels with it, so no tween has to move it as in
      // TakeIceCream.
      card->SetParent(sucker);
      card->SetPosition(sucker->GetPosition() + sucker->GetForward() * kSuckerOffset);
    }
    accessCard->usePhysics = false;
    accessCard->ungrabbable = true;
    if (accessCard->rb) accessCard->rb->SetKinematic(true);
  }
  co_yield body->DrawTentacleAlongSpline(hallwayDoorSpline, true, kHallwayReach);

  body->Release();
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kHallwayLetGo, this);

  if (accessCard) {
    // Undoes the three switches set before the reach, after a 0.2 s pause that follows the
    // release. The card is then taken off the sucker, or the retracting tentacle would drag it
    // back.
    accessCard->usePhysics = true;
    accessCard->ungrabbable = false;
    if (accessCard->rb) accessCard->rb->SetKinematic(false);
    accessCard->GetTransform()->SetParent(GetTransform());
  }
  co_yield body->DrawTentacleAlongSpline(hallwayDoorSpline, false, kHallwayRetract);

  wantsDoorOpen = false;
  hiding = true;
  if (locker) locker->CloseLocker();
}

}  // namespace vp
