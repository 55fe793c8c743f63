#pragma once

#include "engine/scene/component.h"

namespace vp {

class EnvironmentProperties;

/// What plays just before and just after the jump into the loading space. By itself, nothing.
class VPLoadingSpaceTransition : public std::enable_shared_from_this<VPLoadingSpaceTransition> {
 public:
  static std::shared_ptr<VPLoadingSpaceTransition> Instant();

  explicit VPLoadingSpaceTransition(float duration = 0.0f) : _duration(duration) {}
  virtual ~VPLoadingSpaceTransition() = default;

  /// Seconds.
  float GetDuration() const { return _duration; }
  /// `space` owns whatever the transition leaves running between the two.
  virtual Routine BeforeTeleportTransition(Ref<Component> space);
  virtual Routine PostTeleportTransition(Ref<Component> space);
  virtual void OnExit() {}

 private:
  VP_DESCRIBED(VPLoadingSpaceTransition);

  float _duration;
};

/// Blends the outside towards another environment before the jump, and back after it.
class WorldToBlackVPLoadingSpaceTransition final : public VPLoadingSpaceTransition {
 public:
  explicit WorldToBlackVPLoadingSpaceTransition(Ref<EnvironmentProperties> outDoorProps = nullptr,
                                                float duration = 0.0f)
      : VPLoadingSpaceTransition(duration), _outdoorLoadingProps(outDoorProps) {}

  Routine BeforeTeleportTransition(Ref<Component> space) override;
  Routine PostTeleportTransition(Ref<Component> space) override;

 private:
  VP_DESCRIBED(WorldToBlackVPLoadingSpaceTransition);

  Ref<EnvironmentProperties> _outdoorLoadingProps;
  float _propsOverrideAmount = 0.0f;  // seconds into the blend
};

}  // namespace vp
