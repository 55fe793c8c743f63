#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "game/chapters/interior/zozivo/base_zozivo_quest_sequence.h"
#include "game/dialogue/dialogue_fwd.h"

namespace vp {

class InteriorSequenceRequest;
class QuietPlaceSaveManager;
class VPObject;

/// Zozivo's first quest in the mech, in five beats that each wait for their turn on the interior
/// scheduler: he introduces himself from the vents, asks the player to steal Daverud's goo from the
/// server room, takes it in the battery room to rebuild himself, hacks the shop-vac so that the
/// player can vacuum goo for him, and points the player at the cockpit controls.
class ZozivoGooStealingSequence final : public BaseZozivoQuestSequence {
 public:
  /// Seconds of scaled time after `Initialize` before the first beat is offered.
  static constexpr float kStartDelay = 3.0f;
  static constexpr float kRefuseFirstSeconds = 3.0f;
  static constexpr float kRefuseSecondSeconds = 10.0f;
  static constexpr float kGooFlightSeconds = 1.5f;
  static constexpr float kGooSoundDistance = 0.2f;
  static constexpr float kChurnSeconds = 12.0f;
  static constexpr float kIntroBPatience = 30.0f;
  static constexpr float kHesitationBarkGap = 20.0f;
  static constexpr float kThumbstickGraphicSeconds = 15.0f;
  static constexpr float kHologramSizePerMetre = 0.33f;

  void Initialize(Ref<InteriorQuestManager> manager);
  bool IsInitialized() const { return initialized; }

  bool RequirementsMetIntroAPt1() const;
  bool RequirementsMetIntroAPt2() const;
  bool RequirementsMetIntroB() const;
  bool RequirementsMetSection2() const;
  bool RequirementsMetSection3() const;

  bool PlayerCompletedVacuumTutorial() const;
  bool PlayerInBatteryRoom() const;
  bool PlayerIsHoldingGooFromServerRoom() const;
  bool ShouldEnableGooInServerRoom() const;
  bool PlayerLetGoOfHeldGooInsideBatteryRoom() const;

  void RequestIntroAPt1();
  void RequestIntroAPt2();
  void RequestIntroB();
  void RequestSection2();
  void RequestSection3();
  void PlayIntroAPt1();
  void PlayIntroAPt2();
  void PlayIntroB();
  void PlaySection2();
  void PlaySection3();
  void ForceAbortSequence();

  Vec3 GetPositionBetweenZozivoEyeAndPlayerHead() const;
  float GetSizeOfHologramFromDistance() const;
  void EnableVacuumingOfGoo();

  const std::shared_ptr<InteriorSequenceRequest>& RequestInQueueOrPlaying() const {
    return _requestInQueueOrPlaying;
  }

 private:
  VP_DESCRIBED(ZozivoGooStealingSequence);

  void EveryFrame() override;

  Ref<VPObject> StealableGoo() const;
  void NagWhileGooIsHeld();
  void ReleaseLapsedRequest();
  void MakeRequest(std::string name, float priority, void (ZozivoGooStealingSequence::*play)());
  void StartBeat(Routine beat);
  void EndRequest();
  Ref<VPDialogueSource> Voice() const;
  /// Zozivo out of `vent`, awaited by the beat.
  RoutineHandle Appear(Ref<RatVent> vent);
  RoutineHandle Hide();

  Routine C_IntroAPt1();
  Routine C_IntroAPt2();
  Routine C_IntroB();
  Routine C_Section1();
  Routine C_Section2();
  Routine C_TakeTheGoo(Ref<VPObject> goo);
  Routine C_Section3();
  Routine C_StatusReport();
  std::string ComposeStatus() const;

  Ref<InteriorQuestManager> _manager;
  Ref<QuietPlaceSaveManager> _quietPlaceSaveManager;
  /// Carried for the scene; nothing reads them.
  bool _stolenGooWarnedAlready = false;
  bool _givenGooWarnedAlready = false;

  float _initialGooCollected = 0.0f;
  float startTime = 0.0f;
  bool initialized = false;
  std::shared_ptr<InteriorSequenceRequest> _requestInQueueOrPlaying;
  RoutineHandle beatRoutine;
  RoutineHandle section2Beat;
  BarkInstancePtr _callToBatteryRoomBarksInstance;
  float _gooHeldAccumulatedTimeForBarks = 0.0f;
  float _gooHeldAccumulatedTimeBarkTimeThreshold = 45.0f;
  std::string lastStatus;

  Ref<VPDialogueData> _dg_GOOA_a_btr_IntroA;
  Ref<VPDialogueData> _dg_GOOA_b_btr_IntroB;
  Ref<VPDialogueData> _dg_GOOA_c_btr_RequestStealGooPt1;
  Ref<VPDialogueData> _dg_GOOA_c_btr_RequestStealGooPt2;
  Ref<VPDialogueData> _dg_GOOA_c_btr_RequestStealGooPt3;
  Ref<VPDialogueData> _dg_GOOA_d_btr_IntroARemindPlayerAlreadyStolenGoo;
  Ref<VPDialogueData> _dg_GOOA_d_btr_IntroARemindPlayerNotYetStolenGoo;
  Ref<VPDialogueData> _dg_GOOA_e_btr_PopOutGrate;
  Ref<VPDialogueData> _dg_GOOA_e_btr_RefuseGiveGoo1;
  Ref<VPDialogueData> _dg_GOOA_e_btr_RefuseGiveGoo2;
  Ref<VPDialogueData> _dg_GOOA_f_btr_InitiateReconstitutionPt1;
  Ref<VPDialogueData> _dg_GOOA_f_btr_InitiateReconstitutionPt2;
  Ref<VPDialogueData> _dg_GOOA_f_btr_InitiateReconstitutionPt3;
  Ref<VPDialogueData> _dg_GOOA_f_btr_VacuumMeSomeGoo;
  Ref<VPDialogueData> _dg_GOOA_g_btr_generic;
  /// Carried for the scene; nothing plays them.
  Ref<VPDialogueData> _dg_GOOA_g_btr_specific;
  std::vector<Ref<VPDialogueData>> _dg_GOOA_g_btr_barks;
  std::vector<Ref<VPDialogueData>> _dg_holdingOntoGooTooLongBarks;
  Ref<VPBarkContainer> _bc_GOOA_b_btr_PlayerHesitatesBarks;
};

}  // namespace vp
