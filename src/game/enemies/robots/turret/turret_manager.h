#pragma once

#include "engine/scene/component.h"

namespace vp {

class OwlTurretBrain;

/// Knows every enabled owl turret of the player scene, gives one of them its look at the world each
/// frame, and tells listeners when a turret's blast hurts the mech or a turret dies.
class TurretManager final : public Component {
 public:
  Event<OwlTurretBrain&> onTurretHitMech;
  Event<OwlTurretBrain&> onTurretKilled;

  /// The player globals' manager; empty without them.
  static Ref<TurretManager> I();

  void AddActiveTurret(OwlTurretBrain& turret);
  void RemoveActiveTurret(OwlTurretBrain& turret);
  int GetActiveTurretCount() const { return static_cast<int>(_activeTurrets.size()); }
  const std::vector<Ref<OwlTurretBrain>>& GetActiveTurrets() const { return _activeTurrets; }

  void NotifyTurretHitMech(OwlTurretBrain& turret) { onTurretHitMech.Raise(turret); }
  void NotifyTurretKilled(OwlTurretBrain& turret) { onTurretKilled.Raise(turret); }
  /// Every turret that is not defeated dies.
  void KillAllActiveTurrets();

 private:
  VP_DESCRIBED(TurretManager);

  void EveryFrame() override;

  std::vector<Ref<OwlTurretBrain>> _activeTurrets;  ///< In the order in which they were enabled.
  int tickIdx = 0;
};

}  // namespace vp
