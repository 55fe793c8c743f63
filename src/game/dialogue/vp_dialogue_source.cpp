/*
 * Speaks lines for one source from a queue whose front entry is the current one. EveryFrame
 * watches that head: it fires its actions, removes it when it has ended, and starts or resumes the
 * next. A line played at once goes in front, so an interrupted one waits behind it and resumes
 * later. Delayed cuts and stops run as routines that come back to the lines when their time is up.
 * The lines sound through one backing event, made by Init, which must have run before a line is
 * bound.
 */
#include "game/dialogue/vp_dialogue_source.h"

#include <algorithm>

#include "engine/base/block_pool.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/game_layers.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/barks/vp_hurry_up.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/npc/body/vp_npc.h"
#include "game/shell/globals/vp_directory.h"

namespace vp {
namespace {

using State = VPDialoguePlaybackInstance::PlaybackState;

/// Lines queued on one source before its queue grows.
constexpr size_t kQueuedLinesReserved = 4;
/// Sources that have readied their lists, alive.
size_t initializedSources = 0;

// Waits through queueing, pauses and interrupts, and ends without waiting a frame if the line is
// already NotPlaying. The copied pointer keeps the line alive after the queue has let go of it.
Routine C_AwaitDialogue(DialogueInstancePtr instance) {
  while (!instance->IsNotPlaying()) co_yield Wait::NextFrame();
}

}  // namespace

Event<DialogueInstancePtr> VPDialogueSource::onAnyNpcSpeak;

VP_DESCRIBE(VPDialogueSource, Component) {
  VP_FIELDS(audioTarget, fallSettings, bypassRoomAcoustics, bypassResonanceRooms);
  VP_OPERATIONS(StopCurrent, StopCurrentAtNextInterruptPoint, StopAndRemoveAllDialogueFromQueue,
                StopAndRemoveDialogueFromQueue, SyncEmitterPosition, SetDialogueTargetSpace);
  VP_READOUT("isPlaying", self.IsPlaying());
}

Ref<VPDialogueSource> VPDialogueSource::OfCharacter(NpcIdentity identity) {
  Ref<VPNpc> npc;
  return VPDirectory::GetReference(identity, npc) ? npc->dialogueSource : nullptr;
}

void VPDialogueSource::WhenWoken() { Init(); }

void VPDialogueSource::Init() {
  if (hasInited) return;
  ReserveLines();
  if (!audioTarget) audioTarget = GetTransform();
  const auto backing = SceneObject::Create("Backing AudioEvent", GetTransform());
  backingEvent = backing->AddComponent<VPAudioEvent>();
  CheckInitializeGlobalActions();

  VPAudio::VPAudioData& settings = backingEvent->GetData();
  settings.CopySettingsFromSpatializationData(fallSettings);
  settings.updateRoomGainSettings = bypassRoomAcoustics;
  settings.bypassReverbZones = bypassRoomAcoustics;
  hasInited = true;
}

void VPDialogueSource::InitializeFromNpc(Ref<VPNpc> npc) {
  Init();
  ownerNpc = npc;
  backingEvent->GetSceneObject()->SetName(fmt::format("{0} Backing Event", npc->identity));
}

void VPDialogueSource::ReserveLines() {
  dialogueQueue.reserve(kQueuedLinesReserved);
  // A source plays one line at a time: the list of playing lines has room for one from each.
  std::vector<DialogueInstancePtr>& playing = VPDialoguePlaybackInstance::PlayingDialogues;
  // When a fifth source finds room for four, the list grows to 8, the larger of 5 and twice 4.
  if (++initializedSources > playing.capacity()) {
    playing.reserve(std::max(initializedSources, 2 * playing.capacity()));
  }
}

void VPDialogueSource::WhenDestroyed() {
  // A source that was never readied was not counted, and the unsigned count must not drop below
  // zero.
  if (hasInited) --initializedSources;
  std::erase_if(VPDialoguePlaybackInstance::PlayingDialogues,
                [this](const auto& playing) { return playing->owner == this; });
}

void VPDialogueSource::WhenQuitting() { CheckClearGlobalActions(); }

DialogueInstancePtr VPDialogueSource::GetCurrentPlayBackInstance() const {
  return dialogueQueue.empty() ? nullptr : dialogueQueue.front();
}

bool VPDialogueSource::IsWaitingToInterrupt(const VPDialoguePlaybackInstance& instance) const {
  return pendingInterrupter.lock().get() == &instance && !instance.WasInstanceStopped;
}

std::string VPDialogueSource::GetQueueSummary() const {
  std::string entries;
  for (const auto& instance : dialogueQueue) {
    if (!entries.empty()) entries += ", ";
    entries += instance->ToString();
  }
  return "[" + entries + "]";
}

void VPDialogueSource::EveryFrame() {
  if (IsPlaying()) UpdateHead();
  // By index, because a reminder's listeners may attach and detach.
  for (size_t i = 0; i < _attachedHurryUps.size(); ++i) {
    const HurryUpInstancePtr hurryUp = _attachedHurryUps[i];
    hurryUp->Tick(Time::Delta(), this);
  }
}

void VPDialogueSource::UpdateHead() {
  const DialogueInstancePtr head = dialogueQueue.front();
  if (head->playbackState == State::Queued || head->IsInterrupted()) {
    // What stood before it was removed from outside.
    StartNextInQueue();
  } else if (head->CheckHasEnded()) {
    head->FinalCheckForDialogueActions();
    // The last actions may have put another line in front or removed this one; the rest is then
    // left to a later frame.
    if (GetCurrentPlayBackInstance() != head) return;
    head->SetPlaybackState(State::NotPlaying);
    // Listeners to the change may start a line too. The ended line is then erased from wherever it
    // stands, and nothing more is started over the new one.
    const bool isStillHead = GetCurrentPlayBackInstance() == head;
    std::erase(dialogueQueue, head);
    if (isStillHead) StartNextInQueue();
  } else if (head->GetEmitter()) {
    head->TickDialogueActions();
  }
}

// Starts or resumes at most one line. Lines stopped while they waited are discarded on the way,
// and an interrupted one goes on from a return point instead of its beginning.
void VPDialogueSource::StartNextInQueue() {
  while (const DialogueInstancePtr next = GetCurrentPlayBackInstance()) {
    if (next->IsInterrupted()) {
      next->ResumeFromInterrupt(
          next->data->GetNextInterruptReturnTime(next->timeOfInterrupt, false));
      return;
    }
    if (!next->WasInstanceStopped) {
      ExecutePlayClip(next);
      return;
    }
    dialogueQueue.erase(dialogueQueue.begin());
  }
}

// The backing event is shared by this source's lines, so it has to be bound again whenever another
// line takes over.
void VPDialogueSource::BindAudio(VPDialogueData& line) {
  line.Init(audioTarget, *backingEvent, fallSettings);
}

void VPDialogueSource::ExecutePlayClip(const DialogueInstancePtr& instance) {
  // Binding comes first because Play starts the sound through the bound event. The two events are
  // raised even when the play was refused, since the line then runs its time in silence.
  BindAudio(*instance->data);
  instance->Play();
  onSpeak.Raise(instance);
  onAnyNpcSpeak.Raise(instance);
}

DialogueInstancePtr VPDialogueSource::QueueDialogue(Ref<VPDialogueData> clip,
                                                    const BeatInstancePtr& owningBeat) {
  if (!IsPlaying()) return PlayDialogueImmediately(clip, owningBeat);
  const DialogueInstancePtr instance = VPDialoguePlaybackInstance::Make(clip, this, owningBeat);
  instance->SetPlaybackState(State::Queued);
  dialogueQueue.push_back(instance);
  return instance;
}

DialogueInstancePtr VPDialogueSource::PlayDialogueImmediately(Ref<VPDialogueData> clip,
                                                              const BeatInstancePtr& owningBeat,
                                                              bool clearQueue, float clipInTime) {
  return PlayDialogueImmediately(
      VPDialoguePlaybackInstance::Make(clip, this, owningBeat, clipInTime), clearQueue);
}

// A source may be asked to speak before it has been readied, hence Init. Clearing comes before the
// insertion, or the new line would be dropped as well. Without clearing, the former head is
// neither stopped nor paused here; ExecuteInterruptImmediately does that before it calls.
DialogueInstancePtr VPDialogueSource::PlayDialogueImmediately(DialogueInstancePtr instance,
                                                              bool clearQueue) {
  Init();
  if (clearQueue) StopAndRemoveAllDialogueFromQueue();
  dialogueQueue.insert(dialogueQueue.begin(), instance);
  ExecutePlayClip(instance);
  return instance;
}

RoutineHandle VPDialogueSource::Await(DialogueInstancePtr instance) {
  return GlobalCoroutineContainer::AddThread(C_AwaitDialogue(std::move(instance)), this);
}

RoutineHandle VPDialogueSource::PlayAndAwaitDialogue(Ref<VPDialogueData> data, bool clearQueue,
                                                     float clipInTime) {
  return Await(PlayDialogueImmediately(data, nullptr, clearQueue, clipInTime));
}

RoutineHandle VPDialogueSource::PlayAndAwaitDialogue(Ref<VPDialogueData> data,
                                                     DialogueInstancePtr& instance,
                                                     bool clearQueue) {
  instance = PlayDialogueImmediately(data, nullptr, clearQueue);
  return Await(instance);
}

InterruptDataPtr VPDialogueSource::TryInterruptWith(Ref<VPDialogueData> clip, bool force,
                                                    bool killAfterInterrupt) {
  return TryInterruptWith(VPDialoguePlaybackInstance::Make(clip, this), force, killAfterInterrupt);
}

InterruptDataPtr VPDialogueSource::TryInterruptWith(const DialogueInstancePtr& instance, bool force,
                                                    bool killAfterInterrupt) {
  if (const DialogueInstancePtr head = GetCurrentPlayBackInstance()) {
    return head->TryInterrupt(instance, force, killAfterInterrupt);
  }
  const BeatInstancePtr beat = conversationBeatOwner;
  if (beat && !beat->TryExecuteInterruptAttemptFromNonplayingSource(*this, instance))
    return nullptr;
  PlayDialogueImmediately(instance, false);
  return MakePooledShared<VPInterruptData>(VPInterruptData{0.0f, instance});
}

RoutineHandle VPDialogueSource::TryInterruptAfterDelay(DialogueInstancePtr instance, float delay,
                                                       bool force, bool killAfterInterrupt) {
  // One cut or stop waits at a time, and a later request is turned down rather than replacing the
  // first.
  if (IsStopOrInterruptQueued()) return nullptr;
  pendingInterrupter = instance;
  pendingInterrupt = GlobalCoroutineContainer::AddThread(
      C_InterruptAfterDelay(std::move(instance), delay, force, killAfterInterrupt), this);
  return pendingInterrupt;
}

Routine VPDialogueSource::C_InterruptAfterDelay(DialogueInstancePtr instance, float delay,
                                                bool force, bool killAfterInterrupt) {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(delay, this);
  // Cleared before the retry, which can come back to TryInterruptAfterDelay and needs the place
  // free.
  pendingInterrupt = nullptr;
  pendingInterrupter.reset();
  if (instance->WasInstanceStopped) co_return;
  // Set for this call alone: it lets a start point passed less than a quarter second ago count as
  // reached. A wait until 3.5 that ends at 3.52 thus cuts there instead of looking for the next
  // point.
  instance->isRetryingInterrupt = true;
  TryInterruptWith(instance, force, killAfterInterrupt);
  instance->isRetryingInterrupt = false;
  co_yield Wait::NextFrame();
}

RoutineHandle VPDialogueSource::StopAfterDelay(DialogueInstancePtr instance, float delay) {
  if (IsStopOrInterruptQueued()) {
    Log::Error("Breaking here");
    return nullptr;
  }
  pendingStop =
      GlobalCoroutineContainer::AddThread(C_StopAfterDelay(std::move(instance), delay), this);
  return pendingStop;
}

Routine VPDialogueSource::C_StopAfterDelay(DialogueInstancePtr instance, float delay) {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(delay, this);
  // Cleared first, because listeners to the stop may ask for another one. The line is stopped even
  // if it is no longer the head.
  pendingStop = nullptr;
  instance->Stop();
}

// Leaves the head in the queue as NotPlaying; the next update removes it and starts what follows.
void VPDialogueSource::StopCurrent() {
  if (const DialogueInstancePtr head = GetCurrentPlayBackInstance()) head->Stop();
}

void VPDialogueSource::StopCurrentAtNextInterruptPoint() {
  if (const DialogueInstancePtr head = GetCurrentPlayBackInstance()) {
    head->StopAtNextInterruptPoint(false);
  }
}

void VPDialogueSource::DropFromQueue(
    FunctionRef<bool(const VPDialoguePlaybackInstance&)> shouldDrop) {
  // The lines are all sorted before any is stopped; the queue keeps its room.
  PooledVector<DialogueInstancePtr> dropped;
  size_t kept = 0;
  // From A, B, C, D with B and D dropped, C moves to index 1, `kept` ends at 2 and the tail is
  // erased. Before the first drop an entry is moved onto itself, which std::shared_ptr allows.
  for (DialogueInstancePtr& instance : dialogueQueue) {
    if (shouldDrop(*instance)) {
      dropped.push_back(std::move(instance));
    } else {
      dialogueQueue[kept++] = std::move(instance);
    }
  }
  dialogueQueue.erase(dialogueQueue.begin() + static_cast<std::ptrdiff_t>(kept),
                      dialogueQueue.end());
  // Stopping raises events whose listeners may change the queue, so it waits until the loop over
  // the queue is done.
  for (const DialogueInstancePtr& instance : dropped) {
    if (instance->IsInterrupted() || instance->playbackState == State::Paused) {
      instance->Stop();  // nobody else would ever free its paused emitter
    } else if (instance->IsPlayingClip()) {
      instance->SetPlaybackState(State::NotPlaying);  // it sounds out, but is no longer watched
    }
  }
}

void VPDialogueSource::StopAndRemoveAllDialogueFromQueue() {
  // DropFromQueue would let a playing head sound out, so it is silenced here first.
  StopCurrent();
  DropFromQueue([](const VPDialoguePlaybackInstance&) { return true; });
}

void VPDialogueSource::StopAndRemoveDialogueFromQueue(Ref<VPDialogueData> line) {
  if (IsPlaying() && dialogueQueue.front()->data == line) StopCurrent();
  DropFromQueue([line](const VPDialoguePlaybackInstance& entry) { return entry.data == line; });
}

// Taken by value, because the caller's pointer could be the queue's own entry, which is erased
// here. A line that is not in the queue is left as it is, and is not stopped.
void VPDialogueSource::RemoveFromQueue(DialogueInstancePtr instance) {
  if (std::ranges::count(dialogueQueue, instance) == 0) return;
  instance->Stop();
  std::erase(dialogueQueue, instance);
}

// The first beat keeps the source until it releases it; a second request fails, even from the same
// beat.
bool VPDialogueSource::TrySetConversationBeatOwner(const BeatInstancePtr& beat) {
  if (conversationBeatOwner) return false;
  conversationBeatOwner = beat;
  return true;
}

void VPDialogueSource::ReleaseConversationBeatOwner(const BeatInstancePtr& beat) {
  if (conversationBeatOwner == beat) conversationBeatOwner = nullptr;
}

HurryUpInstancePtr VPDialogueSource::AttachHurryUpContainer(Ref<VPHurryUpDialogueUnit> unit) {
  return _attachedHurryUps.emplace_back(unit->MakeInstance());
}

void VPDialogueSource::AttachHurryUpContainer(HurryUpInstancePtr hurryUpInstance) {
  _attachedHurryUps.push_back(std::move(hurryUpInstance));
}

void VPDialogueSource::DetachHurryUpContainer(const HurryUpInstancePtr& hurryUpInstance) {
  const auto found = std::ranges::find(_attachedHurryUps, hurryUpInstance);
  if (found != _attachedHurryUps.end()) _attachedHurryUps.erase(found);
}

void VPDialogueSource::SyncEmitterPosition() {
  const DialogueInstancePtr head = GetCurrentPlayBackInstance();
  if (head && head->GetEmitter()) head->GetEmitter()->SyncPosition();
}

// Before Init there may be no target, and the source's own object takes the layer. Spaces other
// than these two leave the layer as it is.
void VPDialogueSource::SetDialogueTargetSpace(VPSpaces space) {
  const Ref<SceneObject> target = audioTarget ? audioTarget->GetSceneObject() : GetSceneObject();
  if (space == VPSpaces::MechInterior) target->SetLayer(GameLayers::kInteriorDynamic);
  if (space == VPSpaces::World) target->SetLayer(GameLayers::kExteriorDynamic);
}

}  // namespace vp
