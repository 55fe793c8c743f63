/*
 * Supplies the mixers for animation and activation tracks and the lengths of animation and signal
 * tracks. The animation mixer adds up the weighted poses of its clips in a rig, applies the result
 * and then raises the events passed on the way. The activation mixer switches the bound object on
 * while a clip has weight, and settles its final state when the play stops. Both take hold of the
 * bound object at their first evaluation that has one.
 */
#include "engine/animation/timeline/tracks.h"

#include "engine/animation/animation_rig.h"
#include "engine/animation/animator.h"
#include "engine/animation/timeline/timeline_player.h"
#include "engine/scene/prelude.h"

namespace vp {
namespace {

class AnimationMixer final : public TrackMixer {
 public:
  explicit AnimationMixer(const AnimationTrack& track) : holdsPose(track.holdsPose) {
    for (const TimelineClip& clip : track.clips) {
      const auto asset = clip.GetAsset<AnimationSegment>();
      // An asset of another class still adds an entry, with no clip, to keep the indices equal to
      // those of the inputs.
      segments.push_back({asset ? asset->clip : nullptr, clip.start});
    }
  }

  void ProcessFrame(std::span<const MixerInput> inputs, const TimelineFrame& frame) override {
    if (!frame.GetBoundObject() || inputs.empty()) return;
    if (!rig) Bind(*frame.GetBoundObject());
    rig->pose.Clear(*rig);
    float cover = 0.0f;
    size_t latest = 0;
    for (size_t i = 0; i < inputs.size(); ++i) {
      Sample(i, inputs[i].localTime, inputs[i].weight);
      QueueEvents(segments[i], inputs[i], frame);
      cover += inputs[i].weight;
      // The clips are sorted by start, so this ends at the last one begun, or stays at the first
      // clip before any has.
      if (segments[i].start <= frame.time) latest = i;
    }
    // Gives the weight left over to the latest clip, whose local time is held at its ends.
    // Blending out at 0.3, it gets another 0.7; in a gap it gets all of it and keeps its last
    // pose.
    if (holdsPose) Sample(latest, inputs[latest].localTime, 1.0f - cover);
    rig->Apply();
    rig->RaiseEvents();
  }

  void WhileHeld() override {
    // Applies the last pose again without sampling. `animator` is set only in `Bind`, after the
    // rig, so the rig exists here.
    if (animator && animator->IsActiveAndEnabled() && animator->GetStateMachine()) rig->Apply();
  }

 private:
  struct Segment {
    Ref<AnimationClip> clip;
    double start;
    int bound = -1;
    double lastTime = 0.0;
    bool wasPlaying = false;
  };

  void Bind(SceneObject& root) {
    rig = std::make_unique<AnimationRig>(root);
    animator = root.FindComponent<Animator>();
    for (Segment& segment : segments) segment.bound = rig->Bind(segment.clip);
  }

  void Sample(size_t index, double time, float weight) {
    const Segment& segment = segments[index];
    if (segment.clip) rig->Sample(segment.bound, segment.clip->WrapTime(time), weight, rig->pose);
  }

  /// Only for a stretch that was played through, and not for one that was sought over.
  void QueueEvents(Segment& segment, const MixerInput& input, const TimelineFrame& frame) {
    constexpr double kRounding = 1e-4;
    const double played = input.localTime - segment.lastTime;
    // The furthest that one frame of play can have moved the local time. From 1.00 with a delta of
    // 0.02 at normal speeds, reaching 1.02 queues events, while a seek to 3 or backwards does not.
    const double step = frame.delta * frame.playerSpeed * input.speed;
    // `wasPlaying` lets in the last stretch, when the play head has just left the clip and
    // `isPlaying` is already false.
    if ((input.isPlaying || segment.wasPlaying) && played >= 0.0 && played <= step + kRounding) {
      rig->QueueEvents(segment.bound, segment.lastTime, input.localTime, !segment.wasPlaying);
    }
    // Recorded even when nothing was queued, so the next stretch is measured from where a seek
    // landed.
    segment.lastTime = input.localTime;
    segment.wasPlaying = input.isPlaying;
  }

  bool holdsPose;
  std::vector<Segment> segments;
  std::unique_ptr<AnimationRig> rig;
  Ref<Animator> animator;
};

class ActivationMixer final : public TrackMixer {
 public:
  explicit ActivationMixer(const ActivationTrack& track)
      : afterwards(track.afterwards), end(track.GetEnd()) {}

  void ProcessFrame(std::span<const MixerInput> inputs, const TimelineFrame& frame) override {
    if (!object) {
      object = frame.GetBoundObject();
      if (!object) return;
      // Read before the first `SetActive` below, or `Revert` would restore the mixer's own change.
      wasActive = object->IsActiveSelf();
    }
    // A clip that lasts to the end of the timeline also holds at its very last moment.
    const bool isLastMoment = frame.time >= frame.player->GetDuration() && frame.time <= end;
    // Any weight other than 0 counts. If clip and timeline both end at 5, the weight at 5 is
    // already 0 and `isLastMoment` keeps the object on; a track that ends at 4 gets no such hold.
    object->SetActive(isLastMoment || std::ranges::any_of(inputs, &MixerInput::weight));
  }

  void WhenStopped() override {
    using enum ActivationTrack::Afterwards;
    // Without an object no evaluation has changed anything, so there is nothing to put right.
    if (!object || afterwards == LeaveAsIs) return;
    // `Revert` restores the remembered state; otherwise the object ends on for `Active` and off
    // for what remains.
    object->SetActive(afterwards == Revert ? wasActive : afterwards == Active);
  }

 private:
  ActivationTrack::Afterwards afterwards;
  double end;
  Ref<SceneObject> object;
  bool wasActive = false;
};

}  // namespace

VP_DESCRIBE(AnimationSegment, TimelineClipAsset) { VP_FIELDS(clip); }
VP_DESCRIBE(AnimationTrack, TimelineTrack) { VP_FIELDS(holdsPose); }
VP_DESCRIBE(ActivationTrack, TimelineTrack) { VP_FIELDS(afterwards); }
VP_DESCRIBE(TimelineSignal) { VP_FIELDS(time, operation, arguments); }
VP_DESCRIBE(SignalTrack, TimelineTrack) { VP_FIELDS(signals); }

double AnimationSegment::GetDuration() const {
  if (!clip) return TimelineClipAsset::GetDuration();
  // The timeline asks for this during its own loading, so the clip is made ready before its length
  // is read.
  clip->WhenLoaded();
  return clip->GetLength();
}

std::shared_ptr<TrackMixer> AnimationTrack::CreateMixer() {
  return std::make_shared<AnimationMixer>(*this);
}

std::shared_ptr<TrackMixer> ActivationTrack::CreateMixer() {
  return std::make_shared<ActivationMixer>(*this);
}

// Counts signals in place of clips, so a signal after the last clip still lengthens a timeline
// that sets no duration.
double SignalTrack::GetEnd() const {
  double end = 0.0;
  for (const TimelineSignal& signal : signals) end = std::max(end, signal.time);
  return end;
}

}  // namespace vp
