#pragma once

#include "game/enemies/larvae/spawners/infested_larvae_spawner_base.h"

namespace vp {

class VPObject;

/// Larvae hidden in one grabbable object: a crate, a sculpture.
class InfestedLarvaeSpawner final : public InfestedLarvaeSpawnerBase {
 public:
  Ref<VPObject> vpObject;

  void ExecuteReset(ResetReason reason) override;

 protected:
  Ref<Transform> GetInfestedCenter() const override;
  std::string GetInfestedName() const override;
  void InfestLarvae(EnemyLarvaeBrain& larva) override;
  bool IsLarvaeInfestingOurObject(const EnemyLarvaeBrain& larva) const override;
  /// One larva knocked out brings all the others out with it.
  void OnLarvaeEjectedByOutsideForce(LarvaeBody& larva, IInfestable& infestable,
                                     bool wasEvictedRudely) override;

 private:
  VP_DESCRIBED(InfestedLarvaeSpawner);

  void WhenStarted() override;
};

}  // namespace vp
