/*
 * Keeps a renderer's materials, its mesh and its bounds, and answers whether a camera can see it.
 * Changes only mark the mesh or the bounds as stale, and the work is done when somebody asks.
 * `GetDrawnMesh` rebuilds a stale mesh through `RebuildFor`, and `GetCachedBounds` recomputes the
 * world bounds when the version of the transform or of the mesh differs from the one it noted.
 * Enabling registers the renderer with the draw list, and disabling takes it off.
 */
#include "engine/render/renderer.h"

#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/prelude.h"

namespace vp {
namespace {

/// The view for a mesh that is asked for outside drawing.
View GetLikelyView() {
  if (const Ref<Camera> main = Camera::GetMain()) return main->GetView();
  return {};
}

}  // namespace

VP_DESCRIBE(Renderer, Component) {
  VP_FIELDS(materials, castsShadows, isForcedOff, sortingOrder, localBounds);
  // Called by name, this reaches slot 0 only.
  VP_OPERATION_AS("SetMaterial", [](Renderer& self, Ref<Material> m) { self.SetMaterial(m); });
  VP_READOUT("isVisible", self.IsVisible());
}

Ref<Material> Renderer::GetMaterial(int slot) const {
  return slot >= 0 && slot < std::ssize(materials) ? materials[slot] : nullptr;
}

void Renderer::SetMaterial(Ref<Material> material, int slot) {
  // Setting slot 2 of a renderer with one material leaves slot 1 empty. A negative slot adds
  // nothing, and `at` throws.
  if (slot >= std::ssize(materials)) materials.resize(slot + 1);
  materials.at(slot) = material;
}

Bounds Renderer::GetBounds() {
  // Called for its effect: the mesh must be up to date before its bounds are read. Bounds that
  // were set need no mesh, so then nothing is built.
  if (!localBounds) GetDrawnMesh();
  return GetCachedBounds();
}

Bounds Renderer::GetLocalBounds() {
  if (localBounds) return *localBounds;
  const Ref<Mesh> mesh = GetDrawnMesh();
  return mesh ? mesh->GetBounds() : Bounds();
}

void Renderer::SetLocalBounds(const Bounds& bounds) {
  localBounds = bounds;
  // 0 stands for stale. That works only as long as no transform has version 0.
  boundsTransformVersion = 0;
}

void Renderer::ResetLocalBounds() {
  localBounds.reset();
  boundsTransformVersion = 0;
}

bool Renderer::IsVisible() {
  if (listIndex < 0 || isForcedOff) return false;
  if (placement == Placement::Screen) return true;
  // `GetBounds` is in the scene's coordinates, while the cameras see the mesh after its space
  // transform.
  const Mat4 space = ShaderGlobals::Get().GetSpaceTransform(GetSpaceIndex());
  const Bounds bounds = GetBounds().Transformed(space);
  return std::ranges::any_of(Camera::GetAll(), [&](Ref<Camera> camera) {
    return (camera->cullingMask.bits & layerBit) && camera->GetFrustum().Intersects(bounds);
  });
}

int Renderer::GetSpaceIndex() const {
  if (placement != Placement::InSpace) return 0;
  // The first slot that is not empty decides, even if its space is 0.
  for (const Ref<Material>& material : materials) {
    if (material) return material->GetSpaceIndex();
  }
  return fallbackMaterial ? fallbackMaterial->GetSpaceIndex() : 0;
}

Ref<Mesh> Renderer::GetDrawnMesh() {
  if (needsRebuild || rebuildsForEveryView) RebuildFor(GetLikelyView());
  return drawnMesh;
}

void Renderer::WhenFieldsChanged() {
  RequestRebuild();
  // The local bounds are among the described fields, and the version check would not notice them
  // changing.
  boundsTransformVersion = 0;
}

void Renderer::WhenEnabled() {
  // Naming the class runs this version and not a subclass's override. The layer bit is set before
  // the draw list knows of the renderer.
  Renderer::WhenLayerChanged();
  DrawList::Register(*this);
}

void Renderer::WhenDisabled() { DrawList::Unregister(*this); }
void Renderer::WhenDestroyed() { Destroy(ownMesh); }
void Renderer::WhenLayerChanged() { layerBit = LayerMask::Of(GetSceneObject()->GetLayer()).bits; }

MeshData& Renderer::EditOwnMesh() {
  if (!ownMesh) ownMesh = Create<Mesh>();
  SetDrawnMesh(ownMesh);
  return ownMesh->Edit();
}

void Renderer::SetDrawnMesh(Ref<Mesh> newMesh) {
  if (drawnMesh == newMesh) return;
  drawnMesh = newMesh;
  // Two meshes can have the same version number, so comparing versions would not reveal the swap.
  boundsTransformVersion = 0;
}

void Renderer::RebuildFor(const View& view) {
  // Cleared first, so that a `RequestRebuild` made during the rebuild still counts for the next
  // one.
  needsRebuild = false;
  Guarded(this, "RebuildMesh", [&] { RebuildMesh(view); });
}

const Bounds& Renderer::GetCachedBounds() {
  // The anchor matters only for bounds that were set; those of a mesh follow the renderer's own
  // transform.
  const Transform& anchor = localBounds && boundsAnchor ? *boundsAnchor : *GetTransform();
  const Mesh* mesh = drawnMesh.Get();
  const uint32_t meshVersion = mesh ? mesh->GetVersion() : 0;
  if (boundsTransformVersion == anchor.GetVersion() && boundsMeshVersion == meshVersion) {
    return worldBounds;
  }
  if (localBounds) {
    worldBounds = localBounds->Transformed(anchor.GetLocalToWorld());
  } else if (!mesh || mesh->GetVertexCount() == 0) {
    // With nothing to draw, the bounds are a point at the transform.
    worldBounds = {anchor.GetPosition(), Vec3()};
  } else if (placement == Placement::World) {
    worldBounds = mesh->GetBounds();
  } else {
    worldBounds = mesh->GetBounds().Transformed(anchor.GetLocalToWorld());
  }
  boundsTransformVersion = anchor.GetVersion();
  boundsMeshVersion = meshVersion;
  return worldBounds;
}

}  // namespace vp
