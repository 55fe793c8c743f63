#pragma once

#include <functional>

#include "engine/math/curve.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "engine/scene/routine.h"

namespace vp {

/// The fold of space that pulls a landed bud to the mech. It keeps the fold's values and, unless
/// the player chose blink teleports, publishes them to the shaders.
class ScrunchManager final : public Component {
 public:
  using Callback = std::function<void()>;

  /// Empty without an active player scene.
  static inline Ref<ScrunchManager> instance;

  bool IsScrunching = false;    ///< A fold is being built or held.
  bool IsUnscrunching = false;  ///< A fold is being released.
  Event<> OnScrunchComplete;    ///< A release has finished.

  Vec3 GetScrunchForward() const { return _scrunchForward; }
  Vec3 GetScrunchOrigin() const { return _scrunchOrigin; }
  float GetScrunchAmt() const { return _scrunchAmt; }
  float GetScrunchMax() const { return _scrunchMax; }
  /// How far ahead of its real place the player seems to be; zero once the release begins.
  Vec3 GetActiveScrunchOffset() const;
  Vec3 GetInteriorRelativeScrunchOffset() const;
  /// From the start of a fold until 0.2 s after its release.
  bool IsRecentlyScrunching() const;

  /// `forward` is a unit vector, and `max` the distance to be covered.
  void BeginScrunch(Vec3 forward, Vec3 origin, float max);
  void UpdateScrunchEndPoints(Vec3 forward, Vec3 origin, float max);
  void UpdateScrunchOrigin(Vec3 origin);
  void UpdateScrunchAmount(float amt);
  /// Releases the fold over `dur` seconds.
  void CompleteScrunchCustom(float dur, Curve animCurve);
  /// Pulls the rest of the way, then releases. Either callback may be empty.
  void CompleteAndReleaseScrunch(Callback onReachedMax, Callback onScrunchFxComplete);
  /// Takes the fold back without arriving.
  void UnScrunch(Callback onUndone);

  /// Where a point of the world appears under the present fold.
  Vec3 GetScrunchedWorldPos(Vec3 worldPos) const;
  static float mapsine01(float val, float low1, float high1);
  void SyncInteriorAudioRoot() const;

 private:
  VP_DESCRIBED(ScrunchManager);

  void WhenWoken() override;
  void WhenEnabled() override;
  void WhenDisabled() override;
  void WhenDestroyed() override;

  void SetAmount(float amount);
  void SetDirection(int direction);
  Routine C_Release(float seconds, std::function<float(float)> ease, Callback onComplete);
  Routine C_CompleteAndRelease(Callback onReachedMax, Callback onComplete);
  Routine C_UnScrunch(Callback onUndone);

  float scrunchRadius = 7.0f;
  float scrunchRadialFalloff = 1.7f;

  float lastScrunchTime = -1.0f;
  Vec3 _scrunchForward;
  Vec3 _scrunchOrigin;
  float _scrunchAmt = 0.0f;
  int _scrunchDir = 1;  // 0 during a release
  float _scrunchMax = 0.0f;
};

}  // namespace vp
