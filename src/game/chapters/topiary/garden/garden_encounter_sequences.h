#pragma once

#include <vector>

#include "game/dialogue/dialogue_fwd.h"
#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class BaseEnemyGroup;
class CrabDoorController;
class MechCollisionTrigger;
class NonVelocityMechHitter;
class TopiaryMusicManager;
class VPDialogueData;
class VPEnemy;
class VPNpc;
class WaltzSequence;

/// When the first enemy of the hedge maze spawns, Vuzi speaks over a loudspeaker, the roommates
/// react, and Vuzi sends a wrist message.
class EnterHedgeMazeSequence final : public VPSequenceBigCoroutine {
 public:
  using VPScriptedSequence::TryStartSequence;
  /// An enemy of one of the maze's groups spawned.
  void TryStartSequence(VPEnemy& enemy);

 private:
  VP_DESCRIBED(EnterHedgeMazeSequence);

  void WhenEnabled() override;
  void WhenDisabled() override;
  Routine SequenceBody() override;

  Ref<VPNpc> bushLoudspeaker;
  Ref<VPDialogueData> loudspeakerDialogue;
  Ref<VPConversationBeatData> conversationBeat;
  std::vector<Ref<BaseEnemyGroup>> potentialEncounters;
};

/// After a frog's line, the turrets of its area come alive.
class FrogSequence final : public VPSequenceBigCoroutine {
 private:
  VP_DESCRIBED(FrogSequence);

  Routine SequenceBody() override;

  Ref<VPDialogueData> referenceData;
  std::vector<Ref<SceneObject>> turretsToEnable;
};

/// The roommates comment on a giant flytrap, which turns once round on the mech when it comes
/// close, and they react.
class VenusFlySequence final : public VPSequenceBigCoroutine {
 public:
  static constexpr float kAttackSeconds = 1.0f;

  /// From a scene event: the flytrap spins, with or without the sequence.
  void FlyTrapAttack();
  bool HasAttacked() const { return hasAttacked; }

 private:
  VP_DESCRIBED(VenusFlySequence);

  void WhenStarted() override;
  Routine SequenceBody() override;
  Routine C_Attack();
  void SetHittersActive(bool active);

  Ref<VPConversationBeatData> responseConversation;
  Ref<VPConversationBeatData> attackConversation;
  Ref<SceneObject> flyTrap;
  Ref<MechCollisionTrigger> attackTrigger;
  std::vector<Ref<NonVelocityMechHitter>> hittersToEnable;
  bool hasAttacked = false;
};

/// Rezovudov's corner of the garden, with his music and a conversation that leaving cuts.
class VPScriptedSequenceRezovudovsSpot final : public VPSequenceBigCoroutine {
 public:
  void OnExitStartTrigger();
  void OnExitExitTrigger();
  Ref<VPScriptedSequence> ExecuteSequenceStart() override;
  void MarkFinished() override;

 private:
  VP_DESCRIBED(VPScriptedSequenceRezovudovsSpot);

  void WhenStarted() override;
  Routine SequenceBody() override;

  Ref<MechCollisionTrigger> startTrigger;
  Ref<MechCollisionTrigger> exitTrigger;
  Ref<VPConversationBeatData> rezovudovConvo;
  Ref<VPBarkContainer> leaveWarnBark;
  Ref<VPBarkContainer> onLeaveBark;
  Ref<TopiaryMusicManager> music;
  BarkInstancePtr leaveWarningBarkInstance;
  BarkInstancePtr onLeaveBarkInstance;
};

/// A prompt toward the pilotable headset for a player who has spent a long time in the garden
/// without opening the crab door.
class TopiaryLostSequence final : public VPSequenceBigCoroutine {
 public:
  /// Seconds in the garden, or since the waltz last ended, before the prompt is due.
  float timeUntilTrigger = 300.0f;

  /// Never with the crab door open.
  bool ShouldStartLostSequence() const;

 private:
  VP_DESCRIBED(TopiaryLostSequence);

  void WhenStarted() override;
  Routine SequenceBody() override;

  float sceneStartTime = 0.0f;
  Ref<WaltzSequence> waltzSequence;
  Ref<CrabDoorController> crabDoor;
  Ref<VPConversationBeatData> preHeadsetConversation;
  Ref<VPConversationBeatData> insideHeadsetConversation;
  Ref<VPConversationBeatData> returnToHeadsetPrompt;
};

}  // namespace vp
