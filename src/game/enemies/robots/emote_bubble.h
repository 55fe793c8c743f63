#pragma once

#include "engine/scene/routine.h"
#include "game/enemies/framework/vp_enemy.h"

namespace vp {

/// The bubble over a robot's head: three emotes under one parent, of which it shows one at a time.
struct EmoteBubble {
  static constexpr float kGrowSeconds = 0.6f;
  static constexpr float kHoldSeconds = 0.5f;
  static constexpr float kShrinkSeconds = 0.3f;

  Ref<SceneObject> anger;
  Ref<SceneObject> surprise;
  Ref<SceneObject> electric;

  /// Shows `emote` alone (none for the others) and hides the rest.
  void Show(VPEnemy::Emotes emote) const;
  void HideAll() const { Show(VPEnemy::Emotes::Sleeping); }
};

/// Pops the bubble in with a spring, holds it in `owner`'s time, shrinks it away and hides its
/// emotes. Where `hop` is given, it bounces up by `hopHeight` above `hopFrom` (its local place)
/// in the first half of the growth.
Routine C_BounceEmoteBubble(EmoteBubble bubble, Ref<Component> owner, Ref<Transform> hop = nullptr,
                            Vec3 hopFrom = {}, float hopHeight = 0.0f);

}  // namespace vp
