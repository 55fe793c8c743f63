#pragma once

#include "engine/scene/component.h"

namespace vp {

/// Lets a scene event take the flat-screen mech's controls away, or give them back.
class Mech2DInputPauser final : public Component {
 public:
  /// Does nothing where there is no flat-screen mech.
  void SetMechInputPause();

 private:
  VP_DESCRIBED(Mech2DInputPauser);

  bool _isPaused = false;
};

}  // namespace vp
