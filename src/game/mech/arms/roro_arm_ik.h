#pragma once

#include "engine/math/curve.h"
#include "game/core/math/interpolation.h"
#include "game/render/particles/particle_types.h"
#include "game/tools/framework/vp_tool.h"

namespace vp {

class ChainSolver;
class HingeLimit;
class IkSolver;
class VPAudioEvent;

/// Poses one of the mech's arms after every frame so that its wrist meets the tool in its hand, and
/// plays the tool swap, during which the hand follows the wrist instead.
class RoroArmIK final : public Component {
 public:
  /// A local rotation for each bone.
  struct Pose {
    std::string name;
    std::vector<Quat> boneRots;
    std::vector<Ref<HingeLimit>> boneRotLimits;  ///< Absent for a bone that turns freely.
    std::vector<float> hingeAngs;                ///< Degrees; 0 without a hinge.

    void Initialize(std::string poseName, const std::vector<Ref<HingeLimit>>& limits);
    /// Logs an error for each bone that its hinge cannot bring there.
    void UpdateHingeAngles();
    /// A hinged bone goes by its angle, so that it never turns through its forbidden range.
    static Quat InterpolateBone(const Pose& pose0, const Pose& pose1, size_t bone, float t);
    void SlerpTo(const Pose& other, float t);
    /// Becomes the other's mirror image.
    void ReflectOther(const Pose& other);

    VP_DESCRIBED(Pose);
  };

  // Set these before `ToolSwap`.
  VPTool::HolsterLocations ToolSwapHolster0 = VPTool::HolsterLocations::High;  ///< The old tool's.
  VPTool::HolsterLocations ToolSwapHolster1 = VPTool::HolsterLocations::High;  ///< The new tool's.
  bool SkipParticles = false;  ///< The new tool connects without sparks or sound.

  bool ControllersOn = false;  ///< The solver's target follows the mech's hand.

  /// Starts the swap afresh.
  void ToolSwap();
  bool IsSwappingTools() const { return animating; }
  /// True again just before a swap ends.
  bool IsReadyForToolSwap() const { return ReadyForToolSwap; }
  /// During a swap: whether the old tool should still show, and whether the new one should by now.
  bool IsTool0Visible() const { return Tool0IsVisible; }
  bool IsTool1Visible() const { return Tool1IsVisible; }
  Ref<Transform> GetSolverTarget() const { return SolverTarget; }
  Ref<Renderer> GetShoulderBallRenderer();

  const Pose& GetPoseForHolsterLocation(VPTool::HolsterLocations location) const;
  void CachePose(Pose& pose) const;
  void AssumePose(const Pose& pose);
  /// The easing's exponent runs from `startRamp` at the first bone to `endRamp` at the last.
  void SlerpPose(const Pose& pose0, const Pose& pose1, float t, float startRamp, float endRamp,
                 ZoUtil::EasingFunctions easing);

  // For authoring; they also work on an arm that has not woken.
  void CacheNeutralIKPose() { CacheAuthoredPose(neutralIKPose); }
  void CacheNeutralToolSwapPose() { CacheAuthoredPose(neutralToolSwapPose); }
  void CacheToolSwapHighPose() { CacheAuthoredPose(toolSwapHighPose); }
  void CacheToolSwapMidPose() { CacheAuthoredPose(toolSwapMidPose); }
  void CacheToolSwapLowPose() { CacheAuthoredPose(toolSwapLowPose); }
  void AssumeNeutralIKPose() { AssumeAuthoredPose(neutralIKPose); }
  void AssumeNeutralToolSwapPose() { AssumeAuthoredPose(neutralToolSwapPose); }
  void AssumeToolSwapHighPose() { AssumeAuthoredPose(toolSwapHighPose); }
  void AssumeToolSwapMidPose() { AssumeAuthoredPose(toolSwapMidPose); }
  void AssumeToolSwapLowPose() { AssumeAuthoredPose(toolSwapLowPose); }
  /// Mirrors the five poses of the other arm.
  void CopyPosesFromOther();

 private:
  VP_DESCRIBED(RoroArmIK);

  void WhenWoken() override;
  void AfterFrame() override;

  void ReadBones();
  void CacheAuthoredPose(Pose& pose);
  void AssumeAuthoredPose(const Pose& pose);
  void PlaceTarget();
  void HandOffWristTwist();
  void Solve(int maxIterations);
  void ExtendTowardsTarget();
  void CarryHandWithWrist();
  /// What a step of the swap blends between, and how far.
  struct SwapBlend {
    const Pose* from = nullptr;
    const Pose* to = nullptr;
    float amount = 0.0f;
  };
  Routine C_ToolSwap(VPTool::HolsterLocations from, VPTool::HolsterLocations to);
  void ShowSwapProgress(float progress, const Pose& pose0, const Pose& pose1, SwapBlend& blend);

  Ref<Transform> ArmExtender;    // the telescopic segment
  float MaxArmExtension = 0.0f;  // unscaled
  Vec3 ArmExtensionAxis;         // in the space of the extender's parent
  VPInput::Hand Side = VPInput::Hand::left;
  Ref<IkSolver> IKSetup;
  int MaxIterationsPreExtend = 4;
  int MaxIterationsPostExtend = 1;
  float WristRotAdjustAmount = 0.0f;  // the share of the wrist's twist that the joints above take
  float WristRotAdjustSpeed = 0.0f;   // per second
  Ref<Transform> shoulderBall;        // found by itself in a chain

  Ref<VPAudioEvent> ToolSwapCompleteAudio;
  std::vector<Ref<VPAudioEvent>> ToolSwapAudio;  // by the old tool's holster
  bool DoComplexAnim = false;                    // by way of the neutral swap pose
  float ToolSwapAnimDur = 0.0f;
  float ToolSwapComplexAnimDur = 0.0f;
  Curve ToolSwapAnimCurve;
  Curve ToolSwapComplexAnimCurve;
  float ShoulderAnimRamp = 0.0f;
  float ElbowAnimRamp = 0.0f;
  float ToolSwapSocketDisplaceAmount = 0.0f;
  Curve ToolSwapSocketDisplaceCurve;  // the new tool connects when this first falls below zero
  ParticleTypes SocketConnectionParticles = ParticleTypes::None;
  Pose neutralIKPose;
  Pose neutralToolSwapPose;
  Pose toolSwapHighPose;
  Pose toolSwapMidPose;
  Pose toolSwapLowPose;
  Ref<RoroArmIK> OtherArmIK;

  bool DoDebugPoseLerp = false;
  float DebugPoseLerp = 0.0f;
  Ref<Transform> debugTool;

  Ref<ChainSolver> heuristicSolver;  // absent for a three-bone solver
  Ref<Transform> SolverTarget;
  std::vector<Ref<Transform>> boneTs;
  std::vector<Ref<HingeLimit>> boneRotLimits;
  Ref<Transform> wrist;
  Ref<Transform> elbow;
  Ref<Transform> shoulder;
  Ref<HingeLimit> elbowRotLimit;
  Ref<HingeLimit> shoulderRotLimit;
  Ref<Renderer> ShoulderBallRenderer;
  // Last frame's local rotations before the solve.
  Quat preRotElbow;
  Quat preRotShoulder;
  Quat preRotShoulderBall;

  Pose ikPose;
  Pose animPose;
  float ikBlend = 1.0f;  // from 0, animated, to 1, solved
  float socketDisplace = 0.0f;
  RoutineHandle toolSwapRoutine;
  bool animating = false;
  bool ReadyForToolSwap = false;
  bool Tool0IsVisible = false;
  bool Tool1IsVisible = false;
};

}  // namespace vp
