#pragma once

#include "game/chapters/plaza/razoze_sequence.h"

namespace vp {

/// The dating show at Vude's bar.
class VudeSequence final : public RazozeSequence {
 public:
  /// Ends the date that is under way.
  Routine DateEndDateCoroutine();

 private:
  VP_DESCRIBED(VudeSequence);
};

}  // namespace vp
