#pragma once

#include <vector>

#include "game/chapters/plaza/razoze_sequence.h"
#include "game/dialogue/dialogue_fwd.h"

namespace vp {

/// A Razoze sequence that plays its conversation beats one after the other. At the end Razoze
/// turns to the player and goes back to her hover point.
class RazozeConversationSequence final : public RazozeSequence {
 public:
  RazozeConversationSequence() { shouldPlayAfterSequence = true; }

  /// Its own transform at the start when unset.
  Ref<Transform> sequenceCenter;
  std::vector<Ref<VPConversationBeatData>> conversationBeats;
  float leaveDistanceThreshold = 0.0f;  ///< metres; kept for designers, not read

  BeatInstancePtr GetRunningBeat() const { return runningBeat; }

  void SetPaused(bool paused) override;
  void CleanUpSequence() override;

 protected:
  void OnSequenceStarted() override;
  Routine Sequence() override;

 private:
  VP_DESCRIBED(RazozeConversationSequence);

  BeatInstancePtr runningBeat;
};

}  // namespace vp
