/*
 * Swaps a tube entrance between its carrier and its locked art, and sounds the change.
 */
#include "game/chapters/redlight/quests/rld_tube_entrance.h"

#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/vehicles/goo_tube/mech_szaduzo.h"

namespace vp {

VP_DESCRIBE(RLDTubeEntrance, Component) {
  VP_FIELDS(_szaduzo, _lockedArt, _lockSfx, _unLockSfx);
  VP_OPERATIONS(SetLockedState);
  VP_READOUT("isLocked", self.IsLocked());
}

void RLDTubeEntrance::SetLockedState(bool isLocked) {
  if (_szaduzo) _szaduzo->GetSceneObject()->SetActive(!isLocked);
  if (_lockedArt) _lockedArt->SetActive(isLocked);
  // Both objects are already set by now, so a repeated state still corrects what is shown but
  // makes no sound.
  if (isLocked == _isLocked) return;
  _isLocked = isLocked;
  const Ref<VPAudioEvent> sound = isLocked ? _lockSfx : _unLockSfx;
  if (sound && GetSceneObject()->IsActiveInHierarchy()) sound->PlayOnSelf();
}

}  // namespace vp
