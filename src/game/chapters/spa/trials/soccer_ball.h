#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace vp {

class WheelerSculpture;

/// Marks the stadium's soccer ball, which Wheelers chase and count as an important hit.
class SoccerBall final : public Component {
 private:
  VP_DESCRIBED(SoccerBall);
};

/// Points the stadium's Wheelers at the mech.
class SoccerballGameManager final : public Component {
 public:
  void SetSculpturesAggro();
  /// The mech's eye centre; empty without a mech.
  Ref<SceneObject> playerTarget() const;

 private:
  VP_DESCRIBED(SoccerballGameManager);

  std::vector<Ref<WheelerSculpture>> sculptures;
};

}  // namespace vp
