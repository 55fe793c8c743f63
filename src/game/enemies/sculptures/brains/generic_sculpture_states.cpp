/*
 * Implements the states that a generic sculpture brain runs. Init starts a state's work, and
 * UpdateState is then polled until it reports completion with a follow-up, where None means the
 * next loop entry. Movement ends in one of two ways: a navigator callback marks the state
 * complete, or a distance check finds the body close enough to its goal. The states pass goals to
 * each other through the brain's _targetTransform, which the physics wander and the searches write
 * and the move state reads. The counting state replaces the brain's loop from within its own Init.
 */
#include "game/enemies/sculptures/brains/generic_sculpture_states.h"

#include "engine/content/describe.h"
#include "engine/math/random.h"
#include "engine/navigation/nav_agent.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/joints.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/devtools/visualizers/debug_transform_visualizer.h"
#include "game/mech/hub/vp_mech.h"
#include "game/npc/locomotion/npc_locomotion.h"
#include "game/objects/behaviors/move_with_physics.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/globals/vp_player_globals.h"

namespace vp {
namespace {

using Status = GenericSculptureBrainState::Status;

}  // namespace

VP_DESCRIBE(GenericSculptureBrainState, Component) {}
VP_DESCRIBE(WanderStateNoPhysicsSculpt, GenericSculptureBrainState) {
  VP_FIELDS(wanderDistanceRange, _stayCloseToHome, wanderTargets, _isInOrder);
}
VP_DESCRIBE(WanderStateSulpt, GenericSculptureBrainState) {
  VP_FIELDS(wanderRadious, randomWanderPostArondScultp);
}
VP_DESCRIBE(FindPlayerStateSculpt, GenericSculptureBrainState) { VP_FIELDS(body); }
VP_DESCRIBE(FindVPObjectStateSculpt, GenericSculptureBrainState) {
  VP_FIELDS(findVPObject, smallSearchDistance);
}
VP_DESCRIBE(MovingToTargetStateSculpt, GenericSculptureBrainState) {
  VP_FIELDS(_movesWithPhysics, _moveWithNav, moveWithPhyisics, _navigator);
}
VP_DESCRIBE(PrepAttachTreskSculpt, GenericSculptureBrainState) {}
VP_DESCRIBE(AttackStateSculpt, GenericSculptureBrainState) { VP_FIELDS(topOfArms); }
VP_DESCRIBE(IdleStateSculpt, GenericSculptureBrainState) { VP_FIELDS(_restTimer); }
VP_DESCRIBE(CheckObjCountState, GenericSculptureBrainState) {}
VP_DESCRIBE(DeadStateSculpt, Component) {}
VP_DESCRIBE(StartleStateSculpt, Component) {}
VP_DESCRIBE(FindVPObjectsAround, Component) { VP_FIELDS(radius, drawSphere, mask, searchCap); }

void GenericSculptureBrainState::Initialize(Ref<GenericSculptureBrain> brain) {
  // Set first, because the Init bodies reach the navigator, the marker and the target through it.
  brainRef = brain;
  Init();
}

// ----------------------------------------------------------------------------------------------
// Wandering

void WanderStateNoPhysicsSculpt::Init() {
  // The follow-up is Wander by name, so completing this state enters Wander again instead of
  // stepping the loop.
  _status = {false, GenericSculptState::Wander};
  const Ref<NpcLocomotion> navigator = brainRef ? brainRef->GetNavigator() : nullptr;
  const Vec3 place = ChooseWanderPosition(_previousIndex);
  const NavFilter filter =
      navigator && navigator->GetAgent() ? navigator->GetAgent()->GetFilter() : NavFilter();
  const std::optional<NavHit> point = Navigation::FindNearest(place, wanderDistanceRange.y, filter);
  // With nowhere to walk, the state completes at once, and the brain picks that up at its next
  // update.
  if (!point || !navigator) {
    _status.IsComplete = true;
    return;
  }
  // Only the answer to this start's request counts.
  const int current = ++run;
  // The run number is raised before this call, so a callback from an earlier request no longer
  // matches. If a second Init raises it from 1 to 2, a late answer that captured 1 is ignored and
  // cannot end the second walk.
  navigator->AssignMovementTask(
      VPSpatialTarget(point->position), false,
      [self = Ref<WanderStateNoPhysicsSculpt>(this), current](bool) {
        if (self && self->run == current) self->_status.IsComplete = true;
      },
      false, false);
}

Vec3 WanderStateNoPhysicsSculpt::ChooseWanderPosition(int prevIndex) {
  const int count = static_cast<int>(wanderTargets.size());
  if (count > 0) {
    int chosen = _isInOrder ? _order : Random::Range(0, count);
    // A random draw that repeats the last target moves on by one. With three targets and 2 as the
    // last, drawing 2 gives 3, which is out of range and wraps to 0 below. In order, the count
    // runs 0, 1, 2, then 3 wraps to 0 and sets the next to 1.
    if (chosen == prevIndex && !_isInOrder) chosen = prevIndex + 1;
    if (chosen < count) {
      ++_order;
    } else {
      chosen = 0;
      _order = 1;
    }
    _previousIndex = chosen;
    return wanderTargets[chosen] ? wanderTargets[chosen]->GetPosition()
                                 : GetTransform()->GetPosition();
  }
  const Ref<NpcLocomotion> navigator = brainRef ? brainRef->GetNavigator() : nullptr;
  // The || binds tighter than the ?:, so home is the centre either when asked for or when there is
  // no navigator.
  const Vec3 center =
      _stayCloseToHome || !navigator ? brainRef->GetHomePos() : navigator->GetRoot()->GetPosition();
  return center +
         Random::UnitVector() * Random::Range(wanderDistanceRange.x, wanderDistanceRange.y);
}

void WanderStateSulpt::Init() {
  _status = {false, GenericSculptState::Wander};
  if (!brainRef || !brainRef->rollingPart || !brainRef->smallWanderSphere) return;
  const Vec3 base = brainRef->rollingPart->GetTransform()->GetPosition();
  // Taking one coordinate from each of two draws spreads the points over a square, not a circle:
  // with 2.0 the offset can near 2 on both axes, about 2.8 from the base.
  const float x1 = Random::InUnitCircle().x;
  const float x2 = Random::InUnitCircle().x;
  randomPos = base + Vec3(randomWanderPostArondScultp * x1, 0.0f, randomWanderPostArondScultp * x2);
  const Ref<Transform> marker = brainRef->smallWanderSphere->GetTransform();
  const Vec3 own = GetTransform()->GetPosition();
  // A point too far from this component falls back to its own x and z, at the height the marker
  // has before it is moved.
  if (Distance(randomPos, own) > wanderRadious) randomPos = {own.x, marker->GetPosition().y, own.z};
  marker->SetPosition(randomPos);
  target = marker;
  brainRef->_targetTransform = marker;
}

Status WanderStateSulpt::UpdateState() {
  // Placing the marker is the whole job, so the state ends at its first update and leaves the
  // travel to MovingToTarget.
  if (target) return {true, GenericSculptState::None};
  return _status;
}

// ----------------------------------------------------------------------------------------------
// Finding the player and objects

void FindPlayerStateSculpt::Init() {
  _status = {false, GenericSculptState::Wander};
  _startAttack = true;
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  if (!brainRef || !mech) return;
  // Sampled once for each Init: the sculpture heads for where the mech stood then and does not
  // follow it.
  const Vec3 mechPlace = mech->GetRootPosition();
  if (brainRef->_moveWithNav && brainRef->GetNavigator()) {
    const int current = ++run;
    brainRef->GetNavigator()->AssignMovementTask(
        VPSpatialTarget(mechPlace), false,
        [self = Ref<FindPlayerStateSculpt>(this), current](bool) {
          if (!self || self->run != current) return;
          self->_startAttack = false;
          self->_status.IsComplete = true;
        },
        false, false);
  } else if (brainRef->_movesWithPhysics && brainRef->smallWanderSphere) {
    playerTargetP = mechPlace;
    const Ref<Transform> marker = brainRef->smallWanderSphere->GetTransform();
    marker->SetPosition(playerTargetP);
    target = marker;
    brainRef->_targetTransform = marker;
  }
}

Status FindPlayerStateSculpt::UpdateState() {
  // Covers travel by physics only; by navigation, the callback from Init completes the state.
  if (brainRef && brainRef->_movesWithPhysics && body &&
      Distance(body->GetPosition(), playerTargetP) < kArrived) {
    _startAttack = false;
    _status.IsComplete = true;
  }
  return _status;
}

// Worked out at start from the described field; with the default 2.0 the wide search is 4.5.
void FindVPObjectStateSculpt::WhenStarted() { expandingSearch = smallSearchDistance + kWidening; }

Status FindVPObjectStateSculpt::UpdateState() {
  target = findVPObject ? findVPObject->FindClosesObject() : nullptr;
  // Sets the radius for the next search, not the one just made. A miss widens it to 4.5 by
  // default, further misses keep it there, and a find brings it back to 2.0.
  if (findVPObject) findVPObject->radius = target ? smallSearchDistance : expandingSearch;
  // On a miss the brain keeps its earlier target, so in a loop that wanders first the wander
  // marker is still the goal.
  if (target && brainRef) brainRef->_targetTransform = target;
  return {true, GenericSculptState::None};
}

void FindVPObjectsAround::FindVPObjects() {
  if (const Ref<DebugTransformVisualizer> visualizer =
          GetSceneObject()->FindComponent<DebugTransformVisualizer>()) {
    visualizer->ConfigureAsSphere(true, radius, visualizer->shapeColor);
  }
  // The clamp matters because resize takes an unsigned size, and a negative cap would turn into a
  // huge one.
  buffer.resize(std::max(searchCap, 0));
  const int found =
      Physics::OverlapSphere(GetTransform()->GetPosition(), radius, buffer, mask, Triggers::Ignore);
  listVPObj.clear();
  for (int i = 0; i < found; ++i) {
    const Ref<Collider> collider = buffer[i];
    if (!collider || collider->GetSceneObject() == GetSceneObject()) continue;
    // The object is looked up through the rigid body, so a collider without one is passed over.
    const Ref<RigidBody> body = collider->GetBody();
    const Ref<VPObject> object = body ? body->GetSceneObject()->FindComponent<VPObject>() : nullptr;
    if (!object || object->GetNumGrabbers() > 0 || !object->isGlitchable) continue;
    listVPObj.push_back(object);
  }
}

Ref<Transform> FindVPObjectsAround::FindClosesObject() {
  FindVPObjects();
  Ref<Transform> closest;
  float best = Math::kInfinity;
  for (Ref<VPObject> object : listVPObj) {
    const float distance =
        (object->GetTransform()->GetPosition() - GetTransform()->GetPosition()).LengthSquared();
    // Squared distances order the same as real ones. The strict comparison keeps the first of
    // equals, so an object listed twice changes nothing, and an empty list gives null.
    if (distance < best) {
      best = distance;
      closest = object->GetTransform();
    }
  }
  return closest;
}

// ----------------------------------------------------------------------------------------------
// Moving, attacking, resting and counting

void MovingToTargetStateSculpt::Init() {
  _status = {false, GenericSculptState::Wander};
  if (_movesWithPhysics && moveWithPhyisics && brainRef) {
    // The mover gets the target only here; a target changed later reaches it when the state is
    // entered again.
    moveWithPhyisics->_target = brainRef->_targetTransform;
  }
}

Status MovingToTargetStateSculpt::UpdateState() {
  if (brainRef && brainRef->rollingPart && brainRef->_targetTransform &&
      Distance(brainRef->rollingPart->GetTransform()->GetPosition(),
               brainRef->_targetTransform->GetPosition()) < kArrived) {
    return {true, GenericSculptState::None};
  }
  return _status;
}

Status AttackStateSculpt::UpdateState() {
  if (brainRef && brainRef->held.size() > 1) {
    if (topOfArms) topOfArms->SetUseMotor(true);
    return {true, GenericSculptState::None};
  }
  return _status;
}

Status IdleStateSculpt::UpdateState() {
  // With 1.0 left and frames of 0.25, the fourth update reaches 0 and ends the rest.
  _restTimer -= Time::Delta();
  return {_restTimer <= 0.0f, GenericSculptState::None};
}

void CheckObjCountState::Init() {
  if (!brainRef) return;
  // Before anything was attached the list is empty, which counts as fewer than enough.
  if (brainRef->attachedVPObj.size() < kEnoughObjects) {
    brainRef->SetStateLoop({GenericSculptState::Wander, GenericSculptState::FindVPObject,
                            GenericSculptState::MovingToTarget, GenericSculptState::Count});
  } else {
    // An empty list leaves this state active, and its next update completes with None and steps
    // into the loop.
    brainRef->SetStateLoop({});
  }
}

}  // namespace vp
