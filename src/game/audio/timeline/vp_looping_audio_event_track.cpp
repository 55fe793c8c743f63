/*
 * Starts and stops looping sounds as timeline clips come and go. The mixer works out one slot per
 * clip when it is built, then compares each clip's weight and the timeline's time with its slot
 * every frame, and acts only on a change. The bound event serves one clip, and a copy of it stands
 * in while it is busy, so overlapping clips can crossfade. When the timeline stops, what the slots
 * still hold is faded out and the copy destroyed.
 */
#include "game/audio/timeline/vp_looping_audio_event_track.h"

#include "engine/audio/audio_clip.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"

namespace vp {
namespace {

/// A clip whose weight is no more than this counts as over.
constexpr float kSilentWeight = 0.05f;

void EnsureSettings(VPAudioEvent& event) {
  if (!event.data) event.data = std::make_shared<VPAudio::VPAudioData>();
  if (!event.data->clipData) event.data->clipData = std::make_shared<VPAudioClip>();
}

}  // namespace

VP_DESCRIBE(VPLoopingAudioEventBehaviour, ClipBehaviour) {
  VP_FIELDS(_clip, _fadeInDuration, _fadeOutDuration);
}

VP_DESCRIBE(VPLoopingAudioEventClip, TimelineClipAsset) { VP_FIELDS(_template); }

std::shared_ptr<ClipBehaviour> VPLoopingAudioEventClip::CreateBehaviour() {
  return std::make_shared<VPLoopingAudioEventBehaviour>(_template);
}

VP_DESCRIBE(VPLoopingAudioEventTrack, TimelineTrack) {}

std::shared_ptr<TrackMixer> VPLoopingAudioEventTrack::CreateMixer() {
  return std::make_shared<VPLoopingAudioEventMixer>(clips);
}

VPLoopingAudioEventMixer::VPLoopingAudioEventMixer(const std::vector<TimelineClip>& clips) {
  for (const TimelineClip& clip : clips) {
    const auto asset = clip.GetAsset<VPLoopingAudioEventClip>();
    const float fadeOut = asset ? asset->GetTemplate().GetFadeOutDuration() : 0.0f;
    // A clip from 10 to 20 seconds with a fade-out of 2 stops at 18, so that it is silent by 20.
    slots.push_back({clip.start, clip.GetEnd() - fadeOut, fadeOut});
  }
}

void VPLoopingAudioEventMixer::ProcessFrame(std::span<const MixerInput> inputs,
                                            const TimelineFrame& frame) {
  const Ref<VPAudioEvent> bound = frame.GetBinding<VPAudioEvent>();
  if (!bound) return;
  for (size_t i = 0; i < inputs.size(); ++i) {
    const auto behaviour = inputs[i].GetBehaviour<VPLoopingAudioEventBehaviour>();
    if (!behaviour) continue;
    // Slots pair with inputs by index, so the inputs must keep the order of the track's clips;
    // `at` throws if there are more inputs than slots.
    Slot& slot = slots.at(i);
    // One threshold both ways, or a clip that blends in would start and stop frame after frame.
    const bool shouldSound = inputs[i].weight > kSilentWeight && frame.time < slot.stopTime;
    if (shouldSound && !slot.event) {
      slot.event = bound->IsPlaying() ? GetRuntimeEvent(*bound) : bound;
      EnsureSettings(*slot.event);
      slot.event->PlayOnSelf(behaviour->GetFadeInDuration());
    } else if (!shouldSound && slot.event) {
      // Emptying the slot makes this a single stop, and lets the clip start again if the timeline
      // jumps back into it.
      std::exchange(slot.event, nullptr)->Stop(slot.fadeOutDuration);
    }
  }
}

void VPLoopingAudioEventMixer::WhenStopped() {
  float longestFade = 0.0f;
  for (Slot& slot : slots) {
    if (slot.event) std::exchange(slot.event, nullptr)->Stop(slot.fadeOutDuration);
    longestFade = Math::Max(longestFade, slot.fadeOutDuration);
  }
  // The copy must outlast its own fade, and any slot may have used it: fades of 1 and 3 seconds
  // keep it for 3.
  if (_runtimeEvent) Destroy(_runtimeEvent->GetSceneObject(), longestFade);
}

Ref<VPAudioEvent> VPLoopingAudioEventMixer::GetRuntimeEvent(const VPAudioEvent& bound) {
  // The settings are copied once, when the copy is first needed, so later changes to the bound
  // event's own fields do not reach it.
  if (!_runtimeEvent) {
    const auto object = SceneObject::Create("--- Runtime AudioEvent ---", bound.GetTransform());
    object->SetLayer(bound.GetSceneObject()->GetLayer());
    _runtimeEvent = object->AddComponent<VPAudioEvent>();
    _runtimeEvent->GetData().CopyFrom(bound.GetData());
    if (!bound.GetData().ShouldLoop()) {
      _runtimeEvent->GetData().eventType = VPAudio::VPAudioData::EventType::Loop;
    }
  }
  if (_runtimeEvent->IsPlaying()) Log::Warning("Event is already playing??");
  return _runtimeEvent;
}

}  // namespace vp
