#pragma once

#include "engine/scene/component.h"

namespace vp {

class BoardMechBody;

/// Drives the board-mech boss's body by hand in a test scene.
class BoardMechDebugBrain final : public Component {
 public:
  /// Follows the player's mech and stops 40 m in front of it.
  void FollowPlayer();
  void MoveToDebugTarget();
  void MoveToDebugMalletTarget();
  void LookAtDebugTarget();
  void Stop();
  /// Followed the editor's camera in development; the game has none.
  void FollowSceneCamera() {}

 private:
  VP_DESCRIBED(BoardMechDebugBrain);

  void WhenStarted() override;
  void Follow(bool asMalletTarget);

  Ref<BoardMechBody> body;
  bool followSceneCamOnStart = false;
  bool followPlayerMechOnStart = false;
  Ref<Transform> debugTarget;
};

}  // namespace vp
