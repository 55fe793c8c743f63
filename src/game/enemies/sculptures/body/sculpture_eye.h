#pragma once

#include "engine/animation/name_hash.h"
#include "engine/base/enum.h"

namespace vp {

class Animator;

/// The moods that a sculpture's eye shows, each an animator trigger. Both generations of
/// sculptures share them.
enum class SculptureEyeState { OpenEye, CloseEye, Watching, Startle, Blink, NotHappy, WideOpen };
VP_ENUM(SculptureEyeState, OpenEye, CloseEye, Watching, Startle, Blink, NotHappy, WideOpen);

struct SculptureEye {
  static inline const NameHash eye_animatorOpenEye{"OpenEye"};
  static inline const NameHash eye_animatorCloseEye{"CloseEye"};
  static inline const NameHash eye_animatorWatching{"Watching"};
  static inline const NameHash eye_animatorStartle{"Startle"};
  static inline const NameHash eye_animatorBlink{"Blink"};
  static inline const NameHash eye_animatorNotHappy{"NotHappy"};
  // The wide-open eye is the one that may be hit.
  static inline const NameHash eye_animatorWideOpen{"Hittable"};

  /// Fires the trigger of `state` on `animator`.
  static void Play(Animator& animator, SculptureEyeState state);
};

}  // namespace vp
