/*
 * Runs an elevator whose travel is only a change of current port behind closed doors. Dialogue
 * actions and direct calls both lead to the same methods: a transit closes the doors, waits until
 * the cab's are shut and then arrives, while the instant variant skips the wait. A request to open
 * during a transit is kept in a flag and honoured on arrival. Apart from this, a timer that is
 * ticked from outside plays barks when the player stares at a closed door.
 */
#include "game/rooms/elevators/new_elevator_controller.h"

#include "engine/physics/collider.h"
#include "engine/scene/prelude.h"
#include "game/core/math/random_helpers.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/rooms/elevators/elevator_fx.h"

namespace vp {
namespace {

// The cosine of 60 degrees.
constexpr float kStareCosine = 0.5f;

const VPCustomDialogueActionHandle cda_GoToPort("MergeHotel_Elevator_GoToPort",
                                                "Send The Elevator To A Port",
                                                IntCdaArg("Port Index"),
                                                BoolCdaArg("Go Instantly"));
const VPCustomDialogueActionHandle cda_OpenDoors(
    "MergeHotel_Elevator_OpenDoors", "Flags the elevator doors to open if its at a port.");
const VPCustomDialogueActionHandle cda_CloseDoors("MergeHotel_Elevator_CloseDoors",
                                                  "Closes the port and elevator doors if needed.");

}  // namespace

VP_DESCRIBE(NewElevatorController, Component) {
  VP_FIELDS(_passengerTargetA, _passengerTargetB, _frontDoor, _rearDoor, _ports, _mechEnterTrigger,
            _mechExitTrigger, _mechOnlyBlocker, _fx, _lookingAtClosedDoorBarks, _currentPort,
            _closedDoorDelayRange);
  VP_OPERATIONS(GoToPort, GoToPortInstant, OpenDoors, CloseDoors, OpenDoorsAtPosition,
                SetCanPlayerEnter);
  VP_READOUT("isDoorOpen", self.IsDoorOpen());
}

void NewElevatorController::WhenWoken() {
  const auto goToPort = [this](const VPDialogueAction& action) {
    if (action.bool1) {
      GoToPortInstant(action.int1);
    } else {
      GoToPort(action.int1);
    }
  };
  _dialogueSubscriptions.AddGlobalSubscription(cda_GoToPort, false, goToPort);
  _dialogueSubscriptions.AddGlobalSubscription(cda_OpenDoors, false,
                                               [this](auto&) { OpenDoors(); });
  _dialogueSubscriptions.AddGlobalSubscription(cda_CloseDoors, false,
                                               [this](auto&) { CloseDoors(); });
}

bool NewElevatorController::HasPlayerEnteredElevator() const {
  return _mechEnterTrigger->IsMechInside();
}

bool NewElevatorController::HasPlayerLeftElevator() const {
  // The exit trigger also covers the entrance, so a mech standing there has neither entered nor
  // left.
  return !_mechExitTrigger->IsMechInside();
}

RoutineHandle NewElevatorController::GoToPort(int index) {
  if (!IsPort(index)) return nullptr;
  _transitRoutine = GlobalCoroutineContainer::AddThread(C_Transit(_ports[index]), this);
  return _transitRoutine;
}

Routine NewElevatorController::C_Transit(Ref<ElevatorPort> goal) {
  // Until ArriveAt clears this, OpenDoors only records the request.
  _isInTransit = true;
  // The current port is still the one being left, so its landing doors close along with the cab's.
  CloseDoors();
  while (IsDoorOpen()) co_yield Wait::NextFrame();
  ArriveAt(goal);
}

void NewElevatorController::GoToPortInstant(int index) {
  if (!IsPort(index)) {
    Log::Warning("Out of range port index: {0}!", index);
    return;
  }
  // Otherwise a transit under way would still arrive later and replace this port with its own
  // goal.
  _transitRoutine.StopIfActive();
  _frontDoor->SetDoorStateImmediately(false, false);
  _rearDoor->SetDoorStateImmediately(false, false);
  ArriveAt(_ports[index]);
}

void NewElevatorController::ArriveAt(Ref<ElevatorPort> port) {
  // Both the transit flag and the port have to be set before OpenDoors below, which would
  // otherwise just store the request again or open the old landing.
  _isInTransit = false;
  _currentPort = port;
  _transitRoutine = nullptr;
  if (_openDoorsFlag) OpenDoors();
}

void NewElevatorController::OpenDoors() {
  // Set during a transit and cleared by a call outside one. A request made on the way sets it to
  // true; ArriveAt then calls again, which resets it and opens the doors.
  _openDoorsFlag = _isInTransit;
  if (_isInTransit) return;
  _fx->PlayDoorsOpening();
  if (!_currentPort) {
    Log::Info("Trying to open doors with no current port.");
    return;
  }
  _currentPort->OpenDoors();
  OpenDoorsAtPosition(_currentPort->GetDoorPos());
}

void NewElevatorController::OpenDoorsAtPosition(ElevatorPort::DoorPosition position) {
  (position == ElevatorPort::DoorPosition::Rear ? _rearDoor : _frontDoor)->OpenIfNeeded();
}

void NewElevatorController::CloseDoors() {
  if (_currentPort) _currentPort->CloseDoors();
  // Asked before the doors are told to close, so the sound depends on their state at the time of
  // the call.
  if (IsDoorOpen()) _fx->PlayDoorsClosing();
  _frontDoor->CloseIfNeeded();
  _rearDoor->CloseIfNeeded();
}

void NewElevatorController::SetCanPlayerEnter(bool canEnter) {
  _mechOnlyBlocker->GetSceneObject()->SetActive(!canEnter);
}

void NewElevatorController::InitClosedDoorBarks(Vec2 range) {
  _closedDoorDelayRange = range;
  RestartStare();
  // A later call changes the range and restarts the timing but keeps the existing instance.
  if (!_closedDoorBarksInstance)
    _closedDoorBarksInstance = _lookingAtClosedDoorBarks->MakeInstance();
}

void NewElevatorController::RestartStare() {
  _closedDoorTimer = 0.0f;
  // Drawn once for each bark. Looking away resets the timer but not this threshold.
  _closedDoorBarkTime = ZoExtensions::GetRandomBetween(_closedDoorDelayRange);
}

void NewElevatorController::TickClosedDoorBarks() {
  if (!_closedDoorBarksInstance) InitClosedDoorBarks(_closedDoorDelayRange);
  const bool isStaring = IsLookingAtClosedDoor() && !_closedDoorBarksInstance->IsPlaying();
  // Only an unbroken stare counts: with a threshold of 9 s, looking away after 8 s starts again
  // from 0. A bark that is playing also holds the timer at 0.
  _closedDoorTimer = isStaring ? _closedDoorTimer + Time::Delta() : 0.0f;
  if (_closedDoorTimer < _closedDoorBarkTime) return;
  _closedDoorBarksInstance->PlayAndClearQueue();
  RestartStare();
}

bool NewElevatorController::IsLookingAtClosedDoor() const {
  // With the front door open, the rear one is tested; otherwise the front one is. If both are
  // open, the answer is false.
  const Ref<ElevatorDoorController> door = _frontDoor->IsOpen() ? _rearDoor : _frontDoor;
  return !door->IsOpen() &&
         VPMech::IsPointWithinIrisViewpoint(door->GetDoorCenter()->GetPosition(), kStareCosine);
}

}  // namespace vp
