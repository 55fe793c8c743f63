#pragma once

#include "game/npc/locomotion/base_npc_locomotion.h"

namespace vp {

class NavAgent;

/// The usual locomotion of a character that walks on a navigation mesh.
class NpcLocomotion : public BaseNpcLocomotion {
 public:
  Ref<NavAgent> GetAgent() const { return agent; }
  virtual void DumpStateToWrenLogger() {}

 protected:
  void WhenEnabled() override;

  Ref<NavAgent> agent;

 private:
  VP_DESCRIBED(NpcLocomotion);
};

/// A locomotion with only the strategies that content asks for.
class ModularNpcLocomotion : public BaseNpcLocomotion {
 protected:
  StrategyList SupportedStrategies() override;

 private:
  VP_DESCRIBED(ModularNpcLocomotion);

  bool _useNavMesh = false;
  bool _usePathUser = false;
  bool _useCharacterController = false;
  bool _useDirectFlight = false;
  bool _useTeleport = true;
  Ref<NavAgent> _navMeshAgent;
};

}  // namespace vp
