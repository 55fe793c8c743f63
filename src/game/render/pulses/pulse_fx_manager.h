#pragma once

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "game/rooms/vp_spaces.h"

namespace vp {

/// The world pulse: a ring that runs out from a point over the surfaces around it, with an optional
/// faster glitch ring. It only writes global shader values and the keyword "PULSE".
class PulseFXManager final : public Component {
 public:
  /// Empty while it is disabled. A second manager fails to wake.
  static inline Ref<PulseFXManager> instance;

  float pulseMaxDistance = 5.0f;
  float pulseInputMag = 8.0f;
  float pulseSpeed = 0.5f;  ///< Progress of the main ring per second.

  /// A pulse under way starts again at the new source.
  void BeginPulse(Vec3 position, Vec3 direction, bool shouldGlitch, float mag,
                  VPSpaces pulseOriginSpace);
  /// The seconds from the start of the last pulse until its glitch ring passes the point. False,
  /// with 0, for a point out of its reach.
  bool GetDelayForPosition(Vec3 position, float& delay) const;
  void ResetGlobalVars();
  bool IsPulsing() const { return isPulsing; }

 private:
  VP_DESCRIBED(PulseFXManager);

  void WhenWoken() override;
  void WhenEnabled() override;
  void WhenDisabled() override;
  void EveryFrame() override;

  Vec4 _PulseSrc;               // w is the space
  float _MainPulseRing = 0.0f;  // 0..1
  bool isPulsing = false;
  bool glitch = false;
};

}  // namespace vp
