#pragma once

#include "engine/animation/timeline/timeline.h"
#include "engine/math/color.h"
#include "game/dialogue/dialogue_fwd.h"

namespace vp {

/// Plays one line, clearing its speaker's queue, and keeps it locked to the timeline: it seeks,
/// pauses and changes pitch with it, and is removed when the clip or the timeline ends.
class VPDialogBehaviour final : public ClipBehaviour {
 public:
  /// The line may drift by this many seconds before it is sought.
  static constexpr double MAX_AUDIO_TIME_DICREPANCY = 0.15;

  Ref<VPDialogueData> GetDialogueData() const { return _dialogueData; }
  void SetData(Ref<VPDialogueData> data) { _dialogueData = data; }
  bool HasPlayed() const { return _hasPlayed; }

  bool IsDialogueSourceActive() const;
  bool DialogueSourceEmitterExists() const;
  bool IsAtHeadOfQueue() const;

  void WhenCreated(TimelinePlayer& player) override;
  void WhenPlayed(const ClipState& clip, const TimelineFrame& frame) override;
  void ProcessFrame(const ClipState& clip, const TimelineFrame& frame) override;
  void WhenPaused(const ClipState& clip, const TimelineFrame& frame) override;
  void WhenStopped() override;

  // The track sets these three at each play.
  double ClipInValue = 0.0;
  bool IgnoreTimelineDialogueSource = false;
  bool IgnoreDialogueStateActive = true;

 private:
  VP_DESCRIBED(VPDialogBehaviour);

  Ref<VPDialogueSource> FindSource(const TimelineFrame& frame) const;
  void updatePlayState(bool playing, const ClipState& clip, const TimelineFrame& frame);
  void KeepInStep(VPDialoguePlaybackInstance& head, bool isActive, double targetTime, float speed);
  void removeDialogue();

  Ref<VPDialogueData> _dialogueData;

  Ref<TimelinePlayer> _director;
  Ref<VPDialogueSource> _dialogueSource;
  bool _hasPlayed = false;
};

class VPDialogueClip final : public TimelineClipAsset {
 public:
  std::shared_ptr<ClipBehaviour> CreateBehaviour() override;
  /// `_duration`, or where content gives none, the length of the line.
  double GetDuration() const override;
  ClipCapabilities GetCapabilities() const override {
    return ClipCapabilities::ClipIn | ClipCapabilities::Speed;
  }

  /// "template" in content.
  VPDialogBehaviour behaviourTemplate;

 private:
  VP_DESCRIBED(VPDialogueClip);

  double _duration = 0.0;
  // For authoring tools.
  Color _clipColor = Color::Gray();
  Color _waveFormColor{0.85f, 0.0f, 0.0f};
  Color _clipHighlightColor{0.4f, 0.0f, 0.0f};
};

/// A track of `VPDialogueClip`s. They play on the source that it is bound to, or without a binding
/// on their own characters.
class VPDialogueTrack final : public TimelineTrack {
 public:
  std::shared_ptr<TrackMixer> CreateMixer() override;

 private:
  VP_DESCRIBED(VPDialogueTrack);

  bool _ignoreTimelineDialogueSource = false;
  bool _ignoreDialogueSourceActiveState = true;
};

}  // namespace vp
