#pragma once

#include "game/story/sequences/vp_scripted_sequence.h"

namespace vp {

/// Lets a wired event spawn and start a template sequence, once, whatever else is playing.
class PlaySequenceAction final : public Component {
 public:
  void ExecuteAction();

 private:
  VP_DESCRIBED(PlaySequenceAction);

  Ref<SceneObject> sequencePrefab;

  bool hasFired = false;
};

/// Follows the sequence on its own object while it is enabled.
class BaseSequenceEventListener : public Component {
 protected:
  virtual void OnSequenceStarted() = 0;
  virtual void OnSequenceAborted() = 0;
  virtual void OnSequenceCompleted() = 0;

  void WhenWoken() override;
  void WhenEnabled() override;
  void WhenDisabled() override;

  Ref<VPScriptedSequence> _sequence;

 private:
  VP_DESCRIBED(BaseSequenceEventListener);

  void OnSequenceEnded(VPScriptedSequence& sequence, VPScriptedSequence::PlaybackState endState);
};

}  // namespace vp
