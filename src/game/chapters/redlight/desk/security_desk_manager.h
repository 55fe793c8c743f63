#pragma once

#include <functional>

#include <memory>
#include <vector>

#include "engine/scene/component.h"
#include "game/shell/milestones/vp_milestone.h"
#include "game/shell/save/records/red_light_district_save_data.h"

namespace vp {

class BaseVaviraSequence;
class MechCollisionTrigger;
class MechSzaduzo;
class SlidingDoor;
class TurnstyleDoor;
class VPAudioEvent;

/// The guarded lobby between the arena side of the destroyed plaza and the red light district: by
/// milestone it shows the first visit's or the after-upload set-up, locks or opens the doors and
/// the tubes, gives the district's first tasks and plays the desk's music while the mech is inside.
class SecurityDeskManager final : public Component {
 public:
  static constexpr float kMusicDelay =
      0.5f;                                  ///< Seconds before a switch of the music takes effect.
  static constexpr float kTaskDelay = 0.5f;  ///< Seconds after the first frame at 150.

  std::shared_ptr<SecurityDeskSaveData> GetData() const { return _data; }
  bool GetHasHeardVaviraFirstVisit() const { return _data && _data->HasHeardVaviraFirstVisit; }
  void SetHasHeardVaviraFirstVisit(bool heard);
  bool IsInSecurityDeskArea() const { return isInSecurityDeskArea; }

  /// First at every load, before the quest controller.
  void OnLoad(VPMilestone currentMilestone);
  /// After the quest controller. `onSaveDataUpdated` tells the district's save that the record
  /// changed.
  void OnSceneLoad(std::shared_ptr<SecurityDeskSaveData> saveData,
                   std::function<void()> onSaveDataUpdated);

  void LobbyDoors(bool shouldLock);
  void LockMechSzaduzo(bool shouldLock);
  /// After the delay.
  void SecurityMusic(bool turnOn);
  void PlayerIsInSecurityDesk();
  void playerIsOutOfSecurityDesk();

 private:
  VP_DESCRIBED(SecurityDeskManager);

  void WhenStarted() override;
  void WhenDestroyed() override;
  Routine C_FirstTasks();
  bool HasAVaviraTalkBegun() const;
  /// Whether the bouncer's progress at Vude's has been saved past its start.
  bool HasTheArenaAdmittanceBegun() const;
  Routine C_SwitchMusic(bool turnOn);

  Ref<SceneObject> _firstVisitParent;
  Ref<SceneObject> _afterZodidaUploadParent;
  Ref<SlidingDoor> _securityDeskDoor;
  std::vector<Ref<MechSzaduzo>> _mechSzaduzos;
  std::vector<Ref<TurnstyleDoor>> _lobbyDoors;
  Ref<SceneObject> doorBlocker;
  Ref<VPAudioEvent> securityDeskMusic;
  std::vector<Ref<BaseVaviraSequence>> hasHeardTheseVavira;
  Ref<BaseVaviraSequence> internalSequence;
  Ref<MechCollisionTrigger> securityDeskTrigger;

  std::shared_ptr<SecurityDeskSaveData> _data;
  std::function<void()> _onSaveDataUpdated;
  bool isInSecurityDeskArea = false;
  VPMilestone currMilestone = VPMilestone::NONE;
};

}  // namespace vp
