#pragma once

#include <string_view>

#include "engine/xr/tracking.h"

namespace vp {

/// A headset with two hand controllers: a real one through OpenXR, or the simulated one.
class Headset {
 public:
  /// The name of every headset that we support contains this.
  static constexpr std::string_view kStandaloneFamily = "standalone";

  /// What the game asks of the device. A runtime follows as far as it is able.
  struct Settings {
    int cpuLevel = 2;  ///< 0 (saves power) to 4 (fastest)
    int gpuLevel = 2;
    int foveationLevel = 0;  ///< 0 (none) to 4 (strongest)
    /// Lets the runtime go below `foveationLevel` when it has time to spare.
    bool isFoveationDynamic = false;
    float eyeTextureScale = 1.0f;  ///< of the recommended size; a change rebuilds the textures
    float viewportScale = 1.0f;    ///< the part of each texture's sides that is drawn, at most 1
    bool isRenderingEnabled = true;
  };

  /// Both parts are 0..1.
  struct Vibration {
    float frequency = 0.0f;
    float amplitude = 0.0f;
  };

  /// The one in use: the simulated headset, unless a host has installed another.
  static Headset& Get();
  /// Null goes back to the simulated headset, as does destroying the installed one.
  static void Install(Headset* headset);

  Headset(const Headset&) = delete;
  Headset& operator=(const Headset&) = delete;
  virtual ~Headset();

  virtual std::string_view GetDeviceName() const = 0;
  /// False in a flat-screen run, in which nothing is tracked.
  virtual bool IsPresent() const = 0;
  /// Hertz; 0 while it is not known.
  virtual float GetRefreshRate() const = 0;

  /// As of the start of this frame. Empty while the part is not tracked.
  std::optional<TrackedPose> GetPose(TrackedPart part) const { return state.poses.at(ToInt(part)); }
  const ControllerState& GetController(Side side) const {
    return state.controllers.at(ToInt(side));
  }

  /// Lasts until the next call. Both parts are clamped.
  void SetVibration(Side side, Vibration vibration);
  Vibration GetVibration(Side side) const { return vibrations.at(ToInt(side)); }

  /// The engine calls this as each frame begins.
  void BeginFrame() { state = Sample(); }

  Settings settings;

 protected:
  Headset() = default;

  virtual TrackingState Sample() = 0;

  TrackingState state;

 private:
  std::array<Vibration, 2> vibrations;
};

}  // namespace vp
