#pragma once

#include "engine/render/mesh_renderer.h"
#include "engine/ui/ui_rect.h"

namespace vp {

class Canvas;

/// Something flat that fills the `UiRect` of its object: a mesh renderer that makes its own mesh.
/// It needs no canvas; under one, it is layered in hierarchy order and can be hit by rays. Its mesh
/// is made anew only when it is drawn after a change.
class Graphic : public MeshRenderer {
 public:
  bool isRaycastTarget = true;

  Graphic();

  Color GetColor() const { return color; }
  void SetColor(Color newColor);
  float GetAlpha() const { return color.a; }
  void SetAlpha(float alpha) { SetColor(color.WithAlpha(alpha)); }

  /// Empty when its object has none.
  Ref<UiRect> GetUiRect() const;
  /// In local space. Without a `UiRect`, the origin.
  Rect GetRect() const;
  /// The nearest one at or above its object, if any.
  Ref<Canvas> GetCanvas() const;

  /// Has `FillMesh` run again before the next draw.
  void MarkDirty() { isDirty = true; }

  void WhenLoaded() override;
  void WhenFieldsChanged() override;

 protected:
  /// Adds its triangles, in local space, to an empty mesh.
  virtual void FillMesh(MeshData& vertices) = 0;
  /// What it shows while content gives it no material: unlit and blended.
  virtual Ref<Material> GetDefaultMaterial() const;

  /// A subclass that overrides these calls this class's too.
  void WhenWoken() override;
  void WhenEnabled() override;
  void WhenParentChanged() override;

  static void AddRectangle(MeshData& vertices, const Rect& area, Color tint, const Rect& uv);

 private:
  VP_DESCRIBED(Graphic);

  void RebuildMesh(const View& view) final;
  void EnsureMaterial();
  void FollowCanvasMode();

  Color color = Color::White();

  mutable Ref<UiRect> uiRect;
  Rect builtRect;
  bool isDirty = true;
};

}  // namespace vp
