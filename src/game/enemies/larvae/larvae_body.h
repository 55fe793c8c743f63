#pragma once

#include "engine/scene/component.h"

namespace vp {

class IInfestable;
class VPObject;

/// The body of a larva, as the objects and tools that it burrows into know it.
// TODO(larvae): derive from VPEnemy and build the creature: its body tasks, brain and pool.
class LarvaeBody : public Component {
 public:
  /// What it is inside of, if anything.
  Ref<IInfestable> infestedThing;

  /// Enabled, open to larvae, and not the ground that the mech stands on.
  static bool IsObjectValidInfestable(Ref<VPObject> object);

  /// Leaves its host, and tells the host so.
  void ExitInfest(bool isRudeEviction);

 private:
  VP_DESCRIBED(LarvaeBody);
};

}  // namespace vp
