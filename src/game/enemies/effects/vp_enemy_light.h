#pragma once

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

class Light;
class TransformFollow;

/// A pooled point light for a short flash: shown at an intensity, its range moves from a start to
/// an end value over a duration of scaled game time, and its pool takes it back when that is up.
class VPEnemyLight final : public Component {
 public:
  struct VPEnemyLightSettings {
    /// The position is not kept: the caller passes it to `PlayLight` itself.
    VPEnemyLightSettings(Vec3 position, float intensity, float startRange, float endRange,
                         float duration);

    float intensity;
    float startRange;  // metres
    float endRange;    // metres
    float duration;    // seconds
  };

  static const VPEnemyLightSettings DefaultLightSettings;

  /// Follows the target until the light goes back to its pool.
  void PlayLight(Ref<Transform> followTarget, float intensity, float startRange, float endRange,
                 float duration);
  /// Stays at the point.
  void PlayLight(Vec3 position, float intensity, float startRange, float endRange, float duration);
  void PlayLight(Ref<Transform> followTarget) { PlayLight(followTarget, DefaultLightSettings); }
  void PlayLight(Vec3 position) { PlayLight(position, DefaultLightSettings); }
  void PlayLight(Ref<Transform> followTarget, const VPEnemyLightSettings& settings);
  void PlayLight(Vec3 position, const VPEnemyLightSettings& settings);

  /// Moves the range on; false once the light's time is up.
  bool DoUpdate();
  void ReturnToPool();

 private:
  VP_DESCRIBED(VPEnemyLight);

  void Show(Vec3 position, float intensity, float startRange, float endRange, float duration);

  Ref<Light> light;
  /// Enabled only while following.
  Ref<TransformFollow> transformFollow;
  float timeActivated = 0.0f;  // scaled game time
  float timeActive = 0.0f;     // seconds
  float startRange = 0.0f;     // metres
  float endRange = 0.0f;       // metres
};

}  // namespace vp
