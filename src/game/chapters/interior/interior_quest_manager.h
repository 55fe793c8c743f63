#pragma once

#include <memory>
#include <string_view>

#include "engine/base/enum.h"
#include "engine/scene/component.h"
#include "game/dialogue/dialogue_fwd.h"
#include "game/shell/save/records/interior_quest_save_data.h"

namespace vp {

class BaseZozivoFlashbackSequence;
class DaverudGooGrindSequence;
class InteriorSequenceBatteryRoomController;
class InteriorSequenceMainRoomController;
class InteriorSequenceRequest;
class InteriorSequenceServerRoomController;
class RezovudovQuestboardInteriorSequence;
class InteriorSequenceVacuumRoomController;
class VPAudioEvent;
class VPScene;
class ZozivoGooStealingSequence;
class ZozivoFlashbackSequence1Survivor;
class ZozivoFlashbackSequence2ZozivoJoins;
class ZozivoFlashbackSequence3LivingLaVidaZozivo;
class ZozivoFlashbackSequence4Decimation;

/// Keeps the state of the quests that play inside the mech: Zozivo's goo stealing, Daverud's goo
/// grinding, Rezovudov's questboard and Zozivo's four flashbacks. It plays none of them: it stores
/// their flags with deadlines by milestone, picks the flashback whose turn it is, works out the goo
/// still needed for the next one, swaps the background music for the roommates' and mends a record
/// that contradicts itself.
class InteriorQuestManager final : public Component {
 public:
  enum class CurrentFlashback {
    Automatic = 0,
    None = 1,
    _X_Test = 2,
    _1_Survivor = 3,
    _2_ZozivoJoins = 4,
    _3_LivingLaVidaZozivo = 5,
    _4_Decimation = 6
  };

  /// Goo collected since the last flashback that the next one needs.
  static constexpr float GOO_DELTA_REQUIREMENT_FLASHBACK_1 = 125.0f;
  static constexpr float GOO_DELTA_REQUIREMENT_FLASHBACK_2 = 150.0f;
  static constexpr float GOO_DELTA_REQUIREMENT_FLASHBACK_3 = 200.0f;
  /// Pause-friendly seconds after the start before a flashback is chosen.
  static constexpr float kChoiceDelay = 3.0f;

  /// The last one to start; it keeps its value after that one is destroyed.
  static inline Ref<InteriorQuestManager> Instance;

  Ref<VPDialogueData> ZozivoSlowmoDeathReminder;
  Ref<VPDialogueData> ZozivoSlowmoDamageReminder;

  // Completion flags: the saved flag or this session's; those with a deadline hold past it too.
  bool GetGooStealingIntroAPt1Completed() const;
  bool GetGooStealingIntroAPt2Completed() const;
  bool GetGooStealingSection1Completed() const;
  bool GetGooStealingSection2Completed() const;
  bool GetGooStealingSection3Completed() const;
  bool GetGooGrindingSection1Completed() const;
  bool GetGooGrindingSection2Completed() const;
  bool GetRezovudovQuestboardSequenceCompleted() const;
  bool GetFlashback1Completed() const;
  bool GetFlashback2Completed() const;
  bool GetFlashback3Completed() const;
  bool GetFlashback4Completed() const;
  // Each writes the record and this session's flag, and marks the record dirty.
  void SetGooStealingIntroAPt1Completed(bool value);
  void SetGooStealingIntroAPt2Completed(bool value);
  void SetGooStealingSection1Completed(bool value);
  void SetGooStealingSection2Completed(bool value);
  void SetGooStealingSection3Completed(bool value);
  void SetGooGrindingSection1Completed(bool value);
  void SetGooGrindingSection2Completed(bool value);
  void SetRezovudovQuestboardSequenceCompleted(bool value);
  void SetFlashback1Completed(bool value);
  void SetFlashback2Completed(bool value);
  void SetFlashback3Completed(bool value);
  void SetFlashback4Completed(bool value);

  /// The mech's collected goo when the last flashback ended.
  float GetTotalGooCollectedWhenLastFlashbackCompleted() const;
  void SetTotalGooCollectedWhenLastFlashbackCompleted(float goo);
  void UpdateTotalGooCollectedSinceLastFlashbackCompleted();
  float currentGooCount() const;
  /// The share of the goo that the next flashback needs, or -1 while none is on offer.
  float GetNormalizedProgressToNextHeadset() const;
  /// Daverud's second grinding beat, or its reminder, is queued or playing.
  bool ImportantGooGrindingSequenceExists() const;

  static bool PlayerBeforeGooStealingDeadline();
  static bool PlayerPastGooStealingDeadline() { return !PlayerBeforeGooStealingDeadline(); }
  static bool PlayerBeforeGooGrindingAndHeadsetDeadline();
  static bool PlayerPastGooGrindingAndHeadsetDeadline() {
    return !PlayerBeforeGooGrindingAndHeadsetDeadline();
  }
  static bool PlayerBeforeRezovudovQuestboardDeadline();
  static bool PlayerPastRezovudovQuestboardDeadline() {
    return !PlayerBeforeRezovudovQuestboardDeadline();
  }
  static bool PlayerAtGooGrindingSequence1Deadline();
  bool ShouldForceGooGrindingSequence1() const;
  static bool PlayerCompletedHotYogaMainSequence();

  void SwitchToZozivoMusic();
  void SwitchToDaverudMusic();
  void SwitchFromInteriorSequenceMusicToPreviousMusic();

  /// The flashback request that is queued or playing; the choice of flashback waits meanwhile.
  void SetSequenceRequestInQueue(std::shared_ptr<InteriorSequenceRequest> request);
  const std::shared_ptr<InteriorSequenceRequest>& CurrentRequestInQueueOrPlaying() const {
    return _requestInQueueOrPlaying;
  }
  void SetPlayingSequenceEnded();
  /// Also when flashback 4 has been set up before; only logs once it is completed.
  void TryStartZozivoFlashback4();

  // The battery room's, passed on.
  bool PlayerHasBeenInsideBatteryRoomForShortPeriod() const;
  Ref<SceneObject> VacuumHologramObject() const;
  void ForceMovePlayerToBatteryRoom();
  Routine ForceHeadsetOn();
  void SetFirstHeadsetScene(const VPScene& scene);
  void SetFirstHeadsetVisible(bool visible);
  void SetFirstHeadsetInteractable(bool interactable);
  void SetBatteryRoomLocked(bool locked);

  Ref<InteriorSequenceBatteryRoomController> BatteryRoomController() const {
    return _batteryRoomController;
  }
  Ref<InteriorSequenceVacuumRoomController> VacuumRoomController() const {
    return _vacuumRoomController;
  }
  Ref<InteriorSequenceServerRoomController> ServerRoomController() const {
    return _serverRoomController;
  }
  Ref<InteriorSequenceMainRoomController> MainRoomController() const { return _mainRoomController; }
  Ref<ZozivoGooStealingSequence> GetZozivoGooStealingSequence() const {
    return _gooStealingSequence;
  }
  Ref<DaverudGooGrindSequence> GetDaverudGooGrindSequence() const {
    return _daverudGooGrindSequence;
  }
  /// The grinding sequence puts itself here when the scene left it empty.
  void SetDaverudGooGrindSequence(Ref<DaverudGooGrindSequence> sequence) {
    _daverudGooGrindSequence = sequence;
  }
  /// The one flashback enabled, or none.
  Ref<BaseZozivoFlashbackSequence> GetCurrentFlashbackSequence() const {
    return _enabledSequenceScript;
  }
  CurrentFlashback GetCurrentFlashback() const { return _enabledSequence; }
  bool IsInitialized() const { return isInitialized; }

  void LogError(std::string_view message) const;
  void LogWarning(std::string_view message) const;
  /// Progress messages of the questline, which the game does not print.
  void VerboseLog(std::string_view /*message*/) const {}
  void VerboseLogError(std::string_view /*message*/) const {}

 private:
  VP_DESCRIBED(InteriorQuestManager);

  /// A completion flag: the record's field, and this session's copy, which is never cleared and
  /// outlives a replaced record.
  struct Flag {
    bool InteriorQuestSaveData::* saved;
    bool thisSession = false;
  };

  void WhenStarted() override;
  void EveryFrame() override;
  /// Lists the goo that Zozivo's bar asks for, and ticks it off once the bar is full.
  void ListGooForZozivo();
  void WhenDestroyed() override;

  Routine C_Start();
  bool Completed(const Flag& flag) const;
  void Set(Flag& flag, bool value, bool refreshesServerRoom);
  using Setter = void (InteriorQuestManager::*)(bool);
  /// Writes down a completion that counts only through a deadline, through its setter.
  void RecordWhenImplied(const Flag& flag, bool isCompleted, Setter set);
  void SwitchToMusic(Ref<VPAudioEvent> music);
  void ReleaseLapsedRequest();
  void SetSequenceByGameProgress();
  Ref<BaseZozivoFlashbackSequence> ChooseFlashback() const;
  void ValidateSaveData();

  Ref<ZozivoFlashbackSequence1Survivor> _sequence1;
  Ref<ZozivoFlashbackSequence2ZozivoJoins> _sequence2;
  Ref<ZozivoFlashbackSequence3LivingLaVidaZozivo> _sequence3;
  Ref<ZozivoFlashbackSequence4Decimation> _sequence4;
  Ref<InteriorSequenceBatteryRoomController> _batteryRoomController;
  Ref<InteriorSequenceVacuumRoomController> _vacuumRoomController;
  Ref<InteriorSequenceServerRoomController> _serverRoomController;
  Ref<InteriorSequenceMainRoomController> _mainRoomController;
  Ref<ZozivoGooStealingSequence> _gooStealingSequence;
  Ref<DaverudGooGrindSequence> _daverudGooGrindSequence;
  Ref<RezovudovQuestboardInteriorSequence> _rezovudovQuestBoardSequence;
  Ref<VPAudioEvent> _zozivoBackgroundMusic;
  Ref<VPAudioEvent> _daverudBackgroundMusic;

  Ref<VPAudioEvent> _currentBackgroundMusicAudioEvent;
  Ref<BaseZozivoFlashbackSequence> _enabledSequenceScript;
  Ref<BaseZozivoFlashbackSequence> _currentEnabledSequenceScript;
  CurrentFlashback _enabledSequence = CurrentFlashback::Automatic;
  std::shared_ptr<InteriorSequenceRequest> _requestInQueueOrPlaying;
  float startTime = 0.0f;
  bool isInitialized = false;

  Flag gooStealingIntroAPt1CompletedThisSession{
      &InteriorQuestSaveData::GooStealingIntroAPt1Completed};
  Flag gooStealingIntroAPt2CompletedThisSession{
      &InteriorQuestSaveData::GooStealingIntroAPt2Completed};
  Flag gooStealingSection1CompletedThisSession{
      &InteriorQuestSaveData::GooStealingSection1Completed};
  Flag gooStealingSection2CompletedThisSession{
      &InteriorQuestSaveData::GooStealingSection2Completed};
  Flag gooStealingSection3CompletedThisSession{
      &InteriorQuestSaveData::GooStealingSection3Completed};
  Flag gooGrindingSection1CompletedThisSession{
      &InteriorQuestSaveData::GooGrindingSection1Completed};
  Flag gooGrindingSection2CompletedThisSession{
      &InteriorQuestSaveData::GooGrindingSection2Completed};
  Flag rezovudovQuestBoardSequenceCompletedThisSession{
      &InteriorQuestSaveData::RezovudovQuestBoardSequenceCompleted};
  Flag zozivoFlashback1CompletedThisSession{&InteriorQuestSaveData::Flashback1Completed};
  Flag zozivoFlashback2CompletedThisSession{&InteriorQuestSaveData::Flashback2Completed};
  Flag zozivoFlashback3CompletedThisSession{&InteriorQuestSaveData::Flashback3Completed};
  Flag zozivoFlashback4CompletedThisSession{&InteriorQuestSaveData::Flashback4Completed};
};
VP_ENUM(InteriorQuestManager::CurrentFlashback, Automatic, None, _X_Test, _1_Survivor,
        _2_ZozivoJoins, _3_LivingLaVidaZozivo, _4_Decimation);

}  // namespace vp
