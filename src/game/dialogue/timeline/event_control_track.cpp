/*
 * Walks a track's clips in order and tells each behaviour when its clip starts and ends.
 * CreateMixer records the start times and builds a fresh mixer, whose position then only moves
 * forward.
 */
#include "game/dialogue/timeline/event_control_track.h"

#include "engine/animation/timeline/timeline_player.h"
#include "engine/scene/prelude.h"

namespace vp {
namespace {

/// A started clip ends once its weight is down to this.
constexpr float kEndWeight = 0.1f;

}  // namespace

void EventControlBehaviour::WhenCreated(TimelinePlayer& player) { director = player; }

void EventControlBehaviour::Pause() {
  if (director) director->Pause();
}

void EventControlBehaviour::Play() {
  if (director) director->Play();
}

void EventControlMixerBehaviour::ProcessFrame(std::span<const MixerInput> inputs,
                                              const TimelineFrame& frame) {
  // One frame can pass several clips. If time jumps from 1 to 5 over a clip at 2 to 3, its weight
  // is 0 but its start has passed, so it starts and ends in this same call.
  while (activeLoop < inputs.size()) {
    const MixerInput& input = inputs[activeLoop];
    const auto behaviour = input.GetBehaviour<EventControlBehaviour>();
    if (!enteredLoop) {
      if (input.weight <= 0.0f && clipStartTimes.at(activeLoop) >= frame.time) return;
      enteredLoop = true;
      if (behaviour) behaviour->OnClipStart(input, frame);
    }
    if (input.weight > kEndWeight) return;
    enteredLoop = false;
    ++activeLoop;
    if (behaviour) behaviour->OnClipEnd(input, frame);
  }
}

VP_DESCRIBE(EventControlTrack, TimelineTrack) {}

std::shared_ptr<TrackMixer> EventControlTrack::CreateMixer() {
  // Kept in the order of clips, because the mixer looks up inputs and start times by the same
  // index.
  std::vector<double> startTimes;
  for (TimelineClip& clip : clips) {
    startTimes.push_back(clip.start);
    if (const auto asset = clip.GetAsset<EventControlClipBase>())
      asset->InitializeTimelineClip(clip);
  }
  const auto mixer = std::make_shared<EventControlMixerBehaviour>();
  mixer->Init(std::move(startTimes));
  return mixer;
}

}  // namespace vp
