#pragma once

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

class Image;
class MovingPlatform;

/// A door that rises one level for each push that its plates count, and stays open after the third.
class DoorOpen final : public Component {
 public:
  bool IsDoorOpen() const { return isDoorOpen; }
  void CountPushes();
  void OneLessPush();

 private:
  VP_DESCRIBED(DoorOpen);

  void EveryFrame() override;
  float GetHeight() const;
  void Move(float direction);

  float speed = 0.0f;  // metres a second
  int counterButton = 0;
  bool isDoorOpen = false;
};

/// A pressure plate that drives a moving platform, or else a stepped door. Every push counts, so
/// two bodies on one plate raise a door by two levels.
class PlatformPush final : public Component {
 public:
  /// Stays down while something stands on it. The other kind comes up after a countdown.
  bool isPlatformToStand = false;

  bool IsPushed() const { return isPushed; }
  void BeingPushed() { SetPushed(true); }
  void NotPushed() { SetPushed(false); }

 private:
  VP_DESCRIBED(PlatformPush);

  void WhenStarted() override;
  void EveryFrame() override;
  void SetPushed(bool pushed);

  float secondsDown = 8.0f;  // counted from when it reaches the bottom
  float downSpeed = 0.0f;    // metres a second
  Ref<Collider> trigger;     // off during a countdown
  Ref<Image> coolDownImage;
  Ref<DoorOpen> door;
  Ref<MovingPlatform> movingPlatform;
  Ref<Transform> _targetPosition;  // its local position is the bottom

  bool isPushed = false;
  bool _isDoor = false;
  float timer = 0.0f;
  Vec3 _originalPosition;
};

/// The volume in which the mech and loose objects push a plate.
class PlatformTrigger final : public Component {
 private:
  VP_DESCRIBED(PlatformTrigger);

  void WhenTriggerEntered(Collider& other) override;
  void WhenTriggerExited(Collider& other) override;

  Ref<PlatformPush> moveThisPlatform;
};

}  // namespace vp
