#pragma once

#include <optional>
#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "game/dialogue/dialogue_fwd.h"

namespace vp {

class RatVent;
class RoroRat;

/// Zozivo, at half size, pops out of the toilet vent to greet a player who walks into the mech's
/// bathroom, and slips away again.
class BathroomSurprise final : public Component {
 public:
  /// Pause-friendly seconds between two greetings, and before the first.
  static constexpr float kSecondsBetweenGreetings = 30.0f;
  static constexpr float kGreetingScale = 0.5f;
  /// Seconds that he stays out after his line.
  static constexpr float kStaySeconds = 15.0f;

  bool IsGreeting() const { return greeting.IsActive(); }

 private:
  VP_DESCRIBED(BathroomSurprise);

  void WhenStarted() override;
  void EveryFrame() override;
  void WhenDisabled() override;

  bool PlayerInBathroom() const;
  Routine C_SayHi();
  void RestoreZozivoScale();

  Ref<RatVent> _toiletVent;
  std::vector<Ref<VPDialogueData>> _zozivoSaysHiDialogue;
  Ref<RoroRat> _ratNpc;
  bool _playerInBathroom = false;
  float _lastTimePlayerVisitedBathroomAndZozivoSaidHi = 0.0f;
  RoutineHandle greeting;
  /// His scale before the greeting shrank him, while it has him small.
  std::optional<Vec3> scaleBeforeGreeting;
};

}  // namespace vp
