#pragma once

#include <memory>
#include <vector>

#include "game/shell/restrictions/vp_restrictable_ability.h"
#include "game/story/sequences/simple_timeline_sequence_runner.h"

namespace vp {

class HeadsetEye;
class LoadMilestoneAction;
class VPCustomDialogueActionHandle;
class VPNpc;

namespace Vennport::Transitions {
struct TransitionArgs;
}

/// The scene after the board-mech battle: one timeline seats the player in the flyable headset
/// with the roommates, the headset's eye scans the player, Rezovudov and Zodida, the view fades
/// out and the ending in Maine loads.
class BoardMechEpilogueSequence final : public SimpleTimelineSequenceRunner,
                                        public IAbilityRestricter {
 public:
  static const VPCustomDialogueActionHandle cda_PutPlayerInHeadset;
  static const VPCustomDialogueActionHandle cda_ScanPlayer;
  static const VPCustomDialogueActionHandle cda_ScanRezovudov;
  static const VPCustomDialogueActionHandle cda_ScanZodida;
  static const VPCustomDialogueActionHandle cda_StartFade;

  /// They take their identities as the scene starts.
  std::vector<Ref<VPNpc>> npcs;
  /// They take their identities as the player sits down among them.
  std::vector<Ref<VPNpc>> headsetNpcs;
  Ref<SceneObject> playerInsideHeadset;
  /// Shown until the player sits inside.
  Ref<SceneObject> noPlayerInsideHeadset;
  Ref<Transform> playerInsideHeadsetRoot;
  Ref<HeadsetEye> eye;
  Ref<Transform> worldZodida;
  Ref<Transform> worldRezovudov;
  std::shared_ptr<Vennport::Transitions::TransitionArgs> fadeOutParameters;
  Ref<LoadMilestoneAction> loadAction;

  void PutPlayerInsideHeadset();
  void ScanInPlayer();
  void ScanInRezovudov();
  void ScanInZodida();
  void StartFadeOut();
  void GoToMaine();

  bool IsPermitted(VPRestrictableAbility ability) const override;
  void MarkFinished() override;
  void CleanUpSequence() override;
  /// Finishes the beat without loading anything: the scene is going away.
  void OnSceneUnload() override;

 private:
  VP_DESCRIBED(BoardMechEpilogueSequence);

  void WhenStarted() override;
  void EveryFrame() override;
  void WhenDestroyed() override;

  Routine C_TakeIdentitiesAndStart();
  /// Gives `npc` its identity, taking it from whoever else holds it, who gets it back when the
  /// scene goes.
  void TakeIdentity(VPNpc& npc, bool deactivateHolder);
  void GiveIdentitiesBack();
  void Scan(Ref<Transform> target, bool isPlayer);
  void ReturnPlayerRig();
  /// Sends a seated player home for as long as the level is set aside, to sit down again when
  /// it comes back.
  void StandUpUntilReturn();
  void SitDownOnReturn();
  void OnLevelDeactivated();
  void OnLevelActivated();

  Ref<LoadMilestoneAction> milestoneAction;
  Ref<Transform> cachedPlayerParent;
  /// Set once the scene unloads: the beat may still end, but it loads nothing more.
  bool sceneIsUnloading = false;
  /// The player was in the seat when a reset or the pause menu set the level aside, and sits
  /// down again once it is back.
  bool reseatOnReturn = false;
  struct TakenIdentity {
    Ref<VPNpc> npc;
    Ref<VPNpc> holder;
    bool holderDeactivated;
  };
  std::vector<TakenIdentity> takenIdentities;
};

}  // namespace vp
