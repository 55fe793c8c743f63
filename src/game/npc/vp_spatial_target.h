#pragma once

#include <concepts>
#include <functional>
#include <string>

#include "engine/base/enum.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/core/math/vp_transform.h"

namespace vp {

/// Where something should go or look: a fixed pose, a transform that is followed, or a function.
/// One that is unset, or whose object is gone, answers with the origin. Points, poses and `Ref`s to
/// objects and components convert to it.
class VPSpatialTarget {
 public:
  enum class Source { FixedTransform, TransformObject, TransformLambda };

  static const VPSpatialTarget None;

  VPSpatialTarget() = default;
  /// Each follows the transform, and is unset if that is absent.
  VPSpatialTarget(Ref<SceneObject> targetTransObj)
      : VPSpatialTarget(targetTransObj ? targetTransObj->GetTransform() : nullptr) {}
  template <std::derived_from<Component> T>
  VPSpatialTarget(Ref<T> targetTransObj)
      : isSet(static_cast<bool>(targetTransObj)),
        sourceType(Source::TransformObject),
        transformObj(isSet ? targetTransObj->GetTransform() : nullptr) {}
  VPSpatialTarget(Vec3 fixedPoint) : VPSpatialTarget(VPTransform(fixedPoint)) {}
  VPSpatialTarget(const VPTransform& fixedTransform)
      : isSet(true), fixedTransform(fixedTransform) {}
  /// The function is called at every request, until its owner (if it has one) is destroyed.
  explicit VPSpatialTarget(std::function<VPTransform()> targetTransformLambda,
                           Ref<Object> functionLifecycleOwner = nullptr);
  explicit VPSpatialTarget(std::function<Vec3()> targetVectorLambda,
                           Ref<Object> functionLifecycleOwner = nullptr);

  Source GetSourceType() const { return sourceType; }
  /// The followed transform of a TransformObject target.
  Ref<Transform> GetTransformObject() const { return transformObj; }
  bool IsSetAndValid() const;
  VPTransform GetTransform() const;
  Vec3 GetPosition() const { return GetTransform().position; }
  Quat GetRotation() const { return GetTransform().rotation; }
  /// A destroyed transform equals an absent one.
  bool WrapsTransform(Ref<Transform> trans) const;
  Source GetSource() const { return sourceType; }
  std::string ToString() const;

 private:
  bool isSet = false;
  Source sourceType = Source::FixedTransform;
  VPTransform fixedTransform;
  Ref<Transform> transformObj;
  std::function<VPTransform()> transformLambda;
  std::function<Vec3()> pointLambda;  // kept as it came: wrapping it would take from the heap
  bool isLambdaBoundToLifecycleOwner = false;
  Ref<Object> lambdaLifecycleOwner;
};
VP_ENUM(VPSpatialTarget::Source, FixedTransform, TransformObject, TransformLambda);

}  // namespace vp
