/*
 * Ties one character into the game's shared registries over its life. Waking registers the
 * identity and gathers renderers and colliders, starting passes the character to its parts and
 * perhaps to the room manager, and destruction takes back what those steps entered. One map,
 * shared by all characters, leads from a collider to its owner. A waypoint walk runs as a
 * coroutine that records its progress in members, so that it can be resumed after an interruption.
 * The room, bounding-sphere and culling methods act only when called.
 */
#include "game/npc/body/vp_npc.h"

#include <unordered_map>

#include "engine/physics/physics.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/npc/body/npc_hand.h"
#include "game/npc/emotions/npc_emotion_manager.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/npc/paths/npc_waypoint_path.h"
#include "game/rooms/interior/vp_static_interior.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/rooms/vp_room.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/time/vp_time_info.h"

namespace vp {

VP_DESCRIBE(VPNpc, Component) {
  VP_FIELDS(identity, VennsPopAvatar, locomotion, dialogueSource, hands, emotionManager,
            EyeContactTarget, registerIdentOnAwake, RoomBasedCulling, OverrideRoom, Space,
            BoundingSphere, BoundingSphereRoot, rigidbodiesToCull);
  VP_OPERATIONS(RegisterIdent, DeregisterIdent, MoveAlongWaypointPath);
}

namespace {

std::unordered_map<Ref<Collider>, Ref<VPNpc>> collidersToNpcs;

}  // namespace

// Knows only the colliders present at the last gathering. One added below the character later
// answers null until `CollectRenderersAndColliders` runs again.
Ref<VPNpc> VPNpc::GetNpcFromCollider(Ref<Collider> collider) {
  const auto found = collidersToNpcs.find(collider);
  return found == collidersToNpcs.end() ? nullptr : found->second;
}

void VPNpc::WhenWoken() {
  if (registerIdentOnAwake) RegisterIdent(false);
  CollectRenderersAndColliders();
}

void VPNpc::CollectRenderersAndColliders() {
  renderers = FindAllInChildren<Renderer>(Search::IncludeInactive);
  colliders = FindAllInChildren<Collider>(Search::IncludeInactive);
  // An existing entry is kept, so a collider that lies below two characters belongs to the one
  // that gathered first, though both hold it in `colliders`.
  for (Ref<Collider> collider : colliders) collidersToNpcs.try_emplace(collider, this);
}

void VPNpc::WhenStarted() {
  const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance();
  if (rooms && (RoomBasedCulling || Space == VPSpaces::MechInterior)) {
    rooms->AddNPC(this);
    // Remembers that the manager was really there, so that destruction removes only what was
    // added.
    addedToRoomManager = true;
  }

  if (dialogueSource) dialogueSource->InitializeFromNpc(this);
  if (locomotion) locomotion->InitializeFromNpc(this);
  if (emotionManager) emotionManager->InitializeFromNpc(this);
}

void VPNpc::WhenDestroyed() {
  if (std::exchange(addedToRoomManager, false)) {
    if (const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance()) rooms->RemoveNPC(this);
  }
  for (Ref<Collider> collider : colliders) {
    // Another character may own the entry. If A gathered a shared collider before B, destroying B
    // must leave it leading to A.
    if (GetNpcFromCollider(collider) == this) collidersToNpcs.erase(collider);
  }
  DeregisterIdent();
}

void VPNpc::RegisterIdent(bool force) { VPDirectory::Register(identity, this, force); }

void VPNpc::DeregisterIdent() {
  dgSubscriptions.UnsubscribeAll();
  VPDirectory::Deregister(identity, this);
}

void VPNpc::SubscribeToOwnLines(const VPCustomDialogueActionHandle& action,
                                DialogueActionCallback callback) {
  dgSubscriptions.AddSubscription(action, dialogueSource, false, std::move(callback));
}

bool VPNpc::GetAvailableHand(Ref<NpcHand>& hand, bool forceDrop) {
  // Each entry in `hands` must be set, since it is asked for its object without a test. With two
  // busy hands the answer is null and false, or the first hand and true under `forceDrop`; with no
  // hands it is false either way.
  const auto empty =
      std::ranges::find_if(hands, [](Ref<NpcHand> h) { return !h->GetGrabbedObject(); });
  hand = empty == hands.end() ? nullptr : *empty;
  if (!hand && forceDrop && !hands.empty()) {
    hand = hands.front();
    hand->Drop(true);
  }
  return static_cast<bool>(hand);
}

RoutineHandle VPNpc::MoveAlongWaypointPath(Ref<NPCWaypointPath> path, int startIndex, bool force) {
  if (waypointPathCoroutine.IsActive()) {
    if (!force) return nullptr;
    // The walk in hand is cancelled along with the routine that awaited it, so the new path
    // doesn't begin with a task of the old one.
    waypointPathCoroutine.Stop();
    locomotion->CancelTask();
  }
  waypointPathCoroutine =
      GlobalCoroutineContainer::AddThread(MoveAlongWaypointPathCoroutine(path, startIndex), this);
  return waypointPathCoroutine;
}

Routine VPNpc::MoveAlongWaypointPathCoroutine(Ref<NPCWaypointPath> path, int startIndex) {
  // The wait lets the caller store the handle first. A path with nothing left to walk would
  // otherwise reach the clearing at the end before that store, which would then put the handle
  // back.
  co_yield Wait::NextFrame();
  isOnWaypointPath = true;
  for (int index = startIndex;; ++index) {
    // Written before the end test, so a finished path leaves the index at its length: three
    // waypoints from index 1 give 1, 2 and then 3.
    waypointPathIndex = index;
    if (index >= std::ssize(path->waypointPath)) break;
    const Ref<NPCWaypoint> waypoint = path->waypointPath.at(index);
    currentMovementTaskCoroutine = locomotion->AssignAndAwaitMovementTask(waypoint, true);
    co_yield currentMovementTaskCoroutine;

    waypoint->OnBushEnter.Raise();
    if (waypoint->HoldForMechOrHeadset()) {
      // Noted before the wait, so a walk stopped during the hold still shows where it was held.
      lastHoldWaypoint = waypoint;
      lastHoldWaypointIndex = index;
      while (!waypoint->IsTargetInside()) co_yield Wait::NextFrame();
    }
    // Set only after the hold. While the character holds at the first waypoint of a new path, this
    // still names the earlier path.
    lastWaypointPath = path;
    waypoint->OnBushExit.Raise();
  }
  isOnWaypointPath = false;
  waypointPathCoroutine = nullptr;
}

// Assigning the same room again renews only the assignment time. Room A set at 10 s and again at
// 12 s leaves the change at 10 and `PreviousRoom` untouched.
void VPNpc::SetCurrentRoom(Ref<VPRoom> room) {
  LastTimeOfRoomAssignment = VPTimeInfo::Now();
  if (room == currentRoom) return;
  PreviousRoom = std::exchange(currentRoom, room);
  LastTimeOfRoomChange = LastTimeOfRoomAssignment;
}

Vec4 VPNpc::GetBoundingSphereWorld() {
  if (!BoundingSphereRoot) BoundingSphereRoot = GetTransform();
  const Vec3 center = BoundingSphereRoot->TransformPoint(BoundingSphere.XYZ());
  // Takes the x scale for all axes, so the root should be scaled evenly. A radius of 0.5 under a
  // scale of 2 becomes 1; in the mech interior the space's own scale then multiplies that.
  const float radius = BoundingSphere.w * BoundingSphereRoot->GetLossyScale().x;
  const Ref<Transform> space = VPStaticInterior::GetSpaceTransform(Space);
  if (Space == VPSpaces::MechInterior && space) {
    return Vec4(space->TransformPoint(center), radius * VPStaticInterior::GetSpaceScale(Space));
  }
  return Vec4(center, radius);
}

// Culling hides the renderers and makes the listed bodies kinematic, but leaves colliders alone.
// Entries are tested because they may have been destroyed since they were gathered.
void VPNpc::SetCulled(bool culled) {
  if (std::exchange(isCulled, culled) == culled) return;
  for (Ref<Renderer> renderer : renderers) {
    if (renderer) renderer->SetEnabled(!culled);
  }
  for (Ref<RigidBody> body : rigidbodiesToCull) {
    if (body) body->SetKinematic(culled);
  }
}

}  // namespace vp
