#pragma once

#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "game/render/materials/vp_shader_variant_lookup.h"

namespace vp {

/// Fixes the shader quality, and after every frame gives all shaders the camera's pose, a running
/// time and a blinking colour.
class VPGlobalShaderSettings final : public Component {
 public:
  static inline bool initializedShaderLOD = false;
  static inline bool highDef = false;

  static void SetShaderLOD(VPShaderLODs lod);
  /// Writes nothing while the game is globally paused.
  static void StaticUpdate();

  /// Each channel is on for half of every tenth of a second, the three out of step.
  static Color GetGlitchColor(float seconds);

 private:
  VP_DESCRIBED(VPGlobalShaderSettings);

  void AfterFrame() override;
};

/// Deactivates an object, as it starts, at the shader quality that it is not meant for.
class EnableDisableHD final : public Component {
 private:
  VP_DESCRIBED(EnableDisableHD);

  void WhenStarted() override;

  Ref<SceneObject> rootToDisable;  // its own object when empty
  bool disableForSD = false;
  bool disableForHD = false;
};

}  // namespace vp
