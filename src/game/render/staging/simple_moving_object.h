#pragma once

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/event.h"

namespace vp {

/// Slides its object to a target, which may move meanwhile. Every move starts from where the object
/// woke.
class SimpleMovingObject final : public Component {
 public:
  Ref<Transform> target;
  float travelTime = 1.0f;
  Event<> OnStartMove;
  Event<> OnFinishMove;

  RoutineHandle MoveToTarget();
  void MoveToTargetOvelEvent() { MoveToTarget(); }

 private:
  VP_DESCRIBED(SimpleMovingObject);

  void WhenWoken() override;

  Routine C_MoveToTarget();

  Vec3 startPos;
};

}  // namespace vp
