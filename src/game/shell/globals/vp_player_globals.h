#pragma once

#include "engine/scene/component.h"
#include "game/mech/body_mode.h"

namespace vp {

class Camera;
class DroneManager;
class LarvaeManager;
class PilotableHeadset;
class TurretManager;
class VPMech;
class VPPlayer;
enum class VPSpaces;

/// The way to the player, the mech and the managers of the player scene, with which it comes and
/// goes.
class VPPlayerGlobals final : public Component {
 public:
  static inline Ref<VPPlayerGlobals> I;
  /// The mech of the instance that woke last.
  static inline Ref<VPMech> Mech;
  /// Each time an instance wakes.
  static Event<VPPlayerGlobals&> OnNewSingletonSet;

  Ref<Transform> playerRoot;
  Ref<VPMech> mech;
  Ref<VPPlayer> player;
  Ref<Camera> playerCamera;
  Ref<LarvaeManager> larvaeManager;
  Ref<DroneManager> droneManager;
  Ref<TurretManager> turretManager;
  Ref<PilotableHeadset> pilotableHeadset;

  static bool CheckSingleton() { return static_cast<bool>(I); }
  /// True when an instance exists, and the callback is then not called. Otherwise the callback, a
  /// method or a function as for `Event::Add`, runs once when the next instance wakes.
  template <class Owner, class Callback>
  static bool CheckSingleton(Owner&& owner, Callback onSingletonSet) {
    if (!I) _onSingletonSet.Add(owner, std::move(onSingletonSet));
    return CheckSingleton();
  }

  BodyMode GetBodyMode() const;
  /// The player's root while the mech is possessed through a headset, and the mech's motion root
  /// otherwise.
  Ref<Transform> GetActiveRoot() const;
  /// The world while the mech is possessed, and the data body's space otherwise.
  VPSpaces GetPlayerSpace() const;
  bool IsPlayingBodyTransition() const;
  /// What enemies and characters aim at: the pilotable headset while it is flown, or the mech's
  /// eye.
  Ref<Transform> GetPlayerTarget() const;
  bool IsInHeadset() const;
  /// Hides or shows what must not be seen from the pilotable headset.
  void SetIsInHeadset(bool isInHeadset);

 private:
  VP_DESCRIBED(VPPlayerGlobals);

  void WhenWoken() override;
  void WhenEnabled() override;

  static Event<VPPlayerGlobals&> _onSingletonSet;

  std::vector<Ref<SceneObject>> hideInHeadset;
};

}  // namespace vp
