#pragma once

#include "engine/scene/component.h"

namespace vp {

/// The red and green lights of the discipline round.
class LarvaeArenaStoplight final : public Component {
 public:
  enum class State { AllOff = 0, StopOn = 1, GoOn = 2 };

  /// Throws on a value that is no state.
  void SetState(State newState);
  State GetState() const { return state; }

 private:
  VP_DESCRIBED(LarvaeArenaStoplight);

  void WhenWoken() override { SetState(State::AllOff); }

  Ref<SceneObject> stopOffMesh, stopOnMesh, goOffMesh, goOnMesh;
  State state = State::AllOff;
};
VP_ENUM(LarvaeArenaStoplight::State, AllOff, StopOn, GoOn);

}  // namespace vp
