#pragma once

#include <memory>
#include <vector>

#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "game/dialogue/dialogue_fwd.h"

namespace vp {

class Material;
class Renderer;
class VPAudioEvent;

/// A signal light that cycles through a pattern of colours, a few of which are success steps.
/// Throwing the merge machine's switch connects only while the light is on one of those; a miss
/// shows the failure display, barks and freezes the pattern for a while.
class NetworkMergeConnectivity final : public Component {
 public:
  struct PatternStep {
    vp::Color Color;
    float Duration = 0.0f;  ///< seconds
    bool IsSuccess = false;

    VP_DESCRIBED(PatternStep);
  };

  static constexpr float FAILURE_COOLDOWN = 2.0f;  // seconds

  /// Cycles on from where the pattern stopped.
  void PowerUp();
  /// True only on a success step; a miss outside the cooldown starts it.
  bool TryMakeConnection();
  void PowerDown();
  void SetColor(Color color);

  int GetCurrentStep() const { return _currentStep; }
  float GetCooldown() const { return _failureCooldownTimer; }
  Color GetShownColor() const { return _shownColor; }

  Ref<Renderer> _signalLight;
  std::shared_ptr<VPBarkContainerInstance> _failedBarks;
  Color _offColor{0, 0, 0, 1};
  Ref<VPAudioEvent> _powerDownSfx;
  Ref<SceneObject> _waitingRoot;
  Ref<SceneObject> _successRoot;
  Ref<SceneObject> _failRoot;
  std::vector<PatternStep> _pattern = DefaultPattern();

 private:
  VP_DESCRIBED(NetworkMergeConnectivity);

  static std::vector<PatternStep> DefaultPattern();

  void WhenEnabled() override;
  void WhenDisabled() override;
  Routine C_Power();
  void Tick();
  void Advance();

  Ref<Material> _materialInstance;
  float _failureCooldownTimer = 0.0f;
  RoutineHandle _powerRoutine;
  int _currentStep = 0;
  float _currentTimer = 0.0f;
  Color _shownColor{0, 0, 0, 1};
};

}  // namespace vp
