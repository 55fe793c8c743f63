#include "game/objects/grabbing/type_enums.h"

#include "game/objects/grabbing/grabber.h"
#include "game/objects/object/vp_object_behavior.h"

namespace vp {
namespace {

template <class Types>
Types BitOf(const Object& object) {
  const std::optional<Types> bit = ParseEnum<Types>(object.GetClassName());
  if (!bit) Fail("{} is not listed in {}", object.GetClassName(), DescribedEnum(Types{}).GetName());
  return *bit;
}

}  // namespace

IGrabberTypes TypeEnumExtensions::GetTypeEnum(const IGrabber& grabber) {
  // The clamp has no bit of its own: whatever the claw may take, it may take too.
  if (grabber.GetMb()->GetClassName() == "ClampTool") return IGrabberTypes::ClawManipulator;
  return BitOf<IGrabberTypes>(*grabber.GetMb());
}

VPObjectBehaviorTypes TypeEnumExtensions::GetTypeEnum(const VPObjectBehavior& behaviour) {
  return BitOf<VPObjectBehaviorTypes>(behaviour);
}

}  // namespace vp
