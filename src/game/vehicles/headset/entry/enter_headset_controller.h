#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace vp {

/// Runs the ritual by which the player enters the pilotable headset, and keeps the objects that
/// forbid entering meanwhile.
// TODO(vehicles/headset): the goo hands, the eye, the ritual and the rebuild; the first and the
// last restricter close and open the goo hands.
class EnterHeadsetController final : public Component {
 public:
  static inline Ref<EnterHeadsetController> instance;

  /// Any scene object may forbid entering. Nothing happens without an instance, and adding one
  /// twice or removing one that is absent changes nothing.
  static void AddRestricter(Ref<SceneObject> restricter);
  static void RemoveRestricter(Ref<SceneObject> restricter);
  static std::vector<Ref<SceneObject>> GetActiveRestricters();

 private:
  VP_DESCRIBED(EnterHeadsetController);

  void WhenWoken() override;
  void WhenDestroyed() override;

  std::vector<Ref<SceneObject>> restricters;  // in the order in which they came
};

}  // namespace vp
