/*
 * Runs the waltz as one long coroutine: it waits for the mech at the centre, raises a railing,
 * plays the hologram, and then lets the bushes dance, attack and burn until readyToEnd is set. On
 * the first visit a second routine, the escape, sets that flag at its end; on later visits a timer
 * can set it. DanceTick rewrites the flag on each call, so whoever else sets it must do so after
 * that tick and before the loop's next test. Railing, escape and plant reset run in the global
 * coroutine container, beside the main body. Visits are counted at the end, and the count selects
 * conversations and pacing.
 */
#include "game/chapters/topiary/waltz/waltz_sequence.h"

#include "engine/animation/animator.h"
#include "engine/scene/prelude.h"
#include "game/audio/music/areas/area_music_managers.h"
#include "game/audio/music/vp_music_manager.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/topiary/crabs/crab_door_controller.h"
#include "game/chapters/topiary/garden/topiary_save_manager.h"
#include "game/chapters/topiary/vuzi/bush_puppet_controller.h"
#include "game/chapters/topiary/waltz/waltz_bush.h"
#include "game/chapters/topiary/waltz/waltz_gate_controller.h"
#include "game/characters/vuzi/vp_bush_npc.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/enemies/larvae/invasion/larvae_invasion_manager.h"
#include "game/enemies/larvae/manager/larvae_manager.h"
#include "game/enemies/larvae/manager/larvae_spawn_group.h"
#include "game/mech/display/display_widgets.h"
#include "game/mech/display/mech_ui.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/npc/paths/npc_waypoint_path.h"
#include "game/npc/vp_spatial_target.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/shell/time/vp_time_info.h"
#include "game/story/questboard/quest_diagrams.h"
#include "game/story/questboard/questboard.h"
#include "game/tools/puppet/puppet_tool.h"

namespace vp {

using Ability = VPRestrictableAbility;
using BushState = WaltzBush::State;

VP_DESCRIBE(WaltzSequence, VPSequenceBigCoroutine) {
  VP_FIELDS(securtiySequence, gateController, waltzAnimator, musicManager, centerTrigger,
            lockedDoorSequence, preFireConversation, postFireConversation, bushAttackConversation,
            interiorLarvaeConversation, secondVisitConversation, infiniteVisitConversation,
            posessionBark, infestationBark, infestationIdleBarkcontainer);
  VP_FIELDS(hologramDialogueSource, hologramDialogue, hologramBushRoot, fakeBushes, fireBushes,
            attackBushTargets, timeBeforeBushAttack, railing, railingRaiseHeight,
            railingColliderRoot, railingRiseSFX, exitPath, secondExitPath, sheGotAway, crabDoor,
            bush, bushOnFire, numTimesVisited);
  VP_OPERATIONS(TryStartForce, LowerRailing, SetPlantsConsumable, StartDance, SetBushFiredGoo,
                CheckedDoor, AssignClosestAttackTarget);
  VP_READOUT("readyToEnd", self.IsReadyToEnd());
  VP_READOUT("fireBushIndex", self.GetFireBushIndex());
  VP_READOUT("attackingBushes", self.CountAttackingBushes());
  VP_READOUT("hasSeenFlamingBush", self.HasSeenFlamingBush());
}

namespace {

/// Dot product of the eye's forward with the direction to a point that is in view.
constexpr float kIrisViewThreshold = 0.5f;
/// Metres behind the mech where Vuzi shows up.
constexpr float kVuziBehind = 6.0f;
/// Metres before the mech's eye where she comes to be seen, should her path end out of its view.
constexpr float kVuziBefore = 7.0f;
/// Seconds of the lockdown's idle barks: the clock starts here and barks past the limit.
constexpr float kIdleBarkStart = 20.0f;
// The clock starts at 20, so the first idle bark comes after about 5 seconds; it then restarts
// from 0, so later ones are about 25 seconds apart.
constexpr float kIdleBarkLimit = 25.0f;
/// Chance that a bush spawns no larvae on a later visit.
constexpr float kSilentBushThreshold = 0.7f;
constexpr int kReplayModifierLow = 12;
constexpr int kReplayModifierHigh = 19;
constexpr float kEndMusicFade = 4.0f;

// Null when there is no larvae manager; each caller tests the result before using it.
Ref<LarvaeInvasionManager> InvasionManager() {
  const Ref<LarvaeManager> larvae = LarvaeManager::I();
  return larvae ? larvae->invasionManager : nullptr;
}

// Null while there is no mech or the mech has no UI, so callers must test it.
Ref<UIMechBushCode> BushCode() {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  if (!mech || !mech->mechUI) return nullptr;
  return mech->mechUI->bushCodeHelp;
}

// A threshold of 0.5 is the cosine of 60 degrees, so a point counts as seen up to 60 degrees from
// the eye's forward. A null thing is not in view.
bool IsInView(const Ref<Component>& thing) {
  return thing && VPMech::IsPointWithinIrisViewpoint(thing->GetTransform()->GetPosition(),
                                                     kIrisViewThreshold);
}

}  // namespace

// --- Starting and ending ---

void WaltzSequence::WhenStarted() {
  // Speed zero holds the waltz animation on its pose until StartDance sets it to one.
  if (waltzAnimator) waltzAnimator->SetSpeed(0.0f);
  if (crabDoor) crabDoor->CheckedDoor.Add(*this, &WaltzSequence::CheckedDoor);
  VPSequenceBigCoroutine::WhenStarted();
}

// Both refusals come before the base class sees the request, so force does not get past them. The
// first visit needs no door check; each later one needs hasCheckedCrabDoor.
bool WaltzSequence::TryStartSequence(bool force) {
  if (numTimesVisited > 0 && !hasCheckedCrabDoor) return false;
  if (playbackState == PlaybackState::Playing) return false;
  return VPSequenceBigCoroutine::TryStartSequence(force);
}

// Consulted while this object is registered as a restricter, from Initialise until the waltz ends
// or is cleaned up. Jumping and scrunching are tied to one flag and mech damage to another,
// because the two bans cover different stretches of the sequence.
bool WaltzSequence::IsPermitted(VPRestrictableAbility ability) const {
  if (restrictScrunchBud && (ability == Ability::MechJump || ability == Ability::ScrunchBud)) {
    return false;
  }
  if (ability == Ability::TakeMechDamage) return canTakeDammage;
  return true;
}

void WaltzSequence::MarkFinished() {
  // The base call comes first, so that the NotPlaying set below is the state that remains.
  VPSequenceBigCoroutine::MarkFinished();
  // The waltz can be played again.
  playbackState = PlaybackState::NotPlaying;
  if (securtiySequence) securtiySequence->MarkSeen();
  if (gateController) {
    gateController->OpenTreeSidegates(true);
    gateController->OpenHedgeMazeGates(true);
  }
}

void WaltzSequence::AbortSequence() {
  // Read before the base call, which may change the playback state. An abort of a waltz that is
  // not running must leave railing, fires and invasion settings alone.
  const bool wasPlaying = IsPlayingOrPaused();
  VPSequenceBigCoroutine::AbortSequence();
  if (!wasPlaying) return;
  // An abort leaves no railing and no fire round the mech, and the interior as it was.
  escapeRoutine.StopIfActive();
  // railingRaised stays true until a lowering has finished, so an abort during the descent starts
  // the lowering again.
  if (railingRaised) LowerRailing();
  for (const Ref<WaltzBush>& dancer : fakeBushes) {
    if (dancer) dancer->DisableFire();
  }
  canTakeDammage = true;
  restrictScrunchBud = false;
  RestoreInvasionSettings();
}

// Puts per-run state back for the next visit. The time of minus infinity makes the first gap test
// in DanceTick pass at once, since now minus minus infinity exceeds any finite gap.
void WaltzSequence::CleanUpSequence() {
  VPAbilityPermission::Instance().RemoveRestricter(this);
  if (const Ref<VPMusicManager> music = VPMusicManager::Find()) music->SetCombatMusicAllowed(true);
  if (const Ref<UIMechBushCode> code = BushCode()) code->DeactivateAll();
  fireBushIndex = 0;
  timeFlamingBushAdded = -Math::kInfinity;
  flamingBushTimer = 0.0f;
  VPSequenceBigCoroutine::CleanUpSequence();
}

// Undoes the two changes the waltz makes to the invasion: the interior invasion disabled in
// Initialise and the default reaction dialogue turned off during the escape.
void WaltzSequence::RestoreInvasionSettings() {
  if (const Ref<LarvaeInvasionManager> invasion = InvasionManager()) {
    invasion->enableDefaultReactionDg = true;
    invasion->EnableInteriorInvasion();
  }
}

void WaltzSequence::PopVuziProjectiles() {
  // The search includes inactive objects, so the puppet is found even while part of Vuzi's
  // hierarchy is switched off.
  const Ref<BushPuppetController> puppet =
      bush ? bush->FindInChildren<BushPuppetController>(Search::IncludeInactive) : nullptr;
  if (puppet && puppet->puppet) puppet->puppet->PopAllProjectiles();
}

// --- The body ---

void WaltzSequence::Initialise() {
  VPAbilityPermission::Instance().AddRestricter(this);
  restrictScrunchBud = false;
  // Both railing moves are computed from this position, so it has to be taken while the railing is
  // down. Taken from a raised railing, it would make the next rise start that much too high.
  if (railing) startRailingTransform = railing->GetPosition();
  if (const Ref<LarvaeInvasionManager> invasion = InvasionManager()) {
    invasion->DisableInteriorInvasion(true);
  }
  if (numTimesVisited > 0) {
    for (const Ref<WaltzBush>& dancer : fakeBushes) {
      if (!dancer) continue;
      // The added one brings the upper bound itself into the draw, for whole numbers from 12 to
      // 19. The larger the modifier, the longer the pause between a bush's larvae.
      dancer->larvaeSpawnTimeModifier = Random::Range(kReplayModifierLow, kReplayModifierHigh + 1);
      // The draw has to exceed 0.7, so an even draw between 0 and 1 silences about three bushes in
      // ten.
      if (Random::Value() > kSilentBushThreshold && dancer->larvaeSpawner) {
        dancer->larvaeSpawner->numToSpawn = 0;
      }
    }
  }
  infestationBarkInstance = infestationBark ? infestationBark->MakeInstance() : nullptr;
  infestationIdleBarkInstance =
      infestationIdleBarkcontainer ? infestationIdleBarkcontainer->MakeInstance() : nullptr;
  // Vuzi stays hidden until C_VuziEscape places her behind the mech and activates her.
  if (bush) bush->GetSceneObject()->SetActive(false);
}

Routine WaltzSequence::SequenceBody() {
  Questboard::SetFlag(GazeeboQuestDiagram::FoundGazeebo);
  Initialise();
  if (const Ref<VPMusicManager> music = VPMusicManager::Find()) music->SetCombatMusicAllowed(false);

  while (!centerTrigger->IsMechInside()) co_yield Wait::NextFrame();
  // From here the mech can neither jump nor scrunch, which keeps it inside while the railing
  // rises.
  restrictScrunchBud = true;
  // Regrowing runs on its own, so the hologram's dialogue does not wait for the bushes to stand
  // again.
  GlobalCoroutineContainer::AddThread(C_PlantReset(0.0f), this);
  if (hologramBushRoot) hologramBushRoot->SetActive(true);
  if (railing) {
    railingRoutine.StopIfActive();
    railingRoutine = GlobalCoroutineContainer::AddThread(
        C_MoveRailing(startRailingTransform,
                      startRailingTransform + Vec3::Up() * railingRaiseHeight, kRailingSpeed, true),
        this);
  }
  if (hologramDialogueSource && hologramDialogue) {
    co_yield hologramDialogueSource->PlayAndAwaitDialogue(hologramDialogue, false);
  }

  if (hologramBushRoot) hologramBushRoot->SetActive(false);
  co_yield Delay(2.5f);
  StartDance();
  canTakeDammage = false;
  co_yield Delay(0.5f);

  if (numTimesVisited == 0) {
    if (preFireConversation) convoInstance = preFireConversation->Play(this);
    while (convoInstance && convoInstance->IsActive()) co_yield Wait::NextFrame();
  } else {
    // A count of 1 means one finished visit, hence the second-visit conversation; from 2 upwards
    // the infinite one plays.
    const Ref<VPConversationBeatData> convo =
        numTimesVisited == 1 ? secondVisitConversation : infiniteVisitConversation;
    if (convo) convoInstance = convo->Play(this);
    readyToEnd = false;
  }
  hasSeenFlamingBush = false;

  if (numTimesVisited == 0) {
    float attackTimer = 0.0f;
    postFireInstance = nullptr;
    while (true) {
      DanceTick();
      FireTick();
      // postFireInstance doubles as the mark that this conversation has begun, so a burning bush
      // that leaves the view and returns does not start it again.
      if (IsBurningBushOnScreen() && !postFireInstance && postFireConversation) {
        if (convoInstance && convoInstance->IsActive()) convoInstance->Stop();
        postFireInstance = postFireConversation->Play(this);
        convoInstance = postFireInstance;
      }
      // A conversation that was stopped has ended as surely as one that finished.
      if (postFireInstance && !postFireInstance->IsActive() && !hasSeenFlamingBush) {
        // This wait holds up the whole loop: for half a second no bush joins the attack, no fire
        // is lit and the attack timer stands still.
        co_yield Delay(0.5f);
        hasSeenFlamingBush = true;
      }
      // The timer counts in fractions of timeBeforeBushAttack: with 60 seconds, a frame of 0.02
      // adds about 0.00033, and 1 is reached after a minute.
      attackTimer += Time::Delta() / timeBeforeBushAttack;
      // Killing bushes quickly cuts the wait short: with 8 dancers, 5 dead ones push the timer
      // past its limit. The fire conversation must still have ended before the loop is left.
      if (CountDeadBushes() >= static_cast<int>(fakeBushes.size()) - 3) attackTimer = 100.0f;
      co_yield Wait::NextFrame();
      if (attackTimer >= 1.0f && hasSeenFlamingBush) break;
    }
    escapeRoutine.StopIfActive();
    escapeRoutine = GlobalCoroutineContainer::AddThread(C_VuziEscape(), this);
  }
  multiplePlayTimer = 0.0f;

  // The interior lockdown holds the waltz open even when readyToEnd is set, on later visits as
  // well as on the first.
  const auto lockedDown = [] {
    const Ref<LarvaeInvasionManager> invasion = InvasionManager();
    return invasion && invasion->isLockedDown;
  };
  // The flag is tested right after each resume and before DanceTick overwrites it, which is how a
  // value set by the escape between two frames gets through.
  while (!readyToEnd || lockedDown()) {
    DanceTick();
    FireTick();
    if (numTimesVisited > 0) {
      // This must follow DanceTick, which would otherwise reset the flag to false while any dancer
      // still stands.
      multiplePlayTimer += Time::Delta();
      if (multiplePlayTimer > kReplayDuration) readyToEnd = true;
    }
    co_yield Wait::NextFrame();
  }

  canTakeDammage = true;
  LowerRailing();
  while (convoInstance && convoInstance->IsPlaying()) co_yield Wait::NextFrame();
  // The wait above tests IsPlaying, not IsActive, so a conversation that is still active without
  // playing is stopped here.
  if (convoInstance) convoInstance->Stop();
  if (lockedDoorSequence) lockedDoorSequence->SetActive(true);
  EndWaltz();
  VPAbilityPermission::Instance().RemoveRestricter(this);
}

void WaltzSequence::StartDance() {
  // Also callable as an operation from outside, so a call while the sequence is not playing does
  // nothing.
  if (playbackState != PlaybackState::Playing) return;
  if (musicManager) musicManager->PlayWaltzMusic();
  if (waltzAnimator) waltzAnimator->SetSpeed(1.0f);
  for (const Ref<WaltzBush>& dancer : fakeBushes) {
    if (dancer) dancer->SetState(BushState::DancingKinematic);
  }
}

// Keeps up to kMaxAttackers bushes attacking and drops the dead ones from the list. Removal comes
// after recruiting, so a place freed in this tick is filled in the next one at the earliest.
void WaltzSequence::DanceTick() {
  // A null entry counts as not dead and keeps this false; an empty list makes it true.
  readyToEnd = std::ranges::all_of(fakeBushes, [](const Ref<WaltzBush>& dancer) {
    return dancer && dancer->GetState() == BushState::Dead;
  });
  if (readyToEnd) return;

  if (static_cast<int>(attackingBushes.size()) < kMaxAttackers) {
    // The gap grows with each visit: with timePerBush at 2 seconds it is 0 on the first visit, 6
    // on the second and 12 on the third.
    const float gap = static_cast<float>(numTimesVisited) * 3.0f * timePerBush;
    for (const Ref<WaltzBush>& dancer : fakeBushes) {
      if (!dancer || dancer->GetState() == BushState::Dead) continue;
      if (std::ranges::find(attackingBushes, dancer) != attackingBushes.end()) continue;
      // The test runs again for each dancer, and an addition below resets the time. The rest of
      // the list then fails it while the clock has not moved, even with a gap of 0, so attackers
      // join one by one.
      if (VPTimeInfo::Now() - timeFlamingBushAdded <= gap) continue;
      dancer->SetState(BushState::AttackingPlayer);
      attackingBushes.push_back(dancer);
      timeFlamingBushAdded = VPTimeInfo::Now();
      if (static_cast<int>(attackingBushes.size()) >= kMaxAttackers) break;
    }
  }

  const size_t before = attackingBushes.size();
  std::erase_if(attackingBushes, [](const Ref<WaltzBush>& attacker) {
    return !attacker || attacker->GetState() == BushState::Dead;
  });
  deadBushes += static_cast<int>(before - attackingBushes.size());
}

// Lights the fire bushes in list order, one slot per interval. The index passed to the mech's code
// display is the bush's place in that list, so the two orders have to match.
void WaltzSequence::FireTick() {
  flamingBushTimer += Time::Delta();
  if (flamingBushTimer <= timeBetweenFlamingBushes) return;
  flamingBushTimer = 0.0f;
  if (fireBushIndex < static_cast<int>(fireBushes.size())) {
    const Ref<WaltzBush>& next = fireBushes[fireBushIndex];
    if (next && !next->IsOnFire()) {
      next->EnableFire();
      if (bushOnFire) bushOnFire->PlayOnSelf();
      if (const Ref<UIMechBushCode> code = BushCode()) code->ActivateWithIndex(fireBushIndex);
    }
  }
  // The index advances even when the slot is empty or already burning, so such a slot costs a full
  // interval. Past the end of the list the ticks light nothing.
  fireBushIndex += 1;
}

bool WaltzSequence::IsBurningBushOnScreen() const {
  return std::ranges::any_of(fireBushes, [](const Ref<WaltzBush>& burning) {
    return burning && burning->IsOnFire() && IsInView(burning);
  });
}

int WaltzSequence::CountDeadBushes() const {
  return static_cast<int>(std::ranges::count_if(fakeBushes, [](const Ref<WaltzBush>& dancer) {
    return dancer && dancer->GetState() == BushState::Dead;
  }));
}

// Raises fallen bushes one after another, waiting for each to stand. Bushes that are still whole
// enough are skipped, and none can be consumed until the last has risen, so that a half-grown one
// is not eaten on the way up.
Routine WaltzSequence::C_PlantReset(float offset) {
  SetPlantsConsumable(false);
  for (const Ref<WaltzBush>& dancer : fakeBushes) {
    if (!dancer || !dancer->ShouldDieOrDead()) continue;
    co_yield dancer->PreWaltzSetup();
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(offset, this);
  }
  SetPlantsConsumable(true);
}

void WaltzSequence::SetPlantsConsumable(bool s) {
  for (const Ref<WaltzBush>& dancer : fakeBushes) {
    if (dancer) dancer->SetConsumable(s);
  }
}

// Picks the nearest target by straight distance. On a tie the earlier target wins, and with no
// usable target the rocket target is set to null.
void WaltzSequence::AssignClosestAttackTarget(Ref<WaltzBush> attacker) {
  if (!attacker) return;
  Ref<Transform> closest;
  float best = Math::kInfinity;
  const Vec3 from = attacker->GetTransform()->GetPosition();
  for (const Ref<Transform>& target : attackBushTargets) {
    if (!target) continue;
    const float distance = Distance(from, target->GetPosition());
    if (distance < best) {
      best = distance;
      closest = target;
    }
  }
  attacker->SetRocketTarget(closest);
}

// --- The railing ---

void WaltzSequence::LowerRailing() {
  if (!railing) return;
  // Stops a rise still under way, as two routines would otherwise both write the railing's
  // position each frame. The descent starts from the full raised height, wherever the railing is
  // at that moment.
  railingRoutine.StopIfActive();
  railingRoutine = GlobalCoroutineContainer::AddThread(
      C_MoveRailing(startRailingTransform + Vec3::Up() * railingRaiseHeight, startRailingTransform,
                    kRailingSpeed, false),
      this);
}

// Despite its name, speed is a duration: at 2 the move takes 2 seconds, whatever the distance. It
// must not be zero.
Routine WaltzSequence::C_MoveRailing(Vec3 from, Vec3 to, float speed, bool raising) {
  if (railingRiseSFX) railingRiseSFX->PlayOnSelf();
  // The collider goes on before the rise and comes off after the descent, so the barrier holds for
  // the whole of both moves.
  if (raising && railingColliderRoot) railingColliderRoot->SetActive(true);
  railingRaised = true;
  float progress = 0.0f;
  while (progress < 1.0f) {
    progress += Time::Delta() / speed;
    railing->SetPosition(Lerp(from, to, progress));
    co_yield Wait::NextFrame();
  }
  if (!raising) {
    if (railingColliderRoot) railingColliderRoot->SetActive(false);
    railingRaised = false;
  }
  if (railingRiseSFX) railingRiseSFX->Stop();
}

// --- Vuzi's escape ---

Routine WaltzSequence::C_VuziEscape() {
  // The first visit's finale: Vuzi appears, attacks and leaves, larvae force a lockdown, and the
  // end of that lockdown lets the waltz finish. Each way out sets readyToEnd, which the main body
  // is waiting for.
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  if (!bush || !mech) {
    // A garden without its Vuzi has no escape to wait for.
    readyToEnd = true;
    co_return;
  }
  const Ref<Transform> root = mech->motionRoot;
  // She is placed before being activated, so she does not show up for a moment at her old
  // position.
  bush->GetTransform()->SetPosition(root->GetPosition() - root->GetForward() * kVuziBehind);
  bush->GetSceneObject()->SetActive(true);
  VPDirectory::Deregister(bush->identity, bush);
  co_yield Wait::NextFrame();

  bush->RegisterIdent(false);
  bush->TakeOutPuppetAnimation();
  co_yield Delay(0.5f);
  if (exitPath) co_yield bush->MoveAlongWaypointPath(exitPath, 0, false);

  // The attack conversation and the barrage wait until the player can see her.
  co_yield C_ComeIntoView();
  bush->LookAtPlayer();
  BeatInstancePtr attack = bushAttackConversation ? bushAttackConversation->Play(this) : nullptr;
  co_yield Delay(0.5f);
  bush->FireMechBarrage();

  co_yield C_ComeIntoView();
  co_yield Delay(1.5f);
  // Unlike the first path, this one is not awaited: she walks off while the conversation runs on.
  if (secondExitPath) bush->MoveAlongWaypointPath(secondExitPath, 0, false);
  while (attack && attack->IsActive()) co_yield Wait::NextFrame();
  co_yield Delay(1.5f);

  PopVuziProjectiles();
  const Ref<LarvaeInvasionManager> invasion = InvasionManager();
  if (invasion) {
    // The invasion was disabled in Initialise, so it is enabled again before the invaders are
    // spawned. Default reactions go off so that the waltz's own barks and conversation speak for
    // this lockdown.
    invasion->EnableInteriorInvasion();
    invasion->enableDefaultReactionDg = false;
    invasion->SpawnEnoughInvadersToTriggerLockdown();
    invasion->SendRoommatesToHidingSpot();
  }
  co_yield Wait::NextFrame();

  if (invasion) invasion->DisableInteriorInvasion(false);
  if (!infestationBarkInstance && infestationBark) {
    infestationBarkInstance = infestationBark->MakeInstance();
  }
  if (infestationBarkInstance) infestationBarkInstance->TryInterrupt();
  co_yield Delay(0.5f);
  if (interiorLarvaeConversation) co_yield interiorLarvaeConversation->PlayAndAwait(this);

  // Returns when the lockdown is over, or when there is no invasion manager.
  co_yield C_LockdownBarks();

  if (invasion) invasion->EnableInteriorInvasion();
  // Tested again because many frames have passed since the check at the top.
  if (bush) bush->DeregisterIdent();
  readyToEnd = true;
}

/// Her path brings her round to stand before a mech that faces the hologram, as the floor is laid
/// out; before one that looks elsewhere she walks on to where it looks, again as often as it turns
/// away before she gets there, so that the escape waits for a look that a player can give.
Routine WaltzSequence::C_ComeIntoView() {
  const Ref<BaseNpcLocomotion> legs = bush->locomotion;
  TypedRoutineHandle<bool> walk;
  while (!IsInView(bush)) {
    const Ref<VPMech> mech = VPPlayerGlobals::Mech;
    // A new walk is given when the last one has ended, not every frame, so she reaches one spot
    // before being sent to where the eye looks now.
    if (legs && mech && !walk.IsActive()) {
      const Vec3 look = mech->eyeCenter->GetForward().WithY(0.0f);
      // Flattened, a look almost straight up or down has next to no length and no usable
      // direction. Below 0.1, about 6 degrees from vertical, the mech's own forward is used
      // instead.
      const Vec3 ahead = look.Length() > 0.1f
                             ? look.Normalized()
                             : mech->motionRoot->GetForward().WithY(0.0f).Normalized();
      const Vec3 spot = mech->motionRoot->GetPosition() + ahead * kVuziBefore;
      walk = legs->AssignAndAwaitMovementTask(VPSpatialTarget(spot), true);
    }
    co_yield Wait::NextFrame();
  }
  // Once seen she stops where she is, so the leftover walk does not compete with what the escape
  // has her do next.
  if (walk.IsActive() && legs) legs->CancelTask();
}

Routine WaltzSequence::C_LockdownBarks() {
  bool possessionBarked = false;
  float idleTimer = kIdleBarkStart;
  while (true) {
    // Fetched anew each frame, so the loop also ends if the manager disappears during the
    // lockdown.
    const Ref<LarvaeInvasionManager> invasion = InvasionManager();
    if (!invasion || !invasion->isLockedDown) break;
    const Ref<VPPlayerGlobals> player = VPPlayerGlobals::I;
    // The possession bark plays once per lockdown, in the first frame that finds the player in the
    // mech; the idle clock skips that frame.
    if (!possessionBarked && player && player->GetBodyMode() == BodyMode::Mech) {
      possessionBarked = true;
      if (posessionBark) posessionBark->MakeInstance()->TryInterrupt();
    } else {
      idleTimer += Time::Delta();
      if (idleTimer > kIdleBarkLimit) {
        if (infestationIdleBarkInstance) infestationIdleBarkInstance->TryInterrupt();
        idleTimer = 0.0f;
      }
    }
    co_yield Wait::NextFrame();
  }
}

void WaltzSequence::EndWaltz() {
  if (waltzAnimator) waltzAnimator->SetSpeed(0.0f);
  Questboard::SetFlag(GazeeboQuestDiagram::KnowsAboutTheLab);
  Questboard::SetFlag(CrabGateQuestDiagram::KnowsAboutTheLab);
  // Taken before the count goes up below, as the steps for the first visit depend on the old
  // value.
  const bool firstVisit = numTimesVisited == 0;
  if (firstVisit && sheGotAway) sheGotAway->PlayImmediately(false);
  const Ref<TopiarySaveManager> save = GetSaveManager().As<TopiarySaveManager>();
  const std::shared_ptr<TopiarySceneSaveData> data = save ? save->GetData() : nullptr;
  if (data) data->preWaltzTreeSideDone = true;
  if (firstVisit) {
    PopVuziProjectiles();
    if (bush) bush->GetSceneObject()->SetActive(false);
  }
  numTimesVisited += 1;
  if (data) {
    // The new count is stored together with the flag set above, and one MarkDirty covers both.
    data->numTimesVisitedWaltz = numTimesVisited;
    data->MarkDirty();
  }
  if (musicManager) musicManager->PlayBaseMusic(kEndMusicFade);
  VPAbilityPermission::Instance().RemoveRestricter(this);
  RestoreInvasionSettings();
  // Fires are put out here because a bush lit by FireTick would otherwise go on burning after the
  // waltz.
  for (const Ref<WaltzBush>& dancer : fakeBushes) {
    if (dancer) dancer->DisableFire();
  }
  timeLastFinished = VPTimeInfo::Now();
}

}  // namespace vp
