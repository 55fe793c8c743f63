/*
 * Switches renderers between their normal bounds and giant ones that escape view culling. A rigid
 * renderer gets a shared clone of its mesh, while a skinned one has its own local bounds resized,
 * and tables shared by the whole program remember how to get back. Every switch goes through
 * SetRendererBounds, which updates the tables before it touches the renderer.
 */
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "game/rooms/interior/vp_static_interior.h"

namespace vp {
namespace {

constexpr Vec3 giantBoundsSize = Vec3::Splat(1e8f);

// Tells which state a renderer was last asked for, and lets an unforced repeat stop early.
std::unordered_set<Ref<Renderer>> rsWithGiantBounds;
std::unordered_set<Ref<Renderer>> knownMeshRenderers;  // whose bounds were ever changed
// Taken at the first switch to giant; only the size is read back.
std::unordered_map<Ref<Renderer>, Bounds> defSkmrLocalBounds;
std::unordered_map<Ref<Mesh>, Ref<Mesh>> normalToGiantBoundsMeshes;
std::unordered_map<Ref<Mesh>, Ref<Mesh>> giantToNormalBoundsMeshes;

Ref<Mesh> GetNormalMesh(Ref<Mesh> mesh) {
  const auto found = giantToNormalBoundsMeshes.find(mesh);
  // A mesh that is no giant copy, or whose original is gone, comes back as it is.
  return found != giantToNormalBoundsMeshes.end() && found->second ? found->second : mesh;
}

/// One copy serves every renderer of a mesh, and shares its geometry.
Ref<Mesh> GetGiantMesh(Ref<Mesh> mesh) {
  // Without this, a forced second switch would clone the clone, and the way back would end at a
  // mesh that is still giant.
  if (giantToNormalBoundsMeshes.contains(mesh)) return mesh;
  Ref<Mesh>& giant = normalToGiantBoundsMeshes[mesh];
  if (!giant) {
    giant = mesh->Clone();
    giant->SetName(mesh->GetName() + " (giant bounds)");
    giant->SetBounds(Bounds::FromCenterSize(Vec3::Zero(), giantBoundsSize));
    giantToNormalBoundsMeshes[giant] = mesh;
  }
  return giant;
}

void SetSkinnedBounds(SkinnedMeshRenderer& renderer, bool setToGiant) {
  Bounds bounds = renderer.GetLocalBounds();
  // Keeps the first record, so that a forced repeat does not store the giant size as the normal
  // one.
  if (setToGiant) defSkmrLocalBounds.try_emplace(renderer, bounds);
  const auto normal = defSkmrLocalBounds.find(renderer);
  if (normal == defSkmrLocalBounds.end()) return;
  bounds.SetSize(setToGiant ? giantBoundsSize : normal->second.GetSize());
  renderer.SetLocalBounds(bounds);
}

}  // namespace

bool VPStaticInterior::SetRendererBounds(Ref<Renderer> r, bool setToGiant, bool force) {
  if (!r || (!force && rsWithGiantBounds.contains(r) == setToGiant)) return false;
  // Each load of the player's scenes brings new renderers; the tables forget the old ones here.
  ForgetDestroyedBounds();
  if (setToGiant) {
    rsWithGiantBounds.insert(r);
  } else {
    rsWithGiantBounds.erase(r);
  }

  if (const auto skinned = r.As<SkinnedMeshRenderer>()) {
    SetSkinnedBounds(*skinned, setToGiant);
  } else if (const auto rigid = r.As<MeshRenderer>()) {
    knownMeshRenderers.insert(r);
    const Ref<Mesh> mesh = rigid->GetMesh();
    // The renderer is already in the tables here, so a mesh given later through SetBaseMesh can
    // still become giant.
    if (!mesh) return false;
    rigid->SetMesh(setToGiant ? GetGiantMesh(mesh) : GetNormalMesh(mesh));
  }
  return true;
}

Bounds VPStaticInterior::GetOriginalMeshBounds(const Mesh& mesh) {
  return GetNormalMesh(mesh)->GetBounds();
}

VPSpaces VPStaticInterior::GetMeshFilterSpace(Ref<MeshRenderer> mf) {
  return knownMeshRenderers.contains(mf) ? GetRendererSpace(mf) : VPSpaces::World;
}

void VPStaticInterior::ForceUpdateMeshFilterBounds(Ref<MeshRenderer> mf, bool setToGiant) {
  // Forced, because the table may still say giant while a newly set mesh has normal bounds.
  if (knownMeshRenderers.contains(mf)) SetRendererBounds(mf, setToGiant, true);
}

/// Sweeps only when the tables have doubled since the last sweep, so that adding stays cheap.
void VPStaticInterior::ForgetDestroyedBounds() {
  static size_t sizeAfterSweep = 0;
  const auto size = [] {
    return rsWithGiantBounds.size() + knownMeshRenderers.size() + defSkmrLocalBounds.size();
  };
  // If a sweep leaves 40 entries, the next one waits until there are 81.
  if (size() <= 2 * sizeAfterSweep) return;
  const auto isDestroyed = [](Ref<Renderer> r) { return !r; };
  std::erase_if(rsWithGiantBounds, isDestroyed);
  std::erase_if(knownMeshRenderers, isDestroyed);
  std::erase_if(defSkmrLocalBounds, [](const auto& entry) { return !entry.first; });
  sizeAfterSweep = size();
}

void StaticInteriorExtensions::SetBaseMesh(MeshRenderer& meshFilter, Ref<Mesh> mesh) {
  const VPSpaces space = VPStaticInterior::GetMeshFilterSpace(meshFilter);
  meshFilter.SetMesh(mesh);
  if (space != VPSpaces::World) {
    VPStaticInterior::GetSpaceInstance(space)->ForceUpdateMeshFilterBounds(meshFilter, true);
  }
}

void StaticInteriorExtensions::SetFrustumCullingEnabled(Ref<Renderer> renderer, bool enabled) {
  // Giant bounds are what turns culling off, hence the inverted flag.
  VPStaticInterior::SetRendererBounds(renderer, !enabled, true);
}

}  // namespace vp
