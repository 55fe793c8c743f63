/*
 * Runs the three merge hotel scenes as coroutines: each sequence body moves the elevator, switches
 * rooms, music and speakers, plays conversations and waits for the player, one step after another.
 * The small routines at the top hold the waits the scenes share: for the two plugs, for the primer
 * and for the mech to leave the cab. A merge machine goes through the same steps in each scene:
 * connections, power, priming, then the thrown switch. Props, beats and timelines may be missing,
 * in which case their step is skipped. Each body queues the next lobby sequence once.
 */
#include "game/chapters/hotel/merge/merge_sequences.h"

#include <memory>

#include "engine/animation/animator.h"
#include "engine/animation/timeline/timeline_player.h"
#include "engine/base/log.h"
#include "engine/scene/prelude.h"
#include "engine/scene/time.h"
#include "game/audio/music/areas/area_music_managers.h"
#include "game/audio/music/vp_music_event.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/hotel/lobby/answerable_phone.h"
#include "game/chapters/hotel/lobby/lobby_props.h"
#include "game/chapters/hotel/lobby/lobby_sequence_trigger.h"
#include "game/chapters/hotel/merge/merge_connections.h"
#include "game/chapters/hotel/merge/merge_machine.h"
#include "game/chapters/interior/zozivo/rat_vent_id.h"
#include "game/chapters/interior/zozivo/roro_rat.h"
#include "game/chapters/redlight/props/post_sequence_tv_conversations.h"
#include "game/chapters/topiary/props/rootable_object_behavior.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/enemies/effects/vp_blackout_effect_controller.h"
#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/npc/attention/npc_attention_controller.h"
#include "game/npc/body/npc_voice_passthrough.h"
#include "game/npc/body/vp_npc.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/npc/paths/navigation_map.h"
#include "game/npc/paths/pathfinding.h"
#include "game/npc/roommates/roommate.h"
#include "game/npc/roommates/roommate_coordinator.h"
#include "game/objects/doors/hotel_doors.h"
#include "game/rooms/elevators/elevator_fx.h"
#include "game/rooms/elevators/new_elevator_controller.h"
#include "game/shell/globals/vp_directory.h"
#include "game/story/sequences/timeline_controller.h"
#include "game/story/sequences/vp_stage_manager.h"
#include "game/tools/goo/goo_sources.h"

namespace vp {

VP_DESCRIBE(BuildingFishbowl_MergeSequence, BaseMergeHotelSequence) {
  VP_FIELDS(_mergeActivityHelper, _elevatorPortIndex, _ruzadideveRadio, _approachTrigger,
            _playersAttention, _buildingDialogSource, _postMergeDialogSourcePos, _fishbowlAnimator,
            _deathTimeline, _waitingForMergeTimeline, _postSequenceTv, _connectionLostTv,
            _betterGrabThePhoneBark, _phoneConversation, _elevatorDownCoversation,
            _ambientEntranceConversation, _onApproachConversation, _primeTheMachineConversation,
            _networkAttachmentConversation, _lookForTheNetworkLightHurryUp,
            _foundTheLightConversation, _buildingDiesConversation, _buildingSurvivesConversation,
            _elevatorUpConversation, _elevatorUpSongConversation, _waitingForMergeConversation,
            _mergeConnectorHurryUps, _primeMachineHurryUps, _DEBUG_skipPhoneCall,
            _DEBUG_skipElevator);
  VP_OPERATIONS(RegisterDialogueActions, ClearAllDialogActions);
  VP_READOUT("wasMergeSuccess", self.WasMergeSuccess());
}

VP_DESCRIBE(WineAlligator_MergeSequence, BaseMergeHotelSequence) {
  VP_FIELDS(_mergeActivityHelper, _inHotelRoomRoot, _elevatorPortId, _rabbitTimeline,
            _rabbitAnimator, _connectorsDelayConversations, _skipPhoneCall, _lobbyCallConversation,
            _elevatorDownConversation, _enterRoomAmbientConversation, _introduceDrBushConversation,
            _primingRequest, _primingThankYou, _bushsMergeMonologue, _endOfMonologue,
            _flipTheSwitchHurryUps, _bushTalkInterruptedConversation, _readyToGoWhenYouAre,
            _elevatorBackToLobby);
}

VP_DESCRIBE(EyeballPopcorn_MergeSequence, BaseMergeHotelSequence) {
  VP_FIELDS(_mergeActivityHelper, _popcornMotelRoomPos, _eyeballMotelRoomPos, _popcornNpc,
            _eyeballNpc, _boeNpc, _motelRoomNavigationMap, _plugObj, _blackoutSfxLoop,
            _noKillEndingTimeline, _noKillGooSpawn, _mergeMurderController, _waitingHurryUp,
            _lobbyApproachConversation, _walkingToElevatorConversation, _elevatorToRoomConversation,
            _enteringRoomConversation, _zozivosPlanConversation, _mergeIntroductionConversation,
            _primeTheMachineConversation, _startTheMergeConversation, _doItNowScream, _killedConvo1,
            _didntKillConvo1, _didntKillConvo2, _elevatorBackToLobbyConversation,
            _electrodeHurryUps, _primingHurryUps);
  VP_OPERATIONS(SendZozivoToMainRoom, SendZozivoAway, SetPopcornAndEyeballLookAtMech,
                SetPopcornAndEyeballLookAtEachOther);
}

const VPCustomDialogueActionHandle BuildingFishbowl_MergeSequence::cda_SetTVAnimatorTrigger(
    "MergeHotel_Conference_SetTVAnimatorTrigger", "Sets a trigger on the TVs animation controller.",
    StringCdaArg("Trigger Name"));
const VPCustomDialogueActionHandle BuildingFishbowl_MergeSequence::cda_PlayBuildingDeath(
    "MergeHotel_Conference_PlayBuildingDeath", "Plays the animation of the buildings death");

namespace {

using Rooms = MergeHotelRoomManager::Rooms;

constexpr int kLobbyPort = 0;
constexpr float kRadioFade = 4.0f;
constexpr float kFirstHurryUp = 4.0f;
// The conference room.
constexpr float kFirstPhoneReminder = 5.0f;
constexpr float kPhoneReminderInterval = 10.0f;
constexpr float kConnectionLostDelay = 12.0f;
constexpr float kSongBeforeLobby = 2.0f;
// The hotel room.
constexpr float kConnectorsDelay = 5.0f;
constexpr float kReadyToGoDelay = 10.0f;
constexpr int kIsEnding = Animator::Hash("isEnding");
// The motel room.
constexpr float kFirstPrimingHurryUp = 6.0f;
constexpr float kScreamProgress = 0.75f;
constexpr float kLookAtMechDuration = 2.0f;
constexpr float kSecondGuestDelay = 2.0f;

// A beat that was never started counts as not playing, so a loop that runs while a missing beat
// plays ends at once instead of hanging.
bool IsPlaying(const BeatInstancePtr& beat) { return beat && beat->IsPlaying(); }

void StopIfPlaying(const BeatInstancePtr& beat) {
  if (IsPlaying(beat)) beat->Stop();
}

Ref<MergeMachine> MachineOf(const Ref<MergeActivityHelper>& helper) {
  return helper ? helper->MergeMachine() : nullptr;
}

// A missing machine counts as not activated. A loop that waits for activation therefore has to
// test the machine itself as well, as the waits before the merge do, or it would never end.
bool IsActivated(const Ref<MergeMachine>& machine) { return machine && machine->IsActivated(); }

void SetFxMoving(const Ref<NewElevatorController>& elevator, bool isGoingUp) {
  if (elevator && elevator->GetFX()) elevator->GetFX()->SetMoving(isGoingUp);
}

// Gives back something that can be yielded in either case: without an elevator or its effects it
// is an empty coroutine, so callers can write `co_yield Settle(elevator)` without a check of their
// own.
RoutineHandle Settle(const Ref<NewElevatorController>& elevator) {
  return elevator && elevator->GetFX() ? elevator->GetFX()->SettleRoutine()
                                       : GlobalCoroutineContainer::EmptyCoroutine();
}

// Takes a pointer to the member rather than the event itself, so the manager is only read after
// the null check. Passing `music->elevator` would dereference a missing manager at the call.
void Play(const Ref<MergeHotelMusicManager>& music,
          Ref<VPMusicEvent> MergeHotelMusicManager::* event) {
  if (music) music->PlayMusic((*music).*event);
}

// Without reminders to say, the wait alone.
Routine HurryUpsUntil(Ref<VPBarkContainer> barks, float between, std::function<bool()> done,
                      float first) {
  // `first` is the wait before the first reminder and `between` the gap after it. Nothing here
  // gives up: the routine lasts until `done` answers true, so the predicate must be one that the
  // player can bring about.
  if (barks) {
    co_yield VPBarkExtensions::C_HurryUpSegment(barks, between, done, first);
  } else {
    while (!done()) co_yield Wait::NextFrame();
  }
}

// Both guests plugged in, with hurry-ups until they are.
Routine AwaitConnections(Ref<MergeActivityHelper> helper, Ref<VPBarkContainer> hurryUps,
                         float between, float first) {
  if (!helper) co_return;
  helper->StartWaitingForConnections();
  // The lambda holds its own reference to the helper, so the predicate can be polled on later
  // frames without leaning on the caller's variables.
  co_yield HurryUpsUntil(hurryUps, between, [helper] { return helper->IsConnectionMade(); }, first);
}

// The primer opened, with hurry-ups until it is full.
Routine AwaitPriming(Ref<MergeMachine> machine, Ref<VPBarkContainer> hurryUps, float between,
                     float first) {
  // Without a machine the routine ends at once and the scene goes on unprimed. Callers power the
  // machine up before they run this, since here the primer is only opened and then polled.
  if (!machine) co_return;
  machine->PrepareForPriming();
  co_yield HurryUpsUntil(hurryUps, between, [machine] { return machine->IsPrimed(); }, first);
}

// The mech stepping out of the cab, barked at while it looks at closed doors.
Routine AwaitMechLeavingCab(Ref<NewElevatorController> elevator) {
  if (!elevator) co_return;
  // The barks are set up once, before the first tick; after that they are ticked once a frame
  // until the player has left the cab.
  elevator->InitClosedDoorBarks();
  while (!elevator->HasPlayerLeftElevator()) {
    elevator->TickClosedDoorBarks();
    co_yield Wait::NextFrame();
  }
}

Ref<NpcAttentionController> LookOf(const Ref<VPNpc>& npc) {
  return npc && npc->locomotion ? npc->locomotion->GetLookAt() : nullptr;
}

}  // namespace

// --- The Building and the Fishbowl ---

void BuildingFishbowl_MergeSequence::RegisterDialogueActions() {
  // The flag makes a second call do nothing. The method is exposed as an operation and is also
  // called by the sequence body, so without the guard the same actions could be subscribed twice.
  if (_dialogActionsRegistered) return;
  _dialogActionsRegistered = true;
  // The TVs have no animator of their own to set; the action is heard and does nothing.
  _dialogueSubscriptions.AddGlobalSubscription(cda_SetTVAnimatorTrigger, false,
                                               [](const VPDialogueAction&) {});
  _dialogueSubscriptions.AddGlobalSubscription(
      cda_PlayBuildingDeath, false, [this](const VPDialogueAction&) { PlayBuildingDeath(); });
}

// The subscriptions and the flag are cleared together. If the flag stayed set, the next
// RegisterDialogueActions would return early and the actions would go unheard.
void BuildingFishbowl_MergeSequence::ClearAllDialogActions() {
  _dialogueSubscriptions.UnsubscribeAll();
  _dialogActionsRegistered = false;
}

void BuildingFishbowl_MergeSequence::WhenDestroyed() {
  // The building death subscription captures `this`, so it has to be gone before the object is.
  ClearAllDialogActions();
  BaseMergeHotelSequence::WhenDestroyed();
}

void BuildingFishbowl_MergeSequence::PlayBuildingDeath() {
  if (_deathTimeline) _deathTimeline->Play();
}

// Runs beside the building's dying conversation instead of after it, so the twelve seconds count
// from the start of that conversation. If it lasts 20 seconds, the connection drops 8 seconds
// before its end; if it lasts 5, the drop comes while the scene is already moving on to the
// elevator.
Routine BuildingFishbowl_MergeSequence::C_ConnectionLostLater() {
  co_yield Wait::Seconds(kConnectionLostDelay);
  if (const Ref<MergeMachine> machine = MachineOf(_mergeActivityHelper)) machine->ConnectionLost();
  if (_connectionLostTv) _connectionLostTv->SetActive(true);
}

Routine BuildingFishbowl_MergeSequence::SequenceBody() {
  const Ref<AnswerablePhone> phone = LobbyPhone();
  const Ref<NewElevatorController> elevator = Elevator();
  const Ref<MergeHotelMusicManager> music = Music();
  const Ref<MergeHotelRoomManager> rooms = Globals()->RoomManager();
  const Ref<vp::LobbyRadio> radio = Globals()->LobbyRadio();

  // 1-2. The call in the lobby, with a reminder while it rings.
  RegisterDialogueActions();
  if (phone) {
    phone->SetRinging(true);
    phone->RegisterPhoneAsNpcs({NpcIdentity::Ruzadideve});
    float reminder = kFirstPhoneReminder;
    while (phone->IsPhoneRinging()) {
      // The first reminder comes after 5 seconds of ringing. The loop is held while the bark plays
      // and the timer is set to 10 only afterwards, so the gap is 10 seconds from the end of one
      // bark to the start of the next. A call answered during a bark is likewise noticed when the
      // bark is over.
      reminder -= Time::Delta();
      if (reminder < 0.0f) {
        if (_betterGrabThePhoneBark) co_yield _betterGrabThePhoneBark->PlayAndAwait();
        reminder = kPhoneReminderInterval;
      }
      co_yield Wait::NextFrame();
    }
    if (LobbyDoor()) LobbyDoor()->SetDoorState(true);
    if (_phoneConversation) co_yield _phoneConversation->PlayAndAwait(this);
    phone->ClearPhoneAsNpcs({NpcIdentity::Ruzadideve});
    phone->ForceHangUp();
  } else if (LobbyDoor()) {
    LobbyDoor()->SetDoorState(true);
  }

  // 3. Down to the conference room.
  if (elevator) {
    elevator->GoToPort(kLobbyPort);
    elevator->OpenDoors();
    while (!elevator->HasPlayerEnteredElevator()) co_yield Wait::NextFrame();
  }
  if (rooms) rooms->SetRoomActive(Rooms::Conference);
  if (radio) radio->TryToCull(kRadioFade);
  Play(music, &MergeHotelMusicManager::elevator);
  SetFxMoving(elevator, true);
  if (elevator) elevator->GoToPort(_elevatorPortIndex);
  // The conversation fills the ride. The doors open only when both it and the elevator's settling
  // are done, so a long conversation keeps the player in the cab.
  if (_elevatorDownCoversation) co_yield _elevatorDownCoversation->PlayAndAwait(this);
  Play(music, &MergeHotelMusicManager::lobbyMusic);
  co_yield Settle(elevator);
  if (elevator) elevator->OpenDoors();

  // 4-5. Ruzadideve speaks from the radio while the player merges.
  if (_ruzadideveRadio) _ruzadideveRadio->RegisterAsNpcs({NpcIdentity::Ruzadideve});
  // C_MergeSequence leaves its result in _wasMergeSuccess, which picks the branch below, so it has
  // to be awaited in full first.
  co_yield Run(C_MergeSequence());

  // 6. The outcome.
  if (_wasMergeSuccess) {
    if (_buildingDialogSource && _postMergeDialogSourcePos) {
      _buildingDialogSource->GetTransform()->SetPose(_postMergeDialogSourcePos->GetPosition(),
                                                     _postMergeDialogSourcePos->GetRotation());
    }
    if (_fishbowlAnimator) _fishbowlAnimator->SetTrigger("PostMerge");
    if (_mergeActivityHelper) co_yield _mergeActivityHelper->PlayAndAwaitMergeAnimation();
    if (_buildingSurvivesConversation) co_yield _buildingSurvivesConversation->PlayAndAwait(this);
    if (_postSequenceTv) _postSequenceTv->SetTvActive(true);
  } else {
    PlayBuildingDeath();
    // Started as a separate thread and not yielded, so the conversation below begins at once while
    // the delay runs.
    GlobalCoroutineContainer::AddThread(C_ConnectionLostLater(), this);
    if (_buildingDiesConversation) co_yield _buildingDiesConversation->PlayAndAwait(this);
  }

  // 7-8. Back up to the lobby.
  if (_ruzadideveRadio) _ruzadideveRadio->ClearAsNpc({NpcIdentity::Ruzadideve});
  if (elevator) {
    // C_MergeSequence sent the cab to the lobby when the player walked up to the pair, so it has
    // to be called back before its doors are opened here.
    elevator->GoToPort(_elevatorPortIndex);
    elevator->OpenDoors();
    while (!elevator->HasPlayerEnteredElevator()) co_yield Wait::NextFrame();
  }
  Play(music, &MergeHotelMusicManager::elevator);
  SetFxMoving(elevator, false);
  if (elevator) elevator->GoToPort(kLobbyPort);
  LobbySequenceTrigger()->QueueNextSequence(true);
  if (_postSequenceTv) _postSequenceTv->SetTvActive(false);
  if (_elevatorUpConversation) co_yield _elevatorUpConversation->PlayAndAwait(this);
  const BeatInstancePtr song =
      _elevatorUpSongConversation ? _elevatorUpSongConversation->Play(this) : nullptr;
  // The song is played without being awaited, and it goes on through the room switch, the settling
  // and the open doors until the player steps out. Two seconds into it the lobby replaces the
  // conference room, while the doors have yet to be opened.
  co_yield Delay(kSongBeforeLobby);
  if (rooms) rooms->SetRoomActiveExclusive(Rooms::Lobby);
  if (radio) radio->TryToUncull();
  co_yield Settle(elevator);
  if (LobbyDoor()) LobbyDoor()->SetDoorState(false);
  if (elevator) {
    elevator->OpenDoors();
    while (!elevator->HasPlayerLeftElevator()) co_yield Wait::NextFrame();
  }
  StopIfPlaying(song);
  if (elevator) elevator->GoToPort(_elevatorPortIndex);

  // 9.
  ClearAllDialogActions();
}

Routine BuildingFishbowl_MergeSequence::C_MergeSequence() {
  const Ref<MergeHotelMusicManager> music = Music();
  const Ref<NewElevatorController> elevator = Elevator();
  const Ref<MergeMachine> machine = MachineOf(_mergeActivityHelper);

  // 1-2. The pair, once the mech walks up to them.
  Play(music, &MergeHotelMusicManager::conferenceRoom);
  const BeatInstancePtr ambient =
      _ambientEntranceConversation ? _ambientEntranceConversation->Play(this) : nullptr;
  while (_approachTrigger && !_approachTrigger->IsMechInside()) co_yield Wait::NextFrame();
  // The cab leaves only after the player has reached the pair. The ambient talk also runs until
  // then, and is cut so that it doesn't overlap the approach conversation.
  if (elevator) elevator->GoToPort(kLobbyPort);
  StopIfPlaying(ambient);
  if (_onApproachConversation) co_yield _onApproachConversation->PlayAndAwait(this);

  // 3. Both plugs.
  co_yield Run(AwaitConnections(_mergeActivityHelper, _mergeConnectorHurryUps, HURRY_UP_DELAY,
                                kFirstHurryUp));

  // 4. The primer.
  if (machine) machine->PowerUp();
  if (_primeTheMachineConversation) co_yield _primeTheMachineConversation->PlayAndAwait(this);
  co_yield Run(AwaitPriming(machine, _primeMachineHurryUps, HURRY_UP_DELAY, kFirstHurryUp));

  // 5. The network light, with one reminder.
  if (_networkAttachmentConversation) co_yield _networkAttachmentConversation->PlayAndAwait(this);
  // The timers are reset after the conversation, right before the polling starts, so that the
  // search for the light begins afresh here.
  _playersAttention.ResetTimers();
  float reminder = HURRY_UP_DELAY;
  bool reminded = false;
  BeatInstancePtr reminderBeat;
  while (!_playersAttention.HasPlayerGivenAttention()) {
    reminder -= Time::Delta();
    // `reminded` is set even when there is no reminder to play, so this branch runs once at most.
    // The timer keeps falling below zero afterwards without effect, and the loop itself has no
    // time limit.
    if (!reminded && reminder <= 0.0f) {
      reminded = true;
      if (_lookForTheNetworkLightHurryUp) reminderBeat = _lookForTheNetworkLightHurryUp->Play(this);
    }
    co_yield Wait::NextFrame();
  }
  StopIfPlaying(reminderBeat);
  if (_foundTheLightConversation) co_yield _foundTheLightConversation->PlayAndAwait(this);

  // 6. The switch, while the waiting timeline lasts.
  _wasMergeSuccess = false;
  if (_waitingForMergeTimeline) {
    _waitingForMergeTimeline->RunTimeline();
    while (_waitingForMergeTimeline->IsPlayingOrPaused()) {
      if (IsActivated(machine)) {
        _wasMergeSuccess = true;
        break;
      }
      co_yield Wait::NextFrame();
    }
    // After a success the timeline is still running and is frozen where it stands. After a timeout
    // it has already ended, so there is nothing to pause.
    if (_waitingForMergeTimeline->IsPlaying()) _waitingForMergeTimeline->SetPause(true);
  } else {
    // With no timeline there is no window to wait through: the result is the machine's state at
    // this moment.
    _wasMergeSuccess = IsActivated(machine);
  }
}

// --- The Wine and the Alligator ---

void WineAlligator_MergeSequence::WhenWoken() {
  BaseMergeHotelSequence::WhenWoken();
  // The room stays hidden until SequenceBody shows it near the end of the ride, before the doors
  // are opened on it.
  if (_inHotelRoomRoot) _inHotelRoomRoot->SetActive(false);
}

Routine WineAlligator_MergeSequence::SequenceBody() {
  const Ref<AnswerablePhone> phone = LobbyPhone();
  const Ref<NewElevatorController> elevator = Elevator();
  const Ref<MergeHotelMusicManager> music = Music();
  const Ref<MergeHotelRoomManager> rooms = Globals()->RoomManager();
  const Ref<vp::LobbyRadio> radio = Globals()->LobbyRadio();
  const Ref<MergeMachine> machine = MachineOf(_mergeActivityHelper);
  // Captures the locals by reference, which holds because it is only called inside this body,
  // where they are still alive. Both ways through the call end with it, so the cab is open in the
  // lobby whether or not the phone was used.
  const auto jumpToLobby = [&] {
    if (!elevator) return;
    elevator->GoToPortInstant(kLobbyPort);
    elevator->OpenDoors();
  };

  // 1-2. The call.
  co_yield Delay(1.0f);
  if (_skipPhoneCall || !phone) {
    jumpToLobby();
  } else {
    phone->SetRinging(true);
    phone->RegisterPhoneAsNpcs({NpcIdentity::Wine, NpcIdentity::Alligator});
    while (phone->IsPhoneRinging()) co_yield Wait::NextFrame();
    if (LobbyDoor()) LobbyDoor()->SetDoorState(true);
    if (_lobbyCallConversation) co_yield _lobbyCallConversation->PlayAndAwait(this);
    phone->ClearPhoneAsNpcs({NpcIdentity::Wine, NpcIdentity::Alligator});
    phone->ForceHangUp();
    jumpToLobby();
  }

  // 3-4. Down to the room.
  while (elevator && !elevator->HasPlayerEnteredElevator()) co_yield Wait::NextFrame();
  if (radio) radio->TryToCull(kRadioFade);
  Play(music, &MergeHotelMusicManager::elevator);
  SetFxMoving(elevator, true);
  if (elevator) elevator->GoToPort(_elevatorPortId);
  if (_elevatorDownConversation) co_yield _elevatorDownConversation->PlayAndAwait(this);
  co_yield Delay(0.3f);
  // The room is shown before Settle and OpenDoors, so that it is already there when the player can
  // look out.
  if (rooms) rooms->SetRoomActive(Rooms::Hotel);
  if (_inHotelRoomRoot) _inHotelRoomRoot->SetActive(true);
  const BeatInstancePtr ambient =
      _enterRoomAmbientConversation ? _enterRoomAmbientConversation->Play(this) : nullptr;
  Play(music, &MergeHotelMusicManager::niceHotelTheme);
  co_yield Settle(elevator);
  if (elevator) elevator->OpenDoors();
  co_yield Run(AwaitMechLeavingCab(elevator));

  // 5-6. Dr. Bush, and the plugs.
  StopIfPlaying(ambient);
  // The mech is out of the cab by now, so the elevator can go. It is called back once the rabbit's
  // timeline is over.
  if (elevator) elevator->GoToPort(kLobbyPort);
  if (_introduceDrBushConversation) co_yield _introduceDrBushConversation->PlayAndAwait(this);
  if (_mergeActivityHelper) _mergeActivityHelper->StartWaitingForConnections();
  float delay = 0.0f;
  size_t nextDelayConversation = 0;
  BeatInstancePtr delayConversation;
  while (_mergeActivityHelper && !_mergeActivityHelper->IsConnectionMade()) {
    if (!IsPlaying(delayConversation)) {
      // Time adds up only while no delay conversation is playing, and it is never set back. The
      // first one therefore starts after more than 5 seconds of waiting, and each later one
      // follows as soon as the one before it has ended, until the list runs out.
      delay += Time::Delta();
      if (delay > kConnectorsDelay &&
          nextDelayConversation < _connectorsDelayConversations.size()) {
        // The index moves on before the entry is checked, so an empty entry is passed over and the
        // next frame tries the one after it.
        const Ref<VPConversationBeatData> next =
            _connectorsDelayConversations[nextDelayConversation++];
        if (next) delayConversation = next->Play(this);
      }
    }
    co_yield Wait::NextFrame();
  }

  // 7-9. Priming while he talks; a throw cuts him short.
  StopIfPlaying(delayConversation);
  if (machine) machine->PowerUp();
  if (_primingRequest) co_yield _primingRequest->PlayAndAwait(this);
  if (machine) machine->PrepareForPriming();
  // Played without being awaited, so that the loop below can watch the primer and the switch while
  // he talks. Without a monologue the loop is skipped altogether.
  const BeatInstancePtr monologue =
      _bushsMergeMonologue ? _bushsMergeMonologue->Play(this) : nullptr;
  bool thanked = false;
  BeatInstancePtr interrupted;
  while (IsPlaying(monologue)) {
    // Reacts to the primer once. The monologue is paused, the thanks are awaited, and the
    // monologue resumes; `continue` then tests it again without losing a frame. Since `thanked` is
    // now set, the next pass goes on to the switch. A throw made during the thanks is seen only
    // when they are over.
    if (!thanked && machine && machine->IsPrimed()) {
      thanked = true;
      monologue->SetPaused(true, true);
      if (_primingThankYou) co_yield _primingThankYou->PlayAndAwait(this);
      monologue->SetPaused(false);
      continue;
    }
    if (IsActivated(machine)) {
      monologue->Stop();
      // The reply is kept in `interrupted` and not awaited. It may run on over the merge and is
      // stopped after the rabbit's timeline.
      if (_bushTalkInterruptedConversation) {
        interrupted = _bushTalkInterruptedConversation->Play(this);
      }
      break;
    }
    co_yield Wait::NextFrame();
  }
  // The closing lines are for a player who has not thrown the switch yet, and a throw during them
  // cuts them off as well.
  if (!IsActivated(machine) && _endOfMonologue) {
    const BeatInstancePtr ending = _endOfMonologue->Play(this);
    while (IsPlaying(ending)) {
      if (IsActivated(machine)) {
        ending->Stop();
        break;
      }
      co_yield Wait::NextFrame();
    }
  }

  // 10. The switch, primed by force if need be.
  if (machine) machine->ForcePrimed();
  if (machine && !machine->IsActivated()) {
    const BeatInstancePtr hurryUps =
        _flipTheSwitchHurryUps ? _flipTheSwitchHurryUps->Play(this) : nullptr;
    while (!machine->IsActivated()) co_yield Wait::NextFrame();
    StopIfPlaying(hurryUps);
  }

  // 11. The merge and the rabbit.
  if (_mergeActivityHelper) _mergeActivityHelper->PlayAndAwaitMergeAnimation();
  if (_rabbitTimeline) {
    _rabbitTimeline->RunTimeline();
    while (_rabbitTimeline->IsPlayingOrPaused()) co_yield Wait::NextFrame();
  }
  StopIfPlaying(interrupted);
  if (_rabbitAnimator) _rabbitAnimator->SetBool(kIsEnding, true);
  if (elevator) {
    elevator->GoToPort(_elevatorPortId);
    elevator->OpenDoors();
  }

  // 12-13. Back to the lobby.
  float readyToGo = kReadyToGoDelay;
  BeatInstancePtr readyBeat;
  bool saidReady = false;
  while (elevator && !elevator->HasPlayerEnteredElevator()) {
    readyToGo -= Time::Delta();
    // Said once, after 10 seconds without the player entering the cab. The wait goes on after it,
    // and the line is cut if the player enters while it plays.
    if (!saidReady && readyToGo < 0.0f) {
      saidReady = true;
      if (_readyToGoWhenYouAre) readyBeat = _readyToGoWhenYouAre->Play(this);
    }
    co_yield Wait::NextFrame();
  }
  StopIfPlaying(readyBeat);
  Play(music, &MergeHotelMusicManager::elevator);
  if (elevator) elevator->GoToPort(kLobbyPort);
  SetFxMoving(elevator, false);
  if (_elevatorBackToLobby) co_yield _elevatorBackToLobby->PlayAndAwait(this);
  // The lobby is brought back while the ride is still settling, ahead of OpenDoors, so that the
  // change of rooms is done before the player can step out.
  if (rooms) rooms->SetRoomActiveExclusive(Rooms::Lobby);
  Play(music, &MergeHotelMusicManager::lobbyMusic);
  if (radio) radio->TryToUncull();
  co_yield Settle(elevator);
  if (elevator) elevator->OpenDoors();
  if (LobbyDoor()) LobbyDoor()->SetDoorState(false);
  co_yield Run(AwaitMechLeavingCab(elevator));
  if (elevator) elevator->GoToPort(_elevatorPortId);
  LobbySequenceTrigger()->QueueNextSequence(true);
}

// --- The Eyeball and the Popcorn ---

void EyeballPopcorn_MergeSequence::OnQueuedInitialize() {
  // Keeps the plug in its socket through the meeting, the ride and the priming. C_Merge releases
  // it once the machine is activated.
  if (_plugObj) _plugObj->canDetach = false;
}

void EyeballPopcorn_MergeSequence::SetPopcornAndEyeballLookAtMech() {
  for (const Ref<VPNpc>& guest : {_popcornNpc, _eyeballNpc}) {
    if (const Ref<NpcAttentionController> look = LookOf(guest)) {
      look->SetLookAtMechEye(false, kLookAtMechDuration);
    }
  }
}

void EyeballPopcorn_MergeSequence::SetPopcornAndEyeballLookAtEachOther() {
  // Both guests are needed here, since each one's target is the other's transform.
  // SetPopcornAndEyeballLookAtMech, by contrast, handles each guest alone and skips one that is
  // missing.
  if (!_popcornNpc || !_eyeballNpc) return;
  if (const Ref<NpcAttentionController> look = LookOf(_popcornNpc)) {
    look->SetTarget(VPSpatialTarget(_eyeballNpc->GetTransform()));
  }
  if (const Ref<NpcAttentionController> look = LookOf(_eyeballNpc)) {
    look->SetTarget(VPSpatialTarget(_popcornNpc->GetTransform()));
  }
}

void EyeballPopcorn_MergeSequence::SendZozivoToMainRoom() {
  Ref<VPNpc> zozivo;
  if (!VPDirectory::GetReference(NpcIdentity::Zozivo, zozivo) || !zozivo) {
    Log::Error("Couldn't Find Zozivo");
    return;
  }
  const Ref<RoroRat> rat = zozivo->GetSceneObject()->FindComponent<RoroRat>();
  if (!rat) {
    Log::Error("No Roro Rat");
    return;
  }
  Ref<RatVent> vent;
  VPDirectory::GetReference(RatVentId::MainRoom_Cockpit, vent);
  // The handle is kept so that SendZozivoAway can stop the appearance if it is still running.
  _zozivoRoutine = GlobalCoroutineContainer::AddThread(rat->AppearInVent(vent), this);
}

void EyeballPopcorn_MergeSequence::SendZozivoAway() {
  // Stopped before the hiding starts; otherwise an unfinished appearance and the hiding would both
  // drive the rat at the same time.
  _zozivoRoutine.StopIfActive();
  Ref<VPNpc> zozivo;
  if (!VPDirectory::GetReference(NpcIdentity::Zozivo, zozivo) || !zozivo) return;
  if (const Ref<RoroRat> rat = zozivo->GetSceneObject()->FindComponent<RoroRat>()) {
    GlobalCoroutineContainer::AddThread(rat->Hide(), this);
  }
}

Routine EyeballPopcorn_MergeSequence::C_SendPopcornAndEyeballToPositions(
    Ref<Transform> popcornGoal, Ref<Transform> eyeballGoal,
    Ref<SimpleNavMap::NavigationMap> navigationMap, std::function<void()> onBothArrived) {
  // The flags outlive this routine, since a walk may report after it was stopped.
  const auto eyeballArrived = std::make_shared<bool>(true);
  const auto popcornArrived = std::make_shared<bool>(true);
  const auto send = [&navigationMap](const Ref<VPNpc>& guest, const Ref<Transform>& goal,
                                     const std::shared_ptr<bool>& arrived) {
    if (!guest || !guest->locomotion || !goal || !navigationMap) return;
    const Ref<Transform> pivot = guest->locomotion->GetMeshPivot()
                                     ? guest->locomotion->GetMeshPivot()
                                     : guest->GetTransform();
    const std::shared_ptr<SimpleNavMap::NavPath> path =
        navigationMap->GetPath(pivot->GetPosition(), goal->GetPosition(), true);
    if (!path) return;
    *arrived = false;
    // The flag is lowered before the task is assigned, so a walk that reports straight away is not
    // overwritten. The reported bool is ignored, so any report, whatever its value, ends the wait
    // for this guest.
    guest->locomotion->AssignSimpleNavPathTask(path, [arrived](bool) { *arrived = true; });
  };
  send(_eyeballNpc, eyeballGoal, eyeballArrived);
  // Holds the second guest back by 2 seconds so that the pair set off one after the other. The
  // delay runs even if the first guest could not be sent.
  for (float wait = kSecondGuestDelay; wait > 0.0f; wait -= Time::Delta()) {
    co_yield Wait::NextFrame();
  }
  send(_popcornNpc, popcornGoal, popcornArrived);
  while (!*eyeballArrived || !*popcornArrived) co_yield Wait::NextFrame();
  if (onBothArrived) onBothArrived();
}

Routine EyeballPopcorn_MergeSequence::SequenceBody() {
  co_yield Run(C_LobbyMeeting());
  co_yield Run(C_ElevatorUp());
  co_yield Run(C_EnterRoom());
  co_yield Run(C_Merge());
  co_yield Run(C_ElevatorDown());
}

Routine EyeballPopcorn_MergeSequence::C_LobbyMeeting() {
  const Ref<NewElevatorController> elevator = Elevator();
  co_yield Wait::NextFrame();
  SetPopcornAndEyeballLookAtMech();
  if (LobbyDoor()) LobbyDoor()->SetDoorState(true);
  if (_lobbyApproachConversation) co_yield _lobbyApproachConversation->PlayAndAwait(this);
  if (elevator) {
    elevator->GoToPort(kLobbyPort);
    elevator->OpenDoors();
  }
  if (_walkingToElevatorConversation) _walkingToElevatorConversation->Play(this);
  const Ref<Transform> spotA = elevator ? elevator->GetPassengerTargetA() : nullptr;
  const Ref<Transform> spotB = elevator ? elevator->GetPassengerTargetB() : nullptr;
  // Awaited, because the guests are attached to these spots next and have to be standing there
  // first. The Popcorn takes spot B and the Eyeball spot A, which must match the parents set
  // below.
  co_yield Run(C_SendPopcornAndEyeballToPositions(spotB, spotA, LobbyNavMap(), nullptr));
  SetPopcornAndEyeballLookAtEachOther();
  if (_eyeballNpc) {
    // Only the Eyeball's parent is remembered, and C_ElevatorUp hands it back to both guests, so
    // the two are expected to share one parent in the lobby. While attached to the cab's spots
    // they travel with it.
    _previousNpcParent = _eyeballNpc->GetTransform()->GetParent();
    if (spotA) _eyeballNpc->GetTransform()->SetParent(spotA);
  }
  if (_popcornNpc && spotB) _popcornNpc->GetTransform()->SetParent(spotB);
  float timer = WAITING_IN_ELEVATOR_TIME;
  while (elevator && !elevator->HasPlayerEnteredElevator()) {
    timer -= Time::Delta();
    // The timer restarts when a reminder begins and keeps falling while it plays. If a reminder
    // outlasts the interval, the next one follows as soon as it ends.
    if (_waitingHurryUp && !_waitingHurryUp->IsPlaying() && timer <= 0.0f) {
      timer = WAITING_IN_ELEVATOR_TIME;
      _waitingHurryUp->TryInterrupt();
    }
    co_yield Wait::NextFrame();
  }
  if (LobbyDoor()) LobbyDoor()->SetDoorState(false);
  if (_waitingHurryUp && _waitingHurryUp->IsPlaying()) _waitingHurryUp->Stop();
}

Routine EyeballPopcorn_MergeSequence::C_ElevatorUp() {
  const Ref<NewElevatorController> elevator = Elevator();
  const Ref<MergeHotelMusicManager> music = Music();
  const Ref<MergeHotelRoomManager> rooms = Globals()->RoomManager();
  Play(music, &MergeHotelMusicManager::elevator);
  SetFxMoving(elevator, true);
  if (elevator) elevator->GoToPort(MOTEL_PORT);
  if (const Ref<vp::LobbyRadio> radio = Globals()->LobbyRadio()) radio->TryToCull(kRadioFade);
  if (_elevatorToRoomConversation) co_yield _elevatorToRoomConversation->PlayAndAwait(this);
  if (rooms) rooms->SetRoomActiveExclusive(Rooms::Motel);
  Play(music, &MergeHotelMusicManager::seedyMotel);
  co_yield Settle(elevator);
  if (elevator) elevator->OpenDoors();
  // The guests are detached from the cab before they walk into the room. Left on its spots, they
  // would still hang from the elevator when it is sent back to the lobby below.
  for (const Ref<VPNpc>& guest : {_eyeballNpc, _popcornNpc}) {
    if (guest) guest->GetTransform()->SetParent(_previousNpcParent);
  }
  // Not yielded, so the guests walk to their places while the conversation below plays.
  Run(C_SendPopcornAndEyeballToPositions(_popcornMotelRoomPos, _eyeballMotelRoomPos,
                                         _motelRoomNavigationMap, nullptr));
  SendZozivoToMainRoom();
  if (_enteringRoomConversation) co_yield _enteringRoomConversation->PlayAndAwait(this);
  // The blackout and its sound begin here and are ended by C_EnterRoom, after the plan has been
  // told. The two routines have to run in this order, or the room would stay dark.
  VPBlackoutEffectController::StartBlackout();
  if (_blackoutSfxLoop) _blackoutSfxLoop->PlayOnSelf(0.0f);
  while (elevator && !elevator->HasPlayerLeftElevator()) co_yield Wait::NextFrame();
  if (elevator) elevator->GoToPort(kLobbyPort);
}

Routine EyeballPopcorn_MergeSequence::C_EnterRoom() {
  if (_zozivosPlanConversation) co_yield _zozivosPlanConversation->PlayAndAwait(this);
  VPBlackoutEffectController::EndBlackout();
  if (_blackoutSfxLoop) _blackoutSfxLoop->Stop(1.0f);
  co_yield Wait::NextFrame();
}

Routine EyeballPopcorn_MergeSequence::C_Merge() {
  const Ref<MergeActivityHelper> helper = _mergeActivityHelper;
  const Ref<MergeMachine> machine = MachineOf(helper);
  if (_mergeIntroductionConversation) co_yield _mergeIntroductionConversation->PlayAndAwait(this);
  co_yield Run(AwaitConnections(helper, _electrodeHurryUps, HURRY_UP_DELAY, kFirstHurryUp));
  if (_primeTheMachineConversation) co_yield _primeTheMachineConversation->PlayAndAwait(this);
  if (machine) machine->PowerUp();
  co_yield Run(AwaitPriming(machine, _primingHurryUps, HURRY_UP_DELAY, kFirstPrimingHurryUp));
  // Not awaited: the talk may run on into the merge, where the scream or a pulled plug cuts it
  // off.
  const BeatInstancePtr startTheMerge =
      _startTheMergeConversation ? _startTheMergeConversation->Play(this) : nullptr;
  while (machine && !machine->IsActivated()) co_yield Wait::NextFrame();

  // The plug may come out while the merge runs; that kills the pair.
  if (_plugObj) _plugObj->canDetach = true;
  // The handle is kept instead of yielded, so that the loop below can watch the progress and the
  // plug while the animation runs.
  const RoutineHandle merging =
      helper ? helper->PlayAndAwaitMergeAnimation() : GlobalCoroutineContainer::EmptyCoroutine();
  const Ref<vp::MergeAnimationController> animation =
      helper ? helper->MergeAnimationController() : nullptr;
  const auto progress = [&animation] { return animation ? animation->MergeProgress() : 0.0f; };
  bool screamed = false;
  bool interrupted = false;
  // Without an animation the progress never moves, so the end of the merge also ends the watch.
  while (progress() < 1.0f && merging.IsActive()) {
    // Fires once, on the first frame past three quarters: at a progress of 0.74 nothing happens,
    // at 0.76 the talk is stopped and the scream starts.
    if (!screamed && progress() > kScreamProgress) {
      screamed = true;
      StopIfPlaying(startTheMerge);
      if (_doItNowScream) _doItNowScream->Play(this);
    }
    // Only a plug pulled while this loop runs interrupts the merge. Once the progress has reached
    // 1 or the animation has ended, the outcome is settled, although the plug can still come out.
    if (_plugObj && _plugObj->currentBushState == RootableObjectBehavior::BushState::Detached) {
      interrupted = true;
      if (animation) animation->CancelMergeAnimation();
      if (machine) machine->OnUnplugged();
      StopIfPlaying(startTheMerge);
      break;
    }
    co_yield Wait::NextFrame();
  }

  if (interrupted) {
    // The three are hidden before the death is triggered, and the blackout then covers the whole
    // conversation that follows.
    for (const Ref<VPNpc>& npc : {_eyeballNpc, _popcornNpc, _boeNpc}) {
      if (npc) npc->GetSceneObject()->SetActive(false);
    }
    if (_mergeMurderController) _mergeMurderController->TriggerDeath();
    VPBlackoutEffectController::StartBlackout();
    if (_blackoutSfxLoop) _blackoutSfxLoop->PlayOnSelf(1.0f);
    if (_killedConvo1) co_yield _killedConvo1->PlayAndAwait(this);
    VPBlackoutEffectController::EndBlackout();
    if (_blackoutSfxLoop) _blackoutSfxLoop->Stop(1.0f);
  } else {
    if (_noKillGooSpawn) _noKillGooSpawn->SpawnGoo();
    if (_didntKillConvo1) co_yield _didntKillConvo1->PlayAndAwait(this);
    if (_noKillEndingTimeline) co_yield _noKillEndingTimeline->RunTimeline();
    if (_didntKillConvo2) co_yield _didntKillConvo2->PlayAndAwait(this);
  }
}

Routine EyeballPopcorn_MergeSequence::C_ElevatorDown() {
  const Ref<NewElevatorController> elevator = Elevator();
  const Ref<MergeHotelMusicManager> music = Music();
  const Ref<MergeHotelRoomManager> rooms = Globals()->RoomManager();
  if (elevator) {
    // C_ElevatorUp sent the cab to the lobby after the player got out, so it is put back at the
    // motel at once, before its doors open.
    elevator->GoToPortInstant(MOTEL_PORT);
    elevator->OpenDoors();
    while (!elevator->HasPlayerEnteredElevator()) co_yield Wait::NextFrame();
  }
  if (const Ref<RoommateCoordinator> roommates = RoommateCoordinator::Find()) {
    roommates->SendRoommateToControlPanel(Roommate::Vuzi, true);
  }
  Play(music, &MergeHotelMusicManager::elevator);
  if (elevator) {
    elevator->GoToPort(kLobbyPort);
    while (elevator->IsDoorOpen()) co_yield Wait::NextFrame();
  }
  SetFxMoving(elevator, false);
  // The guests are hidden only after the wait for the doors to close, so that they don't vanish in
  // front of the player. On the interrupted ending they are hidden already, and this changes
  // nothing.
  for (const Ref<VPNpc>& guest : {_eyeballNpc, _popcornNpc}) {
    if (guest) guest->GetSceneObject()->SetActive(false);
  }
  if (rooms) rooms->SetRoomActiveExclusive(Rooms::Lobby);
  SendZozivoAway();
  if (_elevatorBackToLobbyConversation) {
    co_yield _elevatorBackToLobbyConversation->PlayAndAwait(this);
  }
  Play(music, &MergeHotelMusicManager::lobbyMusic);
  if (const Ref<vp::LobbyRadio> radio = Globals()->LobbyRadio()) radio->TryToUncull();
  co_yield Settle(elevator);
  if (elevator) elevator->OpenDoors();
  co_yield Run(AwaitMechLeavingCab(elevator));
  co_yield Wait::NextFrame();
  // The cab goes back to the motel port only when the player has left it, and the next sequence is
  // queued last, after this one has made its final move with the elevator.
  if (elevator) elevator->GoToPort(MOTEL_PORT);
  LobbySequenceTrigger()->QueueNextSequence(true);
}

}  // namespace vp
