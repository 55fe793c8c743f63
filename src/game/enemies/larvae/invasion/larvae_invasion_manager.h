#pragma once

#include "engine/scene/component.h"

namespace vp {

class InteriorLarvaeBrain;
class LarvaeBody;
class LarvaeStoragePot;
struct LarvaeArenaStats;

/// Lets larvae that got into the mech appear inside it as invaders, and locks the mech down when
/// too many have gathered.
class LarvaeInvasionManager final : public Component {
 public:
  /// The larvae of the interior, taken in this order; invaders and potted larvae share them.
  std::vector<Ref<InteriorLarvaeBrain>> larvaePool;
  bool invaderSpawningEnabled = true;
  bool isLockedDown = false;

  /// By an outside larva that is about to die having got in; with priority when the shop-vac
  /// sucked it in.
  void ExecuteInvasionConsequences(bool prioritySpawnInterior, Ref<LarvaeBody> triggeringInvader);
  /// A larva inside the mech was put into a storage pot, or taken out of one.
  void MarkInvaderLarvaeAsCaptured(Ref<InteriorLarvaeBrain> brain);
  void MarkCapturedLarvaeAsInvader(Ref<InteriorLarvaeBrain> brain);
  /// A saved pot's larva back in its pot, from the pool; with none left, a warning and nothing.
  void SpawnSavedLarvaeInPot(Ref<LarvaeStoragePot> pot, const LarvaeArenaStats& stats);
  /// Pooled larvae that sit in a storage pot, in the order they went in.
  const std::vector<Ref<InteriorLarvaeBrain>>& GetCapturedArenaLarvae() const {
    return capturedArenaLarvae;
  }

 private:
  VP_DESCRIBED(LarvaeInvasionManager);

  /// The first pooled larva that is not out, or is out and defeated (reset first); none when all
  /// are in use.
  Ref<InteriorLarvaeBrain> TakeLarvaeFromPool();

  std::vector<Ref<InteriorLarvaeBrain>> capturedArenaLarvae;
};

}  // namespace vp
