#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace vp {

/// Steam-blowing props of the reception desk that hover about the player's view: the crew trails
/// the camera slowly while each steamer keeps close to its own target, facing the camera.
class QuietPlaceReceptionDeskSteamCrew final : public Component {
 public:
  struct Steamer {
    VP_DESCRIBED(Steamer);

    Ref<Transform> Root;
    Ref<Transform> PosTarget;
    Ref<SceneObject> SteamRoot;
  };

  /// Shares of the way covered per second: the crew toward the camera, a steamer to its target.
  float rootFollowSpeed = 0.3f;
  float steamerSpeed = 5.0f;
  std::vector<Steamer> steamers;

  void SetSteams(bool active);

 private:
  VP_DESCRIBED(QuietPlaceReceptionDeskSteamCrew);

  void WhenEnabled() override;
  void EveryFrame() override;

  Ref<Transform> targetTransform;
};

/// Marks the reception desk; it does nothing itself.
class QuietPlaceSkipToDesk final : public Component {
 private:
  VP_DESCRIBED(QuietPlaceSkipToDesk);
};

/// The reception's sequence lives with the spa; this class keeps only its name.
class ScriptedSequenceQuietPlaceReceptionDesk final {};

}  // namespace vp
