#pragma once

#include "engine/ui/graphic.h"

namespace vp {

class Sprite;

/// A sprite stretched over its rectangle, or without one a plain area of its colour.
class Image final : public Graphic {
 public:
  /// How it shows a fill amount below 1. A radial fill runs clockwise from the top.
  enum class Fill { FromLeft, FromBottom, Radial };

  void SetSprite(Ref<Sprite> newSprite);
  float GetFillAmount() const { return fillAmount; }
  /// Clamped to 0..1.
  void SetFillAmount(float amount);
  void SetFill(Fill newFill);

 private:
  VP_DESCRIBED(Image);

  void FillMesh(MeshData& vertices) override;
  void AddSector(MeshData& vertices, float amount, const Rect& uv) const;

  Ref<Sprite> sprite;
  Fill fill = Fill::FromLeft;
  float fillAmount = 1.0f;
};
VP_ENUM(Image::Fill, FromLeft, FromBottom, Radial);

}  // namespace vp
