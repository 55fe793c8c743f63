#pragma once

#include "engine/math/quat.h"
#include "engine/scene/component.h"

namespace vp {

class PlugGun;
class VPAudioEvent;

/// A socket that catches the mech's flying glove in its trigger. The player then twists it by
/// rolling the hand.
class PunchOutlet final : public Component {
 public:
  using OnAnyPlug = Event<PlugGun&>;

  Ref<Transform> attachTrans;   ///< The pose of the plugged glove.
  bool locked = false;          ///< Refuses the twist. `SetLocked` changes it in play.
  bool plugOnly = false;        ///< Holds the glove still.
  bool needsTazer = false;      ///< Takes only a charged glove, and refuses every twist.
  float maxTwistAngle = 40.0f;  ///< Degrees that trigger it.
  float minTwistAngle = -5.0f;  ///< The limit the other way.
  bool flip = true;             ///< It twists in the negative sense.

  Event<> OnPlugAttach;
  Event<> OnPlugDetach;
  Event<> OnPlugTwist;
  Event<> OnPlugRejected;
  OnAnyPlug AnyPlugAttached;

  bool plugAttached = false;
  Ref<PlugGun> lastAttachedPlugGun;

  void AttachPlug(PlugGun& gun);
  /// For the gun, as it lets go.
  void DetachPlug();
  void SyncTwistTransform(float angle);
  /// Only a flipped outlet limits the angle.
  float ClampTwist(float angle) const;
  void SetLocked(bool isLocked);
  /// The game time of the last plugging.
  float GetTimeAttached() const { return timeAttached; }

 private:
  VP_DESCRIBED(PunchOutlet);

  static constexpr float resetTime = 0.25f;  // seconds to turn back

  void WhenWoken() override;
  void WhenDisabled() override;
  void WhenTriggerEntered(Collider& other) override;
  Quat GetTwistRotation() const;
  void SetTwistRotation(Quat rotation);
  Routine C_TurnBack();

  // Each of these may be absent.
  Ref<Transform> twistTransform;
  Ref<SceneObject> lockedRing;
  Ref<SceneObject> unlockedRing;
  Ref<VPAudioEvent> attachSFX;
  Ref<VPAudioEvent> detachSFX;
  Ref<VPAudioEvent> twistSFX;
  Ref<VPAudioEvent> rejectSFX;
  bool useLocalSpace = false;
  bool lockedControlsRings = true;

  Ref<PlugGun> attachedPlugGun;
  Quat startTwistRotation;
  bool canAttach = true;
  float timeAttached = 0.0f;
};

}  // namespace vp
