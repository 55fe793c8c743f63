/*
 * Waits for the sequence to initialize, then applies the enabled flashback's flag to the listed
 * objects before raising that flashback's event, so listeners find the objects already switched.
 */
#include "game/chapters/interior/zozivo/zozivo_flashback_object_enabler.h"

#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"

namespace vp {

VP_DESCRIBE(ZozivoFlashbackObjectEnabler, BaseZozivoFlashbackEnabler) {
  VP_FIELDS(_objectsToEnable, _enabledInSequence1, _enabledInSequence2, _enabledInSequence3,
            _enabledInSequence4, Sequence1Actions, Sequence2Actions, Sequence3Actions,
            Sequence4Actions);
  VP_OPERATIONS(EnableAllObjects);
}

void ZozivoFlashbackObjectEnabler::WhenStarted() {
  GlobalCoroutineContainer::AddThread(C_Setup(), this);
}

Routine ZozivoFlashbackObjectEnabler::C_Setup() {
  co_yield WaitForSequenceToInitialize();
  switch (CurrentFlashbackNumber()) {
    case 1:
      EnableAllObjects(_enabledInSequence1);
      Sequence1Actions.Raise();
      break;
    case 2:
      EnableAllObjects(_enabledInSequence2);
      Sequence2Actions.Raise();
      break;
    case 3:
      EnableAllObjects(_enabledInSequence3);
      Sequence3Actions.Raise();
      break;
    case 4:
      EnableAllObjects(_enabledInSequence4);
      Sequence4Actions.Raise();
      break;
    // Without a known flashback the objects keep the state they had and no event is raised.
    default:
      break;
  }
}

// A false flag switches the objects off rather than leaving them alone; empty entries in the list
// are skipped.
void ZozivoFlashbackObjectEnabler::EnableAllObjects(bool willEnable) {
  for (const Ref<SceneObject>& object : _objectsToEnable) {
    if (object) object->SetActive(willEnable);
  }
}

}  // namespace vp
