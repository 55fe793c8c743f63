// The arms: their joint lists and cached poses, and their part of the physics step.

#include <cmath>

#include "engine/animation/ik/chain_solver.h"
#include "engine/physics/collider.h"
#include "engine/scene/prelude.h"
#include "game/core/math/easing.h"
#include "game/core/math/interpolation.h"
#include "game/enemies/bosses/boardmech/body/board_mech_body.h"

namespace vp {

namespace {

using ZoUtil::EaseExp;
using Ease = ZoUtil::EasingFunctions;

// Must equal the length of allMajorJoints, because BlendAssembly tells joints apart by index
// alone.
constexpr int kMajorJointCount = 3;
// Wave speeds are in radians per second, since they multiply time inside a sine; the amplitudes
// are in degrees.
constexpr float kFingerWaveSpeed = 4.5f;
constexpr float kFingerWaveDegrees = 60.0f;
constexpr float kFingerOpenDegrees = 90.0f;
constexpr float kKnuckleWaveSpeed = 18.0f;
constexpr float kKnuckleWaveDegrees = 30.0f;
constexpr float kFingerStruggleDegrees = 5.0f;
constexpr float kKnuckleStruggleDegrees = 20.0f;
/// How fast the hands settle onto the ground, and the wrists turn to it, per second.
constexpr float kGroundingSpeed = 10.0f;
constexpr float kWristGroundingSpeed = 20.0f;

Quat AboutRight(float degrees) { return Quat::AngleAxis(degrees, Vec3::Right()); }

}  // namespace

VP_DESCRIBE(BoardMechBody::ArmController) {
  VP_FIELDS(HandOpenness, FingerPulsing, ArmExtension, Shoulder, Elbow, Forearm, WristCup, Wrist,
            TopFingers, BottomFingers, ArmIK, MalletCap, UncombinedHandCol, baseForearmScale,
            baseWristCupPos, malletPose, malletAssemblePose, malletAssembleMidPose, stunnedMidPose,
            stunnedFullPose);
}

// The wrist cup must be at its rest position here. The factor 0.75 is the slope of the scale in
// SetArmExtensionAmount, so a cup 4 units out gives 3 units of travel per unit of extension, at a
// base scale of 1.
void BoardMechBody::ArmController::Initialize(Ref<BoardMechBody> body, bool isLeft) {
  charController = body;
  isLeftHand = isLeft;
  SetupJointCache();
  distPerExtension = 0.75f * WristCup->GetLocalPosition().Length();
}

// Fixes the index order that every cached pose relies on: shoulder, elbow, wrist, then top
// fingers, bottom fingers, and the knuckles in finger order. With 8 fingers, 0 to 2 are major
// joints, 3 to 10 fingers and 11 to 18 knuckles. Reordering would apply stored rotations to the
// wrong joints. Each finger needs its knuckle as first child.
void BoardMechBody::ArmController::SetupJointCache() {
  allFingers = TopFingers;
  allFingers.insert(allFingers.end(), BottomFingers.begin(), BottomFingers.end());
  allKnuckles.clear();
  for (const Ref<Transform>& finger : allFingers) allKnuckles.push_back(finger->GetChild(0));
  allMajorJoints = {Shoulder, Elbow, Wrist};
  allJoints = allMajorJoints;
  allJoints.insert(allJoints.end(), allFingers.begin(), allFingers.end());
  allJoints.insert(allJoints.end(), allKnuckles.begin(), allKnuckles.end());
  ikPose.assign(allJoints.size(), Quat::Identity());
}

std::vector<Quat>* BoardMechBody::ArmController::GetRotCacheForPose(Poses pose) {
  switch (pose) {
    case Poses::Mallet:
      return &malletPose;
    case Poses::MalletAssemble:
      return &malletAssemblePose;
    case Poses::MalletAssembleMid:
      return &malletAssembleMidPose;
    case Poses::StunnedMid:
      return &stunnedMidPose;
    case Poses::StunnedFull:
      return &stunnedFullPose;
  }
  // Reached for a value outside the listed poses; CachePose and AssumePose then do nothing.
  return nullptr;
}

void BoardMechBody::ArmController::CachePose(Poses pose) {
  if (std::vector<Quat>* cache = GetRotCacheForPose(pose)) CachePose(*cache);
}

void BoardMechBody::ArmController::AssumePose(Poses pose) {
  if (const std::vector<Quat>* cache = GetRotCacheForPose(pose)) AssumePose(*cache);
}

void BoardMechBody::ArmController::CachePose(std::vector<Quat>& pose) {
  // Lets a pose be cached before Initialize has run.
  if (allJoints.empty()) SetupJointCache();
  if (pose.size() < allJoints.size()) pose.resize(allJoints.size(), Quat::Identity());
  for (size_t i = 0; i < allJoints.size(); ++i) pose[i] = allJoints[i]->GetLocalRotation();
}

void BoardMechBody::ArmController::AssumePose(const std::vector<Quat>& pose) {
  // A pose that was never cached, or was made for another number of joints, is ignored whole
  // rather than applied in part.
  if (pose.size() != allJoints.size()) return;
  for (size_t i = 0; i < allJoints.size(); ++i) allJoints[i]->SetLocalRotation(pose[i]);
}

// Blends from the current rotation, not from a fixed start, so repeated calls with the same t keep
// closing in on the pose.
void BoardMechBody::ArmController::InterpolatePose(const std::vector<Quat>& pose, float t) {
  if (pose.size() != allJoints.size()) return;
  for (size_t i = 0; i < allJoints.size(); ++i) {
    allJoints[i]->SetLocalRotation(Slerp(allJoints[i]->GetLocalRotation(), pose[i], t));
  }
}

void BoardMechBody::ArmController::CacheDefaultArmLengths() {
  // The elbow's scale, not the forearm's: the forearm is what stretches.
  baseForearmScale = Elbow->GetLocalScale().x;
  baseWristCupPos = WristCup->GetLocalPosition();
}

// Maps extension -1, 0 and 1 to 0.25, 1 and 1.75 times the base scale. The thickness takes half of
// the change: at base scale 1, full extension gives a length of 1.75 and a width of 1.375.
// Everything derives from the cached base values, so repeated calls do not add up.
void BoardMechBody::ArmController::SetArmExtensionAmount(float extensionAmount) {
  const float k = Math::Lerp(0.25f, 1.75f, 0.5f * extensionAmount + 0.5f) * baseForearmScale;
  const float across = Math::Lerp(1.0f, k, 0.5f);
  Forearm->SetLocalScale({across, across, k});
  WristCup->SetLocalPosition(baseWristCupPos * k);
}

// Puts the target where the wrist already is, so a later solve does not pull the arm towards an
// old position.
void BoardMechBody::ArmController::SyncIKTarget() {
  if (ArmIK && ArmIK->target) ArmIK->target->SetPosition(Wrist->GetPosition());
}

// Works in layers: the last solver pose is restored, the arm is stretched and solved, and the
// result is saved. Finger motion, the assembly poses and ground contact then go on top, each
// starting from what the one before left.
void BoardMechBody::ArmController::Update() {
  BoardMechBody& body = *charController;
  const float deltaTime = Time::Delta();
  const float time = Time::Now();

  // The hand's own collider is active exactly while the mallet's is not; SetActive is called only
  // on a change.
  if (UncombinedHandCol && body.MalletCollider) {
    const bool malletShown = body.MalletCollider->GetSceneObject()->IsActiveSelf();
    const Ref<SceneObject> hand = UncombinedHandCol->GetSceneObject();
    if (hand->IsActiveSelf() == malletShown) hand->SetActive(!malletShown);
  }

  for (size_t i = 0; i < allJoints.size(); ++i) allJoints[i]->SetLocalRotation(ikPose[i]);

  // The two arms ease in opposite ways, so they do not move into the pose in step.
  const float posed = EaseExp(body.PosedAmount, isLeftHand ? Ease::EaseOut : Ease::EaseIn, 1.5f);
  // Assembly takes the arm to neutral length, fully so from an AssembledAmount of 0.5. With
  // ArmExtension 0.8, posed 1 and AssembledAmount 0.25, the result is 0.4. Stun then overrides
  // this towards -1, the shortest arm.
  float extension =
      Math::Lerp(ArmExtension, 0.0f, posed * Math::Clamp01(2.0f * body.AssembledAmount));
  extension = Math::Lerp(extension, -1.0f, body.StunnedAmount);
  SetArmExtensionAmount(extension);

  if (ArmIK) {
    ArmIK->RestoreDefaultPose();
    ArmIK->Solve();
  }
  // Saved before the later layers are added, so the next frame starts from the solver's result and
  // not from their offsets.
  for (size_t i = 0; i < allJoints.size(); ++i) ikPose[i] = allJoints[i]->GetLocalRotation();

  // The fingers wave and the knuckles flutter, the top half against the bottom.
  const int fingers = FingerCount();
  const int half = static_cast<int>(allKnuckles.size()) / 2;
  const float open = Easing::easeInOutElastic(0.0f, 1.0f, HandOpenness);
  for (int i = 0; i < fingers; ++i) {
    // The index restarts in the bottom half, so opposite fingers share a phase: of 8 fingers,
    // number 5 moves with number 1. Each neighbour lags by 0.5 radians.
    const int k = half == 0 ? i : i % half;
    const float wave =
        EaseExp(0.5f * std::sin(kFingerWaveSpeed * time - 0.5f * k) + 0.5f, Ease::EaseInOut, 3.0f);
    const float side = i < fingers / 2 ? 1.0f : -1.0f;
    // With the hand fully open and no pulsing, a top finger stands at -90 degrees and a bottom one
    // at 90. With pulsing at 1, the peak of the wave brings the top finger back to -30.
    allFingers[i]->SetLocalRotation(
        AboutRight(FingerPulsing * HandOpenness * side * kFingerWaveDegrees * wave -
                   side * kFingerOpenDegrees * open));
  }
  for (int j = 0; j < static_cast<int>(allKnuckles.size()); ++j) {
    const bool top = j < half;
    const float phase = (top ? 0.0f : Math::kPi) + kKnuckleWaveSpeed * time +
                        static_cast<float>(half == 0 ? 0 : j % half);
    allKnuckles[j]->SetLocalRotation(
        AboutRight(FingerPulsing * HandOpenness * (top ? -1.0f : 1.0f) * kKnuckleWaveDegrees *
                   std::sin(phase)));
  }

  // Follows the finger motion because it blends from the current rotations; at posed 0 they stay
  // as they are.
  BlendAssembly(posed);
  if (MalletCap) {
    // The easing input is 0 when posed times AssembledAmount is 0.5, and 1 when it is 1, so the
    // cap grows over the last half of the assembly.
    MalletCap->SetLocalScale(Vec3::One() * EaseExp(2.0f * (posed * body.AssembledAmount - 0.5f),
                                                   Ease::EaseInOut, 10.0f));
  }
  // Needs the wrist as the assembly blend left it, since the ground ray starts there and follows
  // its forward axis.
  RestOnGround(deltaTime);
  // Replaces the length set before the solve; with groundedBlend at 0 it is the same length again.
  SetArmExtensionAmount(Math::Lerp(extension, groundedExtension, groundedBlend));
  Wrist->SetRotation(Slerp(Wrist->GetRotation(), groundedWristRot, groundedBlend));
}

// The first half of AssembledAmount leads from malletAssemblePose to malletAssembleMidPose, the
// second from there to malletPose. The stunned poses are laid over the result.
void BoardMechBody::ArmController::BlendAssembly(float posed) {
  const BoardMechBody& body = *charController;
  const float assembled = body.AssembledAmount;
  const bool firstHalf = assembled < 0.5f;
  const std::vector<Quat>& from = firstHalf ? malletAssemblePose : malletAssembleMidPose;
  const std::vector<Quat>& to = firstHalf ? malletAssembleMidPose : malletPose;
  const size_t count = allJoints.size();
  // One missing or mismatched pose skips the whole blend, which also keeps the indexing below in
  // range.
  if (from.size() != count || to.size() != count || stunnedMidPose.size() != count ||
      stunnedFullPose.size() != count) {
    return;
  }
  // Runs from 0 to 0.5 in either half, so 2 * e is the progress within that half.
  const float e = firstHalf ? assembled : assembled - 0.5f;
  const float stagger = firstHalf ? 0.05f : 0.15f;
  const float window = firstHalf ? 0.85f : 0.25f;
  const Ease kind = firstHalf ? Ease::EaseIn : Ease::EaseOut;
  const Curve& sideCurve = isLeftHand
                               ? (firstHalf ? body.LeftAssembleCurve0 : body.LeftAssembleCurve1)
                               : (firstHalf ? body.RightAssembleCurve0 : body.RightAssembleCurve1);
  const Curve& majorCurve =
      firstHalf ? body.MajorJointAssembleCurve0 : body.MajorJointAssembleCurve1;
  const int halfFingers = FingerCount() / 2;
  const float stunned =
      EaseExp(body.StunnedPoseProgress, isLeftHand ? Ease::EaseOut : Ease::EaseIn, 1.25f);

  for (size_t d = 0; d < count; ++d) {
    float w = 0.0f;
    if (d < kMajorJointCount) {
      // The hand's own curve sets the timing first, then the curve shared by both hands shapes it.
      w = majorCurve.Evaluate(sideCurve.Evaluate(2.0f * e));
    } else {
      const bool knuckle = static_cast<int>(d) >= kMajorJointCount + FingerCount();
      // The order along the hand is mirrored between the two hands.
      const int g0 = halfFingers == 0 ? 0 : (static_cast<int>(d) - kMajorJointCount) % halfFingers;
      // With four fingers to a half, the first has g = 0 on the right hand but g = 3 on the left.
      const float g = static_cast<float>(isLeftHand ? halfFingers - 1 - g0 : g0);
      const float h = firstHalf ? 0.2f * g : 0.0f;
      const float power = knuckle ? (firstHalf ? 4.0f : 3.0f) : 2.0f;
      // Each finger has its own time window. In the first half, g = 2 gives h = 0.4, so the finger
      // starts at 2 * e = 0.4 and arrives at 0.95. In the second half all start together and g = 2
      // arrives at 0.55.
      w = EaseExp((2.0f * e - h) / (stagger * g + window - h), kind, power);
    }
    Quat q = Slerp(from[d], to[d], w);
    // Passes through the middle pose: at stunned 0.75 the first blend is complete and the second
    // is half done.
    q = Slerp(q, stunnedMidPose[d], Math::Clamp01(2.0f * stunned));
    q = Slerp(q, stunnedFullPose[d], Math::Clamp01(2.0f * (stunned - 0.5f)));
    allJoints[d]->SetLocalRotation(Slerp(allJoints[d]->GetLocalRotation(), q, posed));
  }
}

void BoardMechBody::ArmController::RestOnGround(float deltaTime) {
  BoardMechBody& body = *charController;
  const bool full = Math::Approximately(body.StunnedAmount, 1.0f);
  // The blend rises only at full stun. Otherwise its target is never above its present value: 0.8
  // falls towards a StunnedAmount of 0.5 but holds at 0.9.
  groundedBlend =
      Math::Lerp(groundedBlend, full ? 1.0f : Math::Min(groundedBlend, body.StunnedAmount),
                 kGroundingSpeed * deltaTime);
  const float struggle = Math::Max(0.0f, body.StunStruggleInterp());
  if (full && distPerExtension > 0.0f) {
    RayHit hit;
    const Ray ray(Wrist->GetPosition(), Wrist->GetForward());
    // The reach of the ray equals the arm's whole travel from extension -1 to 1. On a miss, the
    // last grounded length and rotation stay in use.
    if (body.GroundRaycast(ray, hit, 2.0f * distPerExtension)) {
      // Update has just drawn the arm in to about -1, so the measured gap counts from there, hence
      // the final subtraction. A hit 5 units away with DistToWrist 2, distPerExtension 3 and no
      // struggle gives 3 / 3 - 1 = 0. Struggling widens the gap kept to the ground.
      groundedExtension = Math::Max(Distance(hit.point, Wrist->GetPosition()) -
                                        (1.0f + 0.1f * struggle) * body.DistToWrist,
                                    0.0f) /
                              distPerExtension -
                          1.0f;
      const Quat look = Quat::LookRotation(-hit.normal, Wrist->GetUp());
      // At DefeatedAmount 0 both ends of the blend are the new rotation, so the wrist snaps to the
      // ground. At 1 it starts from the previous rotation and turns gradually, by 0.4 of the way
      // in a step of 0.02 seconds.
      groundedWristRot = Slerp(Slerp(look, groundedWristRot, body.DefeatedAmount), look,
                               kWristGroundingSpeed * deltaTime);
    }
  }
  // The hands struggle on the ground.
  const int fingers = FingerCount();
  for (int i = 0; i < fingers; ++i) {
    const float side = i < fingers / 2 ? 1.0f : -1.0f;
    // Adds to the rotation that Update set earlier in the same frame, so the offset does not build
    // up over time. At struggle 0 it changes nothing.
    allFingers[i]->SetLocalRotation(AboutRight(struggle * kFingerStruggleDegrees * side) *
                                    allFingers[i]->GetLocalRotation());
  }
  const int half = static_cast<int>(allKnuckles.size()) / 2;
  for (int j = 0; j < static_cast<int>(allKnuckles.size()); ++j) {
    const float side = j < half ? 1.0f : -1.0f;
    allKnuckles[j]->SetLocalRotation(AboutRight(struggle * kKnuckleStruggleDegrees * side) *
                                     allKnuckles[j]->GetLocalRotation());
  }
}

}  // namespace vp
