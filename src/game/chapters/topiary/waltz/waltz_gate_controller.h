#pragma once

#include "engine/scene/component.h"

namespace vp {

class Animator;
class TopiarySaveManager;
class VPScriptedSequence;

/// The two pairs of gates into the waltz's gazebo, on the hedge-maze side and on the tree side.
/// Opening either records that the gates are open.
class WaltzGateController final : public Component {
 public:
  /// The animators' bool parameter.
  static constexpr const char* openBool = "OpenGates";

  void OpenHedgeMazeGates(bool open);
  void OpenTreeSidegates(bool open);

 private:
  VP_DESCRIBED(WaltzGateController);

  void WhenStarted() override;

  void SetGates(const Ref<Animator>& gates, bool open);

  Ref<Animator> hedgeMazeGates;
  Ref<Animator> treeSideGates;
  Ref<VPScriptedSequence> hedgeSidePreWaltzSequence;
  Ref<VPScriptedSequence> treeSidePreWaltzSequence;
  Ref<TopiarySaveManager> saveManager;
};

}  // namespace vp
