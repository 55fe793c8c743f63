#pragma once

#include <vector>

#include "game/dialogue/actions/dg_action_subscription_group.h"
#include "game/dialogue/dialogue_fwd.h"
#include "game/shell/restrictions/vp_restrictable_ability.h"
#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class DataBodyCollisionTrigger;
class InteriorElevator;
class RatVent;
class RoroRat;
class VPCustomDialogueActionHandle;

/// The quiet place's second beat: down in the battery room the player puts the mech's power back
/// together while Zozivo watches from the vents with advice and reminders; then Daverud calls the
/// player up, and the beat ends once the mech is powered and the player is in the main room.
class BatteryPuzzleSequence final : public VPSequenceBigCoroutine,
                                    public IRestricterGeneric<VPRestrictableAbility> {
 public:
  static const VPCustomDialogueActionHandle cda_ZozivoAppearInVent;

  /// Seconds that a player who touches no battery is left alone after Zozivo's scurry.
  static constexpr float kUntouchedBatteryPatience = 15.0f;

  bool ArePrerequisitesMet() override { return true; }
  Ref<VPScriptedSequence> ExecuteSequenceStart() override;
  void MarkFinished() override;
  bool IsPermitted(VPRestrictableAbility ability) const override;

  // Bound to the battery room's trigger volumes.
  void SetPlayerInRoom(bool inside);
  void PlayerInHallway() { inHallway = true; }

  bool IsInMainSequence() const { return inMainSequence; }
  bool IsPowerRestored() const { return powerRestored; }

 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(BatteryPuzzleSequence);

  void WhenEnabled() override;
  void WhenDisabled() override;
  void EveryFrame() override;

  bool FindRatAndVents();
  void SubscribeToGrid();
  void UnsubscribeFromGrid();
  // The grid's news.
  void PowerOn();
  void AlertRat() { playerTouchedBattery = true; }
  void ConnectLead() { GiveAdvice(); }
  void ShortCircuit() { GiveAdvice(); }
  void NotEnoughPower() { GiveAdvice(); }
  void ConnectBattery() { GiveAdvice(); }
  void GiveAdvice();

  /// Refused while Zozivo is talking or another interrupt runs.
  bool TryInterrupt(Ref<VPDialogueData> line);
  Routine PlayInterruptAndResume(Ref<VPDialogueData> line);
  Routine C_WaitForRoom();
  Routine C_WaitForTouchOrTimeout();
  Routine C_RemindUntilPowered();
  Routine BarksToGoUp();
  /// Zozivo no longer hides from the player nor pops between his vents, and goes into hiding.
  RoutineHandle LeavePlayerBe();
  bool IsBodyPaused() const { return sequenceCoroutine.IsPaused(); }
  bool IsPlayerInMainRoom() const;
  Ref<VPDialogueSource> ZozivoVoice() const;

  Ref<VPDialogueSource> daverudSource;
  /// Follows this one once it has finished.
  Ref<VPScriptedSequence> vacuumTutorialSequence;
  Ref<VPDialogueData> NotHowYouDoThat;
  Ref<VPDialogueData> GoOnTalkLater;
  Ref<VPDialogueData> endDialogue;
  Ref<VPDialogueData> askWherePlayerIsGoing;
  Ref<VPDialogueData> areBatteriesOnlineYet;
  Ref<VPDialogueData> daverudCallPlayerUp;
  /// Consumed from the front as they are accepted.
  std::vector<Ref<VPDialogueData>> advice;
  std::vector<Ref<VPDialogueData>> reminders;
  /// Seconds in the room between reminders.
  float reminderFrequency = 20.0f;
  Ref<Transform> DaverudTeleportTransform;
  Ref<DataBodyCollisionTrigger> mainRoomTrigger;
  /// While the player is in the room, Zozivo keeps his distance.
  bool hideFromPlayer = false;

  Ref<RoroRat> rat;
  std::vector<Ref<RatVent>> scurryingVents;
  Ref<RatVent> batteryRoomWallVent;
  Ref<RatVent> batteryRoomCeilingVent;
  std::vector<Ref<RatVent>> vents;
  Ref<InteriorElevator> lowerLevelElevator;
  DialogueInstancePtr curInstance;
  float reminderTimer = 0.0f;
  bool playerTouchedBattery = false;
  bool inHallway = false;
  bool inBatteryRoom = false;
  bool powerRestored = false;
  bool inMainSequence = false;
  bool interrupting = false;
  bool isSubscribedToGrid = false;
  DgActionSubscriptionGroup ratSubscriptions;
};

}  // namespace vp
