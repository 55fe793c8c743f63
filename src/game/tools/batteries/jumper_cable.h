#pragma once

#include "engine/scene/component.h"

namespace vp {

class AlligatorClip;
class Battery;
class SplineShaderRope;

/// Two clips and the rope between them, which shows where the current flows.
class JumperCable final : public Component {
 public:
  enum class CableState { AtoB = 0, BtoA = 1, Off = 2, Overload = 3 };

  Ref<AlligatorClip> clipA, clipB;

  Ref<AlligatorClip> TryGetOtherClip(Ref<AlligatorClip> clip) const;
  Ref<Battery> TryGetOtherBatteryForClip(Ref<AlligatorClip> clip) const;
  /// It stretches further for each clip in a hand.
  float GetMaxClipDistance() const;
  float GetClipDistance() const;
  CableState GetState() const { return currentState; }
  void SetState(CableState newState, bool force = false);

 private:
  VP_DESCRIBED(JumperCable);

  void WhenWoken() override;
  void WhenStarted() override { SetState(CableState::Off, true); }
  void EveryFrame() override;
  void CheckDistance() const;

  Ref<SplineShaderRope> splineRope;
  CableState currentState = CableState::Off;
};
VP_ENUM(JumperCable::CableState, AtoB, BtoA, Off, Overload);

}  // namespace vp
