#pragma once

#include "engine/scene/component.h"

namespace vp {

class MeshRenderer;

/// For authoring: scatters copies of templates along the z axis, as the contents of a loading
/// tunnel.
class LoadingGeoGenerator final : public Component {
 public:
  struct GeoElement {
    Ref<MeshRenderer> TemplateRenderer;
    /// Its share of the copies, and of the random scaling.
    float Weight = 0.0f;
    bool AllowIslandSplit = false;
    VP_DESCRIBED(GeoElement);
  };

  /// Replaces what it generated before.
  void Generate();
  /// Half the length of that.
  float GetGeneratedZExtents() const { return GeneratedZExtents; }

 private:
  VP_DESCRIBED(LoadingGeoGenerator);

  void ListUnsplitMeshes() const;
  void Scatter(const GeoElement& element, int count) const;

  int NTotalObjects = 0;
  float MinScale = 0.0f;
  float MaxScale = 0.0f;
  std::vector<GeoElement> GeoElements;
  float GeneratedZExtents = 0.0f;
  Ref<Transform> GeneratedRoot;
};

}  // namespace vp
