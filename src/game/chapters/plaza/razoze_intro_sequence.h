#pragma once

#include "game/chapters/plaza/razoze_sequence.h"

namespace vp {

/// Razoze's first meeting with the player, in the gazebo after the upload.
class RazozeIntroSequence final : public RazozeSequence {
 private:
  VP_DESCRIBED(RazozeIntroSequence);

  // TODO(plaza): the fog and low-pass tween, the speech lesson with its reminders, the scan and
  // the teleport lesson out of the gazebo.
};

}  // namespace vp
