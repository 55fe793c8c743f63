#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace vp {

class BaseEnemyGroup;
class VPAudioEvent;
class VPRoom;

/// A barrier across a passage. It grows into place along its local y axis when engaged and shrinks
/// away when not; disengaged, its object is inactive and blocks nothing.
class ForceField final : public Component {
 public:
  /// How long a field takes to grow in or shrink away.
  static constexpr float k_transitionTime = 0.65f;  // seconds

  /// Up when the scene starts. It still counts as disengaged until it has been engaged once.
  bool startOn = false;

  /// No effect when the field is in that state already.
  void SetForceFieldState(bool isEngaged);
  /// The state last asked for.
  bool IsEngaged() const { return _engaged; }

 private:
  VP_DESCRIBED(ForceField);

  void WhenStarted() override;
  Routine C_Animate(bool engaging);

  Ref<VPAudioEvent> powerOn;
  Ref<VPAudioEvent> powerOff;
  bool _engaged = false;
  RoutineHandle openCloseRoutine;
};

/// Holds its force fields up while the mech is in one of its rooms and its fight is not yet won.
class ForcefieldManager final : public Component {
 public:
  /// Every listed group has reached the required share; an empty list counts as defeated.
  bool enemiesDefeated() const;
  /// The spa's hot yoga flag, for whoever wants it.
  static bool hotYogaDone();

 private:
  VP_DESCRIBED(ForcefieldManager);

  void EveryFrame() override;

  std::vector<Ref<ForceField>> forcefields;
  std::vector<Ref<VPRoom>> activeWhenPlayerInRooms;
  std::vector<Ref<BaseEnemyGroup>> enemyGroupsToDefeat;
  float percentDefeatedRequired = 1.0f;
};

}  // namespace vp
