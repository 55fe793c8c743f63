#pragma once

#include "engine/scene/component.h"
#include "game/shell/scenes/detach_controller.h"

namespace vp {

/// Speaks for its own transform when the scene is flattened. By default it pins all below it.
class VPBasicDetachController final : public Component, public IVPDetachController {
 public:
  bool IsDetachable = false;
  bool IsStatic = false;
  bool KeepSubHierarchyIntact = false;

  std::vector<Ref<Transform>> GetStaticDetachables() override;
  std::vector<Ref<Transform>> GetDynamicDetachables() override;
  std::vector<Ref<Transform>> GetIntactRoots() override;
  std::vector<Ref<Transform>> GetUndetachables() override;

 private:
  VP_DESCRIBED(VPBasicDetachController);

  std::vector<Ref<Transform>> SelfIf(bool condition) const;
};

/// Offers the transforms below its own to be taken out when the scene is flattened.
class VPDetachChildren final : public Component, public IVPDetachController {
 public:
  bool IsStatic = false;
  int RecursiveIterations = 0;  ///< How many levels below the children are offered too.

  /// Depth first, each transform before those below it. `level` is that of `parent`'s children.
  std::vector<Ref<Transform>> Iterate(const Transform& parent, int level) const;

  std::vector<Ref<Transform>> GetStaticDetachables() override;
  std::vector<Ref<Transform>> GetDynamicDetachables() override;
  std::vector<Ref<Transform>> GetIntactRoots() override { return {}; }
  std::vector<Ref<Transform>> GetUndetachables() override { return {}; }

 private:
  VP_DESCRIBED(VPDetachChildren);
};

}  // namespace vp
