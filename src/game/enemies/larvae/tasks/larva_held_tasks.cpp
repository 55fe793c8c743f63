/*
 * Covers a larva that is held in a hand or sits in a storage pot, with the conditions that detect
 * both, and an action that puts a point of the mech into a variable. The potted state carries most
 * of the logic. Its start picks a temperament and a pose, its update watches one hand and launches
 * at most one bite routine at a time, and a pull can queue the failure that a later update
 * returns. Its end undoes the pot, physics and animation changes.
 */
#include "game/enemies/larvae/tasks/larva_held_tasks.h"

#include "engine/math/random.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/enemies/larvae/brain/enemy_larvae_brain.h"
#include "game/enemies/larvae/capture/larvae_storage_pot.h"
#include "game/enemies/larvae/manager/larvae_manager.h"
#include "game/enemies/sculptures/behaviourtree/vp_b_tree_utility.h"
#include "game/mech/arms/mech_hand_manager.h"
#include "game/mech/eyes/mech_iris.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/player/vp_player.h"
#include "game/npc/body/npc_hand.h"
#include "game/objects/hands/mind_hand_tool.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/globals/vp_player_globals.h"

namespace vp {

VP_DESCRIBE(BtlTask_GrabbedState, BTLarvaeAction) {}
VP_DESCRIBE(BtlCon_IsGrabbed, BTLarvaeConditional) {}
VP_DESCRIBE(BtlTask_PottedState, BTLarvaeAction) { VP_FIELDS(biteDataHandDist); }
VP_DESCRIBE(BtlCon_IsPotted, BTLarvaeConditional) {}
VP_DESCRIBE(BtlTask_LoadTarget, BehaviorTreeAction) { VP_FIELDS(targetId, targetObj); }

namespace {

using Status = BehaviorTreeStatus;

Status ToStatus(bool success) { return VPBTreeUtility::BoolToSuccessStatus(success); }

// One larva in six.
constexpr float kSquirrelyChance = 0.16666f;
// The most the reach counter moves in one update: one update in reach is enough.
constexpr float kBiteProximityStep = 4.0f;
constexpr float kBiteWarning = 1.0f;  // seconds
constexpr float kBiteHold = 0.5f;     // seconds

}  // namespace

void BtlTask_GrabbedState::OnStart() {
  BTLarvaeAction::OnStart();
  larvae->SetAnimation(LarvaeBody::AnimState::Biting);
  // Without a loop event there is no emitter, which OnEnd allows for.
  loopEmitter = lManager->sfx_GrabbedLoop
                    ? lManager->sfx_GrabbedLoop->PlayEvent(larvae->GetHeadTrans())
                    : nullptr;
}

void BtlTask_GrabbedState::OnEnd() {
  BTLarvaeAction::OnEnd();
  if (larvae) larvae->SetAnimation(LarvaeBody::AnimState::Idle);
  // The loop may have stopped by itself, hence the test.
  if (loopEmitter && loopEmitter->IsPlayingOrPaused()) loopEmitter->Stop();
  loopEmitter = nullptr;
}

BehaviorTreeStatus BtlCon_IsGrabbed::OnUpdate() { return ToStatus(larvae->vpObject->isGrabbed); }

void BtlTask_PottedState::OnStart() {
  BTLarvaeAction::OnStart();
  // Drawn afresh on each start, so a larva's temperament can differ from one potting to the next.
  // A draw of 0.1 makes it squirrely, 0.5 calm.
  isSquirrely = Random::Value() < kSquirrelyChance;
  // A calm larva follows the pot by placement instead of through its body.
  if (!isSquirrely) larvae->vpObject->usePhysics = false;
  queuedTaskStatus = Status::Running;
  // Calm larvae listen as well; OnMindHandPull does the sorting.
  ListenToPerception(&LarvaePerception::onMindHandPull, &BtlTask_PottedState::OnMindHandPull);
  biteProxCounter = 0.0f;
  larvae->vpObject->DropMe();

  const Ref<LarvaeStoragePot> pot = brain->GetActivePot();
  if (pot && pot->potCenter) lManager->TryPlaySfx(lManager->sfx_EnterPot, pot->potCenter);

  // Inside the mech the gaze is a function, so the chosen hand can change while the larva sits
  // there. Elsewhere it is the mech's right hand, and with no mech or hand manager the target
  // stays as constructed.
  VPSpatialTarget look;
  if (larvae->spaceType == VPSpaces::MechInterior) {
    // Held by a small reference, so that the call takes nothing from the heap.
    look = VPSpatialTarget(std::function<VPTransform()>([ref = GetSelfRef()] {
                             // The task may be gone when this is called, or there may be no hand;
                             // both cases yield a default transform.
                             auto* self = Resume<BtlTask_PottedState>(ref);
                             const Ref<MindHandTool> hand =
                                 self ? self->GetClosestUnbittenHand() : nullptr;
                             return hand ? VPTransform(*hand->GetTransform()) : VPTransform();
                           }),
                           larvae);
  } else if (VPPlayerGlobals::Mech && VPPlayerGlobals::Mech->handManager) {
    look = VPSpatialTarget(VPPlayerGlobals::Mech->handManager->rightMechHandRoot);
  }
  std::optional<VPSpatialTarget> foot;
  if (pot && pot->potCenter) {
    // A moveable pot is given as its transform, so the larva can go along with it; a fixed one as
    // a copy of its placement at this moment. Without a pot or a centre no foothold is passed.
    foot = pot->IsMoveable() ? VPSpatialTarget(pot->potCenter)
                             : VPSpatialTarget(VPTransform(*pot->potCenter));
  }
  RegisterTask(larvae->StandAtAttention(look, foot));
}

void BtlTask_PottedState::OnMindHandPull(LarvaeBody& /*larva*/, MindHandTool& /*hand*/) {
  // Once the failure is queued further pulls are ignored, so the sound plays once per escape.
  if (!isSquirrely || queuedTaskStatus == Status::Failure) return;
  queuedTaskStatus = Status::Failure;
  lManager->TryPlaySfx(lManager->sfx_MissLeap, larvae->GetHeadPosition(), larvae->spaceType);
}

// A missing hand loses to a present one and a bitten hand to a whole one; otherwise the nearer to
// the mouth wins, the right one on a tie. When both are bitten a bitten hand still comes back, so
// OnUpdate checks again before it starts a bite.
Ref<MindHandTool> BtlTask_PottedState::GetClosestUnbittenHand() const {
  if (!VPGlobals::GetPlayerGlobals()) return nullptr;
  const Ref<VPPlayer> player = VPGlobals::GetPlayer();
  const Ref<MindHandTool> left = player->leftMindHand;
  const Ref<MindHandTool> right = player->rightMindHand;
  if (!left || !right) return left ? left : right;
  if (left->IsFingerBitten() != right->IsFingerBitten()) {
    return left->IsFingerBitten() ? right : left;
  }
  const Vec3 mouth = larvae->mouthGrabber->GetTransform()->GetPosition();
  return DistanceSquared(left->GetPosition(), mouth) < DistanceSquared(right->GetPosition(), mouth)
             ? left
             : right;
}

bool BtlTask_PottedState::IsWithinBiteReach(const MindHandTool& hand) const {
  const Vec3 mouth = larvae->mouthGrabber->GetTransform()->GetPosition();
  // Compares squares: 0.2 m gives a limit of 0.04, and a hand exactly at the limit is out of
  // reach.
  return DistanceSquared(hand.GetPosition(), mouth) < biteDataHandDist * biteDataHandDist;
}

BehaviorTreeStatus BtlTask_PottedState::OnUpdate() {
  // Bites belong to the mech's interior; elsewhere only a queued failure changes the result.
  if (larvae->spaceType != VPSpaces::MechInterior) return queuedTaskStatus;
  const Ref<MindHandTool> hand = GetClosestUnbittenHand();
  // While a bite runs the counter stands still, so bites cannot overlap.
  if (hand && !hand->IsFingerBitten() && ZoExtensions::IsNullOrNotRunning(biteCoroutine)) {
    biteProxCounter = Math::MoveTowards(biteProxCounter, IsWithinBiteReach(*hand) ? 1.0f : 0.0f,
                                        kBiteProximityStep);
    if (biteProxCounter >= 1.0f) {
      // Zeroed as the bite starts, so the next one needs a new reading in reach once this one is
      // over.
      biteProxCounter = 0.0f;
      biteCoroutine =
          RegisterCoroutine(GlobalCoroutineContainer::AddThread(C_Bite(GetSelf()), larvae));
    }
  }
  return queuedTaskStatus;
}

// Warns for a second, then picks the hand anew, so a hand drawn back in time keeps its finger. The
// bite animation and sound play even on a miss. If the task ends during a wait the routine just
// stops, leaving the animation to OnEnd.
Routine BtlTask_PottedState::C_Bite(std::weak_ptr<BehaviorTreeTask> weak) {
  auto* self = Resume<BtlTask_PottedState>(weak);
  if (!self) co_return;
  const Ref<LarvaeBody> larva = self->larvae;
  const Ref<LarvaeManager> sounds = self->lManager;
  sounds->TryPlaySfx(sounds->sfx_WarnBite, larva->GetHeadPosition(), larva->spaceType);
  larva->SetAnimation(LarvaeBody::AnimState::Threaten);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kBiteWarning, larva);
  if (!(self = Resume<BtlTask_PottedState>(weak))) co_return;
  larva->SetAnimation(LarvaeBody::AnimState::Biting);
  const Ref<MindHandTool> hand = self->GetClosestUnbittenHand();
  if (hand && self->IsWithinBiteReach(*hand)) hand->BiteOffFinger();
  sounds->TryPlaySfx(sounds->sfx_BiteFinger, larva->GetHeadPosition(), larva->spaceType);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kBiteHold, larva);
  if (!Resume<BtlTask_PottedState>(weak)) co_return;
  larva->SetAnimation(LarvaeBody::AnimState::Idle);
}

void BtlTask_PottedState::OnEnd() {
  // The base end drops the mind-hand listener; the pot lets go first.
  if (brain && brain->GetActivePot()) brain->GetActivePot()->DetachLarvae(brain);
  if (larvae) {
    larvae->SetAnimation(LarvaeBody::AnimState::Idle);
    // Gives back the body physics that OnStart took from a calm larva.
    larvae->vpObject->usePhysics = true;
  }
  BTLarvaeAction::OnEnd();
}

BehaviorTreeStatus BtlCon_IsPotted::OnUpdate() {
  // Potted means that the brain has an active pot; the body is not asked.
  return ToStatus(static_cast<bool>(brain->GetActivePot()));
}

BehaviorTreeStatus BtlTask_LoadTarget::OnUpdate() {
  // Both real ids read through the mech, so it must exist when they are used.
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  switch (targetId) {
    case TargetId::MechFeet:
      targetObj.Set(mech->motionRoot);
      return Status::Success;
    case TargetId::MechEye:
      targetObj.Set(mech->iris->GetTransform());
      return Status::Success;
    // The default id ends here: a task left unset logs an error and fails, with the variable as it
    // was.
    case TargetId::Invalid:
      break;
  }
  Log::Error("Invalid target ID {0} provided", static_cast<int>(targetId));
  return Status::Failure;
}

}  // namespace vp
