/*
 * Answers a beat that asks whether an outside line may be spoken over it. One question concerns a
 * participant who is speaking, the other a silent one, and the second answer also tells the beat
 * through beatNeedsToPause whether it must stand still meanwhile. The deciders differ in policy
 * but share one test, which compares the line's length with the speaker's coming clips on the
 * beat's timeline. Nothing here changes the beat: the caller acts on the answers.
 */
#include "game/dialogue/beats/beat_interrupt_decider.h"

#include <algorithm>

#include "game/dialogue/beats/vp_conversation_beat_instance.h"

namespace vp {

bool BeatInterruptDecider::DoesDialogueFitBeforeNextClip(const Beat& beat,
                                                         const VPDialogueData& line,
                                                         float cutoffTolerance) {
  const float now = beat.playbackProgress;
  // At 10 seconds, a line of 3 with a tolerance of 0.5 needs the speaker until 13.5. A clip that
  // starts at 13.5 leaves room, one at 13.4 does not.
  const float neededUntil = now + line.GetLength() + cutoffTolerance;
  return std::ranges::none_of(beat.data->dialogueTimeline, [&](const auto& clip) {
    // Clips of other characters do not count, so the line may overlap them. A clip already under
    // way does count, because its end is not yet behind the clock.
    return clip.dialogue->character == line.character && clip.endTimestamp >= now &&
           clip.startTimestamp < neededUntil;
  });
}

bool BeatInterruptDecider::DoesDialogueFitBeforeNextClip(const Beat& beat, const Line& dialogue,
                                                         float cutoffTolerance) const {
  return DoesDialogueFitBeforeNextClip(beat, *dialogue.data, cutoffTolerance);
}

bool BeatInterruptDecider::Fits(const Beat& beat, const Line& dialogue) const {
  return DoesDialogueFitBeforeNextClip(beat, dialogue, beat.data->nonspokenInterruptFitTolerance);
}

bool BeatInterruptDeciderConfigBased::CanInterrupt(const Beat& beat, const Line&, const Line&) {
  using enum VPConversationBeatData::SpeakingInterruptRule;
  switch (beat.data->speakingInterruptRule) {
    case AlwaysDeny:
      return false;
    case AlwaysAllow:
      return true;
  }
  Fail("The speakingInterruptRule of {} is out of range", beat.data->GetName());
}

bool BeatInterruptDeciderConfigBased::CanPlayOnNonplayingSource(const Beat& beat,
                                                                const Line& dialogue,
                                                                bool& beatNeedsToPause) {
  using enum VPConversationBeatData::NonspeakingInterruptRule;
  beatNeedsToPause = false;
  switch (beat.data->nonspeakingInterruptRule) {
    case AlwaysDeny:
      return false;
    case AllowIfFits:
      return Fits(beat, dialogue);
    case AlwaysAllow:
      // The line is admitted either way; a poor fit only makes the beat wait, so that the
      // speaker's next clip does not come due during it.
      beatNeedsToPause = !Fits(beat, dialogue);
      return true;
  }
  Fail("The nonspeakingInterruptRule of {} is out of range", beat.data->GetName());
}

bool BeatInterruptDeciderAlwaysAllow::CanPlayOnNonplayingSource(const Beat& beat,
                                                                const Line& dialogue,
                                                                bool& beatNeedsToPause) {
  beatNeedsToPause = !Fits(beat, dialogue);
  return true;
}

bool BeatInterruptDeciderAlwaysDeny::CanPlayOnNonplayingSource(const Beat&, const Line&,
                                                               bool& beatNeedsToPause) {
  beatNeedsToPause = false;
  return false;
}

bool BeatInterruptDeciderOnlyNonspeaking::CanPlayOnNonplayingSource(const Beat& beat,
                                                                    const Line& dialogue,
                                                                    bool& beatNeedsToPause) {
  beatNeedsToPause = false;
  // Uses no tolerance, whatever the asset says: a line may end at the very moment the speaker's
  // next clip starts.
  return DoesDialogueFitBeforeNextClip(beat, dialogue, 0.0f);
}

}  // namespace vp
