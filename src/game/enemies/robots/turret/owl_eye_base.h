#pragma once

#include "engine/math/color.h"
#include "engine/math/quat.h"
#include "engine/scene/component.h"

namespace vp {

class Material;
class Renderer;

/// An eyeball with two lids and a pupil that follows what it looks at. Its owner sets a look and
/// ticks it each frame; the eye eases its lids, pupil and pupil size toward the look's values,
/// dozes while half asleep, blinks on request and falls inactive once a sleeping eye has closed.
/// `OwlFace` adds ears; `TurretEye` is the plain eye.
class OwlEyeBase : public Component {
 public:
  enum class EyeState {
    Inactive,
    Sleeping,
    HalfAsleep,
    Angry,
    Surprise,
    Alert,
    Scanning,
    Attacking
  };

  struct EyeLook {
    EyeState state = EyeState::Inactive;
    Ref<Transform> target;
    Vec3 position;  ///< World space; zero means none.
    bool fleeting = false;
    float expirationTime = 0.0f;
  };

  // Seconds that a random pupil position holds.
  static constexpr float minTimeBetweenPupilSwitch = 0.8f;
  static constexpr float maxTimeBetweenPupilSwitch = 2.5f;

  /// A fleeting look shows at once until it expires; a base look waits for a fleeting one to end.
  void SetState(EyeState state, Ref<Transform> target, Vec3 position, bool fleeting,
                float duration);
  void Tick();
  void Blink() { blinkOverride = 8.0f; }
  void SetColor(Color colour, bool ringEnabled);

  Vec3 LocalPupilPosition() const;
  /// Where the pupil goes to look at a world point: at the side for a point behind the face.
  Vec3 LocalPupilPositionFromTargetPosition(Vec3 worldPosition) const;
  Vec3 LocalPupilPositionRandom();

  EyeState GetCurrentState() const { return currentState; }
  const EyeLook& GetCurrentLook() const { return currentLook; }
  float GetDozeT() const { return dozeT; }
  float GetEyeCloseAmount() const { return eyeCloseAmtWorking; }
  Color GetAngryColor() const { return AngryColor; }
  Color GetScanningColor() const { return ScanningColor; }

 protected:
  struct EarAngles {
    float left = 0.0f;
    float right = 0.0f;
  };

  /// The clock of look expiry.
  virtual float Now() const = 0;
  virtual void SetEarTargets(EarAngles /*angles*/, bool /*atOnce*/) {}
  virtual void EaseEars(float /*t*/) {}
  void WhenStarted() override;

  float radius = 0.1f;  ///< The pupil's travel, in the pupil parent's local units.

 private:
  VP_DESCRIBED(OwlEyeBase);

  void ShowLook(const EyeLook& look);
  void TickDoze();

  Ref<Transform> topLid;
  Ref<Transform> bottomLid;
  Ref<Transform> pupil;
  Ref<Renderer> pupilRenderer;
  Ref<Renderer> ringRenderer;
  Color AngryColor = Color(1.0f, 0.1f, 0.1f, 1.0f);
  Color DefaultColor = Color(1.0f, 0.9f, 0.3f, 1.0f);
  Color ScanningColor = Color(0.3f, 0.9f, 1.0f, 1.0f);

  // Its own instances, made at start, which `SetColor` writes.
  Ref<Material> pupilMat;
  Ref<Material> ringMat;

  EyeLook baseLook;
  EyeLook currentLook;
  Ref<Transform> lookAtTarget;
  Vec3 specifiedTargetPosition;
  EyeState currentState = EyeState::Inactive;
  float lerpSleepiness = 3.0f;
  float eyeCloseAmtTarget = 1.0f;
  float eyeCloseAmtWorking = 1.0f;
  float pupilScaleTarget = 1.0f;
  float pupilScaleWorking = 1.0f;
  float pupilYDegrees = 0.0f;
  float blinkOverride = 0.0f;
  float dozeT = 0.0f;
  float dozeLerpTarget = 0.0f;
  float dozePause = 2.0f;  // seconds
  float LastRandomPupilTime = -999.0f;
  float timeUntilPupilSwitch = 1.0f;
  Vec3 randomPupilLocalPos;
};
VP_ENUM(OwlEyeBase::EyeState, Inactive, Sleeping, HalfAsleep, Angry, Surprise, Alert, Scanning,
        Attacking);

}  // namespace vp
