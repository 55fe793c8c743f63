#pragma once

#include "game/shell/menus/transitions/base_transition.h"

namespace vp {
class Image;
}

namespace vp::Vennport::Transitions {

/// The fade of a flat screen: a picture over all of it.
class ImageFadeTransition final : public BaseLerpTransition {
 public:
  Style GetMyStyle() const override { return Style::Fade; }

 private:
  VP_DESCRIBED(ImageFadeTransition);

  void SetArgs(const TransitionArgs& args) override { _color = args.Color; }
  void UpdateTransitionTime(float t) override;

  Ref<Image> _image;

  Color _color = Color::Black();
};

}  // namespace vp::Vennport::Transitions
