/*
 * Checks where an older kind of dialogue clip goes on after an interruption: from its start, from
 * the cut, or from the edge of a segment. InterruptAt does the work by playing a clip, cutting in
 * at a given time with a one-second voice, and reading the clip's progress once that voice is
 * over.
 */
#include "engine/audio/audio_clip.h"
#include "engine/content/content.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/legacy/klb_dialogue_source.h"
#include "support/world_test.h"

namespace vp {
namespace {

class LegacyDialogueTest : public WorldTest {
 protected:
  LegacyDialogueTest() {
    Spawn<GlobalCoroutineContainer>();
    LoadObjects(
        R"({"name": "Voice", "components": {"AudioSource": {}, "SpatialAudioSource": {}, "KLBDialogueSource": {}}})");
    source = Find<KLBDialogueSource>("Voice");
  }

  /// Interrupts the clip at `time`, and answers where it plays on afterwards.
  float InterruptAt(const NPCDialogueClipPtr& clip, float time) {
    source->ForcePlayClipOverwrite(clip);
    // Holds on to the queued line itself, so its progress can still be read after the
    // interruption.
    const auto line = source->GetClipQueue().front();
    EXPECT_TRUE(RunUntil([&] { return line->progressTime >= time; }));
    source->InterruptWithClip(Content::Load<AudioClip>("sounds/voice_1s"), false, false);
    EXPECT_TRUE(RunUntil([&] { return source->IsPlayingInterruption(); }));
    EXPECT_TRUE(RunUntil([&] { return !source->IsPlayingInterruption(); }));
    RunFrames(2);
    return line->progressTime;
  }

  const Ref<AudioClip> speech = Content::Load<AudioClip>("sounds/voice_10s");
  Ref<KLBDialogueSource> source;
};

TEST_F(LegacyDialogueTest, AnEarlyCutRestartsTheLineAndALaterOneResumesItOnce) {
  EXPECT_NEAR(InterruptAt(NPCDialogueClip::Of(speech), 2.0f), 0.0f, 0.1f);
  EXPECT_NEAR(InterruptAt(NPCDialogueClip::Of(speech), 5.0f), 5.0f, 0.1f);
  // The second clip is still playing and has had its one interruption, so another is refused.
  EXPECT_FALSE(source->InterruptWithClip(speech, false, false));
}

TEST_F(LegacyDialogueTest, ASegmentIsReplayedNearItsStartAndFinishedNearItsEnd) {
  const auto clip =
      DialogueVellum::CreateDialogueVellum(std::vector{4.0f}, 10.0f, speech)->dialogueClip;
  // The same clip is cut three times below, which the single interruption of the test above would
  // not allow.
  clip->mInterruptability = Interruptability::unlimitedInterruptions;
  // Segments run from 0 to 4 and from 4 to 10. A cut at 4.5 is near the start of the second and
  // replays it from 4; one at 6 goes on from 6; one at 3 is near the end of the first, which
  // counts as said, so the clip goes on at 4.
  EXPECT_NEAR(InterruptAt(clip, 4.5f), 4.0f, 0.1f);
  EXPECT_NEAR(InterruptAt(clip, 6.0f), 6.0f, 0.1f);
  EXPECT_NEAR(InterruptAt(clip, 3.0f), 4.0f, 0.1f);
}

}  // namespace
}  // namespace vp
