/*
 * Turns a sprite into one coloured quad, with size, pivot and flips baked into the vertices. A new
 * sprite or a changed colour requests a rebuild, and RebuildMesh leaves the mesh empty when there
 * is no sprite.
 */
#include "engine/render/sprite_renderer.h"

#include <utility>

#include "engine/content/content.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"
#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(SpriteRenderer, Renderer) {
  VP_FIELDS(sprite, color, flipX, flipY);
  VP_OPERATIONS(SetSprite, SetColor);
}

SpriteRenderer::SpriteRenderer() { placement = Placement::Local; }

void SpriteRenderer::SetSprite(Ref<Sprite> newSprite) {
  sprite = newSprite;
  RequestRebuild();
}

void SpriteRenderer::SetColor(Color newColor) {
  if (std::exchange(color, newColor) != newColor) RequestRebuild();
}

void SpriteRenderer::RebuildMesh(const View&) {
  MeshData& data = EditOwnMesh();
  data.Clear();
  if (!sprite) return;
  if (!GetMaterial()) fallbackMaterial = Content::Load<Material>("materials/palette#sprite");
  GetOverrides().SetTexture("_MainTex", sprite->texture);

  // A flip makes the side negative and so mirrors the quad about the pivot: width 2 with pivot
  // 0.25 spans -0.5 to 1.5, flipped 0.5 to -1.5.
  const Vec2 size = Scale(sprite->GetSize(), {flipX ? -1.0f : 1.0f, flipY ? -1.0f : 1.0f});
  const Vec2 low = -Scale(size, sprite->pivot);
  const Vec2 high = low + size;
  data.AddQuad({Vec3(low), Vec3(low.x, high.y, 0.0f), Vec3(high), Vec3(high.x, low.y, 0.0f)}, color,
               sprite->region.GetMin(), sprite->region.GetMax());
}

}  // namespace vp
