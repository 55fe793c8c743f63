#pragma once

#include "engine/scene/transform.h"
#include "game/dialogue/actions/dg_action_subscription_group.h"
#include "game/npc/npc_identity.h"
#include "game/rooms/vp_spaces.h"
#include "game/story/wrist/notification.h"

namespace vp {

class BaseNpcLocomotion;
class NPCWaypoint;
class NPCWaypointPath;
class NpcEmotionManager;
class NpcHand;
class Renderer;
class RigidBody;
class VPDialogueSource;
class VPRoom;

/// The root of every character. It binds the parts together; it moves nothing itself.
class VPNpc : public Component {
 public:
  NpcIdentity identity{};
  /// The picture on the messages that it sends to the wrist.
  Notification::Avatar VennsPopAvatar = Notification::Avatar::Settings;
  Ref<BaseNpcLocomotion> locomotion;  ///< May be absent, like the hands and the emotions.
  Ref<VPDialogueSource> dialogueSource;
  std::vector<Ref<NpcHand>> hands;
  Ref<NpcEmotionManager> emotionManager;
  Ref<Transform> EyeContactTarget;
  bool registerIdentOnAwake = true;
  VPSpaces Space = VPSpaces::World;

  bool RoomBasedCulling = false;
  Ref<VPRoom> OverrideRoom;  ///< Stands in for the room found by position.
  Ref<VPRoom> PreviousRoom;
  // In pause-friendly seconds.
  float LastTimeOfRoomChange = 0.0f;
  float LastTimeOfRoomAssignment = 0.0f;

  /// Every dialogue-action subscription made on the character's behalf.
  DgActionSubscriptionGroup dgSubscriptions;

  // For characters that resume an interrupted waypoint path.
  bool isOnWaypointPath = false;
  int waypointPathIndex = 0;
  Ref<NPCWaypointPath> lastWaypointPath;  ///< The one whose waypoint it last passed.
  Ref<NPCWaypoint> lastHoldWaypoint;
  int lastHoldWaypointIndex = 0;

  static Ref<VPNpc> GetNpcFromCollider(Ref<Collider> collider);

  /// Without `force`, a character that holds the identity already keeps it.
  void RegisterIdent(bool force);
  /// Also drops its dialogue-action subscriptions, for good.
  void DeregisterIdent();
  /// Hears an action of the character's own lines, until `DeregisterIdent`.
  void SubscribeToOwnLines(const VPCustomDialogueActionHandle& action,
                           DialogueActionCallback callback);

  /// The first empty hand. When all are busy, `forceDrop` empties the first.
  bool GetAvailableHand(Ref<NpcHand>& hand, bool forceDrop);
  /// While it is on a path, this answers an empty handle unless forced.
  virtual RoutineHandle MoveAlongWaypointPath(Ref<NPCWaypointPath> path, int startIndex,
                                              bool force);

  Ref<VPRoom> GetCurrentRoom() const { return currentRoom; }
  void SetCurrentRoom(Ref<VPRoom> room);
  /// The centre as it is drawn, with the radius in w.
  Vec4 GetBoundingSphereWorld();
  bool IsCulled() const { return isCulled; }
  void SetCulled(bool culled);
  const std::vector<Ref<Collider>>& GetColliders() const { return colliders; }

  /// When the pilotable headset starts merging with this character.
  virtual void OnStartMerge() {}

 protected:
  void WhenWoken() override;
  /// What the wake-up gathers: every renderer and collider below, inactive ones too, with the
  /// colliders entered in the look-up from collider to character. A body that replaces the wake-up
  /// calls it.
  void CollectRenderersAndColliders();
  void WhenStarted() override;
  void WhenDestroyed() override;
  virtual Routine MoveAlongWaypointPathCoroutine(Ref<NPCWaypointPath> path, int startIndex);

  std::vector<Ref<Renderer>> renderers;
  RoutineHandle waypointPathCoroutine;
  RoutineHandle currentMovementTaskCoroutine;

 private:
  VP_DESCRIBED(VPNpc);

  Vec4 BoundingSphere;  // in the space of BoundingSphereRoot, with the radius in w
  Ref<Transform> BoundingSphereRoot;
  std::vector<Ref<RigidBody>> rigidbodiesToCull;

  std::vector<Ref<Collider>> colliders;
  Ref<VPRoom> currentRoom;
  bool addedToRoomManager = false;
  bool isCulled = false;
};

}  // namespace vp
