#pragma once

#include <vector>

#include "game/dialogue/dialogue_fwd.h"
#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class BaseRLD_VPNpc;
class MechSzaduzo;
class PlugGun;
class PunchOutlet;
class SecurityDeskManager;
class SlidingDoor;
class TimelinePlayer;
class VPCustomDialogueActionHandle;
class VPNpc;
namespace Curvanta {
class BezierSpline;
}  // namespace Curvanta
namespace SimpleNavMap {
class NavNode;
}  // namespace SimpleNavMap

/// After Zodida's upload, at the security desk: a timeline stages the power-up, held at three marks
/// until the player has come near the citizens, reached the desk and plugged a glove into the
/// outlet, while Zodida urges the player on until a glove is charged.
class SecurityDesk2Timeline final : public VPSequenceBigCoroutine {
 public:
  static constexpr double k_idleLoopTime = 0.1;
  static constexpr double k_toDeskLoopTime = 6.12;
  static constexpr double k_powerLoopTime = 21.13;
  static constexpr double k_detachTime = 25.13;
  static constexpr float k_detachDelay = 2.0f;
  static constexpr float k_chargeLongerBelow = 0.5f;

  Ref<VPScriptedSequence> ExecuteSequenceStart() override;

  void InDesk();
  void NearNpcs() { nearNpcs = true; }
  void PlugIsUp() { plugReady = true; }
  void IdleLoopCheck();
  void WaitingToGetToDesk();
  void NPCsWaitingForPower();
  void PlugAttached(PlugGun& plugGun);
  void UnlockTubes();

 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(SecurityDesk2Timeline);

  Routine C_Detach(Ref<PlugGun> plugGun);
  void JumpBackWhile(bool waiting, double time);
  bool IsZodidaSpeaking() const;

  Ref<TimelinePlayer> director;
  Ref<SecurityDeskManager> deskManager;
  Ref<SlidingDoor> door;
  Ref<PunchOutlet> plug;
  std::vector<Ref<MechSzaduzo>> tubeScoops;
  Ref<VPHurryUpDialogueUnit> hurry_toTheDesk;
  Ref<VPHurryUpDialogueUnit> hurry_TurnPowerOn;
  Ref<VPHurryUpDialogueUnit> hurry_Controllers;
  Ref<VPHurryUpDialogueUnit> hurry_ChargeLonger;

  HurryUpInstancePtr sayGoToDesk;
  HurryUpInstancePtr turnPowerOn;
  HurryUpInstancePtr goToControllers;
  HurryUpInstancePtr chargeLonger;
  Ref<VPNpc> zodidaNPC;
  bool _isAtDesk = false;
  bool nearNpcs = false;
  bool allPowerUp = false;
  bool plugReady = false;
};

/// The power-up told in conversations: four citizens gather, chatter and walk into the tubes.
class SecurityDesk2Sequence final : public VPSequenceBigCoroutine {
 public:
  static const VPCustomDialogueActionHandle cda_AllNpcGoToAssignedPos;
  static const VPCustomDialogueActionHandle cda_AllNpcGoToTube;
  static const VPCustomDialogueActionHandle cda_AllNpcTalk;
  static constexpr float k_hideAfterTubes = 5.0f;

  Ref<VPScriptedSequence> ExecuteSequenceStart() override;
  /// Then the trigger is switched on.
  void MarkFinished() override;

  void InDesk() { _isAtDesk = true; }
  void StartingPlug();
  void MoveNPCs();
  void NPCsToTube();
  void NPCsStartTalking();
  void OpenTubes();

 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(SecurityDesk2Sequence);

  Routine C_WalkIntoTubes();
  std::vector<Ref<BaseRLD_VPNpc>> Citizens() const;

  Ref<SecurityDeskManager> deskManager;
  Ref<SlidingDoor> door;
  Ref<Collider> trigger;
  std::vector<Ref<MechSzaduzo>> szaduzos;
  Ref<VPDialogueData> moveAside;
  Ref<VPConversationBeatData> zodidaSecurityDesk2Sequence;
  Ref<VPConversationBeatData> zodidaSecurityDesk2Friends;
  Ref<VPConversationBeatData> zodidaAfterTurningTubes;
  Ref<VPBarkContainer> bc_boogleMyIdol;
  Ref<VPBarkContainer> bc_dukHowMuchLonger;
  Ref<VPBarkContainer> bc_cmnDoooogieBark;
  Ref<VPHurryUpDialogueUnit> hurry_toTheDesk;
  Ref<VPHurryUpDialogueUnit> hurry_useTazer;
  Ref<BaseRLD_VPNpc> duckMomNPC;
  Ref<BaseRLD_VPNpc> duckBox;
  Ref<BaseRLD_VPNpc> moonNPC;
  Ref<BaseRLD_VPNpc> boogleNPC;
  Ref<SimpleNavMap::NavNode> positionMomDuck;
  Ref<SimpleNavMap::NavNode> positionForDuckBox;
  Ref<SimpleNavMap::NavNode> positionForMoon;
  Ref<SimpleNavMap::NavNode> positionForBoogle;
  Ref<SimpleNavMap::NavNode> tubeMomDuck;
  Ref<SimpleNavMap::NavNode> tubeForDuckBox;
  Ref<SimpleNavMap::NavNode> tubeForMoon;
  Ref<SimpleNavMap::NavNode> tubeForBoogle;
  /// The walks into the tubes of the duck mother, Boogle and Moon.
  std::vector<Ref<Curvanta::BezierSpline>> splines;

  HurryUpInstancePtr sayGoToDesk;
  HurryUpInstancePtr sayUseTazer;
  Ref<VPNpc> zodidaNPC;
  bool _isAtDesk = false;
};

/// The one talk on the way out of the desk.
class SecurityDeskExit final : public VPSequenceBigCoroutine {
 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(SecurityDeskExit);

  Ref<VPConversationBeatData> exitConvo;
};

}  // namespace vp
