/*
 * Takes the player and Ruzadideve from the lobby down to the boiler room and back, as one
 * coroutine in SequenceBody. Walk starts her on a path and returns a shared flag, which the
 * coroutine polls together with the elevator's reports of the player, so a stage that needs both
 * waits for the slower one. Most scene references are optional: a missing one skips its step or
 * counts as done, and the sequence moves on. MarkFinished then hands over to the next lobby
 * sequence.
 */
#include "game/chapters/hotel/lobby/boiler_room_sequence.h"

#include "engine/math/quat.h"
#include "engine/scene/prelude.h"
#include "engine/scene/time.h"
#include "game/audio/music/areas/area_music_managers.h"
#include "game/chapters/hotel/lobby/lobby_props.h"
#include "game/chapters/hotel/lobby/lobby_sequence_trigger.h"
#include "game/chapters/hotel/merge/boiler_room_machinery.h"
#include "game/characters/minor/minor_bodies.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/mech/triggers/mech_nearby_and_looking_trigger.h"
#include "game/npc/attention/npc_attention_controller.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/npc/paths/nav_node.h"
#include "game/npc/paths/navigation_map.h"
#include "game/npc/paths/pathfinding.h"
#include "game/objects/doors/hotel_doors.h"
#include "game/rooms/elevators/elevator_fx.h"
#include "game/rooms/elevators/new_elevator_controller.h"
#include "game/shell/globals/vp_player_globals.h"

namespace vp {

VP_DESCRIBE(BoilerRoom_MergeHotelSequence, BaseMergeHotelSequence) {
  VP_FIELDS(_furnaceController, _conveyorBeltController, _conveyorSpawner, _approachFloTrigger,
            _nearBoilerTrigger, _boilerRoomNavMap, _boilerRoomGoalA, _boilerRoomGoalC,
            _ruzadideveFrontDeskSpot, _approachConversation, _elevatorToBoilerRoomConversation,
            _walkingToFurnaceConvo, _boilerRoomMonologue, _elevatorBackToLobbyConversation,
            _looksNiceInHere);
  VP_OPERATIONS(CleanUp);
}

namespace {

using Rooms = MergeHotelRoomManager::Rooms;

constexpr int kLobbyPort = 0;
constexpr float kRadioFade = 4.0f;
// Her pace toward the furnace follows whether the player walks ahead of her.
constexpr float kBehindDegrees = 75.0f;
// These paces are factors of her base speed, not speeds.
constexpr float kSlowPace = 0.85f;
constexpr float kFastPace = 3.5f;
constexpr float kStartPace = 1.5f;
// In pace factors per second: going from 1.5 up to 3.5 takes two seconds, so she never jumps from
// one gait to the other.
constexpr float kPaceChangePerSecond = 1.0f;

// Drops the height, so that the mech's tall root does not widen the angle measured between her
// facing and the player.
Vec3 Flat(Vec3 v) { return {v.x, 0.0f, v.z}; }

// A beat that was never started counts as finished, so the waits on it end at once.
bool IsPlaying(const BeatInstancePtr& beat) { return beat && beat->IsPlaying(); }

}  // namespace

void BoilerRoom_MergeHotelSequence::InitializeMachines() {
  if (_furnaceController) _furnaceController->Initialize();
  if (_conveyorBeltController) _conveyorBeltController->Initialize();
  if (_conveyorSpawner) _conveyorSpawner->Initialize();
}

void BoilerRoom_MergeHotelSequence::OnQueuedInitialize() { InitializeMachines(); }

// Unlike the queued start, which leaves her where she is, a load has to put her at the desk
// itself. She is placed before she is made active, so she does not show up elsewhere first.
void BoilerRoom_MergeHotelSequence::OnLoadedInitialize() {
  if (const Ref<VPRuzadideveNpc> ruzadideve = RuzadideveNpc()) {
    if (_ruzadideveFrontDeskSpot) ruzadideve->SetInPosition(_ruzadideveFrontDeskSpot);
    ruzadideve->SetActive(true);
  }
  InitializeMachines();
}

// Counterpart of InitializeMachines. SequenceBody calls it after the ride back up, before the
// elevator doors open on the lobby.
void BoilerRoom_MergeHotelSequence::CleanUp() {
  if (_furnaceController) _furnaceController->CleanUp();
  if (_conveyorBeltController) _conveyorBeltController->CleanUp();
  if (_conveyorSpawner) _conveyorSpawner->CleanUp();
}

void BoilerRoom_MergeHotelSequence::MarkFinished() {
  BaseMergeHotelSequence::MarkFinished();
  // Queued first, because the next call fires what is in the queue.
  LobbySequenceTrigger()->QueueNextSequence(true);
  LobbySequenceTrigger()->FireQueuedSequence(true);
}

void BoilerRoom_MergeHotelSequence::SetSpeed(float factor) {
  const Ref<VPRuzadideveNpc> ruzadideve = RuzadideveNpc();
  if (ruzadideve && ruzadideve->locomotion) {
    // Scales from the recorded base, not from the current speed, so factors do not pile up: with a
    // base of 2, a factor of 0.5 and then 3 gives 6, not 3.
    ruzadideve->locomotion->SetNewBaseSpeed(_baseSpeed * factor);
  }
}

std::shared_ptr<bool> BoilerRoom_MergeHotelSequence::Walk(
    const Ref<SimpleNavMap::NavigationMap>& map, Vec3 goal, bool endExactly) {
  // Starts as true, so that a missing character, map or path reads as arrived and no wait hangs on
  // it. The flag is shared because the callback may fire after the coroutine has moved on to
  // another one.
  auto arrived = std::make_shared<bool>(true);
  const Ref<VPRuzadideveNpc> ruzadideve = RuzadideveNpc();
  if (!ruzadideve || !ruzadideve->locomotion || !map) return arrived;
  const std::shared_ptr<SimpleNavMap::NavPath> path =
      map->GetPath(ruzadideve->GetTransform()->GetPosition(), goal, endExactly);
  if (!path) return arrived;
  *arrived = false;
  // The callback ignores its argument: however the walk ends, she counts as arrived. The flag is
  // lowered before the task is assigned, so a callback that fires at once is not overwritten.
  ruzadideve->locomotion->AssignSimpleNavPathTask(path, [arrived](bool) { *arrived = true; });
  return arrived;
}

Routine BoilerRoom_MergeHotelSequence::SequenceBody() {
  const Ref<VPRuzadideveNpc> ruzadideve = RuzadideveNpc();
  const Ref<NewElevatorController> elevator = Elevator();
  const Ref<MergeHotelMusicManager> music = Music();
  const Ref<MergeHotelRoomManager> rooms = Globals()->RoomManager();
  const Ref<vp::LobbyRadio> radio = Globals()->LobbyRadio();
  // Has to be read before the first SetSpeed, which changes the very speed recorded here.
  if (ruzadideve && ruzadideve->locomotion) _baseSpeed = ruzadideve->locomotion->GetBaseSpeed();
  // False when there is no elevator, which is why the waits for boarding also test for a missing
  // one.
  const auto mechInElevator = [&] { return elevator && elevator->HasPlayerEnteredElevator(); };

  // 1-2. She waits to be looked at, then locks the lobby and talks.
  while (_approachFloTrigger && !_approachFloTrigger->IsMechNearbyAndLooking()) {
    co_yield Wait::NextFrame();
  }
  if (LobbyDoor()) LobbyDoor()->SetDoorState(true);
  if (ruzadideve && ruzadideve->locomotion && ruzadideve->locomotion->GetLookAt()) {
    ruzadideve->locomotion->GetLookAt()->SetLookAtMechEye();
  }
  if (_approachConversation) co_yield _approachConversation->PlayAndAwait(this);

  // 3-4. Down together.
  std::shared_ptr<bool> arrived = std::make_shared<bool>(true);
  if (elevator) {
    // The elevator may be standing elsewhere, so it is put at the lobby before the doors open and
    // she sets off.
    elevator->GoToPortInstant(kLobbyPort);
    elevator->OpenDoors();
    if (elevator->GetPassengerTargetA()) {
      arrived = Walk(LobbyNavMap(), elevator->GetPassengerTargetA()->GetPosition(), true);
    }
  }
  while (!(mechInElevator() || !elevator) || !*arrived) co_yield Wait::NextFrame();
  if (music) music->PlayMusic(music->elevator);
  // Remembered before she is attached to the passenger spot, which carries her along with the
  // elevator; she gets this parent back after each ride.
  const Ref<Transform> parent = ruzadideve ? ruzadideve->GetTransform()->GetParent() : nullptr;
  if (ruzadideve && elevator && elevator->GetPassengerTargetA()) {
    ruzadideve->GetTransform()->SetParent(elevator->GetPassengerTargetA());
  }
  if (radio) radio->TryToCull(kRadioFade);
  if (elevator) {
    elevator->GoToPort(BOILER_PORT);
    if (elevator->GetFX()) elevator->GetFX()->SetMoving(true);
  }
  if (_elevatorToBoilerRoomConversation) {
    co_yield _elevatorToBoilerRoomConversation->PlayAndAwait(this);
  }

  // 5-7. The boiler room.
  if (rooms) rooms->SetRoomActiveExclusive(Rooms::Boiler);
  if (music) music->PlayMusic(music->boilerRoom);
  if (elevator && elevator->GetFX()) co_yield elevator->GetFX()->SettleRoutine();
  if (ruzadideve) ruzadideve->GetTransform()->SetParent(parent);
  if (elevator) elevator->OpenDoors();
  SetSpeed(0.5f);
  // The returned flag is dropped on purpose of the flow: nothing waits for this walk, and the one
  // to goal C is assigned as soon as the player has left the elevator.
  if (_boilerRoomGoalA) Walk(_boilerRoomNavMap, _boilerRoomGoalA->GetPosition(), false);
  while (elevator && !elevator->HasPlayerLeftElevator()) co_yield Wait::NextFrame();
  if (elevator) elevator->GoToPort(kLobbyPort);
  // Played without waiting, so that she talks while she walks; what is left of it is waited for
  // after the pace loop.
  const BeatInstancePtr walkingTalk =
      _walkingToFurnaceConvo ? _walkingToFurnaceConvo->Play(this) : nullptr;
  arrived = _boilerRoomGoalC ? Walk(_boilerRoomNavMap, _boilerRoomGoalC->GetPosition(), false)
                             : std::make_shared<bool>(true);
  float pace = kStartPace;

  // 8-9. Her pace follows the player, until the furnace.
  const auto nearFurnace = [&] { return _nearBoilerTrigger && _nearBoilerTrigger->IsMechInside(); };
  while (!*arrived && !nearFurnace()) {
    if (ruzadideve && VPPlayerGlobals::Mech) {
      const Vec3 facing = Flat(ruzadideve->GetTransform()->GetForward());
      const Vec3 toPlayer = Flat(VPPlayerGlobals::Mech->GetRootPosition() -
                                 ruzadideve->GetTransform()->GetPosition());
      // A player 20 degrees off her facing is ahead, and she speeds up toward 3.5; at 120 degrees
      // the player is behind, and she slows toward 0.85.
      const float goal = Angle(facing, toPlayer) > kBehindDegrees ? kSlowPace : kFastPace;
      // With a frame of 0.02 seconds the pace moves from 1.5 to 1.52 on its way to 3.5.
      pace = Math::MoveTowards(pace, goal, kPaceChangePerSecond * Time::Delta());
      SetSpeed(pace);
    }
    co_yield Wait::NextFrame();
  }
  // The loop can end because the mech is near the furnace while she is still on her way, so she
  // hurries. Her arrival is not waited for: the monologue starts once the walking talk is over.
  if (nearFurnace()) SetSpeed(4.0f);
  while (IsPlaying(walkingTalk)) co_yield Wait::NextFrame();
  if (_boilerRoomMonologue) co_yield _boilerRoomMonologue->PlayAndAwait(this);

  // 10-11. Back to the elevator; she hurries once the mech is waiting aboard.
  if (_conveyorSpawner) _conveyorSpawner->StopSpawning();
  // A fresh flag, since the old one belongs to the walk to goal C, which may not have ended.
  arrived = std::make_shared<bool>(true);
  if (elevator) {
    // It was sent up to the lobby once the player had left it, so it has to be brought back before
    // the doors open.
    elevator->GoToPortInstant(BOILER_PORT);
    elevator->OpenDoors();
  }
  SetSpeed(3.0f);
  if (ruzadideve && ruzadideve->locomotion && elevator && elevator->GetPassengerTargetA()) {
    const Ref<Transform> spot = elevator->GetPassengerTargetA();
    const std::shared_ptr<SimpleNavMap::NavPath> path =
        _boilerRoomNavMap ? _boilerRoomNavMap->GetPath(ruzadideve->GetTransform()->GetPosition(),
                                                       spot->GetPosition(), true)
                          : nullptr;
    if (path) {
      arrived = std::make_shared<bool>(false);
      const Ref<Transform> self = ruzadideve->GetTransform();
      // Does not use Walk, because she must be attached to the spot the moment she arrives, even
      // if the player is still outside. Both references are tested, as either object may be gone
      // by then.
      ruzadideve->locomotion->AssignSimpleNavPathTask(path, [arrived, self, spot](bool) {
        if (self && spot) self->SetParent(spot);
        *arrived = true;
      });
    }
  }
  bool hurried = false;
  while (!(mechInElevator() || !elevator) || !*arrived) {
    // Speeds her up once at most, and only while the player is aboard and she is not.
    if (!hurried && mechInElevator() && !*arrived) {
      hurried = true;
      SetSpeed(4.0f);
    }
    co_yield Wait::NextFrame();
  }
  SetSpeed(1.0f);
  co_yield Wait::NextFrame();

  // 12-13. Up again.
  if (music) music->PlayMusic(music->elevator);
  BeatInstancePtr upTalk;
  if (elevator) {
    if (elevator->GetFX()) elevator->GetFX()->SetMoving(false);
    elevator->GoToPort(kLobbyPort);
  }
  if (_elevatorBackToLobbyConversation) upTalk = _elevatorBackToLobbyConversation->Play(this);
  while (IsPlaying(upTalk)) co_yield Wait::NextFrame();
  // Waits for the talk to end, so the lobby replaces the boiler room while the ride is still going
  // on and before the doors open.
  if (rooms) rooms->SetRoomActiveExclusive(Rooms::Lobby);
  if (radio) radio->TryToUncull();
  if (elevator && elevator->GetFX()) co_yield elevator->GetFX()->SettleRoutine();

  // 14-16. Out to the desk, and on to the reward.
  CleanUp();
  if (elevator) elevator->OpenDoors();
  // Detached from the passenger spot before she walks off, or the elevator would take her along
  // when it is sent down again.
  if (ruzadideve) ruzadideve->GetTransform()->SetParent(parent);
  arrived = _ruzadideveFrontDeskSpot
                ? Walk(LobbyNavMap(), _ruzadideveFrontDeskSpot->GetPosition(), true)
                : std::make_shared<bool>(true);
  if (music) music->PlayMusic(music->lobbyMusic);
  while ((elevator && !elevator->HasPlayerLeftElevator()) || !*arrived) co_yield Wait::NextFrame();
  if (elevator) elevator->GoToPort(BOILER_PORT);
  if (_looksNiceInHere) co_yield _looksNiceInHere->PlayAndAwait(this);
  MarkFinished();
  // Releases the door that was locked at the start, after MarkFinished has fired the next
  // sequence.
  if (LobbyDoor()) LobbyDoor()->SetDoorState(false);
}

}  // namespace vp
