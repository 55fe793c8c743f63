#pragma once

#include "engine/scene/component.h"
#include "engine/scene/layers.h"

namespace vp {

/// Passes on the footfalls of an animated walker.
class FootPlacementStateListener final : public Component {
 public:
  bool RightFootIsDown() const { return _rightFootIsDown; }
  bool LeftFootIsDown() const { return _leftFootIsDown; }

  /// The listeners are as for `Event::Add`.
  template <class Owner, class Down, class Up>
  void SubscribeToFootEvents(Owner& owner, Down onFootDown, Up onFootUp, bool isLeftFoot) {
    (isLeftFoot ? _onLeftFootDown : _onRightFootDown).Add(owner, onFootDown);
    (isLeftFoot ? _onLeftFootUp : _onRightFootUp).Add(owner, onFootUp);
  }

  /// For animation events: they tell the listeners every time, and leave the state alone.
  void OnRightFootDown() { _onRightFootDown.Raise(); }
  void OnRightFootUp() { _onRightFootUp.Raise(); }
  void OnLeftFootDown() { _onLeftFootDown.Raise(); }
  void OnLeftFootUp() { _onLeftFootUp.Raise(); }

  /// They tell the listeners of a change, before it is stored.
  void SetRightFootState(bool isDown);
  void SetLeftFootState(bool isDown);

 private:
  VP_DESCRIBED(FootPlacementStateListener);

  bool _rightFootIsDown = false;
  bool _leftFootIsDown = false;
  Event<> _onRightFootDown;
  Event<> _onRightFootUp;
  Event<> _onLeftFootDown;
  Event<> _onLeftFootUp;
};

/// Cranks a foot's goal through its step, and measures the ground below it.
class FootIkHeightDriver final : public Component {
 public:
  void UpdateFoot();
  /// Metres from the walker's root down to the ground last found under the foot, -1..0.
  float GetGroundOffset() const { return groundOffset; }

 private:
  VP_DESCRIBED(FootIkHeightDriver);

  void WhenWoken() override;

  Ref<Transform> _stepAxis;
  Ref<Transform> _footGoal;
  Ref<Transform> _controllerRoot;
  float _stepCycle = 1.0f;  // seconds
  // Kept for content; nothing reads them.
  Ref<FootIkHeightDriver> _partnerFoot;
  Ref<Transform> _foot;
  Ref<Transform> _animationRoot;
  float _groundStart = 0.0f;
  float _groundEnd = 0.0f;
  float _maxFootHeight = 0.0f;

  float _currentCycleTime = 0.0f;
  LayerMask _layerMask;
  float groundOffset = 0.0f;
};

}  // namespace vp
