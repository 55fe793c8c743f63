#pragma once

#include <map>
#include <set>

#include "engine/xr/tracking.h"
#include "game/shell/input/drivers/vr_driver.h"

namespace vp::PlatformInput::VrDriver {

/// Maps intents to a pair of controllers with sticks, and keeps the physics step at the length of a
/// display frame. A lost controller answers nothing, quietly; a missing feature is logged.
class StandaloneHeadsetDriver final : public IVrDriver {
 public:
  /// Looks the two controllers up once a frame.
  class XrDeviceHelper {
   public:
    /// Answers whether the controller is connected.
    static bool GetValidInputDevice(VPInput::Hand hand, ControllerState& device);

   private:
    static inline ControllerState cachedLeftHand;
    static inline ControllerState cachedRightHand;
    static inline bool cachedLeftValidity = false;
    static inline bool cachedRightValidity = false;
    static inline int lastValidityCheck = -1;  // a frame number
  };

  StandaloneHeadsetDriver();

  void OnUpdate() override;
  void OnFixedUpdate() override {}
  void OnLateUpdate() override {}
  void OnPreCull() override {}

  /// The vibration lasts until the next call, whatever `time` says.
  bool TrySendHapticImpulse(VPInput::Hand hand, float acc, float time) override;
  bool TryCheckIntent(VPInput::Intent intent, VPInput::Hand hand, bool& value) override;
  bool TryGetFeatureValue(VrVPInput::FloatFeature feature, VPInput::Hand hand,
                          float& value) override;
  bool TryGetFeatureValue(VrVPInput::Vec2Feature feature, VPInput::Hand hand, Vec2& value) override;
  bool TryGetFeatureValue(VrVPInput::Vec3Feature feature, VPInput::Hand hand, Vec3& value) override;

 private:
  bool framerateSet = false;
  std::map<VPInput::Intent, ControllerButton> boolIntents;
  std::set<VPInput::Intent> _stickBoolIntents;
};

}  // namespace vp::PlatformInput::VrDriver
