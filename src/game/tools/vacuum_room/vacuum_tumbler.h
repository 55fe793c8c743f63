#pragma once

#include <array>
#include <memory>

#include "engine/math/curve.h"
#include "engine/scene/component.h"

namespace vp {

class Battery;
class ParticleFXInstance;
class RotateObject;
class VPAudioEvent;
class VacuumValve;

/// The grinding drum. One cycle destroys everything on the valve's list, one object at a time.
class VacuumTumbler final : public Component {
 public:
  Ref<VacuumValve> vacuumValve;
  Event<> OnTumblerStart;
  Event<> OnTumblerStop;

  /// Ignored during a cycle.
  void StartTumbler();
  bool IsGrinding() const { return _grinding; }
  void TurnOnGrinderAudio();
  void TurnOffGrinderAudio();

 private:
  VP_DESCRIBED(VacuumTumbler);

  void WhenStarted() override;
  void InitializeVacuumedBatteriesFromSaveState();
  void ShowTeeth(bool show);
  void BumpObjects();
  void GrindLastObject();
  /// `level` is 0..1; `idleEmission` is the wind's at level 0.
  void Drive(float level, float idleEmission);
  Routine C_Grind();
  Routine C_ScaleTeeth(bool comingIn);
  Routine C_Spin(bool up);
  Routine C_TurnOnAudio();
  Routine C_TurnOffAudio();

  float tumblerBumpForce = 1.0f;
  Ref<RotateObject> _tumblerRotator;
  Ref<SceneObject> finColliderRoot;
  Ref<SceneObject> teethObjectRoot;
  float largeTeethScale = 1.5f;
  float teethScaleTime = 0.25f;  // seconds
  std::vector<Ref<RotateObject>> ClockwiseRotatingTeeth;
  std::vector<Ref<RotateObject>> CounterClockwiseRotatingTeeth;
  Ref<VPAudioEvent> _sfx_grinderStartSound, _sfx_grinderLoopSound, _sfx_grinderEndSound;
  std::vector<Ref<Battery>> _savedBatteryObjects;  // in the order of the save
  Curve StateChangeCurve;
  float StateChangeDuration = 0.0f;  // seconds to spin up or down
  float tumbleSpeed = 20.0f;         // degrees per second

  bool _grinding = false;
  std::array<std::shared_ptr<ParticleFXInstance>, 2> windRings;
  // Each stays set after its end, until the other direction clears it.
  RoutineHandle _currentTurnOnGrinderAudioRoutine;
  RoutineHandle _currentTurnOffGrinderAudioRoutine;
};

}  // namespace vp
