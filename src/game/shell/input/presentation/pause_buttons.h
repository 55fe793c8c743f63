#pragma once

#include "engine/scene/component.h"

namespace vp {

class ObjectButtonReal;

/// A physical button that opens the pause menu, for controllers without a menu button.
class InWorldPauseButton final : public Component {
 public:
  /// With false, the button's object is switched off.
  void InitButton(bool enabled);
  void OpenPauseMenu();

 private:
  VP_DESCRIBED(InWorldPauseButton);

  void WhenStarted() override;
  void WhenDestroyed() override;
  Routine C_ShowPress();

  Ref<ObjectButtonReal> button;
  Ref<SceneObject> defaultHamburger;  // the menu icon at rest
  Ref<SceneObject> pressHamburger;
};

/// A touch button on the wrist. It switches itself off as it starts, and no touch opens the menu.
class WristPauseButton final : public Component {
 public:
  void InitButton(bool enabled);
  void TogglePauseMenu() {}
  /// Shows the pressed back for a moment.
  Routine C_Flicker();

  bool IsFingerInTrigger() const { return fingerInTrigger; }

 private:
  VP_DESCRIBED(WristPauseButton);

  void WhenStarted() override;
  void EveryFrame() override;
  bool IsTouched() const;
  void ShowPressed(bool isPressed);

  Ref<SceneObject> disableRoot;
  Ref<Transform> touchRoot;
  float touchSqDist = 0.1f;  // a plain distance, in the hand's own scale
  Ref<SceneObject> unpressedButtonBack;
  Ref<SceneObject> pressedButtonBack;
  float minTimeBetweenPresses = 0.0f;

  float timeLastPressed = 0.0f;
  bool fingerInTrigger = false;
};

}  // namespace vp
