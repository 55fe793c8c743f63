#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "engine/scene/routine.h"
#include "game/enemies/bosses/boardmech/body/board_mech_body.h"
#include "game/npc/vp_spatial_target.h"

namespace vp {

class MechCollisionTrigger;
class ParticleSystem;
class VPAudioEvent;
namespace VPAudio {
class VPAudioEmitter;
}

/// The boss's beam weapon. It charges with a growing glow and a rising tone, then draws a beam to a
/// moving end point, sweeps that point across the mech, shows where the beam burns, and hurts the
/// mech when it enters the beam. An obstacle in the way takes the burn and shields the mech.
class BoardMechLaser final : public Component {
 public:
  static constexpr float kDamageCooldown = 1.25f;
  static constexpr int kDamage = 45;

  Ref<Transform> laserOrigin;
  Ref<Transform> tipTrans;
  Ref<Transform> debugTarget;
  /// A trigger along the beam.
  Ref<MechCollisionTrigger> mechDamager;
  std::vector<Ref<ParticleSystem>> hitAnythingParticles;
  std::vector<Ref<ParticleSystem>> hitGroundParticles;
  std::vector<Ref<ParticleSystem>> hitObstacleParticles;
  Ref<ParticleSystem> fx_chargeUp;
  /// Scaled along its local z to the beam's length.
  Ref<Transform> scalableBeamRoot;
  /// Played by the attack that warns of the beam.
  Ref<VPAudioEvent> sfx_warnLaser;
  Ref<VPAudioEvent> sfx_chargeLoop;
  Ref<VPAudioEvent> sfx_laserLoop;
  Ref<VPAudioEvent> sfx_laserBurnLoop;
  Ref<VPAudioEvent> sfx_laserHitPlayer;

  Event<> onLaserHitMech;

  bool IsLasering() const { return isLasering; }
  const VPSpatialTarget& GetLaserTarget() const { return laserTarget; }

  /// Replaces a charge under way. The beam does not start by itself afterwards.
  RoutineHandle ChargeLaser(float chargeDuration);
  void StartLaser(VPSpatialTarget target);
  void StartLaserDebug();
  /// Back to idle: no beam, no charge, no effects, no damage.
  void StopLaser();
  /// Sweeps the beam's end across the task's target, then stops. Replaces a sweep under way.
  RoutineHandle LaserSweep(std::shared_ptr<BoardMechBody::LaserSweepTask> task);
  void DamageMechFromLaser();

  /// The systems of the group that exist, with their emission switched off.
  static void InitializeEmitterGroup(const std::vector<Ref<ParticleSystem>>& systems,
                                     std::vector<Ref<ParticleSystem>>& emitters);
  static void SetEmitterGroupEnabled(const std::vector<Ref<ParticleSystem>>& emitters,
                                     bool enabled);

 private:
  VP_DESCRIBED(BoardMechLaser);

  void WhenStarted() override;
  void EveryFrame() override;
  Routine C_ChargeLaser(float chargeDuration);
  Routine C_LaserSweep(std::shared_ptr<BoardMechBody::LaserSweepTask> task);
  void StopEmitter(Ref<VPAudio::VPAudioEmitter>& emitter);

  bool isLasering = false;
  VPSpatialTarget laserTarget;
  RoutineHandle laserChargeRoutine;
  RoutineHandle sweepRoutine;
  Ref<VPAudio::VPAudioEmitter> laserChargeEmitter;
  Ref<VPAudio::VPAudioEmitter> laserLoopEmitter;
  Ref<VPAudio::VPAudioEmitter> laserBurnEmitter;
  float lastDamageTimestamp = -kDamageCooldown;
  std::vector<Ref<ParticleSystem>> hitAnythingEmitters;
  std::vector<Ref<ParticleSystem>> hitGroundEmitters;
  std::vector<Ref<ParticleSystem>> hitObstacleEmitters;
  /// Where the beam ends during a sweep.
  Vec3 sweepEndPoint;
};

}  // namespace vp
