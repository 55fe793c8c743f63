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

 private:
  VP_DESCRIBED(BaseZozivoFlashbackEnabler);
};

}  // namespace vp
