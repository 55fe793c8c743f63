#pragma once

#include "engine/scene/component.h"

namespace vp {

class InteriorLarvaeBrain;
class LarvaeBody;

/// Lets larvae that got into the mech appear inside it as invaders, and locks the mech down when
/// too many have gathered.
class LarvaeInvasionManager final : public Component {
 public:
  bool invaderSpawningEnabled = true;
  bool isLockedDown = false;

  /// By an outside larva that is about to die having got in; with priority when the shop-vac
  /// sucked it in.
  void ExecuteInvasionConsequences(bool prioritySpawnInterior, Ref<LarvaeBody> triggeringInvader);
  /// A larva inside the mech was put into a storage pot, or taken out of one.
  void MarkInvaderLarvaeAsCaptured(Ref<InteriorLarvaeBrain> brain);
  void MarkCapturedLarvaeAsInvader(Ref<InteriorLarvaeBrain> brain);

 private:
  VP_DESCRIBED(LarvaeInvasionManager);
};

}  // namespace vp
