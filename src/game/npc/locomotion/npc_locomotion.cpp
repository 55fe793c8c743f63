/*
 * Ties locomotions to their navigation agent and chooses their strategies. One snaps its agent
 * onto the mesh when enabled, the other builds its strategy list from the flags set in content.
 */
#include "game/npc/locomotion/npc_locomotion.h"

#include "engine/navigation/nav_agent.h"
#include "engine/scene/prelude.h"
#include "game/npc/locomotion/locomotion_strategies.h"
#include "game/npc/locomotion/nav_mesh_locomotion_strategy.h"

namespace vp {
namespace {

constexpr float kMaxSnapToMesh = 1.0f;  // metres

}  // namespace

VP_DESCRIBE(NpcLocomotion, BaseNpcLocomotion) { VP_FIELDS(agent); }

void NpcLocomotion::WhenEnabled() {
  if (!agent || agent->IsOnMesh()) return;
  // An agent 0.8 metres off the mesh is put onto it, while one 1.5 metres away stays where it is.
  const std::optional<NavHit> hit =
      Navigation::FindNearest(agent->GetTransform()->GetPosition(), kMaxSnapToMesh);
  if (hit) agent->Warp(hit->position);
}

VP_DESCRIBE(ModularNpcLocomotion, BaseNpcLocomotion) {
  VP_FIELDS(_useNavMesh, _usePathUser, _useCharacterController, _useDirectFlight, _useTeleport,
            _navMeshAgent);
}

// The order of the list is the order of preference, with teleporting last. A missing agent costs
// only the mesh strategy, and the others are still added.
BaseNpcLocomotion::StrategyList ModularNpcLocomotion::SupportedStrategies() {
  StrategyList strategies;
  if (_useNavMesh && _navMeshAgent) {
    const auto navMesh = std::make_shared<NavMeshLocomotionStrategy>();
    // This class is not an NpcLocomotion, so the strategy cannot fetch the agent itself and would
    // fail to initialize without it.
    navMesh->SetAgent(_navMeshAgent);
    strategies.push_back(navMesh);
  } else if (_useNavMesh) {
    Log::Error("Set to use NavMesh, but no NavMeshAgent assigned. NPC: {}",
               GetSceneObject()->GetPath());
  }
  if (_usePathUser) strategies.push_back(std::make_shared<PathUserLocomotionStrategy>());
  if (_useCharacterController) {
    strategies.push_back(std::make_shared<CharacterControllerLocomotionStrategy>());
  }
  if (_useDirectFlight) strategies.push_back(std::make_shared<DirectFlightLocomotionStrategy>());
  if (_useTeleport) strategies.push_back(std::make_shared<TeleportLocomotionStrategy>());
  return strategies;
}

}  // namespace vp
