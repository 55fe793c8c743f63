/*
 * Brings the cockpit's controls out and stows them as occupants enter and leave a trigger volume,
 * and locks them by ability. Trigger events keep the list of occupants and the static player flag.
 * `EveryFrame` then handles departures that no exit event reported, and applies changes of
 * permission. Every change of readiness goes through `SetControlsReady`, which passes on only real
 * changes. `MechControlLocation` is independent of this and adds key input to two values.
 */
#include "game/mech/cockpit/mech_control_center.h"

#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/scene/prelude.h"
#include "game/core/components/contacts/data_body_collision_trigger.h"
#include "game/core/game_layers.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/mech/cockpit/analog_mech_throttle.h"
#include "game/mech/cockpit/mech_pulley_obj_behavior.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/transition/mind_mech_arm_lever.h"
#include "game/objects/controls/pinball_plunger.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/restrictions/vp_ability_permission.h"

namespace vp {
namespace {

/// Seconds before the controls are stowed after an occupant vanished without leaving.
constexpr float kEmptyAreaDelay = 0.25f;

bool IsDataBody(const Collider& collider) {
  return collider.GetSceneObject()->GetLayer() == GameLayers::kInteriorDataBody;
}

// Other occupants bring the controls out just as the data body does, but only the data body sets
// `IsPlayerInControlArea`. In other body modes nobody counts, so enter and exit events are
// ignored.
bool CountsAsOccupant(const Collider& collider) {
  return VPGlobals::GetBodyMode() == BodyMode::Data &&
         (IsDataBody(collider) ||
          collider.GetSceneObject()->GetLayer() == GameLayers::kInteriorOccupant);
}

bool IsPlayerInMainRoom() {
  return VPRoomManager::GetInstance()->currentInsideRoom == VPGlobals::GetMech()->MainRoom;
}

// Gives 1, -1, or 0 when both keys or neither are held.
float ReadKeys(Key lower, Key raise) {
  return (Input::IsKeyHeld(raise) ? 1.0f : 0.0f) - (Input::IsKeyHeld(lower) ? 1.0f : 0.0f);
}

}  // namespace

VP_DESCRIBE(MechControlCenter, Component) {
  VP_FIELDS(Throttle, ArmLevers, Pulleys, JumpPlungers, atLevers);
  VP_OPERATIONS(SetAllControlsLocked, LockAllControls, UnlockAllControls);
  VP_READOUT("controlsAnimatedIn", self.controlsAnimatedIn);
}

void MechControlCenter::WhenWoken() {
  allControlComponents = {Throttle};
  std::ranges::copy(ArmLevers, std::back_inserter(allControlComponents));
  std::ranges::copy(Pulleys, std::back_inserter(allControlComponents));
  std::ranges::copy(JumpPlungers, std::back_inserter(allControlComponents));
  for (const Ref<Component> component : allControlComponents) AddControl(component);
}

// The flags are static and outlive the component, so they would otherwise still report a player in
// a cockpit that is gone.
void MechControlCenter::WhenDestroyed() {
  IsPlayerInControlArea = false;
  IsPlayerAtLevers = false;
}

void MechControlCenter::AddControl(Ref<Component> component) {
  const Ref<IMechControl> control = component.As<IMechControl>();
  if (!control) {
    Log::Error("Invalid control assigned - {} does not inherit IMechControl",
               ZoExtensions::GetNameSafe(component));
    return;
  }
  allControls.push_back(control);
  // Starts as permitted, so the first `UpdateLocks` locks a control whose ability is already
  // forbidden and leaves the others alone.
  wereAbilitiesPermitted.push_back(true);
  const std::optional<VPRestrictableAbility> ability = control->GetLinkedAbility();
  if (!ability) return;
  // Must come before the `[]` below, which creates the key. The two pulleys share one ability, so
  // it is listed once and maps to both.
  if (!abilitiesToControls.contains(*ability)) controlAbilities.push_back(*ability);
  abilitiesToControls[*ability].push_back(control);
}

void MechControlCenter::SetAllControlsLocked(bool locked) {
  for (const Ref<IMechControl> control : allControls) control->SetLocked(locked);
}

void MechControlCenter::SetControlsReady(bool ready) {
  // The first call always goes through, even with false, so that every control is told its
  // starting state.
  if (initializedControls && ready == controlsAnimatedIn) return;
  initializedControls = true;
  controlsAnimatedIn = ready;
  for (const Ref<IMechControl> control : allControls) {
    if (ready) {
      control->OnControlAreaEnter();
    } else {
      control->OnControlAreaExit();
    }
  }
}

void MechControlCenter::EveryFrame() {
  IsPlayerAtLevers = atLevers->playerInside;
  if (!initializedControls) SetControlsReady(IsPlayerInControlArea);
  // Leaving the main room ends the stay even without an exit event. The list is cleared as well,
  // or old entries would count as occupants later on.
  if (IsPlayerInControlArea && !IsPlayerInMainRoom()) {
    occupants.clear();
    SetControlsReady(false);
    IsPlayerInControlArea = false;
  }
  // In the mech body or during a transition, an empty list does not stow the controls.
  if (VPGlobals::GetBodyMode() != BodyMode::Mech && !VPGlobals::IsPlayingBodyTransition()) {
    RemoveVanishedOccupants();
  }
  UpdateLocks();
}

void MechControlCenter::RemoveVanishedOccupants() {
  std::erase_if(occupants, [](Ref<Collider> occupant) {
    return !occupant || !occupant->GetSceneObject()->IsActiveInHierarchy();
  });
  if (!occupants.empty() || !controlsAnimatedIn) {
    noOccupantTimer = 0.0f;
    return;
  }
  // The wait bridges short gaps between occupants. With frames of 0.1 s the timer reads 0.1, 0.2,
  // 0.3, and the controls are stowed on the third. A reported exit of the last occupant stows them
  // at once.
  noOccupantTimer += Time::Delta();
  if (noOccupantTimer > kEmptyAreaDelay) SetControlsReady(false);
}

/// Only a change of permission touches a lock, so one that a scene has set stays.
void MechControlCenter::UpdateLocks() {
  for (size_t index = 0; index < controlAbilities.size(); ++index) {
    const VPRestrictableAbility ability = controlAbilities[index];
    const bool permitted = VPAbilityPermission::Instance().Permitted(ability);
    // Both lists grow in `AddControl`, but only entries below `controlAbilities.size()` are read,
    // so the surplus ones have no effect.
    if (wereAbilitiesPermitted[index] == permitted) continue;
    wereAbilitiesPermitted[index] = permitted;
    for (const Ref<IMechControl> control : abilitiesToControls.at(ability)) {
      control->SetLocked(!permitted);
    }
  }
}

void MechControlCenter::WhenTriggerEntered(Collider& other) {
  if (!CountsAsOccupant(other)) return;
  if (IsDataBody(other)) IsPlayerInControlArea = true;
  // Keeps each collider in the list once, even if its entry is reported again.
  if (std::ranges::count(occupants, Ref<Collider>(other)) == 0) occupants.emplace_back(other);
  SetControlsReady(true);
}

void MechControlCenter::WhenTriggerExited(Collider& other) {
  if (!CountsAsOccupant(other)) return;
  if (IsDataBody(other)) IsPlayerInControlArea = false;
  std::erase(occupants, Ref<Collider>(other));
  // The controls stay out while another occupant remains, even though the player flag is already
  // false.
  if (controlsAnimatedIn && occupants.empty()) SetControlsReady(false);
}

VP_DESCRIBE(MechControlLocation, Component) {
  VP_FIELDS(currentThrottle, currentPulley, _throttleSpeed, _turnSpeed, _requiredTag);
}

// Each call adds speed times frame time, so at speed 1 and a delta of 0.02 a held key changes its
// value by 0.02. The values have no limits.
void MechControlLocation::WhenTriggerStayed(Collider& other) {
  if (!_requiredTag.empty() && !other.GetSceneObject()->HasTag(_requiredTag)) return;
  currentThrottle += ReadKeys(Key::LeftBracket, Key::RightBracket) * _throttleSpeed * Time::Delta();
  currentPulley += ReadKeys(Key::Semicolon, Key::Quote) * _turnSpeed * Time::Delta();
}

}  // namespace vp
