#pragma once

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

class Animator;

/// Makes a lever that physics moves look hinged: only its turn about one axis is kept.
class ArcPositionConstraint final : public Component {
 private:
  VP_DESCRIBED(ArcPositionConstraint);

  void EveryPhysicsStep() override { Constrain(); }
  void AfterFrame() override { Constrain(); }

  void Constrain();

  Vec3 _rotAxis;  // both are local
  Vec3 _initialLeverUpAxis;
  Ref<Transform> _lever;
};

/// Keeps a sky or a backdrop centred on the mech, or on the pilotable headset.
class SkyFollowMech final : public Component {
 private:
  VP_DESCRIBED(SkyFollowMech);

  void EveryFrame() override;

  bool useHeadsetInstead = false;
};

/// Tells an animator whether the mech stands in this trigger.
class BoatAnimation final : public Component {
 private:
  VP_DESCRIBED(BoatAnimation);

  void WhenTriggerEntered(Collider& other) override { Report(other, true); }
  void WhenTriggerExited(Collider& other) override { Report(other, false); }

  void Report(const Collider& other, bool isInside);

  Ref<Animator> animator;
};

}  // namespace vp
