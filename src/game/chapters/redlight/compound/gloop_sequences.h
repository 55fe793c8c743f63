#pragma once

#include "game/dialogue/dialogue_fwd.h"
#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class GloopTargetAnimator;
class MechCollisionTrigger;
class MechCollisionZone;
class RLDZodidaCompoundController;
class VPAudioEvent;
class VPConversationBeatData;

/// The first arrival at the compound: the gloops let the mech in, the stairs come down and they
/// guide it up to the tube that leads to Zodida.
class GloopsWelcomeSequence final : public VPSequenceBigCoroutine {
 public:
  bool TryStartSequence(bool force = false) override;
  /// Stops the talk and lowers the escape blocker; the welcome can start again.
  void AbortSequence() override;
  /// Wired to the area's exit.
  void OnMechLeave();

 protected:
  void WhenEnabled() override;
  void WhenDisabled() override;
  /// A mech that stands in the start trigger is welcomed once nothing else plays: one that came in
  /// while the bouncers talked, and slipped past their line before they were done, is welcomed as
  /// soon as they are.
  void EveryFrame() override;
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(GloopsWelcomeSequence);

  bool MetZodida() const;
  void OnStartTrigger();
  void StopConversation();

  Ref<RLDZodidaCompoundController> _controller;
  Ref<GloopTargetAnimator> _targetAnimator;
  Ref<MechCollisionTrigger> _startSequenceTrigger;
  Ref<MechCollisionTrigger> _mechInsideGateTrigger;
  Ref<MechCollisionTrigger> _mechAtTheTopOfTheStairsTrigger;
  Ref<VPConversationBeatData> _outsideGatesConversation;
  Ref<VPConversationBeatData> _insideGatesConversation;
  Ref<VPConversationBeatData> _goingUpTheStairsConversation;
  Ref<VPConversationBeatData> _atTopOfStairsConversation;
  Ref<VPConversationBeatData> _insideTubeConversation;
  Ref<SceneObject> _playerEscapeBlocker;
  Ref<VPAudioEvent> stairsSFX;
  BeatInstancePtr conversationInstance;
};

/// A conversation while the mech climbs the buildings toward the compound, once a visit.
class ClimbingBuildingsToZodidaSequence final : public VPSequenceBigCoroutine {
 public:
  bool TryStartSequence(bool force = false) override;

 protected:
  void WhenWoken() override;
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(ClimbingBuildingsToZodidaSequence);

  void OnZoneEntered();
  void OnZoneExited();

  Ref<VPConversationBeatData> _climbingBuildingsConversation;
  Ref<MechCollisionZone> _sequenceTrigger;
  BeatInstancePtr conversationInstance;
};

/// The gloops' talk when the mech comes back after the acolytes.
class GloopPostAcolyteSequence final : public VPSequenceBigCoroutine {
 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(GloopPostAcolyteSequence);

  Ref<VPConversationBeatData> zodidaCompoundLoby;
};

/// The gloops block the door and ask for the fanny pack.
class GloopsWheresThePackSequence final : public VPSequenceBigCoroutine {
 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(GloopsWheresThePackSequence);

  Ref<VPConversationBeatData> _wheresThePackConversation;
};

/// A word from the gloops once Zodida has been met; nothing before.
class GloopsAfterMetZodidaSequence final : public VPSequenceBigCoroutine {
 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(GloopsAfterMetZodidaSequence);

  Ref<VPConversationBeatData> _afterMetZodidaConversation;
  Ref<RLDZodidaCompoundController> _controller;
};

}  // namespace vp
