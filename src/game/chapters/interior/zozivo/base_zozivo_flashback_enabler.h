#pragma once

#include "engine/scene/component.h"
#include "engine/scene/routine.h"

namespace vp {

class BaseZozivoFlashbackSequence;

/// A component that sets itself up for whichever of Zozivo's flashbacks is enabled.
class BaseZozivoFlashbackEnabler : public Component {
 protected:
  /// One frame, by which the quest manager has chosen.
  static Routine WaitForSequenceToInitialize();
  /// The quest manager's enabled flashback, or none.
  static Ref<BaseZozivoFlashbackSequence> CurrentFlashbackSequence();
  /// 1 to 4 by the class of the enabled flashback; 0 for none or another class.
  static int CurrentFlashbackNumber();
  /// Whether a flashback is enabled. None is when a memory's scene was started on its own: the
  /// first to ask then says once that the memory waits for its headset, and each that asks stays
  /// out of the way.
  static bool IsAFlashbackEnabled();

 private:
  VP_DESCRIBED(BaseZozivoFlashbackEnabler);
};

}  // namespace vp
