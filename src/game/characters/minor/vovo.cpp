/*
 * Scripts a character that blocks the mech's way, charges at it and hides from it. A manager runs
 * the encounter as a routine: it places the character near the mech, sends it to a blocking
 * position, plays a conversation, charges and then hides, after which a watch routine charges
 * whenever the mech comes too close. Dialogue actions can set off the same charge and the same
 * hiding. The routines meet in the character's charging flag, which admits one charge at a time,
 * and in its state, which keeps the hiding watch alive. The last stand stops the encounter and
 * hands over to a staged sequence.
 */
#include "game/characters/minor/vovo.h"

#include "engine/animation/animator.h"
#include "engine/math/random.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/npc/attention/npc_attention_controller.h"
#include "game/npc/body/transform_target_rocket.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/scenes/vp_scene_manager.h"
#include "game/shell/time/vp_time_info.h"
#include "game/story/sequences/vp_stage_manager.h"

namespace vp {
namespace {

using FernState = VPFernNPC::FernState;

constexpr NameHash kIdle = "Idle";
constexpr NameHash kMove = "Move";
constexpr NameHash kGuard = "Guard";
constexpr NameHash kShocked = "Shocked";

const VPCustomDialogueActionHandle cda_ChargeMech("fern_ChargeMech", "Charges the mech");
const VPCustomDialogueActionHandle cda_Hide("fern_hide", "runs and hides");

Ref<Transform> MechRoot() {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  return mech ? mech->motionRoot : nullptr;
}

/// The index of the transform nearest to `point`; the first of equals. -1 for none.
int NearestIndex(const std::vector<Ref<Transform>>& transforms, Vec3 point) {
  int best = -1;
  float bestDistance = Math::kInfinity;
  for (int i = 0; i < std::ssize(transforms); ++i) {
    // Squared distances rank the same as plain ones, 9 before 16 as 3 before 4, so no root is
    // needed.
    const float distance = DistanceSquared(transforms[i]->GetPosition(), point);
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace

VP_DESCRIBE(VPFernNPC, VPNpc) {
  VP_FIELDS(movementTypeState, animator, rb, hitMechTrigger, hideMechTrigger);
  VP_OPERATIONS(SetShocked, TryChargeAtPlayer, DoReset);
  VP_READOUT("chargingAtPlayer", self.chargingAtPlayer);
}

void VPFernNPC::WhenWoken() {
  VPNpc::WhenWoken();
  // These starting transforms are what DoReset puts back; the follower's is taken only if there is
  // one.
  startPos = *GetTransform();
  startMeshPivotPos = *locomotion->GetMeshPivot();
  if (const Ref<Transform> follower = locomotion->GetMeshPivotFollower()) {
    startFollowerPos = *follower;
  }
  VPSceneManager::AddResettable(this);
}

// Changes the record and the animation, not the movement, which callers assign themselves. Hiding
// looks like Idle but is a state of its own, because C_HidingWatch runs on it.
void VPFernNPC::SetState(FernState state) {
  movementTypeState = state;
  switch (state) {
    case FernState::Idle:
    case FernState::Hiding:
      animator->SetTrigger(kIdle);
      break;
    case FernState::Moving:
      animator->SetTrigger(kMove);
      break;
    case FernState::Blocking:
      animator->SetTrigger(kGuard);
      break;
    default:
      break;
  }
}

void VPFernNPC::SetShocked() { animator->SetTrigger(kShocked); }

Ref<TransformTargetRocket> VPFernNPC::GetRocket() const { return locomotion->GetTransformRocket(); }

RoutineHandle VPFernNPC::TryChargeAtPlayer() {
  // An empty handle means that a charge is already under way, so callers test the handle before
  // yielding on it.
  if (chargingAtPlayer) return {};
  chargeRoutine = GlobalCoroutineContainer::AddThread(C_Charge(), this);
  return chargeRoutine;
}

Routine VPFernNPC::C_Charge() {
  const Ref<Transform> mechRoot = MechRoot();
  if (!mechRoot) co_return;
  chargingAtPlayer = true;
  const Vec3 own = GetTransform()->GetPosition();
  // The mech's position is brought to the character's own height to keep the charge level. From
  // (0, 1, 0) to a mech at (3, 5, 4) the direction is (3, 0, 4), the goal (3, 1, 4) and the push
  // points along (0.6, 0, 0.8). The goal is fixed here and does not follow the mech.
  const Vec3 direction = mechRoot->GetPosition().WithY(own.y) - own;
  locomotion->AssignMovementTask(VPSpatialTarget(own + direction), true);
  for (;; co_yield Wait::NextFrame()) {
    // The continue still passes through the yield in the loop header, so the trigger is tested
    // once a frame. The charge lasts until the mech is inside the trigger or DoReset stops it.
    if (!hitMechTrigger->IsMechInside()) continue;
    VPPlayerGlobals::Mech->locomotion->ApplyHit(
        GetSceneObject(), direction.Normalized() * k_chargeSpeed, k_chargeMass);
    chargingAtPlayer = false;
    co_return;
  }
}

void VPFernNPC::DoReset() {
  // A charge left running would still hit the mech after the reset.
  chargeRoutine.StopIfActive();
  // A stopped routine can't clear the flag itself, and a flag left set would turn down each later
  // charge.
  chargingAtPlayer = false;
  // The task is dropped before the transforms are restored, so it does not go on pulling the
  // character towards its old goal.
  locomotion->CancelTask();
  onSpline = false;
  startMeshPivotPos.applyToAbsoluteValuesOf(*locomotion->GetMeshPivot());
  if (const Ref<Transform> follower = locomotion->GetMeshPivotFollower()) {
    startFollowerPos.applyToAbsoluteValuesOf(*follower);
  }
  startPos.applyToAbsoluteValuesOf(*GetTransform());
}

VP_DESCRIBE(FernLocomotion, NpcLocomotion) {}

void FernLocomotion::UpdateLocomotion() {
  NpcLocomotion::UpdateLocomotion();
  // Takes out the tilt that the base update may leave, keeping the heading: (0.6, 0.8, 0) becomes
  // (0.6, 0, 0). A forward that points straight up or down has no heading, so the rotation then
  // stays.
  const Vec3 forward = meshPivot->GetForward().WithY(0.0f);
  if (forward.LengthSquared() > 0.0f) meshPivot->SetRotation(Quat::LookRotation(forward));
}

VP_DESCRIBE(FernManager, Component) {
  VP_FIELDS(fern, genericStopBarks, firstConvoRegions, firstMeetingConvo, firstEncounterStartPoints,
            firstEncounterBlockPositions, hideSpots, hidingBarks, fernsLastStand,
            hasDoneFirstEncounter);
  VP_OPERATIONS(TryStartFirstEncounter, SkipFirstEncounter, RunAndHide, ChargePlayer,
                StartFernsLastStand, TickBarks, DoReset);
}

void FernManager::WhenEnabled() {
  const Ref<FernManager> self = this;
  dgSubscriptions.AddSubscription(cda_Hide, fern->dialogueSource, false,
                                  [self](const VPDialogueAction&) { self->RunAndHide(); });
  dgSubscriptions.AddSubscription(cda_ChargeMech, fern->dialogueSource, false,
                                  [self](const VPDialogueAction&) { self->ChargePlayer(); });
}

// Drops both dialogue subscriptions, so enabling again does not answer an action twice.
void FernManager::WhenDisabled() { dgSubscriptions.UnsubscribeAll(); }

void FernManager::WhenStarted() {
  // Once the last stand has been seen, the character and its manager are switched off.
  if (fernsLastStand && fernsLastStand->IsSeen()) {
    fern->GetSceneObject()->SetActive(false);
    GetSceneObject()->SetActive(false);
    SetEnabled(false);
  }
  timeStarted = VPTimeInfo::Now();
  if (hidingBarks) hidingBarkInstance = hidingBarks->MakeInstance();
  VPSceneManager::AddResettable(this);
}

// The manager's own flags stay, so a first encounter that is over does not play again after a
// reset.
void FernManager::DoReset() { fern->DoReset(); }

void FernManager::TryStartFirstEncounter() {
  // Turns down a call when the encounter is done or still running. Calls within the grace period
  // after the start are dropped as well, not stored, so the caller has to ask again.
  if (hasDoneFirstEncounter || firstEncounterRoutine.IsActive()) return;
  if (VPTimeInfo::Now() - timeStarted <= k_startGrace) return;
  firstEncounterRoutine = GlobalCoroutineContainer::AddThread(C_FirstEncounter(), this);
}

Routine FernManager::C_FirstEncounter() {
  const Ref<Transform> mechRoot = MechRoot();
  const int start =
      mechRoot ? NearestIndex(firstEncounterStartPoints, mechRoot->GetPosition()) : -1;
  // One index serves both lists, so each start point needs a block position at the same place.
  // With 3 starts and 2 blocks, index 2 is logged and the encounter ends without being marked as
  // done.
  if (start < 0 || start >= std::ssize(firstEncounterBlockPositions)) {
    Log::Error(
        "{}: FernManager.firstEncounterBlockPositions needs a block position for each of "
        "firstEncounterStartPoints",
        GetLabel());
    co_return;
  }
  BaseNpcLocomotion& legs = *fern->locomotion;
  legs.GetLookAt()->SetLookDirection(fern->GetTransform()->GetForward().WithY(0.0f));
  // Physics is kept off the body while it is moved by hand and for one more frame, then takes it
  // back before the walk.
  fern->rb->SetKinematic(true);
  fern->GetTransform()->SetPosition(firstEncounterStartPoints[start]->GetPosition());
  co_yield Wait::NextFrame();

  fern->rb->SetKinematic(false);
  fern->SetState(FernState::Moving);
  co_yield legs.AssignAndAwaitMovementTask(VPSpatialTarget(firstEncounterBlockPositions[start]),
                                           true);
  fern->SetState(FernState::Blocking);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(k_blockPause, this);

  blockConvo = VPConversationBeatInstance::PlayNewBeat(firstMeetingConvo, this);
  while (blockConvo && blockConvo->IsPlaying()) {
    for (const Ref<MechCollisionTrigger> region : firstConvoRegions) {
      if (!region->IsMechInside()) continue;
      const bool far = Distance(fern->GetTransform()->GetPosition(), MechRoot()->GetPosition()) >
                       k_reblockDistance;
      // A new goal is given only when the last one is done; otherwise each frame in a region would
      // replace it.
      if (far && !legs.HasTask()) BlockNearMech();
    }
    co_yield Wait::NextFrame();
  }
  // The conversation itself may have set off a charge through its dialogue action. The handle is
  // then empty, and one frame is waited instead.
  const RoutineHandle charge = fern->TryChargeAtPlayer();
  if (charge) {
    co_yield charge;
  } else {
    co_yield Wait::NextFrame();
  }
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(k_blockPause, this);
  RunAndHide();
  // Set at the very end, so an encounter stopped on the way does not count as done.
  hasDoneFirstEncounter = true;
  firstEncounterRoutine = {};
}

void FernManager::BlockNearMech() {
  const Vec3 x = Random::UnitVector();
  const Vec3 z = Random::UnitVector();
  // One vector gives x and the other z, each from -1 to 1, so the goal lies at most about 1.41
  // from the mech's root on the level: 0.6 and -0.8 put it 1 away.
  const Vec3 goal = MechRoot()->GetPosition() + Vec3(x.x, 0.0f, z.z);
  fern->locomotion->AssignMovementTask(VPSpatialTarget(goal), true);
}

void FernManager::RunAndHide() {
  const Ref<Transform> mechRoot = MechRoot();
  // Picks the spot nearest to the mech, not to the character. Both a missing mech and an empty
  // list give -1.
  const int spot = mechRoot ? NearestIndex(hideSpots, mechRoot->GetPosition()) : -1;
  if (spot < 0) {
    Log::Error("{}: FernManager.hideSpots has nowhere to hide", GetLabel());
    return;
  }
  fern->SetState(FernState::Moving);
  const Ref<FernManager> self = this;
  // The hiding state begins when the task reports back, whatever result it reports.
  fern->locomotion->AssignMovementTask(VPSpatialTarget(hideSpots[spot]), true,
                                       [self](bool success) { self->NowHidding(success); });
}

void FernManager::NowHidding(bool /*success*/) {
  fern->SetState(FernState::Hiding);
  // Hiding again starts a new watch, and two at once would both answer the mech.
  hidingWatchRoutine.StopIfActive();
  hidingWatchRoutine = GlobalCoroutineContainer::AddThread(C_HidingWatch(), this);
}

Routine FernManager::C_HidingWatch() {
  // A charge does not change the state, so the watch goes on after one and can answer the next
  // approach.
  while (fern->GetState() == FernState::Hiding) {
    if (fern->hideMechTrigger->IsMechColliderInside() && !isRoroBotheringHidingFern) {
      isRoroBotheringHidingFern = true;
      if (hidingBarkInstance) hidingBarkInstance->TryInterrupt(false, false, false);
      playerCharge = fern->TryChargeAtPlayer();
      if (playerCharge) co_yield playerCharge;
      isRoroBotheringHidingFern = false;
    } else {
      co_yield Wait::NextFrame();
    }
  }
}

void FernManager::ChargePlayer() { fern->TryChargeAtPlayer(); }

void FernManager::StartFernsLastStand() {
  if (playingLastStand) return;
  lastStandRoutine = GlobalCoroutineContainer::AddThread(C_LastStand(), this);
}

Routine FernManager::C_LastStand() {
  fern->SetState(FernState::Idle);
  if (blockConvo && blockConvo->IsPlaying()) blockConvo->Stop();
  // Without this the encounter would take the stopped conversation for a finished one and go on to
  // its charge.
  firstEncounterRoutine.StopIfActive();
  const Ref<VPDialogueSource> voice = fern->dialogueSource;
  if (voice && voice->IsPlaying()) {
    // The current line may run to its next interrupt point, and the sequence waits for that so the
    // two do not overlap.
    voice->StopCurrentAtNextInterruptPoint();
    while (voice->IsStopOrInterruptQueued()) co_yield Wait::NextFrame();
  }
  playingLastStand = true;
  if (const Ref<VPStageManager> stage = VPStageManager::Find()) {
    stage->TryStartSequence(fernsLastStand, true);
  }
  for (;; co_yield Wait::NextFrame()) {
    const auto state = fernsLastStand->playbackState;
    // After a success playingLastStand stays set, which turns down another start.
    if (state == VPScriptedSequence::PlaybackState::FinishedSuccess) {
      SetEnabled(false);
      co_return;
    }
    // An aborted stand may be started again.
    if (state == VPScriptedSequence::PlaybackState::Aborted) {
      playingLastStand = false;
      co_return;
    }
  }
}

void FernManager::TickBarks() {
  if (Time::Now() - timeLastBark <= k_barkInterval) return;
  // Tested before the index is used, since wrapping to 0 is no help in an empty list.
  if (genericStopBarks.empty()) {
    Log::Error("{}: FernManager.genericStopBarks has no lines", GetLabel());
    return;
  }
  // Wrapping happens on the next call, after the increment: three lines play as 0, 1, 2, 0.
  if (barkIndex >= std::ssize(genericStopBarks)) barkIndex = 0;
  fern->dialogueSource->PlayDialogueImmediately(genericStopBarks[barkIndex]);
  timeLastBark = Time::Now();
  ++barkIndex;
}

}  // namespace vp
