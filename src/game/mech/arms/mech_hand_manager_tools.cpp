/*
 * Chooses, swaps and mounts the arms' tools, and tells the tool manager which controller operates
 * each one. A button press goes through IterateTool, which picks the next allowed slot, to
 * SwapTool, which starts a routine that follows the arm's swap animation and mounts the bare hand
 * and then the new tool as each moment comes. SetToolQuickForMechHand does every mount and also
 * routes the tool: by the driving hand in mech mode, by whoever holds the lever otherwise. The
 * record of held levers is shared with the cockpit side and is kept by controller, not by arm.
 */
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/mech/arms/mech_hand_manager.h"
#include "game/mech/arms/mech_tool_manager.h"
#include "game/mech/arms/roro_arm_ik.h"
#include "game/mech/cockpit/mech_control_center.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/transition/mind_mech_arm_lever.h"
#include "game/objects/grabbing/grabber.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/shell/save/vp_game_data.h"
#include "game/tools/disarmed/disarmed_tool.h"

namespace vp {
namespace {

// Keyed by the exact text of GetToolName. A tool that is not listed here is never permitted, so
// cycling passes over it unless the debug flag is set.
constexpr std::pair<std::string_view, VPRestrictableAbility> kToolAbilities[] = {
    {"ShopVac", VPRestrictableAbility::ShopVacTool},
    {"PlugGun", VPRestrictableAbility::HackingGloveTool},
    {"ClawManipulator", VPRestrictableAbility::SimpleManipulatorTool},
    {"PuppetTool", VPRestrictableAbility::PuppetTool},
};

}  // namespace

const std::vector<Ref<VPTool>>& MechHandManager::GetLeftTools() const {
  // Pool 0 is the left arm's and pool 1 the right arm's.
  return toolManager->_armToToolPool.at(0)._availableTools;
}

const std::vector<Ref<VPTool>>& MechHandManager::GetRightTools() const {
  return toolManager->_armToToolPool.at(1)._availableTools;
}

Ref<VPTool> MechHandManager::GetToolForMechHand(Hand hand) const {
  return toolManager->GetToolInMechHand(hand);
}

void MechHandManager::DisableAllTools() { toolManager->DisableAllTools(); }
void MechHandManager::EnableTools() { toolManager->InitializeTools(); }

bool MechHandManager::IsToolPermitted(std::string_view toolName) {
  for (const auto& [name, ability] : kToolAbilities) {
    if (name == toolName) return VPAbilityPermission::Instance().Permitted(ability);
  }
  return false;
}

void MechHandManager::EveryFrame() {
  // The cabin's controls follow the story's permissions only while the cabin runs. Levers locked
  // while the small body was aboard, as the spa's scoop locks them, folded the hands away; with the
  // player since gone out and back as the mech, the permission returned unseen, and the hands
  // stayed folded through a song that needs them.
  const Ref<MechControlCenter> controls = VPGlobals::GetMech()->controlCenter;
  if (controls && !controls->IsActiveAndEnabled()) controls->UpdateLocks();
  if (VPGlobals::GetBodyMode() != BodyMode::Mech) return;
  for (Hand arm : kBothHands) {
    // The press is read from the controller that drives the arm, so with crossed hands the right
    // controller's button swaps the left arm's tool.
    if (VPInput::GetButtonDown(VPInput::Intent::SwapTools, GetDrivingHand(arm))) IterateTool(arm);
  }
}

void MechHandManager::IterateTool(Hand hand) {
  const auto change = hand == Hand::left ? VPRestrictableAbility::ChangeToolLeft
                                         : VPRestrictableAbility::ChangeToolRight;
  const std::vector<Ref<VPTool>>& tools = hand == Hand::left ? GetLeftTools() : GetRightTools();
  // The empty check also protects the remainder below from a division by zero.
  if (tools.empty() || !VPAbilityPermission::Instance().Permitted(change)) return;

  const int current = toolManager->GetToolIndexInHand(hand);
  if (_debugAllToolsUnlocked) {
    // The last slot wraps to the first, and an index of -1 gives slot 0.
    SwapTool(tools.at((current + 1) % std::ssize(tools)), hand);
  } else if (const int next = GetNextUnlockedToolInHand(hand); next != current) {
    SwapTool(tools.at(next), hand);
  }
}

namespace {

bool IsInTheRound(const VPTool& tool) {
  const std::string_view name = tool.GetToolName();
  return VPGameData::TOOLS->IsToolUnlocked(name) && MechHandManager::IsToolPermitted(name);
}

}  // namespace

int MechHandManager::GetNextUnlockedToolInHand(Hand hand) const {
  const std::vector<Ref<VPTool>>& tools = hand == Hand::left ? GetLeftTools() : GetRightTools();
  const int count = static_cast<int>(tools.size());
  const int current = toolManager->GetToolIndexInHand(hand);
  // Coming round to the present slot gives the same answer as finding none.
  for (int step = 1; step <= count; ++step) {
    // The floor of -1 keeps the sum from going negative, so an arm with no slot starts at slot 0.
    // With four tools and slot 2 current, the order is 3, 0, 1, 2.
    const int slot = (std::max(current, -1) + step) % count;
    if (IsInTheRound(*tools[slot])) return slot;
  }
  return current;
}

int MechHandManager::GetSwapsToTool(Hand hand, const VPTool& tool) const {
  const std::vector<Ref<VPTool>>& tools = hand == Hand::left ? GetLeftTools() : GetRightTools();
  const int count = static_cast<int>(tools.size());
  const int current = toolManager->GetToolIndexInHand(hand);
  // The present tool counts as 0 swaps even if it is locked, because this comes before the test
  // for the round.
  if (current >= 0 && current < count && tools[current].Get() == &tool) return 0;
  int swaps = 0;
  for (int step = 1; step <= count; ++step) {
    const int slot = (std::max(current, -1) + step) % count;
    // Slots passed over cost no swap: from slot 0, with slot 1 locked, slot 2 is one swap away.
    // The walk must match GetNextUnlockedToolInHand, or the count would differ from the presses
    // needed.
    if (!IsInTheRound(*tools[slot])) continue;
    ++swaps;
    if (tools[slot].Get() == &tool) return swaps;
  }
  return -1;
}

void MechHandManager::SwapTool(Ref<VPTool> tool, Hand hand) {
  if (hand != Hand::left && hand != Hand::right) return;
  if (!(hand == Hand::left ? leftArmIK : rightArmIK)->IsReadyForToolSwap()) return;
  RoutineHandle& swap = Pick(hand, leftSwapCoroutine, rightSwapCoroutine);
  if (swap.IsActive()) {
    // A stopped routine never reaches its closing lines, so the flag of the tool now on the arm is
    // cleared here.
    GetToolForMechHand(hand)->isSwapping = false;
    swap.Stop();
  }
  // Recorded before the routine starts, so GetToolComingOn has the new tool as soon as the swap is
  // active.
  Pick(hand, leftComingTool, rightComingTool) = tool;
  swap = GlobalCoroutineContainer::AddThread(C_SwapTool(tool, hand), *this);
}

Ref<VPTool> MechHandManager::GetToolComingOn(Hand hand) const {
  const bool isLeft = hand == Hand::left;
  const RoutineHandle& swap = isLeft ? leftSwapCoroutine : rightSwapCoroutine;
  // The recorded tool is not cleared after a swap, so it counts only while the handle is active.
  return swap.IsActive() ? (isLeft ? leftComingTool : rightComingTool) : nullptr;
}

Routine MechHandManager::C_SwapTool(Ref<VPTool> newTool, Hand hand) {
  const Ref<VPMech> mech = VPGlobals::GetMech();
  const Ref<RoroArmIK> armIK = hand == Hand::left ? leftArmIK : rightArmIK;
  const Ref<DisarmedTool> bareHand =
      hand == Hand::left ? mech->leftDisarmedTool : mech->rightDisarmedTool;
  // Read before the bare hand is mounted, after which the arm would no longer report this tool.
  const Ref<VPTool> oldTool = GetToolForMechHand(hand);

  bareHand->ConfigureInState(DisarmedTool::HandReplacementMode::Nothing);
  oldTool->isSwapping = true;
  oldTool->RemoveAllEnemies(true);
  // Both holsters and the particle choice are handed over before ToolSwap starts the animation.
  armIK->ToolSwapHolster0 = oldTool->holsterLocation;
  armIK->ToolSwapHolster1 = newTool->holsterLocation;
  armIK->SkipParticles = newTool->GetToolName() == "PuppetTool";
  armIK->ToolSwap();

  bool isOldStowed = false;
  bool isNewMounted = false;
  while (armIK->IsSwappingTools()) {
    // The two flags make each mount happen once. Testing the old tool first puts the bare hand on
    // before the new tool, even if both conditions come true in the same frame.
    if (!isOldStowed && !armIK->IsTool0Visible()) {
      isOldStowed = true;
      SetToolQuickForMechHand(bareHand, hand);
    }
    if (!isNewMounted && armIK->IsTool1Visible()) {
      isNewMounted = true;
      SetToolQuickForMechHand(newTool, hand);
      // The new tool is on the arm before the animation ends, so it stays marked as swapping until
      // the loop is done.
      newTool->isSwapping = true;
    }
    co_yield Wait::NextFrame();
  }
  newTool->isSwapping = false;
  Pick(hand, leftSwapCoroutine, rightSwapCoroutine) = nullptr;
}

void MechHandManager::SetToolQuickForMechHand(Ref<VPTool> tool, Hand mechHand) {
  toolManager->SetToolInHandQuick(mechHand, *tool);
  if (VPGlobals::GetBodyMode() == BodyMode::Mech) {
    toolManager->UpdateActiveToolForDataHand(tool, GetDrivingHand(mechHand));
  } else if (!levers.empty()) {
    const auto& holders = levers.at(ToInt(mechHand))->baseObj->grabbers;
    // With nobody on the lever the tool is mounted but given to no controller. SetHandHoldingLever
    // routes it once the lever is taken.
    if (holders.empty()) return;
    toolManager->UpdateActiveToolForDataHand(tool, holders.front()->GetHandSide());
  }
}

void MechHandManager::SetHandHoldingLever(int leverIndex, int handIndex) {
  if (handIndex != kNone) {
    // Hand and lever may differ: a right hand on the left lever stores 0 at index 1, and the right
    // controller then operates the left arm's tool.
    _handIndexToHeldLevers.at(handIndex) = leverIndex;
  } else {
    for (Hand controller : kBothHands) {
      // Letting go names only the lever, so the hand that had it is looked up here.
      if (GetLeverIndexInHand(controller) != leverIndex) continue;
      UnEquipToolsForDataHand(controller);
      _handIndexToHeldLevers[ToInt(controller)] = kNone;
    }
  }
  for (Hand controller : kBothHands) {
    const int lever = GetLeverIndexInHand(controller);
    // The cast relies on lever indices matching arm indices, 0 for left and 1 for right. A
    // controller without a lever is given no tool.
    toolManager->UpdateActiveToolForDataHand(
        lever == kNone ? nullptr : GetToolForMechHand(static_cast<Hand>(lever)), controller);
  }
}

bool MechHandManager::IsEitherHandOnALever() const {
  return std::ranges::any_of(_handIndexToHeldLevers, [](int lever) { return lever != kNone; });
}

void MechHandManager::UnEquipToolsForDataHand(Hand hand) {
  toolManager->UpdateActiveToolForDataHand(nullptr, hand);
}

}  // namespace vp
