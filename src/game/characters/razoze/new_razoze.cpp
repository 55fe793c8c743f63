/*
 * Moves a hovering companion by giving a physics follower a transform to chase, and turns her by
 * choosing a look target. Dialogue actions, state changes and direct calls meet in the same
 * fields: the follower's target, `currentMovement`, `dummyLookAtTrans` and `currentRazozeState`. A
 * grab switches the follower off and the last release switches it on again; a fast release in Idle
 * also runs Throw, which holds her in Animating until her pull is back. Barks of her own are tried
 * only in Idle and outside queue talk.
 */
#include "game/characters/razoze/new_razoze.h"

#include "game/characters/razoze/follower_pull.h"

#include "engine/base/log.h"
#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/chapters/plaza/tutorial_controller.h"
#include "game/characters/razoze/razoze.h"
#include "game/characters/razoze/razoze_companion.h"
#include "game/characters/razoze/razoze_emotion_manager.h"
#include "game/characters/razoze/razoze_wonder_points.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/actions/lookupable_object.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/data_body/data_body_locomotion.h"
#include "game/mech/player/vp_player.h"
#include "game/npc/body/npc_hand.h"
#include "game/npc/body/vp_npc.h"
#include "game/npc/locomotion/npc_locomotion.h"
#include "game/objects/behaviors/move_with_physics.h"
#include "game/objects/grabbing/grabber.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/input/vp_input.h"
#include "game/story/sequences/vp_scripted_sequence.h"

namespace vp {

namespace {

constexpr float kSpinTorque = 5.0f;       // impulse about world forward
constexpr float kCloseEnoughSqr = 0.09f;  // within 0.3 m of the follower's target
constexpr float kThrowSpeed = 1.0f;       // m/s at the release that makes it a throw
constexpr float kThrowRecovery = 1.0f;    // seconds in which a thrown companion regains her pull
constexpr float kGoldenAngle = 2.399963229728653f;  // radians between two sphere directions

}  // namespace

VP_DESCRIBE(NewRazoze, VPObjectBehavior) {
  VP_FIELDS(currentRazozeState, currentMovement, currentScriptedSequence, npcRef, controller,
            razozeColHanddle, pendBody, emotions, bodyToAnimateHover, hoverSpeed, hoverHeight,
            freeMoveTransform, agentFollowTransform, agentLocomotion, physicsMovement,
            movementForce, rotationForce, playerBodyCopy, dummyLookAtTrans, nearbyPlayerTransform,
            playerFeet, behindPlayer, maxDistanceFromPlayer, desiredDistFromplayer, floorLayerMask,
            chanceOfRazozeReaction, playerGrabBark, playerPokeBark, playerThrowBark, dialogue,
            queueBark, secondsHU, testingFollowSpeed, _POI, shakeTheshold, desireToBeDropped,
            leaveThreshold, OnGrabEvent, adjustingRadious, nearPlayerRadiousLook);
  VP_OPERATIONS(SwitchState, LookAtPlayer, HoverNearPlayer, GoToAgent, GoToPlayer, GoFreeMove,
                DropObject, Spin, CheckingAgentTargetSurroundings);
  VP_READOUT("state", self.currentRazozeState);
  VP_READOUT("canCount", self.canCount);
}

// --- Life cycle ---

void NewRazoze::WhenWoken() { I = this; }

void NewRazoze::WhenStarted() {
  // Has to come before LookAtPlayer below, which replaces the scene's marker with the player's
  // head as the look target.
  lookMarker = dummyLookAtTrans;
  SubscribeDialogueActions();
  if (queueBark) queuInstance = queueBark->MakeInstance();
  if (playerGrabBark) grabInstance = playerGrabBark->MakeInstance();
  if (playerPokeBark) pokeInstance = playerPokeBark->MakeInstance();
  if (playerThrowBark) throwInstance = playerThrowBark->MakeInstance();
  queueCounter = secondsHU;
  if (_POI) pointsToGo = _POI->FindAllInChildren<RazozeWonderPoints>();
  if (pendBody) pendBodyRb = pendBody->FindComponent<RigidBody>();
  SwitchState(State::Idle);
  LookAtPlayer();
}

void NewRazoze::SubscribeDialogueActions() {
  // Only the lines of its own source: the NPC's group may outlive this component, so each callback
  // holds it weakly.
  DgActionSubscriptionGroup& group = npcRef->dgSubscriptions;
  const Ref<NewRazoze> self = this;
  group.AddSubscription(Razoze::cda_Spin, dialogue, false, [self](const VPDialogueAction&) {
    if (self) self->Spin();
  });
  group.AddSubscription(Razoze::cda_LookPlayer, dialogue, false, [self](const VPDialogueAction&) {
    if (self) self->LookAtPlayer();
  });
  group.AddSubscription(Razoze::cda_HoverNearPlayer, dialogue, false,
                        [self](const VPDialogueAction&) {
                          if (self) self->HoverNearPlayer();
                        });
  group.AddSubscription(Razoze::cda_LookTarget, dialogue, false,
                        [self](const VPDialogueAction& action) {
                          Ref<LookupableObject> found;
                          // If the action yields no lookupable object, it is ignored and she keeps
                          // her present look target.
                          if (self && LookupableObject::GetFromDgAction(action, 0, found)) {
                            self->LookAtPoint(found->GetTransform()->GetPosition());
                          }
                        });
  group.AddSubscription(
      Razoze::cda_MoveTarget, dialogue, false, [self](const VPDialogueAction& action) {
        Ref<LookupableObject> found;
        if (self && LookupableObject::GetFromDgAction(action, 0, found)) {
          self->GoToTransform(found->GetTransform(), RazozeMovement::MovingNoAgent);
        }
      });
  // This callback sits in the component's own group and holds a plain `this`, so WhenDestroyed
  // must empty that group before the component goes.
  dgSubscriptions.AddSubscription(Razoze::cda_SetStopQueue, dialogue, false,
                                  [this](const VPDialogueAction&) {
                                    if (shouldCosiderAction) inQueueTalk = false;
                                  });
}

void NewRazoze::WhenDestroyed() {
  dgSubscriptions.UnsubscribeAll();
  // A newer instance may have put itself in `I` when it woke, and that entry must stay.
  if (I == this) I = nullptr;
}

// --- Properties ---

Ref<Transform> NewRazoze::GetPlayerCameraTrans() const {
  return VPPlayerGlobals::I->player->dataLocomotion->headRigidbody->GetTransform();
}

Ref<VPObject> NewRazoze::GetGrabbedObject() const {
  // Looks at the first hand only; no NPC, no hands or an empty first entry gives null.
  if (!npcRef || npcRef->hands.empty() || !npcRef->hands[0]) return nullptr;
  return npcRef->hands[0]->GetGrabbedObject();
}

bool NewRazoze::IsTransformFree() const {
  // Looks the object up while `baseObj` is empty. With no object at all she counts as not held,
  // and only Animating makes her unfree.
  const Ref<VPObject> self = baseObj ? baseObj : FindComponent<VPObject>();
  return !(self && self->GetNumGrabbers() > 0) && currentRazozeState != State::Animating;
}

bool NewRazoze::CloseEnoughToTarget() const {
  // Squared distances spare a square root: 0.2 m gives 0.04, which is under 0.09, while 0.4 m
  // gives 0.16. Having no target counts as not close.
  const Ref<Transform> target = physicsMovement->_target;
  return target &&
         DistanceSquared(target->GetPosition(), GetTransform()->GetPosition()) < kCloseEnoughSqr;
}

// --- State ---

void NewRazoze::SwitchState(State s) {
  const Ref<VPObject> self = GetBaseObjSafe();
  switch (s) {
    case State::TalkingToPlayer:
      SetFollowerTarget(RazozeMovement::MovingNoAgent, nearbyPlayerTransform);
      LookAtPlayer();
      break;
    case State::Idle:
      SetFollowerTarget(RazozeMovement::MovingAgent, agentFollowTransform);
      if (self) self->ungrabbable = false;
      break;
    case State::Animating:
      // Of these cases only Idle makes her grabbable again, so a spell of Animating has to end in
      // Idle, as Throw does. The follower's target stays as it was.
      if (self) self->ungrabbable = true;
      break;
    case State::Sequence:
      SetFollowerTarget(RazozeMovement::MovingNoAgent, nearbyPlayerTransform);
      // Farther from the player's head than `maxDistanceFromPlayer`, 6 m by default, she is put in
      // place at once; nearer, the follower brings her there.
      if (Distance(GetTransform()->GetPosition(), GetPlayerCameraTrans()->GetPosition()) >
          maxDistanceFromPlayer) {
        Teleport(nearbyPlayerTransform->GetPosition());
      }
      LookAtPlayer();
      break;
    case State::FollowingPlayer:
      SetFollowerTarget(RazozeMovement::MovingAgent, agentFollowTransform);
      break;
  }
  currentRazozeState = s;
}

void NewRazoze::SetFollowerTarget(RazozeMovement movement, Ref<Transform> target) {
  currentMovement = movement;
  physicsMovement->_target = target;
}

// --- Looking and moving ---

void NewRazoze::LookAtPlayer() { dummyLookAtTrans = GetPlayerCameraTrans(); }

// Moves the scene's marker, not the current look target, since that may be the player's head.
void NewRazoze::LookAtPoint(Vec3 v) {
  lookMarker->SetPosition(v);
  dummyLookAtTrans = lookMarker;
}

void NewRazoze::HoverNearPlayer() {
  SetFollowerTarget(RazozeMovement::MovingNoAgent, nearbyPlayerTransform);
  LookAtPlayer();
}

// `freeMoveTransform` is shared, so GoFreeMove later sends her to wherever the latest call here
// put it.
void NewRazoze::GoToPoint(Vec3 v) {
  SetFollowerTarget(RazozeMovement::MovingNoAgent, freeMoveTransform);
  freeMoveTransform->SetPosition(v);
}

// Both ways copy the position of `t` once, so she does not follow it if it moves afterwards. `t`
// must not be null.
void NewRazoze::GoToTransform(Ref<Transform> t, RazozeMovement m) {
  switch (m) {
    case RazozeMovement::MovingNoAgent:
      GoToPoint(t->GetPosition());
      break;
    case RazozeMovement::MovingAgent:
      currentMovement = RazozeMovement::MovingAgent;
      agentLocomotion->AssignMovementTask(VPSpatialTarget(t->GetPosition()), true);
      break;
  }
}

void NewRazoze::GoToAgent() {
  SetFollowerTarget(RazozeMovement::MovingAgent, agentFollowTransform);
}

void NewRazoze::GoToPlayer() {
  SetFollowerTarget(RazozeMovement::MovingNoAgent, nearbyPlayerTransform);
}

void NewRazoze::GoFreeMove() {
  SetFollowerTarget(RazozeMovement::MovingNoAgent, freeMoveTransform);
}

// Moves the transform and the body together so that they agree, and clears the velocity, which
// would otherwise carry her on from the new place.
void NewRazoze::Teleport(Vec3 v) {
  GetTransform()->SetPosition(v);
  if (const Ref<RigidBody> rb = physicsMovement->_rb) {
    rb->SetPosition(v);
    rb->SetVelocity(Vec3());
  }
}

void NewRazoze::CheckingAgentTargetSurroundings() {
  const Ref<Transform> walker = agentLocomotion->GetTransform();
  walker->SetPosition(walker->GetPosition() + GetPointToGround(10, adjustingRadious).Normalized());
}

// Spreads the rays on a golden-angle spiral: `y` climbs in even steps while each ray turns about
// 137.5 degrees from the one before. With a count of 10, `y` runs from -0.9 to 0.9 in steps of
// 0.2, and the first ray has r = sqrt(1 - 0.81), about 0.44. `y` stays strictly between -1 and 1,
// so the root is always of a positive number.
Vec3 NewRazoze::GetPointToGround(int count, float maxDistance) {
  const Vec3 from = agentLocomotion->GetTransform()->GetPosition();
  Vec3 found;
  for (int i = 0; i < count; ++i) {
    const float y = (2.0f * static_cast<float>(i) + 1.0f) / static_cast<float>(count) - 1.0f;
    const float r = std::sqrt(1.0f - y * y);
    const float angle = static_cast<float>(i) * kGoldenAngle;
    const Vec3 direction(r * std::cos(angle), y, r * std::sin(angle));
    if (const RayHit hit = Physics::Raycast(Ray(from, direction), maxDistance, floorLayerMask)) {
      // The loop goes on after a hit, so a later, higher ray replaces what a lower one found.
      found = hit.point;
    }
  }
  Log::Info("NewRazoze's walker finds ground at ({}, {}, {})", found.x, found.y, found.z);
  return found;
}

// --- Holding and emotes ---

void NewRazoze::PickUpObject(Ref<VPObject> o) { RazozeCompanion::PickUpObject(*npcRef, *o); }

void NewRazoze::DropObject() { RazozeCompanion::DropObject(*npcRef); }

void NewRazoze::PlayEmote(NpcEmotion e, float time, bool fleeting) {
  RazozeCompanion::PlayEmote(*emotions, e, time, fleeting);
}

void NewRazoze::Spin() {
  if (const Ref<RigidBody> rb = physicsMovement->_rb) {
    rb->AddTorque(Vec3::Forward() * kSpinTorque, ForceKind::Impulse);
  }
  PlayEmote(NpcEmotion::Cheery, 2.0f, true);
}

void NewRazoze::TryInterruptWithBarkChance(const BarkInstancePtr& bark, float chance) {
  if (currentRazozeState != State::Idle || inQueueTalk) return;
  // A draw below `chance` lets the bark through: at 0.4, a draw of 0.39 plays it and 0.4 does not.
  // A chance of zero never plays it.
  if (Random::Value() >= chance) return;
  if (bark) bark->TryInterrupt(false, false, false);
}

void NewRazoze::OnGrabInitialize(IGrabber& newGrabber) {
  VPObjectBehavior::OnGrabInitialize(newGrabber);
  TryInterruptWithBarkChance(grabInstance, chanceOfRazozeReaction);
  OnGrabEvent.Raise();
  // With the follower left on, its pull would work against the hand that holds her.
  physicsMovement->SetEnabled(false);
}

void NewRazoze::OnGrabRelease(IGrabber& /*releasingGrabber*/) {
  const Ref<VPObject> self = GetBaseObjSafe();
  // One hand may let go while another still holds her; the follower then stays off.
  if (self && self->GetNumGrabbers() > 0) return;
  physicsMovement->SetEnabled(true);
  const Ref<RigidBody> rb = physicsMovement->_rb;
  // A release at 1 m/s or slower, or outside Idle, only puts her back under the follower's pull.
  if (rb && rb->GetVelocity().Length() > kThrowSpeed && currentRazozeState == State::Idle) {
    GlobalCoroutineContainer::AddThread(Throw(), this);
  }
  timeHeld = 0.0f;
}

void NewRazoze::TryDropMe(bool drop) {
  const Ref<VPObject> self = GetBaseObjSafe();
  bool shaking = false;
  if (!drop && self && !self->grabbers.empty() && self->grabbers.front()) {
    shaking = VPInput::GetVelocity(self->grabbers.front()->GetHandSide()).Length() > shakeTheshold;
  }
  // Each poke weighs as much as one unit of `timeHeld`. With the default threshold of 5, a
  // `timeHeld` of 3 and two pokes make 5 and she stays; 3.5 and two pokes make 5.5 and she is
  // dropped. A request or a shake of the first grabbing hand drops her whatever the sum.
  desireToLeave = timeHeld + static_cast<float>(timesPoked);
  if (!drop && !shaking && desireToLeave <= leaveThreshold) return;
  if (self) self->DropMe();
  physicsMovement->SetEnabled(true);
  timeHeld = 0.0f;
}

Routine NewRazoze::Throw() {
  // Comes before the switch to Animating, because the bark is refused outside Idle.
  TryInterruptWithBarkChance(throwInstance, chanceOfRazozeReaction);
  // Read before the ramp sets `_maxForce` to zero.
  movementForce = physicsMovement->_maxForce;
  // Animating also keeps OnGrabRelease from starting a second throw, whose ramp would take the
  // lowered strengths for the full ones.
  SwitchState(State::Animating);
  PlayEmote(NpcEmotion::Angry, 1.0f, true);
  // She tumbles freely, then regains her pull over one second.
  co_yield C_RampFollowerPullBack(physicsMovement, kThrowRecovery);
  physicsMovement->SetEnabled(true);
  SwitchState(State::Idle);
}

Routine NewRazoze::TalkingFromAnotherBark(Ref<VPBarkContainer> bark) {
  const BarkInstancePtr reminder = bark->MakeInstance();
  HoverNearPlayer();
  reminder->TryInterrupt(false, false, true);
  // From here until both waits below are over, CanStartSequence answers false.
  canCount = false;
  while (reminder->IsPlaying()) co_yield Wait::NextFrame();
  // The queue line is waited for only in Idle; leaving that state ends the wait even if the line
  // still plays.
  while (queuInstance && queuInstance->IsPlaying() && currentRazozeState == State::Idle) {
    co_yield Wait::NextFrame();
  }
  canCount = true;
}

}  // namespace vp
