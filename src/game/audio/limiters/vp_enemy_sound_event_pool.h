#pragma once

#include <unordered_map>

#include "game/audio/limiters/limited_audio_players.h"

namespace vp {

enum class EnemySoundType {
  TopiarySnailFire,
  TopiarySnailDeath,
  TopiarySnailAlert,
  TopiarySnailVulnurable,
  TopiarySnailRegrow,
  TopiarySnailDamage,
  TopiarySnailAim,
  TopiarySnailCharge,
  HoverDroneFire,
  HoverDroneDamage,
  HoverDroneGrabbed,
  HoverDroneCharge,
  HoverDroneMovement,
  HoverDroneDeath,
  HoverDroneGroundHit,
  HoverDroneExplosion,
  HoverDroneAlert,
  HoverDroneAppear,
  AutoTurretFire,
  AutoTurretDeath,
  AutoTurretCharge,
  AutoTurretAlert,
  AutoTurretAim,
  AutoTurretDamage,
  AutoTurretAppear,
  GenericShockHit,
  GenericShockStart,
};
VP_ENUM(EnemySoundType, TopiarySnailFire, TopiarySnailDeath, TopiarySnailAlert,
        TopiarySnailVulnurable, TopiarySnailRegrow, TopiarySnailDamage, TopiarySnailAim,
        TopiarySnailCharge, HoverDroneFire, HoverDroneDamage, HoverDroneGrabbed, HoverDroneCharge,
        HoverDroneMovement, HoverDroneDeath, HoverDroneGroundHit, HoverDroneExplosion,
        HoverDroneAlert, HoverDroneAppear, AutoTurretFire, AutoTurretDeath, AutoTurretCharge,
        AutoTurretAlert, AutoTurretAim, AutoTurretDamage, AutoTurretAppear, GenericShockHit,
        GenericShockStart);

/// One limited sound event for each enemy sound, so that a crowd cannot flood the emitter pools.
/// Every play answers nothing when it is refused or the sound has no event.
class VPEnemySoundEventPool final : public Component {
 public:
  Ref<VPAudioEvent> GetEventFromEnum(EnemySoundType sound) const;

  Ref<VPAudio::VPAudioEmitter> TryPlaySfx(EnemySoundType sound, Ref<Transform> target,
                                          float fadeInTime = 0.0f);
  Ref<VPAudio::VPAudioEmitter> TryPlaySfx(EnemySoundType sound, Vec3 position, VPSpaces space,
                                          float fadeInTime = 0.0f);

  /// Whoever gets a `handle` other than -1 must stop it, or its slot stays taken.
  Ref<VPAudio::VPAudioEmitter> TryPlayLoopSfx(EnemySoundType sound, int& handle,
                                              Ref<Transform> target, float fadeInTime = 0.0f);
  Ref<VPAudio::VPAudioEmitter> TryPlayLoopSfx(EnemySoundType sound, int& handle, Vec3 position,
                                              VPSpaces space, float fadeInTime = 0.0f);
  /// Sets `handle` to -1.
  void StopLoopSfx(EnemySoundType sound, int& handle);

  /// No statistics are kept: this does nothing.
  void UpdateSfxStats(Ref<VPAudio::VPAudioEmitter> /*emitter*/) {}

 private:
  VP_DESCRIBED(VPEnemySoundEventPool);

  void WhenWoken() override;

  /// The sound's event if it is of the kind that the caller handles; any other is an error.
  Ref<VPAudioEvent> GetOneShot(EnemySoundType sound) const;
  Ref<VPAudioEvent> GetLoop(EnemySoundType sound) const;

  /// By `EnemySoundType`; a slot may be empty.
  std::vector<Ref<VPAudioEvent>> events;
  int audioLimiterMaxLoops = 8;
  float audioLimiterIntervalDuration = 0.3f;
  int audioLimiterMaxInInterval = 8;
  bool audioLimiterTaperAsApproachMax = true;

  std::unordered_map<Ref<VPAudioEvent>, LimitedAudioEventPlayer> sfxEventPlayers;
  std::unordered_map<Ref<VPAudioEvent>, LimitedAudioLoopPlayer> sfxLoopPlayers;
};

}  // namespace vp
