#pragma once

#include <optional>

#include "engine/math/curve.h"
#include "engine/scene/layers.h"
#include "engine/scene/transform.h"
#include "game/core/math/vp_transform.h"
#include "game/shell/input/vp_input.h"

namespace vp {

class ChainSolver;
class Roro3rdPersonBodyController;
class VPAudioEvent;

/// The legs that are seen while the mech is possessed or watched from outside. Each foot stays
/// planted until the body has moved or turned too far from it. It then makes a *manual* step, which
/// keeps pace with the body, and the other foot follows with an *automatic* one.
class RoroLegsIK final : public Component {
 public:
  class LegIK {
   public:
    /// On the hip, with a target. The legs run it themselves, so content leaves it disabled.
    Ref<ChainSolver> IKSetup;
    Ref<Transform> Sole;
    VPInput::Hand Side = VPInput::Hand::left;

    bool IsStepping = false;
    float StepProgress = 0.0f;
    Ref<SceneObject> RootObject;  ///< The hip; known once the legs have woken.
    VPTransform footTransform;    ///< Where the ankle is planted.

   private:
    VP_DESCRIBED(LegIK);
    friend class RoroLegsIK;

    void Init(RoroLegsIK& owner);
    void Reset();
    void Update();
    void StartStep(bool automatic);
    void MoveWithGround(Vec3 groundDelta, Quat turn, Vec3 pivot);

    float GetSideSign() const { return Side == VPInput::Hand::right ? 1.0f : -1.0f; }
    Vec3 Mirror(Vec3 forRightLeg) const { return forRightLeg.WithX(forRightLeg.x * GetSideSign()); }
    VPTransform FindFootTarget();
    float MeasureTarget();
    void AdvanceStep(float reach);
    void FinishStep();
    void Solve();

    Ref<RoroLegsIK> legsController;
    Ref<Transform> Ankle;
    Ref<Transform> thirdPersonHipTarget;
    Vec3 defRootPos;
    Vec3 defControllerSpacePos;
    float ankleToSole = 0.0f;

    VPTransform footDisplayTransform;
    VPTransform StepTarget;
    // How far the ground takes the planted foot, and the target, from the floor's level.
    Vec3 offsetFromUngrounded;
    Vec3 targetOffsetFromUngrounded;
    float ToTargetDelta = 0.0f;
    float ToTargetAlignment = 0.0f;  // positive when the body moves or turns to this leg's side
    bool CanStep = false;
    bool autoStep = false;
    float stepStartTime = 0.0f;
    std::optional<float> stepDur;
    float SingleLegVolMult = 0.0f;  // how squarely the foot is in view
  };

  LegIK LeftLeg;
  LegIK RightLeg;

  /// Plants both feet under the body.
  void Reset();
  /// Takes the planted feet along with the ground. The turn is in degrees.
  void ApplyMovingPlatformDelta(Vec3 groundDelta, float yRotAng);
  /// Hides the legs from the possessed view, for mixed-reality capture.
  void HandleMXRModeChange(bool willEnable) { hardDisable = willEnable; }
  /// Since the last reset. While it is odd, an automatic step is due.
  int GetStepCount() const { return nSteps; }

 private:
  VP_DESCRIBED(RoroLegsIK);

  void WhenWoken() override;
  void WhenStarted() override;
  void AfterFrame() override;

  float GetBlend() const;
  float GetDistanceMult() const;
  float GetDurationMult() const;
  float GetActualMinManualStepDuration() const { return MinManualStepDuration * GetDurationMult(); }
  float GetActualMinAutoStepDuration() const { return MinAutoStepDuration * GetDurationMult(); }
  float GetActualMaxAutoStepDuration() const { return MaxAutoStepDuration * GetDurationMult(); }
  float GetActualManualStepTimeout() const { return ManualStepTimeout * GetDurationMult(); }
  void PlaceBody();
  void ChooseStep();
  void PlayFootstep(Ref<Transform> sole, float slowness);

  // The body's height above the floor, and what it does to the right leg; the left is mirrored.
  float MinHeight = 0.0f;
  float MaxHeight = 0.0f;
  Vec3 MinHeightFootOffsetR;
  Vec3 MaxHeightFootOffsetR;
  Vec3 MinHeightHipOffsetR;
  Vec3 MaxHeightHipOffsetR;
  Curve HeightOffsetCurve;  // 0 gives the low offsets, 0.5 none and 1 the high ones
  bool DoHeightCorrection = false;

  float StepHeight = 0.0f;
  Curve StepHeightCurve;
  Curve StepRotCurve;
  Curve StepDisplaceCurve;
  // Metres and degrees from the planted foot at which a step may start, and may end.
  float StepStartThreshold = 0.0f;
  float StepFinishThreshold = 0.0f;
  float StepStartAngsThreshold = 0.0f;
  float StepFinishAngsThreshold = 0.0f;
  float MinManualStepDuration = 0.0f;
  float MinAutoStepDuration = 0.0f;
  float MaxAutoStepDuration = 0.0f;
  float ManualStepTimeout = 0.0f;
  float FootLiftTilt = 0.0f;   // degrees
  float FootSnapSpeed = 0.0f;  // 1/s
  bool TestAutoSteps = false;  // no automatic step for a foot that is near enough
  Curve AutoStepHeightCurve;
  Curve AutoStepRotCurve;
  Curve AutoStepDisplaceCurve;
  float AutoStepSnapFactor = 0.0f;  // the power of an automatic step's ease-out
  float ThirdPersonStepDistanceMult = 0.0f;
  float ThirdPersonStepDurationMult = 0.0f;
  bool PreRotateAnkle = false;
  Ref<VPAudioEvent> FootStepAudio;  // optional

  LayerMask groundMask;
  float autoStepDuration = 0.0f;
  bool lastSteppedLeft = false;
  int nSteps = 0;
  bool hardDisable = false;
  Vec3 defPos;  // in the space of the shoulders
  Ref<Transform> shoulders;
  float footY = 0.0f;
  Vec3 hipRHeightOffset;
  Vec3 footRHeightOffset;
  float defStepAudio = 0.0f;
  Ref<Roro3rdPersonBodyController> thirdPersonBody;
};

}  // namespace vp
