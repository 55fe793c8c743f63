#pragma once

#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

class RigidBody;
class RotateObject;

/// Spins Razoze's propeller faster and swells it while she flies fast.
class RazozePropellerManager final : public Component {
 public:
  enum class Leafs { Back = 0, Left = 1, Right = 2 };
  enum class LeafPos { Def = 0, Up = 1, HighUp = 2, Mid = 3, Low = 4, RLow = 5 };

  Ref<RigidBody> rb;
  Ref<RotateObject> rotateObject;
  Vec3 maxSpeed = Vec3::Up() * 1500.0f;  ///< degrees per second, while fast
  Vec3 minSpeed = Vec3::Up() * 500.0f;   ///< degrees per second, otherwise
  Vec3 maxScale{1.5f, 1.5f, 1.5f};
  std::vector<Ref<Transform>> leafs;  ///< Read by nothing.

  /// Has no effect.
  void ChangeLeafMood(LeafPos /*pos*/) {}

 private:
  VP_DESCRIBED(RazozePropellerManager);

  void AfterFrame() override;
};
VP_ENUM(RazozePropellerManager::Leafs, Back, Left, Right);
VP_ENUM(RazozePropellerManager::LeafPos, Def, Up, HighUp, Mid, Low, RLow);

}  // namespace vp
