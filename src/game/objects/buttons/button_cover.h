#pragma once

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

class VPAudioEvent;

/// A hinged cover over a button. It is only for show: the button can be pressed through it.
class ButtonCover final : public Component {
 public:
  /// An animated change sounds at once, and swings after `delay` seconds.
  void Open(bool animated, float delay) { OpenCloseInternal(true, animated, delay); }
  void Close(bool animated, float delay) { OpenCloseInternal(false, animated, delay); }

 private:
  VP_DESCRIBED(ButtonCover);

  void WhenStarted() override { OpenCloseInternal(startOpen, false, 0.0f); }
  void OpenCloseInternal(bool open, bool animated, float delay);
  Routine C_Swing(Vec3 target, float delay);

  // The angles blend as plain numbers, from a reading in 0..360.
  Vec3 openLocalEuler;
  Vec3 closedLocalEuler;
  Ref<VPAudioEvent> closeSFX;
  Ref<VPAudioEvent> openSFX;
  bool startOpen = true;

  RoutineHandle OpenCloseRoutine;
};

}  // namespace vp
