/*
 * Declares a component that holds a reference to a text element and pushes a version string into
 * it.
 */
#pragma once

#include "engine/scene/component.h"

namespace vp {

class Text;

/// Shows the application's version.
class MenuVersionNumber final : public Component {
 public:
  void SetVersionNumber(const std::string& versionText);

 private:
  VP_DESCRIBED(MenuVersionNumber);

  void WhenEnabled() override;

  Ref<Text> _versionNumberText;
};

}  // namespace vp
