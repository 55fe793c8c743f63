/*
 * Runs the life of a loose object: caching its parts, finding it by collider, culling it by room,
 * moving it between the mech's interior and the world, resetting and breaking it. Init calls
 * DoCache first, because registration, materials and behaviors need the lists that it fills.
 * WhenStarted records the pose that ResetPosition restores, and WhenDestroyed takes the object out
 * of the tables, rooms and lists that hold it. Behaviors found among the children are told of most
 * of these steps, and can take over the culling or refuse a detach.
 */
#include "game/objects/object/vp_object.h"

#include <unordered_map>

#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/core/components/debris/debris.h"
#include "game/core/game_layers.h"
#include "game/mech/fire/fire_hazard.h"
#include "game/mech/hub/vp_mech.h"
#include "game/objects/grabbing/grabber.h"
#include "game/render/materials/material_group.h"
#include "game/rooms/interior/vp_static_interior.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/rooms/vp_room.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/scenes/vp_scene_manager.h"
#include "game/shell/scenes/vp_scene_root.h"
#include "game/shell/time/vp_time_info.h"
#include "game/tools/shop_vac/shop_vac_tool.h"

namespace vp {

VP_DESCRIBE(VPObject, Component) {
  VP_FIELDS(impactSound, minAudibleForce, bufferBeforeNextSound, useOwnMovementControls, usePhysics,
            rotateOnly, positionOnly, ungrabbable, undroppable, lazerImmune, scrunchBud,
            excludeFromGrabbableColliders, shouldReset, permittedGrabberTypes, VacTransformOveride,
            totalLife, startLifePercent, objectRenderRoot, highlightableRenderRoot,
            excludeFromHighlightRoots, isGlitchable, hideFromAmbientLarvae, isConsumable, isInside,
            allowCulling, culledAsLargeObject, isDetachable, sleepRbOnStart, vacuumForceMultiplier,
            kinematicShakeT, maxKinematicShakeAng, smashVelocityMin, onBecomeGrabbed, onDropped,
            onTransitionInside, onRegurgitate, onBeingPulled);
  VP_FIELDS(_initialRoom);
  VP_FIELDS(debris);
  VP_MARK(permittedGrabberTypes, IGrabberTypeMask());
  VP_OPERATIONS(DropMe, GlitchIn, GlitchDestroy, ResetLife, ResetPosition, SetShouldReset, Detach,
                Satisfaction, SetCurrentLife, OnEnterMech, TestShaderVarFeatureCombinations);
  VP_OPERATION_AS("DoReset", [](VPObject& self) { self.DoReset(); });
  VP_READOUT("isGrabbed", self.isGrabbed);
  VP_READOUT("inVacOrVacHose", self.inVacOrVacHose);
  VP_READOUT("CurrentLife", self.GetCurrentLife());
}

namespace {

constexpr float kMinDrag = 0.05f;
constexpr float kShatterVolumePerSpeed = 0.1f;
constexpr float kMaxShatterVolume = 0.5f;

using ColliderTable = std::unordered_map<Ref<Collider>, Ref<VPObject>>;
// A collider excluded from grabbing is in the first table but not the second, so it can still be
// traced to its object.
ColliderTable objectsByCollider;
ColliderTable objectsByGrabCollider;

Ref<VPObject> LookUp(const ColliderTable& table, Ref<Collider> collider) {
  const auto found = table.find(collider);
  return found == table.end() ? nullptr : found->second;
}

void Unregister(ColliderTable& table, Ref<Collider> collider, const VPObject& object) {
  // Init overwrites an entry when a second object claims the same collider, so only an entry that
  // still names this object is erased.
  if (LookUp(table, collider) == &object) table.erase(collider);
}

}  // namespace

Ref<VPObject> VPObject::TryGetObjectByCollider(Ref<Collider> collider) {
  return LookUp(objectsByCollider, collider);
}

Ref<VPObject> VPObject::TryGetObjectByGrabbableCollider(Ref<Collider> collider) {
  return LookUp(objectsByGrabCollider, collider);
}

void VPObject::Init() {
  // Missing or invalid material groups also mean that the tables are out of date. Both are emptied
  // before this object registers, so that no entries from before remain.
  if (!GetInsideMaterialsGroup() || !GetInsideMaterialsGroup()->IsValid()) {
    SetupStaticMatGroups();
    objectsByCollider.clear();
    objectsByGrabCollider.clear();
  }
  DoCache();
  for (Ref<Collider> collider : grabbableColliders) objectsByGrabCollider[collider] = this;
  for (Ref<Collider> collider : colliders) objectsByCollider[collider] = this;
  // Kept apart from colliders, which OnBreak replaces: WhenDestroyed needs the ones that were
  // really entered in the tables.
  registeredColliders.insert(registeredColliders.end(), colliders.begin(), colliders.end());

  _currentLife = startLifePercent * totalLife;
  // DoCache has switched usePhysics off if there is no body, so rb is set here.
  if (usePhysics && sleepRbOnStart && !startKinematic) rb->Sleep();
  ForEachBehavior([this](VPObjectBehavior& behavior) { behavior.OnAwake(*this); });
  if (isInside) {
    for (Ref<Renderer> renderer : renderers) GetInsideMaterialsGroup()->AddRenderer(renderer);
  }
  if (shouldReset) sceneRoot->AddResettable(this);
  initialized = true;
}

void VPObject::DoCache() {
  // The start values are what DoReset goes back to, so they are taken before anything changes
  // them.
  startGlitchable = isGlitchable;
  startUngrabbable = ungrabbable;
  startSpace = isInside ? VPSpaces::MechInterior : VPSpaces::World;
  startLayer = GetSceneObject()->GetLayer();
  startParent = GetTransform()->GetParent();

  behaviors = FindAllInChildren<VPObjectBehavior>(Search::IncludeInactive);
  // Lower priority numbers come first, and equal ones stay in the order in which they were found.
  std::ranges::stable_sort(behaviors, [](auto a, auto b) {
    return a->GetBehaviorPriority() < b->GetBehaviorPriority();
  });
  sceneRoot = VPSceneManager::SceneRootFromGameObj(*GetSceneObject());

  colliders = FindAllInChildren<Collider>();
  grabbableColliders = colliders;
  for (Ref<Collider> excluded : excludeFromGrabbableColliders) {
    std::erase(grabbableColliders, excluded);
  }

  // The first collider's body stands for the whole object. Without a collider or a body the object
  // goes on as one without physics.
  rb = colliders.empty() ? nullptr : colliders.front()->GetBody();
  if (rb) {
    startKinematic = rb->IsKinematic();
    rb->SetDrag(Math::Max(rb->GetDrag(), kMinDrag));
  } else {
    usePhysics = false;
  }
  outsideObjectDiam = CalculateBoundsFromColliders();

  CacheRenderers();
  ReserveInfestationLists();
  cachedVariables = true;
}

void VPObject::CacheRenderers() {
  // The order matters: the highlight root falls back on the render root, which falls back on the
  // object's own transform.
  if (!objectRenderRoot) objectRenderRoot = GetTransform();
  if (!highlightableRenderRoot) highlightableRenderRoot = objectRenderRoot;
  renderers = objectRenderRoot->FindAllInChildren<Renderer>(Search::IncludeInactive);
  RecordRendererFlags();
  CacheHighlightRenderers();
}

void VPObject::RecordRendererFlags() {
  renderersDefaultEnabled.clear();
  for (Ref<Renderer> renderer : renderers) {
    // A null renderer gets an entry too, so that both lists keep the same indices, on which
    // SetCulled relies.
    renderersDefaultEnabled.push_back(renderer && renderer->IsEnabled());
  }
}

void VPObject::CacheHighlightRenderers() {
  highlightRenderers =
      highlightableRenderRoot->FindAllInChildren<Renderer>(Search::IncludeInactive);
  // Highlights are limited to renderers that the object itself caches; others are dropped with a
  // warning.
  const auto isForeign = [this](Ref<Renderer> r) { return !std::ranges::count(renderers, r); };
  if (std::erase_if(highlightRenderers, isForeign) > 0) {
    Log::Warning("Incompatible highlight renderers found, skipping");
  }
  for (Ref<Transform> root : excludeFromHighlightRoots) {
    std::erase_if(highlightRenderers,
                  [root](Ref<Renderer> r) { return r->GetTransform()->IsChildOf(root); });
  }
}

// Only the sizes of the colliders count, not where they stand.
float VPObject::CalculateBoundsFromColliders() const {
  // Extents are half sizes, so a single collider with extents of 1, 2 and 3 gives a size of 2, 4
  // and 6, and the result is 6.
  Vec3 min = Vec3::Splat(1000.0f);
  Vec3 max = Vec3::Zero();
  for (Ref<Collider> collider : colliders) {
    const Vec3 extents = collider->GetBounds().extents;
    min = Min(min, -extents);
    max = Max(max, extents);
  }
  const Vec3 size = max - min;
  return Math::Max(size.x, size.y, size.z);
}

void VPObject::SetShouldReset(bool reset) {
  shouldReset = reset;
  sceneRoot = VPSceneManager::SceneRootFromGameObj(*GetSceneObject());
  if (reset) {
    sceneRoot->AddResettable(this);
  } else {
    sceneRoot->RemoveResettable(this);
  }
}

Ref<Transform> VPObject::GetVacTransform() const {
  return VacTransformOveride ? VacTransformOveride : GetTransform();
}

void VPObject::WhenEnabled() {
  // Puts back to sleep a body that slept when the object was disabled, so that it comes back at
  // rest. Kinematic bodies are left alone on both sides.
  if (!sleepOnEnable || !rb || rb->IsKinematic()) return;
  rb->Sleep();
  sleepOnEnable = false;
}

void VPObject::WhenDisabled() { sleepOnEnable = rb && !rb->IsKinematic() && rb->IsSleeping(); }

void VPObject::WhenStarted() {
  // A known first room is entered directly; otherwise the room manager gets the object as one in
  // motion.
  if (allowCulling && _initialRoom) {
    SetCurrentRoom(_initialRoom);
  } else if (allowCulling) {
    if (const auto rooms = VPRoomManager::GetInstance()) rooms->AddObjectInMotion(*this);
  }
  ForEachBehavior([](VPObjectBehavior& behavior) { behavior.OnStart(); });
  // Taken after the behaviors' OnStart, so a move that one of them makes there becomes part of the
  // start pose.
  startLocalPos = GetTransform()->GetLocalPosition();
  startLocalRotation = GetTransform()->GetLocalRotation();
}

void VPObject::WhenDestroyed() {
  destroyTween.StopIfActive();
  glitchInTween.StopIfActive();
  // The tweens are stopped in either case, but when the application quits, the pool, rooms,
  // grabbers and vacuum are left alone.
  if (VPTimeInfo::HasApplicationQuit()) return;

  // The member is cleared before the group goes back, so the object no longer refers to a group
  // that the pool may hand out again.
  if (_entityMatGroup) std::exchange(_entityMatGroup, nullptr)->ReturnToPool();
  if (isInMotion && VPRoomManager::GetInstance()) {
    VPRoomManager::GetInstance()->RemoveObjectInMotion(*this);
  }
  LeaveRoom();
  DropMe();
  for (Ref<Collider> collider : registeredColliders) {
    Unregister(objectsByCollider, collider, *this);
    Unregister(objectsByGrabCollider, collider, *this);
  }
  LeaveVacuum();
  RemoveAllEnemies(false);
}

void VPObject::WhenCollisionEntered(const Collision& collision) {
  TrackMotion(false);

  const float now = VPTimeInfo::Now();
  // Two limits hold back the sound: the hit must be hard enough, and enough time must have passed
  // since the last one.
  if (collision.relativeVelocity.Length() > minAudibleForce &&
      now - timeLastSoundTriggered > bufferBeforeNextSound) {
    if (const auto player = VPImpactAudioPlayer::Find())
      player->PlayImpactSound(collision, impactSound, /*priority=*/isGrabbed);
    timeLastSoundTriggered = now;
  }

  // Goes by index and reads the size each round, so a handler that changes the list leaves no
  // dangling iterator.
  for (size_t i = 0; i < grabbers.size(); ++i) {
    if (grabbers[i]) grabbers[i]->HandleHeldCollisionEnter(collision);
  }
  ForEachBehavior([&](VPObjectBehavior& behavior) { behavior.OnCollisionEntered(collision); });
  onCollision.Raise(collision);
}

void VPObject::TrackMotion(bool checkRoomNow) {
  // Without culling the room does not matter, and an object already in motion is not added twice.
  if (!allowCulling || isInMotion || !rb) return;
  if (const auto rooms = VPRoomManager::GetInstance())
    rooms->AddObjectInMotion(*this, checkRoomNow);
}

void VPObject::LeaveRoom() {
  if (!_currentRoom) return;
  // Clears both lists, so it works whichever one the object was put in.
  std::erase(_currentRoom->ContainedSmallObjects, this);
  std::erase(_currentRoom->ContainedLargeObjects, this);
}

void VPObject::LeaveVacuum() {
  const Ref<VPMech> mech = VPGlobals::GetMech();
  if (mech && mech->vacuumTool) mech->vacuumTool->RemoveObjectFromAllLists(*this);
}

void VPObject::SetCurrentRoom(Ref<VPRoom> room) {
  if (room == _currentRoom) return;
  LeaveRoom();
  _currentRoom = room;
  if (room) {
    (culledAsLargeObject ? room->ContainedLargeObjects : room->ContainedSmallObjects)
        .push_back(this);
    // Equal flags mean a mismatch, as one says outside and the other inside. In a room lit as
    // outside, an object lit as inside gets the outside materials; with both flags false it gets
    // the inside ones.
    if (isInside && room->insideLitAsOutside == litAsInside) {
      UpdateMaterialsForInteriorTransition(!room->insideLitAsOutside);
    }
  }
  ForEachBehavior([](VPObjectBehavior& behavior) { behavior.OnRoomChanged(); });
  // Without a room the object is not culled.
  SetCulled(room && room->AreContainedObjectsCulled(!culledAsLargeObject));
}

void VPObject::SetCulled(bool culled) {
  if (!allowCulling || culled == _isCulled) return;
  _isCulled = culled;

  bool isHandled = false;
  // The |= calls each behavior even after one has handled the change, so none misses it.
  ForEachBehavior([&](VPObjectBehavior& behavior) { isHandled |= behavior.OnRoomCulledChange(); });
  if (isHandled) return;
  for (size_t i = 0; i < renderers.size(); ++i) {
    // Coming back into view restores the recorded flags, so a renderer that was off by default
    // stays off.
    if (renderers[i]) renderers[i]->SetEnabled(renderersDefaultEnabled.at(i) && !IsCulled());
  }
}

void VPObject::SetObjectInside(bool inside, bool /*verbose*/) {
  isInside = inside;
  if (const auto interior = VPStaticInterior::GetSpaceInstance(VPSpaces::MechInterior)) {
    if (inside) {
      interior->AddRenderers(renderers);
    } else {
      interior->RemoveRenderers(renderers);
    }
  }

  const int awayLayer = inside ? GameLayers::kInteriorDynamic : GameLayers::kExteriorDynamic;
  // Back in the space it started in, the object regains its own layer. One that started inside
  // gets the exterior dynamic layer when outside, and its start layer again on return.
  const int layer = inside == StartedInside() ? startLayer : awayLayer;
  SetCollidersLayers(layer);
  SetRendererLayers(layer);
  UpdateMaterialsForInteriorTransition(inside);
}

void VPObject::UpdateMaterialsForInteriorTransition(bool inside) {
  // Separate from isInside, because a room can light the objects inside it as if they were
  // outside.
  litAsInside = inside;
  const auto from = inside ? GetOutsideMaterialsGroup() : GetInsideMaterialsGroup();
  const auto to = inside ? GetInsideMaterialsGroup() : GetOutsideMaterialsGroup();
  for (Ref<Renderer> renderer : renderers) {
    if (!renderer) continue;
    from->RemoveRenderer(renderer);
    to->AddRenderer(renderer);
  }
}

void VPObject::SetCollidersLayers(int layer) {
  GetSceneObject()->SetLayer(layer);
  for (Ref<Collider> collider : colliders) {
    if (collider) collider->GetSceneObject()->SetLayer(layer);
  }
}

void VPObject::SetRendererLayers(int layer) {
  for (Ref<Renderer> renderer : renderers) {
    if (renderer) renderer->GetSceneObject()->SetLayer(layer);
  }
}

void VPObject::OnEnterMech() {
  SetObjectInside(true);
  TrackMotion(false);
  ForEachBehavior([](VPObjectBehavior& behavior) { behavior.OnEnterMech(); });
  onTransitionInside.Raise();
}

void VPObject::OnRegurgitate(RegurgitationDestination destination, Vec3 positionHint,
                             bool& positionHintUsed) {
  SetObjectInside(false);
  UpdateRegurgitateTime();
  // Unlike a collision or entering the mech, this asks for the room to be checked at once.
  TrackMotion(true);
  inVacOrVacHose = false;
  positionHintUsed = false;
  ForEachBehavior([&](VPObjectBehavior& behavior) {
    // Each behavior gets its own flag, so one that writes false cannot undo another's true.
    bool used = false;
    behavior.OnRegurgitate(destination, positionHint, used);
    positionHintUsed |= used;
  });
  onRegurgitate.Raise();
}

void VPObject::UpdateRegurgitateTime() { lastRegurgitatedTimestamp = VPTimeInfo::Now(); }

bool VPObject::WasRecentlyRegurgitated(float seconds) const {
  // The limit itself still counts: 2 seconds after the event, a call with 2 gives true.
  return seconds >= VPTimeInfo::Now() - lastRegurgitatedTimestamp;
}

void VPObject::DoReset(bool resetPosition) {
  if (!initialized) return;
  // Either would kill the object again just after the reset.
  destroyTween.StopIfActive();
  lazerExplodeRoutine.StopIfActive();

  infestedEnemies.clear();
  localBitePositions.clear();
  UpdateBlockLerpScale(0.0f, kRestingBlockScale);
  LeaveVacuum();
  ResetLife();
  if (isInside != StartedInside()) SetObjectInside(StartedInside());
  // Let go before the move, so that no grabber still holds the object when it is put back.
  DropMe();
  if (resetPosition) ResetPosition();
  if (rb) ResetBody();

  isGlitchable = startGlitchable;
  ungrabbable = startUngrabbable;
  if (isBurning && fireScript) fireScript->forceExtinguish();
  // Collisions still being ignored for grabbers that let go earlier are turned on again now, as
  // the list that remembers them is emptied.
  for (Ref<IGrabber> grabber : releasedGrabbersWaitingToUnignoreCollision) {
    if (grabber) IgnoreCollisionsWith(*grabber, false);
  }
  releasedGrabbersWaitingToUnignoreCollision.clear();
  OnDoReset();
}

void VPObject::ResetPosition() {
  // The parent goes first, because the stored pose is relative to it.
  GetTransform()->SetParent(startParent);
  GetTransform()->SetLocalPose(startLocalPos, startLocalRotation);
  SetCurrentRoom(_initialRoom);
}

void VPObject::ResetBody() {
  rb->SetVelocity(Vec3::Zero());
  rb->SetAngularVelocity(Vec3::Zero());
  rb->SetKinematic(startKinematic);
  if (sleepRbOnStart && !startKinematic) rb->Sleep();
}

void VPObject::OnBreak(std::vector<Ref<Collider>> newColliders,
                       std::vector<Ref<Renderer>> newRenderers, float impactSpeed) {
  // Dropped while the old colliders are still listed, before the broken parts take their place.
  DropMe();
  colliders = std::move(newColliders);
  renderers = std::move(newRenderers);
  // The flags must match the new renderers by index, or the next culling change would read the
  // wrong ones.
  RecordRendererFlags();
  // A speed of 3 gives a volume of 0.3, and from 5 upward it stays at 0.5.
  const float volume = Math::Min(kMaxShatterVolume, impactSpeed * kShatterVolumePerSpeed);
  if (const auto player = VPImpactAudioPlayer::Find())
    player->PlayImpactSound(volume, VPImpactAudioPlayer::ImpactSoundType::Shatter,
                            GetSceneObject());
  ForEachBehavior([](VPObjectBehavior& behavior) { behavior.OnBreak(); });
}

bool VPObject::Detach() {
  bool doAllAgree = true;
  // All behaviors are asked even after one refuses. A single refusal leaves the body as it is;
  // with no behaviors the detach goes ahead.
  ForEachBehavior([&](VPObjectBehavior& behavior) { doAllAgree &= behavior.OnDetach(); });
  if (!doAllAgree) return false;

  rb->SetKinematic(false);
  isDetachable = false;
  // Clears the tilt that the last KinematicShake left.
  if (kinematicShakeT) kinematicShakeT->SetLocalRotation(Quat::Identity());
  return true;
}

void VPObject::KinematicShake(float strength) {
  if (!kinematicShakeT) return;
  const float limit = maxKinematicShakeAng * strength;
  const auto angle = [limit] { return Random::Range(-limit, limit); };
  // Sets the angles rather than adding to them, so shakes do not build up. With a maximum of 4 and
  // a strength of 0.5, each axis lands between -2 and 2.
  kinematicShakeT->SetLocalEuler({angle(), angle(), angle()});
}

}  // namespace vp
