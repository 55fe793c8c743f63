#pragma once

#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/layers.h"

namespace vp {

class Collider;
class LegController;
class LineRenderer;
class VPObject;

/// One leg of a walking croquet ball, on its hip. It plants its foot on the ground below and
/// steps when the ball has moved a stride away from it, never while its partner steps.
class Leg final : public Component {
 public:
  Ref<LegController> controller;
  Ref<Leg> partner;
  Ref<Transform> foot;  ///< Where the foot falls back to off the ground.
  Ref<Transform> footTarget;
  Ref<Transform> kneeTarget;
  /// Drawn hip, knee, foot.
  Ref<LineRenderer> l;
  LayerMask mask;
  /// metres: the ground ray's length, and the stride that starts a step
  float maxLength = 0.0f;
  /// metres ahead, along the walk, of a new foothold
  float minLength = 0.0f;
  float stepHeight = 0.05f;   ///< metres of the foot's arc
  float moveSpeed = 3.0f;     ///< m/s of the foot in a step
  float closeEnough = 0.01f;  ///< metres from the foothold that end a step
  bool isGrounded = false;
  bool isMoving = false;
  Vec3 desiredPosition;
  Vec3 currentPosition;
  float distanceToTravel = 0.0f;
  Vec3 offset;
  // Kept for content; not read.
  int boneType = 0;
  Ref<Transform> forearm;
  Ref<Transform> knee;
  float curLength = 0.0f;
  float kneeOffset = 0.025f;

  float distanceToTarget() const { return Distance(currentPosition, desiredPosition); }
  bool farEnough() const { return distanceToTarget() > maxLength; }

 private:
  VP_DESCRIBED(Leg);

  void WhenStarted() override;
  void EveryFrame() override;

  void Draw();
  void Walk();
  void ContinueStep();
  /// Seeks the ground below `from`; answers the foothold.
  Vec3 FindFoothold(Vec3 from);
};

/// The leg rig of a croquet ball: it turns the ball and its feet the way it walks, and kicks the
/// legs while the ball is held and struggling.
class LegController final : public Component {
 public:
  std::vector<Ref<Leg>> legs;
  Vec3 dir;  ///< The level part of the last frame's motion.
  Vec3 lastPos;
  Ref<Collider> col;
  Ref<VPObject> baseObj;
  bool canWalk = false;
  bool kickLegs = false;
  bool hasVPObject = false;  // not read

  bool isGrabbed() const;
  bool walk() const { return canWalk; }
  /// False while another leg steps, unless the ball is held.
  bool AllowMove(const Leg& leg) const;

 private:
  VP_DESCRIBED(LegController);

  void WhenStarted() override;
  void EveryFrame() override;
};

}  // namespace vp
