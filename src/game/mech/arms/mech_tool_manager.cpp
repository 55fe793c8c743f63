/*
 * Keeps two separate records: for each arm a pool whose index marks the mounted tool, and for each
 * controller hand the tool that it drives. Waking equips the indexed tool of each pool and
 * unequips the rest, and SetToolInHandQuick later replaces one. UpdateActiveToolForDataHand
 * changes only the second record, and EveryFrame ticks the tools found there, so mounting a tool
 * does not by itself let a hand drive it.
 */
#include "game/mech/arms/mech_tool_manager.h"

#include "engine/scene/prelude.h"
#include "game/mech/data_body/data_body_locomotion.h"
#include "game/mech/player/vp_player.h"
#include "game/shell/globals/vp_globals.h"
#include "game/tools/framework/vp_tool.h"

namespace vp {

VP_DESCRIBE(MechToolManager::ArmToolPool) { VP_FIELDS(_activeToolIndex, _availableTools); }

VP_DESCRIBE(MechToolManager, Component) {
  VP_FIELDS(_armToToolPool);
  VP_OPERATIONS(InitializeTools, DisableAllTools);
  VP_ORDER(10);  // so that every tool wakes before it is put away
}

Ref<VPTool> MechToolManager::ArmToolPool::GetActiveTool() const {
  return _activeToolIndex < 0 ? nullptr : _availableTools.at(_activeToolIndex);
}

void MechToolManager::ArmToolPool::InitializeTools(VPInput::Hand arm) {
  for (int slot = 0; slot < std::ssize(_availableTools); ++slot) {
    VPTool& tool = *_availableTools[slot];
    slot == _activeToolIndex ? tool.EquipTool() : tool.UnequipTool();
    tool.mechArmSide = arm;
  }
}

void MechToolManager::ArmToolPool::DisableTools() {
  for (Ref<VPTool> tool : _availableTools) tool->UnequipTool();
}

void MechToolManager::ArmToolPool::SwitchToTool(Ref<VPTool> tool) {
  const auto found = std::ranges::find(_availableTools, tool);
  if (found == _availableTools.end()) return;
  _activeToolIndex = static_cast<int>(found - _availableTools.begin());
}

void MechToolManager::WhenLoaded() {
  if (_armToToolPool.size() != 2) Fail("_armToToolPool needs two pools: left, then right");
  for (const ArmToolPool& pool : _armToToolPool) {
    // The sizes are compared as signed numbers, so -1 passes as "nothing mounted". With three
    // tools, index 2 passes and 3 fails.
    if (pool._activeToolIndex >= std::ssize(pool._availableTools)) {
      Fail("_activeToolIndex {} is beyond its pool's tools", pool._activeToolIndex);
    }
  }
}

void MechToolManager::InitializeTools() {
  for (VPInput::Hand arm : kBothHands) _armToToolPool.at(ToInt(arm)).InitializeTools(arm);
}

void MechToolManager::DisableAllTools() {
  for (ArmToolPool& pool : _armToToolPool) pool.DisableTools();
}

void MechToolManager::SetToolInHandQuick(VPInput::Hand arm, VPTool& tool) {
  ArmToolPool& pool = _armToToolPool.at(ToInt(arm));
  // GetActiveTool goes by the pool's index, so the old tool has to be fetched before SwitchToTool
  // moves it. Mounting the tool that is already active unequips it and equips it again.
  if (const Ref<VPTool> mounted = pool.GetActiveTool()) mounted->UnequipTool();
  pool.SwitchToTool(tool);
  tool.EquipTool();
}

Ref<VPTool> MechToolManager::GetToolInMechHand(VPInput::Hand arm) const {
  return _armToToolPool.at(ToInt(arm)).GetActiveTool();
}

int MechToolManager::GetToolIndexInHand(VPInput::Hand arm) const {
  return _armToToolPool.at(ToInt(arm)).GetActiveToolIndex();
}

Ref<VPTool>& MechToolManager::ActiveToolOf(VPInput::Hand hand) {
  return hand == VPInput::Hand::left ? activeToolLeft : activeToolRight;
}

void MechToolManager::UpdateActiveToolForDataHand(Ref<VPTool> tool, VPInput::Hand hand) {
  // The new tool is stored first, so that the checks below see both hands as they now stand. Say
  // left drives A and right drives B, and they trade. Giving B to left releases A, which neither
  // hand has now; giving A to right then leaves B alone, because left has it, and sets A up again.
  const Ref<VPTool> previous = std::exchange(ActiveToolOf(hand), tool);
  if (previous != tool) {
    // When the hands trade tools, the other one has taken this one over already.
    if (previous && previous != activeToolLeft && previous != activeToolRight) {
      previous->ClearHapticsHandler();
      previous->isReceivingHandInputs = false;
    }
    if (tool) {
      tool->SetHapticsHandler(VPInput::HapticsHandlerForHand(hand));
      tool->isReceivingHandInputs = true;
    }
  }
  // A stick that steers a tool must not also walk the data body.
  if (const Ref<DataBodyLocomotion> body = VPGlobals::GetPlayer()->dataLocomotion; body && tool) {
    body->RequestJoystickReset(hand == VPInput::Hand::left);
  }
}

void MechToolManager::EveryFrame() {
  for (VPInput::Hand hand : kBothHands) {
    const Ref<VPTool> tool = ActiveToolOf(hand);
    if (!tool) continue;
    tool->SetHapticsHandler(VPInput::HapticsHandlerForHand(hand));
    tool->Tick(hand);
  }
}

}  // namespace vp
