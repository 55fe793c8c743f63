#pragma once

#include "engine/base/enum.h"

namespace vp {

/// Sets the headset's foveated rendering and its two render scales, and remembers what it set.
class VPFFRController {
 public:
  enum class FFRLevels { Disabled, Low, Medium, High, HighTop };

  static void Initialize(FFRLevels level = FFRLevels::Medium, bool isDynamic = true);

  /// These do nothing, and remember nothing, in a run without a headset.
  static void SetFFRLevel(FFRLevels level) { SetFFRLevel(ToInt(level)); }
  static void SetFFRLevel(int level);
  static void SetDynamicFoveation(bool isEnabled);

  static void SetEyeTextureResolutionScale(float scale);
  static void SetViewportScale(float scale);
  /// Each applies and answers the next of a fixed list of scales.
  static float CycleEyeTextureResolutionScale();
  static float CycleViewportScale();

  static int GetCurrentFFRLevel() { return _currentFFRLevel; }
  static bool IsDynamicFFREnabled() { return _isDynamicFFREnabled; }
  static float GetCurrentEyeTextureResolutionScale() { return _currentEyeTextureResolutionScale; }
  static float GetCurrentRenderViewportScale() { return _currentRenderViewportScale; }

 private:
  static constexpr float _eyeTextureResolutionScales[] = {0.85f, 0.95f, 1.0f, 1.2f};
  static constexpr float _renderViewportScales[] = {0.25f, 0.5f, 0.75f, 0.85f, 0.95f, 1.0f};

  static inline bool _isDynamicFFREnabled = false;
  static inline int _currentFFRLevel = 0;
  static inline float _currentEyeTextureResolutionScale = 1.0f;
  static inline float _currentRenderViewportScale = 1.0f;
  // Both start at the scale of 1.
  static inline size_t _eyeTextureResolutionIndex = 2;
  static inline size_t _renderViewportScaleIndex = 5;
};
VP_ENUM(VPFFRController::FFRLevels, Disabled, Low, Medium, High, HighTop);

}  // namespace vp
