#pragma once

#include "engine/base/enum.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"

namespace vp {

class ZozivoGooStealingSequence;

/// The battery room's vacuum hologram, which Zozivo shows while he explains the hacked shop-vac.
/// While on it spins, grows to the size the sequence asks for and drifts to a point between
/// Zozivo's eye and the player's head.
class ZozivoHologramObject final : public Component {
 public:
  enum class Status { FullyOff = 0, TurningOn = 1, FullyOn = 2, TurningOff = 3 };

  /// The share per second by which the size and the position close on their targets.
  static constexpr float kFollowRate = 0.5f;

  void TurnOn(Ref<ZozivoGooStealingSequence> gooStealingSequence);
  void TurnOff();

  Status GetStatus() const { return _currentStatus; }
  float GetCurrentScaleFactor() const { return _currentScaleFactor; }

 private:
  VP_DESCRIBED(ZozivoHologramObject);

  void WhenStarted() override;
  void EveryFrame() override;

  Routine C_TurnOn();
  Routine C_TurnOff();

  /// Seconds.
  float _turnOnDuration = 2.0f;
  float _turnOffDuration = 2.0f;
  Ref<Transform> _visualsParent;
  /// 0..1, a share of the top speed.
  float _rotationNormalizedSpeedDegreesPerSecond = 0.0f;
  /// Degrees a second.
  float _rotationMaxSpeed = 20.0f;
  Status _currentStatus = Status::FullyOff;
  float _currentScaleFactor = 0.0f;
  float _targetScaleFactor = 0.0f;
  Vec3 _targetPosition;
  Ref<ZozivoGooStealingSequence> _zozivoGooStealingSequence;
  RoutineHandle turnRoutine;
};
VP_ENUM(ZozivoHologramObject::Status, FullyOff, TurningOn, FullyOn, TurningOff);

}  // namespace vp
