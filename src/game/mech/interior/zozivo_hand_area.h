#pragma once

#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

class BoxCollider;

/// A vent whose blinds Zozivo's hands push, or a fan that chops them.
class ZozivoHandArea final : public Component {
 public:
  bool isForVent = true;

  bool IsHandInArea(Vec3 position) const;
  /// Turns the blinds by one frame's worth for each hand that is inside.
  void CheckIfHandInVentArea(Vec3 left, Vec3 right);

 private:
  VP_DESCRIBED(ZozivoHandArea);

  void MoveAllBlinds(Vec3 hand);

  Ref<BoxCollider> box;
  std::vector<Ref<Transform>> blinds;
  float minRotation = -15.0f;  // degrees about x
  float maxRotation = 45.0f;
  float speed = 2.0f;  // degrees a frame, for each metre from the starting point
  Ref<Transform> startingPoint;
};

}  // namespace vp
