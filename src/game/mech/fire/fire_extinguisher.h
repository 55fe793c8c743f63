#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/render/particles/particle_values.h"
#include "engine/scene/component.h"
#include "engine/scene/layers.h"
#include "engine/scene/routine.h"

namespace vp {

class ParticleFXInstance;
class RigidBody;
class SplineShaderRope;
class VPAudioEvent;
class VPObject;
struct RayHit;

/// The interior's extinguisher: a body to hold and a nozzle on a hose. The primary tool action of
/// either hand sprays, and a spray that rests on a fire puts it out.
class FireExtinguisher final : public Component {
 public:
  Ref<VPObject> extinguisherObject;
  Ref<VPObject> nozzleObject;

  bool IsSpraying() const { return spraying; }
  /// Where the spray leaves, along its up axis.
  Ref<Transform> GetNozzleTransform() const { return nozzleTransform; }
  /// How far the spray reaches from the nozzle.
  float GetExtinguishRange() const { return extinguishRange; }
  /// Takes it out of the player's hands, and keeps it out.
  void DisableExtinguisher();
  void ReenableExtinguisher();

 private:
  VP_DESCRIBED(FireExtinguisher);

  static constexpr int kMaxPulses = 10;

  void WhenStarted() override;
  void EveryFrame() override;
  void AfterFrame() override;

  Routine C_Spray();
  void BeginSpray();
  void DriveNozzle();
  void AimSpray();
  void ActOn(const RayHit& hit);
  void EndSpray();
  void SetHandles(float topDegrees, float bottomDegrees);
  void ShowCloud(Vec3 point, float burntAmount);
  void StopEffect(std::shared_ptr<ParticleFXInstance>& effect);

  void FreeNozzle();
  void ParkNozzle();
  void MoveFreeNozzle(float hoseLength);
  void UpdateHosePulses();

  // The colours of the cloud where the spray lands: on plain things, and on a full fire.
  Color normalSprayCloudGradientMin, normalSprayCloudGradientMax;
  Color smokySprayCloudGradientMin, smokySprayCloudGradientMax;
  ParticleCurve sprayLifetimeCurveMax, spraySizeCurve;  // over the size of the fire
  Ref<Transform> baseTransform;                         // where the hose leaves the body
  Ref<Transform> nozzleTransform;                       // sprays along its up axis
  Ref<Transform> nozzleLockedPosition;
  float extinguishRange = 0.35f;
  float nozzleMaxDistance = 0.1f;  // from the base; beyond it a free nozzle is held still
  float nozzleMaxBreakDistance = 0.15f;
  float sprayThrust = 1.0f;
  LayerMask _fxMask;
  Ref<RigidBody> nozzleRigidbody;
  Ref<Transform> extinguisherHandleTop, extinguisherHandleBot;
  float topXRotation = 0.0f;  // degrees while spraying
  float botXRotation = 0.0f;
  Ref<SplineShaderRope> splineRope;  // the hose; may be absent
  Ref<VPAudioEvent> handlePressSFX, spraySound;
  float sprayInRangeTimer = 0.35f;  // seconds of steady aim before the spray acts

  std::shared_ptr<ParticleFXInstance> extinguisherFoam;
  std::shared_ptr<ParticleFXInstance> extinguisherBounce;  // the cloud
  bool spraying = false;
  bool doneParenting = false;
  float nozzleLockT = 0.0f;  // 0..1, on its way home
  // Of the object that was hit, in this spray frame and in the one before.
  Vec3 currentSprayPosition, previousSprayPosition;
  Color targetSprayCloudGradientMin, targetSprayCloudGradientMax;  // where the cloud's colours go
  float sprayInRangeCount = 0.0f;
  RoutineHandle spraySafeRoutine;

  std::vector<float> ropePulsePositions;  // 0..1 along the hose
  std::array<float, kMaxPulses> ropePulsePositionsForShader{};
  float timeOfNextRopePulse = 0.0f;
  float pulseHeightMultiplier = 0.0f;
};

}  // namespace vp
