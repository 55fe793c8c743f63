#pragma once

#include "engine/math/color.h"
#include "engine/scene/component.h"

namespace vp {

class Material;
class ObjectButtonReal;
class PunchCollider;
class Renderer;

/// Lights a call button for a while after each press or punch.
class ElevatorButton final : public Component {
 private:
  VP_DESCRIBED(ElevatorButton);

  static constexpr float _lightOnTime = 2.0f;

  void WhenWoken() override;
  void OnPressed();
  Routine C_Light();
  void SetEmissive(Color color);

  // Either may be absent.
  Ref<PunchCollider> _punch;
  Ref<ObjectButtonReal> _button;

  Ref<Renderer> _renderer;
  Color _onEmissive = Color::White();
  Color _offEmissive = Color::Black();
  float _lightOnTimer = 0.0f;
  Ref<Material> _materialInstance;
  RoutineHandle _lightRoutine;
};

}  // namespace vp
