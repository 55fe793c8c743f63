/*
 * Gives each light an off mesh and an on mesh, of which SetState leaves exactly one active; no
 * state lights both lamps.
 */
#include "game/enemies/larvae/arena/props/larvae_arena_stoplight.h"

#include "engine/scene/prelude.h"

namespace vp {
namespace {

// Leaves an object alone when its own flag already matches, so repeating a state switches nothing.
void SetActiveIfChanged(const Ref<SceneObject>& object, bool active) {
  if (object->IsActiveSelf() != active) object->SetActive(active);
}

}  // namespace

VP_DESCRIBE(LarvaeArenaStoplight, Component) {
  VP_FIELDS(stopOffMesh, stopOnMesh, goOffMesh, goOnMesh);
  VP_OPERATIONS(SetState);
  VP_READOUT("state", self.state);
}

void LarvaeArenaStoplight::SetState(State newState) {
  bool stopOn = false;
  bool goOn = false;
  switch (newState) {
    case State::AllOff:
      break;
    case State::StopOn:
      stopOn = true;
      break;
    case State::GoOn:
      goOn = true;
      break;
    default:
      Fail("{}: {} is no stoplight state", GetSceneObject()->GetPath(), static_cast<int>(newState));
  }
  // Reached only by a valid state, so a bad value throws with the old state and meshes intact.
  state = newState;
  SetActiveIfChanged(stopOffMesh, !stopOn);
  SetActiveIfChanged(stopOnMesh, stopOn);
  SetActiveIfChanged(goOffMesh, !goOn);
  SetActiveIfChanged(goOnMesh, goOn);
}

}  // namespace vp
