/*
 * Stops an unfinished teleport and gives the mesh pivot back its scale and visibility.
 */
#include "game/characters/district/teleport_guard.h"

#include "engine/scene/prelude.h"

namespace vp {

void TeleportGuard::StopRunning(Transform& meshPivot) {
  // Stored ahead of the early return, so that the first call records the scale before a teleport
  // has shrunk it.
  if (!pivotScale) pivotScale = meshPivot.GetLocalScale();
  if (!running.IsActive()) return;
  running.Stop();
  meshPivot.SetLocalScale(*pivotScale);
  meshPivot.GetSceneObject()->SetActive(true);
}

}  // namespace vp
