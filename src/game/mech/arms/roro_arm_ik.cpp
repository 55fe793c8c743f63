/*
 * Solves the arm towards its target after each frame and, during a tool swap, lays an animated
 * pose over the result. AfterFrame caches the solved bones in ikPose; the swap coroutine blends
 * between ikPose and the authored holster poses and caches its outcome in animPose, which
 * AfterFrame then puts back on the bones. The two share ikBlend, which fades the solver's
 * influence and the arm's extension out and in again, and socketDisplace, which shifts the hand
 * along the wrist. Bones, hinge limits and the rotations in a pose go by the same index, so
 * ReadBones must run before a pose is cached or assumed.
 */
#include "game/mech/arms/roro_arm_ik.h"

#include "engine/animation/ik/chain_solver.h"
#include "engine/animation/ik/hinge_limit.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/math/rotation_helpers.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/mech/arms/mech_hand_manager.h"
#include "game/mech/hub/vp_mech.h"
#include "game/render/particles/vp_particle_manager.h"
#include "game/shell/globals/vp_globals.h"

namespace vp {

VP_DESCRIBE(RoroArmIK::Pose) { VP_FIELDS(boneRots); }

VP_DESCRIBE(RoroArmIK, Component) {
  VP_FIELDS(ArmExtender, MaxArmExtension, ArmExtensionAxis, Side, ControllersOn, IKSetup,
            MaxIterationsPreExtend, MaxIterationsPostExtend, WristRotAdjustAmount,
            WristRotAdjustSpeed, shoulderBall);
  VP_FIELDS(ToolSwapCompleteAudio, ToolSwapAudio, DoComplexAnim, ToolSwapAnimDur,
            ToolSwapComplexAnimDur, ToolSwapAnimCurve, ToolSwapComplexAnimCurve, ShoulderAnimRamp,
            ElbowAnimRamp, ToolSwapSocketDisplaceAmount, ToolSwapSocketDisplaceCurve,
            SocketConnectionParticles, SkipParticles, ToolSwapHolster0, ToolSwapHolster1);
  VP_FIELDS(neutralIKPose, neutralToolSwapPose, toolSwapHighPose, toolSwapMidPose, toolSwapLowPose,
            OtherArmIK, DoDebugPoseLerp, DebugPoseLerp, debugTool);
  VP_OPERATIONS(ToolSwap, CacheNeutralIKPose, CacheNeutralToolSwapPose, CacheToolSwapHighPose,
                CacheToolSwapMidPose, CacheToolSwapLowPose, AssumeNeutralIKPose,
                AssumeNeutralToolSwapPose, AssumeToolSwapHighPose, AssumeToolSwapMidPose,
                AssumeToolSwapLowPose, CopyPosesFromOther);
  VP_READOUT("isSwappingTools", self.IsSwappingTools());
  VP_ORDER(20);  // after the hand manager has placed the shoulders
}

namespace {

using ZoUtil::EasingFunctions;

constexpr float kHingeSlack = 0.5f;  // degrees
constexpr int kSwapPhases = 4;
// Counted within the last quarter, so the arm is ready once the progress passes 0.75 + 0.95 / 4 =
// 0.9875.
constexpr float kReadyInLastPhase = 0.95f;
// The higher these are, the later the solved pose comes into its own again.
constexpr float kStartPoseExponent = 10.0f;
constexpr float kSolvedPoseExponent = 4.0f;

MechHandManager& Hands() { return *VPGlobals::GetMech()->handManager; }

void TakeTwist(Transform& bone, Quat turn, Vec3 axis, Ref<HingeLimit> limit) {
  bone.Rotate(ZoExtensions::AxisTwist(turn, axis).Normalized());
  if (limit) limit->Apply();
}

// Moves the remembered rotation by a share of the way to the bone's present one, and shows that
// instead. With a share of 0.1 the bone covers a tenth of the remaining turn per frame.
void LagBehind(Transform& bone, Quat& previous, float share) {
  previous = Slerp(previous, bone.GetLocalRotation(), share);
  bone.SetLocalRotation(previous);
}

}  // namespace

void RoroArmIK::Pose::Initialize(std::string poseName, const std::vector<Ref<HingeLimit>>& limits) {
  name = std::move(poseName);
  boneRotLimits = limits;
  hingeAngs.assign(limits.size(), 0.0f);
  // A pose without cached rotations, such as ikPose on waking, keeps zero angles until CachePose
  // fills it.
  if (boneRots.size() == limits.size()) UpdateHingeAngles();
}

void RoroArmIK::Pose::UpdateHingeAngles() {
  for (size_t bone = 0; bone < boneRotLimits.size(); ++bone) {
    const Ref<HingeLimit> hinge = boneRotLimits[bone];
    if (!hinge) continue;
    const float angle = hingeAngs[bone] = hinge->AngleOf(boneRots.at(bone));
    // The angle is stored even when it is out of range; only the log tells. For a hinge from 0 to
    // 90 degrees, 90.4 passes and 90.6 is reported.
    if (angle < hinge->min - kHingeSlack || angle > hinge->max + kHingeSlack) {
      Log::Error("Illegal pose found for bone {} for pose {}", bone, name);
    }
  }
}

Quat RoroArmIK::Pose::InterpolateBone(const Pose& pose0, const Pose& pose1, size_t bone, float t) {
  // The hinge comes from pose0, so both poses must belong to the same arm. Between hinge angles of
  // 10 and 50 degrees, a t of 0.25 gives 20.
  if (const Ref<HingeLimit> hinge = pose0.boneRotLimits.at(bone)) {
    return hinge->RotationAt(Math::Lerp(pose0.hingeAngs[bone], pose1.hingeAngs.at(bone), t));
  }
  return Slerp(pose0.boneRots.at(bone), pose1.boneRots.at(bone), t);
}

void RoroArmIK::Pose::SlerpTo(const Pose& other, float t) {
  for (size_t bone = 0; bone < boneRots.size(); ++bone) {
    boneRots[bone] = InterpolateBone(*this, other, bone, t);
  }
}

void RoroArmIK::Pose::ReflectOther(const Pose& other) {
  boneRots = other.boneRots;
  // This is the negative of (x, -y, -z, w), and a quaternion and its negative are the same
  // rotation. Turns about x are kept, while those about y and z are reversed, as in a mirror
  // across the x axis. The hinge angles are not touched here.
  for (Quat& q : boneRots) q = {-q.x, q.y, q.z, -q.w};
}

void RoroArmIK::ReadBones() {
  boneTs = IKSetup->bones;
  if (boneTs.size() < 3) Fail("an arm needs at least three bones: shoulder, elbow and wrist");
  boneRotLimits.clear();
  // A bone without a hinge still gets its entry, an absent one, so that the indices match those of
  // the bones.
  for (Ref<Transform> bone : boneTs) boneRotLimits.push_back(bone->FindComponent<HingeLimit>());

  ikPose.Initialize("IK Result", boneRotLimits);
  animPose.Initialize("Anim Result", boneRotLimits);
  neutralIKPose.Initialize("Neutral IK", boneRotLimits);
  neutralToolSwapPose.Initialize("Neutral Tool Swap", boneRotLimits);
  toolSwapHighPose.Initialize("Tool Swap High", boneRotLimits);
  toolSwapMidPose.Initialize("Tool Swap Mid", boneRotLimits);
  toolSwapLowPose.Initialize("Tool Swap Low", boneRotLimits);
}

void RoroArmIK::WhenWoken() {
  ReadyForToolSwap = true;
  ReadBones();
  heuristicSolver = IKSetup.As<ChainSolver>();
  SolverTarget = IKSetup->target;
  // The joints are counted back from the end, since a chain may have more bones before them. With
  // four bones, the ball is bone 0, the shoulder 1, the elbow 2 and the wrist 3.
  wrist = boneTs.back();
  elbow = boneTs[boneTs.size() - 2];
  shoulder = boneTs[boneTs.size() - 3];
  if (heuristicSolver) shoulderBall = boneTs.front();
  elbowRotLimit = elbow->FindComponent<HingeLimit>();
  shoulderRotLimit = shoulder->FindComponent<HingeLimit>();
  preRotElbow = elbow->GetLocalRotation();
  preRotShoulder = shoulder->GetLocalRotation();
  preRotShoulderBall = shoulderBall->GetLocalRotation();

  AssumePose(neutralIKPose);
  // AfterFrame starts from animPose even if no swap has run yet, so it needs a rotation for each
  // bone by then.
  CachePose(animPose);
  CachePose(ikPose);  // a swap may start before the first solve
}

Ref<Renderer> RoroArmIK::GetShoulderBallRenderer() {
  if (!ShoulderBallRenderer) ShoulderBallRenderer = shoulderBall->FindComponent<Renderer>();
  return ShoulderBallRenderer;
}

const RoroArmIK::Pose& RoroArmIK::GetPoseForHolsterLocation(
    VPTool::HolsterLocations location) const {
  switch (location) {
    case VPTool::HolsterLocations::High:
      return toolSwapHighPose;
    case VPTool::HolsterLocations::Mid:
      return toolSwapMidPose;
    case VPTool::HolsterLocations::Low:
      return toolSwapLowPose;
  }
  return neutralIKPose;
}

void RoroArmIK::CachePose(Pose& pose) const {
  // The pose must have been initialized with this arm's limits, because the hinge angles are
  // derived from them at the end.
  pose.boneRots.resize(boneTs.size());
  for (size_t i = 0; i < boneTs.size(); ++i) pose.boneRots[i] = boneTs[i]->GetLocalRotation();
  pose.UpdateHingeAngles();
}

void RoroArmIK::AssumePose(const Pose& pose) {
  // A pose with fewer rotations than the arm has bones throws here, as one that was never authored
  // does.
  for (size_t i = 0; i < boneTs.size(); ++i) boneTs[i]->SetLocalRotation(pose.boneRots.at(i));
}

void RoroArmIK::SlerpPose(const Pose& pose0, const Pose& pose1, float t, float startRamp,
                          float endRamp, EasingFunctions easing) {
  for (size_t i = 0; i < boneTs.size(); ++i) {
    // Spreads the exponent evenly along the arm. With four bones and ramps of 1 and 4, the bones
    // get 1, 2, 3 and 4, so they run through the same t at different paces.
    const float exponent = Math::Lerp(startRamp, endRamp, float(i) / float(boneTs.size() - 1));
    boneTs[i]->SetLocalRotation(
        Pose::InterpolateBone(pose0, pose1, i, ZoUtil::EaseExp(t, easing, exponent)));
  }
}

void RoroArmIK::CacheAuthoredPose(Pose& pose) {
  if (!HasWoken()) ReadBones();
  CachePose(pose);
}

void RoroArmIK::AssumeAuthoredPose(const Pose& pose) {
  if (!HasWoken()) ReadBones();
  AssumePose(pose);
}

void RoroArmIK::CopyPosesFromOther() {
  for (Pose RoroArmIK::* pose :
       {&RoroArmIK::neutralIKPose, &RoroArmIK::neutralToolSwapPose, &RoroArmIK::toolSwapHighPose,
        &RoroArmIK::toolSwapMidPose, &RoroArmIK::toolSwapLowPose}) {
    (this->*pose).ReflectOther((*OtherArmIK).*pose);
  }
  // Reflecting copied only rotations. Initializing the poses again derives their angles from this
  // arm's own hinges.
  ReadBones();
}

void RoroArmIK::AfterFrame() {
  if (ControllersOn) PlaceTarget();
  // The extension of the last frame is taken back first, so that the solver gets the arm at its
  // plain length and ExtendTowardsTarget measures the whole gap.
  ArmExtender->SetLocalPosition(Vec3::Zero());
  // Outside a swap ikBlend is 1, so each solve starts from the neutral pose and not from the last
  // result. Halfway through a fade, 0.5 to the tenth power is about 0.001, and the solve starts
  // almost at the animated pose.
  SlerpPose(animPose, neutralIKPose, Math::Pow(ikBlend, kStartPoseExponent), 1.0f, 1.0f,
            EasingFunctions::EaseIn);
  HandOffWristTwist();
  Solve(MaxIterationsPreExtend);
  ExtendTowardsTarget();
  Solve(MaxIterationsPostExtend);
  // Each solve can turn the bones that carry the wrist, so its rotation is set after the last one.
  wrist->SetRotation(SolverTarget->GetRotation());
  // This has to come before animPose goes onto the bones, or the swap would blend with its own
  // output instead of the solved arm.
  CachePose(ikPose);

  if (animating) {
    AssumePose(animPose);
    if (ControllersOn) CarryHandWithWrist();
  }
  if (debugTool) {
    EvenMoreExtensions::SetWorldFromWorld(*debugTool, *Hands().GetMechHandTransforms(Side));
  }
  if (DoDebugPoseLerp) {
    SlerpPose(neutralToolSwapPose, toolSwapHighPose, DebugPoseLerp, 1.0f, 1.0f,
              EasingFunctions::EaseIn);
  }
}

void RoroArmIK::PlaceTarget() {
  const MechHandManager& hands = Hands();
  const Ref<VPTool> tool = hands.GetToolForMechHand(Side);
  // Without a tool the target lies on the hand itself.
  const VPTransform socket = tool ? tool->GetSocketInHandSpace() : VPTransform::Identity();
  hands.GetMechHandTransformsDirect(Side)
      .TransformTransform(socket, hands.GetMechHandTransforms(Side)->GetLocalScale().x)
      .applyToAbsoluteValuesOf(*SolverTarget);
}

void RoroArmIK::HandOffWristTwist() {
  // This is the world rotation that still takes the wrist to the target. If it is 60 degrees and
  // WristRotAdjustAmount is 0.5, the turn is 30 degrees, of which the elbow takes the part about
  // its right axis and the shoulder the part about its up axis.
  const Quat missing = SolverTarget->GetRotation() * wrist->GetRotation().Inverse();
  const Quat turn = Slerp(Quat::Identity(), missing, WristRotAdjustAmount);
  const float share = WristRotAdjustSpeed * Time::Delta();
  TakeTwist(*elbow, turn, elbow->GetRight(), elbowRotLimit);
  LagBehind(*elbow, preRotElbow, share);
  TakeTwist(*shoulder, turn, shoulder->GetUp(), shoulderRotLimit);
  LagBehind(*shoulder, preRotShoulder, share);
  // The ball takes none of the twist, but it lags like the others.
  LagBehind(*shoulderBall, preRotShoulderBall, share);
}

void RoroArmIK::Solve(int maxIterations) {
  if (heuristicSolver) heuristicSolver->maxIterations = maxIterations;
  IKSetup->Solve();
}

void RoroArmIK::ExtendTowardsTarget() {
  const Vec3 axis = ArmExtender->GetParent()->TransformDirection(ArmExtensionAxis);
  // Only the part of the gap along the axis counts, converted from world to unscaled units. A gap
  // of 0.6 at a scale of 2 asks for 0.3, and a MaxArmExtension of 0.25 cuts that to 0.25. A target
  // that lies behind the wrist gives 0, so the segment never moves inwards. ArmExtensionAxis needs
  // unit length, as the gap is both measured along it and multiplied by it.
  const float gap = Dot(SolverTarget->GetPosition() - wrist->GetPosition(), axis) /
                    GetTransform()->GetLossyScale().x;
  ArmExtender->SetLocalPosition(ArmExtensionAxis *
                                Math::Clamp(gap, 0.0f, MaxArmExtension * ikBlend));
}

// The reverse of PlaceTarget: there the hand and the tool's socket give the wrist's goal, here the
// wrist and the socket give the hand's place.
void RoroArmIK::CarryHandWithWrist() {
  const Ref<VPTool> tool = Hands().GetToolForMechHand(Side);
  const VPTransform socket(wrist->GetPosition() + wrist->GetForward() * socketDisplace,
                           wrist->GetRotation());
  socket.TransformTransform(tool ? tool->GetHandInSocketSpace() : VPTransform::Identity())
      .applyToAbsoluteValuesOf(*Hands().GetMechHandTransforms(Side));
}

void RoroArmIK::ToolSwap() {
  // Two swaps at once would both write the flags and animPose. The holsters are passed by value,
  // so changing the fields later does not affect a running swap.
  toolSwapRoutine.StopIfActive();
  toolSwapRoutine =
      GlobalCoroutineContainer::AddThread(C_ToolSwap(ToolSwapHolster0, ToolSwapHolster1), *this);
}

Routine RoroArmIK::C_ToolSwap(VPTool::HolsterLocations from, VPTool::HolsterLocations to) {
  if (const size_t sound = ToInt(from); sound < ToolSwapAudio.size() && ToolSwapAudio[sound]) {
    ToolSwapAudio[sound]->PlayEvent(wrist);
  }
  const Vec3 restPosition = GetTransform()->GetLocalPosition();
  const float duration = DoComplexAnim ? ToolSwapComplexAnimDur : ToolSwapAnimDur;
  const Curve& curve = DoComplexAnim ? ToolSwapComplexAnimCurve : ToolSwapAnimCurve;
  bool hasConnected = SkipParticles;
  animating = true;
  ReadyForToolSwap = false;
  Tool0IsVisible = true;
  Tool1IsVisible = false;

  SwapBlend blend;
  // Starting one frame early makes the first step show time 0. With a duration of 1 and frames of
  // 0.4, the steps fall at 0, 0.4, 0.8 and 1.2, so the curves are also evaluated slightly past
  // their end.
  for (float timer = -Time::Delta(); timer < duration;) {
    timer += Time::Delta();
    const float elapsed = duration > 0.0f ? timer / duration : 1.0f;
    socketDisplace = ToolSwapSocketDisplaceAmount * ToolSwapSocketDisplaceCurve.Evaluate(elapsed);
    ShowSwapProgress(curve.Evaluate(elapsed), GetPoseForHolsterLocation(from),
                     GetPoseForHolsterLocation(to), blend);
    // The exchange runs only once the displacement is negative, and it latches the flag, so sparks
    // and sound come once per swap at most. With SkipParticles the flag is set from the start.
    if (socketDisplace < 0.0f && !std::exchange(hasConnected, true)) {
      VPParticleManager::PlayParticle(this, SocketConnectionParticles, wrist->GetPosition());
      if (ToolSwapCompleteAudio) ToolSwapCompleteAudio->PlayEvent(wrist);
    }
    co_yield Wait::NextFrame();
  }
  ikBlend = 1.0f;
  GetTransform()->SetLocalPosition(restPosition);
  animating = false;
  ReadyForToolSwap = true;  // whatever the curve ended on
}

// The first quarter stows the old tool, the middle half crosses to the other holster, and the last
// quarter brings the new tool out. Where the curve dips below zero there is no phase: neither tool
// shows, and the arm keeps the blend of the step before.
void RoroArmIK::ShowSwapProgress(float progress, const Pose& pose0, const Pose& pose1,
                                 SwapBlend& blend) {
  float startRamp = ShoulderAnimRamp;
  float endRamp = ElbowAnimRamp;
  EasingFunctions easing = EasingFunctions::EaseIn;
  Tool0IsVisible = false;
  Tool1IsVisible = false;
  ikBlend = 0.0f;
  if (progress >= 0.0f) {
    const float phases = progress * kSwapPhases;
    // A progress of 1 gives 4 phases, which is held to phase 3 with f = 1; overshooting to 1.1
    // gives the same.
    const int phase = Math::Min(Math::TruncateToInt(phases), kSwapPhases - 1);
    const float f = Math::Min(phases - static_cast<float>(phase), 1.0f);
    if (phase == 0) {
      Tool0IsVisible = true;
      ikBlend = 1.0f - f;
      easing = EasingFunctions::EaseOut;
      // The blend points to ikPose instead of copying it, so later steps use what AfterFrame has
      // solved since.
      blend = {&ikPose, &pose0, f};
    } else if (phase == kSwapPhases - 1) {
      Tool1IsVisible = true;
      ikBlend = f;
      if (f > kReadyInLastPhase) ReadyForToolSwap = true;
      blend = {&pose1, &ikPose, f};
    } else {
      startRamp = endRamp = 1.0f;
      if (!DoComplexAnim) {
        // Phases 1 and 2 form one movement here. A progress of 0.6 gives phases = 2.4 and an
        // amount of 0.7; the complex way would be at 0.4 of its second leg.
        blend = {&pose0, &pose1, (phases - 1.0f) / 2.0f};
      } else if (phase == 1) {
        blend = {&pose0, &neutralToolSwapPose, f};
      } else {
        blend = {&neutralToolSwapPose, &pose1, f};
      }
    }
  }
  if (!blend.from) blend = {&ikPose, &ikPose, 0.0f};  // the curves start at zero
  ikPose.SlerpTo(neutralToolSwapPose, 1.0f - Math::Pow(ikBlend, kSolvedPoseExponent));
  SlerpPose(*blend.from, *blend.to, blend.amount, startRamp, endRamp, easing);
  // The next solve overwrites the bones, so the result is kept for AfterFrame to restore.
  CachePose(animPose);
}

}  // namespace vp
