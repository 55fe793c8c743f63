/*
 * Drives a brick wall through a small state machine polled each frame. The player coming near
 * starts a routine that switches the wall's objects on one a frame, and once it is done the
 * bricks' grabbed flags are counted until enough are out to free them all. Each brick latches its
 * own flag, so the manager only has to read it.
 */
#include "game/vehicles/mind/mind_wall.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/objects/hands/mind_hand_tool.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/globals/vp_globals.h"

namespace vp {

VP_DESCRIBE(Mind_WallBrick, Component) { VP_READOUT("grabbed", self.grabbed); }

void Mind_WallBrick::WhenWoken() { vp = GetSceneObject()->FindComponent<VPObject>(); }

void Mind_WallBrick::EveryFrame() {
  // The flag is never cleared here, so a brick that is let go again still counts as pulled.
  if (grabbed || !vp || !vp->isGrabbed) return;
  grabbed = true;
  if (vp->rb) vp->rb->SetKinematic(false);
}

VP_DESCRIBE(MirrorSequenceManager, Component) {
  VP_FIELDS(totem, wallTransform, wallProgressBlocker, leftMirror, rightMirror, curState);
  VP_OPERATIONS(SpawnWall, BreakWall);
}

void MirrorSequenceManager::WhenStarted() {
  // Inactive bricks are included because the wall may still be switched off at this point.
  bricks =
      wallTransform->GetSceneObject()->FindAllInChildren<Mind_WallBrick>(Search::IncludeInactive);
  if (leftMirror) leftMirror->GetSceneObject()->SetActive(false);
  if (rightMirror) rightMirror->GetSceneObject()->SetActive(false);
}

void MirrorSequenceManager::EveryFrame() {
  if (totem && totem->isGrabbed && totem->rb) totem->rb->SetKinematic(false);
  switch (curState) {
    case state::start:
      if (!spawnWall && VPGlobals::GetPlayerGlobals() &&
          Distance(VPGlobals::GetPlayerRoot()->GetPosition(), wallTransform->GetPosition()) <
              kSpawnDistance) {
        SpawnWall();
      }
      break;
    case state::wall:
      // Ten grabbed bricks leave the wall standing; the eleventh breaks it.
      if (std::ranges::count_if(bricks, [](const Ref<Mind_WallBrick>& brick) {
            return brick && brick->grabbed;
          }) > kBricksToBreak) {
        BreakWall();
      }
      break;
    case state::door:
    case state::interior:
      break;
  }
}

void MirrorSequenceManager::SpawnWall() {
  GlobalCoroutineContainer::AddThread(TurnOnBricks(), this);
}

Routine MirrorSequenceManager::TurnOnBricks() {
  // curState stays at start until the last object is on, so this flag keeps EveryFrame from
  // spawning again meanwhile.
  spawnWall = true;
  wallTransform->GetSceneObject()->SetActive(true);
  std::vector<Ref<Transform>> all{wallTransform};
  // Goes by index because push_back can move the vector's storage. Parents come before their
  // children: a wall with children A and B, where A holds C, is lit as wall, A, B, C.
  for (size_t i = 0; i < all.size(); ++i) {
    for (const Ref<Transform>& child : all[i]->GetChildren()) all.push_back(child);
  }
  for (const Ref<Transform>& each : all) {
    if (each) each->GetSceneObject()->SetActive(true);
    co_yield Wait::NextFrame();
  }
  curState = state::wall;
}

void MirrorSequenceManager::BreakWall() {
  for (const Ref<Mind_WallBrick>& brick : bricks) {
    const Ref<VPObject> object =
        brick ? brick->GetSceneObject()->FindComponent<VPObject>() : nullptr;
    if (object && object->rb) object->rb->SetKinematic(false);
  }
  if (wallProgressBlocker) wallProgressBlocker->SetEnabled(false);
  curState = state::door;
}

VP_DESCRIBE(Mind_Boss, Component) {}

}  // namespace vp
