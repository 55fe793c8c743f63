#pragma once

#include <vector>

#include "engine/scene/object.h"

namespace vp {

class Transform;

/// A component's say in what `VPSceneRoot::DoDetach` may take out of the hierarchy.
class IVPDetachController {
 public:
  virtual std::vector<Ref<Transform>> GetStaticDetachables() = 0;
  virtual std::vector<Ref<Transform>> GetDynamicDetachables() = 0;
  /// These may move, but only with all that is below them.
  virtual std::vector<Ref<Transform>> GetIntactRoots() = 0;
  /// These stay, and so does all below them.
  virtual std::vector<Ref<Transform>> GetUndetachables() = 0;

 protected:
  ~IVPDetachController() = default;
};

}  // namespace vp
