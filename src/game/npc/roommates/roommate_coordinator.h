#pragma once

#include <limits>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/scene/transform.h"
#include "game/dialogue/actions/dg_action_subscription_group.h"
#include "game/dialogue/vp_dialogue_playback_instance.h"
#include "game/npc/npc_identity.h"
#include "game/npc/roommates/roommate.h"
#include "game/npc/roommates/roommate_reaction_manager.h"

namespace vp {

class FidgetSocketIdleBase;
class EnemyLarvaeBrain;
class HoverDroneBrain;
class OwlTurretBrain;
class RicochetProjectileLaser;
class FidgetSocketLookOutIris;
class RoommateBrain;
class RoommateIdleSequenceBase;
class VPNpc;

/// Owns the four roommates and the places that they share, and tells them what is said and fought
/// around the mech. Story code reaches it as `VPMech::roommateCoordinator`.
class RoommateCoordinator final : public Component {
 public:
  static const std::unordered_map<NpcIdentity, Roommate> identsToRoommates;
  static const std::unordered_map<Roommate, NpcIdentity> roommatesToIdents;

  /// Exactly four, indexed by `Roommate`.
  std::vector<Ref<RoommateBrain>> roommates;
  /// Lives beside the roommates without being one.
  Ref<VPNpc> zozivo;
  std::vector<Ref<FidgetSocketIdleBase>> fidgetIdleSockets;
  /// The idles of all four. Shuffled when it wakes.
  std::vector<Ref<RoommateIdleSequenceBase>> idleSequencePool;
  /// Where a player who keeps hitting a roommate is sent, and the sound of it.
  Ref<Transform> goToYourRoomTeleportLocator;
  Ref<VPAudioEvent> sfx_TeleportPlayerToRoom;
  /// Where conversations leave their speakers looking.
  Ref<Transform> npcTarget_OutWindow;
  /// Pause-friendly seconds before which no roommate comments on combat.
  float nextAllowedCombatBarkTs = 0.0f;

  /// That of the player's mech, if there is one.
  static Ref<RoommateCoordinator> Find();

  /// True once a milestone after that roommate's upload has been reached. Throws for `Count`.
  static bool IsRoommateMilestoneUnlocked(Roommate r);

  Ref<RoommateBrain> GetRoommate(Roommate r) const { return GetRoommate(ToInt(r)); }
  Ref<RoommateBrain> GetRoommate(int r) const { return roommates.at(r); }
  /// Empty for any other character.
  Ref<RoommateBrain> GetRoommate(NpcIdentity ident) const;
  bool GetRoommateBrainFromNpc(Ref<VPNpc> npc, Ref<RoommateBrain>& brain) const;

  // Moving them: roommate_coordinator_panel.cpp.
  /// Walks each one that is unlocked to a spot of its own, and any that has a spot back to it. With
  /// `useDoorTeleport`, one that is out of sight in another room starts at the nearest door.
  void SendRoommatesToControlPanel(const std::vector<Roommate>& roommatesToSend,
                                   bool useDoorTeleport);
  void SendRoommateToControlPanel(Roommate roommateToSend, bool useDoorTeleport);
  void SendAllRoommatesToControlPanel(bool useDoorTeleport);
  /// At most four, in the order of `Roommate`.
  void SendRoomatesToTransforms(const std::vector<Ref<Transform>>& transforms);

  /// While forced, they turn to every speaker even just after a script has set their look.
  void SetForceAutochoreography(bool shouldForce);

  /// While any restricter is held, nobody idles or fidgets.
  void AddIdleRestricter(Ref<Component> restrictingObj);
  void RemoveIdleRestricter(Ref<Component> releasingObj);
  bool HasIdleRestricters() const { return !idleRestricters.empty(); }

  /// A mutinied roommate is inactive, and out of the mech.
  void SetRoommateMutinied(Roommate roommate, bool shouldBeMutinied);
  void SetRoommateMutinied(int roommateId, bool shouldBeMutinied);
  void MutinyAllRoommates();
  /// The mech's characters give up their identities, and the headset's Zozivo takes that one.
  void DeregisterAllRoommateIdents();
  void SyncRoommateDialogueEmitters();

  /// Offers the event to each roommate in turn, from a random one, until one takes it.
  bool TryConsumeExteriorCombatEvent(RoommateReactionManager::CombatEvent eventType,
                                     const VPSpatialTarget& eventLocation);

  /// No line near the player is playing, and none ended within so many pause-friendly seconds.
  bool NoInteriorDialoguePlayedWithinTimeDelta(float timeDelta) const;
  /// While the roommates are being told of a line, these two still describe the one before.
  const DialogueInstancePtr& GetLastPlayedDialogue() const { return lastPlayedDialogue; }
  bool GetLastPlayedDialogueWasInside() const { return lastPlayedDialogueWasInside; }
  const DialogueInstancePtr& GetLastCompletedDialogue() const { return lastCompletedDialogue; }

 private:
  VP_DESCRIBED(RoommateCoordinator);

  void WhenWoken() override;
  void WhenEnabled() override;
  void WhenDisabled() override;
  void WhenDestroyed() override;

  void SubscribeDialogueActions();
  void RecheckIdles();
  void NoticeAnyNpcSpeak(DialogueInstancePtr dialogue);
  void NoticeLarvaeLatch(EnemyLarvaeBrain& larva);
  void NoticeLarvaeKilled(EnemyLarvaeBrain& larva);
  void NoticeDroneHitsMech(HoverDroneBrain& drone, RicochetProjectileLaser& bolt);
  void NoticeDroneKilled(HoverDroneBrain& drone);
  void NoticeTurretHitsMech(OwlTurretBrain& turret);
  void NoticeTurretKilled(OwlTurretBrain& turret);
  void OnWatchedDialogueStateChange(DialogueInstancePtr dialogue,
                                    VPDialoguePlaybackInstance::PlaybackState newState,
                                    VPDialoguePlaybackInstance::PlaybackState oldState);

  Ref<Transform> roommateRoot;
  Ref<Transform> mutiniedRoot;

  std::unordered_map<Ref<VPNpc>, Ref<RoommateBrain>> npcsToRoommates;
  std::vector<Ref<FidgetSocketLookOutIris>> irisSockets;  // also the spots at the control panel
  std::unordered_set<Ref<Component>> idleRestricters;
  DgActionSubscriptionGroup globalDgSubscriptions;

  float lastDialogueEndedTs = -std::numeric_limits<float>::infinity();
  DialogueInstancePtr lastPlayedDialogue;
  bool lastPlayedDialogueWasInside = false;
  DialogueInstancePtr lastCompletedDialogue;
  std::vector<DialogueInstancePtr> playingObservedDialogue;
};

}  // namespace vp
