#pragma once

#include "game/tools/framework/vp_tool.h"

namespace vp {

class VPAudioEvent;

/// What an arm shows when it carries no tool: the bare hand, or the hand with a cocktail.
class DisarmedTool final : public VPTool {
 public:
  enum class HandReplacementMode { Nothing = 0, CocktailGlass = 1 };

  static constexpr std::string_view TOOL_NAME = "DisarmedTool";

  /// A glass comes full.
  void ConfigureInState(HandReplacementMode mode);
  void SetGlassSpillState(bool spilled);
  bool IsGlassSpilled() const { return isGlassSpilled; }

  std::string_view GetToolName() const override { return TOOL_NAME; }
  void EquipTool() override;
  void Tick(VPInput::Hand hand) override;

 private:
  VP_DESCRIBED(DisarmedTool);

  Ref<Transform> glassRoot;
  Ref<Renderer> glassLiquidContents;
  Ref<Transform> spillPointLocator;  // its up is the glass's
  Ref<VPAudioEvent> sfx_spill;
  HandReplacementMode handReplacementMode = HandReplacementMode::Nothing;
  bool isGlassSpilled = false;
};
VP_ENUM(DisarmedTool::HandReplacementMode, Nothing, CocktailGlass);

}  // namespace vp
