#pragma once

#include "engine/scene/component.h"

namespace vp {

class RatVent;
class VPDialogueSource;

/// Zozivo's body, which pokes out of one vent at a time. It stands beside his `VPNpc`.
class RoroRat final : public Component {
 public:
  enum class RatState { travelling = 0, observing = 1, hiding = 2 };

  Ref<Transform> eye;
  Ref<VPDialogueSource> dialogueSource;
  bool HideOnColliderEnter = true;

  RatState GetRatState() const { return state; }
  Routine AppearInVent(Ref<RatVent> vent);
  Routine Hide();

 private:
  VP_DESCRIBED(RoroRat);

  RatState state = RatState::hiding;
};

}  // namespace vp
