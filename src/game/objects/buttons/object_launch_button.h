#pragma once

#include "engine/scene/component.h"

namespace vp {

class BallLaunch;
class ObjectButtonReal;
class VPObject;

/// Fires a ball from each of a row of launchers, reusing those that lie still. The key J does too.
class ObjectLaunchButton final : public Component {
 public:
  std::vector<Ref<VPObject>> projectiles;

  /// Volleys may overlap.
  void OjectLaunch();

 private:
  VP_DESCRIBED(ObjectLaunchButton);

  void WhenEnabled() override;
  void WhenDisabled() override;
  void EveryFrame() override;
  Routine C_Volley();
  /// Leaves `projIter` on the ball, which is a new one when none is free.
  Ref<VPObject> PickBall();
  void AdvanceBall() { projIter = (projIter + 1) % projectiles.size(); }

  Ref<ObjectButtonReal> button;
  std::vector<Ref<BallLaunch>> launchers;
  Ref<VPObject> ballTemplate;
  size_t projIter = 0;
};

}  // namespace vp
