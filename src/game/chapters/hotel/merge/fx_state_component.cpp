/*
 * Gives a set of renderers one status colour, steady or flashing, by writing it to material copies
 * of their own. Enabling makes the copies and applies the current state to them; disabling
 * destroys them, so SetColor() passes over a renderer without a copy. SetState() picks colour and
 * sound from lists indexed by the state's number and decides whether C_Flash() runs. That routine
 * repaints through SetColor() each frame until its flag is cleared.
 */
#include "game/chapters/hotel/merge/fx_state_component.h"

#include "engine/audio/audio_clip.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "engine/scene/time.h"
#include "game/audio/vp_audio_data.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/render/materials/vp_material_manager_extensions.h"

namespace vp {

VP_DESCRIBE(FxStateComponent::Rend) { VP_FIELDS(Renderer, OverrideEmissive, OverrideVertex); }

VP_DESCRIBE(FxStateComponent, Component) {
  VP_FIELDS(_panelRenderers, _flashFreq, _offWhileStateOff, _stateColors, _event, _stateSfx,
            _flashAmplitude, _offColor);
  VP_OPERATION_AS("SetState",
                  [](FxStateComponent& light, FxStateComponent::State state, bool shouldFlash,
                     bool force) { light.SetState(state, shouldFlash, force); });
  VP_READOUT("state", EnumName(self.GetState()));
}

namespace {

const PropertyId kEmissive("_Emissive");
const PropertyId kOverrideVertexColor("_OverrideVertexColor");
const PropertyId kOverrideVertexColorWeight("_OverrideVertexColorWeight");

}  // namespace

void FxStateComponent::WhenEnabled() {
  for (Rend& rend : _panelRenderers) {
    if (rend.Renderer)
      rend.Mat = VPMaterialManagerExtensions::AssignMaterialInstance(rend.Renderer);
  }
  // Forced, because the state is the same but the copies are new and don't carry its colour yet.
  // Flashing isn't resumed, and the state's sound, if it has one, plays too.
  SetState(_currentState, false, true);
}

void FxStateComponent::WhenDisabled() {
  for (Rend& rend : _panelRenderers) {
    if (!rend.Mat) continue;
    // The renderer lets go of the copy first: enabled again, as its room is shown again, it is
    // given a new one, where it kept the destroyed copy and was drawn with no material of its own.
    if (rend.Renderer) VPMaterialManagerExtensions::RevertToBaseMaterial(rend.Renderer);
    Destroy(std::exchange(rend.Mat, nullptr));
  }
}

void FxStateComponent::SetColor(Color color) {
  _shownColor = color;
  for (const Rend& rend : _panelRenderers) {
    if (!rend.Mat) continue;
    if (rend.OverrideEmissive)
      VPMaterialManagerExtensions::SetSharedColor(rend.Mat, kEmissive, color);
    if (rend.OverrideVertex) {
      VPMaterialManagerExtensions::SetSharedColor(rend.Mat, kOverrideVertexColor, color);
      VPMaterialManagerExtensions::SetSharedFloat(rend.Mat, kOverrideVertexColorWeight, 1.0f);
    }
  }
}

void FxStateComponent::SetState(State state, bool shouldFlash, bool force) {
  if (state != _currentState || force) {
    const auto index = static_cast<size_t>(state);
    _currentColor = index < _stateColors.size() ? _stateColors[index] : _offColor;
    SetColor(_currentColor);
    if (_event && index < _stateSfx.size() && _stateSfx[index]) {
      _event->GetData().clipData = std::make_shared<VPAudioClip>(_stateSfx[index]);
      _event->PlayOnSelf();
    }
    _currentState = state;
    for (const Ref<SceneObject>& shown : _offWhileStateOff) {
      if (shown) shown->SetActive(state != State::Off);
    }
  }
  // Clearing the flag is enough to end a flash: the routine tests it before it paints again, so a
  // steady colour set above isn't painted over.
  _shouldFlash = shouldFlash;
  if (shouldFlash) {
    _flashRoutine.StopIfActive();
    _flashRoutine = GlobalCoroutineContainer::AddThread(C_Flash(), this);
  }
}

Routine FxStateComponent::C_Flash() {
  while (_shouldFlash) {
    // An amplitude of 0.5 keeps t between 0.25 and 0.75; 1 swings it all the way between the off
    // colour and the full one. The phase comes from the clock, so a restarted flash carries on
    // without a jump.
    const float t = (_flashAmplitude * Math::Sin(_flashFreq * Time::Now()) + 1.0f) * 0.5f;
    SetColor(LerpUnclamped(_offColor, _currentColor, t));
    co_yield Wait::NextFrame();
  }
}

}  // namespace vp
