#pragma once

#include <memory>
#include <vector>

#include "game/dialogue/barks/vp_hurry_up.h"
#include "game/dialogue/dialogue_fwd.h"
#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class AmbientLarvaeSpawnGroup;
class EnemyLarvaeBrain;
class MechSzaduzo;
class PuppetProjectile;
class PuppetTool;
class VerticalSlidingDoor;
class VPNpc;
class VPObject;

/// The puppet lesson in the damaged labs after Vuzi's upload: equip the puppet, open its mouth,
/// sing, charm a larva, fire a glob, clear the rubble, and off to the goo tube. Each step shows a
/// cockpit graphic and leaves Vuzi a reminder until it is done. The mech entering the exit tube
/// ends the lesson at any step.
class BushPuppetOnboardingSequence final : public VPSequenceBigCoroutine {
 public:
  Ref<VPScriptedSequence> ExecuteSequenceStart() override;
  void CleanUpSequence() override;

  /// Stops the running talk and starts this one, owned by the lesson.
  BeatInstancePtr ReplaceActiveConvo(Ref<VPConversationBeatData> newData);
  void StopActiveConvo();
  void MarkGlobFired(PuppetProjectile& attachedGlob);

  bool HasFiredGoop() const { return hasFiredGoop; }

 private:
  VP_DESCRIBED(BushPuppetOnboardingSequence);

  Routine SequenceBody() override;
  /// Plays the beat in place of the running one and waits for it.
  Routine C_PlayAndWait(Ref<VPConversationBeatData> beat);
  void OnLarvaCharmed(EnemyLarvaeBrain& larva);
  bool IsRubbleCleared() const;
  Ref<VPDialogueSource> BushSource() const;

  std::vector<Ref<VerticalSlidingDoor>> doorsToUnlock;
  std::vector<Ref<VPObject>> doorBlockingRubbles;
  Ref<MechSzaduzo> exitSzaduzo;
  Ref<AmbientLarvaeSpawnGroup> tutorialLarvaeSpawner;
  Ref<SceneObject> preMergeOn;
  Ref<SceneObject> postMergeOn;

  Ref<VPConversationBeatData> cb_IntroEquipPuppet;
  Ref<VPConversationBeatData> cb_OpenPuppetMouth;
  Ref<VPConversationBeatData> cb_MakePuppetSing;
  Ref<VPConversationBeatData> cb_ApproachAndCharmLarvae;
  Ref<VPConversationBeatData> cb_StartSingingToLarvae;
  Ref<VPConversationBeatData> cb_FireGoop;
  Ref<VPConversationBeatData> cb_DeleteRubble;
  Ref<VPConversationBeatData> cb_GoToTube;

  Ref<VPHurryUpDialogueUnit> hu_EquipPuppet;
  Ref<VPHurryUpDialogueUnit> hu_OpenMouth;
  Ref<VPHurryUpDialogueUnit> hu_Sing;
  Ref<VPHurryUpDialogueUnit> hu_Charm;
  Ref<VPHurryUpDialogueUnit> hu_Goop;
  Ref<VPHurryUpDialogueUnit> hu_GoToTube;

  Ref<PuppetTool> puppet;
  Ref<VPNpc> bushNpc;
  VPHurryUpInstanceGroup hurryUps;
  bool hasFiredGoop = false;
  BeatInstancePtr activeConvo;
  bool larvaCharmed = false;
};

}  // namespace vp
