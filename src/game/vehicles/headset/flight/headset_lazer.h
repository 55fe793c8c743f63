#pragma once

#include <array>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/scalar.h"
#include "engine/scene/component.h"

namespace vp {

class EnvironmentProperties;
class HeadsetLazerBullet;
class HeadsetLazerCrosshair;
class Light;
class PilotableHeadset;
class VPAudioEvent;
class YoleObjBehavior;

/// The headset's two lasers, one for each hand on the yoke. The touch stick aims that side's laser,
/// the primary tool action charges it and fires a bolt from a pool of ten; a side fires at most
/// once in `laserTime`.
class HeadsetLazer final : public Component {
 public:
  static constexpr int kPoolSize = 10;

  /// When a shot starts.
  Event<> OnLaserFire;
  float laserTime = 0.6f;  // seconds of one shot: charge, fire and cool down

  /// Builds the bolt pool and sets the crosshairs up.
  void Init();
  /// Tints the cabin while charging; from switching on.
  void Activate();
  /// Hides the crosshairs and takes the tint away.
  void OnReset();
  /// Each physics step while the headset is on.
  void LazerUpdate();
  /// Grid re-centring moves every bolt along.
  void OffsetLazers(Vec3 offset);

  const std::vector<Ref<HeadsetLazerBullet>>& LazerPool() const { return lazerPool; }
  Ref<HeadsetLazerBullet> Lazer() const { return lazerTemplate; }
  float TimeOfLastLeftLazer = -Math::kInfinity;
  float TimeOfLastRightLazer = -Math::kInfinity;

 private:
  VP_DESCRIBED(HeadsetLazer);

  struct Side;
  /// The crosshairs hang hidden, and one that never woke is destroyed without a word of its own.
  void WhenDestroyed() override;
  void UpdateSide(int hand);
  Routine C_Shot(int hand);
  void FireBolt(Transform& pivot);
  void ApplyEnvironmentPostProcess(EnvironmentProperties& inside, EnvironmentProperties& outside);

  Ref<PilotableHeadset> headset;
  Ref<HeadsetLazerBullet> lazerTemplate;  // "Lazer"
  Ref<YoleObjBehavior> yole;
  Ref<Transform> leftLazerPoint;
  Ref<Transform> rightLazerPoint;
  Ref<Transform> leftJoystickPivot;
  Ref<Transform> rightJoystickPivot;
  Ref<HeadsetLazerCrosshair> leftCrosshair;
  Ref<HeadsetLazerCrosshair> rightCrosshair;
  float lazerSpeedMult = 16.0f;  // metres a second on top of the headset's speed
  float touchLerpSpeed = 1.0f;   // a second
  Color lazerEnvColor = Color::White();
  Color lazerEnvShadowColor = Color::White();
  Ref<VPAudioEvent> laserFireSFX;
  Ref<VPAudioEvent> leftTriggerPullSFX;
  Ref<VPAudioEvent> rightTriggerPullSFX;
  Ref<Light> LaserLight;

  float leftColorLerp = 0.0f;  // 0..1 charge tint
  float rightColorLerp = 0.0f;
  RoutineHandle leftLazerRoutine;
  RoutineHandle rightLazerRoutine;
  std::vector<Ref<HeadsetLazerBullet>> lazerPool;
  int lazerPoolIdx = 0;
};

}  // namespace vp
