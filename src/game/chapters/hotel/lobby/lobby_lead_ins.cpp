/*
 * Holds the short lobby scenes that lead from one hotel sequence to the next. Each prepares the
 * lobby in its initializers, showing or hiding Ruzadideve and the guests, and most then rely on
 * the shared lobby trigger to start. The hand-over differs: some chain to a follow-up in
 * MarkFinished, some start the next sequence from inside SequenceBody, and Toni's scene only
 * queues it. In a hand-over, the next sequence is initialized before it is asked to start.
 */
#include "game/chapters/hotel/lobby/lobby_lead_ins.h"

#include "engine/math/random.h"
#include "engine/scene/prelude.h"
#include "engine/scene/time.h"
#include "game/chapters/hotel/lobby/boiler_room_sequence.h"
#include "game/chapters/hotel/lobby/lobby_sequence_trigger.h"
#include "game/chapters/hotel/merge/merge_sequences.h"
#include "game/characters/minor/minor_bodies.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/npc/attention/npc_attention_controller.h"
#include "game/npc/body/vp_npc.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/story/questboard/quest_diagrams.h"
#include "game/story/questboard/questboard.h"
#include "game/tools/plug_gun/punch_collider.h"

namespace vp {

VP_DESCRIBE(TonyLeavingMergeHotelSequence, BaseMergeHotelSequence) {
  VP_FIELDS(_conversation, _floStartingPosition, _tonyNpc);
}

VP_DESCRIBE(BeforeWineAlligator_MergeSequence, BaseMergeHotelSequence) {
  VP_FIELDS(_followUpSequence, _postMergeConvo);
}

VP_DESCRIBE(BeforeBuildingFishbowl_MergeSequence, BaseMergeHotelSequence) {
  VP_FIELDS(_followUpSequence, _firstTriggerDialogue, _ambientDialogues);
}

VP_DESCRIBE(BeforePopcornEyeball_MergeSequence, BaseMergeHotelSequence) {
  VP_FIELDS(_mergeSequence, _popcornStartingPos, _eyeballStartingPos, _popcornNpc, _eyeballNpc,
            _popcornPunchCollider, _eyeballPunchCollider, _approachTrigger, _idleChatConversation,
            _repeatingBarks);
}

VP_DESCRIBE(LobbyBeforeBoiler_MergeHotelSequence, BaseMergeHotelSequence) {
  VP_FIELDS(_ruzadideveLoadPos, _boilerSequence, _approachTrigger);
}

VP_DESCRIBE(PostQuestline_MergeHotelSequence, BaseMergeHotelSequence) {}

namespace {

constexpr float kHideToniDelay = 5.0f;
constexpr float kAmbientDelay = 3.0f;

bool IsPlaying(const BeatInstancePtr& beat) { return beat && beat->IsPlaying(); }

void SetShown(const Ref<Component>& component, bool shown) {
  if (component) component->GetSceneObject()->SetActive(shown);
}

// The qualified call runs VPRuzadideveNpc's own SetActive, without virtual dispatch.
void ShowRuzadideve(const Ref<VPRuzadideveNpc>& ruzadideve, bool shown) {
  if (ruzadideve) ruzadideve->VPRuzadideveNpc::SetActive(shown);
}

}  // namespace

// Toni leaving.

void TonyLeavingMergeHotelSequence::InitializeInactive() { SetShown(_tonyNpc, false); }

// Starts itself at once instead of waiting for the lobby trigger, so both characters are put in
// place before the start.
void TonyLeavingMergeHotelSequence::OnLoadedInitialize() {
  SetShown(_tonyNpc, true);
  if (const Ref<VPRuzadideveNpc> ruzadideve = RuzadideveNpc()) {
    ShowRuzadideve(ruzadideve, true);
    if (_floStartingPosition) ruzadideve->SetInPosition(_floStartingPosition);
  }
  TryStartSequence(false);
}

Routine TonyLeavingMergeHotelSequence::SequenceBody() {
  co_yield Wait::NextFrame();
  if (_conversation) co_yield _conversation->PlayAndAwait(this);
  // Set only after the conversation has been played through.
  Questboard::SetFlag(MergeHotelQuestDiagram::EnteredHotel);
  const Ref<VPRuzadideveNpc> ruzadideve = RuzadideveNpc();
  if (ruzadideve && ruzadideve->locomotion && ruzadideve->locomotion->GetLookAt()) {
    ruzadideve->locomotion->GetLookAt()->ClearTarget();
  }
}

// Queues the interview without firing it. Hiding Toni is left to a routine in the global
// container, because the body is over by now and she has to stay visible for a few seconds more.
void TonyLeavingMergeHotelSequence::CleanUpSequence() {
  LobbySequenceTrigger()->QueueNextSequence(false);
  GlobalCoroutineContainer::AddThread(C_HideToniLater(), this);
  BaseMergeHotelSequence::CleanUpSequence();
}

Routine TonyLeavingMergeHotelSequence::C_HideToniLater() {
  co_yield Wait::Seconds(kHideToniDelay);
  SetShown(_tonyNpc, false);
}

// Before the wine and the alligator.

void BeforeWineAlligator_MergeSequence::OnLoadedInitialize() {
  ShowRuzadideve(RuzadideveNpc(), false);
  LobbySequenceTrigger()->SetUseLobbyTrigger(true);
}

Routine BeforeWineAlligator_MergeSequence::SequenceBody() {
  if (_postMergeConvo) co_yield _postMergeConvo->PlayAndAwait(this);
}

// The follow-up goes through its loaded initializer, not the queued one, so it sets itself up as
// it would after a load. Without a follow-up the chain simply stops here.
void BeforeWineAlligator_MergeSequence::MarkFinished() {
  BaseMergeHotelSequence::MarkFinished();
  if (!_followUpSequence) return;
  _followUpSequence->OnLoadedInitialize();
  _followUpSequence->TryStartSequence(false);
}

// Before the building and the fishbowl.

void BeforeBuildingFishbowl_MergeSequence::OnQueuedInitialize() {
  ShowRuzadideve(RuzadideveNpc(), false);
}

void BeforeBuildingFishbowl_MergeSequence::OnLoadedInitialize() {
  ShowRuzadideve(RuzadideveNpc(), false);
  // Remembered for SequenceBody, which then leaves out the first dialogue; that one plays only
  // when the scene was reached by way of the queued initializer.
  _initializedThroughLoad = true;
  LobbySequenceTrigger()->SetUseLobbyTrigger(true);
}

Routine BeforeBuildingFishbowl_MergeSequence::SequenceBody() {
  if (!_initializedThroughLoad && _firstTriggerDialogue) {
    co_yield _firstTriggerDialogue->PlayAndAwait(this);
  }
  // Three seconds of quiet, counted frame by frame, come before the ambient conversation whether
  // or not the first dialogue played.
  for (float wait = kAmbientDelay; wait > 0.0f; wait -= Time::Delta()) {
    co_yield Wait::NextFrame();
  }
  // An empty list has no valid index to draw, so it is checked before the random pick. A null
  // entry that gets picked just means no conversation.
  if (!_ambientDialogues.empty()) {
    const Ref<VPConversationBeatData> ambient =
        _ambientDialogues[Random::Index(_ambientDialogues.size())];
    if (ambient) co_yield ambient->PlayAndAwait(this);
  }
}

// Hands over through the queued initializer, unlike the wine-and-alligator lead-in.
void BeforeBuildingFishbowl_MergeSequence::MarkFinished() {
  BaseMergeHotelSequence::MarkFinished();
  if (!_followUpSequence) return;
  _followUpSequence->OnQueuedInitialize();
  _followUpSequence->TryStartSequence(false);
}

// Before the eyeball and the popcorn.

void BeforePopcornEyeball_MergeSequence::InitializeInactive() {
  SetShown(_popcornNpc, false);
  SetShown(_eyeballNpc, false);
}

// Shared by both initializers. The punch flag is cleared so that an earlier hit cannot end the new
// scene at once, and AddUnique allows repeated calls without double listeners.
void BeforePopcornEyeball_MergeSequence::Prepare() {
  _wasNpcPunched = false;
  ShowRuzadideve(RuzadideveNpc(), false);
  // The pose is set before the guest is activated, so it does not appear in its old spot first.
  // Without a start mark it is shown where it stands.
  const auto place = [](const Ref<VPNpc>& guest, const Ref<Transform>& start) {
    if (!guest) return;
    if (start) guest->GetTransform()->SetPose(start->GetPosition(), start->GetRotation());
    guest->GetSceneObject()->SetActive(true);
  };
  place(_popcornNpc, _popcornStartingPos);
  place(_eyeballNpc, _eyeballStartingPos);
  for (const Ref<PunchCollider>& collider : {_popcornPunchCollider, _eyeballPunchCollider}) {
    if (collider) {
      collider->onGloveCollisionAction.AddUnique(*this,
                                                 &BeforePopcornEyeball_MergeSequence::OnNpcPunched);
    }
  }
}

void BeforePopcornEyeball_MergeSequence::OnQueuedInitialize() { Prepare(); }

void BeforePopcornEyeball_MergeSequence::OnLoadedInitialize() {
  Prepare();
  LobbySequenceTrigger()->SetUseLobbyTrigger(true);
  // After a load the scene is fired here directly, not left for the mech to set off.
  LobbySequenceTrigger()->FireQueuedSequence(false);
}

// Only leaves a mark; the loop in SequenceBody sees it on its next pass, so the merge is started
// from one place for both a punch and an approach.
void BeforePopcornEyeball_MergeSequence::OnNpcPunched(const Collision& /*collision*/) {
  _wasNpcPunched = true;
}

void BeforePopcornEyeball_MergeSequence::StopListeningToPunches() {
  for (const Ref<PunchCollider>& collider : {_popcornPunchCollider, _eyeballPunchCollider}) {
    if (collider) {
      collider->onGloveCollisionAction.Remove(*this,
                                              &BeforePopcornEyeball_MergeSequence::OnNpcPunched);
    }
  }
}

// Plays the idle chat without awaiting it and polls every frame, because an approach or a punch
// must be able to cut it short.
Routine BeforePopcornEyeball_MergeSequence::SequenceBody() {
  const BeatInstancePtr chat = _idleChatConversation ? _idleChatConversation->Play(this) : nullptr;
  const BarkInstancePtr barks = _repeatingBarks ? _repeatingBarks->MakeInstance() : nullptr;
  float idle = IDLE_LOOP_DELAY;
  co_yield Wait::NextFrame();
  co_yield Wait::NextFrame();
  if (_mergeSequence) _mergeSequence->SetPopcornAndEyeballLookAtEachOther();
  while (true) {
    // Everything audible is stopped and the punch listeners are removed before the merge is
    // initialized, so the idle scene does not run on into it.
    if ((_approachTrigger && _approachTrigger->IsMechInside()) || _wasNpcPunched) {
      if (IsPlaying(chat)) chat->Stop();
      if (barks && barks->IsPlaying()) barks->Stop();
      StopListeningToPunches();
      if (_mergeSequence) {
        _mergeSequence->OnQueuedInitialize();
        _mergeSequence->TryStartSequence(true);
      }
      co_return;
    }
    // Time counts only while both chat and barks are silent. Once the chat is over, a bark follows
    // after 5 seconds; if it lasts 2 seconds, the next one starts about 12 seconds after the
    // chat's end.
    if (!IsPlaying(chat) && !(barks && barks->IsPlaying())) {
      idle -= Time::Delta();
      if (idle <= 0.0f) {
        idle = IDLE_LOOP_DELAY;
        if (barks) barks->TryInterrupt();
      }
    }
    co_yield Wait::NextFrame();
  }
}

// Before the boiler room.

void LobbyBeforeBoiler_MergeHotelSequence::InitializeInactive() {
  // Hidden until Prepare shows it.
  SetShown(_approachTrigger, false);
}

// Both initializers come through here. She is placed before she is shown, and the approach trigger
// is enabled for SequenceBody to poll.
void LobbyBeforeBoiler_MergeHotelSequence::Prepare() {
  if (const Ref<VPRuzadideveNpc> ruzadideve = RuzadideveNpc()) {
    if (_ruzadideveLoadPos) ruzadideve->SetInPosition(_ruzadideveLoadPos);
    ShowRuzadideve(ruzadideve, true);
  }
  SetShown(_approachTrigger, true);
}

void LobbyBeforeBoiler_MergeHotelSequence::OnQueuedInitialize() {
  Prepare();
  LobbySequenceTrigger()->SetUseLobbyTrigger(true);
}

void LobbyBeforeBoiler_MergeHotelSequence::OnLoadedInitialize() {
  Prepare();
  LobbySequenceTrigger()->SetUseLobbyTrigger(true);
}

Routine LobbyBeforeBoiler_MergeHotelSequence::SequenceBody() {
  while (_approachTrigger && !_approachTrigger->IsMechInside()) co_yield Wait::NextFrame();
  // The boiler sequence is set up first, then this one is marked finished, and only then is the
  // boiler sequence asked to start, so it does not begin while this one still counts as running.
  // With no approach trigger assigned, this point is reached without any wait.
  if (_boilerSequence) _boilerSequence->OnQueuedInitialize();
  MarkFinished();
  if (_boilerSequence) _boilerSequence->TryStartSequence(false);
}

// After the questline.

void PostQuestline_MergeHotelSequence::OnLoadedInitialize() {
  // With no SequenceBody of its own, this sequence only keeps Ruzadideve out of the lobby after a
  // load.
  ShowRuzadideve(RuzadideveNpc(), false);
}

}  // namespace vp
