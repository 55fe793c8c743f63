/*
 * Draws a rectangle or a clockwise sector of one, with positions and texture coordinates cut by
 * the same shares, so that a partial fill crops the sprite rather than squeezing it. The setters
 * mark the mesh as dirty when a value really changes, and `FillMesh` later picks the texture and
 * the shape.
 */
#include "engine/ui/image.h"

#include "engine/render/mesh.h"
#include "engine/render/texture.h"
#include "engine/scene/prelude.h"

namespace vp {
namespace {

/// Where a ray from the centre of the unit square leaves it, `turns` clockwise from the top.
Vec2 GetEdgePoint(float turns) {
  const Vec2 direction(Math::Sin(turns * Math::kTwoPi), Math::Cos(turns * Math::kTwoPi));
  // Dividing by the longer component puts the point on the square's edge: an eighth of a turn has
  // equal components and lands on the corner (1, 1), a quarter on (1, 0.5).
  const float reach = Math::Max(Math::Abs(direction.x), Math::Abs(direction.y));
  return Vec2::Splat(0.5f) + direction * (0.5f / reach);
}

Vec2 GetPointIn(const Rect& rect, Vec2 share) {
  return rect.GetMin() + Scale(rect.GetSize(), share);
}

}  // namespace

VP_DESCRIBE(Image, Graphic) {
  VP_FIELDS(sprite, fill, fillAmount);
  VP_OPERATIONS(SetSprite, SetFillAmount);
}

void Image::SetSprite(Ref<Sprite> newSprite) {
  // `std::exchange` stores the new value and returns the old one for the comparison.
  if (std::exchange(sprite, newSprite) != newSprite) MarkDirty();
}

void Image::SetFillAmount(float amount) {
  amount = Math::Clamp01(amount);
  if (std::exchange(fillAmount, amount) != amount) MarkDirty();
}

void Image::SetFill(Fill newFill) {
  if (std::exchange(fill, newFill) != newFill) MarkDirty();
}

void Image::FillMesh(MeshData& vertices) {
  static const PropertyId kMainTex("_MainTex");
  if (sprite) {
    GetOverrides().SetTexture(kMainTex, sprite->texture);
  } else {
    // Without this, the texture of an earlier sprite would stay in the overrides.
    GetOverrides().RemoveValue(kMainTex);
  }

  const Rect uv = sprite ? sprite->region : Rect{0.0f, 0.0f, 1.0f, 1.0f};
  // Clamped here too, because `fillAmount` is also a described field and not bound to go through
  // its setter.
  const float amount = Math::Clamp01(fillAmount);
  // The mesh arrives empty, so returning here shows nothing.
  if (!(amount > 0.0f)) return;
  if (fill == Fill::Radial) return AddSector(vertices, amount, uv);

  const Vec2 shown = fill == Fill::FromLeft ? Vec2(amount, 1.0f) : Vec2(1.0f, amount);
  // Keeps the minimum corner and moves the maximum: a quarter from the left of a rectangle 200
  // wide leaves 50, along with the left quarter of the sprite.
  const auto crop = [&](const Rect& r) {
    return Rect::FromMinMax(r.GetMin(), GetPointIn(r, shown));
  };
  AddRectangle(vertices, crop(GetRect()), GetColor(), crop(uv));
}

void Image::AddSector(MeshData& vertices, float amount, const Rect& uv) const {
  constexpr float kWedge = 1.0f / 8.0f;  // no wedge crosses a corner
  vertices.submeshes.resize(1);
  const auto addCorner = [&](Vec2 share) {
    // Has to precede the new position, as the count so far is that position's index.
    vertices.submeshes[0].indices.push_back(static_cast<int>(vertices.positions.size()));
    vertices.positions.emplace_back(GetPointIn(GetRect(), share));
    vertices.uvs.push_back(GetPointIn(uv, share));
    vertices.colors.push_back(GetColor());
  };
  // Each wedge is a triangle of its own, and the last is cut short: 0.3 gives wedges from 0, 0.125
  // and 0.25, the last ending at 0.3.
  for (float from = 0.0f; from < amount; from += kWedge) {
    addCorner(Vec2::Splat(0.5f));
    addCorner(GetEdgePoint(from));
    addCorner(GetEdgePoint(Math::Min(from + kWedge, amount)));
  }
}

}  // namespace vp
