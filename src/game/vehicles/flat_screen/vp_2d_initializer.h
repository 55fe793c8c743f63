#pragma once

#include "engine/scene/component.h"

namespace vp {

class VP2DMindBodyTransitioner;
class VPPlayer;

/// Puts the flat-screen player and body switch in the place of the headset's, and stops the real
/// mech from walking. The player scene must be awake first.
class VP2DInitializer final : public Component {
 public:
  /// Does nothing without the game's globals.
  void Init();

 private:
  VP_DESCRIBED(VP2DInitializer);

  void WhenWoken() override { Init(); }

  Ref<VPPlayer> _2dPlayer;
  Ref<VP2DMindBodyTransitioner> _transitioner;
};

}  // namespace vp
