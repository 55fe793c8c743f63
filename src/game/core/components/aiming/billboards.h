#pragma once

#include "engine/math/quat.h"
#include "engine/scene/component.h"

// Small components that turn an object toward something every frame.

namespace vp {

/// Points its up axis at a target.
class AimAtConstraint final : public Component {
  VP_DESCRIBED(AimAtConstraint);
  void AfterFrame() override;

  Ref<Transform> _target;
};

/// Faces the main camera, whichever camera that is now; while there is none, the last one.
class Billboard final : public Component {
  VP_DESCRIBED(Billboard);
  void EveryFrame() override;

  Ref<Transform> _cachedCameraTransform;
};

/// The same with one chosen axis, which stays level.
class BillboardOnY final : public Component {
 public:
  enum class Direction { right = 0, forward = 1, up = 2, backwards = 3 };

 private:
  VP_DESCRIBED(BillboardOnY);
  void EveryFrame() override;
  void Look(Vec3 toCamera);

  Direction direction = Direction::forward;
  Ref<Transform> _cachedCameraTransform;
};
VP_ENUM(BillboardOnY::Direction, right, forward, up, backwards);

/// Looks away from the player's head, so that a text on it reads the right way round.
class BillboardToPlayer final : public Component {
 public:
  bool beforeOffsetFromPlayer = true;  ///< It stands in the coordinates of the player's space.

  Vec3 GetPlayerHeadPos() const;

 private:
  VP_DESCRIBED(BillboardToPlayer);
  void EveryFrame() override;

  bool lookAtDripHeadWhenMoving = false;  // follows the data body, and only while that stands still
  Vec3 dripHead;                          // the data body's head, as last seen
};

/// A pupil that follows the player from side to side.
class GenericEye final : public Component {
 public:
  /// The rotation of `ref`, turned about the vertical by at most `limit` degrees.
  static Quat getRotationTowardsClamped(const Transform& ref, Vec3 target, float limit);

 private:
  VP_DESCRIBED(GenericEye);
  void EveryFrame() override;
  void LookAtPlayer();
  void RenderEyes();

  Ref<Transform> pupil;
  Ref<Transform> initialpupil;  // how it rests
  Quat targetEyeRot;
};

}  // namespace vp
