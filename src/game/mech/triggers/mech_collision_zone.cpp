/*
 * Joins several trigger colliders into one zone by keeping a list of those that the mech's
 * character controller is in. The first entry raises `OnZoneEntered`; when the list is empty
 * again, a routine waits before it raises `OnZoneExited`.
 */
#include "game/mech/triggers/mech_collision_zone.h"

#include "engine/physics/character_controller.h"
#include "engine/scene/prelude.h"
#include "game/core/components/contacts/on_trigger_enter_exit_helper.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/mech/hub/vp_mech.h"
#include "game/shell/globals/vp_player_globals.h"

namespace vp {

VP_DESCRIBE(MechCollisionZone, Component) {
  VP_FIELDS(_useChildColliders, OnZoneEntered, OnZoneExited);
  VP_READOUT("isMechInZone", self._isMechInZone);
}

void MechCollisionZone::WhenWoken() {
  if (!_useChildColliders) return;
  for (const Ref<Collider> collider : FindAllInChildren<Collider>()) {
    // The object's own colliders already report through the trigger hooks.
    if (collider->GetSceneObject() == GetSceneObject()) continue;
    OnTriggerEnterExitHelper::Get(*this, &MechCollisionZone::OnChildEntered,
                                  &MechCollisionZone::OnChildExited, *collider);
  }
}

void MechCollisionZone::OnChildEntered(Collider& other, OnTriggerEnterExitHelper& reporter) {
  Enter(other, reporter);
}

void MechCollisionZone::OnChildExited(Collider& other, OnTriggerEnterExitHelper& reporter) {
  Exit(other, reporter);
}

bool MechCollisionZone::Counts(const Collider& other) const {
  return IsActiveAndEnabled() && &other == VPPlayerGlobals::Mech->GetCharacterController().Get();
}

void MechCollisionZone::Enter(const Collider& other, Ref<Component> reporter) {
  if (!Counts(other)) return;
  // A collider is listed once, so that a single exit removes it.
  if (std::ranges::count(occupiedBounds, reporter) == 0) occupiedBounds.push_back(reporter);
  if (!std::exchange(_isMechInZone, true)) OnZoneEntered.Raise();
}

void MechCollisionZone::Exit(const Collider& other, Ref<Component> reporter) {
  if (!Counts(other)) return;
  std::erase(occupiedBounds, reporter);
  // With A and B both entered, leaving A keeps the zone occupied through B.
  if (!occupiedBounds.empty() || !_isMechInZone) return;
  _isMechInZone = false;
  GlobalCoroutineContainer::AddThread(C_DelayedExit(), *this);
}

Routine MechCollisionZone::C_DelayedExit() {
  co_yield Wait::NextFrame();
  co_yield Wait::NextFrame();
  // A return during the wait cancels the exit, though `Enter` has by then raised `OnZoneEntered` a
  // second time.
  if (!_isMechInZone) OnZoneExited.Raise();
}

}  // namespace vp
