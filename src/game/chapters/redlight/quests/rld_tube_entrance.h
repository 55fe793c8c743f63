#pragma once

#include "engine/scene/component.h"

namespace vp {

class MechSzaduzo;
class VPAudioEvent;

/// An entrance of the district's goo tubes that a questline or a sequence can lock.
class RLDTubeEntrance final : public Component {
 public:
  /// Shows the carrier or the locked art; a change of the lock sounds once, where it can be heard.
  void SetLockedState(bool isLocked);
  bool IsLocked() const { return _isLocked; }

 private:
  VP_DESCRIBED(RLDTubeEntrance);

  Ref<MechSzaduzo> _szaduzo;
  Ref<SceneObject> _lockedArt;
  Ref<VPAudioEvent> _lockSfx;
  Ref<VPAudioEvent> _unLockSfx;
  bool _isLocked = false;
};

}  // namespace vp
