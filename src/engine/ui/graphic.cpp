/*
 * Keeps a flat mesh in step with its colour, its fields and the rectangle it covers. A new colour
 * or field just sets a flag, while a changed rectangle is found by comparison in `RebuildMesh`,
 * which then empties the mesh and has the subclass fill it. The canvas above decides whether it is
 * placed on the screen or in space; that is looked up on enabling and on a change of parent.
 */
#include "engine/ui/graphic.h"

#include "engine/content/content.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/prelude.h"
#include "engine/ui/canvas.h"

namespace vp {

VP_DESCRIBE(Graphic, MeshRenderer) {
  VP_FIELDS(color, isRaycastTarget);
  VP_OPERATIONS(SetColor, SetAlpha);
}

Graphic::Graphic() {
  castsShadows = false;
  rebuildsForEveryView = true;  // a rectangle tells nobody when it changes
}

void Graphic::SetColor(Color newColor) {
  if (!color.ToVec4().ExactlyEquals(newColor.ToVec4())) MarkDirty();
  color = newColor;
}

Ref<UiRect> Graphic::GetUiRect() const {
  // A `UiRect` once found is kept, but a search that finds none is repeated on the next call.
  if (!uiRect) uiRect = FindComponent<UiRect>();
  return uiRect;
}

// The call fills `uiRect`, so it has to come before the member is read.
Rect Graphic::GetRect() const { return GetUiRect() ? uiRect->GetRect() : Rect(); }

Ref<Canvas> Graphic::GetCanvas() const { return FindInParents<Canvas>(Search::IncludeInactive); }

Ref<Material> Graphic::GetDefaultMaterial() const {
  return Content::Load<Material>("materials/ui#image");
}

// Also before it wakes: material groups take in the renderers of inactive objects.
void Graphic::WhenLoaded() {
  MeshRenderer::WhenLoaded();
  EnsureMaterial();
}

void Graphic::WhenWoken() { EnsureMaterial(); }

void Graphic::EnsureMaterial() {
  if (GetMaterials().empty()) SetMaterial(GetDefaultMaterial());
}

void Graphic::WhenFieldsChanged() {
  MeshRenderer::WhenFieldsChanged();
  MarkDirty();
}

void Graphic::WhenEnabled() {
  // Settled first, so that the base class is enabled with the current placement.
  FollowCanvasMode();
  MeshRenderer::WhenEnabled();
}

void Graphic::WhenParentChanged() { FollowCanvasMode(); }

void Graphic::FollowCanvasMode() {
  const Ref<Canvas> canvas = GetCanvas();
  const bool isOnScreen = canvas && canvas->mode == Canvas::Mode::Screen;
  placement = isOnScreen ? Placement::Screen : Placement::InSpace;
}

void Graphic::RebuildMesh(const View&) {
  const Rect rect = GetRect();
  if (!isDirty && rect == builtRect) return;
  // Cleared before filling, so that a `MarkDirty` from within `FillMesh` still counts at the next
  // draw.
  isDirty = false;
  builtRect = rect;
  MeshData& vertices = EditOwnMesh();
  vertices.Clear();
  Guarded(this, "FillMesh", [&] { FillMesh(vertices); });
}

void Graphic::AddRectangle(MeshData& vertices, const Rect& area, Color tint, const Rect& uv) {
  const Vec2 low = area.GetMin();
  const Vec2 high = area.GetMax();
  vertices.AddQuad({Vec3(low), Vec3(low.x, high.y, 0.0f), Vec3(high), Vec3(high.x, low.y, 0.0f)},
                   tint, uv.GetMin(), uv.GetMax());
}

}  // namespace vp
