#pragma once

#include <vector>

#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class RivuManager;
class TimelineController;
class VerticalSlidingDoor;
class VPAudioEvent;
class VPBushNPC;
namespace VPAudio {
class VPAudioEmitter;
}

/// Vuzi locks the labs down: a timeline in which one of her lines lowers the blast shields of the
/// lab's doors. The merge sequence ends it early when the player reaches her lair first.
class LockdownSequence final : public VPSequenceBigCoroutine, public DialogueActionDefiner {
 public:
  static const VPCustomDialogueActionHandle cda_StartLockdown;

  Ref<VPBushNPC> bush;
  Ref<TimelineController> timelineController;
  std::vector<Ref<VerticalSlidingDoor>> lockdownDoors;
  Ref<VPAudioEvent> lockdownSFX;
  Ref<RivuManager> vazadManager;
  Ref<SceneObject> controlPanelBarkTrigger;

  /// Lowers the blast shields once; switches the control panel's bark trigger on every time.
  void DoorLockdown();
  /// Ends a playing lockdown at once: the doors that are lowering go on.
  void EarlyOut();
  void CleanUpSequence() override;

  bool IsInSequence() const { return inSequence; }
  bool IsBlastShieldLowered() const { return blastShieldLowered; }

 protected:
  void WhenStarted() override;

 private:
  VP_DESCRIBED(LockdownSequence);

  Routine SequenceBody() override;
  Routine C_Lockdown();
  void SetBushShown(bool shown);

  bool inSequence = false;
  bool blastShieldLowered = false;
  Ref<VPAudio::VPAudioEmitter> lockdownEmitter;
};

}  // namespace vp
