#pragma once

#include "engine/render/renderer.h"

namespace vp {

class Sprite;

/// Draws a sprite in its object's x-y plane. Without a material it is unlit and blended.
class SpriteRenderer final : public Renderer {
 public:
  SpriteRenderer();

  void SetSprite(Ref<Sprite> newSprite);
  Color GetColor() const { return color; }
  void SetColor(Color newColor);

 private:
  VP_DESCRIBED(SpriteRenderer);

  void RebuildMesh(const View& view) override;

  Ref<Sprite> sprite;
  Color color = Color::White();
  bool flipX = false;
  bool flipY = false;
};

}  // namespace vp
