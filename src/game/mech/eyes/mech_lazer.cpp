/*
 * Fires a beam while the two arm handles are held facing each other. A hit between the handles
 * starts it if they are aligned; from then on EveryFrame scores the alignment, extends the beam to
 * what a raycast finds, burns it and retracts once the score fails. The score also drives the
 * iris, the sparks and the lines between the levers. The length outlives the firing: the beam is
 * drawn every frame, active or not, so it can shrink back after a retract.
 */
#include "game/mech/eyes/mech_lazer.h"

#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/mech/arms/mech_arm_handle.h"
#include "game/mech/arms/mech_hand_manager.h"
#include "game/mech/cockpit/mech_control_center.h"
#include "game/mech/cockpit/mech_pulley_obj_behavior.h"
#include "game/mech/eyes/mech_iris.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/transition/mind_mech_arm_lever.h"
#include "game/objects/object/vp_object.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/render/environment/environment_properties.h"
#include "game/render/particles/vp_particle_manager.h"
#include "game/rooms/interior/vp_static_interior.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/shell/globals/vp_globals.h"

namespace vp {
namespace {

/// How well the handles must face each other, as a cosine, and how close they must be.
struct AlignmentLimits {
  // A cosine of 0.75 allows about 41 degrees, and 0.35 about 70.
  float minFacing;
  float maxGap;
};
constexpr AlignmentLimits kToStart{0.75f, 0.3f};
// Looser than the limits to start, so that a small tremble of the hands does not cut off a beam
// that has just begun.
constexpr AlignmentLimits kToKeepFiring{0.35f, 0.6f};

constexpr float kWindUpSeconds = 0.6f;
constexpr float kShortOfHit = 0.5f;
constexpr LayerMask kBeamLayers = ~LayerMask::Of(2);
constexpr float kBurnPerSecond = 0.5f;
constexpr float kMaxBurningLife = 0.9f;
constexpr float kEndEmissionRate = 40.0f;

constexpr int kLinePoints = 8;
constexpr int kConnectionEmitters = 4;
constexpr float kLineWidth = 0.0005f;

constexpr char kLightingName[] = "Arm laser";
constexpr int kLightingOrder = 1;

Ref<Transform> GetInterior() { return VPStaticInterior::GetSpaceTransform(VPSpaces::MechInterior); }

// The point's position is in interior coordinates; without an interior it is used as it stands.
Vec3 ToWorld(const Transform& interiorPoint) {
  const Ref<Transform> interior = GetInterior();
  return interior ? interior->TransformPoint(interiorPoint.GetPosition())
                  : interiorPoint.GetPosition();
}

}  // namespace

VP_DESCRIBE(MechLazer, Component) {
  VP_FIELDS(lazerStartPoint, burnParticle, burnTrailParticles, sparkParticle, particleSystems,
            glowCard, lazerSFX, lazerEnvColor, LaserCapsule, armHandleLines, lazerSpeed, maxLength);
}

void MechLazer::WhenStarted() {
  // Read before the next line sets the scale to zero; it is the beam's full thickness from then
  // on.
  defLazerXZScale = LaserCapsule->GetTransform()->GetLocalScale().x;
  LaserCapsule->GetTransform()->SetLocalScale(Vec3::Zero());
  VPStaticInterior::SetRendererSpace(LaserCapsule, VPSpaces::World);
  for (Ref<LineRenderer> line : armHandleLines) line->SetPositionCount(kLinePoints);
  // One set of points for each line, as DrawLeverLine looks up both by the same index.
  armHandleLinePoints.assign(armHandleLines.size(), {});

  const MechControlCenter& controls = *VPGlobals::GetMech()->controlCenter;
  leftArmLever = controls.ArmLevers.at(0);
  rightArmLever = controls.ArmLevers.at(1);
  leftArmHandle = leftArmLever->FindComponent<MechArmHandle>();
  rightArmHandle = rightArmLever->FindComponent<MechArmHandle>();
  leftArmCenterT = leftArmHandle->EndRollIndicator;
  rightArmCenterT = rightArmHandle->EndRollIndicator;
  for (Ref<MechArmHandle> handle : {leftArmHandle, rightArmHandle}) {
    // The handle is captured by value, so each callback knows which of the two was hit.
    handle->OnHit.Add(*this, [this, handle](Ref<MechArmHandle> other, float, Vec3) {
      OnHandleHit(handle, other);
    });
  }
}

void MechLazer::OnHandleHit(Ref<MechArmHandle> handle, Ref<MechArmHandle> otherHandle) {
  // Only a touch of the opposite handle counts, and none while the beam is on.
  if (active || otherHandle != (handle == leftArmHandle ? rightArmHandle : leftArmHandle)) return;
  // Both handles may report the same touch in one frame; the second report uses the score already
  // worked out.
  if (lastScoredAlignmentFrame != Time::FrameCount()) ScoreAlignment();
  if (isAligned) StartFiring();
}

void MechLazer::ScoreAlignment() {
  // The failing values are set first, so each early return below leaves a score of 0 and no
  // alignment.
  lastScoredAlignmentFrame = Time::FrameCount();
  alignmentScore = 0.0f;
  isAligned = false;
  if (!leftArmHandle->baseObj->isGrabbed || !rightArmHandle->baseObj->isGrabbed) return;

  const Vec3 gap = rightArmCenterT->GetPosition() - leftArmCenterT->GetPosition();
  // Pointing tells whether the left handle aims at the right one, facing whether the two look in
  // opposite directions. Handles side by side can face well and still not point at each other, so
  // the weaker of the two decides.
  const float pointing = Dot(leftArmCenterT->GetForward(), gap.Normalized());
  const float facing = Dot(leftArmCenterT->GetForward(), -rightArmCenterT->GetForward());
  const AlignmentLimits limits = active ? kToKeepFiring : kToStart;
  if (Math::Min(pointing, facing) <= limits.minFacing || gap.Length() > limits.maxGap) return;

  isAligned = true;
  // Measured against the looser limits, so the score nears 0 just where the beam would stop. With
  // both cosines at 0.675 and a gap of 0.3, each factor is 0.5 and the score 0.125.
  alignmentScore = Math::InverseLerp(kToKeepFiring.minFacing, 1.0f, facing) *
                   Math::InverseLerp(kToKeepFiring.minFacing, 1.0f, pointing) *
                   Math::InverseLerp(kToKeepFiring.maxGap, 0.0f, gap.Length());
}

void MechLazer::StartFiring() {
  // Restarts both the wind-up and the fade of the light, which DarkenInterior reads from this
  // time.
  timeSinceLazer = 0.0f;
  lazerSFX->PlayEvent(GetTransform());
  VPRoomManager::GetInstance()->AddPostProcessToStack(
      *this, kLightingName, [this](auto& inside, auto&) { DarkenInterior(inside); },
      kLightingOrder);
  SetFiring(true);
}

// Undoes StartFiring. The length is left alone, so EveryFrame can draw the beam in, and clearing
// the hits lets the glow and the burning fade.
void MechLazer::Retract() {
  didHit = false;
  didHitVPObj = false;
  VPGlobals::GetMech()->iris->ResetIris();
  lazerSFX->Stop();
  VPRoomManager::GetInstance()->RemovePostProcessFromStack(*this, kLightingName);
  SetFiring(false);
}

void MechLazer::SetFiring(bool firing) {
  active = firing;
  for (Ref<ParticleSystem> system : particleSystems) firing ? system->Play() : system->Stop();
  for (Ref<LineRenderer> line : armHandleLines) line->SetEnabled(firing);

  const VPMech& mech = *VPGlobals::GetMech();
  // Hands and pulleys are switched in opposite pairs, so each firing must end in a call with false
  // or the pulleys stay as if out of the control area.
  mech.handManager->SetIsHidingHideHands(firing);
  for (Ref<MechPulleyObjBehavior> pulley : mech.controlCenter->Pulleys) {
    firing ? pulley->OnControlAreaExit() : pulley->OnControlAreaEnter();
  }
}

void MechLazer::DarkenInterior(EnvironmentProperties& inside) const {
  // Full strength after 0.2 seconds. At 0.1 seconds it is 0.5, and the exposure factor is 1 - 0.75
  // * 0.5 = 0.625.
  const float strength = Math::Min(5.0f * timeSinceLazer, 1.0f);
  inside.AdjustExposure(1.0f - 0.75f * strength);
  inside.sceneLightColor = Lerp(inside.sceneLightColor, lazerEnvColor, strength);
}

void MechLazer::EveryFrame() {
  if (active) {
    UpdateFiring();
  } else {
    length = Math::Max(length - lazerSpeed * Time::Delta(), 0.0f);
  }
  // While the beam shrinks, origin and direction are those of the last hit test, so it no longer
  // follows the hands.
  const Vec3 end = lazerOrigin + lazerDir * length;
  ShowBeam(end);
  ShowBeamEnd(end);
}

void MechLazer::UpdateFiring() {
  ScoreAlignment();
  if (!isAligned) {
    Retract();
    return;
  }

  MechIris& iris = *VPGlobals::GetMech()->iris;
  iris.SetIrisColor(lazerEnvColor);
  // Good alignment shakes the eye more: from 0.25 degrees at the limit to 1 when perfect.
  iris.SetIrisShake(0.75f * alignmentScore + 0.25f);
  SparkAtLevers(1.0f - alignmentScore);
  for (int index = 0; index < std::ssize(armHandleLines); ++index) {
    // The index also picks an emitter on each lever, so there must be no more lines than emitters.
    DrawLeverLine(index, 1.0f - alignmentScore);
  }

  timeSinceLazer += Time::Delta();
  // Until then only the lines, sparks and iris show; no ray is cast and nothing burns.
  if (timeSinceLazer < kWindUpSeconds) return;
  const float distance = HitTest();
  for (VPInput::Hand hand : kBothHands) {
    VPInput::TriggerHaptic(didHitVPObj ? 1.0f : 0.3f, hand, HapticsPriority::ToolAdd);
  }
  // The end stops 0.5 short of the surface: a hit at 10 gives a target of 9.5. The beam closes in
  // on it at lazerSpeed, so it also draws back gradually when something steps into its way.
  length = Math::MoveTowards(length, distance - kShortOfHit, lazerSpeed * Time::Delta());
}

float MechLazer::HitTest() {
  const Vec3 between = (leftArmCenterT->GetPosition() + rightArmCenterT->GetPosition()) * 0.5f;
  // The player aims by moving both hands: the beam runs from the camera through the midpoint
  // between the handles. That direction is in interior coordinates, so it is turned into the
  // world's next.
  lazerDir = (between - VPGlobals::GetCameraAccess().GetPosition()).Normalized();
  if (const Ref<Transform> interior = GetInterior()) lazerDir = interior->GetRotation() * lazerDir;
  lazerOrigin = ToWorld(*lazerStartPoint);

  // The interior stands at the scene's origin, but is not there for anything outside.
  const LayerMask layers = kBeamLayers & ~VPStaticInterior::interiorLayers;
  const RayHit hit = Physics::Raycast({lazerOrigin, lazerDir}, maxLength, layers, Triggers::Ignore);
  const Ref<VPObject> object = hit ? hit.GetTransform()->FindComponent<VPObject>() : nullptr;
  didHit = static_cast<bool>(hit);
  didHitVPObj = static_cast<bool>(object);
  if (object) {
    object->TakeBite(object->GetTransform()->InverseTransformPoint(hit.point));
    // The cap makes the first touch count: a life of 1 drops to 0.9 at once, and after that by 0.5
    // per second.
    object->SetCurrentLife(
        Math::Min(object->GetCurrentLife() - kBurnPerSecond * Time::Delta(), kMaxBurningLife));
  }
  // Without a hit the beam reaches its full length.
  return hit ? hit.distance : maxLength;
}

void MechLazer::ShowBeam(Vec3 end) {
  Transform& capsule = *LaserCapsule->GetTransform();
  const float span = Distance(lazerOrigin, end);
  // A beam shorter than its full thickness is thinned to its length, so it grows from a point and
  // vanishes into one.
  const float thickness = Math::Min(span, defLazerXZScale);
  capsule.SetPosition((lazerOrigin + end) * 0.5f);
  // The capsule is centred on the middle of the beam, and half the span as its y scale suits a
  // mesh two units tall.
  capsule.SetLocalScale({thickness, span * 0.5f, thickness});
  // With no length there is no direction, so the last one is kept.
  if (span > 0.0f) capsule.SetUp(end - lazerOrigin);
}

void MechLazer::ShowBeamEnd(Vec3 end) {
  Transform& glow = *glowCard->GetTransform();
  // The glow's size from the last frame is the switch: sparks begin once it has grown to 1 and go
  // on after a hit ends until it has shrunk below that.
  const float sparkRate = glow.GetLocalScale().x >= 1.0f ? kEndEmissionRate : 0.0f;
  sparkParticle->emissionRate = sparkRate;
  burnTrailParticles->emissionRate = sparkRate;
  // Burning builds up to 40 in about 2.7 seconds and dies away in about 0.7.
  burnEmissionRate =
      didHitVPObj ? Math::MoveTowards(burnEmissionRate, kEndEmissionRate, 15.0f * Time::Delta())
                  : Math::MoveTowards(burnEmissionRate, 0.0f, 60.0f * Time::Delta());
  burnParticle->emissionRate = burnEmissionRate;
  for (Ref<ParticleSystem> system : particleSystems) system->GetTransform()->SetPosition(end);

  // On a hit the size pulses between 3.5 and 4.5; otherwise the glow shrinks almost to nothing.
  const float size = didHit ? 4.0f + 0.5f * Math::Sin(12.0f * Time::Now()) : 0.001f;
  glow.SetLocalScale(Lerp(glow.GetLocalScale(), Vec3::Splat(size), 10.0f * Time::Delta()));
  glow.SetPosition(end);
}

void MechLazer::SparkAtLevers(float misalignment) {
  const float haste = misalignment * misalignment;
  // Poor alignment sparks more often: the interval is 0.2 to 1 second at best alignment and 0.1 to
  // 0.5 at worst. It is drawn anew each frame, so real gaps tend towards the short end.
  const float interval = Random::Range(0.2f - 0.1f * haste, 1.0f - 0.5f * haste);
  if (Time::Now() <= lastRandomEmitterSparkTime + interval) return;
  lastRandomEmitterSparkTime = Time::Now();

  const MindMechArmLever& lever = Random::Value() > 0.5f ? *leftArmLever : *rightArmLever;
  // Each lever needs at least kConnectionEmitters emitters.
  const Transform& emitter =
      *lever.lazerConnectionEmitters.at(Random::Range(0, kConnectionEmitters));
  VPParticleManager::PlayParticle(this, ParticleTypes::Sparks, emitter.GetPosition(),
                                  Quat::Identity(), VPSpaces::MechInterior, 0.25f, 1.0f,
                                  Lerp(lazerEnvColor, Color::White(), 0.75f));
}

// The odd factors only keep the lines, and the points on each, out of step with one another.
void MechLazer::DrawLeverLine(int index, float misalignment) {
  const float now = Time::Now();
  const float ripple = 0.0005f * (0.25f + 0.75f * misalignment * misalignment);
  // The sixth power keeps the large wave hidden until alignment is nearly lost: a misalignment of
  // 0.5 gives about 0.016, and 1 gives 1.
  const float unrest = Math::Pow(misalignment, 6.0f);
  const Vec3 right = ToWorld(*rightArmLever->lazerConnectionEmitters.at(index));
  const Vec3 left = ToWorld(*leftArmLever->lazerConnectionEmitters.at(index));

  std::array<Vec3, kLinePoints>& points = armHandleLinePoints.at(index);
  for (int point = 0; point < kLinePoints; ++point) {
    const float t = static_cast<float>(point) / (kLinePoints - 1);
    // 0 at both ends and greatest in the middle, so the line stays fixed to its emitters while the
    // rest swings.
    const float slack = 1.0f - 2.0f * Math::Abs(0.5f - t);
    const float lift =
        ripple * Math::Sin(5.23546f * index + 235.035f * point + 23.0f * now) +
        0.0025f * unrest * Math::Sin(35.0f * now - 136.3452f * point - 7.234523f * index + 5.235f);
    points[point] = Lerp(right, left, t) + Vec3::Up() * (slack * lift);
  }
  LineRenderer& line = *armHandleLines[index];
  for (int point = 0; point < kLinePoints; ++point) line.SetPosition(point, points[point]);
  const float flicker = 0.5f + 0.5f * Math::Cos(73.5135f * index + 25.0f * now);
  // Steady and at full width when aligned. At full unrest the factor flickers between 0.75 and 0,
  // so the line thins out and breaks up before the beam stops.
  line.widthMultiplier = kLineWidth * (1.0f - unrest * (0.25f + 0.75f * flicker));
}

}  // namespace vp
