#pragma once

#include "engine/scene/component.h"
#include "game/dialogue/actions/dg_action_subscription_group.h"
#include "game/dialogue/dialogue_fwd.h"

namespace vp {

class BaseEnemyGroup;
class CrabDoorController;
class MechCollisionTrigger;
class RoroBarksTopiary;
class TopiaryCrabCollisionTrigger;
class TopiaryPlacard;
class VPAudioEvent;
class VPCustomDialogueActionHandle;
class VPLocalizedStringAsset;
class VPSceneRoot;

/// The walled crab section of the garden. Meeting the crab spawns the turrets on its walls; dying
/// to them teaches the pilotable headset; with the turrets down the placard and the door's panel
/// come on, and a pot with a larva brought to the crab unlocks the code. It keeps the section's
/// tasks and flags, and holds the interior's beats off while the mech is inside.
class CrabSectionManager final : public Component {
 public:
  static const VPCustomDialogueActionHandle CRAB_PlayVennspop;
  /// Seconds inside, after the placard was read, before the crab hint.
  static constexpr float kCrabHintDelay = 10.0f;
  /// Seconds between turret reminders.
  static constexpr float kTurretReminderDelay = 50.0f;

  bool turretsDefeated() const;
  /// Read by the greenhouse: the turrets are down, the crab was met and its placard read.
  bool HintsAvailable() const;

  void OvelEventSpawnTurrets();
  void OvelEventAggroTurrets();
  void SetUpPlayerInsideArea();
  void PlayerExitArea();
  void PlayFirstCrabConvo();
  void BringPotToCrabSuccess();
  void GateTrigger();
  void OnTurretsDefeated();
  void PlayFirstTurretDeathConvo();
  void PlayHeadsetLaunchBark();
  void PlayHeadsetDeathBark(bool headsetOnly);
  void OnHeadsetDamage(float currHealth);
  void PlayHintVennspop();

  bool HasPlayedFirstCrabConvo() const { return hasPlayedFirstCrabConvo; }
  bool HasPlayedCrabHint() const { return playedCrabHint; }
  bool HasPlayedFirstTurretDeathConvo() const { return playedFirstTurretDeathConvo; }
  bool IsPlayingFirstTurretDeathConvo() const { return playingFirstTurretDeathConvo; }

 private:
  VP_DESCRIBED(CrabSectionManager);

  void WhenStarted() override;
  void EveryFrame() override;
  void WhenDestroyed() override;

  Routine C_ShowTurrets();
  Routine C_FirstMeeting();
  Routine C_SecondMeeting();
  Routine C_FirstTurretDeath();
  void PlayCrabHintConverstaion();
  void SetBlocking(bool blocking);
  bool IsMechInside() const;

  Ref<VPSceneRoot> sceneRoot;
  Ref<VPConversationBeatData> firstCrabSightingConversation;
  Ref<VPConversationBeatData> firstCrabSightingConversation_2;
  Ref<VPConversationBeatData> firstDeathToTurretsConversation;
  Ref<VPConversationBeatData> crabHintConversation;
  Ref<VPConversationBeatData> broughtLarvaeConversation;
  Ref<VPBarkContainer> playerLaunchesHeadsetBark;
  Ref<VPBarkContainer> playerDiesInHeadsetBark;
  Ref<VPBarkContainer> turretsDeadBark;
  Ref<VPBarkContainer> attackCrabBark;
  Ref<VPBarkContainer> killedByTurretsMultipleTimesBark;
  Ref<VPBarkContainer> turretReminder;
  Ref<CrabDoorController> crabDoorController;
  Ref<SceneObject> puzzleRoot;
  Ref<VPAudioEvent> broughtLarvaeCharm;
  Ref<TopiaryPlacard> crabPlacard;
  Ref<RoroBarksTopiary> _roroBark;
  Ref<MechCollisionTrigger> mechInsideTrigger;
  Ref<MechCollisionTrigger> firstCrabConvoTrigger;
  Ref<MechCollisionTrigger> crabDoorTrigger;
  Ref<TopiaryCrabCollisionTrigger> crabPotTrigger;
  Ref<BaseEnemyGroup> turretGroup;
  Ref<SceneObject> turretParent;
  Ref<VPLocalizedStringAsset> crabVennsPopText;

  BarkInstancePtr headsetLaunchBarkInstance;
  BarkInstancePtr playerDiesInHeadsetBarkInstance;
  BarkInstancePtr turretsDeadBarkInstance;
  BarkInstancePtr attackCrabBarkInstance;
  BarkInstancePtr killedByTurretsMultipleTimesInstance;
  BarkInstancePtr turretReminderInstance;

  bool hasPlayedFirstCrabConvo = false;
  bool hasPlayedSecondConvo = false;
  bool playedFirstTurretDeathConvo = false;
  bool playingFirstTurretDeathConvo = false;
  bool unsubscribeTurretConvoOnPlay = false;
  bool playedCrabHint = false;
  bool hasPlayedBroughtLarvaeBark = false;
  bool larvaeInsideTrigger = false;
  bool hasPlayedHeadsetLaunchBark = false;
  bool taskGatePassword = false;
  bool taskObserveWaltz = false;
  float crabHelpTimer = 0.0f;
  float turretReminderTimer = 0.0f;
  float doorHelpTimer = 0.0f;
  BeatInstancePtr currentCrabConversation;
  DgActionSubscriptionGroup dgSubscriptions;
};

}  // namespace vp
