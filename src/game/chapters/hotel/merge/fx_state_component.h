#pragma once

#include <array>
#include <vector>

#include "engine/math/color.h"
#include "engine/scene/component.h"

namespace vp {

class AudioClip;
class Material;
class Renderer;
class VPAudioEvent;

/// A coloured status light of the merge machine: five states, each with a colour and a sound,
/// shown steady or flashing. Some objects show only while it is not off.
class FxStateComponent final : public Component {
 public:
  enum class State { Off = 0, Attention = 1, Success = 2, Waiting = 3, Failed = 4, COUNT = 5 };

  struct Rend {
    Ref<vp::Renderer> Renderer;
    bool OverrideEmissive = true;
    bool OverrideVertex = true;
    /// Its own copy, while the light is enabled.
    Ref<Material> Mat;

    VP_DESCRIBED(Rend);
  };

  /// A state that is already shown is only applied again when forced; the flashing follows
  /// `shouldFlash` in every case.
  void SetState(State state, bool shouldFlash = false, bool force = false);
  void SetColor(Color color);

  State GetState() const { return _currentState; }
  bool IsFlashing() const { return _shouldFlash; }
  /// The colour that the renderers show now.
  Color GetShownColor() const { return _shownColor; }

  std::vector<Rend> _panelRenderers;
  float _flashFreq = 1.0f;
  std::vector<Ref<SceneObject>> _offWhileStateOff;
  std::vector<Color> _stateColors{Color{0, 0, 0, 1}, Color{0, 0, 1, 1}, Color{0, 1, 0, 1},
                                  Color{1, 0.92f, 0.016f, 1}, Color{1, 0, 0, 1}};
  Ref<VPAudioEvent> _event;
  /// By state; an empty entry plays nothing.
  std::vector<Ref<AudioClip>> _stateSfx;
  float _flashAmplitude = 0.5f;
  Color _offColor{0, 0, 0, 1};

 private:
  VP_DESCRIBED(FxStateComponent);

  void WhenEnabled() override;
  void WhenDisabled() override;
  Routine C_Flash();

  bool _shouldFlash = false;
  Color _currentColor{0, 0, 0, 1};
  Color _shownColor{0, 0, 0, 1};
  RoutineHandle _flashRoutine;
  State _currentState = State::Off;
};
VP_ENUM(FxStateComponent::State, Off, Attention, Success, Waiting, Failed, COUNT);

}  // namespace vp
