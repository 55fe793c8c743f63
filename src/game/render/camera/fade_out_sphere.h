#pragma once

#include <array>
#include <optional>

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

class Collider;
class Material;
class MeshRenderer;

/// Keeps the player's head out of the world's walls. A sphere round the camera fades the view
/// toward a near wall; when the head all but touches it, the view fades out and the player is set
/// back.
class FadeOutSphere final : public Component {
 public:
  void SetFade(float pct, Vec4 center);
  /// No fixed collider of the world is within the fade's reach of it.
  bool isValidPosition(Vec3 position) const;

 private:
  VP_DESCRIBED(FadeOutSphere);

  static constexpr int kMaxColliders = 100;
  static constexpr float kNoWall = -1.0f;

  void WhenStarted() override;
  void EveryFrame() override;

  /// Floors and ceilings do not count.
  std::optional<Vec3> FindNearestWallPoint(Vec3 head);
  void FadeToward(Vec3 localPoint, float distance);
  void TryPushBack(Vec3 head, Vec3 wallPoint, Vec3 localPoint);
  Routine C_PushBack(Vec3 target, Vec3 localPoint);
  void UploadFade();
  void Hide();

  Ref<MeshRenderer> fadeRenderer;

  Ref<Material> fadeMat;
  std::array<Ref<Collider>, kMaxColliders> results;
  Vec3 _lastClosestPoint;           // smoothed, in the sphere's coordinates
  float _lastInverseMag = kNoWall;  // the smoothed amount of fade
  RoutineHandle pushRoutine;
};

}  // namespace vp
