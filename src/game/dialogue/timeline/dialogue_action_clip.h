#pragma once

#include "game/dialogue/actions/vp_dialogue_action.h"
#include "game/dialogue/timeline/event_control_track.h"

namespace vp {

/// Fires a dialogue action at its clip's start. Here the global subscriptions are asked first, and
/// only then the character that the action names.
class DialogueActionBehaviour final : public EventControlBehaviour, public IDialogueActionOwner {
 public:
  void OnClipStart(const ClipState& clip, const TimelineFrame& frame) override;
  std::string ToString() const override;

  VPDialogueAction action;

 private:
  VP_DESCRIBED(DialogueActionBehaviour);
};

class DialogueActionClip final : public EventControlClip<DialogueActionBehaviour> {
 public:
  double GetDuration() const override { return kDuration; }
  void InitializeTimelineClip(TimelineClip& clip) override;

 private:
  VP_DESCRIBED(DialogueActionClip);

  static constexpr double kDuration = 0.05;
};

}  // namespace vp
