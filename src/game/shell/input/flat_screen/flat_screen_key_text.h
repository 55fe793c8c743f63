#pragma once

#include <string>

#include "engine/scene/component.h"
#include "game/shell/input/vp_input.h"

namespace vp {

class Text;

/// A panel's text that names an action: on a flat screen it reads `_flatText`, in which "{key}"
/// becomes the name of the key of `_intent` on `_hand` (or else on the other hand), "{move}" that
/// of the controls that walk and "{look}" that of those that look. With a headset, or an action
/// without a key, it keeps its own words.
class FlatScreenKeyText final : public Component {
 private:
  VP_DESCRIBED(FlatScreenKeyText);

  void WhenEnabled() override;

  Ref<Text> _text;
  std::string _flatText;
  VPInput::Intent _intent = VPInput::Intent::Speak;
  VPInput::Hand _hand = VPInput::Hand::right;
};

}  // namespace vp
