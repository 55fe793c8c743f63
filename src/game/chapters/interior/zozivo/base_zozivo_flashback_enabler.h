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

 private:
  VP_DESCRIBED(BaseZozivoFlashbackEnabler);
};

}  // namespace vp
