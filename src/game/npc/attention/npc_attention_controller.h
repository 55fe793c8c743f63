#pragma once

#include "engine/scene/event.h"
#include "game/npc/vp_spatial_target.h"

namespace vp {

class VPNpc;
struct VPDialogueAction;

/// Decides where a character looks: at a lasting base target, or for a while at a fleeting one. It
/// turns only its look-at root; the locomotion turns the body.
class NpcAttentionController : public Component {
 public:
  static constexpr float kDefaultFleetingDuration = 2.0f;

  void InitializeFromNpc(Ref<VPNpc> npc);
  /// Once a frame; the locomotion calls it.
  void UpdateAttention();

  /// A target that is unset or gone clears both, fleeting or not. The last argument only tells the
  /// listeners that the request is not manual choreography.
  void SetTarget(VPSpatialTarget target, bool isFleeting = false,
                 float fleetingDuration = kDefaultFleetingDuration,
                 bool dontDisableAutochoreography = false);
  /// At the player. Does nothing without a mech.
  void SetLookAtMechEye(bool isFleeting = false, float fleetingDuration = kDefaultFleetingDuration);
  void SetLookDirection(Vec3 direction, bool isFleeting = false,
                        float fleetingDuration = kDefaultFleetingDuration);
  void SetLookDirection(std::function<Vec3()> directionFunc, bool isFleeting = false,
                        float fleetingDuration = kDefaultFleetingDuration);
  void ClearTarget() { SetTarget(VPSpatialTarget::None); }
  /// Raises no event, like a fleeting target that runs out.
  void ClearFleetingTarget();

  const VPSpatialTarget& GetTarget() const { return _target; }
  const VPSpatialTarget& GetFleetingTarget() const { return _fleetingTarget; }
  bool IsLookTargetFleeting() const { return _fleetingLookAtTimer > 0.0f; }
  Vec3 GetLookerOrigin() const;

  VPSpatialTarget _baseLookAtTarget;
  /// At every `SetTarget`: the current target, `isFleeting` and `dontDisableAutochoreography`.
  Event<const VPSpatialTarget&, bool, bool> onNewTarget;

 protected:
  virtual void UpdateLookAtRoot();
  /// Without a target, toward the world's origin.
  Quat GetLookRotation() const;
  void TurnLookAtRoot(Quat goal);

  bool _updateLookAtRoot = false;
  Ref<Transform> _lookAtRoot;

 private:
  VP_DESCRIBED(NpcAttentionController);

  void RegisterDialogueActions(VPNpc& npc);
  void SetTargetFromDialogueAction(const VPDialogueAction& action);
  void SetLookAtMechEyeFromDialogueAction(const VPDialogueAction& action);

  float _fleetingLookAtTimer = 0.0f;
  VPSpatialTarget _target;
  VPSpatialTarget _fleetingTarget;
};

/// Turns the head about one axis only.
class RotationAttentionController final : public NpcAttentionController {
 private:
  VP_DESCRIBED(RotationAttentionController);

  void UpdateLookAtRoot() override;

  Vec3 axis = Vec3::Up();
};

/// Turns the head, but never tilts it.
class YOnlyAttentionController final : public NpcAttentionController {
 private:
  VP_DESCRIBED(YOnlyAttentionController);

  void UpdateLookAtRoot() override;
};

}  // namespace vp
