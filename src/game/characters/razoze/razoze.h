#pragma once

#include "game/objects/object/vp_object_behavior.h"

namespace vp {

class VPDialogueSource;

/// The companion creature.
// TODO(characters): follow the player, talk, and react to being grabbed.
class Razoze final : public VPObjectBehavior {
 public:
  static inline Ref<Razoze> instance;

  Ref<VPDialogueSource> dialogue;

 private:
  VP_DESCRIBED(Razoze);

  void WhenWoken() override { instance = this; }
};

}  // namespace vp
