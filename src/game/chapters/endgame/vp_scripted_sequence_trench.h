#pragma once

#include "game/dialogue/dialogue_fwd.h"
#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

/// The story of the trench: the search for the roommates down the canyon, its conversations and
/// its saved states.
// TODO(endgame): the trench's story body, its saved states and its chit-chat.
class VPScriptedSequenceTrench final : public VPSequenceBigCoroutine {
 public:
  /// The trench's main story conversation, while one plays.
  BeatInstancePtr currentStoryConversationBeatInstance;

  /// Puts the next chit-chat further off, as after a point of interest has been visited.
  void ResetChitChatTimer() { chitChatTimer = kChitChatTimerAfterReset; }
  float GetChitChatTimer() const { return chitChatTimer; }

 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(VPScriptedSequenceTrench);

  static constexpr float kChitChatTimerAfterReset = -15.0f;  // seconds

  float chitChatTimer = 0.0f;
};

}  // namespace vp
