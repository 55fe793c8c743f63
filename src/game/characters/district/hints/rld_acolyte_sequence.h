#pragma once

#include "engine/math/vector.h"
#include "game/dialogue/dialogue_fwd.h"
#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class RLDAcolyte;

/// One of the acolyte's hints: idle barks while it waits, then the hint conversation.
class RLDAcolyteSequence final : public VPSequenceBigCoroutine {
 public:
  /// Starts the idle barks.
  void SetActive(Ref<RLDAcolyte> acolyte);
  /// Stops them.
  void SetInactive();

 private:
  VP_DESCRIBED(RLDAcolyteSequence);

  static constexpr float k_barkSettle = 0.2f;  // seconds

  Routine SequenceBody() override;
  Routine C_BarkIdle();

  BarkInstancePtr _idleBarks;
  Ref<VPConversationBeatData> _conversation;
  Vec2 _delayBetweenBarksRange{2.0f, 4.0f};  // seconds
  Ref<RLDAcolyte> _acolyte;
  RoutineHandle _barkRoutine;
};

}  // namespace vp
