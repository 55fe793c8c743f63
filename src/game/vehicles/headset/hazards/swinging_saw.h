#pragma once

#include "engine/math/curve.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

class RigidBody;

enum class SawType { Swinging = 0, UpDown = 1 };
VP_ENUM(SawType, Swinging, UpDown);

struct SwingingSawSettings {
  float minAngle = -60.0f;  // degrees about the world z axis
  float maxAngle = 60.0f;
  float speed = 1.0f;  // seconds a half swing

  VP_DESCRIBED(SwingingSawSettings);
};

struct UpDownSawSettings {
  Vec3 upTargetLocalPos = {0.0f, 1.0f, 0.0f};
  float speed = 3.5f;  // seconds a half cycle
  Curve curve;         // carried for the content; the movement is linear

  VP_DESCRIBED(UpDownSawSettings);
};

/// A saw that swings or bobs and kills the headset that touches it. The headset's laser kills it:
/// it falls and stops moving, and still kills on touch.
class SwingingSaw final : public Component {
 public:
  bool IsDead() const { return dead; }

 private:
  VP_DESCRIBED(SwingingSaw);

  void WhenWoken() override;
  void EveryFrame() override;
  void WhenTriggerEntered(Collider& other) override;
  void UpdateUpDown(float dt);
  void UpdateSwinging(float dt);
  /// At the end of a half cycle the direction flips.
  bool Advance(float dt, float secondsPerHalf);

  Ref<RigidBody> rb;  // kinematic while it moves
  bool randomizeStartTime = false;
  Ref<Transform> movementRoot;  // moved by the up-down type
  SawType type = SawType::Swinging;
  SwingingSawSettings swingSettings;
  UpDownSawSettings upDownSettings;
  bool swingingPositive = true;
  bool goingUp = true;
  Vec3 startMovementRootLocalPos;
  bool dead = false;
  float timer = 0.0f;  // 0..1 within the half cycle
};

}  // namespace vp
