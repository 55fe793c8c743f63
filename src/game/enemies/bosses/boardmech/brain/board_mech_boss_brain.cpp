/*
 * Holds the boss's shared state and turns contacts into hits. The first frame binds handlers to
 * the tread spikes, the head trigger and the weak spots, and stores where the turrets sit on the
 * backboard, which respawning them later relies on. A contact then runs from a trigger through a
 * handler to the player's mech, a hit receiver or an enemy. Mood, allowed attacks and the
 * behaviour tree change through small setters. Once no weak spot has health left, each frame picks
 * calmed or restored motion for the body.
 */
#include "game/enemies/bosses/boardmech/brain/board_mech_boss_brain.h"

#include "engine/behaviour/behavior_tree_asset.h"
#include "engine/behaviour/behavior_tree_component.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/enemies/bosses/boardmech/fight/board_mech_boss_sequence.h"
#include "game/enemies/bosses/boardmech/parts/board_mech_head.h"
#include "game/enemies/bosses/boardmech/parts/board_mech_hit_receiver.h"
#include "game/enemies/bosses/boardmech/parts/board_mech_laser.h"
#include "game/enemies/bosses/boardmech/parts/board_mech_mallet_trap.h"
#include "game/enemies/bosses/boardmech/parts/board_mech_weak_spot.h"
#include "game/enemies/framework/vp_enemy.h"
#include "game/enemies/robots/drone/hover_drone_spawn_group.h"
#include "game/enemies/robots/turret/owl_turret_brain.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/render/environment/environment_properties.h"
#include "game/rooms/splines/bezier_spline.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/time/vp_time_info.h"
#include "game/tools/claw/claw_manipulator.h"
#include "game/tools/plug_gun/punch_outlet.h"
#include "game/tools/scrunch/hook_target.h"
#include "game/tools/scrunch/scrunch_bud.h"

namespace vp {

namespace {

/// Tread hits on the player's mech are this many seconds apart at least.
constexpr float kTreadHitSpacing = 1.0f;
/// Slower than this share of its top speed, the treads leave the mech alone.
constexpr float kTreadHitMinSpeed = 0.33f;
// Picks the strength of the push: at a speed share of 0.5 the mech gets the slow push, at 0.6 the
// fast one.
constexpr float kFastTreadHitSpeed = 0.55f;
/// Only the front of a tread hits a receiver.
constexpr float kTreadReceiverMaxSplineT = 0.55f;
constexpr float kTreadEnemyDamage = 999.0f;
constexpr float kSocketLightRange = 0.67f;
// The light sits this far behind the socket's attach point, so 0.27 of its 0.67 range reaches past
// that point.
constexpr float kSocketLightSetBack = 0.4f;

}  // namespace

VP_DESCRIBE(BoardMechBossBrain, Component) {
  VP_FIELDS(body, laser, weakSpots, behaviorRunner, evasionPhaseBehavior, backboardDroneSpawner,
            droneSpawnLocator, tanksDestroyedSpline, arenaCenter, warningLights,
            treadDamageToPlayer, slowTreadHitVelocityChange, fastTreadHitVelocityChange,
            emotionEnviroProps, enviroPropsBlend, bossSequence, onTreadsHitPlayer, onEmotionUpdate);
  VP_OPERATIONS(DebugSetEmotionInactive, DebugSetEmotionSearchingForPlayer,
                DebugSetEmotionAttackingPlayer, DebugSetEmotionAttackingPlayerExtraAngry,
                DebugSetEmotionLaser, RunBehavior, StopBehavior, ResetBehaviorExecution,
                SetBehaviorToCutscenePause, DisableBackboardTurrets, RespawnBackboardEnemies,
                KillAllDrones, LightUpSockets);
  VP_READOUT("currentEmotion", self.GetCurrentEmotion());
  VP_READOUT("intactWeakSpots", self.GetNumIntactWeakSpots());
}

BoardMechBossBrain::BoardMechBossBrain() = default;

// Setting the current mood again does nothing, so listeners hear of real changes only. The field
// is updated before the event is raised, so a listener that asks for the mood gets the new one.
void BoardMechBossBrain::SetEmotionState(Emotion state) {
  if (state == currentEmotion) return;
  currentEmotion = state;
  if (body && body->headController) body->headController->SetEyeEmotion(state);
  onEmotionUpdate.Raise(state);
}

// The laser, the body and its head controller must be set; only the warning sound is optional. The
// returned handle is that of the spotlight's flicker, so a caller can follow it.
RoutineHandle BoardMechBossBrain::FlickerToLife() {
  if (laser->sfx_warnLaser) laser->sfx_warnLaser->PlayEvent(body->Head());
  SetEmotionState(Emotion::SearchingForPlayer);
  return body->headController->FlickerSpotlightOn();
}

void BoardMechBossBrain::SetAttackEnabled(AttackType type, bool shouldBeEnabled) {
  // AttackType::None is -1, which turns into a huge index here, so at() throws instead of writing
  // outside the array. COUNT is 3 and throws as well.
  allowedAttacks.at(static_cast<size_t>(type)) = shouldBeEnabled;
}

bool BoardMechBossBrain::IsAttackEnabled(AttackType type) const {
  return allowedAttacks.at(static_cast<size_t>(type));
}

// The asset goes in before the reset values are saved, so they are saved with the new tree in
// place. On an inactive object the tree is loaded but not started here.
void BoardMechBossBrain::RunBehavior(Ref<BehaviorTreeAsset> behavior) {
  behaviorRunner->SetAsset(behavior);
  behaviorRunner->SaveResetValues();
  if (GetSceneObject()->IsActiveSelf()) behaviorRunner->EnableBehavior();
}

void BoardMechBossBrain::StopBehavior() { behaviorRunner->DisableBehavior(false); }

void BoardMechBossBrain::ResetBehaviorExecution() { BehaviorTreeManager::Restart(behaviorRunner); }

// Only writes a variable of the tree. The runner stays enabled, so the pause takes effect through
// whatever in the tree reads that variable.
void BoardMechBossBrain::SetBehaviorToCutscenePause(bool shouldBePaused) {
  behaviorRunner->SetVariableValue(k_btVarIsPausedByCutscene, shouldBePaused);
}

// Weak spots and guards

int BoardMechBossBrain::GetNumIntactWeakSpots() const {
  // Counted afresh on each call, so no stored number has to be kept in step with the spots'
  // health. An empty list gives 0, which EveryFrame treats like a boss whose spots are all broken.
  int intact = 0;
  for (const Ref<BoardMechWeakSpot>& spot : weakSpots) {
    if (spot->GetRemainingHealth() > 0) ++intact;
  }
  return intact;
}

void BoardMechBossBrain::SetWeakSpotsInvulnerability(bool invulnerable) {
  for (const Ref<BoardMechWeakSpot>& spot : weakSpots) spot->SetInvulnerable(invulnerable);
}

void BoardMechBossBrain::DisableBackboardTurrets() {
  for (const Ref<BoardMechWeakSpot>& spot : weakSpots) {
    // Turrets of broken spots are left as they are, here and in RespawnBackboardEnemies.
    if (spot->IsIntact()) spot->protectorTurret->SetSpawned(false, false);
  }
}

void BoardMechBossBrain::RespawnBackboardEnemies() {
  // The backboard's pose is read at the time of the call, because the body may have moved since
  // the turret poses were stored relative to it.
  const VPTransform backboard(*body->backBoardRoot);
  for (size_t i = 0; i < weakSpots.size(); ++i) {
    const Ref<BoardMechWeakSpot>& spot = weakSpots[i];
    // Skips with the index still counting, so pose i keeps belonging to spot i. With spot 1 of
    // three broken, spots 0 and 2 still get poses 0 and 2.
    if (!spot->IsIntact()) continue;
    const Ref<OwlTurretBrain> turret = spot->protectorTurret;
    turret->SetSpawned(true, true);
    turret->DoReset();
    // The poses exist only after the first frame has been set up. Before that the turret is
    // spawned and reset but stays where it is.
    if (i < backboardTurretLocalTranses.size()) {
      const VPTransform pose = backboard.TransformTransform(backboardTurretLocalTranses[i]);
      turret->GetTransform()->SetPosition(pose.position);
      turret->GetTransform()->SetRotation(pose.rotation);
    }
  }
  // The spawner is optional, but with one set the locator must be set too.
  if (backboardDroneSpawner) {
    backboardDroneSpawner->GetTransform()->SetPosition(droneSpawnLocator->GetPosition());
    backboardDroneSpawner->GetTransform()->SetRotation(droneSpawnLocator->GetRotation());
    backboardDroneSpawner->EnableAndSpawn(
        HoverDroneSpawnGroup::SpawnAndEnableOption::AllowRepeatSpawns);
  }
}

void BoardMechBossBrain::KillAllDrones() {
  if (backboardDroneSpawner) backboardDroneSpawner->KillAll();
}

void BoardMechBossBrain::LightUpSockets() {
  const Ref<BoardMechHead> head = body->headController;
  const std::array<Ref<PunchOutlet>, 2> sockets{head->entrancePlugKey, head->mainframePlugKey};
  for (size_t i = 0; i < sockets.size(); ++i) {
    // Lights and sockets pair up by index: light 0 goes to the entrance plug, light 1 to the
    // mainframe plug.
    const Ref<Light> light = warningLights[i];
    const Ref<Transform> attach = sockets[i]->attachTrans;
    light->SetEnabled(true);
    light->range = kSocketLightRange;
    light->GetTransform()->SetPosition(attach->GetPosition() -
                                       attach->GetForward() * kSocketLightSetBack);
    // Under the attach point the light follows the socket as the head moves.
    light->GetTransform()->SetParent(attach);
  }
}

// Contacts

void BoardMechBossBrain::HandleTreadTrigger(
    Ref<Collider> other, const BoardMechBody::TailController::TailSegment& hitSegment) {
  // Tries the player's mech first, then a hit receiver, then an enemy, and stops at the first that
  // matches. The speed limit guards the mech alone; receivers and enemies are hit at any speed.
  const Ref<VPMech> mech = VPGlobals::GetMech();
  const float speed = body->CurrentSpeedPercent();
  if (mech && other == mech->GetCharacterController() && speed > kTreadHitMinSpeed &&
      !mech->locomotion->IsScrunchRoutineActive()) {
    const float now = VPTimeInfo::Now();
    // The time is stored only when a hit lands, so dropped contacts don't extend the wait. After a
    // hit at 10.0 s, a contact at 10.6 is dropped and one at 11.0 lands.
    if (now - lastPlayerTreadDamagedTs < kTreadHitSpacing) return;
    lastPlayerTreadDamagedTs = now;
    const float push =
        speed > kFastTreadHitSpeed ? fastTreadHitVelocityChange : slowTreadHitVelocityChange;
    mech->locomotion->ApplyHitVelocityChange(hitSegment.meshFilter->GetSceneObject(),
                                             body->CharacterRoot->GetForward() * push, true);
    IBoardMechHitReceiver::MarkPlayerSkidWindow();
    // Without a Duzu9000 instance the damage is skipped, but the push, the sound and the event
    // still happen.
    if (Duzu9000::i) Duzu9000::i->DamageMech(treadDamageToPlayer, true);
    if (body->sfx_TreadsHitMech) body->sfx_TreadsHitMech->PlayEvent(mech->motionRoot);
    onTreadsHitPlayer.Raise();
    return;
  }
  Ref<IBoardMechHitReceiver> receiver;
  if (IBoardMechHitReceiver::TryGetFromCollider(other, receiver)) {
    // A receiver touched further back, say at 0.7, takes no hit, and the return below also keeps
    // it from being treated as an enemy.
    if (hitSegment.SplineT <= kTreadReceiverMaxSplineT) {
      receiver->ReceiveHit(body, BoardMechPart::Treads, body->CharacterRoot->GetForward());
    }
    return;
  }
  Ref<VPEnemy> enemy;
  if (VPEnemy::TryGetEnemyFromCollider(other, enemy)) {
    enemy->TakeDamage(kTreadEnemyDamage, body->GetTransform());
  }
}

void BoardMechBossBrain::HandleHeadTrigger(ObjectTrigger& /*reporter*/, Collider& other,
                                           ObjectTrigger::ImpactType /*type*/) {
  Ref<IBoardMechHitReceiver> receiver;
  if (!IBoardMechHitReceiver::TryGetFromCollider(&other, receiver)) return;
  // Mallet traps ignore the head, though the treads can still hit them.
  if (receiver.As<BoardMechMalletTrap>()) return;
  receiver->ReceiveHit(body, BoardMechPart::Head, body->Head()->GetForward());
}

// Frames

void BoardMechBossBrain::InitializeOnFirstFrame() {
  hasInitialized = true;
  // The mood starts out as Inactive, so this reaches the head and the listeners only if another
  // mood was set before the first frame.
  SetEmotionState(Emotion::Inactive);
  BoardMechBody::TailController& tail = body->Tail();
  for (std::vector<BoardMechBody::TailController::TailSegment>* row :
       {&tail.LeftSegments, &tail.RightSegments}) {
    for (size_t i = 0; i < row->size(); ++i) {
      const Ref<ObjectTrigger> spike = (*row)[i].spikeTrigger;
      // A segment may have no spike trigger; it then reports no contacts.
      if (!spike) continue;
      // The row is a list that lives as long as the body; the index finds the segment again.
      const bool left = row == &tail.LeftSegments;
      // Captures the side and the index, not the segment, and looks it up again on contact. The
      // rows must therefore keep their order, and at() throws if one has become shorter.
      spike->OnAnyTriggerEnter.Add(
          *this, [this, left, i](ObjectTrigger&, Collider& other, ObjectTrigger::ImpactType) {
            BoardMechBody::TailController& rows = body->Tail();
            HandleTreadTrigger(&other, (left ? rows.LeftSegments : rows.RightSegments).at(i));
          });
    }
  }
  const Ref<BoardMechHead> head = body->headController;
  if (head && head->entireHeadTrigger) {
    head->entireHeadTrigger->OnAnyTriggerEnter.Add(*this, &BoardMechBossBrain::HandleHeadTrigger);
  }
  for (const Ref<BoardMechWeakSpot>& spot : weakSpots) {
    spot->Initialize(this);
    spot->onBroken.Add(*this, [this](BoardMechWeakSpot& broken) {
      // The count is taken when the event arrives, so it leaves out the broken spot only if that
      // spot's health is already at zero.
      onWeakSpotBroken.Raise(broken, GetNumIntactWeakSpots());
    });
  }
  // Stores one pose per spot, in the order of weakSpots, before each turret is hidden. A turret
  // two metres to the side of the backboard comes back two metres to its side wherever the boss
  // then stands.
  backboardTurretLocalTranses.clear();
  const VPTransform backboard(*body->backBoardRoot);
  for (const Ref<BoardMechWeakSpot>& spot : weakSpots) {
    const Ref<OwlTurretBrain> turret = spot->protectorTurret;
    backboardTurretLocalTranses.push_back(
        backboard.InverseTransformTransform(VPTransform(*turret->GetTransform())));
    turret->SetSpawned(false, false);
  }
  if (head) head->SetHeadClimbable(false);
}

void BoardMechBossBrain::EveryFrame() {
  if (!hasInitialized) InitializeOnFirstFrame();
  // While one spot is intact the destroyed motion isn't touched at all.
  if (GetNumIntactWeakSpots() > 0) return;
  // An open head door calms the boss even with the player off its body.
  const bool calm =
      IsPlayerOnBody() || (body->headController && body->headController->IsDoorOpen());
  // Each acts only on a change.
  if (calm) {
    body->ReduceDestroyedMotion();
  } else {
    body->RestoreDestroyedMotion();
  }
}

bool BoardMechBossBrain::DoesColliderLieOn(Ref<Collider> collider, Ref<Transform> root) {
  // No ground, as in the air, counts as not on the boss.
  return collider && collider->GetTransform()->IsChildOf(root);
}

// The player counts as on the boss when standing on a collider under its root or when the claw's
// hook is fixed to one, so hanging from the hook without ground is enough.
bool BoardMechBossBrain::IsPlayerOnBody() const {
  const Ref<VPMech> mech = VPGlobals::GetMech();
  if (!mech) return false;
  const Ref<Transform> root = body->GetTransform();
  if (DoesColliderLieOn(mech->locomotion->GetCurrentGround(), root)) return true;
  // Without a claw tool there is no hook, and the ground test alone decides.
  const Ref<HookTargetObjBehavior> hook =
      mech->clawManipulatorTool ? mech->clawManipulatorTool->scrunchBud->HookTarget : nullptr;
  return hook && DoesColliderLieOn(hook->GetDeployedToCollider(), root);
}

}  // namespace vp
