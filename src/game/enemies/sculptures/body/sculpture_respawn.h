#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace vp {

class EnemyEncounterGroup;
class VPSculptureEnemyBase;

/// Makes a newer sculpture enemy of a kind anew after a reset, where the old one stood, and puts
/// it in the old one's place in the encounter.
class SculptureRespawn final : public Component {
 public:
  enum class Sculpture { Wheeler, Dog, Tresk };

  Event<Ref<VPSculptureEnemyBase>> sculptReset;

  void InstantiateSculpture(Sculpture whichSculptureToSpawn);
  Ref<VPSculptureEnemyBase> GetCurrent(Sculpture kind) const;

 private:
  VP_DESCRIBED(SculptureRespawn);

  static constexpr float kReregisterDelay = 0.1f;  // seconds; respawns within it share one

  Routine HasResetDoOnce();

  Ref<EnemyEncounterGroup> enemyGroup;
  std::vector<Ref<SceneObject>> sculpturePrefab;  // one template a kind
  std::vector<Ref<VPSculptureEnemyBase>> currSculptures;
  bool hasReset = false;
};
VP_ENUM(SculptureRespawn::Sculpture, Wheeler, Dog, Tresk);

}  // namespace vp
