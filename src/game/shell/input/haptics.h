#pragma once

#include "engine/base/enum.h"

namespace vp {

/// Within a frame, an even priority adds to the others. An odd one replaces earlier requests of its
/// own level and hides all lower ones. Tuning relies on `CollisionOverwrite` being even, so it
/// adds.
enum class HapticsPriority {
  BackgroundAdd = 0,
  ToolAdd = 2,
  ToolOverwrite = 3,
  CollisionOverwrite = 6,
  NarrativeAdd = 6,
  _LENGTH = 7,
};
VP_ENUM(HapticsPriority, BackgroundAdd, ToolAdd, ToolOverwrite, CollisionOverwrite, NarrativeAdd);

/// Takes one hand's requests to vibrate during this frame. Every handler lasts the whole run, so a
/// plain pointer to one may be kept.
class IHapticsHandler {
 public:
  /// The frame's sum is clamped to 0..1; a single strength is not.
  virtual void TriggerHaptic(float strength, HapticsPriority priority) = 0;

 protected:
  ~IHapticsHandler() = default;
};

/// The handler of a tool that no hand holds.
class NoOpHapticsHandler final : public IHapticsHandler {
 public:
  static NoOpHapticsHandler I;

  void TriggerHaptic(float /*strength*/, HapticsPriority /*priority*/) override {}
};

inline NoOpHapticsHandler NoOpHapticsHandler::I;

}  // namespace vp
