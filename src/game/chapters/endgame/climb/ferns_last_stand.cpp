/*
 * Runs the stand-off in which the mech is stopped, turned towards Vovo and made to burn her out of
 * its way. The main coroutine sets the cast, waits for the mech to arrive, clears the enemies,
 * turns the mech and awaits a conversation. The laser is started by a dialogue cue and runs as a
 * second coroutine, sharing two flags with the first. `restrictAbilities` widens what this beat
 * refuses the player, and `holdsMech` records that control of the mech is still owed back. The
 * turn sets both and the laser clears both; clean-up returns the mech if the laser has not.
 */
#include "game/chapters/endgame/climb/ferns_last_stand.h"

#include <cmath>

#include "engine/animation/animator.h"
#include "engine/scene/prelude.h"
#include "game/audio/music/vp_music_manager.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/endgame/climb/climb_crew.h"
#include "game/characters/minor/vovo.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/enemies/framework/enemy_encounter_group.h"
#include "game/enemies/larvae/invasion/larvae_invasion_manager.h"
#include "game/enemies/larvae/manager/larvae_manager.h"
#include "game/enemies/robots/drone/drone_manager.h"
#include "game/enemies/robots/drone/hover_drone_spawn_group.h"
#include "game/mech/eyes/lazer_charge.h"
#include "game/mech/eyes/mech_iris.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/mech/transition/base_mind_body_transitioner.h"
#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/npc/attention/npc_attention_controller.h"
#include "game/npc/body/vp_npc.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/npc/roommates/roommate_brain.h"
#include "game/npc/roommates/roommate_coordinator.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/restrictions/vp_ability_permission.h"

namespace vp {

namespace {

using Climb::CutToDataBody;
using Climb::RoommateNpc;
using Climb::SetInteriorInvasion;

constexpr float kChargeSeconds = 0.5f;
constexpr float kChargeSpeed = 1.0f;
constexpr float kLaserSeconds = 1.0f;
constexpr float kAshesLift = 1.0f;          // metres above Vovo
constexpr float kDegreesPerSecond = 90.0f;  // of the turn, past its first second
constexpr float kTurnEasing = 1.5f;

// An NPC without locomotion or a look-at is skipped, so callers need not check first.
void SetLook(const Ref<VPNpc>& npc, VPSpatialTarget target) {
  if (npc && npc->locomotion && npc->locomotion->GetLookAt()) {
    npc->locomotion->GetLookAt()->SetTarget(std::move(target));
  }
}

/// Eases in and out along a power curve.
float EaseInOutPower(float t, float exponent) {
  // The two halves meet at 0.5 when t is 0.5. With an exponent of 1.5, t = 0.25 gives about 0.18
  // and t = 0.75 about 0.82, so the motion is slow at both ends.
  return t < 0.5f ? 0.5f * std::pow(2.0f * t, exponent)
                  : 1.0f - 0.5f * std::pow(2.0f * (1.0f - t), exponent);
}

}  // namespace

const VPCustomDialogueActionHandle ScriptedSequenceFernsLastStand::cda_FireLaserAtFern(
    "Daverud_FireLaserAtFern", "Daverud kills an intern because they are in the way");
const VPCustomDialogueActionHandle ScriptedSequenceFernsLastStand::cda_PlayLazerFernDialogue(
    "Roro_PlayLazerFernDialogue", "Firing Reluctantly");

VP_DESCRIBE(ScriptedSequenceFernsLastStand, VPSequenceBigCoroutine) {
  VP_FIELDS(fern, teleportPos, targetPos, waitTrigger, lastFernConversation, laserDialogue,
            enemyEncounterParent, ashes, doorCol, doorAnimators, zapSfx, laserCharge, bushTarget,
            zodidaTarget, rezovudovTarget);
  VP_OPERATIONS(LaserFern, SetFernShocked, OpenDoors, CloseDoors, PlayFiringDialogue);
  VP_READOUT("restrictAbilities", self.restrictAbilities);
}

float ScriptedSequenceFernsLastStand::RotationSeconds(float degrees) {
  // The floor keeps small turns from snapping: 45 degrees would take half a second but gets a full
  // one, while 135 degrees takes 1.5.
  return Math::Max(1.0f, degrees / kDegreesPerSecond);
}

bool ScriptedSequenceFernsLastStand::IsPermitted(VPRestrictableAbility ability) const {
  using enum VPRestrictableAbility;
  // Damage to the mech is refused whatever the flag says; tools and mech movement are refused
  // while `restrictAbilities` is set.
  if (ability == TakeMechDamage) return false;
  return !restrictAbilities || !IsToolOrMechMovement(ability);
}

void ScriptedSequenceFernsLastStand::SetRestricting(bool restricting) {
  // Registration is separate from `restrictAbilities`: this puts the beat's `IsPermitted` in
  // force, and the flag then decides how much it refuses.
  VPAbilityPermission::Instance().SetRestricter(this, restricting);
}

void ScriptedSequenceFernsLastStand::SetRoommatesLooking(bool atMechEye) const {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  // Passing false, or having no mech, yields the empty target, so the same call also ends the
  // looking.
  const VPSpatialTarget eye =
      atMechEye && mech ? VPSpatialTarget(mech->eyeCenter) : VPSpatialTarget::None;
  for (const Roommate roommate : {Roommate::Vuzi, Roommate::Rezovudov, Roommate::Daverud}) {
    SetLook(RoommateNpc(roommate), eye);
  }
}

// --- The body ---

Routine ScriptedSequenceFernsLastStand::SequenceBody() {
  SetRoommatesLooking(true);
  restrictAbilities = false;
  if (const Ref<RoommateCoordinator> roommates = RoommateCoordinator::Find()) {
    roommates->SendAllRoommatesToControlPanel(true);
  }

  if (fern) fern->GetSceneObject()->SetActive(true);
  // Both cues are subscribed before any conversation starts, as the laser has no other trigger in
  // this sequence.
  dgSubscriptions.AddGlobalSubscription(cda_FireLaserAtFern, true,
                                        [this](const VPDialogueAction&) { LaserFern(); });
  dgSubscriptions.AddGlobalSubscription(cda_PlayLazerFernDialogue, true,
                                        [this](const VPDialogueAction&) { PlayFiringDialogue(); });
  Climb::SendRoommate(Roommate::Vuzi, bushTarget);
  Climb::SendRoommate(Roommate::Zodida, zodidaTarget);
  Climb::SendRoommate(Roommate::Rezovudov, rezovudovTarget);

  // She is moved to her start first and then given the walk. No frame passes between the two
  // states, so she is already Blocking while the walk is still ahead of her.
  if (fern && teleportPos) {
    fern->GetTransform()->SetPosition(teleportPos->GetPosition());
    fern->SetState(VPFernNPC::FernState::Moving);
    if (fern->locomotion && targetPos)
      fern->locomotion->AssignMovementTask(VPSpatialTarget(targetPos));
    fern->SetState(VPFernNPC::FernState::Blocking);
  }

  while (waitTrigger && !waitTrigger->IsMechInside()) co_yield Wait::NextFrame();

  // The mech has arrived, or there is no trigger to wait for. Combat music stays off until the
  // conversation has ended.
  const Ref<VPMusicManager> music = VPMusicManager::Find();
  if (music) music->SetCombatMusicAllowed(false);
  SetInteriorInvasion(false);
  if (enemyEncounterParent) {
    allFinalEnemies = enemyEncounterParent->FindAllInChildren<EnemyEncounterGroup>();
    droneSpawners = enemyEncounterParent->FindAllInChildren<HoverDroneSpawnGroup>();
  }
  // Registered before the enemies are removed, so the mech takes no damage from here on.
  // `restrictAbilities` is still false, which leaves the player free to move until the turn
  // begins.
  SetRestricting(true);
  if (const Ref<LarvaeManager> larvae = LarvaeManager::I()) larvae->TryKillAllLarvae(true);
  if (const Ref<DroneManager> drones = DroneManager::I()) drones->TryKillAllLarvae();
  for (const Ref<EnemyEncounterGroup>& group : allFinalEnemies) {
    if (group) group->KillAllPreventCallbacks();
  }
  for (const Ref<HoverDroneSpawnGroup>& group : droneSpawners) {
    if (group) group->KillAllPreventCallbacks();
  }

  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  // The turn stops the mech and takes it over, so a scrunch in progress is left to end first.
  while (mech && mech->locomotion && mech->locomotion->IsScrunchRoutineActive()) {
    co_yield Wait::NextFrame();
  }
  // Awaited, so the mech already faces her when the conversation starts. Without her there is no
  // turn and the mech is never taken over, yet the conversation still plays.
  if (fern) co_yield Run(MechRotation(fern->GetTransform()));

  if (fern && mech) SetLook(fern, VPSpatialTarget(mech->eyeCenter));
  if (lastFernConversation) co_yield lastFernConversation->PlayAndAwait(this);
  if (music) music->SetCombatMusicAllowed(true);
  MarkFinished();
}

Routine ScriptedSequenceFernsLastStand::MechRotation(Ref<Transform> goal) {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  // Leaves before anything is changed, so no control is taken that would have to be given back.
  if (!mech || !goal) co_return;
  if (mech->locomotion) mech->locomotion->ForceStop();
  CutToDataBody();
  restrictAbilities = true;
  if (mech->locomotion) {
    // The flag is set together with the control; clean-up relies on it to know that the mech must
    // be released.
    mech->locomotion->SetIsUnderExteriorControl(true);
    holdsMech = true;
  }
  const Ref<Transform> root = mech->motionRoot;
  const Quat from = root->GetRotation();
  Vec3 toGoal = goal->GetPosition() - root->GetPosition();
  // Dropping the height keeps the mech upright: an offset of (3, 5, 4) becomes (3, 0, 4). If
  // nothing is left, there is no direction to face and the present rotation is kept.
  toGoal.y = 0.0f;
  const Quat to = toGoal.LengthSquared() > 0.0f ? Quat::LookRotation(toGoal, Vec3::Up()) : from;
  const float seconds = RotationSeconds(Angle(from, to));
  // Each step blends from the fixed starting rotation, not the current one, so the eased value is
  // the share of the whole turn already made.
  co_yield ZoExtensions::zoTween(
      this,
      [root, from, to](float t) {
        if (root) root->SetRotation(Slerp(from, to, EaseInOutPower(t, kTurnEasing)));
      },
      seconds);
}

// --- The laser ---

void ScriptedSequenceFernsLastStand::LaserFern() {
  // Runs on its own, so the body goes on awaiting the conversation while the laser plays.
  GlobalCoroutineContainer::AddThread(C_Laser(), this);
}

Routine ScriptedSequenceFernsLastStand::C_Laser() {
  if (zapSfx) zapSfx->PlayOnSelf();
  if (laserCharge) co_yield Run(laserCharge->LazerChargeMovement(kChargeSeconds, kChargeSpeed));
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  if (mech && mech->iris && fern) {
    // The aim point is her position as read here, and the shock is left to the iris to call back.
    co_yield mech->iris->LazerTarget(fern->GetTransform()->GetPosition(), kLaserSeconds,
                                     [this] { SetFernShocked(); });
  }
  // Reached even if there was no iris or target to fire at, so the cue still frees the mech.
  // Clearing `holdsMech` keeps clean-up from releasing it again.
  if (mech && mech->locomotion) mech->locomotion->SetIsUnderExteriorControl(false);
  holdsMech = false;
  // The ashes are placed while still hidden, a metre above her position, and then swapped in for
  // her.
  if (ashes && fern) {
    ashes->GetTransform()->SetPosition(fern->GetTransform()->GetPosition() +
                                       Vec3::Up() * kAshesLift);
  }
  if (fern) fern->GetSceneObject()->SetActive(false);
  if (ashes) ashes->SetActive(true);
  OpenDoors();
  // Tools and movement return here, but damage stays refused until clean-up ends the registration.
  restrictAbilities = false;
}

void ScriptedSequenceFernsLastStand::SetFernShocked() {
  if (fern) fern->SetShocked();
}

void ScriptedSequenceFernsLastStand::OpenDoors() {
  for (const Ref<Animator>& door : doorAnimators) {
    if (door) door->SetTrigger("Open");
  }
  // The blocker goes at once, without waiting for the door animation.
  if (doorCol) doorCol->SetActive(false);
}

void ScriptedSequenceFernsLastStand::CloseDoors() {
  for (const Ref<Animator>& door : doorAnimators) {
    if (door) door->SetTrigger("Close");
  }
  // Mirrors `OpenDoors`, putting the blocker back at once.
  if (doorCol) doorCol->SetActive(true);
}

void ScriptedSequenceFernsLastStand::PlayFiringDialogue() {
  if (laserDialogue) laserDialogue->PlayImmediately();
}

// --- Clean-up ---

void ScriptedSequenceFernsLastStand::CleanUpSequence() {
  VPSequenceBigCoroutine::CleanUpSequence();
  // Ends the refusal of damage as well, which the laser leaves in place.
  SetRestricting(false);
  // A conversation without the laser's cue, or an abort before it, would leave the mech frozen.
  if (holdsMech) {
    if (const Ref<VPMech> mech = VPPlayerGlobals::Mech; mech && mech->locomotion) {
      mech->locomotion->SetIsUnderExteriorControl(false);
    }
    holdsMech = false;
  }
  // Undoes the switch-off made on the mech's arrival; it also runs if the beat ends before that.
  SetInteriorInvasion(true);
  SetRoommatesLooking(false);
}

void ScriptedSequenceFernsLastStand::WhenDestroyed() {
  // Deregisters even if clean-up never ran, so the permission system does not keep a destroyed
  // restricter.
  SetRestricting(false);
  VPSequenceBigCoroutine::WhenDestroyed();
}

}  // namespace vp
