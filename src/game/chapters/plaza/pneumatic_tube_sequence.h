#pragma once

#include "game/characters/razoze/new_razoze_conversation_sequence.h"

namespace vp {

class VPAudioEvent;

/// Razoze's chat at the plaza's pneumatic tubes: she nags while the player stands still, and
/// answers a try at the blocked tube or a walk away. It ends a little after the player is gone.
class PneumaticTubeSequence final : public NewRazozeConversationSequence {
 public:
  /// Timed nags while the player has not moved.
  Ref<VPHurryUpDialogueUnit> hu_dontMove;
  Ref<VPBarkContainer> inTubeBark;
  Ref<VPBarkContainer> outTubeBark;
  Ref<VPAudioEvent> tubeBlocked;
  Ref<DataBodyCollisionTrigger> enteredTubeTrigger;

  // Run-time state.
  BarkInstancePtr inTubeBarkInstance;
  BarkInstancePtr outTubeBarkInstance;
  bool playerMoved = false;
  bool walkedOut = false;

 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(PneumaticTubeSequence);

  void EnteredTube();
  void WalkedAway();
};

}  // namespace vp
