/*
 * Turns the registered renderers into a sorted list of draws for one view. Build walks the live
 * renderers, drops those with no part in the pass, rebuilds meshes that are out of date and lets
 * Add emit a draw for each material slot that is visible; Sort then orders them by a 64-bit key.
 * The live renderers are shared by all draw lists, and each one stores its own index there, so
 * registering and unregistering must keep the two in step.
 */
#include "engine/render/draw_list.h"

#include <algorithm>
#include <bit>

#include "engine/base/immortal.h"
#include "engine/render/lod_group.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/transform.h"

namespace vp {
namespace {

constexpr Mat4 kIdentity;

/// The active and enabled renderers. Each takes itself off when it is disabled.
struct LiveRenderers {
  std::vector<Renderer*> all;
};

Bounds MapToWorld(const Bounds& bounds, int space) {
  return space == 0 ? bounds : bounds.Transformed(ShaderGlobals::Get().GetSpaceTransform(space));
}

// Clamped rather than cut, so that too large a value cannot spill into the neighbouring field of a
// key.
uint64_t Field16(int value) { return static_cast<uint64_t>(Math::Clamp(value, 0, 0xffff)); }
uint64_t OrderField(const Renderer& renderer) {
  // Moves the signed order into the unsigned range so that lower orders sort first: -1 becomes
  // 0x7fff, 0 becomes 0x8000 and 1 becomes 0x8001.
  return Field16(Math::Clamp(renderer.sortingOrder, -0x8000, 0x7fff) + 0x8000);
}

/// Queue, shader, material, mesh.
uint64_t StateKey(const Material& material, const Mesh& mesh) {
  // Draws that share a shader and material come to stand together, which saves state changes. Only
  // the low 16 bits of each key count, so two materials may share a value; Submit compares the
  // materials themselves.
  return Field16(material.GetRenderQueue()) << 48 | (material.GetShader().GetKey() & 0xffff) << 32 |
         (RefBase(&material).GetKey() & 0xffff) << 16 | (RefBase(&mesh).GetKey() & 0xffff);
}

/// Queue, sorting order, far to near. The bits of a positive float rise with its value.
uint64_t DepthKey(const Material& material, const Renderer& renderer, float distanceSquared) {
  // Inverted, the farthest draw has the smallest key and comes first, so nearer surfaces blend
  // over it. A squared distance of 4 is 0x40800000 and gives 0xbf7fffff; 1 is 0x3f800000 and gives
  // the larger 0xc07fffff.
  return Field16(material.GetRenderQueue()) << 48 | OrderField(renderer) << 32 |
         ~std::bit_cast<uint32_t>(distanceSquared);
}

}  // namespace

void DrawList::Register(Renderer& renderer) {
  if (renderer.listIndex >= 0) return;
  std::vector<Renderer*>& all = Immortal<LiveRenderers>().all;
  renderer.listIndex = static_cast<int>(all.size());
  all.push_back(&renderer);
}

void DrawList::Unregister(Renderer& renderer) {
  if (renderer.listIndex < 0) return;
  std::vector<Renderer*>& all = Immortal<LiveRenderers>().all;
  // The last renderer moves into the gap, so removal is quick but changes the order. Its index is
  // set before this one's is cleared, which also works when the two are the same.
  all.back()->listIndex = renderer.listIndex;
  all[renderer.listIndex] = all.back();
  all.pop_back();
  renderer.listIndex = -1;
}

void DrawList::Build(const View& view, Pass pass) {
  // Comes before the loop, since TakesPart reads isHiddenByLod.
  if (pass == Pass::Scene) LodGroup::ApplyAll(view);
  unsorted.clear();
  const std::vector<Renderer*>& all = Immortal<LiveRenderers>().all;
  for (size_t i = 0; i < all.size(); ++i) {  // a rebuild may enable more
    Renderer& renderer = *all[i];
    if (!TakesPart(renderer, view, pass)) continue;
    // A probe builds only a mesh that was never drawn, as a frame would build it; without a screen
    // nothing else builds one.
    const bool neverDrawn = !renderer.drawnMesh && !renderer.GetSourceMesh();
    if ((pass != Pass::Probe || neverDrawn) &&
        (renderer.needsRebuild || renderer.rebuildsForEveryView)) {
      // A renderer that has local bounds and lies out of view is not rebuilt for nothing;
      // needsRebuild stays set for a later view.
      if (pass != Pass::Screen && renderer.localBounds && !IsInView(renderer, view)) continue;
      renderer.RebuildFor(view);
    }
    Add(renderer, view, pass);
  }
  Sort();
}

bool DrawList::TakesPart(const Renderer& renderer, const View& view, Pass pass) {
  using Placement = Renderer::Placement;
  if (renderer.isForcedOff || renderer.isHiddenByLod) return false;
  if (!(renderer.layerBit & view.layers.bits)) return false;
  if (pass == Pass::Shadows)
    return renderer.castsShadows && renderer.placement == Placement::InSpace;
  // The overlay pass takes only renderers placed on the screen; the scene and probe passes take
  // all the others.
  return (renderer.placement == Placement::Screen) == (pass == Pass::Screen);
}

bool DrawList::IsInView(Renderer& renderer, const View& view) {
  return view.frustum.Intersects(MapToWorld(renderer.GetCachedBounds(), renderer.GetSpaceIndex()));
}

void DrawList::Add(Renderer& renderer, const View& view, Pass pass) {
  Ref<Mesh> source;  // kept alive while it is read
  const Mesh* mesh = renderer.drawnMesh.Get();
  if (!mesh && pass == Pass::Probe) {
    source = renderer.GetSourceMesh();
    mesh = source.Get();
  }
  if (!mesh || mesh->GetSubmeshCount() == 0) return;
  const Bounds& sceneBounds = renderer.GetCachedBounds();
  const int slotCount = static_cast<int>(renderer.materials.size());

  // Runs at least once, so a renderer without materials can still draw its first submesh with the
  // fallback.
  for (int slot = 0; slot < Math::Max(slotCount, 1); ++slot) {
    const Material* material = slot < slotCount ? renderer.materials[slot].Get() : nullptr;
    if (!material) material = renderer.fallbackMaterial.Get();
    if (!material) continue;
    const bool isOpaque = material->GetRenderQueue() <= RenderQueue::kLastOpaque;
    if (pass == Pass::Shadows && !isOpaque) continue;

    const bool joinsSpace = renderer.placement == Renderer::Placement::InSpace;
    const int space = joinsSpace ? material->GetSpaceIndex() : 0;
    uint64_t key = OrderField(renderer);
    if (pass != Pass::Screen) {
      // Culled slot by slot, since each material may put the mesh into another space.
      const Bounds bounds = MapToWorld(sceneBounds, space);
      if (!view.frustum.Intersects(bounds)) continue;
      key = isOpaque
                ? StateKey(*material, *mesh)
                : DepthKey(*material, renderer, DistanceSquared(bounds.center, view.GetPosition()));
    }

    // Surplus slots draw the last submesh again: with 2 submeshes and 3 materials, the slots draw
    // submeshes 0, 1 and 1.
    const int submesh = Math::Min(slot, mesh->GetSubmeshCount() - 1);
    if (mesh->GetData().submeshes[submesh].indices.empty()) continue;
    const Mat4& objectToScene = renderer.placement == Renderer::Placement::World
                                    ? kIdentity
                                    : renderer.GetTransform()->GetLocalToWorld();
    unsorted.push_back({&renderer, material, mesh, &objectToScene, submesh, space, key});
  }
}

void DrawList::Sort() {
  order.clear();
  for (uint32_t i = 0; i < unsorted.size(); ++i) order.emplace_back(unsorted[i].sortKey, i);
  // std::sort is not stable, so equal keys fall back to the order in which they were added.
  std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first < b.first : a.second < b.second;
  });
  sorted.clear();
  for (const auto& [key, index] : order) sorted.push_back(unsorted[index]);
}

}  // namespace vp
