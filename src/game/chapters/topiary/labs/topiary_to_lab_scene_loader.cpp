/*
 * Moves a two-part door and runs a fade that ends in loading a milestone. The door slide and the
 * fade are separate coroutines that start together and share a duration, but the load waits only
 * for lightLerp to pass 1, not for the door. The fade coroutine advances lightLerp, and a callback
 * on the room manager's post-process stack turns it into a light colour.
 */
#include "game/chapters/topiary/labs/topiary_to_lab_scene_loader.h"

#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/render/environment/environment_properties.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/rooms/vp_room.h"
#include "game/shell/milestones/milestone_actions.h"

namespace vp {
namespace {

constexpr char kFadeName[] = "EnvPostProcess";
/// Below the labs' own lighting and the chase's flashes.
constexpr int kFadeOrder = 1;

}  // namespace

VP_DESCRIBE(TopiaryToLabSceneLoader, Component) {
  VP_FIELDS(loadAction, doorOpenTime, closeDoorTime, backupCollider, doorTop, doorBottom,
            doorTopTarget, doorBottomTarget, startColor, endColor, milestoneToLoad, props);
  VP_OPERATIONS(OpenDoor, CloseDoorBehindPlayer, StartLoadLabSequence, LoadToLabScene,
                OpenDoorAndLoadIntoLab);
}

// The positions the halves have on waking count as closed, so the door must stand shut in the
// scene. The open positions come from the two target transforms.
void TopiaryToLabSceneLoader::WhenWoken() {
  doorTopStartPos = doorTop->GetPosition();
  doorBottomStartPos = doorBottom->GetPosition();
}

void TopiaryToLabSceneLoader::WhenDisabled() {
  if (!addedPostProcess) return;
  // The entry's callback captures this loader, so it is taken off the stack before the loader can
  // go away.
  if (const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance()) {
    rooms->RemovePostProcessFromStack(*this, kFadeName);
  }
}

void TopiaryToLabSceneLoader::OpenDoor() {
  // A slide already going the same way is left to finish; one going the other way is stopped and
  // replaced.
  if (openingDoor) return;
  if (doorRoutine.IsActive()) {
    doorRoutine.Stop();
    // The stopped slide never reaches its end, where it would have let go of its flag.
    closingDoor = false;
  }
  doorRoutine = GlobalCoroutineContainer::AddThread(C_MoveDoor(true, doorOpenTime), this);
}

void TopiaryToLabSceneLoader::CloseDoorBehindPlayer() {
  if (closingDoor) return;
  if (doorRoutine.IsActive()) {
    doorRoutine.Stop();
    openingDoor = false;
  }
  doorRoutine = GlobalCoroutineContainer::AddThread(C_MoveDoor(false, closeDoorTime), this);
}

void TopiaryToLabSceneLoader::PlaceDoor(bool open, float t) {
  const float clamped = Math::Clamp01(t);
  const Vec3 topFrom = open ? doorTopStartPos : doorTopTarget->GetPosition();
  const Vec3 topTo = open ? doorTopTarget->GetPosition() : doorTopStartPos;
  const Vec3 bottomFrom = open ? doorBottomStartPos : doorBottomTarget->GetPosition();
  const Vec3 bottomTo = open ? doorBottomTarget->GetPosition() : doorBottomStartPos;
  doorTop->SetPosition(Lerp(topFrom, topTo, clamped));
  doorBottom->SetPosition(Lerp(bottomFrom, bottomTo, clamped));
}

// Steps from 0 past 1 in shares of the duration. With a duration of 1 second and frames of 0.4 the
// timer reads 0.4, 0.8 and 1.2; PlaceDoor clamps the last to 1, so the halves end exactly on their
// goal.
Routine TopiaryToLabSceneLoader::C_MoveDoor(bool open, float duration) {
  bool& flag = open ? openingDoor : closingDoor;
  flag = true;
  float timer = 0.0f;
  while (timer <= 1.0f) {
    timer += Time::Delta() / duration;
    PlaceDoor(open, timer);
    co_yield Wait::NextFrame();
  }
  flag = false;
  doorRoutine = {};
}

void TopiaryToLabSceneLoader::StartLoadLabSequence() {
  // The handle is not cleared after the load, which makes this a one-time start.
  // OpenDoorAndLoadIntoLab tests the same handle, so whichever of the two comes first shuts the
  // other out.
  if (loadRoutine) return;
  loadRoutine = GlobalCoroutineContainer::AddThread(C_CloseAndLoad(nullptr, false), this);
}

void TopiaryToLabSceneLoader::LoadToLabScene() {
  // Passes a reference to the loader, because this routine is not tied to it and has to notice
  // when it is gone.
  GlobalCoroutineContainer::AddGlobalThread(C_CloseAndLoad(this, true));
}

void TopiaryToLabSceneLoader::OpenDoorAndLoadIntoLab() {
  if (loadRoutine) return;
  loadRoutine = GlobalCoroutineContainer::AddThread(C_OpenAndLoad(), this);
}

void TopiaryToLabSceneLoader::BeginFade() {
  const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance();
  if (!rooms) return;
  if (rooms->currentOutsideRoom && rooms->currentOutsideRoom->roomProperties) {
    // Starting from the current room's own light avoids a jump in colour on the first frame.
    // Without such a room the configured startColor is used.
    startColor = rooms->currentOutsideRoom->roomProperties->sceneLightColor;
  }
  rooms->AddPostProcessToStack(
      *this, kFadeName,
      [this](EnvironmentProperties& intProps, EnvironmentProperties& extProps) {
        EnvPostProcess(intProps, extProps);
      },
      kFadeOrder);
  addedPostProcess = true;
  // Restarts the fade from its first colour, which matters when LoadToLabScene is called again.
  lightLerp = 0.0f;
}

Routine TopiaryToLabSceneLoader::C_CloseAndLoad(Ref<TopiaryToLabSceneLoader> self, bool ownerless) {
  // The collider goes on before the door starts to slide, so the way back is not left to the
  // moving halves alone.
  backupCollider->SetActive(true);
  CloseDoorBehindPlayer();
  BeginFade();
  co_yield C_FadeAndLoad(self, ownerless, closeDoorTime);
}

Routine TopiaryToLabSceneLoader::C_OpenAndLoad() {
  GlobalCoroutineContainer::AddThread(C_MoveDoor(true, doorOpenTime), this);
  BeginFade();
  co_yield C_FadeAndLoad(this, false, doorOpenTime);
}

// Loads on the pass after lightLerp exceeds 1. With a fade time of 1 second and frames of 0.25 it
// reaches 1.0, which is not yet enough, then 1.25; that frame is yielded before the load, so the
// fade's end can be shown. Without a room manager nothing is tinted, but the count still runs and
// the load still happens.
Routine TopiaryToLabSceneLoader::C_FadeAndLoad(Ref<TopiaryToLabSceneLoader> self, bool ownerless,
                                               float fadeTime) {
  while (true) {
    // A routine that nothing owns outlives the loader; then it has nothing left to load.
    if (ownerless && !self) co_return;
    if (lightLerp > 1.0f) {
      loadAction->LoadMilestone();
      co_return;
    }
    lightLerp += Time::Delta() / fadeTime;
    co_yield Wait::NextFrame();
  }
}

void TopiaryToLabSceneLoader::EnvPostProcess(EnvironmentProperties& /*intProps*/,
                                             EnvironmentProperties& extProps) {
  extProps.sceneLightColor = Lerp(startColor, endColor, lightLerp);
}

}  // namespace vp
