/*
 * Hides a scale's skeleton at setup, shows it when the first larva infests the scale, and passes
 * on the news when the scale is eaten.
 */
#include "game/enemies/bosses/dataeater/body/data_eater_scale.h"

#include "engine/math/random.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(DataEaterScale, VPObjectBehavior) {
  VP_FIELDS(skellyRoot, skellyMeshFilter, possibleSkellyMeshes, onEaten);
  VP_OPERATIONS(Initialize, ExposeSkeleton);
}

void DataEaterScale::Initialize() {
  skellyRoot->SetActive(false);
  // With no meshes to choose from, the filter keeps the one it has.
  if (possibleSkellyMeshes.empty()) return;
  const int pick = Random::Range(0, static_cast<int>(possibleSkellyMeshes.size()));
  skellyMeshFilter->SetMesh(possibleSkellyMeshes[pick]);
}

void DataEaterScale::ExposeSkeleton() {
  // Several larvae can infest one scale; only the first call changes anything.
  if (isSkeletized) return;
  isSkeletized = true;
  skellyRoot->SetActive(true);
}

void DataEaterScale::OnInfesterAdded(LarvaeBody& infester) {
  VPObjectBehavior::OnInfesterAdded(infester);
  ExposeSkeleton();
}

void DataEaterScale::OnEatenByLarvae(const std::vector<Ref<LarvaeBody>>& /*eaters*/) {
  onEaten.Raise(*this);
}

}  // namespace vp
