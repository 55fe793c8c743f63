#pragma once

#include <string>

#include "game/dialogue/dialogue_fwd.h"
#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class MechCollisionTrigger;
class VPCustomDialogueActionHandle;
class VPNpc;

/// A character who says a long conversation the first time the mech comes close, and a short one
/// after the player walked away from it. From then on the start trigger only brings a one-liner.
class BaseLongshortSequence : public VPSequenceBigCoroutine {
 public:
  /// "NPC_SetStopPoint": walking out before it does not cut a conversation that holds it.
  static const VPCustomDialogueActionHandle cda_StoppingConversation;

  /// Starts the exit bark once the conversation has stopped, and readies the sequence again.
  void AbortSequence() override;

  virtual void OnStartTrigger();
  virtual void OnAbortTrigger();
  /// The handler of "NPC_SetStopPoint" while the body runs.
  virtual void StoppingPointConversation(const VPDialogueAction& action);

  bool HasSaidImportant() const { return _hasSaidImportant; }
  bool HasWalkedOut() const { return _walkedOut; }

  BeatInstancePtr mainConvoInstance;

 protected:
  Routine SequenceBody() override;
  void WhenEnabled() override;
  void WhenDisabled() override;

  void PlayEnterBark();
  void PostMessage();
  void PostMessageIfSaidImportant();
  void StartExitBark();

  Ref<VPNpc> npcTalking;
  bool _hasStopPoint = false;
  bool _hasVennpopMsg = false;
  std::string msgs;
  Ref<VPConversationBeatData> mainConversation;
  Ref<VPConversationBeatData> nextConversation;
  Ref<VPBarkContainer> exitBark;
  Ref<VPBarkContainer> enterBark;
  Ref<MechCollisionTrigger> _startTrigger;
  Ref<MechCollisionTrigger> _exitTrigger;
  bool _canAbort = true;

  BarkInstancePtr exitBarkInstance;
  BarkInstancePtr enterBarkInstance;
  bool _hasSaidImportant = false;
  bool _walkedOut = false;
  bool _abortMain = false;

 private:
  VP_DESCRIBED(BaseLongshortSequence);

  Routine C_ExitBark();
};

}  // namespace vp
