#pragma once

#include <map>
#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

class AttachingToSculpture;
class GenericSculptureBrainState;
class NpcLocomotion;
class VPObject;

enum class GenericSculptState {
  Wander,
  FindPlayer,
  FindVPObject,
  MovingToTarget,
  PrepAttack,
  Attacking,
  Idle,
  Startle,
  Dead,
  None,
  Count,  // a real state: the object-count check
};
VP_ENUM(GenericSculptState, Wander, FindPlayer, FindVPObject, MovingToTarget, PrepAttack, Attacking,
        Idle, Startle, Dead, None, Count);

/// A sculpture brain that runs a loop of state components, one at a time; states may replace
/// the loop, and events may jump to a state.
class GenericSculptureBrain final : public Component {
 public:
  bool _movesWithPhysics = false;
  Ref<SceneObject> bodyPartTop;
  Ref<SceneObject> rollingPart;
  Ref<SceneObject> smallWanderSphere;
  bool _moveWithNav = false;
  Ref<Transform> _targetTransform;
  std::vector<Ref<VPObject>> held;
  std::vector<Ref<VPObject>> attachedVPObj;
  std::vector<Ref<VPObject>> vPObjectsInHand;

  Ref<NpcLocomotion> GetNavigator() const { return _navigator; }
  Vec3 GetHomePos() const { return _homePos; }
  void SetHomePos(Vec3 position) { _homePos = position; }
  Ref<GenericSculptureBrainState> GetActiveState() const { return _activeState; }
  bool IsActive() const { return _isActive; }

  void SetImmediateState(GenericSculptState state);
  void ForTrigger() { SetImmediateState(GenericSculptState::FindPlayer); }
  void SetGoToTarget(Ref<Transform> target, bool setAsNewHome);
  void SetNextState(GenericSculptState state);
  void SetActiveState(Ref<GenericSculptureBrainState> state);
  /// States it does not hold are logged and left out; with none left, the default loop is
  /// appended and the running state goes on.
  void SetStateLoop(const std::vector<GenericSculptState>& states);
  void ResetBrain();
  void IgnoreCol(Ref<VPObject> vpObjHand, bool _isCollide);
  void OnObjectsAttached(std::vector<Ref<VPObject>>& objects);
  void OmVPbjDetached(Ref<VPObject> object, std::vector<Ref<VPObject>>& attached);

 protected:
  void WhenStarted() override;
  void WhenEnabled() override;
  void WhenDisabled() override;

 private:
  VP_DESCRIBED(GenericSculptureBrain);

  void EveryFrame() override;
  void SculptUpdate();
  void GetNextStateInLoop();
  Ref<GenericSculptureBrainState> Lookup(GenericSculptState state) const;

  Ref<NpcLocomotion> _navigator;
  std::vector<GenericSculptState> _defaultStateLoop;
  std::vector<Ref<GenericSculptureBrainState>> _allStates;
  std::vector<GenericSculptState> _currStateLoop;
  int _currStateLoopIndex = -1;
  std::map<GenericSculptState, Ref<GenericSculptureBrainState>> _stateDictionary;
  Ref<GenericSculptureBrainState> _activeState;
  bool _isActive = false;
  Vec3 _homePos;
  bool _VPObjAttaches = false;
  Ref<AttachingToSculpture> attachingComponent;
};

}  // namespace vp
