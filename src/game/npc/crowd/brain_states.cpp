/*
 * Holds the single activities that a brain runs one at a time. The brain calls `Initialize` to
 * begin a visit, then polls `UpdateState` until it reports completion. The walking states hand a
 * task to the navigator and complete through its callback, while the resting and startled ones
 * count time. Because a state object is reused for each visit, what the last visit left behind has
 * to be reset in `Init`.
 */
#include "game/npc/crowd/brain_states.h"

#include "engine/animation/animator.h"
#include "engine/math/random.h"
#include "engine/scene/prelude.h"
#include "game/npc/crowd/generic_npc_brain.h"
#include "game/npc/locomotion/npc_locomotion.h"

namespace vp {
namespace {

constexpr int kIdleAnimationCount = 6;
constexpr float kFloatHeight = 0.25f;
constexpr float kPickAnimationBelow = 0.3f;  // seconds of rest left

}  // namespace

VP_DESCRIBE(GenericNPCBrainState, Component) {}

void GenericNPCBrainState::Initialize(Ref<GenericNPCBrain> brain) {
  // Set before `Init`, which reads it to reach the navigator, the home or the target.
  Brain = brain;
  Init();
}

VP_DESCRIBE(IdleNPCBrainState, GenericNPCBrainState) {
  VP_FIELDS(_idleAnimationTrigger, _restRange, _isConversation, _restTimer);
}

void IdleNPCBrainState::Init() {
  // A conversation's first rest keeps the timer as it was set. With a timer of 5 and a range of 1
  // to 3, the first rest lasts 5 s and later ones 1 to 3 s, since the flag falls when the first
  // ends.
  if (!_isConversation) _restTimer = Random::Range(_restRange.x, _restRange.y);
}

GenericNPCBrainState::Status IdleNPCBrainState::UpdateState() {
  _restTimer -= Time::Delta();
  if (_restTimer > 0.0f) return {};
  _isConversation = false;
  return {.IsComplete = true};
}

VP_DESCRIBE(IdleRazozeStateNPC, IdleNPCBrainState) { VP_FIELDS(razozeRoot, anim); }

void IdleRazozeStateNPC::WhenStarted() {
  if (anim->GetCurrentState().HasTag("idle")) PickIdleAnimation();
}

void IdleRazozeStateNPC::EveryFrame() {
  floatTimer += Time::Delta();
  razozeRoot->SetLocalPosition(Vec3::Up() * (kFloatHeight * std::sin(floatTimer)));
  // Picks anew each frame near the end of a rest and goes on while the timer stays spent, so the
  // last pick before the next visit is the trigger that the brain reads.
  if (_restTimer < kPickAnimationBelow) PickIdleAnimation();
}

void IdleRazozeStateNPC::PickIdleAnimation() {
  _idleAnimationTrigger = anim->GetParameter(Random::Index(kIdleAnimationCount)).name;
}

VP_DESCRIBE(WanderNPCBrainState, GenericNPCBrainState) {
  VP_FIELDS(wanderDistanceRange, _stayCloseToHome, wanderTargets, _isInOrder);
}

void WanderNPCBrainState::Init() {
  _status = {};
  const Ref<NpcLocomotion> navigator = Brain ? Brain->GetNavigator() : nullptr;
  if (!navigator) {
    Log::Warning("Wander NPC didn't hae a navigator");
    return;
  }
  const std::optional<NavHit> goal =
      Navigation::FindNearest(ChooseWanderPosition(_previousIndex), wanderDistanceRange.y,
                              {navigator->GetNavigationLayerMask()});
  if (!goal) {
    // With no mesh within reach the visit ends at once, and the brain moves on at its next update.
    _status.IsComplete = true;
    return;
  }
  // The end of an earlier visit's walk must not count for this one.
  navigator->CancelTask();
  _status = {};
  // Any end of the walk completes the visit, whether or not it arrived. The reference is tested
  // because the state may be gone by then.
  navigator->AssignMovementTask(goal->position, false,
                                [self = Ref<WanderNPCBrainState>(this)](bool) {
                                  if (self) self->_status.IsComplete = true;
                                });
}

Vec3 WanderNPCBrainState::ChooseWanderPosition(int prevIndex) {
  if (wanderTargets.empty()) {
    const Vec3 center = _stayCloseToHome ? Brain->GetHomePosition()
                                         : Brain->GetNavigator()->GetRoot()->GetPosition();
    // The point need not be walkable, as `Init` looks for the nearest place on the mesh. Measured
    // from home, the walks stay around it; measured from the character, they can drift away.
    const Vec3 direction = Random::UnitVector();
    return center + direction * Random::Range(wanderDistanceRange.x, wanderDistanceRange.y);
  }
  int index = _isInOrder ? _order : Random::Index(wanderTargets.size());
  // Avoids the same target twice running. With three targets, a repeated 1 becomes 2, and a
  // repeated 2 becomes 3 and wraps to 0. A single target wraps back to itself. In order, the
  // indices run 0, 1, 2, 0.
  if (!_isInOrder && index == prevIndex) ++index;
  if (index >= std::ssize(wanderTargets)) {
    index = 0;
    _order = 0;
  }
  ++_order;
  _previousIndex = index;
  return wanderTargets.at(index)->GetPosition();
}

VP_DESCRIBE(GoToTargetNPCBrainState, GenericNPCBrainState) {
  VP_FIELDS(_timeout, _maximumDistance, FinishedMoving);
}

void GoToTargetNPCBrainState::Init() {
  NpcLocomotion& navigator = *Brain->GetNavigator();
  const Vec3 target = Brain->GetCachedTarget().position;
  const std::optional<NavHit> onMesh =
      Navigation::FindNearest(target, _maximumDistance, {navigator.GetNavigationLayerMask()});
  // The end of an earlier visit's walk must not count for this one.
  navigator.CancelTask();
  _status = {};
  _timeoutTimer = 0.0f;
  // If no mesh lies within `_maximumDistance`, the raw target is passed on instead.
  navigator.AssignMovementTask(onMesh ? onMesh->position : target, true,
                               [self = Ref<GoToTargetNPCBrainState>(this)](bool success) {
                                 if (self) self->OnTaskFinishCallback(success);
                               });
}

void GoToTargetNPCBrainState::OnTaskFinishCallback(bool /*success*/) {
  // First, since a listener may begin the next visit.
  _status.IsComplete = true;
  FinishedMoving.Raise();
}

GenericNPCBrainState::Status GoToTargetNPCBrainState::UpdateState() {
  _timeoutTimer += Time::Delta();
  // Ends the visit even if the walk never reports back, by default after 120 s.
  if (_timeoutTimer > _timeout) _status.IsComplete = true;
  return _status;
}

void GoToTargetNPCBrainState::Interrupt() { Brain->GetNavigator()->CancelTask(); }

VP_DESCRIBE(PanicNPCBrainState, GenericNPCBrainState) { VP_FIELDS(_panicAnimationTrigger); }

// Replacing the loop enters Wander at once, so the brain has usually left this state before `Init`
// returns. If it has no Wander state, Panic stays active and completes at the next update, and the
// default loop follows.
void PanicNPCBrainState::Init() { Brain->SetStateLoop({GenericNPCState::Wander}); }

VP_DESCRIBE(StartleNPCBrainState, GenericNPCBrainState) {
  VP_FIELDS(_startleAnimationTrigger, _startleTimer);
}

GenericNPCBrainState::Status StartleNPCBrainState::UpdateState() {
  _timer += Time::Delta();
  // `_startleTimer` is the length of the startle and `_timer` the time since the visit began.
  return {.IsComplete = _timer >= _startleTimer};
}

}  // namespace vp
