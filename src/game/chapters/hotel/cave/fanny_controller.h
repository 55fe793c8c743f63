#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/component.h"

namespace vp {

class Animator;
class MaterialGroup;
class Renderer;

/// Zodida's fanny pack as the head acolyte hands it over: it unclasps, flies to just in front of
/// and below the mech's eye, reclasps and fades away.
class FannyController final : public Component {
 public:
  enum class FannyState { Walking = 0, Reclasp = 1, Unclasp = 2, None = 3 };

  void SetAnimation(FannyState state);
  /// Called with true once the pack has arrived.
  void MoveFannyNow(std::function<void(bool)> TaskFinished = {});
  void FadeOutNow(float seconds);

  FannyState GetState() const { return currState; }

  Ref<Animator> animator;
  Ref<Transform> startPoint;
  float timeMove = 3.0f;  // seconds
  std::vector<Ref<Renderer>> renderersToChange;

 private:
  VP_DESCRIBED(FannyController);

  void WhenWoken() override;
  void WhenDestroyed() override;
  Routine MoveFanny(std::function<void(bool)> TaskFinished);
  Routine ColorLerp(float seconds);

  FannyState currState = FannyState::None;
  std::shared_ptr<MaterialGroup> materialGroup;
};
VP_ENUM(FannyController::FannyState, Walking, Reclasp, Unclasp, None);

}  // namespace vp
