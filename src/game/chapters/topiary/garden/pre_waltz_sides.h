#pragma once

#include "game/dialogue/dialogue_fwd.h"
#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class EnemyTopiarySnailBrain;
class NPCWaypointPath;
class PreWaltzTreeSideSequence;
class SimpleConversationSequence;
class VPBushNPC;
class VPCustomDialogueActionHandle;
class VPDialogueData;
class VPSceneRoot;
class VPSpawnPoint;
class WaltzGateController;
class WaltzSequence;
struct TopiarySceneSaveData;

/// The hedge-maze side of the waltz: the topiary snail fights the mech; when it dies the gates
/// open and, before the first waltz, Vuzi shows up and runs off ahead.
class PreWaltzHedgemazeSideSequence final : public VPSequenceBigCoroutine {
 public:
  /// Until the side has been finished once, whatever its seen state.
  bool ArePrerequisitesMet() override;
  void MarkFinished() override;
  void AbortSequence() override;
  void CleanUpSequence() override;

  void StartSnailFight();
  void SetSnailActive();
  void SetSnailInactive();
  void PlaySnailDeathBark();
  void PlaySnailHitPlayerBark();
  void ForwardTryStart() { TryStartSequence(false); }
  void StopAndReset();

 private:
  VP_DESCRIBED(PreWaltzHedgemazeSideSequence);

  void WhenStarted() override;
  Routine SequenceBody() override;

  Routine C_OpenGatesIfDone();
  Routine C_WaltzDone();
  Routine C_FirstVisit();
  /// Both variants begin alike: the snail is set on the mech under the fight conversation.
  void BeginFight();
  Routine C_Reaction(Ref<VPConversationBeatData> reaction);
  void OpenGates();
  bool IsSnailDead() const;

  Ref<EnemyTopiarySnailBrain> enemySnail;
  Ref<VPSceneRoot> sceneRoot;
  Ref<VPConversationBeatData> sheersConversation;
  Ref<VPConversationBeatData> snailDeathConversation;
  Ref<VPConversationBeatData> snailKilledPlayerConvo;
  Ref<VPConversationBeatData> snailHitPlayerConversation;
  Ref<VPConversationBeatData> chaseBushConversation;
  Ref<VPBushNPC> bushRoot;
  Ref<NPCWaypointPath> firstPath;
  Ref<NPCWaypointPath> secondPath;
  Ref<PreWaltzTreeSideSequence> otherPreWaltzSequence;
  Ref<WaltzGateController> gates;
  Ref<WaltzSequence> waltzSequence;
  Ref<VPSpawnPoint> respawnPoint;

  BeatInstancePtr sheersConvoInstance;
  BeatInstancePtr deathConvoInstance;
  bool hasPlayedPlayerDeathBark = false;
  bool hasPlayedSnailHitPlayerBark = false;
};

/// The tree side of the waltz: Vuzi is seen, lights up and runs off along a path.
class PreWaltzTreeSideSequence final : public VPSequenceBigCoroutine {
 public:
  /// Once the waltz has ended, or the side itself has finished, whatever its seen state.
  bool ArePrerequisitesMet() override;
  void AbortSequence() override;
  void ForceFinish();

  bool seenThisSave = false;

 private:
  VP_DESCRIBED(PreWaltzTreeSideSequence);

  Routine SequenceBody() override;

  Ref<VPBushNPC> bushRoot;
  Ref<NPCWaypointPath> firstPath;
  Ref<NPCWaypointPath> runPath;
  Ref<VPDialogueData> afterHimDialogue;
  Ref<VPScriptedSequence> otherPreWaltzSequence;
  Ref<WaltzGateController> gates;
};

/// The conversation that leads into the hedge-maze side; a line in it sets the snail on the mech.
class SheersSequencePartTwo final : public VPSequenceBigCoroutine {
 public:
  static const VPCustomDialogueActionHandle snail_Aggro;

  void SkipToCompeted() { MarkFinished(); }
  void AggroSnail();

 private:
  VP_DESCRIBED(SheersSequencePartTwo);

  Routine SequenceBody() override;

  Ref<SimpleConversationSequence> partOne;
  Ref<VPConversationBeatData> responseConversation;
  Ref<PreWaltzHedgemazeSideSequence> preWaltzSequence;
};

}  // namespace vp
