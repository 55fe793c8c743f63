#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/scene/asset.h"

namespace vp {

/// One text in every language.
class VPLocalizedStringAsset final : public Asset {
 public:
  std::string _rawEnglishText;
  std::string _testGTText = "XOXO";

  /// In the active language, even if it is empty there.
  const std::string& GetLocalizedString() const;

 private:
  VP_DESCRIBED(VPLocalizedStringAsset);
};

namespace VPLocalizedStringAssetExtensions {

/// An absent asset gives the empty text.
std::vector<std::string> GetLocalizedStrings(
    std::span<const Ref<VPLocalizedStringAsset>> localizedStringAssets);

}  // namespace VPLocalizedStringAssetExtensions
}  // namespace vp
