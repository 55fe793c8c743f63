#pragma once

#include "game/render/environment/environment_properties.h"

namespace vp {

/// Uploads the current inside and outside sets as global shader values, every frame. The room
/// manager forces another upload after the frame, so its sets are the ones drawn.
class EnvironmentPropertiesController final : public Component {
 public:
  /// The one enabled last.
  static inline Ref<EnvironmentPropertiesController> instance;

  Ref<EnvironmentProperties> insideProps;
  Ref<EnvironmentProperties> outsideProps;
  /// Leaves only the forced uploads.
  bool AutoUpdateDisabled = false;

  /// Ignores a missing set.
  void IngestProperties(Ref<EnvironmentProperties> newProps, bool inside = true);
  void ForceUpdate(bool insideOnly = false);
  /// Uploads the outside set, if there is one.
  void pushOutsideSettings();

  /// Of the fog, light and shadow colours.
  static void SetPropertiesAlpha(EnvironmentProperties& targetProperties, float alpha);

 private:
  VP_DESCRIBED(EnvironmentPropertiesController);

  void WhenEnabled() override;
  void WhenDisabled() override;
  void EveryFrame() override;
};

}  // namespace vp
