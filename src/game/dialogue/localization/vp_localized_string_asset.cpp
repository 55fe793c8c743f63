/*
 * Picks between an asset's two stored texts by the global active language, for one asset or a
 * whole list. Nothing is cached, so a caller has to ask again after a language change.
 */
#include "game/dialogue/localization/vp_localized_string_asset.h"

#include "engine/content/describe.h"
#include "game/dialogue/localization/vp_localization.h"

namespace vp {

VP_DESCRIBE(VPLocalizedStringAsset, Asset) { VP_FIELDS(_rawEnglishText, _testGTText); }

const std::string& VPLocalizedStringAsset::GetLocalizedString() const {
  return VPLocalization::ActiveKey == LocalizationKey::es_GT ? _testGTText : _rawEnglishText;
}

std::vector<std::string> VPLocalizedStringAssetExtensions::GetLocalizedStrings(
    std::span<const Ref<VPLocalizedStringAsset>> localizedStringAssets) {
  std::vector<std::string> texts;
  // An absent asset still adds an entry, so result i belongs to asset i.
  for (const Ref<VPLocalizedStringAsset> asset : localizedStringAssets)
    texts.push_back(asset ? asset->GetLocalizedString() : "");
  return texts;
}

}  // namespace vp
