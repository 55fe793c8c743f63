#pragma once

#include <string_view>
#include <vector>

#include "engine/scene/component.h"

namespace vp {

class HotYogaDaverudCriesSequence;
class HotYogaSequence;
class MechCollisionTrigger;
class RoroRat;
class VPAudioEvent;
class VPDialogueData;
class VPPortal;

/// The hot yoga room between the bouldering area and the lobby: its two shutter doors, the fight
/// that starts the first time the mech comes in, Daverud's crying after it, the repair of the
/// saved hot-yoga flag against the checkpoint, and the exit that opens once the goo has been
/// stolen, with Zozivo nagging every minute until then. `Log` is the channel of all hot-yoga code.
class HotYogaRoomController final : public Component {
 public:
  enum class YogaDoors { Entrance = 0, Exit = 1 };
  enum class YogaDoorState { Open = 0, Closed = 1 };

  /// Developer switch of `Log`.
  static inline bool _verboseLogsEnabled = false;

  /// "HotYoga: " and the message, at the plain level, only while the switch is on.
  static void Log(std::string_view message);
  /// "HotYoga: " and the message as an error, always.
  static void LogError(std::string_view message);

  /// Runs once.
  void Init();
  void OpenEntrance(bool instant);
  void CloseEntrance(bool instant);
  void OpenExit(bool instant);
  void CloseExit(bool instant);
  void OnMainSequenceFinished();
  void OnDaverudCriesFinished() { _daverudCriesSequencePlayedOnce = true; }

  bool DoorTestModeEnabled() const { return _doorTestModeEnabled; }
  /// Since the scene was loaded, or seen in an earlier visit.
  bool DaverudCriesSequencePlayedOnce();
  Ref<HotYogaSequence> GetHotYogaSequence() const { return _hotYogaSequence; }
  Ref<HotYogaDaverudCriesSequence> GetDaverudCriesSequence() const { return _daverudCriesSequence; }
  Ref<VPPortal> PortalToLobby() const { return _portalToLobby; }
  bool IsInside() const;
  bool IsBeforeHotYogaLevelSection() const;
  bool IsInHotYogaLevelSection() const;
  bool IsAfterHotYogaLevelSection() const;
  bool ZozivoCanRemindPlayerToStealGoo();

  float GetCurrentDoorYScale() const { return _currentDoorYScale; }
  float GetAccumulatedReminderStealGooTime() const { return _accumulatedReminderStealGooTime; }

 private:
  VP_DESCRIBED(HotYogaRoomController);

  void WhenStarted() override;
  void EveryFrame() override;

  void ValidateSaveData();
  void SetUpShutterDoors();
  void SetUpDoorInitialStates();
  void RaiseScrunchBarrier();
  void OnPlayerEnterTriggerForFirstTime();
  void AnimateDoor(YogaDoors door, YogaDoorState state, bool instant);
  Routine C_AnimateDoor(YogaDoors door, YogaDoorState state, bool instant);
  Routine C_AfterMainSequence();
  Routine C_DoorTest();

  Ref<HotYogaSequence> _hotYogaSequence;
  Ref<HotYogaDaverudCriesSequence> _daverudCriesSequence;
  Ref<MechCollisionTrigger> _startTrigger;
  Ref<VPPortal> _portalToBouldering;
  Ref<VPPortal> _portalToLobby;
  Ref<Transform> _entranceInvisibleBarrier;
  Ref<Transform> _exitInvisibleBarrier;
  Ref<SceneObject> _scrunchBarrier;
  Ref<SceneObject> _yogaShutterDoors;
  Ref<SceneObject> _yogaShutterDoorEntrance;
  Ref<SceneObject> _yogaShutterDoorExit;
  float _doorExitClosedScale = 5.0f;
  float _doorExitOpenedScale = 1.0f;
  float _doorAnimationTime = 2.0f;                     // seconds
  float _doorAnimationBacklashAudioDelayTime = 0.25f;  // seconds
  float _yogaShutterDoorsClosedY = -25.98164f;
  float _yogaShutterDoorsOpenY = -17.4f;
  Ref<VPAudioEvent> _entranceDoorClosedSound;
  Ref<VPAudioEvent> _entranceDoorOpenSound;
  Ref<VPAudioEvent> _exitDoorClosedSound;
  Ref<VPAudioEvent> _exitDoorOpenSound;
  bool _doorTestModeEnabled = false;
  float _delayBeforeStartingNextSequenceSeconds = 0.5f;
  float _accumulatedReminderStealGooTimeThreshold = 60.0f;  // seconds
  std::vector<Ref<VPDialogueData>> _dg_playerHesitatingGooBarks;

  Ref<RoroRat> RatNpc;
  float _currentDoorYScale = -1.0f;
  bool _initialized = false;
  bool _enterTriggerTriggered = false;
  bool _exitOpenTriggered = false;
  bool _daverudCriesSequencePlayedOnce = false;
  float _accumulatedReminderStealGooTime = 0.0f;
};
VP_ENUM(HotYogaRoomController::YogaDoors, Entrance, Exit);
VP_ENUM(HotYogaRoomController::YogaDoorState, Open, Closed);

}  // namespace vp
