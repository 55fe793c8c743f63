#pragma once

#include "engine/math/curve.h"
#include "game/render/environment/environment_properties.h"

namespace vp {

/// Gives an environment set an influence that depends on where the camera is.
class VPEnvironmentArea final : public Component {
 public:
  enum class BlendTypes {
    Radial,           ///< By the squared distance from its position.
    Linear,           ///< By the distance along its forward axis.
    SymmetricLinear,  ///< The same in both directions.
  };

  BlendTypes BlendType = BlendTypes::Radial;
  Ref<vp::EnvironmentProperties> EnvironmentProperties;
  float OuterRadius = 0.0f;  ///< The influence is 0 here.
  float InnerRadius = 0.0f;  ///< It is 1 here.
  bool UseBlendCurve = false;
  Curve BlendCurve;

  /// Takes in the radii. Rooms call it for their areas as they are enabled.
  void Initialize();
  /// 0..1, before the curve. Equal radii make a hard edge.
  float GetInfluence(Vec3 worldPosition) const;

 private:
  VP_DESCRIBED(VPEnvironmentArea);

  float outerRadiusSquared = 0.0f;
  float inverseSquaredSpan = 0.0f;
  float inverseSpan = 0.0f;
};
VP_ENUM(VPEnvironmentArea::BlendTypes, Radial, Linear, SymmetricLinear);

/// Lists the areas of the trench.
class TrenchEnvironmentAreaContainer final : public Component {
 public:
  std::vector<Ref<VPEnvironmentArea>> envAreas;

 private:
  VP_DESCRIBED(TrenchEnvironmentAreaContainer);
};

}  // namespace vp
