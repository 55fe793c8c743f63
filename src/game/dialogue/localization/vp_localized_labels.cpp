/*
 * Shows a localized asset's text on a text component and replaces it at each language change. The
 * base class fetches the string and passes it to SetNewString, which the subclasses forward to
 * their text. WhenLoaded has to run before WhenWoken, which already writes to that text.
 */
#include "game/dialogue/localization/vp_localized_labels.h"

#include "engine/scene/prelude.h"
#include "engine/ui/text.h"
#include "game/dialogue/localization/vp_localization.h"
#include "game/dialogue/localization/vp_localized_string_asset.h"

namespace vp {

VP_DESCRIBE(VPBaseLocalizedObj, Component) { VP_FIELDS(_localizedStringAsset); }

void VPBaseLocalizedObj::WhenWoken() {
  LocalizationChanged();
  // The event reports only later changes, hence the direct call before it. The handler can ignore
  // the key, because SetLocalization stores ActiveKey before it raises the event.
  VPLocalization::localizationChanged.Add(*this, &VPBaseLocalizedObj::LocalizationChanged);
}

void VPBaseLocalizedObj::LocalizationChanged() {
  SetNewString(_localizedStringAsset->GetLocalizedString());
}

VP_DESCRIBE(VPLocalizedGlyphwork, VPBaseLocalizedObj) { VP_FIELDS(_text); }

void VPLocalizedGlyphwork::WhenLoaded() {
  if (!_text) _text = FindComponent<Text>();
}

void VPLocalizedGlyphwork::SetNewString(const std::string& localizedString) {
  _text->SetText(localizedString);
}

VP_DESCRIBE(VPLocalizedGlyphworkPanelet, VPBaseLocalizedObj) { VP_FIELDS(_text); }

void VPLocalizedGlyphworkPanelet::WhenLoaded() {
  if (!_text) _text = FindComponent<Text>();
}

void VPLocalizedGlyphworkPanelet::SetNewString(const std::string& localizedString) {
  _text->SetText(localizedString);
}

}  // namespace vp
