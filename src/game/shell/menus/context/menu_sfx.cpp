/*
 * Plays a menu sound by using the enum value as an index into a list filled on waking.
 */
#include "game/shell/menus/context/menu_sfx.h"

#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"

namespace vp {

VP_DESCRIBE(MenuSFX, Component) {
  VP_FIELDS(_uiSelectButton, _uiBackButton, _switchButton, _wooshForward, _wooshBack, _hover);
  VP_OPERATIONS(PlaySFX);
}

void MenuSFX::WhenWoken() {
  // The order must follow SFXType: Back is 1 and finds _uiBackButton.
  _clickDict = {_uiSelectButton, _uiBackButton, _switchButton, _wooshForward, _wooshBack, _hover};
}

void MenuSFX::PlaySFX(SFXType type) {
  const auto index = static_cast<size_t>(type);
  // None is 6, past the six entries, so it plays nothing.
  if (index < _clickDict.size() && _clickDict[index]) _clickDict[index]->PlayOnSelf();
}

}  // namespace vp
