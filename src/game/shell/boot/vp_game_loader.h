#pragma once

#include "engine/scene/component.h"

namespace vp {

class Material;
class Renderer;
class Texture;

/// The first scene's one job: shows the logos while the shared shaders warm, then gives way to the
/// base scene.
class VPGameLoader final : public Component {
 private:
  VP_DESCRIBED(VPGameLoader);

  void WhenWoken() override;

  Routine C_LoadSequence();
  /// Fades the logo in and out, warming the shared collection of the same index in between.
  Routine C_HoldLogo(int index);
  Routine C_Fade(float from, float to);
  void PlaceLogo();
  void SetTransparency(float alpha);

  std::string _startupSceneToLoad = "SCN_VPGlobal_BaseScene";
  std::vector<Ref<Texture>> _logoSequence;
  Ref<Renderer> _logoSurface;
  float _logoHoldDuration = 0.5f;  // seconds, of which the warming is part
  float _logoFadeTime = 0.5f;

  Ref<Material> matInst;
};

}  // namespace vp
