#pragma once

#include "engine/scene/component.h"

namespace vp {

/// Lifts the camera and the data hands of a player who is seated.
class PlayerSituationHelper final : public Component {
 public:
  enum class Situations { Sitting, Standing };

  /// Metres.
  static constexpr float SITTING_OFFSET = 0.3f;
  static constexpr float STANDING_OFFSET = 0.0f;

  /// With the offset.
  static Event<Situations, float> OnPlayerSituationChanged;

  void SetPlayerSituation(Situations situation);

 private:
  VP_DESCRIBED(PlayerSituationHelper);

  void WhenWoken() override;
  void ApplyAgain() { SetPlayerSituation(_currentSituation); }

  Situations _currentSituation = Situations::Standing;
};
VP_ENUM(PlayerSituationHelper::Situations, Sitting, Standing);

}  // namespace vp
