#pragma once

#include "engine/base/enum.h"

namespace vp {

/// What only the flat-screen controls can ask for.
enum class Intent2D {
  ChangeToolLeft,
  ChangeToolRight,
  Jump,
  BoostButton,
  ToggleRunAndWalk,
  NotificationMenu,
  /// What a pointer hand carries: swung at what the dot is on, and back; or thrown there.
  SwingHeld,
  ThrowHeld,
  /// Opens the wrist menu in front of the view, and closes it.
  WristMenu,
  /// Held, the possessed mech's hands turn about their aim to the left or the right, as a wrist
  /// turns, tipping what their tools hold; let go, they turn back level.
  TipLeft,
  TipRight,
  /// Held, the possessed mech's hands reach out along their aim, and the mouse sweeps them across
  /// the view, which holds still meanwhile; let go, they come back.
  ReachOut,
  /// Takes off the headset that the small body wears, where no hand pulls it away from the face.
  TakeOffHeadset,
  COUNT,
};
VP_ENUM(Intent2D, ChangeToolLeft, ChangeToolRight, Jump, BoostButton, ToggleRunAndWalk,
        NotificationMenu, SwingHeld, ThrowHeld, WristMenu, TipLeft, TipRight, ReachOut,
        TakeOffHeadset);

/// Reached by casting the active input: `VPInput::instance.As<IVP2DInput>()`. An intent without a
/// key or button is never held.
class IVP2DInput {
 public:
  virtual bool Get2DButtonDown(Intent2D intent) = 0;
  virtual bool Get2DButton(Intent2D intent) = 0;
  virtual bool Get2DButtonUp(Intent2D intent) = 0;

 protected:
  ~IVP2DInput() = default;
};

}  // namespace vp
