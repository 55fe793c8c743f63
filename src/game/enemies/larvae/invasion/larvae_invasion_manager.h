#pragma once

#include "engine/scene/component.h"
#include "game/audio/vp_audio_emitter.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/dialogue_fwd.h"
#include "game/shell/restrictions/vp_restrictable_ability.h"
#include "game/story/scheduler/interior_sequence_request.h"

namespace vp {

class EnemyLarvaeBrain;
class EnvironmentProperties;
class IInfestable;
class InteriorLarvaeBrain;
class InvaderLarvaeUI;
class LarvaeBody;
class LarvaeStoragePot;
class MechPropManager;
class MechRoomPropManager;
class VPAudioEvent;
class VPEnemy;
class VPObject;
struct LarvaeArenaStats;

/// Lets larvae that got into the mech appear inside it as invaders, taken from a fixed pool of
/// interior larvae, keeps them by room and saves their number, and keeps apart the pooled larvae
/// that sit in storage pots. While it locks the mech down, the mech's controls are refused.
class LarvaeInvasionManager final : public Component, public IAbilityRestricter {
 public:
  float invaderSpawnChance = 0.33f;  ///< While invaders already exist.
  int maxInvadersPerRoom = 4;        ///< Also capped by the room's infestable props.
  int maxTotalInvaders = 12;
  int invaderLockdownThreshold = 8;
  /// A kill that leaves this many or fewer ends the lockdown.
  int invaderEndLockdownThreshold = 2;
  /// Weights of the invaded look: on the whole interior, and in a visible room with invaders.
  float invadedMechEnviropropBlend = 0.15f;
  float invadedRoomEnviropropBlend = 0.9f;
  Ref<EnvironmentProperties> invadedRoomProperties;

  /// The larvae of the interior, taken in this order; invaders and potted larvae share them.
  std::vector<Ref<InteriorLarvaeBrain>> larvaePool;
  Ref<VPAudioEvent> sfx_lockdownBegin;
  Ref<VPAudioEvent> sfx_roomCleared;
  Ref<VPAudioEvent> sfx_lockdownEnded;
  Ref<VPAudioEvent> lockdownMusic;
  /// By roommate.
  std::vector<Ref<Transform>> roommateLockdownHunkerSpots;
  /// Paired by index; a lockdown plays the next pair.
  std::vector<Ref<VPConversationBeatData>> cbs_LockdownBegin;
  std::vector<Ref<VPConversationBeatData>> cbs_LockdownEnd;
  /// By roommate.
  std::vector<Ref<VPBarkContainer>> bcs_commentOnGrabbedLarvae;
  Ref<VPBarkContainer> bc_OnOverrideLockdown;

  bool invaderSpawningEnabled = true;
  bool isLockedDown = false;
  /// Story sequences clear it to keep a lockdown's conversations, music and choreography away.
  bool enableDefaultReactionDg = true;

  /// With the brain of the outside larva that caused it, if any.
  Event<InteriorLarvaeBrain&, EnemyLarvaeBrain*> onLarvaeInvades;
  /// With the invaders left.
  Event<int> onInvaderKilled;
  Event<> onStartLockDown;
  Event<> onEndLockDown;

  /// Pause-friendly seconds at which the last lockdown ended; far in the past at first.
  static inline float lastLarvaeInvasionTS = -9999.0f;

  /// By an outside larva that is about to die having got in; with priority when the shop-vac
  /// sucked it in.
  void ExecuteInvasionConsequences(bool prioritySpawnInterior, Ref<LarvaeBody> triggeringInvader);
  void EnableInteriorInvasion() { invaderSpawningEnabled = true; }
  void DisableInteriorInvasion(bool killPreexisting);
  /// None when the pool has no larva left. The save gets the count either way when asked.
  Ref<InteriorLarvaeBrain> SpawnInvaderLarvae(bool applyToSave);
  void DebugSpawnInvaderLarvae() { SpawnInvaderLarvae(true); }
  /// Quietly, the last invader first.
  void KillAllInvadingLarvae();
  /// Starts or ends the lockdown; a request for the state it is in does nothing.
  void SetLockedDown(bool shouldBeLockedDown);
  /// Enough invaders for a lockdown, started at once when no foreground sequence could start now.
  void SpawnEnoughInvadersToTriggerLockdown();
  /// Ends the lockdown without its end conversation, with the override bark.
  void OverrideLockdown();
  RoutineHandle SendRoommatesToHidingSpot();

  /// A free prop for a new invader: the main room's until it is full, then one other room at a
  /// time.
  bool GetStartingMechInfestProp(Ref<VPObject>& startingProp, Ref<MechRoomPropManager>& propRoom);
  int GetMaxLarvaeForRoom(const MechRoomPropManager& room) const;
  /// None takes it out of every room.
  void SetLarvaeAssignedRoom(Ref<InteriorLarvaeBrain> larvae, Ref<MechRoomPropManager> newRoom);
  /// A larva inside the mech was put into a storage pot, or taken out of one.
  void MarkInvaderLarvaeAsCaptured(Ref<InteriorLarvaeBrain> brain);
  void MarkCapturedLarvaeAsInvader(Ref<InteriorLarvaeBrain> brain);
  /// A saved pot's larva back in its pot, from the pool; with none left, a warning and nothing.
  void SpawnSavedLarvaeInPot(Ref<LarvaeStoragePot> pot, const LarvaeArenaStats& stats);

  /// While locked down, the pulleys, arm levers, throttle, jump, perspective swap and scrunch bud.
  bool IsPermitted(VPRestrictableAbility ability) const override;

  /// In the order they came in.
  const std::vector<Ref<InteriorLarvaeBrain>>& GetInvaderLarvae() const { return invaderLarvae; }
  int NumInvaderLarvae() const { return static_cast<int>(invaderLarvae.size()); }
  /// Pooled larvae that sit in a storage pot, in the order they went in.
  const std::vector<Ref<InteriorLarvaeBrain>>& GetCapturedArenaLarvae() const {
    return capturedArenaLarvae;
  }
  /// The mech's rooms, in the order of its prop manager.
  std::vector<Ref<MechRoomPropManager>> GetRooms() const;
  /// The invaders of one room; empty for a room the mech lacks.
  const std::vector<Ref<InteriorLarvaeBrain>>& GetRoomInvaders(
      const MechRoomPropManager& room) const;
  /// Pause-friendly seconds.
  static float TimeSinceLastInvasion();

 private:
  VP_DESCRIBED(LarvaeInvasionManager);

  struct RoomInvaders {
    Ref<MechRoomPropManager> room;
    std::vector<Ref<InteriorLarvaeBrain>> larvae;
  };

  void WhenWoken() override;
  void WhenStarted() override;
  void WhenEnabled() override;
  void WhenDisabled() override;
  void WhenDestroyed() override;

  /// The room manager's step after its own blending: the interior turns red while locked down.
  void ApplyInvadedLook(EnvironmentProperties& inside, EnvironmentProperties& outside);

  /// The first pooled larva that is not out, or is out and defeated (reset first); none when all
  /// are in use.
  Ref<InteriorLarvaeBrain> TakeLarvaeFromPool();
  Ref<InteriorLarvaeBrain> FindPooled(const LarvaeBody& body) const;
  RoomInvaders* FindRoom(const MechRoomPropManager& room);
  bool ChooseNewTargetRoom(const MechRoomPropManager& mainRoom);
  void SaveInvaderCount() const;
  void RefreshDisplay() const;

  void CheckContentLists() const;
  void RegisterWithInteriorSequenceScheduler();
  bool IsLockdownDue() const;
  void AbortFromIss();
  Routine C_NpcChoreography();
  Routine C_SendRoommatesToHidingSpot();
  bool TryPlayRoommateLarvaeComment();
  void OnPooledLarvaeGrabbed(LarvaeBody& larva);
  void OnPooledLarvaeExitInfest(LarvaeBody& larva, IInfestable& infested, bool wasEvictedRudely);

  void OnPooledLarvaeDefeated(VPEnemy& enemy);
  void OnPooledLarvaeEnterInfest(LarvaeBody& larva, IInfestable& infested);
  void OnPooledLarvaeDropped(LarvaeBody& larva);

  std::vector<Ref<InteriorLarvaeBrain>> invaderLarvae;
  std::vector<Ref<InteriorLarvaeBrain>> capturedArenaLarvae;
  /// In the order of the mech prop manager's rooms.
  std::vector<RoomInvaders> roomsToLarvae;
  Ref<MechRoomPropManager> targetInvasionRoom;
  Ref<MechPropManager> propManager;
  /// Each room's weight of the invaded look, 0 to 1, in the rooms' order.
  std::vector<std::pair<Ref<MechRoomPropManager>, float>> roomsToEnviroTweens;
  float baseEnviroTween = 0.0f;
  float lastEnviroBlendFactor = 0.0f;
  int lockdownDgIndex = 0;
  InteriorSequenceRequestPtr activeIssRequest;
  RoutineHandle npcChoreographyRoutine;
  float nextAllowedLockdownGrabBarkTs = -1.0f;  ///< Pause-friendly seconds.
  VPAudio::HeldEmitter musicEmitter;
  BeatInstancePtr activeConvo;
  VPBarkContainerInstanceGroup barkPlayer;
  Ref<InvaderLarvaeUI> invaderUI;
};

}  // namespace vp
