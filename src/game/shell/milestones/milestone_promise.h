#pragma once

#include <optional>

#include "engine/scene/component.h"

namespace vp {

/// Something that a milestone guarantees, so that loading a later chapter directly gives the same
/// world as playing up to it.
class BaseMilestonePromise : public Component {
 public:
  /// Its milestone has been set.
  virtual void OnBeginMilestone() = 0;
  /// A later milestone has been set.
  virtual void ForceFulfillPromise() = 0;
  virtual bool IsPromiseFulfilled() const = 0;

 private:
  VP_DESCRIBED(BaseMilestonePromise);
};

/// Stands for the promises on its object, which is usually a template.
class MilestonePromiseContainer final : public Component {
 public:
  const std::vector<Ref<BaseMilestonePromise>>& GetPromises();

 private:
  VP_DESCRIBED(MilestonePromiseContainer);

  std::optional<std::vector<Ref<BaseMilestonePromise>>> promises;
};

}  // namespace vp
