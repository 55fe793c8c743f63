/*
 * Walks the pawn-shop owner and his assistant Rededu about and keeps their animators in step. The
 * owner's trigger events, hooked up in `Initialize`, send him along the path map to one of two
 * nodes, and a flag stays up until the path task reports its end. Rededu is driven by a coroutine
 * that takes him between random points until a target or an inspection stops it. His jaw parameter
 * is set from two sides: by his wandering and inspecting, and by dialogue actions that reach his
 * locomotion visuals.
 */
#include "game/characters/district/pawn_shop_people.h"

#include "engine/animation/animator.h"
#include "engine/math/random.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/redlight/pawnshop/pawn_shop_controller.h"
#include "game/characters/daverud/daverud_eye.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/npc/attention/npc_attention_controller.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/npc/paths/nav_node.h"
#include "game/npc/paths/navigation_map.h"

namespace vp {
namespace {

constexpr NameHash kAnimationSpeed = "AnimationSpeed";
constexpr NameHash kIsJawOpen = "IsJawOpen";
constexpr NameHash kIsMoving = "IsMoving";
constexpr float kWanderSoundFadeIn = 0.2f;  // seconds

const VPCustomDialogueActionHandle cda_SetJawOpen("PawnShop_Rededu_SetJawOpen",
                                                  "Tells Rededu to move into 'look' mode",
                                                  BoolCdaArg("Is Jaw Open"));

}  // namespace

VP_DESCRIBE(NpcPawnShopOwner, VPNpc) {
  VP_FIELDS(_whisperPosition, _isNearPawnShopTrigger, _psoNavMap, _idleNode, _upstairsNode);
  VP_OPERATIONS(OnMechNearPawnShop, OnMechWalkAwayFromPawnShop, SendToIdle, SendToUpstairs);
}

// The controller is kept even without a trigger; the owner then moves only when something calls
// the send methods itself.
void NpcPawnShopOwner::Initialize(Ref<PawnShopController> controller) {
  _controller = controller;
  if (!_isNearPawnShopTrigger) return;
  _isNearPawnShopTrigger->OnPlayerEnter.Add(*this, &NpcPawnShopOwner::OnMechNearPawnShop);
  _isNearPawnShopTrigger->OnPlayerExit.Add(*this, &NpcPawnShopOwner::OnMechWalkAwayFromPawnShop);
}

void NpcPawnShopOwner::SendToIdle() { SendToNode(_idleNode); }

void NpcPawnShopOwner::SendToUpstairs() { SendToNode(_upstairsNode); }

// Walks from where the owner stands now to `node`, replacing his current task. Without a map it
// returns before the flag is raised, so `IsMovingToTarget` does not report a walk that cannot
// start.
void NpcPawnShopOwner::SendToNode(Ref<SimpleNavMap::NavNode> node) {
  if (!_psoNavMap) return;
  _isMovingToTarget = true;
  locomotion->CancelTask();
  const Ref<NpcPawnShopOwner> self = this;
  locomotion->AssignSimpleNavPathTask(
      _psoNavMap->GetPath(locomotion->GetRoot()->GetPosition(), node), false,
      [self](bool wasSuccess) { self->OnTaskFinished(wasSuccess); }, nullptr);
}

// Success and failure are treated alike: a lowered flag means that the walk has ended, not that he
// arrived.
void NpcPawnShopOwner::OnTaskFinished(bool /*wasSuccess*/) { _isMovingToTarget = false; }

VP_DESCRIBE(NpcPawnShopOwnerEmotionManager, NpcEmotionManager) { VP_FIELDS(_animator, _eye); }

void NpcPawnShopOwnerEmotionManager::ApplyEmotionEffects(NpcEmotion emotion) {
  if (_animator) {
    // Angry gives 2 and Suspicious 0; every other feeling gives 1, which is also what brings the
    // animation back to normal after either of them.
    const float speed = emotion == NpcEmotion::Angry        ? 2.0f
                        : emotion == NpcEmotion::Suspicious ? 0.0f
                                                            : 1.0f;
    _animator->SetFloat(kAnimationSpeed, speed);
  }
  if (_eye) _eye->ApplyEmotion(emotion);
}

VP_DESCRIBE(NpcPawnShopRededu, VPNpc) {
  VP_FIELDS(_itemInspectionPoint, _wanderPoints, _bodyAnimator, _wanderSfx, _wanderWaitTime,
            _currentTarget);
  VP_OPERATIONS(SendRededuToTarget, SetRededuActive, SendRededuToIdle, SendRededuToItemInspection);
}

void NpcPawnShopRededu::Initialize(Ref<PawnShopController> controller) { _controller = controller; }

void NpcPawnShopRededu::SetJawOpen(bool open) {
  if (_bodyAnimator) _bodyAnimator->SetBool(kIsJawOpen, open);
}

void NpcPawnShopRededu::SendRededuToTarget(Ref<Transform> target) {
  // The coroutine has to go first: left running, it would later assign its next wander point over
  // this target.
  _wanderRoutine.StopIfActive();
  _isWandering = false;
  locomotion->AssignMovementTask(VPSpatialTarget(target));
}

void NpcPawnShopRededu::SetRededuActive(bool active) { GetSceneObject()->SetActive(active); }

void NpcPawnShopRededu::SendRededuToIdle() {
  SetJawOpen(false);
  locomotion->GetLookAt()->SetLookAtMechEye(false, 2.0f);
  // Jaw and gaze are reset on each call, but a second coroutine beside a wandering one would
  // compete with it for the movement task.
  if (_isWandering) return;
  _isWandering = true;
  _wanderRoutine = GlobalCoroutineContainer::AddThread(C_WanderRoutine(), this);
}

void NpcPawnShopRededu::SendRededuToItemInspection() {
  _isWandering = false;
  SetJawOpen(true);
  // He walks to one place and looks at another: the gaze goes to the controller's spot, the feet
  // to `_itemInspectionPoint`. Without a controller the gaze is left as it was.
  if (_controller) locomotion->GetLookAt()->SetTarget(_controller->RewardInspectionSpot());
  SendRededuToTarget(_itemInspectionPoint);
}

// Each round is a walk with the jaw closed, then a pause with it open. Nothing excludes the point
// he already stands at, so the same one can be drawn twice running.
Routine NpcPawnShopRededu::C_WanderRoutine() {
  if (_wanderPoints.empty()) {
    Log::Error("{}: NpcPawnShopRededu._wanderPoints has nowhere to wander to", GetLabel());
    // Left up with no coroutine behind it, the flag would make later calls of `SendRededuToIdle`
    // return early.
    _isWandering = false;
    co_return;
  }
  while (_isWandering) {
    const Ref<Transform> point = _wanderPoints[Random::Index(_wanderPoints.size())];
    SetJawOpen(false);
    if (_wanderSfx) _wanderSfx->PlayOnSelf(kWanderSoundFadeIn);
    co_yield locomotion->AssignAndAwaitMovementTask(VPSpatialTarget(point));
    const float wait = Random::Range(_wanderWaitTime.x, _wanderWaitTime.y);
    SetJawOpen(true);
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(wait, this);
  }
}

VP_DESCRIBE(RededuLocomotionVisuals, BaseLocomotionVisuals) {
  VP_FIELDS(_animator, _swayScale, _swayFrequency);
  VP_OPERATIONS(SetJawOpen);
}

void RededuLocomotionVisuals::OnInitialize(Ref<VPNpc> vpNpc) {
  // The rest position is taken once, before any sway. Measuring from the already shifted pivot
  // would let the offsets add up.
  _meshPivotOrigin = MeshPivot->GetLocalPosition();
  _animator->SetBool(kIsJawOpen, false);
  _animator->SetBool(kIsMoving, false);
  const Ref<RededuLocomotionVisuals> self = this;
  vpNpc->SubscribeToOwnLines(
      cda_SetJawOpen, [self](const VPDialogueAction& action) { self->SetJawOpen(action.bool1); });
}

void RededuLocomotionVisuals::SetJawOpen(bool isJawOpen) {
  _isJawOpen = isJawOpen;
  _animator->SetBool(kIsJawOpen, isJawOpen);
}

void RededuLocomotionVisuals::OnUpdateVisuals() {
  const float speed = Locomotion->GetVelocity().Length();
  _isMoving = speed > k_movingSpeed;
  _animator->SetBool(kIsMoving, _isMoving);
  // The phase grows with distance covered, not with time, so he sways faster as he speeds up and
  // holds his offset when he stops. At a frequency of 10, half a metre a second over 0.02 seconds
  // adds 0.1 radians, and a full sway takes about 0.63 metres.
  _swayTimer += speed * Time::Delta() * _swayFrequency;
  MeshPivot->SetLocalPosition(_meshPivotOrigin + Vec3::Right() * std::sin(_swayTimer) * _swayScale);
}

}  // namespace vp
