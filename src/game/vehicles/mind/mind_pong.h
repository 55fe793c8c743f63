#pragma once

#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"

namespace vp {

/// One of the pong stage's buttons, which the baton strikes.
class Mind_PongButton final : public Component {
 public:
  /// Struck by the baton.
  void Trigger();
  /// Slides down out of sight, or back up.
  void Hide(bool hide);

  int noteType = 0;  // its index among the buttons

 private:
  VP_DESCRIBED(Mind_PongButton);

  void WhenWoken() override;
  Routine C_Hide(bool hide);

  Ref<SceneObject> notePrompt;
  Vec3 startPos;
  bool noteHit = false;
  RoutineHandle hideRoutine;
};

/// The pong stage of the mind mini-game: notes down lanes, answered with the baton.
// TODO(vehicles/mind): the lanes, notes and prompts of pong, and its step.
class Mind_Pong final : public Component {
 public:
  static inline Ref<Mind_Pong> instance;

  /// Every frame of the pong stage.
  void Step();
  void Hide(bool hide);
  void Setup() { Hide(false); }

 private:
  VP_DESCRIBED(Mind_Pong);

  void WhenWoken() override;
  void WhenDestroyed() override;

  Ref<Transform> buttons;  // the parent of the buttons, in their order
  std::vector<float> noteSpeeds;
  std::vector<Ref<Mind_PongButton>> buttonScripts;
};

}  // namespace vp
