#pragma once

#include <array>
#include <set>

#include "engine/math/curve.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "game/shell/restrictions/vp_restrictable_ability.h"

namespace vp {

class Collider;
class SplineTube;
class VPAudioEvent;
namespace VPAudio {
class VPAudioEmitter;
}
namespace Curvanta {
class BezierSpline;
}

/// Carries the mech through a goo tube: scoops it in, pulls it along the tube's spline faster and
/// faster, boosted by goo pickups, steered sideways by the turn pulleys where the tube is wide and
/// onto a branch by the steering at each fork, and sets it down at the exit. At most one carries
/// the mech at a time.
class MechSzaduzo final : public Component, public IAbilityRestricter {
 public:
  /// Radius multiplier above which the pulleys steer.
  static constexpr float enableTurningTubeRadius = 2.0f;

  /// The szaduzo carrying the mech, if any.
  static inline Ref<MechSzaduzo> currentSzaduzo;

  /// While set, `ScoopMech` does nothing.
  bool isLoocked = false;
  float currentSpeed = 0.0f;  // m/s along the tube
  float currentT = 0.0f;      // 0..1 along the ridden spline

  /// A ride from the tube's entry. Ignored while a ride is under way.
  void ScoopMech();
  /// A ride from part-way along, taking over the speed and the heading of a szaduzo that carries
  /// the mech.
  void ManuallyScoop(float scoopAtT);
  /// Ends the ride at once, without the exit.
  void Abort();
  bool IsScoopRoutineRunning() const;
  Ref<SplineTube> GetTube() const { return splineTube; }
  static float GetTurningTubeRadius() { return enableTurningTubeRadius; }
  bool TurnPulleysEnabled() const { return currentTubeRadius > enableTurningTubeRadius; }
  Vec3 SplinePosToMechRootPos(Vec3 splinePos) const;
  bool IsPermitted(VPRestrictableAbility ability) const override;

  static void AddGooColliders(const std::vector<Ref<Collider>>& cols);
  static void RemoveGooColliders(const std::vector<Ref<Collider>>& cols);

  float GetStartSpeed() const { return startSpeed; }
  float GetEndSpeed() const { return endSpeed; }
  float GetTargetSpeedBoost() const { return targetSpeedBoost; }
  float GetEffectiveSpeedBoost() const { return effectiveSpeedBoost; }
  float GetTubeSteerAmt() const { return tubeSteerAmt; }
  float GetCurrentTubeRadius() const { return currentTubeRadius; }
  Ref<Curvanta::BezierSpline> GetRiddenSpline() const { return riddenSpline; }

 private:
  VP_DESCRIBED(MechSzaduzo);

  void WhenEnabled() override;
  void WhenDisabled() override;
  void WhenDestroyed() override;

  void PrepareGoo();
  void StartTravelLoop();
  void StopTravelLoop();
  void StartRide(bool manuallyScooped, float scoopAtT, float originalStartSpeed,
                 float originalEndSpeed);
  Routine WalkAlongSpline(bool manuallyScooped, float scoopAtT, float originalStartSpeed,
                          float originalEndSpeed);
  Routine C_ScoopIn(Vec3 initialPoint, Vec3 initialTangent);
  Routine C_Exit();
  float ReadSteering() const;
  void CollectGoo(Vec3 riddenPoint, Vec3 tangent);
  Routine PickUpGoo(Ref<Collider> gooCol);
  void EndRide();
  void HandBackMech();
  void Register();
  void Unregister();

  Ref<SplineTube> splineTube;
  bool ReverseTravelDirection = false;
  float startSpeed = 4.0f;  // m/s
  float endSpeed = 6.0f;
  float effectiveSpeedBoost = 0.0f;
  float targetSpeedBoost = 0.0f;
  float rotationLerpModifier = 2.0f;
  float TransitionInDuration = 0.5f;
  Curve TransitionInAnimCurve = Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
  float TransitionOutDuration = 0.5f;
  Curve TransitionOutAnimCurve = Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
  Vec3 irisToMechRoot;
  Ref<Transform> motionRoot;
  float currentTubeRadius = 0.0f;
  float tubeSteerAmt = 0.0f;  // metres beside the spline
  bool isBranchingSpline = false;
  Ref<Transform> gooPickupOrigin;
  static inline std::set<Ref<Collider>> GooColliders;
  static inline std::unique_ptr<std::array<Ref<Collider>, 100>> gooOverlapCols;
  int gooLayerMask = 512;
  float timeOfLastSpeedBoost = -Math::kInfinity;
  Ref<VPAudioEvent> TubeEnterAudio;
  Ref<VPAudioEvent> TubeExitAudio;
  Ref<VPAudioEvent> TubeTravelAudio;
  Ref<VPAudio::VPAudioEmitter> travelAudioEmitter;
  RoutineHandle scoopRoutine;

  Ref<Curvanta::BezierSpline> riddenSpline;
  /// From the request until the ride ends, fish-eye and scrunch included.
  bool ridePending = false;
  bool isRegistered = false;
};

}  // namespace vp
