#pragma once

#include <string>

#include "engine/base/enum.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"

namespace vp {

class Text;

/// A face of two glyphs that blinks now and then. A new expression shows after the next blink, or
/// at `UpdateEyes`.
class MechEyes final : public Component {
 public:
  enum class MechEyeState { EyeBlink, EyesOn, EyesOff };

  /// Blinking does not depend on it.
  void SetMechEyeState(MechEyeState state) { _currentState = state; }
  /// Without a right one, both eyes are the left.
  void SetEyes(std::string left, std::string right = {});
  void UpdateEyes();

  void SetEyesResting() { SetEyes("0"); }
  void SetEyesMoney() { SetEyes("$"); }
  void SetEyesProcessing() { SetEyes("."); }
  void SetEyesHappy() { SetEyes("^"); }
  void SetEyesMischievious() { SetEyes(";)"); }
  void SetEyesTrademark() { SetEyes("\u00a9"); }
  void SetEyesConfused() { SetEyes("?"); }
  void SetEyesExcited() { SetEyes("!"); }
  void SetEyesWide() { SetEyes("0 ", "  0"); }
  void SetEyesNarrow() { SetEyes(" .", ". "); }
  void SetEyesWink() { SetEyes("0", "_"); }
  void SetEyesRelaxed() { SetEyes("V"); }
  void SetEyesLookLeft() { SetEyes("<"); }
  void SetEyesLookRight() { SetEyes(">"); }
  void SetEyesLookDown() { SetEyes("v"); }
  void SetEyesLookUp() { SetEyes("^"); }
  void SetEyesFlat() { SetEyes("-"); }

 private:
  VP_DESCRIBED(MechEyes);

  void WhenStarted() override { _currentState = MechEyeState::EyeBlink; }
  void EveryFrame() override;

  Routine C_Blink();

  Ref<Text> rendererLeft, rendererRight;
  // Seconds: of a blink, and between two.
  float blinkHoldMax = 0.0f;
  float blinkHoldMin = 0.0f;
  float blinkTriggerTimeMin = 0.0f;
  float blinkTriggerTimeMax = 0.0f;

  MechEyeState _currentState = MechEyeState::EyeBlink;
  RoutineHandle blinkRoutine;
  std::string currentEyeStringL = "0";
  std::string currentEyeStringR = "0";
};

VP_ENUM(MechEyes::MechEyeState, EyeBlink, EyesOn, EyesOff);

}  // namespace vp
