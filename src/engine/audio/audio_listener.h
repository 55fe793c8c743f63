#pragma once

#include "engine/scene/component.h"

namespace vp {

/// The ears. The one enabled last hears; with none, sounds are heard from the origin.
class AudioListener final : public Component {
 public:
  static Ref<AudioListener> GetActive();

 private:
  VP_DESCRIBED(AudioListener);

  void WhenEnabled() override;
  void WhenDisabled() override;
};

}  // namespace vp
