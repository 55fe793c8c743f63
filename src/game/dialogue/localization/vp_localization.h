#pragma once

#include "engine/base/enum.h"
#include "engine/scene/event.h"

namespace vp {

/// es_GT is a test language.
enum class LocalizationKey { en_US = 0, es_GT = 1 };
VP_ENUM(LocalizationKey, en_US, es_GT);

/// The language in which texts are shown.
class VPLocalization {
 public:
  /// Setting it directly tells nobody.
  static inline LocalizationKey ActiveKey = LocalizationKey::en_US;
  static inline Event<LocalizationKey> localizationChanged;

  /// Raises the event even when the language stays the same.
  static void SetLocalization(LocalizationKey key) {
    ActiveKey = key;
    localizationChanged.Raise(key);
  }
};

}  // namespace vp
