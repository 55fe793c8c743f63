#pragma once

#include "engine/scene/component.h"

namespace vp {

class Text;
class VPLocalizedStringAsset;

/// Keeps a label in the active language from waking to destruction, also while disabled.
class VPBaseLocalizedObj : public Component {
 protected:
  virtual void SetNewString(const std::string& localizedString) = 0;

  void WhenWoken() override;

 private:
  VP_DESCRIBED(VPBaseLocalizedObj);

  void LocalizationChanged();

  Ref<VPLocalizedStringAsset> _localizedStringAsset;
};

/// For text that stands in the world.
class VPLocalizedGlyphwork final : public VPBaseLocalizedObj {
 public:
  void WhenLoaded() override;

 private:
  VP_DESCRIBED(VPLocalizedGlyphwork);

  void SetNewString(const std::string& localizedString) override;

  Ref<Text> _text;  // by default, the one on its object
};

/// For a label on a canvas.
class VPLocalizedGlyphworkPanelet final : public VPBaseLocalizedObj {
 public:
  void WhenLoaded() override;

 private:
  VP_DESCRIBED(VPLocalizedGlyphworkPanelet);

  void SetNewString(const std::string& localizedString) override;

  Ref<Text> _text;  // by default, the one on its object
};

}  // namespace vp
