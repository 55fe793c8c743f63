/*
 * Turns a button press or a punch into a timed glow. Both events reach one handler, which refills
 * a countdown and starts a routine if none is running. That routine sets the lit colour, counts
 * down frame by frame and sets the unlit colour again.
 */
#include "game/rooms/elevators/elevator_button.h"

#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/objects/buttons/object_button_real.h"
#include "game/render/materials/vp_material_manager_extensions.h"
#include "game/shell/globals/vp_global_constants.h"
#include "game/tools/plug_gun/punch_collider.h"

namespace vp {

VP_DESCRIBE(ElevatorButton, Component) {
  VP_FIELDS(_punch, _button, _renderer, _onEmissive, _offEmissive);
}

void ElevatorButton::WhenWoken() {
  if (_button) _button->OnButtonPress.Add(*this, &ElevatorButton::OnPressed);
  if (_punch) _punch->onGloveCollisionAction.Add(*this, &ElevatorButton::OnPressed);
  // SetEmissive writes to this instance, so it has to be assigned before the first call.
  _materialInstance = VPMaterialManagerExtensions::AssignMaterialInstance(_renderer);
  SetEmissive(_offEmissive);
}

void ElevatorButton::OnPressed() {
  // A press during the glow only refills the countdown: with 0.5 s left, it goes back to 2 s.
  _lightOnTimer = _lightOnTime;
  if (!_lightRoutine.IsActive())
    _lightRoutine = GlobalCoroutineContainer::AddThread(C_Light(), this);
}

Routine ElevatorButton::C_Light() {
  SetEmissive(_onEmissive);
  while (_lightOnTimer > 0.0f) {
    co_yield Wait::NextFrame();
    _lightOnTimer -= Time::Delta();
  }
  SetEmissive(_offEmissive);
  _lightRoutine = nullptr;
}

void ElevatorButton::SetEmissive(Color color) {
  VPMaterialManagerExtensions::SetSharedColor(_materialInstance, VPGlobalConstants::emissivePropId,
                                              color);
}

}  // namespace vp
