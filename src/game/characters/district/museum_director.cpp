/*
 * Drives the museum director's body, from walking and warping to sliding up to windows, and picks
 * its animations. SetMovement is the main switch for window visits: turning it off drops the hold
 * on the player's attention, stops a running slide and blocks new ones. Window slides move the
 * locomotion root directly instead of giving locomotion a task. The two helper classes at the end
 * feed the animator, one from emotions and one from horizontal speed.
 */
#include "game/characters/district/museum_director.h"

#include "engine/animation/animator.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/tweens.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/npc/attention/stay_in_players_attention_helper.h"
#include "game/npc/body/transform_target_rocket.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/npc/locomotion/locomotion_strategies.h"
#include "game/npc/paths/nav_node.h"
#include "game/npc/paths/navigation_map.h"

namespace vp {
namespace {

constexpr NameHash kDoHappy = "DoHappy";
constexpr NameHash kDoStartle = "DoStartle";
constexpr NameHash kIsRunning = "IsRunning";

}  // namespace

VP_DESCRIBE(MuseumDirectorNpc, VPNpc) {
  VP_FIELDS(_rldNavigationMap, withdrawDistance);
  VP_OPERATIONS(SetMovement, SetStayInPlayersAttention, ClearStayInPlayersAttention, SetRocket,
                SendToWindow);
}

void MuseumDirectorNpc::WhenWoken() {
  _originalParent = GetTransform()->GetParent();
  VPNpc::WhenWoken();
}

void MuseumDirectorNpc::WhenStarted() {
  VPNpc::WhenStarted();
  // The helper does not exist before this point, so the methods that use it test for null and an
  // earlier call skips it.
  _stayInPlayersAttention = std::make_shared<StayInPlayersAttentionHelper>(locomotion);
  std::shared_ptr<CharacterControllerLocomotionStrategy> walking;
  if (locomotion->TryGetStrategy(walking)) walking->CanGetStuck = false;
}

Ref<Transform> MuseumDirectorNpc::GetPropTarget() const { return locomotion->GetRoot(); }

void MuseumDirectorNpc::SetMovement(bool isActive) {
  _isMovementActive = isActive;
  if (_stayInPlayersAttention) _stayInPlayersAttention->IsMovementActive = isActive;
  if (isActive) return;
  if (_stayInPlayersAttention) _stayInPlayersAttention->ClearStayInPlayersAttention();
  _activeWindowRoutine.StopIfActive();
}

void MuseumDirectorNpc::SetStayInPlayersAttention() {
  if (_stayInPlayersAttention) _stayInPlayersAttention->SetStayInPlayersAttention();
}

void MuseumDirectorNpc::ClearStayInPlayersAttention() {
  if (_stayInPlayersAttention) _stayInPlayersAttention->ClearStayInPlayersAttention();
}

void MuseumDirectorNpc::SetRocket(bool isEnabled) {
  if (!locomotion) return;
  const Ref<TransformTargetRocket> rocket = locomotion->GetTransformRocket();
  if (!rocket) return;
  const Ref<RigidBody> body = rocket->FindComponent<RigidBody>();
  if (isEnabled) {
    rocket->GetTransform()->SetParent(_originalParent);
    if (body) body->SetKinematic(false);
    rocket->SetEnabled(true);
  } else {
    // The director's own parent is read afresh at each disabling, and the next enabling hangs the
    // rocket there.
    _originalParent = GetTransform()->GetParent();
    // Kinematic first, so that physics no longer moves the body while it is attached to the root.
    if (body) body->SetKinematic(true);
    rocket->SetEnabled(false);
    rocket->GetTransform()->SetParent(locomotion->GetRoot());
    rocket->GetTransform()->SetLocalPosition(Vec3::Zero());
    rocket->GetTransform()->SetLocalRotation(Quat::Identity());
  }
}

void MuseumDirectorNpc::PlaceInPosition(Ref<Transform> target) {
  PlaceInPosition(target->GetPosition(), target->GetRotation());
}

void MuseumDirectorNpc::PlaceInPosition(Vec3 position, Quat rotation) {
  if (!locomotion) {
    Log::Info("Null Museum Director");
    return;
  }
  locomotion->WarpNpc(position);
  locomotion->GetRoot()->SetRotation(rotation);
}

void MuseumDirectorNpc::SendToPosition(Ref<Transform> target,
                                       std::function<void(bool)> onPosReached) {
  locomotion->AssignMovementTask(VPSpatialTarget(target), false, std::move(onPosReached));
}

void MuseumDirectorNpc::SendToRLDNode(Ref<SimpleNavMap::NavNode> node) {
  locomotion->AssignSimpleNavPathTask(
      _rldNavigationMap->GetPath(locomotion->GetRoot()->GetPosition(), node), false, nullptr,
      nullptr);
}

RoutineHandle MuseumDirectorNpc::SendToWindow(Ref<Transform> window) {
  if (!_isMovementActive || (dialogueSource && dialogueSource->IsPlaying())) return {};
  // A slide to another window may still be moving the root, and two would write its position in
  // the same frames.
  _activeWindowRoutine.StopIfActive();
  _activeWindowRoutine = GlobalCoroutineContainer::AddThread(C_SendToWindow(window), this);
  return _activeWindowRoutine;
}

Routine MuseumDirectorNpc::C_SendToWindow(Ref<Transform> window) {
  if (window == _activeWindowTarget) co_return;
  // The old window is left completely before the new target is stored, because the withdrawal
  // reads the old one.
  if (_activeWindowTarget) co_yield C_WithdrawFromWindow();
  _activeWindowTarget = window;
  const Vec3 from = window->GetPosition() - window->GetForward() * k_windowDepth;
  const Vec3 to = window->GetPosition();
  const Ref<Transform> root = locomotion->GetRoot();
  co_yield ZoExtensions::zoTween(
      this, [root, from, to](float t) { root->SetPosition(Lerp(from, to, t)); }, k_windowSlide);
}

Routine MuseumDirectorNpc::C_WithdrawFromWindow() {
  if (!_activeWindowTarget) co_return;
  const Ref<Transform> root = locomotion->GetRoot();
  // Starting from where the root is, not from the window, avoids a jump when the slide in was cut
  // short.
  const Vec3 from = root->GetPosition();
  const Vec3 to =
      _activeWindowTarget->GetPosition() - _activeWindowTarget->GetForward() * k_windowDepth;
  for (float timer = 0.0f; timer <= k_windowSlide;) {
    timer += Time::Delta();
    // Clamping makes the last step land exactly on the end. Were the slide 1 second and each frame
    // 0.4, the timer would reach 0.4, 0.8 and 1.2, giving fractions 0.4, 0.8 and 1.
    root->SetPosition(Lerp(from, to, std::min(timer, k_windowSlide) / k_windowSlide));
    co_yield Wait::NextFrame();
  }
}

VP_DESCRIBE(MuseumDirectorEmotionManager, NpcEmotionManager) { VP_FIELDS(_animator); }

void MuseumDirectorEmotionManager::ApplyEmotionEffects(NpcEmotion emotion) {
  // A repeated emotion does not restart its animation, but Cheery followed by Thoughtful fires
  // DoHappy twice.
  if (emotion == _currentEmotion) return;
  _currentEmotion = emotion;
  switch (emotion) {
    case NpcEmotion::Cheery:
    case NpcEmotion::Thoughtful:
      _animator->SetTrigger(kDoHappy);
      break;
    case NpcEmotion::Surprised:
    case NpcEmotion::Suspicious:
    case NpcEmotion::Afraid:
    case NpcEmotion::Sad:
    case NpcEmotion::Angry:
      _animator->SetTrigger(kDoStartle);
      break;
    // Other emotions fire nothing yet are remembered, so Cheery after one of them triggers again.
    default:
      break;
  }
}

VP_DESCRIBE(MuseumDirectorLocomotionVisuals, BaseLocomotionVisuals) { VP_FIELDS(_animator); }

void MuseumDirectorLocomotionVisuals::OnUpdateVisuals() {
  // Height is left out, so falling is not running: a velocity of (3, -9, 4) counts as 5.
  _animator->SetBool(kIsRunning, Locomotion->GetVelocity().WithY(0.0f).Length() > k_runSpeed);
}

}  // namespace vp
