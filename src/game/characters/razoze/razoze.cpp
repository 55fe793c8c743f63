/*
 * Runs the companion's behaviour around one state (idle, moving, sequence or animating) and two
 * targets, one to move to and one to face. The per-frame update picks those targets while she is
 * idle or in queue talk, and dialogue actions, sequences and routines set them too. State changes
 * go through SwitchState, which also adjusts whether she can be grabbed and informs the animator.
 * A sequence takes over through TryStartSequence and hands her back to idle through
 * HandleSequenceLeft. The flags inQueueTalk and canCount are shared between the barks, the
 * reminders and the frame update.
 */
#include "game/characters/razoze/razoze.h"

#include "engine/animation/animator.h"
#include "engine/base/log.h"
#include "engine/math/random.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "engine/ui/text.h"
#include "game/chapters/plaza/razoze_sequence.h"
#include "game/chapters/plaza/tutorial_controller.h"
#include "game/characters/razoze/razoze_companion.h"
#include "game/characters/razoze/razoze_emotion_manager.h"
#include "game/characters/razoze/razoze_wonder_points.h"
#include "game/core/components/contacts/data_body_collision_trigger.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/actions/lookupable_object.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/player/vp_player.h"
#include "game/npc/body/npc_hand.h"
#include "game/npc/body/vp_npc.h"
#include "game/npc/locomotion/npc_locomotion.h"
#include "game/objects/behaviors/move_with_physics.h"
#include "game/objects/object/vp_object.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/render/materials/vp_material_manager_extensions.h"
#include "game/shell/globals/vp_player_globals.h"

namespace vp {

namespace {

constexpr float kSpinTorque = 35.0f;     // impulse about world forward
constexpr float kRecoilDistance = 3.0f;  // metres

// Lets the error in HandleSequenceLeft print either sequence even when it is null, as
// activeSequence is when nothing runs.
std::string NameOrNull(const Ref<RazozeSequence>& sequence) {
  return sequence ? std::string(sequence->GetSceneObject()->GetName()) : "null";
}

}  // namespace

const VPCustomDialogueActionHandle Razoze::cda_SetStopQueue("Razoze_SetStopQueue",
                                                            "Conversation Stopping Point");
const VPCustomDialogueActionHandle Razoze::cda_Spin("Razoze_Spin",
                                                    "razoze spins in the air and smiles");
const VPCustomDialogueActionHandle Razoze::cda_LookPlayer("Razoze_LookPlayer",
                                                          "razoze looks at the player");
const VPCustomDialogueActionHandle Razoze::cda_LookTarget(
    "Razoze_LookTarget", "razoze looks at a registered object parameter",
    StringCdaArg("Look Target"));
const VPCustomDialogueActionHandle Razoze::cda_MoveTarget(
    "Razoze_MoveTarget", "razoze moves to a registered object parameter",
    StringCdaArg("Destination"));
const VPCustomDialogueActionHandle Razoze::cda_HoverNearPlayer(
    "Razoze_HoverNearPlayer", "razoze moves to hover near the player");

VP_DESCRIBE(Razoze, VPObjectBehavior) {
  VP_FIELDS(razozeColHanddle, pendBody, controller, state, rotationForce, movementForce,
            closeEnough, desiredDistFromplayer, maxDistanceFromPlayer, rotationSpeed,
            animationDelay, layerMask, shakeTheshold, leaveThreshold, chanceOfRazozeReaction,
            playerGrabBark, playerPokeBark, playerThrowBark, queueBark, secondsHU, dialogue, text,
            emotions, gooRenderer, playerBody, a, face, bodyTransform, hoverTarget,
            dummyMovementTarget, dummyRotationTarget, razozeAgenthelper, followAgent,
            movementScript, npcRef, _POI, poiTriggers, testingFollowSpeed, OnGrabEvent,
            isPostSurvey);
  VP_OPERATIONS(SetState, LeaveWaypoint, LookAtPlayer, HoverNearPlayer, GoToAgent, GoFreeMove,
                TeleportPlayer, DropObject, Spin, Recoil, Ragdoll, EyeWasPoked);
  VP_READOUT("canCount", self.canCount);
  VP_READOUT("inQueueTalk", self.inQueueTalk);
}

// --- Life cycle ---

void Razoze::WhenWoken() { instance = this; }

void Razoze::WhenStarted() {
  SubscribeDialogueActions();
  SetMovementTarget(hoverTarget);
  // The scene's value of `playerTransform`, before it is replaced by the player's root below.
  rotationTarget = playerTransform;
  if (gooRenderer) {
    gooMatInst = VPMaterialManagerExtensions::AssignMaterialInstance(gooRenderer);
    gooMatInst->SetFloat("_WorldScaleModifier", 1.0f);
  }
  if (VPPlayerGlobals::I) playerTransform = VPPlayerGlobals::I->playerRoot;
  // Each bark container is optional. An unset one leaves its instance null, which
  // TryInterruptWithBarkChance and TalkingFromAnotherBark both check for.
  if (queueBark) queuInstance = queueBark->MakeInstance();
  if (playerGrabBark) grabInstance = playerGrabBark->MakeInstance();
  if (playerPokeBark) pokeInstance = playerPokeBark->MakeInstance();
  if (playerThrowBark) throwInstance = playerThrowBark->MakeInstance();
  // A stopping point in her own dialogue ends the queue talk flag before the line itself is over,
  // so an idle Razoze may roam around the player again from then on.
  dgSubscriptions.AddSubscription(cda_SetStopQueue, dialogue, false,
                                  [this](const VPDialogueAction&) { inQueueTalk = false; });
  // Starts full, so the first queue talk has to wait the whole interval too.
  queueCounter = secondsHU;
  ogDummyParent = dummyMovementTarget->GetParent();
  // Without a _POI parent the list keeps the value it already has.
  pointsToGo = _POI ? _POI->FindAllInChildren<RazozeWonderPoints>() : pointsToGo;
}

// Hooks the five movement and look actions to the VPNpc on the same object. Without one, an error
// is logged and only the stopping point, subscribed separately in WhenStarted, is still heard.
void Razoze::SubscribeDialogueActions() {
  const Ref<VPNpc> npc = FindComponent<VPNpc>();
  if (!npc) {
    Log::Error("Razoze on {} has no VPNpc beside her: her dialogue actions are not heard",
               GetSceneObject()->GetName());
    return;
  }
  // The group is the NPC's, which may outlive this component: each callback holds her weakly.
  DgActionSubscriptionGroup& group = npc->dgSubscriptions;
  const Ref<Razoze> self = this;
  group.AddGlobalSubscription(cda_Spin, false, [self](const VPDialogueAction&) {
    if (self) self->Spin();
  });
  group.AddGlobalSubscription(cda_LookPlayer, false, [self](const VPDialogueAction&) {
    if (self) self->LookAtPlayer();
  });
  group.AddGlobalSubscription(cda_HoverNearPlayer, false, [self](const VPDialogueAction&) {
    if (self) self->HoverNearPlayer();
  });
  group.AddGlobalSubscription(cda_LookTarget, false, [self](const VPDialogueAction& action) {
    Ref<LookupableObject> found;
    // Index 0 is the action's single string argument. If no registered object matches, she keeps
    // looking where she did.
    if (self && LookupableObject::GetFromDgAction(action, 0, found)) {
      self->rotationTarget = found->GetTransform();
    }
  });
  group.AddGlobalSubscription(cda_MoveTarget, false, [self](const VPDialogueAction& action) {
    Ref<LookupableObject> found;
    if (self && LookupableObject::GetFromDgAction(action, 0, found)) {
      self->GoToTransform(found->GetTransform());
    }
  });
}

void Razoze::WhenDestroyed() {
  dgSubscriptions.UnsubscribeAll();
  // Cleared only if it still points here: a Razoze woken later has replaced it, and destroying the
  // older one must not wipe out the newer.
  if (instance == this) instance = nullptr;
}

void Razoze::EveryFrame() {
  // Until this flag is set nothing below runs: no hovering, no following, no held time and no
  // queue talk.
  if (!isPostSurvey) return;
  const float dt = Time::Delta();
  razozeColHanddle->SetPosition(pendBody->GetPosition());
  const Ref<VPObject> self = GetBaseObjSafe();
  const bool held = self && self->GetNumGrabbers() > 0;
  if (held) {
    timeHeld += dt;
    TryDropMe(false);
  }
  // Refreshed before the idle decisions below, so they work with this frame's player position.
  UpdatePlayerCopy();
  if (!lookingAround) UpdateTransforms();
  if (state == State::idle) {
    if (held) {
      rotationTarget = GetCameraTransform();
    } else {
      // Following a player who has moved away takes precedence over roaming, and roaming waits
      // until a queue line has reached its stopping point.
      if (ShouldFollowPlayer()) {
        FollowPlayerNowInPOI();
      } else if (!inQueueTalk) {
        RandomAroundPlayer();
      }
      QueuePlaying();
    }
  } else if (inQueueTalk && !ShouldFollowPlayer()) {
    SetMovementTarget(hoverTarget);
    rotationTarget = GetCameraTransform();
  }
  if (IsTransformFree()) AnimatingRazozeFloat();
  animationTimer -= dt;
  DropFromPlayerHands();
}

void Razoze::DropFromPlayerHands() {
  const Ref<VPObject> held = GetGrabbedObject();
  // She lets go as soon as the player takes hold of what she carries. A non-null held object
  // already proves that npcRef and hand 0 exist.
  if (held && held->IsGrabbedByPlayer()) npcRef->hands.at(0)->Drop(true);
}

// --- Properties ---

bool Razoze::IsTalking() const { return dialogue->IsPlaying(); }

Ref<Transform> Razoze::GetCameraTransform() const {
  return VPCameraAccess::Get().GetMainCameraTransform();
}

// False while she is held or a routine such as Look is turning her, so the float animation does
// not fight the hand or the turn. Having no VPObject counts as not being held.
bool Razoze::IsTransformFree() const {
  const Ref<VPObject> self = baseObj ? baseObj : FindComponent<VPObject>();
  return !(self && self->GetNumGrabbers() > 0) && !animating;
}

// Looks at hand 0 alone; a missing NPC, an empty hand list and an unset hand all read as holding
// nothing.
Ref<VPObject> Razoze::GetGrabbedObject() const {
  if (!npcRef || npcRef->hands.empty() || !npcRef->hands[0]) return nullptr;
  return npcRef->hands[0]->GetGrabbedObject();
}

// Not normalized: the length is the distance to the camera, which TeleportPlayer relies on.
Vec3 Razoze::GetDirToPlayer() const {
  return GetCameraTransform()->GetPosition() - GetTransform()->GetPosition();
}

Vec3 Razoze::GetDirToplayerBody() const {
  return playerBody->GetPosition() - GetTransform()->GetPosition();
}

Vec3 Razoze::GetToMoveTarget() const {
  return movementTarget->GetPosition() - GetTransform()->GetPosition();
}

// --- State ---

void Razoze::SwitchState(State s) {
  Log::Info("razoze state is: {}", EnumName(s));
  const Ref<VPObject> self = GetBaseObjSafe();
  // Undone before the switch below, so the new state has the last word: going from moving to
  // animating still ends with her ungrabbable.
  if (state == State::moving && self) self->ungrabbable = false;
  switch (s) {
    case State::idle:
      if (self) self->ungrabbable = false;
      break;
    case State::moving:
      // Released from the player's hand before the move begins and before she becomes ungrabbable.
      if (self && self->GetNumGrabbers() > 0) TryDropMe(true);
      movementScript->SetEnabled(true);
      if (self) self->ungrabbable = true;
      // The direction is taken once, now, so movementTarget must already be set. Look turns the
      // movement script off again for the length of the turn, then back on.
      GlobalCoroutineContainer::AddThread(Look(GetToMoveTarget()), this);
      break;
    case State::sequence:
      // A sequence may start while she is far off; beyond maxDistanceFromPlayer she jumps to the
      // hover point instead of travelling there.
      if (playerTransform && Distance(GetTransform()->GetPosition(),
                                      playerTransform->GetPosition()) > maxDistanceFromPlayer) {
        Teleport(hoverTarget->GetPosition());
      }
      break;
    case State::animating:
      if (self) self->ungrabbable = true;
      break;
  }
  // Assigned after the switch, since the test at the top needs the state she is leaving.
  state = s;
  // The animator receives the enum's numeric value, so reordering the states changes what it
  // reacts to.
  if (a) a->SetInt("state", static_cast<int>(s));
  if (text) text->SetText(EnumName(s));
}

void Razoze::SetState(int i) {
  // Guards the cast from a plain number: 3 is the last state, while 4 or -1 is logged and leaves
  // her state as it was.
  if (i < 0 || i > static_cast<int>(State::animating)) {
    Log::Error("Razoze.SetState: {} names no state (0 to 3)", i);
    return;
  }
  SwitchState(static_cast<State>(i));
}

// --- Sequences ---

void Razoze::TryStartSequence(Ref<RazozeSequence> s, bool force) {
  using PlaybackState = VPScriptedSequence::PlaybackState;
  const PlaybackState st = s->playbackState;
  // A sequence that is running, has succeeded or was aborted is not started again, and her state
  // is left alone.
  if (st == PlaybackState::Playing || st == PlaybackState::FinishedSuccess ||
      st == PlaybackState::Aborted) {
    return;
  }
  SwitchState(State::sequence);
  // Every caller forces; a start without force only switches her state.
  if (!force) return;
  if (activeSequence == s) return;
  // The old sequence leaves while it is still the active one, because HandleSequenceLeft rejects
  // any other. That handler also puts her in idle, which is why the sequence state is set again
  // below.
  if (activeSequence) activeSequence->TryLeaveSequence();
  activeSequence = s;
  SwitchState(State::sequence);
  s->ExecutePlaySequence();
}

void Razoze::HandleSequenceLeft(Ref<RazozeSequence> left) {
  if (left != activeSequence) {
    Log::Error("Trying to HandleSequenceLeft sequence {}, but it's not the active sequence ({})",
               NameOrNull(left), NameOrNull(activeSequence));
    return;
  }
  // Both the current line and the queued ones are dropped, so nothing from the finished sequence
  // is spoken once she is idle.
  dialogue->StopCurrent();
  dialogue->StopAndRemoveAllDialogueFromQueue();
  activeSequence = nullptr;
  SwitchState(State::idle);
}

// A null target means whichever sequence is active, as LeaveWaypoint uses it; a named one is
// aborted only if it is the active one. The active sequence is not cleared here, that is
// HandleSequenceLeft's part.
void Razoze::AbortActiveSequence(Ref<RazozeSequence> abortTarget) {
  if (!activeSequence) return;
  if (abortTarget && abortTarget != activeSequence) return;
  activeSequence->AbortSequence();
}

void Razoze::LeaveWaypoint() { AbortActiveSequence(nullptr); }

// --- Looking and moving ---

void Razoze::LookAtPlayer() { rotationTarget = GetCameraTransform(); }

// The dummy is shared, so a later call moves the point for whoever still looks at it.
// LookAtPlayer, in contrast, hands over a live transform that she keeps tracking.
void Razoze::LookAtPoint(Vec3 v) {
  dummyRotationTarget->SetPosition(v);
  rotationTarget = dummyRotationTarget;
}

void Razoze::SetLookTarget(Ref<Transform> t) { rotationTarget = t; }

// Keeps the field and the movement script's copy equal. GetToMoveTarget reads the first and
// CloseEnoughToTarget the second, so setting just one would make them disagree.
void Razoze::SetMovementTarget(Ref<Transform> t) {
  movementTarget = t;
  movementScript->_target = t;
}

void Razoze::HoverNearPlayer() { SetMovementTarget(hoverTarget); }

// Sets the goal and tells whether she is already within closeEnough of it; it does not wait.
// Callers poll it each frame, as BringObjectToPlayer does.
bool Razoze::GoToPoint(Vec3 v) {
  SetMovementTarget(dummyMovementTarget);
  dummyMovementTarget->SetPosition(v);
  return Distance(GetTransform()->GetPosition(), v) < closeEnough;
}

bool Razoze::GoToTransform(Ref<Transform> t) {
  if (movementTarget) movementTarget->SetPosition(t->GetPosition());
  SetMovementTarget(t);
  return Distance(GetTransform()->GetPosition(), t->GetPosition()) < closeEnough;
}

void Razoze::GoToAgent() { SetMovementTarget(followAgent); }

void Razoze::GoFreeMove() { SetMovementTarget(dummyMovementTarget); }

bool Razoze::CloseEnoughToTarget(float dist) {
  const Ref<Transform> target = movementScript->_target;
  // No target counts as not having arrived, so a loop that waits on this keeps waiting until one
  // is set.
  if (!target) return false;
  // Compares squares to avoid a root: with a dist of 0.5, a squared distance of 0.2 is close
  // enough and 0.3 is not.
  return DistanceSquared(target->GetPosition(), GetTransform()->GetPosition()) < dist * dist;
}

void Razoze::Teleport(Vec3 v) {
  GetTransform()->SetPosition(v);
  if (const Ref<RigidBody> rb = movementScript->_rb) {
    rb->SetPosition(v);
    // Without this she would arrive still carrying the speed she had before the jump.
    rb->SetVelocity(Vec3());
  }
}

void Razoze::TeleportPlayer() {
  const Vec3 toPlayer = GetDirToPlayer();
  // Keeps the player on the line between the two, but at a bounded distance. With
  // desiredDistFromplayer at 2, a player 6 m away lands at 2 m and one 0.5 m away at 1 m.
  const float length = Math::Clamp(toPlayer.Length(), 1.0f, desiredDistFromplayer);
  const Vec3 position = GetTransform()->GetPosition() + toPlayer.Normalized() * length;
  // Negated so that the player ends up facing her.
  const Quat facing = Quat::LookRotation(-toPlayer, Vec3::Up());
  VPPlayerGlobals::I->player->SetPlayerTransform(position, facing, true, false);
}

void Razoze::PickUpObject(Ref<VPObject> o) { RazozeCompanion::PickUpObject(*npcRef, *o); }

void Razoze::DropObject() { RazozeCompanion::DropObject(*npcRef); }

void Razoze::PlayEmote(NpcEmotion e, float time, bool fleeting) {
  RazozeCompanion::PlayEmote(*emotions, e, time, fleeting);
}

void Razoze::Spin() {
  // Without a rigid body she does not turn, but the smile and the animator trigger still play.
  if (const Ref<RigidBody> rb = movementScript->_rb) {
    rb->AddTorque(Vec3::Forward() * kSpinTorque, ForceKind::Impulse);
  }
  PlayEmote(NpcEmotion::Cheery, 2.0f, true);
  if (a) a->SetTrigger("spin");
}

void Razoze::Recoil() {
  GlobalCoroutineContainer::AddThread(ChangeDesiredDistance(kRecoilDistance), this);
}

void Razoze::Ragdoll() {
  PlayEmote(NpcEmotion::Sad, 1.0f, true);
  // With the script off, nothing steers her against gravity. Entering the moving state or a
  // finishing Look turns the script back on.
  movementScript->SetEnabled(false);
  if (const Ref<RigidBody> rb = movementScript->_rb) rb->SetUseGravity(true);
}

// Turns the face towards a fixed direction in about a third of a second: t grows by 3 per second,
// or 0.05 per frame at 60 frames a second.
Routine Razoze::Look(Vec3 dir) {
  const Quat target = Quat::LookRotation(dir, Vec3::Up());
  const Quat start = face->GetRotation();
  // Makes IsTransformFree false, which pauses the float animation; the script and the velocity are
  // stopped as well, so she turns on the spot.
  animating = true;
  movementScript->SetEnabled(false);
  if (const Ref<RigidBody> rb = movementScript->_rb) rb->SetVelocity(Vec3());
  for (float t = 0.0f; t < 1.0f; t += 3.0f * Time::Delta()) {
    face->SetRotation(Slerp(start, target, t));
    co_yield Wait::NextFrame();
  }
  animating = false;
  movementScript->SetEnabled(true);
}

// Holds the changed distance for 2 s, then restores the saved one. She stays ungrabbable for 1 s
// more, 3 s in total, while she comes back.
Routine Razoze::ChangeDesiredDistance(float d) {
  const Ref<VPObject> self = GetBaseObjSafe();
  if (self) self->ungrabbable = true;
  const float saved = desiredDistFromplayer;
  desiredDistFromplayer = d;
  co_yield Wait::Seconds(2.0f);
  desiredDistFromplayer = saved;
  co_yield Wait::Seconds(1.0f);
  if (self) self->ungrabbable = false;
}

// --- Fetching and reminders ---

void Razoze::TryInterruptWithBarkChance(const BarkInstancePtr& bark, float chance) {
  // Chance barks give way to sequences and queue talk; they are dropped, not postponed.
  if (state == State::sequence || inQueueTalk) return;
  // With a chance of 0.25 a roll of 0.1 speaks and 0.6 does not; a chance of 0 never speaks.
  if (Random::Value() >= chance) return;
  if (bark) bark->TryInterrupt(false, false, false);
}

Routine Razoze::TalkingFromAnotherBark(Ref<VPBarkContainer> bark) {
  const BarkInstancePtr reminder = bark->MakeInstance();
  // The controller's Razoze turns to the player when there is a controller, otherwise this one
  // does; canCount below is always this object's own.
  const Ref<Razoze> razoze = controller ? controller->razoze : Ref<Razoze>(this);
  razoze->LookAtPlayer();
  razoze->HoverNearPlayer();
  // Removed once it has ended, so that the reminder is not kept for later.
  reminder->TryInterrupt(false, false, true);
  canCount = false;
  while (reminder->IsPlaying()) co_yield Wait::NextFrame();
  // After the reminder it also waits for a queue line still playing, but only while she is idle; a
  // change of state ends the wait.
  while (queuInstance && queuInstance->IsPlaying() && state == State::idle) {
    co_yield Wait::NextFrame();
  }
  canCount = true;
}

Routine Razoze::BringObjectToPlayer(Ref<VPObject> o) {
  const Ref<Transform> objectTransform = o->GetTransform();
  if (movementTarget) movementTarget->SetPosition(objectTransform->GetPosition());
  rotationTarget = objectTransform;
  while (!GoToPoint(objectTransform->GetPosition())) co_yield Wait::NextFrame();
  // The loop above hands over the object's position anew each frame, so she reaches it even if it
  // moves on the way.
  PickUpObject(o);
  LookAtPlayer();
  // Offers the object for up to 5 s or until the player takes it. The hover target is set every
  // frame, so another target given meanwhile does not lead her away.
  for (float timer = 0.0f; !o->IsGrabbedByPlayer() && timer < 5.0f; timer += Time::Delta()) {
    HoverNearPlayer();
    co_yield Wait::NextFrame();
  }
  // Runs in both cases: her hand opens once the player has the object, and also when nobody took
  // it in time.
  DropObject();
}

}  // namespace vp
