#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/math/curve.h"
#include "engine/math/quat.h"
#include "engine/scene/component.h"
#include "game/shell/restrictions/vp_restrictable_ability.h"

namespace vp {

class Collider;
class KnifeSwitchNetwork;
class RigidBody;
class VPAudioEvent;
class VPRoom;
namespace VPAudio {
class VPAudioEmitter;
}

/// The mech's hangar flap: a kinematic platform that lowers out of the body with a turntable that
/// turns half a circle on the way, and rises back. It is the pilotable headset's port. The
/// cockpit's knife switches move it unless it is locked to them; a data body standing on it rides
/// along and may not walk, teleport or swap perspective meanwhile.
class RoroFlapController final : public Component,
                                 public IRestricterGeneric<VPRestrictableAbility> {
 public:
  static constexpr std::string_view kDontTeleportTag = "DontTeleport";

  Ref<KnifeSwitchNetwork> knifeSwitchNetwork;
  Ref<Transform> turntable;
  float FlapLowerDuration = 4.0f;  // seconds of full travel
  float FlapRaiseDuration = 4.0f;
  /// The end reached last.
  bool isDown = false;
  /// From 0, up, to 1, down.
  float DownAmount = 0.0f;
  /// While set, the switches do not move it.
  bool LockedToSwitches = false;
  Event<> OnTransitionStart;
  Event<> OnDownPositionReached;
  Event<> OnUpPositionReached;

  bool IsInTransition() const { return isInTransition; }
  bool IsDown() const { return isDown; }
  bool IsFullyDown() const { return isDown && !isInTransition; }
  bool IsFullyUp() const { return !isDown && !isInTransition; }

  /// Lowers it and puts every switch down to match.
  void ExternalLowerFlap();
  /// Raises it over `overrideDuration` seconds, its own raise duration when not positive, and puts
  /// every switch up to match.
  void ExternalRaiseFlap(float overrideDuration);
  /// At once, also ending a movement under way as it would have ended.
  void HardCutToUp();
  void HardCutToDown();
  void SetTeleportOnPlatformEnabled(bool enable);
  void OnRotationStart();
  void OnRotationEnd();

  bool IsPermitted(VPRestrictableAbility ability) const override;

 private:
  VP_DESCRIBED(RoroFlapController);

  using Emitter = VPAudio::VPAudioEmitter;

  void WhenWoken() override;
  void WhenEnabled() override;
  void WhenDisabled() override;
  void OnKnifeSwitchOff();
  void OnKnifeSwitchOn();
  void StartDownMovement();
  void StartUpMovement(float overrideDuration);
  void StartMovement(bool lowering, float duration);
  Routine C_Move(bool lowering, float time);
  void TakePassenger();
  /// What every movement does last: the passenger off, the tags back, the discard goo on.
  void FinishMovement();
  void SetDiscardGooEnabled(bool enable);
  void ApplyTeleportEnabled();
  void StopMovingRoutine();

  Ref<Transform> targetDownPos;
  Ref<Transform> targetUpPos;
  Curve FlapLowerMotionCurve;
  Curve FlapRotateMotionCurve;
  Ref<VPAudioEvent> movementSFX;
  Ref<VPAudioEvent> clickSFX;
  Ref<VPAudioEvent> flapLowerStartSFX;
  Ref<VPAudioEvent> flapLowerEndSFX;
  Ref<VPAudioEvent> flapLowerLoop;
  Curve lowerAudioPitchCurve;
  float lowerEndAudioThreshold = 0.9f;
  RoutineHandle movingRoutine;
  Ref<RigidBody> rb;
  bool isInTransition = false;
  Quat startLocalTurntableRot = Quat::Identity();
  Quat forwardLocalTurntableRot = Quat::Identity();
  std::vector<Ref<Collider>> rbColliders;
  std::vector<std::string> rbColliderTags;
  std::set<Ref<Collider>> rbColliderSet;
  bool teleportInternallyEnabled = true;
  bool teleportExternallyEnabled = true;

  Ref<Transform> passenger;
  Ref<Transform> passengerOriginalParent;
  Ref<Emitter> loopEmitter;
};

/// Shows the trigger for a player left behind while the flap is open and the player is outside
/// the rooms or in the hangar.
class LeftBehindTriggerController final : public Component {
 private:
  VP_DESCRIBED(LeftBehindTriggerController);

  void EveryFrame() override;

  Ref<RoroFlapController> _flapController;
  Ref<SceneObject> _leftBehindTriggerRoot;
  Ref<VPRoom> hangarRoom;
};

}  // namespace vp
