#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace vp {

class Collider;
class SplineTube;

/// Lays goo pickups along a tube, in a wave from side to side where it is wide enough to steer,
/// and hands their colliders to the szaduzos while it is enabled.
class SplineTubeGoo final : public Component {
 public:
  /// Lays them out anew under "Generated".
  void Generate();
  const std::vector<Ref<Collider>>& GetGeneratedCols() const { return GeneratedCols; }

 private:
  VP_DESCRIBED(SplineTubeGoo);

  void WhenEnabled() override;
  void WhenDisabled() override;

  Ref<SceneObject> GooTemplate;
  Ref<SplineTube> SplineTube;
  float GooSpacing = 4.0f;  // metres between pickups
  int WaveFreq = 2;         // waves from side to side along each spline
  float XBounds = 0.85f;    // share of the radius that the wave uses
  Ref<SceneObject> generatedRoot;
  std::vector<Ref<Collider>> GeneratedCols;
};

}  // namespace vp
