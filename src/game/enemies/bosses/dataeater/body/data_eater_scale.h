#pragma once

#include <vector>

#include "game/objects/object/vp_object_behavior.h"

namespace vp {

class Mesh;
class MeshRenderer;

/// A grabbable scale of the worm. Larvae that infest it expose the skeleton beneath; eating it
/// tells the topiary boss.
class DataEaterScale final : public VPObjectBehavior {
 public:
  /// The most charmed larvae sent at a puppet glob stuck on a scale.
  static constexpr int k_MaxTargettingLarvae = 2;

  Event<DataEaterScale&> onEaten;

  /// Hides the skeleton and gives it one of the possible meshes at random.
  void Initialize();
  void ExposeSkeleton();
  bool IsSkeletized() const { return isSkeletized; }

  void OnInfesterAdded(LarvaeBody& infester) override;
  void OnEatenByLarvae(const std::vector<Ref<LarvaeBody>>& eaters) override;

 private:
  VP_DESCRIBED(DataEaterScale);

  Ref<SceneObject> skellyRoot;
  Ref<MeshRenderer> skellyMeshFilter;
  std::vector<Ref<Mesh>> possibleSkellyMeshes;
  bool isSkeletized = false;
};

}  // namespace vp
