#pragma once

#include "engine/math/curve.h"
#include "engine/scene/component.h"
#include "game/core/math/vp_transform.h"

namespace vp {

class Material;
class Renderer;

/// The shards of a broken shield, which stay behind in the world, flicker and shrink away.
class ShieldBreak final : public Component {
 public:
  void Break(Vec3 worldSpaceHit);

 private:
  VP_DESCRIBED(ShieldBreak);

  void WhenWoken() override;
  void GatherShards();
  Routine C_Scatter();

  std::vector<Ref<Renderer>> shards;
  Ref<Transform> shieldRoot;
  Ref<Transform> shardRoot;
  Curve scaleCurve;
  Ref<Material> hitMat;
  Ref<Material> originalMat;

  // One for each shard; the poses are local.
  std::vector<VPTransform> startPositions;
  std::vector<VPTransform> breakPositions;
  std::vector<float> shardSpeeds;
  RoutineHandle routine;
};

}  // namespace vp
