/*
 * Drives a staged ritual from two sides: SequenceBody plays the conversations in order, while
 * dialogue actions call methods that move the acolytes, the spotlight and the ejection timeline.
 * Shared state joins the two: whichWaypoint picks the next flight path, _isReadyToSacrifice lets
 * the timeline run past its loop, and notInTheMood lets GiveFannyNow cut the chanting short so
 * that the body moves on. The subscriptions must be in place before the first conversation plays.
 * Timed follow-ups run as separate routines, so the handlers return at once. Two small components
 * burst a jar and drop a broken piece.
 */
#include "game/chapters/hotel/cave/roro_is_back.h"

#include "engine/animation/animator.h"
#include "engine/animation/timeline/timeline_player.h"
#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "engine/scene/time.h"
#include "game/audio/music/vp_music_event.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/hotel/cave/fanny_controller.h"
#include "game/characters/acolytes/acolyte_controller.h"
#include "game/characters/acolytes/acolyte_drums.h"
#include "game/characters/acolytes/acolyte_group_controller.h"
#include "game/characters/acolytes/acolyte_npc.h"
#include "game/characters/acolytes/ice_cream_acolyte_locomotion.h"
#include "game/characters/daverud/daverud_npc.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/devtools/visualizers/debug_transform_visualizer.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/mech/hub/vp_mech.h"
#include "game/npc/attention/npc_attention_controller.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/npc/paths/waypoint_path.h"
#include "game/render/lights/moving_lights.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/milestones/milestone_actions.h"
#include "game/shell/restrictions/restriction_controller.h"
#include "game/story/tasks/task_system.h"

namespace vp {

VP_DESCRIBE(BasicPhyisicsExplosion, Component) {
  VP_FIELDS(debugSphere, radius, power);
  VP_OPERATIONS(ExplodeNow);
}

VP_DESCRIBE(BrokenPieceDropsSacrifice, Component) {
  VP_FIELDS(crackSound, blockers);
  VP_OPERATIONS(DropNow);
  VP_READOUT("startSpining", self.IsSpinning());
}

VP_DESCRIBE(DerudEjectionSequence, VPSequenceBigCoroutine) { VP_FIELDS(kingOfThePhoenix); }

VP_DESCRIBE(RoroIsBackSequence, VPSequenceBigCoroutine) {
  VP_FIELDS(director, nowWhatIsOurs, acolytesChanting, theSacrifice, kingOfPhoenix,
            moistureAcolytes, bark_LetsGo, acolteDrumsGroup, acolyteGroup, headAcolyte,
            headAcolyteController, headAnimator, hedSplineLocomotion, doiNPC, vizaruNPC,
            doiHedDropDoi, firstDerudForLight, hookTrans, targetToStartFanny, sharttered_Doi,
            doiJar, dancingObj, spotLight, fannyController, hideFanny, _controller, _abilities,
            loadMilestone, TalkingPostForHED, doiDropTransform, shatterDerud, sacrificeMusic,
            mainMusic, disableColsWhenReadyToExit, ogDoiParent);
  VP_OPERATIONS(CheckReadyToSacrifice, NeverEndingLoop, DoiBreaksNow, AllAcolytesReadyToDance,
                AllAcolytesGreet, HeadFliesOver, TellRoroToMoveToGiveDoi, StartEjectionDoi,
                TheDanceStarts, TheSacrificeHeadFlies, GiveFannyNow, ReadyForSacrifice,
                SequenceCompleted, MechWalkedOut);
  VP_READOUT("_hasLeft", self.HasLeft());
  VP_READOUT("_isReadyToSacrifice", self.IsReadyToSacrifice());
  VP_READOUT("whichWaypoint", self.GetWhichWaypoint());
}

// SequenceBody ties each of these handles to a method. The first seven are heard from the head
// acolyte's dialogue source, the last two from any source.
const VPCustomDialogueActionHandle RoroIsBackSequence::cda_AllAcolytesGreet(
    "Acolytes_AllAcolytesTongueWaggle", "All Acolytes greet Roro");
const VPCustomDialogueActionHandle RoroIsBackSequence::cda_HeadFliesOver(
    "Acolyte_HeadAcolyteFliesOverS", "HeadAcolyte Flies over a spot");
const VPCustomDialogueActionHandle RoroIsBackSequence::cda_HeadLooksAtLight(
    "Acolyte_HeadAcolyteLight", "HeadAcolyte Look at light");
const VPCustomDialogueActionHandle RoroIsBackSequence::cda_DoiEjection(
    "Doi_Ejection", "Doi gets ejected from Roro");
const VPCustomDialogueActionHandle RoroIsBackSequence::cda_AllAcolytesDance(
    "Acolytes_AllAcolytesDance", "All Acoltes Start Dancing");
const VPCustomDialogueActionHandle RoroIsBackSequence::cda_HeadFliesToSacrifice(
    "Acolyte_HeadAcolyteSacrifice", "HeadAcolyte Flies to sacrifice Derud");
const VPCustomDialogueActionHandle RoroIsBackSequence::cda_GiveFanny("Doi_GiveFanny",
                                                                     "Lead gives fanny");
const VPCustomDialogueActionHandle RoroIsBackSequence::cda_DoiSacrifice("Doi_Sacrifice",
                                                                        "Sacrifice ready");
const VPCustomDialogueActionHandle RoroIsBackSequence::cda_SequenceCompleted(
    "Doi_SequenceCompleted", "sequence completed");

namespace {

const NameHash kFlying("Flying");
const NameHash kSummon("Summon");

constexpr float kOpeningWait = 1.0f;
constexpr float kAfterKingLines = 3.0f;
constexpr float kAfterChanting = 1.0f;
constexpr float kGreetingSeconds = 4.0f;
constexpr float kLastingLookSeconds = 2.0f;
constexpr float kHookLookTime = 100.0f;
constexpr float kReturnTaskDelay = 2.0f;
constexpr float kFannyTaskDelay = 4.0f;
constexpr float kDancersSwapDelay = 2.7f;
constexpr float kFannyFadeSeconds = 3.0f;

// Gives null when the NPC, its locomotion or its look controller is absent, so callers test the
// result before setting a target.
Ref<NpcAttentionController> LookOf(const Ref<VPNpc>& npc) {
  return npc && npc->locomotion ? npc->locomotion->GetLookAt() : nullptr;
}

Ref<Transform> TransformOf(const Ref<Component>& component) {
  return component ? component->GetTransform() : nullptr;
}

}  // namespace

// --- The jar and the falling piece ---

void BasicPhyisicsExplosion::WhenStarted() {
  // A debug sphere, when wired, overrides the radius set in the scene. It is read once, so
  // resizing the sphere later has no effect on the burst.
  if (debugSphere) radius = debugSphere->radius;
}

void BasicPhyisicsExplosion::EveryFrame() {
  if (Input::WasKeyPressed(Key::H)) ExplodeNow();
}

void BasicPhyisicsExplosion::ExplodeNow() {
  const Vec3 center = GetTransform()->GetPosition();
  for (const Ref<Collider>& collider : Physics::OverlapSphere(center, radius)) {
    if (!collider) continue;
    // Only a body on the collider's own scene object is looked up, not one on a parent. An object
    // with two colliders in the sphere is pushed once for each.
    if (const Ref<RigidBody> body = collider->GetSceneObject()->FindComponent<RigidBody>()) {
      body->AddExplosionForce(power, center, radius, kUpwardsModifier);
    }
  }
}

void BrokenPieceDropsSacrifice::WhenStarted() {
  rb = FindComponent<RigidBody>();
  // Inactive children are included so that DropNow also reaches colliders that are switched off at
  // the start.
  cols = FindAllInChildren<Collider>(Search::IncludeInactive);
}

void BrokenPieceDropsSacrifice::EveryFrame() {
  if (Input::WasKeyPressed(Key::G)) DropNow();
}

void BrokenPieceDropsSacrifice::EveryPhysicsStep() {
  // Torque is added on every physics step once DropNow has set the flag, so the spin keeps
  // building up around the piece's own up axis until the object is switched off.
  if (startSpining && rb) rb->AddTorque(GetTransform()->GetUp() * kSpinTorque);
}

void BrokenPieceDropsSacrifice::DropNow() {
  for (const Ref<Collider>& collider : cols) {
    if (!collider) continue;
    // The colliders stop blocking before the body is released, so the piece can fall through what
    // held it in place.
    collider->SetTrigger(true);
    collider->GetSceneObject()->SetActive(false);
  }
  if (rb) {
    // A kinematic body ignores forces, so this must be cleared for gravity and the spin torque to
    // act.
    rb->SetKinematic(false);
    rb->SetUseGravity(true);
  }
  startSpining = true;
  if (crackSound) crackSound->PlayOnSelf();
  GlobalCoroutineContainer::AddThread(C_DisableLater(), this);
}

Routine BrokenPieceDropsSacrifice::C_DisableLater() {
  // The piece has eight seconds to fall out of view before its whole object is switched off, which
  // also ends the spin.
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kLifeSeconds, this);
  GetSceneObject()->SetActive(false);
}

// --- Derud's ejection ---

Routine DerudEjectionSequence::SequenceBody() {
  if (kingOfThePhoenix) co_yield kingOfThePhoenix->PlayAndAwait(this);
}

// --- Roro is back ---

void RoroIsBackSequence::WhenStarted() {
  VPSequenceBigCoroutine::WhenStarted();
  Ref<VPNpc> npc;
  if (VPDirectory::GetReference(NpcIdentity::Daverud, npc)) daverud = npc.As<DaverudNpc>();
  // The timeline's object stays off until StartEjectionDoi switches it on, so it cannot run ahead
  // of the conversations.
  if (director) director->GetSceneObject()->SetActive(false);
  if (hedSplineLocomotion) {
    // CompletedFlyingSpline advances the flight path, so without this binding each flight would
    // use path 0. WhenDisabled removes the same pair of object and method.
    hedSplineLocomotion->finishedWalking.AddUnique(*this,
                                                   &RoroIsBackSequence::CompletedFlyingSpline);
  }
  ExecuteSequenceStart();
  if (acolteDrumsGroup) acolteDrumsGroup->AllDrumsAcolyteIdle();
}

void RoroIsBackSequence::WhenDisabled() {
  if (hedSplineLocomotion) {
    hedSplineLocomotion->finishedWalking.Remove(*this, &RoroIsBackSequence::CompletedFlyingSpline);
  }
}

void RoroIsBackSequence::CleanUpSequence() {
  // The leave loop in SequenceBody tests this flag, so cleaning up also ends the wait for the
  // player.
  _hasLeft = true;
  VPSequenceBigCoroutine::CleanUpSequence();
}

Routine RoroIsBackSequence::SequenceBody() {
  // The restrictions hold from here until the fanny pack arrives, when the callback in
  // GiveFannyNow removes the same abilities.
  if (_controller) _controller->SetRestrictions(_abilities);
  if (const Ref<VPDialogueSource> source = headAcolyte ? headAcolyte->dialogueSource : nullptr) {
    // The source is captured by reference, which holds because this helper is used only within the
    // enclosing block. The stored handler captures just the sequence and the method pointer, so it
    // does not depend on that local variable.
    const auto on = [this, &source](const VPCustomDialogueActionHandle& action,
                                    void (RoroIsBackSequence::*handler)()) {
      dgSubscriptions.AddSubscription(
          action, source, false, [this, handler](const VPDialogueAction&) { (this->*handler)(); });
    };
    on(cda_AllAcolytesGreet, &RoroIsBackSequence::AllAcolytesGreet);
    on(cda_HeadFliesOver, &RoroIsBackSequence::HeadFliesOver);
    on(cda_HeadLooksAtLight, &RoroIsBackSequence::TellRoroToMoveToGiveDoi);
    on(cda_DoiEjection, &RoroIsBackSequence::StartEjectionDoi);
    on(cda_AllAcolytesDance, &RoroIsBackSequence::TheDanceStarts);
    on(cda_HeadFliesToSacrifice, &RoroIsBackSequence::TheSacrificeHeadFlies);
    on(cda_GiveFanny, &RoroIsBackSequence::GiveFannyNow);
  }
  dgSubscriptions.AddGlobalSubscription(cda_DoiSacrifice, false,
                                        [this](const VPDialogueAction&) { ReadyForSacrifice(); });
  dgSubscriptions.AddGlobalSubscription(cda_SequenceCompleted, false,
                                        [this](const VPDialogueAction&) { SequenceCompleted(); });
  if (spotLight) spotLight->lookAt = TransformOf(headAcolyte);
  if (doiNPC) VPDirectory::Register(doiNPC->identity, doiNPC, false);
  co_yield Delay(kOpeningWait);

  if (bark_LetsGo) bark_LetsGoInstance = std::make_shared<VPBarkContainerInstance>(bark_LetsGo);
  if (nowWhatIsOurs) co_yield nowWhatIsOurs->PlayAndAwait(this);

  // These lines are started and not awaited, so the three seconds that follow count from their
  // start and not from their end.
  PlayAllAtOnce(kingOfPhoenix);
  co_yield Delay(kAfterKingLines);

  // Play is used in place of PlayAndAwait to keep the instance in a field. GiveFannyNow can then
  // stop it, which ends the polling below and lets the body go on before the chanting has run its
  // course.
  if (acolytesChanting) notInTheMood = acolytesChanting->Play(this);
  while (notInTheMood && notInTheMood->IsPlaying()) co_yield Wait::NextFrame();
  co_yield Delay(kAfterChanting);

  if (theSacrifice) co_yield theSacrifice->PlayAndAwait(this);

  TaskSystem::AddTask(AllTaksEnum::Zodida_Bring_the_fanny_pack, Time::Now(), TaskSystem::kAppend);
  float leaveTimer = kLeaveSeconds;
  float barkTimer = 0.0f;
  while (!_hasLeft) {
    leaveTimer -= Time::Delta();
    barkTimer += Time::Delta();
    // From 15 seconds on, with about 75 of the 90 left, the bark is requested again on every
    // frame; the bark instance decides whether a line is spoken.
    if (barkTimer > kLetsGoAfter && bark_LetsGoInstance) bark_LetsGoInstance->TryInterrupt();
    // A mech that walked out during the conversations has already set hasWalkedOut, so the loop
    // ends on its first pass without waiting for a frame.
    if (leaveTimer < 0.0f || hasWalkedOut) {
      _hasLeft = true;
      break;
    }
    co_yield Wait::NextFrame();
  }
  if (loadMilestone) loadMilestone->LoadMilestone();
}

void RoroIsBackSequence::PlayAllAtOnce(const std::vector<Ref<VPDialogueData>>& lines) {
  for (const Ref<VPDialogueData>& line : lines) {
    if (line) line->PlayImmediately(false);
  }
}

void RoroIsBackSequence::LookAtHeadAcolyte(const Ref<VPNpc>& npc) {
  if (const Ref<NpcAttentionController> look = LookOf(npc); look && headAcolyte) {
    look->SetTarget(VPSpatialTarget(headAcolyte->GetTransform()), false, kLastingLookSeconds);
  }
}

// Operations of the scene and the timeline.

void RoroIsBackSequence::CheckReadyToSacrifice() {
  // The timeline calls this at the end of its waiting stretch. While the sacrifice is not ready it
  // jumps back to 3.56 seconds; once ReadyForSacrifice has set the flag, nothing is changed and
  // playback runs on.
  if (!_isReadyToSacrifice && director) director->SetTime(kSacrificeLoopTime);
}

void RoroIsBackSequence::NeverEndingLoop() {
  // Unlike the sacrifice loop, this jump has no condition, so the timeline's tail repeats each
  // time playback reaches the signal.
  if (director) director->SetTime(kNeverEndingLoopTime);
}

void RoroIsBackSequence::DoiBreaksNow(int) {
  // The shards are switched on before the burst, so that those within its radius can be found and
  // thrown. The argument is not used.
  if (sharttered_Doi) sharttered_Doi->SetActive(true);
  if (doiJar) doiJar->ExplodeNow();
}

void RoroIsBackSequence::AllAcolytesReadyToDance() {
  if (acolyteGroup) acolyteGroup->AllAcolytesMovetoFirstWayPath();
}

RoutineHandle RoroIsBackSequence::WaitSecond(std::function<void(bool)> callback, float time) {
  return GlobalCoroutineContainer::AddThread(C_WaitSecond(std::move(callback), time), this);
}

Routine RoroIsBackSequence::C_WaitSecond(std::function<void(bool)> callback, float time) {
  // An empty callback is allowed: the routine then simply waits and ends.
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(time, this);
  if (callback) callback(true);
}

// The conversations' actions.

void RoroIsBackSequence::AllAcolytesGreet() {
  // The group turns to the mech's motion root, while vizaruNPC is turned to the head acolyte
  // below.
  if (acolyteGroup && VPPlayerGlobals::Mech) {
    acolyteGroup->AllAcolytesLookAt(VPPlayerGlobals::Mech->motionRoot);
  }
  GlobalCoroutineContainer::AddThread(C_Greeting(), this);
  LookAtHeadAcolyte(vizaruNPC);
}

Routine RoroIsBackSequence::C_Greeting() {
  if (acolyteGroup) acolyteGroup->AllAcolytesTungueWagStart();
  // The tongue wag goes on until told otherwise, so this routine waits four seconds and then
  // returns the group to idle.
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kGreetingSeconds, this);
  if (acolyteGroup) acolyteGroup->AllAcoltesIdle();
}

void RoroIsBackSequence::FlyHeadAcolyte(std::function<void()> atTheEnd) {
  if (!hedSplineLocomotion) return;
  const std::vector<Ref<WaypointPath>>& paths = hedSplineLocomotion->waypointPath;
  // The index comes from whichWaypoint, so a scene with a single path has nothing for the second
  // flight. In that case a warning is logged, no flight starts and atTheEnd is not called.
  if (whichWaypoint < 0 || whichWaypoint >= static_cast<int>(paths.size())) {
    Log::Warning("The head acolyte has no flight path {}", whichWaypoint);
    return;
  }
  hedSplineLocomotion->MoveInPath(paths[static_cast<size_t>(whichWaypoint)], std::move(atTheEnd));
}

void RoroIsBackSequence::HeadFliesOver() {
  if (spotLight) spotLight->lookAt = TransformOf(hedSplineLocomotion);
  if (headAnimator) headAnimator->SetTrigger(kFlying);
  if (acolyteGroup && headAcolyte) acolyteGroup->AllAcolytesLookAt(headAcolyte->GetTransform());
  // No end callback is needed here, since the locomotion's finishedWalking event already leads to
  // CompletedFlyingSpline.
  FlyHeadAcolyte(nullptr);
  LookAtHeadAcolyte(vizaruNPC);
}

void RoroIsBackSequence::CompletedFlyingSpline() {
  // The first finished flight moves the index from 0 to 1, so the sacrifice flight takes the
  // second path. When that one ends the index stays at 1 and the head acolyte turns to doiNPC
  // instead.
  if (whichWaypoint == 0) {
    whichWaypoint = 1;
  } else if (whichWaypoint == 1) {
    if (const Ref<NpcAttentionController> look = LookOf(headAcolyte); look && doiNPC) {
      look->SetTarget(VPSpatialTarget(doiNPC->GetTransform()), false, kLastingLookSeconds);
    }
  }
}

void RoroIsBackSequence::TellRoroToMoveToGiveDoi() {
  if (targetToStartFanny) targetToStartFanny->GetSceneObject()->SetActive(true);
  if (spotLight) spotLight->lookAt = TransformOf(fannyController);
  // The look time of 100 seconds is long enough to hold the head acolyte's gaze on the hook while
  // the player gets there.
  if (headAcolyteController) headAcolyteController->TurningToLookAt(hookTrans, kHookLookTime);
}

void RoroIsBackSequence::StartEjectionDoi() {
  Log::Info("Enjectdoi");
  // The object was switched off in WhenStarted, so it has to be active again before Play is called
  // below.
  if (director) director->GetSceneObject()->SetActive(true);
  if (spotLight) spotLight->lookAt = firstDerudForLight;
  GlobalCoroutineContainer::AddThread(C_EjectionTasks(), this);
  if (director) director->Play();
}

Routine RoroIsBackSequence::C_EjectionTasks() {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kReturnTaskDelay, this);
  TaskSystem::TaskWasCompleted(AllTaksEnum::Derud_Return_Derud, Time::Now());
  // This wait follows the first one, so the second task completes six seconds after the ejection
  // starts, 2 + 4, and not four.
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kFannyTaskDelay, this);
  TaskSystem::TaskWasCompleted(AllTaksEnum::RLD_Find_the_fanny_pack, Time::Now());
}

void RoroIsBackSequence::TheDanceStarts() {
  if (acolteDrumsGroup) acolteDrumsGroup->AllDrumsAcolyteDrumLoop();
  // Without a group the drums still play, but no swap is scheduled and so dancingObj is not shown
  // from here.
  if (!acolyteGroup) return;
  acolyteGroup->AllAcolytesMovetoFirstWayPath();
  GlobalCoroutineContainer::AddThread(C_SwapForDancers(), this);
  for (const Ref<AcolyteController>& acolyte : acolyteGroup->acolyteMoving) {
    if (const Ref<NpcAttentionController> look = acolyte ? LookOf(acolyte->GetNpc()) : nullptr) {
      // The greeting and the fly-over gave the acolytes something to look at; clearing it frees
      // their heads for the dance.
      look->ClearTarget();
    }
  }
}

Routine RoroIsBackSequence::C_SwapForDancers() {
  // The acolytes get 2.7 seconds to walk off along their path before they are hidden and the
  // ready-made dancers take their place in the same frame.
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kDancersSwapDelay, this);
  if (acolyteGroup) {
    for (const Ref<AcolyteController>& acolyte : acolyteGroup->acolyteMoving) {
      if (acolyte) acolyte->GetSceneObject()->SetActive(false);
    }
  }
  if (dancingObj) dancingObj->SetActive(true);
}

void RoroIsBackSequence::TheSacrificeHeadFlies() {
  if (headAnimator) headAnimator->SetTrigger(kFlying);
  // The callback holds its own reference to the animator and not the sequence, so it can fire the
  // summon trigger at the end of the flight without touching this object.
  const Ref<Animator> animator = headAnimator;
  FlyHeadAcolyte([animator] {
    if (animator) animator->SetTrigger(kSummon);
  });
}

void RoroIsBackSequence::GiveFannyNow() {
  // Stopping the chant releases the body, which polls this instance before it goes on to the
  // sacrifice conversation.
  if (notInTheMood && notInTheMood->IsPlaying()) notInTheMood->Stop();
  if (hideFanny) hideFanny->SetActive(false);
  if (!fannyController) return;
  fannyController->GetSceneObject()->SetActive(true);
  fannyController->SetAnimation(FannyController::FannyState::Unclasp);
  // The callback runs only after the pack's flight, three seconds by default, so it holds a
  // reference and checks both it and the controller again before use.
  const Ref<RoroIsBackSequence> self = this;
  fannyController->MoveFannyNow([self](bool) {
    if (!self || !self->fannyController) return;
    // Fading and reclasping start together once the pack has arrived, so the clasp closes during
    // the three-second fade. The player's abilities come back at that same moment, without waiting
    // for the fade.
    self->fannyController->FadeOutNow(kFannyFadeSeconds);
    self->fannyController->SetAnimation(FannyController::FannyState::Reclasp);
    if (self->_controller) self->_controller->RemoveRestrictions(self->_abilities);
  });
}

void RoroIsBackSequence::ReadyForSacrifice() {
  // The flag is set once and never cleared here, so a repeated action leaves the spotlight alone
  // but plays the moisture lines again.
  if (!_isReadyToSacrifice) {
    _isReadyToSacrifice = true;
    if (spotLight) spotLight->lookAt = doiHedDropDoi;
  }
  PlayAllAtOnce(moistureAcolytes);
}

}  // namespace vp
