/*
 * Plays a list of conversation beats as one sequence. `Sequence` puts each beat into `runningBeat`
 * as it starts, and pausing and cleanup act on whichever beat is there. The last one stays in
 * place after the loop, so cleanup calls `Stop` on it even when it has played to its end.
 */
#include "game/characters/razoze/razoze_conversation_sequence.h"

#include "engine/base/log.h"
#include "engine/scene/prelude.h"
#include "game/characters/razoze/razoze.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"

namespace vp {

VP_DESCRIBE(RazozeConversationSequence, RazozeSequence) {
  VP_FIELDS(sequenceCenter, conversationBeats, leaveDistanceThreshold);
}

void RazozeConversationSequence::OnSequenceStarted() {
  RazozeSequence::OnSequenceStarted();
  if (!sequenceCenter) sequenceCenter = GetTransform();
}

Routine RazozeConversationSequence::Sequence() {
  Log::Info("This is a conversationSequence starting {}", GetSceneObject()->GetName());
  for (const Ref<VPConversationBeatData>& beat : conversationBeats) {
    runningBeat = beat->Play(this, nullptr, false, false);
    // Waits for the beat's own playback, so beats don't overlap. With an empty list she goes
    // straight to the player.
    co_yield runningBeat->playbackCoroutine;
  }
  const Ref<Razoze> razoze = GetRazoze();
  razoze->LookAtPlayer();
  razoze->HoverNearPlayer();
}

void RazozeConversationSequence::CleanUpSequence() {
  Log::Info("This is a conversationSequence cleanup {}", GetSceneObject()->GetName());
  // Null until the first beat has started; before that only the base class has something to clean
  // up.
  if (runningBeat) runningBeat->Stop();
  RazozeSequence::CleanUpSequence();
}

void RazozeConversationSequence::SetPaused(bool paused) {
  Log::Info("This is a conversationSequence pause {}", GetSceneObject()->GetName());
  RazozeSequence::SetPaused(paused);
  if (runningBeat) runningBeat->SetPaused(paused, false);
}

}  // namespace vp
