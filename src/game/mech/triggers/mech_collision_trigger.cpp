/*
 * Reports the mech's visits to a trigger volume as one enter and one exit event, even when the
 * mech and its scrunch probe are both inside. Each contact is first classified; the two kinds of
 * visitor set separate flags, and events are raised only when the volume goes from empty to
 * occupied or back. The enter event may be held back by a routine until a scrunch allows it. A
 * play-once trigger switches its object off on entry, and `DoReset` switches it on again.
 */
#include "game/mech/triggers/mech_collision_trigger.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/core/components/contacts/on_trigger_enter_exit_helper.h"
#include "game/core/game_layers.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/objects/doors/mech_contact.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/scenes/vp_scene_manager.h"
#include "game/tools/scrunch/scrunch_manager.h"

namespace vp {
namespace {

MechLocomotion& GetLocomotion() { return *VPPlayerGlobals::Mech->locomotion; }

}  // namespace

VP_DESCRIBE(MechCollisionTrigger, Component) {
  VP_FIELDS(OnPlayerEnter, OnPlayerExit, includeScrunchProbe, ScrunchProbeFireMode, playOnce,
            useReset, useChildTriggers, primaryEventType);
  VP_OPERATIONS(ResetFiredInsideCheck, InvokeOnPlayerEnter, DoReset);
  // A pointer to the method would not carry its default argument, so the call is wrapped.
  VP_OPERATION_AS("InvokeOnPlayerEnter",
                  [](MechCollisionTrigger& self) { self.InvokeOnPlayerEnter(); });
  VP_READOUT("mechInside", self.IsMechInside());
  VP_READOUT("HasMechPassedInside", self.HasMechPassedInside);
}

void MechCollisionTrigger::WhenWoken() {
  GetSceneObject()->SetLayer(GameLayers::kMechWalkable);
  if (!useChildTriggers) return;
  for (const Ref<Collider> collider : FindAllInChildren<Collider>()) {
    // Those on its own object report through the hooks already.
    if (!collider->IsTrigger() || collider->GetSceneObject() == GetSceneObject()) continue;
    collider->GetSceneObject()->SetLayer(GameLayers::kMechWalkable);
    OnTriggerEnterExitHelper::Get(*this, &MechCollisionTrigger::WhenTriggerEntered,
                                  &MechCollisionTrigger::WhenTriggerExited, *collider);
  }
}

void MechCollisionTrigger::WhenDisabled() {
  // Clears both visitors without raising `OnPlayerExit`, so that a trigger that is switched on
  // again starts out empty.
  actualMechInside = false;
  scrunchProbeInside = false;
}

MechCollisionTrigger::Visitor MechCollisionTrigger::Classify(const Collider& other) const {
  const Ref<RigidBody> body = other.GetBody();
  if (includeScrunchProbe && body && body == GetLocomotion().scrunchProbe) return Visitor::Probe;
  return IsWalkingMech(other) ? Visitor::Mech : Visitor::Other;
}

void MechCollisionTrigger::WhenTriggerEntered(Collider& other) {
  const Visitor visitor = Classify(other);
  if (visitor == Visitor::Other) return;
  // Read before the flags change. If the probe enters first and the mech follows, only the probe's
  // entry raises the event.
  const bool wasOccupied = IsMechInside();
  HasMechPassedInside = true;
  (visitor == Visitor::Probe ? scrunchProbeInside : actualMechInside) = true;

  if (!wasOccupied) {
    if (ScrunchProbeFireMode == ScrunchProbeFireModes::Immediate) {
      OnPlayerEnter.Raise();
    } else {
      // Despite the mode's name, this also applies when the mech itself walks in.
      GlobalCoroutineContainer::AddThread(C_DelayedEnter(), *this);
    }
  }
  if (!playOnce) return;
  GetSceneObject()->SetActive(false);
  if (useReset) VPSceneManager::AddResettable(this);
}

bool MechCollisionTrigger::CanFire() const {
  if (ScrunchProbeFireMode == ScrunchProbeFireModes::OnUnscrunchComplete) {
    return !GetLocomotion().IsScrunchRoutineActive();
  }
  // Without a scrunch manager there is nothing to wait for.
  return !ScrunchManager::instance || !ScrunchManager::instance->IsScrunching;
}

/// A play-once trigger that has to wait here holds its event until it is active again.
Routine MechCollisionTrigger::C_DelayedEnter() {
  while (!CanFire()) co_yield Wait::NextFrame();
  OnPlayerEnter.Raise();
}

void MechCollisionTrigger::WhenTriggerExited(Collider& other) {
  const Visitor visitor = Classify(other);
  if (visitor == Visitor::Other) return;
  (visitor == Visitor::Probe ? scrunchProbeInside : actualMechInside) = false;
  if (!IsMechInside()) OnPlayerExit.Raise();
}

/// A probe that is hidden sends no exit of its own.
void MechCollisionTrigger::AfterFrame() {
  // The mech is still inside here, so dropping the probe does not empty the volume and no exit is
  // due.
  if (!scrunchProbeInside || !actualMechInside) return;
  if (GetLocomotion().scrunchProbe->GetSceneObject()->IsActiveInHierarchy()) return;
  scrunchProbeInside = false;
  HasMechPassedInside = false;
}

void MechCollisionTrigger::DoReset() {
  // Only a trigger that is itself switched off is switched on; an inactive parent is left as it
  // is.
  if (playOnce && !GetSceneObject()->IsActiveSelf()) GetSceneObject()->SetActive(true);
  HasMechPassedInside = false;
}

}  // namespace vp
