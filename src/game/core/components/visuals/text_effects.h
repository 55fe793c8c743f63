#pragma once

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

class Text;

/// Makes the text on its object fly in from behind whenever it changes.
class TextPop final : public Component {
  VP_DESCRIBED(TextPop);

  void WhenWoken() override;
  void AfterFrame() override;
  Routine C_Pop();

  float _textScaleFactor = 0.0f;  // kept for content; nothing reads it
  Ref<Text> _text;
  std::string _currentString;
  Vec3 _startingScale = Vec3::One();
  Vec3 _startingWorldPosition;
  RoutineHandle pop;
};

/// Keeps the text on its object from being culled.
class VellumBoundSetter final : public Component {
  VP_DESCRIBED(VellumBoundSetter);
  void WhenWoken() override;
};

}  // namespace vp
