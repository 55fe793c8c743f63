#pragma once

#include <vector>

#include "game/shell/restrictions/vp_restrictable_ability.h"
#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class Animator;
class EnemyEncounterGroup;
class HoverDroneSpawnGroup;
class LazerCharge;
class MechCollisionTrigger;
class VPAudioEvent;
class VPConversationBeatData;
class VPCustomDialogueActionHandle;
class VPDialogueData;
class VPFernNPC;

/// Vovo, an intern, blocks the mech's way. When the mech reaches the waiting area the enemies left
/// are removed, the mech turns to face her and a last conversation plays; its cue has the eye's
/// laser burn her to ashes, the doors behind her open and the player has the mech back.
class ScriptedSequenceFernsLastStand final : public VPSequenceBigCoroutine,
                                             public IAbilityRestricter {
 public:
  static const VPCustomDialogueActionHandle cda_FireLaserAtFern;
  static const VPCustomDialogueActionHandle cda_PlayLazerFernDialogue;

  Ref<VPFernNPC> fern;
  Ref<Transform> teleportPos;
  Ref<Transform> targetPos;
  Ref<MechCollisionTrigger> waitTrigger;
  Ref<VPConversationBeatData> lastFernConversation;
  Ref<VPDialogueData> laserDialogue;
  /// Every encounter and drone group below it is cleared as the mech arrives.
  Ref<Transform> enemyEncounterParent;
  Ref<SceneObject> ashes;
  Ref<SceneObject> doorCol;
  std::vector<Ref<Animator>> doorAnimators;
  Ref<VPAudioEvent> zapSfx;
  Ref<LazerCharge> laserCharge;
  Ref<Transform> bushTarget;
  Ref<Transform> zodidaTarget;
  Ref<Transform> rezovudovTarget;

  bool IsPermitted(VPRestrictableAbility ability) const override;
  void CleanUpSequence() override;

  void LaserFern();
  void SetFernShocked();
  void OpenDoors();
  void CloseDoors();
  void PlayFiringDialogue();
  /// Turns the mech to face `goal`, at least a second and a second for every 90 degrees.
  Routine MechRotation(Ref<Transform> goal);

  /// The seconds that a turn of `degrees` takes.
  static float RotationSeconds(float degrees);

 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(ScriptedSequenceFernsLastStand);

  void WhenDestroyed() override;

  Routine C_Laser();
  void SetRestricting(bool restricting);
  void SetRoommatesLooking(bool atMechEye) const;

  std::vector<Ref<EnemyEncounterGroup>> allFinalEnemies;
  std::vector<Ref<HoverDroneSpawnGroup>> droneSpawners;
  bool restrictAbilities = false;
  /// This beat holds the mech under scripted control, and the laser has not given it back.
  bool holdsMech = false;
};

}  // namespace vp
