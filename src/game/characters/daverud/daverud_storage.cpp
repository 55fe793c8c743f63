/*
 * Slides the drawer and runs the routines that bring objects out of it or put them away. C_Present
 * and C_Store wait on the handle from SetOpen before Daverud's first hand goes to work, and may
 * close the drawer the same way at the end. drawerOpennessPercent carries over between moves, so a
 * reversed drawer sets off from where it stands. WhenStarted must have run first, as it finds
 * Daverud and the closed position.
 */
#include "game/characters/daverud/daverud_storage.h"

#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/characters/daverud/daverud_npc.h"
#include "game/core/physics/collider_helpers.h"
#include "game/mech/hub/vp_mech.h"
#include "game/npc/body/npc_hand.h"
#include "game/objects/object/vp_object.h"
#include "game/rooms/interior/vp_static_interior.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/scenes/vp_scene_manager.h"

namespace vp {

VP_DESCRIBE(DaverudStorage, Component) {
  VP_FIELDS(drawerMotionRoot, drawerObjectStoreTarget, fullyOpenZOffset, openDuration,
            objectMoveIntoDrawerSpeed, presentObjectBaseHeight, presentObjectBaseForward,
            drawerOpenSFX, drawerCloseSFX);
  VP_OPERATIONS(SetOpen);
}

void DaverudStorage::WhenStarted() {
  // Taken as the closed position, so the drawer has to be shut in the scene when this runs.
  baseLocalPosition = drawerMotionRoot->GetLocalPosition();
  Ref<VPNpc> npc;
  VPDirectory::GetReference(NpcIdentity::Daverud, npc);
  daverudNpc = npc.As<DaverudNpc>();
}

void DaverudStorage::ApplyOpenness() {
  // Measured from the closed position each time, so errors do not build up: half open is about
  // 0.167 m along the parent's z axis.
  drawerMotionRoot->SetLocalPosition(baseLocalPosition +
                                     Vec3::Forward() * drawerOpennessPercent * fullyOpenZOffset);
}

RoutineHandle DaverudStorage::SetOpen(bool shouldBeOpen) {
  // An opening and a closing at once would cancel out every frame and neither would end.
  drawerCoroutine.StopIfActive();
  drawerCoroutine = GlobalCoroutineContainer::AddThread(C_MoveDrawer(shouldBeOpen), this);
  return drawerCoroutine;
}

Routine DaverudStorage::C_MoveDrawer(bool shouldBeOpen) {
  const Ref<VPAudioEvent> sound = shouldBeOpen ? drawerOpenSFX : drawerCloseSFX;
  if (sound) {
    sound->PlayOnSelf();
  } else {
    Log::Error("{}.DaverudStorage.{} null/missing", GetSceneObject()->GetName(),
               shouldBeOpen ? "drawerOpenSFX" : "drawerCloseSFX");
  }
  const float goal = shouldBeOpen ? 1.0f : 0.0f;
  // The exact float comparison ends because min and max land on exactly 1 or 0. A drawer already
  // at its goal plays the sound and finishes without moving.
  while (drawerOpennessPercent != goal) {
    // openDuration is the time for the full travel, so a drawer that is half open needs only half
    // of it.
    const float step = Time::Delta() / openDuration;
    drawerOpennessPercent = shouldBeOpen ? std::min(drawerOpennessPercent + step, 1.0f)
                                         : std::max(drawerOpennessPercent - step, 0.0f);
    ApplyOpenness();
    co_yield Wait::NextFrame();
  }
}

RoutineHandle DaverudStorage::PresentObject(Ref<VPObject> obj, bool shouldDropAtEnd,
                                            bool shouldCloseAtEnd) {
  return GlobalCoroutineContainer::AddThread(C_Present(obj, shouldDropAtEnd, shouldCloseAtEnd),
                                             this);
}

RoutineHandle DaverudStorage::SpawnAndPresentObject(Ref<SceneObject> objectTemplate,
                                                    bool shouldDropAtEnd, bool shouldCloseAtEnd,
                                                    Ref<VPObject>& spawnedObj) {
  const Ref<SceneObject> copy = VPSceneManager::Instantiate(
      *GetSceneObject(), objectTemplate, VPPlayerGlobals::Mech->staticMechInterior->GetTransform(),
      VPTransform(drawerMotionRoot->GetPosition()), VPSpaces::MechInterior);
  // Filled in before the routine is started, so the caller holds the copy while the presentation
  // is still running.
  spawnedObj = copy->FindComponent<VPObject>();
  return PresentObject(spawnedObj, shouldDropAtEnd, shouldCloseAtEnd);
}

Routine DaverudStorage::C_Present(Ref<VPObject> obj, bool shouldDropAtEnd, bool shouldCloseAtEnd) {
  co_yield SetOpen(true);
  // Read once, so the hand's base point stays fixed in the world during the presentation, even if
  // Daverud moves.
  const Vec3 storePoint = drawerObjectStoreTarget->GetPosition();
  Transform& object = *obj->GetTransform();
  object.SetPosition(storePoint + Vec3::Up() * presentObjectBaseHeight);
  object.SetRotation(Quat::Identity());
  // Activated only after being placed, so an object stored inactive does not show up at its old
  // spot. The loop below shrinks it before the first yield, so its old scale is not seen either.
  obj->GetSceneObject()->SetActive(true);
  const Ref<NpcHand> hand = daverudNpc->hands.at(0);
  hand->GetTransform()->SetPosition(object.GetPosition());
  hand->Grab(*obj, true);

  for (float t = 0.0f; t < 1.0f;) {
    // The clamp makes the last pass use exactly 1, so the object ends at unit scale whatever the
    // frame times were.
    t = std::min(1.0f, t + Time::Delta() / k_presentDuration);
    object.SetLocalScale(Vec3(t, t, t));
    // Measured again each pass because the bounds grow with the scale. Moving out by the wider
    // horizontal half-size keeps big objects clear of the drawer: half-sizes of 0.05 and 0.08 end
    // 0.18 m forward.
    const Vec3 extents = ZoExtensions::GetBounds(obj->colliders).extents;
    hand->GetTransform()->SetPosition(
        storePoint +
        drawerMotionRoot->GetForward() *
            (std::max(extents.x, extents.z) + presentObjectBaseForward * t) +
        Vec3::Up() * presentObjectBaseHeight * extents.y);
    co_yield Wait::NextFrame();
  }
  if (shouldDropAtEnd) hand->Drop(true);
  if (shouldCloseAtEnd) co_yield SetOpen(false);
}

RoutineHandle DaverudStorage::StoreObject(Ref<VPObject> obj, PutAwayMethod putAwayMethod) {
  return GlobalCoroutineContainer::AddThread(C_Store(obj, putAwayMethod), this);
}

Routine DaverudStorage::C_Store(Ref<VPObject> obj, PutAwayMethod putAwayMethod) {
  co_yield SetOpen(true);
  const float distance =
      Distance(obj->GetTransform()->GetPosition(), drawerObjectStoreTarget->GetPosition());
  // At 3 metres a second, an object 1.5 m away is carried for 0.5 s.
  const float carryDuration = distance / objectMoveIntoDrawerSpeed;
  const RoutineHandle carrying = daverudNpc->hands.at(0)->GrabAndBringTo(
      *obj, VPSpatialTarget(drawerObjectStoreTarget), carryDuration);
  const Vec3 startScale = obj->GetTransform()->GetLocalScale();
  // The floor keeps the division below from being by zero when the object is already at the
  // drawer.
  const float shrinkDuration = std::max(k_minShrinkDuration, carryDuration);
  for (float t = 0.0f;;) {
    // Waits for both the shrinking and the hand, since either may finish last; the object must not
    // be put away while it is still being carried.
    if (t >= 1.0f && !carrying.IsActive()) break;
    t = std::min(1.0f, t + Time::Delta() / shrinkDuration);
    obj->GetTransform()->SetLocalScale(startScale * (1.0f - t));
    co_yield Wait::NextFrame();
  }
  // A deactivated object keeps its zero scale; C_Present later activates it and grows it again.
  if (putAwayMethod == PutAwayMethod::DeactivateOnStore) {
    obj->GetSceneObject()->SetActive(false);
  } else {
    Destroy(obj->GetSceneObject());
  }
  co_yield SetOpen(false);
}

}  // namespace vp
