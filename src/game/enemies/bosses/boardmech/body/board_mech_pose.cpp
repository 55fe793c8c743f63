// The pose of the spine, head, backboard, collarbone and arm root, made each physics step from the
// blend amounts, and the baking of the spine's looks on the rig.

#include <cmath>

#include "engine/animation/ik/look_at_solver.h"
#include "engine/physics/collider.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "game/core/math/interpolation.h"
#include "game/core/math/rotation_helpers.h"
#include "game/enemies/bosses/boardmech/body/board_mech_body.h"
#include "game/mech/onboard_ai/duzu9000.h"

namespace vp {

namespace {

/// How far ahead of the root the stunned boss looks for the ground it lowers itself to.
constexpr float kStunProbeAhead = 15.0f;
// The probe starts at the root's own height, so the ground it finds lies level with the root or up
// to 50 metres below it.
constexpr float kStunProbeLength = 50.0f;
constexpr float kHeadSwimAhead = 20.0f;
constexpr float kHeadSwimDrop = 20.0f;
// Outweighs the drop: at full defeat the look point stands 20 - 80 = -60 below the body, which is
// 60 metres above it.
constexpr float kHeadSwimDefeatedRise = 80.0f;
constexpr float kHeadSwimRadius = 40.0f;
/// How much of the mallet aim the stunned spine keeps looking with.
constexpr float kStunnedAimWeight = 0.6f;
constexpr float kTrailWidth = 3.0f;
// The collarbone's pitch while baking the looks up and down.
constexpr float kBakeLookUpDegrees = -60.0f;
constexpr float kBakeLookDownDegrees = 30.0f;

Quat AboutRight(float degrees) { return Quat::AngleAxis(degrees, Vec3::Right()); }

/// Blends the stunned tuning pair towards the defeated one, then across the ground's drop.
float StunBlend(float minStunned, float minDefeated, float maxStunned, float maxDefeated,
                float defeated, float drop) {
  // With tuning values 2 and 4 for the near ground, 6 and 10 for the far, defeated 0.5 and drop
  // 0.25, the pairs blend to 3 and 8, and the result is 3 + 0.25 * 5 = 4.25.
  return Math::Lerp(Math::Lerp(minStunned, minDefeated, defeated),
                    Math::Lerp(maxStunned, maxDefeated, defeated), drop);
}

}  // namespace

// Keeps the authored strength of each effect and mutes the live one; UpdateStunAndDefeatParticles
// later scales the kept values back in. It must read the systems before anything has muted them: a
// second call would store zeros as the defaults.
void BoardMechBody::CacheParticleDefaults() {
  stunDefRates.clear();
  for (const Ref<ParticleSystem>& system : StunnedParticles) {
    stunDefRates.push_back(system->emissionRate.multiplier);
    system->emissionRate.multiplier = 0.0f;
  }
  defeatedHandDefRates.clear();
  for (const Ref<ParticleSystem>& system : DefeatedHandParticles) {
    defeatedHandDefRates.push_back(system->emissionRate.multiplier);
    system->emissionRate.multiplier = 0.0f;
  }
  defeatedDefCounts.clear();
  for (const Ref<ParticleSystem>& system : DefeatedParticles) {
    if (system->bursts.empty()) {
      // The placeholder keeps this list in step with DefeatedParticles, which are matched by
      // index.
      defeatedDefCounts.push_back(0.0f);
      continue;
    }
    defeatedDefCounts.push_back(system->bursts.front().count.multiplier);
    system->bursts.front().count.multiplier = 0.0f;
  }
}

// Measures the ground ahead of the boss and derives from it how far the stunned body sinks and
// tilts. PoseSpineRoot, StabiliseCollarboneAndArmRoot and the tail's GetTailAdjust use the
// results.
void BoardMechBody::ProbeStunnedGround() {
  if (!(StunnedAmount > 0.0f)) return;
  // Flattened and normalised, so that a pitched root still probes the full distance ahead.
  const Vec3 forward = Vec3(CharacterRoot->GetForward().x, 0.0f, CharacterRoot->GetForward().z);
  const Vec3 start = CharacterRoot->GetPosition() + forward.Normalized() * kStunProbeAhead;
  RayHit hit;
  // Without a hit the amounts of the last successful probe stay in force, so the body does not
  // jump when the ray passes over a gap.
  if (!GroundRaycast(Ray(start, Vec3::Down()), hit, kStunProbeLength)) return;
  StunnedGroundDist = hit.point.y - CharacterRoot->GetPosition().y;
  const float drop =
      Math::InverseLerp(MinStunnedGroundDist, MaxStunnedGroundDist, StunnedGroundDist);
  const float defeated = DefeatedAmount;
  StunnedLowerAmount = StunBlend(MinStunnedLowerAmount, MinDefeatedLowerAmount,
                                 MaxStunnedLowerAmount, MaxDefeatedLowerAmount, defeated, drop);
  StunnedTiltAmount = StunBlend(MinStunnedTiltAmount, MinDefeatedTiltAmount, MaxStunnedTiltAmount,
                                MaxDefeatedTiltAmount, defeated, drop);
  StunnedCollarboneTilt =
      StunBlend(MinStunnedExtraCollarboneTilt, MinDefeatedCollarboneTilt,
                MaxStunnedExtraCollarboneTilt, MaxDefeatedCollarboneTilt, defeated, drop);
}

// Slides BackboardRoot along the forward axis of the separate transform backBoardRoot; the two
// fields differ only in case, and both must be set.
void BoardMechBody::OffsetBackboard() {
  if (!BackboardRoot || !backBoardRoot) return;
  const Ref<Transform> parent = BackboardRoot->GetParent();
  // SetLocalPosition works in the parent's space, so the world direction is brought into it first.
  const Vec3 forward = parent ? parent->InverseTransformDirection(backBoardRoot->GetForward())
                              : backBoardRoot->GetForward();
  // Built from the rest position every time, so the offset does not add up over the steps.
  BackboardRoot->SetLocalPosition(defBackboardPos +
                                  forward * (DefeatedBackboardOffset * DefeatedAmount));
}

void BoardMechBody::PoseSpineRoot(float deltaTime) {
  // Zero when the curve stands at 0, 0.5 or 1, and at full size at 0.25 and 0.75. As the tilt uses
  // the absolute value, one swing leans the spine twice to the same side.
  const float s = std::sin(Math::kTwoPi * SwingCurveValue());
  // The stunned tilt is doubled while StunnedPoseProgress is 0 and settles to its plain value at
  // 1.
  const float tilt = Math::Lerp(std::abs(s) * SwingTiltAmount * PosedAmount * AssembledAmount,
                                StunnedTiltAmount * (2.0f - StunnedPoseProgress), StunnedAmount);
  const bool reducedMotion = Duzu9000::i && Duzu9000::i->IsReducedMotion();
  // The defeated body struggles only as far as it is being driven, and that share is gone once the
  // motion reduction reaches 0.25, since 1 - 4 * 0.25 = 0.
  const float struggle =
      reducedMotion
          ? 0.0f
          : StunnedStruggleAmount + DefeatedAmount * tailMotionVector.Length() *
                                        Math::Clamp01(1.0f - 4.0f * DefeatedMotionReductionAmount);
  // The phase is summed up rather than computed as time times speed, because a changing speed
  // would otherwise make the sine jump.
  stunStrugglePos += deltaTime * Math::Lerp(MinStunStruggleSpeed, MaxStunStruggleSpeed, struggle);
  stunStruggleInterp = struggle * std::sin(stunStrugglePos);
  if (!spineRoot) return;
  spineRoot->SetLocalRotation(AboutRight(tilt + stunStruggleInterp * StunnedStruggleTilt));
  // Lowering starts from the cached rest position, so a StunnedAmount of zero puts the spine root
  // back exactly.
  spineRoot->SetLocalPosition(defSpinePos - Vec3::Up() * (StunnedLowerAmount * StunnedAmount));
}

// Scales the strengths kept by CacheParticleDefaults. The stunned effects give way to the defeated
// ones as DefeatedAmount rises, and the hand effects also need tail motion, so they stop when the
// defeated boss does. Each loop is bounded by both lists; a system without a cached value is left
// alone.
void BoardMechBody::UpdateStunAndDefeatParticles() {
  const float motion = tailMotionVector.Length();
  for (size_t i = 0; i < StunnedParticles.size() && i < stunDefRates.size(); ++i) {
    StunnedParticles[i]->emissionRate.multiplier =
        StunnedAmount * (1.0f - DefeatedAmount) * stunDefRates[i];
  }
  for (size_t i = 0; i < DefeatedParticles.size() && i < defeatedDefCounts.size(); ++i) {
    if (DefeatedParticles[i]->bursts.empty()) continue;
    DefeatedParticles[i]->bursts.front().count.multiplier = DefeatedAmount * defeatedDefCounts[i];
  }
  for (size_t i = 0; i < DefeatedHandParticles.size() && i < defeatedHandDefRates.size(); ++i) {
    DefeatedHandParticles[i]->emissionRate.multiplier =
        DefeatedAmount * motion * defeatedHandDefRates[i];
  }
}

// Lights and colliders for climbing exist only while there is any stun at all, so StunnedAmount
// has to come back to exactly zero to switch them off.
void BoardMechBody::UpdateClimbing() {
  const bool stunned = StunnedAmount > 0.0f;
  for (const Ref<Component>& light : StunClimbLights) {
    const Ref<SceneObject> object = light->GetSceneObject();
    if (object->IsActiveSelf() != stunned) object->SetActive(stunned);
  }
  for (const Ref<Collider>& collider : StumClimbColliders) {
    const Ref<SceneObject> object = collider->GetSceneObject();
    if (object->IsActiveSelf() != stunned) object->SetActive(stunned);
    // Set in world space on every call, so the colliders stay level however the body above them
    // tilts.
    if (stunned) object->GetTransform()->SetRotation(Quat::Identity());
  }
}

// Puts the solver's target on lookTarget, then draws it to the midpoint between the wrists as the
// mallet is posed and assembled. Without a valid lookTarget the base is where the target already
// stands, so each call closes part of the gap that is left.
void BoardMechBody::PlaceLookTarget() {
  if (!LookIK || !LookIK->target) return;
  Transform& target = *LookIK->target;
  Vec3 base = target.GetPosition();
  if (lookTarget.IsSetAndValid()) {
    base = lookTarget.GetPosition();
    target.SetPosition(base);
  }
  const Vec3 wrists = (leftArm.Wrist && rightArm.Wrist)
                          ? (leftArm.Wrist->GetPosition() + rightArm.Wrist->GetPosition()) * 0.5f
                          : base;
  target.SetPosition(Lerp(base, wrists, PosedAmount * AssembledAmount));
}

// Moves the look target in a circle ahead of the stunned body. It blends from the target's current
// position, so it belongs after PlaceLookTarget, which would overwrite the result, and before
// SolveLook, which uses it.
void BoardMechBody::SwimStunnedHead() {
  if (!LookIK || !LookIK->target || !spineRoot) return;
  const Transform& self = *GetTransform();
  const float time = Time::Now();
  const Vec3 ahead = self.GetPosition() + self.GetForward() * kHeadSwimAhead -
                     self.GetUp() * (kHeadSwimDrop - kHeadSwimDefeatedRise * DefeatedAmount);
  // The circle lies in the spine root's own plane and shrinks to a point at full defeat, when the
  // head no longer swims.
  const Vec3 swim = (spineRoot->GetRight() * std::cos(time * StunnedHeadSwimSpeed) +
                     spineRoot->GetUp() * std::sin(-time * StunnedHeadSwimSpeed)) *
                    (kHeadSwimRadius * (1.0f - DefeatedAmount));
  Transform& target = *LookIK->target;
  target.SetPosition(Lerp(target.GetPosition(), ahead + swim, StunnedLookAmount()));
}

// Sets the eased rotations aside in spineRotCache and gives the bones back the unblended result
// that EaseSpine stored last time, then solves. EaseSpine must follow, as it reads the new solve
// off the bones and eases from spineRotCache. Both caches need an entry for every spine bone.
void BoardMechBody::SolveLook() {
  for (size_t i = 0; i < spineBones.size(); ++i) {
    spineRotCache[i] = spineBones[i]->GetLocalRotation();
    spineBones[i]->SetLocalRotation(spineIKCache[i]);
  }
  if (!LookIK) return;
  LookIK->RestoreDefaultPose();
  LookIK->Solve();
}

void BoardMechBody::UpdateSwingTrail() {
  if (!SwingTrail) return;
  const float u = SwingCurveValue();
  const bool on = u > 0.25f && AssembledAmount > 0.99f;
  const Ref<SceneObject> trail = SwingTrail->GetSceneObject();
  if (trail->IsActiveSelf() != on) {
    trail->SetActive(on);
    // Cleared at both switches, so that points of one swing are not joined to those of the next.
    SwingTrail->Clear();
  }
  // The width grows from u = 0.25 to 0.35 and fades from 0.75 to 0.85. At u = 0.3 it is 0.5 * 3 =
  // 1.5, and at u = 0.8 it is 1.5 again.
  SwingTrail->widthMultiplier =
      Math::Clamp01(1.0f - 10.0f * (u - 0.75f)) * Math::Clamp01(10.0f * (u - 0.25f)) * kTrailWidth;
}

// Blends each solved bone with the baked mallet look, then eases the shown rotation towards that
// mix. The speed limits shift from the normal pair to the swing pair and then to the stunned pair.
void BoardMechBody::EaseSpine(float deltaTime) {
  const float swing = PosedAmount * AssembledAmount;
  const float lookAmount = StunnedLookAmount();
  const float lo = Math::Lerp(Math::Lerp(SpineMinEaseSpeed, SwingMinLookEaseSpeed, swing),
                              StunMinLookEaseSpeed, lookAmount);
  const float hi = Math::Lerp(Math::Lerp(SpineMaxEaseSpeed, SwingMaxLookEaseSpeed, swing),
                              StunMaxLookEaseSpeed, lookAmount);
  const float u = SwingCurveValue();
  const size_t n = spineBones.size();
  // The looks are baked from LookIK->bones but read by spine bone index, so both lists must match.
  // With either bake absent or of another length the spine follows the solver alone.
  const bool aimsBaked =
      defSpineMalletLooksAimingUp.size() == n && defSpineMalletLooksAimingDown.size() == n;
  Quat carry = Quat::Identity();
  for (size_t i = 0; i < n; ++i) {
    Transform& bone = *spineBones[i];
    // Stored before the bone is overwritten below, because SolveLook needs the plain solver
    // result.
    spineIKCache[i] = bone.GetLocalRotation();
    const float along = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
    const float speed = Math::Lerp(lo, hi, SpineEaseCurve.Evaluate(along));
    const Quat ik = carry * bone.GetLocalRotation();
    Quat target = ik;
    if (aimsBaked) {
      // Zero is the look up and one the look down. Stun pulls towards down and defeat back towards
      // up: fully stunned and a quarter defeated gives 1 * 0.75 = 0.75.
      const Quat aim = Slerp(defSpineMalletLooksAimingUp[i], defSpineMalletLooksAimingDown[i],
                             Math::Lerp(MalletAim, 1.0f, StunnedAmount) * (1.0f - DefeatedAmount));
      // In the swing the baked look counts only up to the curve's halfway point. The weight drops
      // at once there, and the easing below softens the change.
      float w = Math::Lerp((u > 0.5f ? 0.0f : 1.0f) * SpineAimCurve.Evaluate(along) * swing,
                           kStunnedAimWeight, lookAmount);
      w = Math::Lerp(w, 1.0f - DefeatedLookTargetInfluence, DefeatedAmount);
      target = Slerp(ik, aim, w);
    }
    // Only the last bone takes the defeated head tilt, about its own forward axis.
    if (i + 1 == n && DefeatedAmount > 0.0f) {
      const float tilt =
          Math::Lerp(DefeatedHeadTilt, DefeatedReducedHeadTilt, DefeatedMotionReductionAmount) *
          DefeatedAmount;
      target = target * Quat::AngleAxis(tilt, Vec3::Forward());
    }
    const Quat eased = Slerp(spineRotCache[i], target, speed * deltaTime);
    bone.SetLocalRotation(eased);
    // What this bone still lacks goes in front of the next one's solved rotation. About a single
    // axis, a target of 30 degrees eased to 10 hands on 20, so the rest of the chain makes up for
    // the lag.
    carry = target * eased.Inverse();
  }
}

// Holds the collarbone and arm root near their rest attitude relative to the character root while
// the spine moves beneath them, and adds mallet aim and swing on top.
void BoardMechBody::StabiliseCollarboneAndArmRoot() {
  if (!SharedArmRoot || !collarbone) return;
  const Quat rootRotation = CharacterRoot->GetRotation();
  const Ref<Transform> parent = collarbone->GetParent();
  const Quat parentRotation = parent ? parent->GetRotation() : Quat::Identity();
  // The extra turn, over the rest local rotation, that would bring the collarbone back to its rest
  // attitude under the root.
  const Quat collarCorrection = parentRotation.Inverse() * (rootRotation * defCollarboneRot) *
                                defCollarboneLocalRot.Inverse();
  // Only the pitch part is kept, so the collarbone still follows the spine's other turns.
  const Quat collarTwist = ZoExtensions::AxisTwist(collarCorrection, Vec3::Right());
  const Quat pitch = AboutRight(Math::Lerp(MinMalletAimUpAngs, MaxMalletAimDownAngs, MalletAim) *
                                    AssembledAmount * PosedAmount +
                                StunnedAmount * StunnedCollarboneTilt);
  // ArmStabilization scales the aim pitch together with the correction; at zero the collarbone
  // keeps its rest rotation whatever MalletAim says.
  collarbone->SetLocalRotation(Slerp(Quat::Identity(), collarTwist * pitch, ArmStabilization) *
                               defCollarboneLocalRot);

  // Reads the rotation the collarbone was given just above, so the two parts cannot change places.
  const Quat armCorrection = collarbone->GetRotation().Inverse() * (rootRotation * defArmRootRot) *
                             defArmRootLocalRot.Inverse();
  const Quat armTwist = ZoExtensions::AxisTwist(armCorrection, Vec3::Up());
  // The swing stays outside the blend, so a lower ArmStabilization does not weaken it.
  SharedArmRoot->SetLocalRotation(swingRot * Slerp(Quat::Identity(), armTwist, ArmStabilization) *
                                  defArmRootLocalRot);
}

// Baking

void BoardMechBody::CachePoseOnBothArms(Poses pose) {
  leftArm.CachePose(pose);
  rightArm.CachePose(pose);
}

void BoardMechBody::AssumePoseOnBothArms(Poses pose) {
  leftArm.AssumePose(pose);
  rightArm.AssumePose(pose);
}

void BoardMechBody::CacheArmLengths() {
  leftArm.CacheDefaultArmLengths();
  rightArm.CacheDefaultArmLengths();
}

// Both directions are needed: SetMalletAimForWSPos measures its angle between the two baked
// vectors, and EaseSpine blends between the two sets of looks.
void BoardMechBody::CacheDefaultSpineLooks() {
  GetSpineDefaultLooks(true);
  GetSpineDefaultLooks(false);
}

// Poses the live rig, solves the look at the wrists and records the outcome, then puts back the
// collarbone, bones and look target. The mallet pose itself is not undone here. LookIK with its
// target, SharedArmRoot with a parent, and both wrists must be set.
void BoardMechBody::GetSpineDefaultLooks(bool lookingUp) {
  AssumeMalletPose();
  const Ref<Transform> bakeCollarbone = SharedArmRoot->GetParent();
  const Quat collarRest = bakeCollarbone->GetLocalRotation();
  bakeCollarbone->SetLocalRotation(
      collarRest * AboutRight(lookingUp ? kBakeLookUpDegrees : kBakeLookDownDegrees));

  const std::vector<Ref<Transform>>& bones = LookIK->bones;
  std::vector<Quat> boneRest;
  for (const Ref<Transform>& bone : bones) boneRest.push_back(bone->GetLocalRotation());
  Transform& target = *LookIK->target;
  const Vec3 targetRest = target.GetPosition();

  target.SetPosition((leftArm.Wrist->GetPosition() + rightArm.Wrist->GetPosition()) * 0.5f);
  LookIK->Solve();
  const Vec3 v = CharacterRoot->InverseTransformPoint(target.GetPosition()) +
                 (target.GetPosition() - bakeCollarbone->GetPosition()).Normalized() * DistToWrist;
  // The upward bake also keeps the full position, because GetActualWSAimPos swings that point
  // round the collarbone; for down the direction is enough.
  if (lookingUp) {
    malletAimUpVec = v.Normalized();
    malletAimUpPos = v;
  } else {
    malletAimDownVec = v.Normalized();
  }
  std::vector<Quat>& looks =
      lookingUp ? defSpineMalletLooksAimingUp : defSpineMalletLooksAimingDown;
  looks.clear();
  // Has to happen between the solve and the restoring of the bones below.
  for (const Ref<Transform>& bone : bones) looks.push_back(bone->GetLocalRotation());

  target.SetPosition(targetRest);
  for (size_t i = 0; i < bones.size(); ++i) bones[i]->SetLocalRotation(boneRest[i]);
  bakeCollarbone->SetLocalRotation(collarRest);
}

}  // namespace vp
