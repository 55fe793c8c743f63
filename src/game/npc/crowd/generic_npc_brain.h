#pragma once

#include <map>
#include <vector>

#include "engine/scene/event.h"
#include "engine/scene/transform.h"
#include "game/core/components/contacts/object_trigger.h"
#include "game/core/math/vp_transform.h"
#include "game/npc/crowd/generic_npc_state.h"

namespace vp {

class GenericNPCAnimationController;
class GenericNPCBrainState;
class NpcEmotionManager;
class NpcLocomotion;
class VPNpc;
struct VPDialogueAction;

/// The mind of a background character: it runs round a loop of states, each a component of its own,
/// and can be sent into a single one in between. Once its loop has run empty it stops for good.
class GenericNPCBrain : public Component {
 public:
  /// Enters the first at once. If it has none of them, the default loop follows the present state.
  void SetStateLoop(const std::vector<GenericNPCState>& states);
  /// The loop goes on afterwards. Ignores a state that it does not have.
  void SetImmediateState(GenericNPCState state);
  void SetGoToTarget(VPTransform target, bool setAsNewHome);
  /// Also makes that its home.
  void SendToTarget(Ref<Transform> t);
  void ResetBrain();

  void NpcUpdate();
  /// `None`, or a state that it does not have, means the next of the loop.
  void SetNextState(GenericNPCState state);
  void GetNextStateInLoop();
  void SetActiveState(Ref<GenericNPCBrainState> state);

  Ref<NpcLocomotion> GetNavigator() const { return _navigator; }
  Ref<NpcEmotionManager> GetEmotions() const { return emotions; }
  Ref<GenericNPCAnimationController> GetAnimator() const { return _animationController; }
  const VPTransform& GetCachedTarget() const { return _cachedTarget; }
  Vec3 GetHomePosition() const { return _homePosition; }
  GenericNPCState GetActiveStateType() const;

  Event<> npcWasHit;

 protected:
  void WhenEnabled() override;
  void WhenStarted() override;
  void WhenDisabled() override;

 private:
  VP_DESCRIBED(GenericNPCBrain);
  using ImpactType = ObjectTrigger::ImpactType;

  void EveryFrame() override;
  Ref<GenericNPCBrainState> FindState(GenericNPCState type) const;
  void SubscribeDialogueActions();
  void SetIdleFromDialogueAction(const VPDialogueAction& action);
  void AssignMoveTargetFromDialogueAction(const VPDialogueAction& action);
  void OnReceiveVPObjectCollision(VPObject& pObject, ImpactType impactType);
  void OnReceiveVPObjectTrigger(VPObject& pObject, ImpactType impactType);
  void GotHit(ObjectTrigger& reporter, const Collision& collision, ImpactType collisionType);

  Ref<VPNpc> _npcRef;  // optional: whose lines it listens to
  Ref<NpcLocomotion> _navigator;
  Ref<NpcEmotionManager> emotions;
  Ref<GenericNPCAnimationController> _animationController;  // optional
  std::vector<Ref<ObjectTrigger>> objectCollisionListener;
  std::vector<GenericNPCState> _defaultStateLoop;
  std::vector<Ref<GenericNPCBrainState>> _allStates;

  std::vector<GenericNPCState> _currentStateLoop;
  int _currentStateLoopIndex = -1;
  std::map<GenericNPCState, Ref<GenericNPCBrainState>> _stateDictionary;
  Ref<GenericNPCBrainState> _activeState;
  VPTransform _cachedTarget;
  bool _isActive = false;
  Vec3 _homePosition;
};

}  // namespace vp
