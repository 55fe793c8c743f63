#pragma once

#include "engine/scene/component.h"

namespace vp {

class VPAudioEvent;

/// The sounds of the menus. One that content leaves out is silent.
class MenuSFX final : public Component {
 public:
  enum class SFXType { Select, Back, Switch, WooshForward, WooshBack, Hover, None };

  void PlaySFX(SFXType type);

 private:
  VP_DESCRIBED(MenuSFX);

  void WhenWoken() override;

  Ref<VPAudioEvent> _uiSelectButton;
  Ref<VPAudioEvent> _uiBackButton;
  Ref<VPAudioEvent> _switchButton;
  Ref<VPAudioEvent> _wooshForward;
  Ref<VPAudioEvent> _wooshBack;
  Ref<VPAudioEvent> _hover;
  std::vector<Ref<VPAudioEvent>> _clickDict;  // by SFXType
};
VP_ENUM(MenuSFX::SFXType, Select, Back, Switch, WooshForward, WooshBack, Hover, None);

}  // namespace vp
