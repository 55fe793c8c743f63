#pragma once

#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class TimelineController;
class VPNpc;

/// A beat that plays one timeline. It counts as finished and seen once it is destroyed, whether it
/// played or not.
class SimpleTimelineSequenceRunner : public VPSequenceBigCoroutine {
 public:
  Ref<TimelineController> timeline;
  /// Reaching the timeline's end does not count as seen, and it can be started again.
  bool repeatable = false;
  /// Silences the roommates' default reactions while it plays.
  bool usesRoommates = false;
  /// Bodies that stand in for their characters while it plays.
  std::vector<Ref<VPNpc>> overrideNpcs;

  Ref<VPScriptedSequence> ExecuteSequenceStart() override;
  void SetPaused(bool isPaused) override;
  void CleanUpSequence() override;
  /// Wired to the scene's unload: the beat counts as finished.
  virtual void OnSceneUnload() { MarkFinished(); }

 protected:
  Routine SequenceBody() override;
  void WhenDestroyed() override;

 private:
  VP_DESCRIBED(SimpleTimelineSequenceRunner);

  void SwapInStandIns();
  void SetRoommatesReacting(bool areReacting);

  std::vector<Ref<VPNpc>> npcsThatWereOverridden;  // by the index of their stand-ins
};

}  // namespace vp
