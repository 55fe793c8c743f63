/*
 * Resolves a target to a pose at the moment it is asked for, whichever kind of source stands
 * behind it. IsSetAndValid is the gate: GetTransform consults it first, so a destroyed transform
 * is not read and a function is not called once its owner is gone.
 */
#include "game/npc/vp_spatial_target.h"

#include "engine/scene/prelude.h"
#include "game/core/scene/hierarchy_helpers.h"

namespace vp {

const VPSpatialTarget VPSpatialTarget::None;

// The owner's having been given is stored apart, because a destroyed owner and none at all both
// read as false later. isSet is declared before the function member, so it tests the function
// before the move empties it.
VPSpatialTarget::VPSpatialTarget(std::function<VPTransform()> targetTransformLambda,
                                 Ref<Object> functionLifecycleOwner)
    : isSet(targetTransformLambda != nullptr),
      sourceType(Source::TransformLambda),
      transformLambda(std::move(targetTransformLambda)),
      isLambdaBoundToLifecycleOwner(functionLifecycleOwner.WasSet()),
      lambdaLifecycleOwner(functionLifecycleOwner) {}

// Delegates with an empty pose function, which leaves the target unset until a usable point
// function is stored.
VPSpatialTarget::VPSpatialTarget(std::function<Vec3()> targetVectorLambda,
                                 Ref<Object> functionLifecycleOwner)
    : VPSpatialTarget(std::function<VPTransform()>(), functionLifecycleOwner) {
  if (!targetVectorLambda) return;
  isSet = true;
  pointLambda = std::move(targetVectorLambda);
}

bool VPSpatialTarget::IsSetAndValid() const {
  if (!isSet) return false;
  if (sourceType == Source::TransformObject) return static_cast<bool>(transformObj);
  return !isLambdaBoundToLifecycleOwner || lambdaLifecycleOwner;
}

VPTransform VPSpatialTarget::GetTransform() const {
  if (!IsSetAndValid()) return VPTransform::Identity();
  switch (sourceType) {
    case Source::FixedTransform:
      return fixedTransform;
    case Source::TransformObject:
      return *transformObj;
    case Source::TransformLambda:
      return pointLambda ? VPTransform(pointLambda()) : transformLambda();
  }
  Fail("Error: VPSpatialtarget has unsupported source type {} ({})", sourceType, ToInt(sourceType));
}

// Compares identity, not position: a function that returns this transform's pose does not match,
// nor does an unset default target match null.
bool VPSpatialTarget::WrapsTransform(Ref<Transform> trans) const {
  return sourceType == Source::TransformObject && transformObj.Get() == trans.Get();
}

std::string VPSpatialTarget::ToString() const {
  if (!isSet) return "Unset VPSpatialTarget";
  const std::string prefix = IsSetAndValid() ? "" : "INVALID ";
  switch (sourceType) {
    case Source::FixedTransform:
      return prefix + "Fixed VPSpatialTarget " + fixedTransform.ToString();
    case Source::TransformObject:
      return prefix + "Transform Wrapper VPSpatialTarget " +
             ZoExtensions::GetNameSafe(transformObj);
    case Source::TransformLambda:
      return prefix + "Transform Lambda VPSpatialTarget (owned by " +
             ZoExtensions::GetNameSafe(lambdaLifecycleOwner) + ")";
  }
  return fmt::format("{}VPSpatialtarget of unsupported source type {} ({})", prefix, sourceType,
                     ToInt(sourceType));
}

}  // namespace vp
