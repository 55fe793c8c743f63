/*
 * Repeats sections of a timeline by sending the play head back to a clip's start until that clip's
 * behaviour says it is complete. The track hands its clip start times to the mixer, which works
 * through the clips in order and never returns to a finished one.
 */
#include "game/devtools/timeline/loop_control_track.h"

#include "engine/animation/timeline/timeline_player.h"
#include "engine/base/log.h"
#include "engine/content/describe.h"

namespace vp {

VP_DESCRIBE(LoopControlBehaviour, ClipBehaviour) {}
VP_DESCRIBE(LoopControlClipBase, TimelineClipAsset) {}
VP_DESCRIBE(LoopControlTrack, TimelineTrack) {}
VP_DESCRIBE(TestLoopControlBehaviourChild, LoopControlBehaviour) { VP_FIELDS(_message, _numLoops); }
VP_DESCRIBE(TestLoopControlClip, LoopControlClipBase) { VP_FIELDS(Template); }

namespace {

// A clip whose weight has fallen this far counts as left.
constexpr float kLeftWeight = 0.1f;

}  // namespace

// Counts before notifying, so the first finished pass reports 1.
void LoopControlBehaviour::IterateLoop() {
  ++_doneLoops;
  OnEachLoopEnd(_doneLoops);
}

std::shared_ptr<TrackMixer> LoopControlTrack::CreateMixer() {
  std::vector<double> starts;
  starts.reserve(clips.size());
  // Start times keep the order of `clips`, because the mixer uses one index for both these and its
  // inputs.
  for (const TimelineClip& clip : clips) starts.push_back(clip.start);
  auto mixer = std::make_shared<LoopControlMixerBehaviour>();
  mixer->Init(std::move(starts));
  return mixer;
}

void LoopControlMixerBehaviour::ProcessFrame(std::span<const MixerInput> inputs,
                                             const TimelineFrame& frame) {
  if (_activeLoop >= static_cast<int>(_clipStartTimes.size()) || inputs.empty()) return;
  if (_activeLoop >= static_cast<int>(inputs.size())) return;
  const MixerInput& input = inputs[_activeLoop];
  const std::shared_ptr<LoopControlBehaviour> loop = input.GetBehaviour<LoopControlBehaviour>();
  if (!loop) return;
  if (input.weight > 0.0f && !_enteredLoop) {
    loop->OnEachLoopStart();
    _enteredLoop = true;
  }
  if (input.weight > kLeftWeight || !_enteredLoop) return;
  // This must come before `IsComplete`, since the count it reports may be what completes the loop.
  // With `_numLoops` at 3, passes 1 and 2 jump back and pass 3 moves on to the next clip.
  loop->IterateLoop();
  if (loop->IsComplete()) {
    ++_activeLoop;
  } else {
    frame.player->SetTime(_clipStartTimes[_activeLoop]);
  }
  // Cleared in both cases, so the repeated pass or the next clip gets its own `OnEachLoopStart`.
  _enteredLoop = false;
}

void TestLoopControlBehaviourChild::OnEachLoopStart() { Log::Info("OnLoopStart: {}", _message); }

void TestLoopControlBehaviourChild::OnEachLoopEnd(int loopCount) {
  if (loopCount >= _numLoops) _isComplete = true;
  Log::Info("OnLoopIterate: {0}", loopCount);
}

}  // namespace vp
