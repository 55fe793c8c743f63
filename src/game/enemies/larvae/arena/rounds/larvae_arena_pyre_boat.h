#pragma once

#include "engine/math/quat.h"
#include "engine/scene/component.h"
#include "game/core/math/vp_transform.h"

namespace vp {

class ParticleSystem;
class VPAudioEvent;
class WaypointPath;
namespace VPAudio {
class VPAudioEmitter;
}

/// The boat that takes the arena's champion away: it rows in rocking, puts out its gangplank and
/// goes up in flames.
class LarvaeArenaPyreBoat final : public Component {
 public:
  Ref<WaypointPath> larvaeGangplankPath;  ///< From the shore onto the boat.
  Ref<Transform> burnSmokeOrigin;
  float maxRockingDegrees = 15.0f;
  float rockingCycleLength = 6.0f;  ///< Seconds.

  /// Over `journeyDuration` seconds, at the boat's own height.
  RoutineHandle RowIn(Vec3 targetLocation, float journeyDuration);
  /// Also stops the rocking and levels the boat over the same time.
  RoutineHandle SetGangplankExtended(bool extend, float extendDuration, bool immediately);
  void Ignite();
  void DoReset();

  bool GetShouldBeRocking() const { return shouldBeRocking; }
  void SetShouldBeRocking(bool rocking) { shouldBeRocking = rocking; }
  bool HasStarted() const { return hasStarted; }
  Quat GetCoreRotation() const { return coreRotation; }

 private:
  VP_DESCRIBED(LarvaeArenaPyreBoat);

  void WhenWoken() override;
  void EveryFrame() override;
  void WhenDisabled() override;

  void SetGangplankScale(float zScale);
  void StopBonfire();

  Ref<Transform> gangplankRoot;  ///< Scaled along its local z to extend.
  Ref<ParticleSystem> fireParticles;
  Ref<VPAudioEvent> sfx_ignite;
  Ref<VPAudioEvent> sfx_burnLoop;
  VPTransform startingTrans;
  bool hasStarted = false;
  bool shouldBeRocking = false;
  float rockingSinCounter = 0.0f;
  Quat coreRotation = Quat::Identity();
  Ref<VPAudio::VPAudioEmitter> bonfireEmitter;
  RoutineHandle motion;
};

}  // namespace vp
