/*
 * Plays a conversation beat frame by frame on a clock that follows the speech itself. Play
 * reserves the characters and starts two coroutines: one stops the beat when its owner is gone,
 * the other advances the clock, starts the lines and actions that have come due and drops lines
 * that have ended. An outside line goes through the decider; if the beat must wait, SetPaused
 * marks it Interrupted and a further coroutine resumes it afterwards. Stop and the natural end
 * both go through CleanUp, which stops the remaining lines and releases the characters.
 */
#include "game/dialogue/beats/vp_conversation_beat_instance.h"

#include "engine/scene/prelude.h"
#include "game/core/collections/collection_helpers.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/vp_dialogue_source.h"

namespace vp {
namespace {

using LineState = VPDialoguePlaybackInstance::PlaybackState;

/// A line that resumes nearer than this to its cut, in seconds, has not moved.
constexpr float kResumeTolerance = 0.00001f;

}  // namespace

BeatInstancePtr VPConversationBeatInstance::PlayNewBeat(Ref<VPConversationBeatData> beatData,
                                                        Ref<Component> owner,
                                                        BeatInterruptDeciderPtr interruptDecider,
                                                        bool skipMissingNPCs,
                                                        bool killConflictingCbs) {
  // Play calls shared_from_this, so the beat must belong to a shared pointer before it starts.
  const auto beat = std::make_shared<VPConversationBeatInstance>();
  beat->interruptDecider = interruptDecider ? std::move(interruptDecider)
                                            : std::make_shared<BeatInterruptDeciderConfigBased>();
  beat->Play(beatData, owner, skipMissingNPCs, killConflictingCbs);
  return beat;
}

void VPConversationBeatInstance::Play(Ref<VPConversationBeatData> beatData, Ref<Component> newOwner,
                                      bool skipMissingNPCs, bool killConflictingCbs) {
  beatData->CheckInitialize(false);
  data = beatData;
  // The flags, state and owner must be set before the coroutines start, because their first steps
  // read them.
  dialoguePlayedFlags.assign(data->dialogueTimeline.size(), false);
  playbackState = PlaybackState::Playing;
  owner = newOwner;
  SetNpcsReserved(true, skipMissingNPCs, killConflictingCbs);
  // Runs without the owner, since it has to outlive the owner to notice that it is gone. It also
  // keeps watching while the beat is paused.
  GlobalCoroutineContainer::AddGlobalThread(C_WatchOwner());
  playbackCoroutine = GlobalCoroutineContainer::AddThread(C_Playback(skipMissingNPCs), owner);
}

bool VPConversationBeatInstance::IsActive() const {
  using enum PlaybackState;
  // A paused or interrupted beat is still active: it can be resumed, and its playback loop must
  // not end.
  return playbackState == Playing || playbackState == Paused || playbackState == Interrupted;
}

std::string VPConversationBeatInstance::ToString() const {
  return data->GetName() + " Beat Instance";
}

Routine VPConversationBeatInstance::C_WatchOwner() {
  while (playbackState != PlaybackState::Finished && playbackState != PlaybackState::Aborted) {
    if (!owner) Stop();
    co_yield Wait::NextFrame();
  }
}

Routine VPConversationBeatInstance::C_Playback(bool skipMissingNPCs) {
  playbackProgress = 0.0f;
  // The first step runs before the handle is known, so a stop or a pause in it shows in the state
  // alone.
  while (IsActive()) {
    if (IsPlaying()) {
      const float previousProgress = playbackProgress;
      // Tests the progress of the step before, so the step that reaches the end still starts its
      // lines and actions, and the beat finishes one step later.
      if (previousProgress >= data->totalDuration) {
        CleanUp();
        playbackState = PlaybackState::Finished;
        co_return;
      }
      AdvanceClock();
      StartLinesSince(previousProgress, skipMissingNPCs);
      FireStandaloneActionsSince(previousProgress);
      ForgetEndedLines();
    }
    co_yield Wait::NextFrame();
  }
}

void VPConversationBeatInstance::AdvanceClock() {
  // With no line to follow, as in a gap or the end padding, the clock runs on frame time.
  if (activeDialogue.empty()) {
    playbackProgress += Time::Delta();
    return;
  }
  float totalAdvance = 0.0f;
  int linesMoved = 0;
  for (const DialogueInstancePtr& instance : activeDialogue) {
    const float time = instance->GetPlaybackTime();
    // A line without an entry gets its present time, and so counts as not having moved in this
    // step.
    float& lastSeen = playbackTses.try_emplace(instance->data, time).first->second;
    if (instance->IsPlayingClip() && time > lastSeen) {
      totalAdvance += time - lastSeen;
      ++linesMoved;
    }
    lastSeen = time;
  }
  // Takes the mean of the lines that moved: advances of 0.02 and 0.04 move the beat by 0.03. If
  // none moved, the beat waits for its speakers.
  if (linesMoved > 0) playbackProgress += totalAdvance / static_cast<float>(linesMoved);
}

void VPConversationBeatInstance::StartLinesSince(float previousProgress, bool skipMissingNPCs) {
  // Checks the state for each entry, because skipping the final line stops the beat in the middle
  // of this loop.
  for (size_t i = 0; i < dialoguePlayedFlags.size() && IsActive(); ++i) {
    const float start = data->dialogueTimeline.at(i).startTimestamp;
    // Both ends are included, so a line at 0 starts in the first step; the flag keeps a line on
    // the border of two steps from starting twice. The clock is read afresh each time because
    // SkipLine may have moved it.
    if (dialoguePlayedFlags[i] || start < previousProgress || start > playbackProgress) continue;

    const Ref<VPDialogueData> line = data->dialogueTimeline[i].dialogue;
    const auto source = VPDialogueSource::OfCharacter(line->character);
    if (source && !source->IsActiveAndEnabled()) {
      // A speaker whose object is switched off keeps no time and ends no line: waiting for it
      // would hold the beat for good.
      Log::Info("{0} is switched off: {1} goes on without {2}", line->character, data->GetName(),
                line->GetName());
      SkipLine(i);
    } else if (source) {
      DialogueInstancePtr instance =
          source->PlayDialogueImmediately(line, shared_from_this(), true);
      activeDialogue.push_back(std::move(instance));
      // Counts the line's movement from its beginning. It also replaces the entry left by an
      // earlier playing of the same line.
      playbackTses[line] = 0.0f;
      dialoguePlayedFlags[i] = true;
    } else if (skipMissingNPCs) {
      SkipLine(i);
    } else {
      Log::Error("Failed to get an NPC reference to {0} for dialogue clip {1}", line->character,
                 line->GetName());
    }
  }
}

void VPConversationBeatInstance::SkipLine(size_t index) {
  const auto& timeline = data->dialogueTimeline;
  dialoguePlayedFlags[index] = true;
  // With no entry left to jump to, the beat ends as Aborted, not Finished.
  if (index + 1 == timeline.size()) {
    Stop();
  } else {
    // Cuts out the skipped speech but keeps a pause that follows it. For a line from 5 to 8, a
    // next start of 7 moves the clock to 7, and a next start of 10 moves it to 8, leaving 2
    // seconds of silence.
    playbackProgress = std::min(timeline[index].endTimestamp, timeline[index + 1].startTimestamp);
  }
}

void VPConversationBeatInstance::FireStandaloneActionsSince(float previousProgress) {
  for (auto& [character, action] : data->standaloneActions) {
    if (action.timestamp < previousProgress || action.timestamp > playbackProgress) continue;
    action.CheckInitialize(shared_from_this());
    // The character's own source comes first; an action without one may still be handled globally,
    // and only then is it an error.
    if (const auto source = VPDialogueSource::OfCharacter(character)) {
      source->ManuallyTriggerDialogueAction(action);
    } else if (!VPDialogueSource::TryHandleActionAsGlobal(action)) {
      Log::Error("Failed to get an NPC reference to {0} for standalone action {1}", character,
                 action.ToString());
    }
  }
}

void VPConversationBeatInstance::ForgetEndedLines() {
  std::erase_if(activeDialogue, [](const DialogueInstancePtr& instance) {
    return instance->IsNotPlaying() || !instance->owner;
  });
}

void VPConversationBeatInstance::Stop() {
  // Sources hold shared pointers to their beat, so releasing them may drop the last one while this
  // method is still running.
  const BeatInstancePtr keepAlive = shared_from_this();
  // Set before the lines are stopped, so that a SetPaused call made in response finds the beat
  // inactive and does nothing.
  playbackState = PlaybackState::Aborted;
  playbackProgress = 0.0f;
  CleanUp();
  playbackCoroutine.StopIfActive();
}

void VPConversationBeatInstance::CleanUp() {
  // The list is emptied first, so code that runs when a line stops cannot change the list being
  // walked.
  for (const DialogueInstancePtr& instance : std::exchange(activeDialogue, {})) {
    if (instance->IsPlayingOrInterrupted() || instance->playbackState == LineState::Paused) {
      instance->Stop();
    }
  }
  if (data) SetNpcsReserved(false, false, false);
}

void VPConversationBeatInstance::SetNpcsReserved(bool shouldReserve, bool skipMissing,
                                                 bool killConflictingCbs) {
  if (!shouldReserve) {
    // Releases the sources that were really reserved, even if a character has since come to be
    // found under another source or under none.
    for (const Ref<VPDialogueSource>& source : std::exchange(reservedSources, {})) {
      if (source) source->ReleaseConversationBeatOwner(shared_from_this());
    }
  }
  for (const NpcIdentity identity : data->involvedNpcs) {
    const auto source = VPDialogueSource::OfCharacter(identity);
    if (source && shouldReserve) {
      Reserve(*source, identity, killConflictingCbs);
    } else if (source) {
      source->ReleaseConversationBeatOwner(shared_from_this());
    } else if (shouldReserve && !skipMissing) {
      Log::Error("Failed to get an NPC reference to {0} for conversation beat {1}", identity,
                 data->GetName());
    }
  }
}

void VPConversationBeatInstance::Reserve(VPDialogueSource& source, NpcIdentity identity,
                                         bool killConflictingCbs) {
  const BeatInstancePtr other = source.conversationBeatOwner;
  if (other && other.get() != this) {
    // Without permission to stop the other beat, this one leaves the character to it and plays on
    // without the reservation.
    if (!killConflictingCbs) {
      Log::Error("Error: {0} is trying to reserve npc {1}, but that npc is already reserved by {2}",
                 data->GetName(), identity, other->data->GetName());
      return;
    }
    // Stop would turn a beat that has Finished into an Aborted one, hence the check.
    if (other->IsActive()) other->Stop();
  }
  source.TrySetConversationBeatOwner(shared_from_this());
  // Setting the owner is only an attempt, so the result is read back before the source is recorded
  // as held.
  if (source.conversationBeatOwner.get() == this) {
    ExtensionMethods::SafeAdd(reservedSources, Ref<VPDialogueSource>(source));
  }
}

void VPConversationBeatInstance::SetPaused(bool shouldBePaused, bool unreserveNpcsWhilePaused) {
  SetPaused(shouldBePaused, false, unreserveNpcsWhilePaused);
}

void VPConversationBeatInstance::SetPaused(bool shouldBePaused, bool isPauseDueToDgInterrupt,
                                           bool unreserveNpcsWhilePaused) {
  using enum PlaybackState;
  if (!IsActive()) return;
  if (playbackState == Interrupted && !shouldBePaused && !isPauseDueToDgInterrupt) {
    Log::Error(
        "Warning: unpause called on {0} externally while I am interrupted. While I'm in the "
        "interrupted state, only I should be able to unpause myself based on"
        "  interrupt finishing to avoid undefined behavior. Please check playbackState != "
        "PlaybackState.Interrupted before trying to unpause a conversation beat instance",
        ToString());
  }
  const PlaybackState pausedState = isPauseDueToDgInterrupt ? Interrupted : Paused;
  const PlaybackState newState = shouldBePaused ? pausedState : Playing;
  if (newState == playbackState) return;
  // A line that has just ended, or was killed, must not be paused and then played again.
  if (IsPlaying()) ForgetEndedLines();
  playbackState = newState;

  if (shouldBePaused) {
    if (playbackCoroutine.IsRunning()) playbackCoroutine.Pause();
    if (unreserveNpcsWhilePaused) SetNpcsReserved(false, false, false);
  } else {
    if (playbackCoroutine.IsPaused()) playbackCoroutine.Resume();
    // Takes back characters that were released for the pause. If another beat holds one by now,
    // that is logged and the other beat keeps it.
    SetNpcsReserved(true, false, false);
  }
  // Walks a copy, since pausing or replaying a line may change the list.
  for (const DialogueInstancePtr& instance : std::vector(activeDialogue)) {
    // An interrupted line is resumed by its own interrupt. Playing it here as well would speak it
    // over the interrupter.
    if (instance->IsInterrupted()) continue;
    if (shouldBePaused) {
      instance->Pause();
    } else if (!instance->IsPlayingClip()) {
      ResumeLine(instance);
    }
  }
}

void VPConversationBeatInstance::ResumeLine(const DialogueInstancePtr& instance) {
  const Ref<VPDialogueSource> source = instance->owner;
  if (!source) return;
  // A line still in its speaker's queue can simply go on. One that has left it is played anew and
  // then moved to the place that the beat's clock implies.
  if (std::ranges::count(source->dialogueQueue, instance) > 0) {
    instance->Resume();
  } else {
    const float time = InferClipPlaybackTime(instance->data);
    source->PlayDialogueImmediately(instance, true);
    instance->SetPlaybackTime(time);
  }
}

// With a clip that starts at 12 and the clock at 14.5, the line goes on from 2.5. The same line
// may stand in the timeline more than once, so the clock picks the occurrence. Outside all of them
// the result is 0, the line's beginning.
float VPConversationBeatInstance::InferClipPlaybackTime(Ref<VPDialogueData> line) const {
  for (const auto& clip : data->dialogueTimeline) {
    const bool isNow =
        clip.startTimestamp <= playbackProgress && playbackProgress <= clip.endTimestamp;
    if (isNow && clip.dialogue == line) return playbackProgress - clip.startTimestamp;
  }
  return 0.0f;
}

InterruptDataPtr VPConversationBeatInstance::ForwardInterruptAttemptFromDialogue(
    const DialogueInstancePtr& instanceToInterrupt,
    const DialogueInstancePtr& instanceThatIsInterrupting, bool dialogueWantsToInterrupt,
    const InterruptableRegionPtr& /*regionData*/, bool killAfterInterrupt) {
  // The playing line has the first say: the decider can refuse a cut that the line allows, but
  // cannot allow one that it refuses.
  if (!dialogueWantsToInterrupt || !interruptDecider ||
      !interruptDecider->CanInterrupt(*this, *instanceToInterrupt, *instanceThatIsInterrupting)) {
    return nullptr;
  }
  // Read before the cut, which may change the line's playback time.
  const float timeOfCut = instanceToInterrupt->GetPlaybackTime();
  const InterruptDataPtr result = instanceToInterrupt->ExecuteInterruptImmediatelyOrOnDelay(
      instanceThatIsInterrupting, killAfterInterrupt);
  // A cut that is only scheduled comes through here again when it is due.
  if (instanceThatIsInterrupting->IsNotPlaying()) return result;

  // The cut line is left alone here if it is already marked as interrupted; the other speakers
  // pause with the beat.
  SetPaused(true, true, false);
  GlobalCoroutineContainer::AddThread(
      C_AwaitInterruption(instanceToInterrupt, instanceThatIsInterrupting, timeOfCut), owner);
  return result;
}

Routine VPConversationBeatInstance::C_AwaitInterruption(DialogueInstancePtr interrupted,
                                                        DialogueInstancePtr interrupter,
                                                        float timeOfCut) {
  // Shared with the listener, so that the listener never writes into a coroutine that is gone.
  const auto resumeTime = std::make_shared<std::optional<float>>();
  const ListenerToken listener = interrupted->OnResumeFromInterrupt.Add(
      *this, [resumeTime](const DialogueInstancePtr&, float time) { *resumeTime = time; });
  // A line that was killed or dropped never resumes; the beat then goes on without it.
  const auto isGivenUp = [&] {
    return !interrupted->owner || (!interrupted->IsInterrupted() && interrupter->IsNotPlaying());
  };
  while (IsActive() && !resumeTime->has_value() && !isGivenUp()) co_yield Wait::NextFrame();
  // Comes before the test of the state, so the listener is removed whether or not the beat has
  // been stopped.
  interrupted->OnResumeFromInterrupt.Remove(listener);
  if (!IsActive()) co_return;

  if (!resumeTime->has_value()) {
    // Otherwise SetPaused would find the line in the list and play it again.
    std::erase(activeDialogue, interrupted);
  } else if (const float time = **resumeTime;
             time > 0.0f && std::abs(time - timeOfCut) > kResumeTolerance) {
    // Moves the clock by as much as the line moved. If a line cut at 4.0 resumes at 3.2, a clock
    // at 20 goes back to 19.2, which keeps the following lines at their distance. Lines already
    // started are not started again, thanks to their flags.
    playbackProgress -= timeOfCut - time;
    playbackTses[interrupted->data] = time;  // or a jump ahead would count twice
  }
  SetPaused(false, true, false);
}

// True only gives leave to speak; the line is not started here. The beat runs on beside it unless
// the decider asks for a pause.
bool VPConversationBeatInstance::TryExecuteInterruptAttemptFromNonplayingSource(
    const VPDialogueSource& interruptedSource,
    const DialogueInstancePtr& potentialInterruptionInstance) {
  if (interruptedSource.IsPlaying()) {
    Fail(
        "Error: TryExecuteInterruptAttemptFromNonplayingSource should only be called from "
        "VPDialogueSources that are receiving interrupt attempts but not playing dialogue");
  }
  bool needsToPause = false;
  if (!interruptDecider || !interruptDecider->CanPlayOnNonplayingSource(
                               *this, *potentialInterruptionInstance, needsToPause)) {
    return false;
  }
  if (needsToPause) {
    SetPaused(true, true, false);
    GlobalCoroutineContainer::AddThread(
        C_AwaitNonspeakingInterruption(potentialInterruptionInstance), owner);
  }
  return true;
}

Routine VPConversationBeatInstance::C_AwaitNonspeakingInterruption(
    DialogueInstancePtr interrupter) {
  // Waits a frame before the first test, because the line is not started until the caller has its
  // answer. Testing at once could find it not playing and resume the beat too early.
  do {
    co_yield Wait::NextFrame();
  } while (!interrupter->IsNotPlaying() && interrupter->owner);
  SetPaused(false, true, false);
}

}  // namespace vp
