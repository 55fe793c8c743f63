#pragma once

#include "engine/scene/component.h"
#include "game/core/math/vp_transform.h"

namespace vp {

/// Makes its object behave as a child of a transform that is not its parent, scale aside.
class TransformChildingEmulator final : public Component {
 public:
  /// Bits. `FixedUpdate` has none, and so selects nothing.
  enum class FollowPhase { FixedUpdate = 0, Update = 2, LateUpdate = 4 };

  VPTransform localTransform;  ///< Relative to the fake parent.
  FollowPhase followPhases = FollowPhase::LateUpdate;
  bool followParentActiveness = true;  ///< Takes full effect only if set before the wake.

  /// Without one, the object is left alone.
  Ref<Transform> GetFakeParent() const { return _fakeParent; }
  void SetParent(Ref<Transform> newParent, bool worldPositionStays);
  /// Whether the object wants to be active while its fake parent is.
  bool GetLocalActiveSelf() const { return localActiveSelf; }
  void SetLocalActiveSelf(bool shouldBeActive);
  void CalculateShouldBeActive();
  void UpdateToParent();

 private:
  VP_DESCRIBED(TransformChildingEmulator);

  void WhenWoken() override;
  void WhenEnabled() override { CalculateShouldBeActive(); }
  void EveryFrame() override { FollowIn(FollowPhase::Update); }
  void AfterFrame() override { FollowIn(FollowPhase::LateUpdate); }
  void WhenDestroyed() override { checkActiveLoop.StopIfActive(); }
  void FollowIn(FollowPhase phase);
  Routine CheckActivityLoop();

  Ref<Transform> _fakeParent;
  bool localActiveSelf = true;
  RoutineHandle checkActiveLoop;
};
VP_ENUM(TransformChildingEmulator::FollowPhase, FixedUpdate, Update, LateUpdate);

}  // namespace vp
