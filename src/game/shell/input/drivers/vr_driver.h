#pragma once

#include "game/shell/input/vr_vp_input.h"

namespace vp::PlatformInput::VrDriver {

/// What the headset input asks of one kind of hardware. Each `Try` answers whether the hardware
/// could, and leaves its value false or zero when not.
class IVrDriver {
 public:
  virtual ~IVrDriver() = default;

  /// Every frame, before the input samples.
  virtual void OnUpdate() = 0;
  virtual void OnFixedUpdate() = 0;
  /// Every frame, after the haptics were sent.
  virtual void OnLateUpdate() = 0;
  virtual void OnPreCull() = 0;

  /// Vibrates with the amplitude `acc` (0..1) for `time` seconds.
  virtual bool TrySendHapticImpulse(VPInput::Hand hand, float acc, float time) = 0;
  virtual bool TryCheckIntent(VPInput::Intent intent, VPInput::Hand hand, bool& value) = 0;
  virtual bool TryGetFeatureValue(VrVPInput::FloatFeature feature, VPInput::Hand hand,
                                  float& value) = 0;
  virtual bool TryGetFeatureValue(VrVPInput::Vec2Feature feature, VPInput::Hand hand,
                                  Vec2& value) = 0;
  virtual bool TryGetFeatureValue(VrVPInput::Vec3Feature feature, VPInput::Hand hand,
                                  Vec3& value) = 0;
};

/// The driver of an unknown headset: nothing is ever pressed, moved or felt.
class NullDriver : public IVrDriver {
 public:
  void OnUpdate() override {}
  void OnFixedUpdate() override {}
  void OnLateUpdate() override {}
  void OnPreCull() override {}

  bool TrySendHapticImpulse(VPInput::Hand, float, float) override { return false; }
  bool TryCheckIntent(VPInput::Intent, VPInput::Hand, bool& value) override {
    return Refuse(value);
  }
  bool TryGetFeatureValue(VrVPInput::FloatFeature, VPInput::Hand, float& value) override {
    return Refuse(value);
  }
  bool TryGetFeatureValue(VrVPInput::Vec2Feature, VPInput::Hand, Vec2& value) override {
    return Refuse(value);
  }
  bool TryGetFeatureValue(VrVPInput::Vec3Feature, VPInput::Hand, Vec3& value) override {
    return Refuse(value);
  }

 private:
  template <class Value>
  static bool Refuse(Value& value) {
    value = {};
    return false;
  }
};

}  // namespace vp::PlatformInput::VrDriver
