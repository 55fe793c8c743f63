#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace vp {

class BoxCollider;
class PilotableHeadset;
class PilotableHeadsetSFX;

/// A landing zone for the headset, normally the mech's hangar. A flying headset that enters it is
/// switched off and glides for 4 s onto the dock while the turntable turns with it; then the flap
/// rises, and once it is up the headset is reset into the mech behind the fish-eye.
class HeadsetDockingController final : public Component {
 public:
  static constexpr float kGlideSeconds = 4.0f;
  static constexpr float kFlapRaiseSeconds = 3.0f;

  bool IsInLandingZone(const PilotableHeadset& headset) const;
  /// The first registered controller whose zone holds the headset.
  static bool IsInAnyLandingZone(const PilotableHeadset& headset,
                                 Ref<HeadsetDockingController>& controller);
  /// Restarts a landing under way from where the headset is.
  void DockHeadset(PilotableHeadset& headset);
  bool IsDocking() const { return _isDocking; }
  Ref<Transform> GetDockedParent() const { return _dockedParent; }

 private:
  VP_DESCRIBED(HeadsetDockingController);

  void WhenWoken() override;
  void WhenDestroyed() override;
  Routine C_Land(Ref<PilotableHeadset> headset);
  void OnFlapUpReached();
  void OnTransitionInterrupted();
  void UnsubscribeFromFlap();

  static inline std::vector<Ref<HeadsetDockingController>> _activeDockingControllers;

  Ref<BoxCollider> _landingZone;
  Ref<Transform> _dockedParent;
  Ref<PilotableHeadsetSFX> _sfx;
  bool _isInMech = true;
  bool _isDocking = false;
  RoutineHandle _landingRoutine;
};

}  // namespace vp
