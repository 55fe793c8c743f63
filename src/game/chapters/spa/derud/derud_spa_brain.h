#pragma once

#include "engine/scene/component.h"

namespace vp {

/// Derud's brain in the spa. Its stage is set by the spa hub from the checkpoint.
// TODO(spa): the brain itself: hiding in his locker, the ice-cream errand and his end.
class DerudSpaBrain final : public Component {
 public:
  enum class Stage { hiding = 0, iceCream = 1, end = 2 };

  static inline Ref<DerudSpaBrain> i;

  Stage stage = Stage::hiding;

 private:
  VP_DESCRIBED(DerudSpaBrain);

  void WhenWoken() override { i = this; }
  void WhenDestroyed() override;
};
VP_ENUM(DerudSpaBrain::Stage, hiding, iceCream, end);

}  // namespace vp
