#pragma once

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

class ObjectButtonReal;
class VPAudioEvent;

/// The buzzer of the bar game.
class NewVudeButton final : public Component {
 public:
  Event<> OnButtonPushed;

  /// Whether the player's presses count.
  bool CanPress() const { return canPress; }
  void SetCanPress(bool can) { canPress = can; }
  /// Shows a character buzzing, without any event. The player's presses do not count from then on.
  RoutineHandle NonPlayerButtonPush();
  void ButtonPressed();

 private:
  VP_DESCRIBED(NewVudeButton);

  void WhenEnabled() override;
  void WhenDisabled() override;
  Routine NonPlayerButtonAnim(float animTime);
  RoutineHandle MoveButton(Vec3 to, float seconds);

  Ref<ObjectButtonReal> button;
  Ref<VPAudioEvent> buzzerSFX;
  Ref<Collider> myCol;
  std::vector<Ref<Collider>> collidersToIgonore;
  bool canPress = true;
};

}  // namespace vp
