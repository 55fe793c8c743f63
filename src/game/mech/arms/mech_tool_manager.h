#pragma once

#include "game/shell/input/vp_input.h"

namespace vp {

class VPTool;

/// Owns the tools of both arms. Which tool is mounted on an arm, and which tool a controller hand
/// drives, are two things here; the hand manager keeps them in step.
class MechToolManager final : public Component {
 public:
  /// The tools that one arm can carry, in cycling order. It must list the arm's bare hand too, or
  /// a swap never takes that off again.
  struct ArmToolPool {
    int _activeToolIndex = 0;  ///< Negative while nothing is mounted.
    std::vector<Ref<VPTool>> _availableTools;

    Ref<VPTool> GetActiveTool() const;
    int GetActiveToolIndex() const { return _activeToolIndex; }
    /// Equips the active tool and puts all others away.
    void InitializeTools(VPInput::Hand arm);
    void DisableTools();
    /// These two only move the index. A tool that is not in the pool leaves it alone.
    void SwitchToTool(Ref<VPTool> tool);
    void SwitchToToolIndex(int index) { _activeToolIndex = index; }

    VP_DESCRIBED(ArmToolPool);
  };

  /// Left, then right.
  std::vector<ArmToolPool> _armToToolPool;

  void InitializeTools();
  void DisableAllTools();
  /// Mounts the tool in place of the arm's present one, with no animation.
  void SetToolInHandQuick(VPInput::Hand arm, VPTool& tool);
  Ref<VPTool> GetToolInMechHand(VPInput::Hand arm) const;
  int GetToolIndexInHand(VPInput::Hand arm) const;
  /// From now on this controller hand ticks the tool, which may be absent, and feels its haptics.
  void UpdateActiveToolForDataHand(Ref<VPTool> tool, VPInput::Hand hand);

  void WhenLoaded() override;

 private:
  VP_DESCRIBED(MechToolManager);

  void WhenWoken() override { InitializeTools(); }
  void EveryFrame() override;
  Ref<VPTool>& ActiveToolOf(VPInput::Hand hand);

  // By controller hand.
  Ref<VPTool> activeToolLeft;
  Ref<VPTool> activeToolRight;
};

}  // namespace vp
