/*
 * Checks and completes an authored timeline when it loads, and answers how long it lasts. Loading
 * fills in a missing clip duration, checks the clip and then sorts each track by start, which the
 * mixers and the run rely on later.
 */
#include "engine/animation/timeline/timeline.h"

#include "engine/scene/prelude.h"

namespace vp {
namespace {

void CheckClip(const TimelineTrack& track, const TimelineClip& clip) {
  const auto refuse = [&](std::string_view why) {
    Fail("the clip at {} s of track \"{}\" {}", clip.start, track.name, why);
  };
  // Phrased as what must hold, so that a NaN, which fails every comparison, is refused too.
  if (!(clip.start >= 0.0 && clip.duration > 0.0 && std::isfinite(clip.GetEnd()))) {
    refuse("needs a start of 0 or more and a duration");
  }
  if (!(clip.speed > 0.0f)) refuse("needs a speed above 0");
  // A clip without an asset lacks every capability, so it must keep the default clip-in, speed and
  // blends.
  const auto lacks = [&](ClipCapabilities capability) {
    return !clip.asset || !HasAny(clip.asset->GetCapabilities(), capability);
  };
  if (clip.clipIn != 0.0 && lacks(ClipCapabilities::ClipIn)) refuse("cannot have a clip-in");
  if (clip.speed != 1.0f && lacks(ClipCapabilities::Speed)) refuse("cannot have a speed");
  if (clip.blendIn + clip.blendOut > 0.0 && lacks(ClipCapabilities::Blending))
    refuse("cannot blend");
}

}  // namespace

VP_DESCRIBE(ClipBehaviour) {}
VP_DESCRIBE(TimelineClipAsset) {}
VP_DESCRIBE(TimelineClip) {
  VP_FIELDS(name, start, duration, clipIn, speed, blendIn, blendOut, asset);
}
VP_DESCRIBE(TimelineTrack) { VP_FIELDS(name, muted, clips); }
VP_DESCRIBE(Timeline, Asset) { VP_FIELDS(tracks, duration); }

Ref<SceneObject> TimelineFrame::GetBoundObject() const {
  const Ref<Component> component = binding.As<Component>();
  return component ? component->GetSceneObject() : binding.As<SceneObject>();
}

double TimelineTrack::GetEnd() const {
  double end = 0.0;
  for (const TimelineClip& clip : clips) end = std::max(end, clip.GetEnd());
  return end;
}

double Timeline::GetDuration() const {
  // A duration that was set wins even when clips end later.
  if (duration > 0.0) return duration;
  double end = 0.0;
  for (const auto& track : tracks) end = std::max(end, track->GetEnd());
  return end;
}

void Timeline::WhenLoaded() {
  if (std::erase(tracks, nullptr) > 0) Fail("a track is empty");
  for (const auto& track : tracks) {
    for (TimelineClip& clip : track->clips) {
      if (clip.duration == 0.0 && clip.asset) {
        // An asset of 10 s with a clip-in of 2 and a speed of 2 gives 4 s. A speed of 0 gives an
        // infinite or NaN result, which `CheckClip` then refuses, so the check has to come second.
        clip.duration = (clip.asset->GetDuration() - clip.clipIn) / clip.speed;
      }
      CheckClip(*track, clip);
    }
    // Stable, so clips with the same start keep their authored order.
    std::ranges::stable_sort(track->clips, {}, &TimelineClip::start);
  }
}

}  // namespace vp
