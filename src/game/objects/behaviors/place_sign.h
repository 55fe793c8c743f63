#pragma once

#include "engine/scene/component.h"

namespace vp {

class Text;

/// A sign's board names its place on both faces: the back's lines take the front's words, so that
/// a player who comes from behind reads it as well.
class PlaceSign final : public Component {
 private:
  VP_DESCRIBED(PlaceSign);

  void WhenWoken() override;

  Ref<Text> _name;
  Ref<Text> _detail;
  Ref<Text> _backName;
  Ref<Text> _backDetail;
};

}  // namespace vp
