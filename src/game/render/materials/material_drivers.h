#pragma once

#include <memory>
#include <vector>

#include "engine/math/color.h"
#include "engine/scene/component.h"

// Small components that drive a material from their own values or from the scene around them.

namespace vp {

class Material;
class MaterialGroup;
class MeshRenderer;
class Renderer;
class SculptureRotation;
class SpriteRenderer;

/// Shows the reset effect on the renderers below it, as strongly as `resetVal` says.
class LocalResetRendererGroup final : public Component {
 public:
  float resetVal = 0.0f;

  /// Gives the material group back; it is also given back when the component is destroyed.
  void Destroy();

 private:
  VP_DESCRIBED(LocalResetRendererGroup);

  void WhenWoken() override;
  void WhenStarted() override;
  void EveryFrame() override;
  void WhenDestroyed() override { Destroy(); }

  std::vector<Ref<Renderer>> affectedRenderers;
  std::shared_ptr<MaterialGroup> matGroup;
  float lastResetVal = 0.0f;
};

/// Fades a card out as the viewer comes near, and during a scrunch.
class CardFadeout final : public Component {
 private:
  VP_DESCRIBED(CardFadeout);

  void WhenEnabled() override;
  void EveryFrame() override;
  float GetFadeTarget() const;

  Ref<MeshRenderer> renderer;  // the one on its own object when empty
  float baseTransparency = 0.5f;
  float distanceToStartFadeTheCard = 50.0f;
  float distanceToFullyFadeTheCard = 10.0f;

  Ref<Material> instancedMat;
  float currentFadeTarget = 0.0f;
  float currentfade = 0.0f;
};

/// Colours the sprite on its object by how far a sculpture's nut has risen.
class SpriteRenderLerp final : public Component {
 private:
  VP_DESCRIBED(SpriteRenderLerp);

  void WhenStarted() override;
  void EveryFrame() override;

  Ref<SpriteRenderer> spriteRenderer;
  Ref<SculptureRotation> height;
  Color startColor;
  Color EndColor;
};

/// Puts a material straight into a renderer's first slot, behind the material manager's back.
class MaterialHack final : public Component {
 private:
  VP_DESCRIBED(MaterialHack);

  void WhenEnabled() override;

  Ref<Material> mat;
  Ref<Renderer> _renderer;
};

}  // namespace vp
