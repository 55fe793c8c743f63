/*
 * Fills a loading tunnel by copying weighted templates to random places along one axis. Generate
 * first tells the enclosing QMCombinedGeo which meshes must stay whole, then clears the old
 * copies, measures the templates and scatters new ones. The largest template sets
 * GeneratedZExtents, which bounds the placement of all the others, so every template is measured
 * before the first copy is made.
 */
#include "game/shell/loading/loading_geo_generator.h"

#include "engine/math/random.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/prelude.h"
#include "game/rooms/geometry/qm_combined_geo.h"

namespace vp {

VP_DESCRIBE(LoadingGeoGenerator::GeoElement) {
  VP_FIELDS(TemplateRenderer, Weight, AllowIslandSplit);
}

VP_DESCRIBE(LoadingGeoGenerator, Component) {
  VP_FIELDS(NTotalObjects, MinScale, MaxScale, GeoElements, GeneratedZExtents, GeneratedRoot);
  VP_OPERATIONS(Generate);
}

namespace {

float SizeOf(const LoadingGeoGenerator::GeoElement& element) {
  // The length of the extents vector: extents of (3, 4, 0) give 5.
  return element.TemplateRenderer->GetBounds().extents.Length();
}

}  // namespace

void LoadingGeoGenerator::Generate() {
  ListUnsplitMeshes();
  if (!GeneratedRoot)
    GeneratedRoot = SceneObject::Create("Generated", GetTransform())->GetTransform();
  for (Ref<Transform> child : GeneratedRoot->GetChildren()) {
    DestroyImmediately(child->GetSceneObject());
  }

  float totalWeight = 0.0f;
  GeneratedZExtents = 0.0f;
  for (const GeoElement& element : GeoElements) {
    totalWeight += element.Weight;
    GeneratedZExtents = Math::Max(GeneratedZExtents, SizeOf(element));
  }
  for (const GeoElement& element : GeoElements) {
    // Rounded per template, so the total can differ from NTotalObjects: three equal weights and 10
    // objects give 3 copies each, 9 in all. Without any weight there are no copies.
    const float share = totalWeight > 0.0f ? element.Weight / totalWeight : 0.0f;
    // Templates are active only while they are being copied.
    element.TemplateRenderer->GetSceneObject()->SetActive(true);
    Scatter(element, Math::RoundToInt(share * NTotalObjects));
    element.TemplateRenderer->GetSceneObject()->SetActive(false);
  }
}

void LoadingGeoGenerator::ListUnsplitMeshes() const {
  const Ref<QMCombinedGeo> combined = FindInParents<QMCombinedGeo>();
  if (!combined) return;
  // Rebuilt from nothing, so entries put there by other means are lost.
  combined->MeshesDontUseIslands.clear();
  for (const GeoElement& element : GeoElements) {
    if (element.AllowIslandSplit) continue;
    for (auto part :
         element.TemplateRenderer->FindAllInChildren<MeshRenderer>(Search::IncludeInactive)) {
      combined->MeshesDontUseIslands.push_back(part->GetMesh());
    }
  }
}

void LoadingGeoGenerator::Scatter(const GeoElement& element, int count) const {
  // With extents of 10 and a size of 4, a splittable copy stays within 6 of the centre and an
  // unsplit one within 9. The largest template, if splittable, gets a range of 0.
  const float range =
      GeneratedZExtents - (element.AllowIslandSplit ? 1.0f : 0.25f) * SizeOf(element);
  for (int i = 0; i < count; ++i) {
    const Ref<Transform> copy =
        Instantiate(element.TemplateRenderer->GetTransform(), GeneratedRoot);
    // Uses the raw weight, not the share: a weight of 0.5 and a random 2 give a scale of 1.5.
    const float scale = Math::Lerp(1.0f, Random::Range(MinScale, MaxScale), element.Weight);
    copy->SetLocalScale(copy->GetLocalScale() * scale);
    copy->SetLocalPosition(Vec3::Forward() * (range * Random::Range(-1.0f, 1.0f)));
    copy->SetLocalRotation(Random::Rotation());
  }
}

}  // namespace vp
