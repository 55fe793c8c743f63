#pragma once

#include "engine/scene/component.h"

namespace vp {

class CrabDoorController;
class EnemyTopiarySnailBrain;
class TopiaryELEnabler;
class VPSceneRoot;
class VPSpawnPoint;
class WaltzGateController;
class WaltzSequence;
struct TopiarySceneSaveData;

/// The topiary garden's hub: puts the garden into the state that its saved flags describe.
class TopiarySceneController final : public Component {
 public:
  /// Applies a restored record: the crab door, the gates and the snail, and the waltz's visits.
  void HandleLoad(const TopiarySceneSaveData& d);
  /// Kept for scene events; the snail's death is recorded by the save manager.
  void SaveSnail() {}

  Ref<EnemyTopiarySnailBrain> GetSnail() const { return snail; }

 private:
  VP_DESCRIBED(TopiarySceneController);

  void KillSnailAndOpenGates();

  Ref<CrabDoorController> crabDoor;
  Ref<WaltzGateController> gateController;
  Ref<EnemyTopiarySnailBrain> snail;
  Ref<WaltzSequence> waltz;
  Ref<VPSpawnPoint> postCrabDoorSpawn;
  Ref<VPSceneRoot> sceneRoot;
  /// Switches the root object of Vazer and Vurara.
  Ref<TopiaryELEnabler> vazerVuraraEnabler;
  Ref<SceneObject> crabEnemiesRoot;
};

}  // namespace vp
