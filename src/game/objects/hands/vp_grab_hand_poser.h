#pragma once

#include "engine/scene/component.h"

namespace vp {

struct RayHit;

/// Lays the finger targets of a hand model on the surface that it grips. A finger that finds
/// nothing stays where it is.
class VPGrabHandPoser final : public Component {
 public:
  void LockHandToObject(const RayHit& hit);
  /// The same with half the reach.
  void UpdateGrip();

 private:
  VP_DESCRIBED(VPGrabHandPoser);

  void CastFingers(float reach);

  std::vector<Ref<Transform>> _fingerCastOrigins;
  std::vector<Ref<Transform>> _fingerTargets;
};

}  // namespace vp
