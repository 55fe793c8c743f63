/*
 * Runs the bartender as an idle swing that operations interrupt: looking, hyping, tucking away,
 * and making items to place or hand over. Dialogue actions, the idle timer and direct calls lead
 * to the same operations, which return early while `usedByTimeline` is set. An operation stops the
 * current work, then starts either a single arm move in `actionCoroutine` or a sequence in
 * `operationCoroutine`, whose moves again go through `actionCoroutine`. The carrying sequences end
 * in a look at the player or in a return to idle. A timeline has a routine of its own, which takes
 * the arm away from the rest.
 */
#include "game/characters/bar/vude_npc.h"

#include "engine/animation/animator.h"
#include "engine/base/log.h"
#include "engine/math/random.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/prelude.h"
#include "game/audio/audio_source_loudness.h"
#include "game/characters/bar/vude_arm_manager.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/actions/cda_arg.h"
#include "game/dialogue/actions/lookupable_object.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/player/vp_player.h"
#include "game/npc/body/npc_hand.h"
#include "game/objects/grabbing/grabber.h"
#include "game/objects/object/vp_object.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/story/sequences/timeline_controller.h"

namespace vp {

namespace {

constexpr float kLookSpeed = 2.0f;       // metres per second of a look
constexpr float kIdleTurnSpeed = 90.0f;  // degrees per second back to the idle pose
constexpr float kPlaceSpeed = 1.0f;      // metres per second carrying an item onto the bar
constexpr float kHandOverSpeed = 2.0f;   // metres per second, handing over or placing on request
constexpr float kHandOverWait = 5.0f;    // seconds that she holds an item out
constexpr float kHypeDuration = 10.0f;   // seconds
constexpr float kHypeSpeed = 300.0f;     // degrees per second at the most
constexpr float kTuckDuration = 3.0f;    // seconds
constexpr float kMouthOpen = 100.0f;     // the claw's blend shape, fully open
constexpr float kTimelineLeadIn = 1.1f;  // seconds for the animations that lead into a timeline

}  // namespace

const VPCustomDialogueActionHandle VudeNPC::tna_LookAtPlayer(
    "Vude_LookPlayer", "Vude looks at and follows the player");
const VPCustomDialogueActionHandle VudeNPC::tna_LookAtObject(
    "Vude_LookObject", "Vude looks at and follows a lookupable object",
    StringCdaArg("Look Target"));
const VPCustomDialogueActionHandle VudeNPC::tna_SetIdle(
    "Vude_SetIdle", "Vude rotates in towards the center of the bar and idles");
const VPCustomDialogueActionHandle VudeNPC::tna_GivePlayerSnack(
    "Vude_GivePlayerSnack", "Vude gives the player a random snack");
const VPCustomDialogueActionHandle VudeNPC::tna_GivePlayerDrink(
    "Vude_GivePlayerDrink", "Vude gives the player a random drink");
const VPCustomDialogueActionHandle VudeNPC::tna_MakeRandomItem(
    "Vude_MakeRandomItem", "Vude makes and places a random item");
const VPCustomDialogueActionHandle VudeNPC::tna_DoHype(
    "Vude_DoHype", "Vude rotates around the center of the bar, extremely excited",
    BoolCdaArg("Idle afterwards"));
const VPCustomDialogueActionHandle VudeNPC::tna_TuckAway("Vude_TuckAway",
                                                         "Vude tucks away into the ceiling");

VP_DESCRIBE(VudeNPC, VPNpc) {
  VP_FIELDS(vudeArmManager, clawRenderer, loudness, propsRoot, sequenceIdlePosition, vudeAnimator,
            skellyAnimator, shouldServeConcessions, forceNonIdleWhileInConversation,
            allPosibleDrinksAndSnacks, allPosibleDrinks, allPosibleSnacks, serveDrinkHeight,
            serveDrinkRadius, makeDrinkHeight, makeDrinkRadius, idleRotateRange,
            idleRotationCycleRange, idleTimerPerCycle, mouthMultiplier, introTimeline, endTimeline);
  VP_OPERATIONS(SetIdle, LookAtPlayer, StopIdle, DoHype, TuckAway, MakeAndPlaceRandomItem,
                GiveRandomSnackToPlayer, GiveRandomDrinkToPlayer, TimelineComeplete,
                TransitionToTimeline);
  VP_READOUT("idling", self.idling);
  VP_READOUT("usedByTimeline", self.usedByTimeline);
  VP_READOUT("rotationCycles", self.rotationCycles);
}

// --- Life cycle ---

void VudeNPC::WhenStarted() {
  // Kept inactive until `StartTinasTimeline` switches it on for the ending.
  if (endTimeline) endTimeline->GetSceneObject()->SetActive(false);
  VPNpc::WhenStarted();
  const auto subscribe = [this](const VPCustomDialogueActionHandle& handle,
                                DialogueActionCallback callback) {
    // Ties the handler to this character's own dialogue source and keeps the subscription in
    // `dgSubscriptions`.
    dgSubscriptions.AddSubscription(handle, dialogueSource, false, std::move(callback));
  };
  subscribe(tna_LookAtPlayer, [this](const VPDialogueAction&) { LookAtPlayer(); });
  subscribe(tna_LookAtObject,
            [this](const VPDialogueAction& action) { AssignLookTargetFromDialogueAction(action); });
  subscribe(tna_SetIdle, [this](const VPDialogueAction&) { SetIdle(); });
  subscribe(tna_GivePlayerSnack, [this](const VPDialogueAction&) { GiveRandomSnackToPlayer(); });
  // As the lines were written: the "make an item" action hands the player a drink, and the drink
  // action has no handler.
  subscribe(tna_MakeRandomItem, [this](const VPDialogueAction&) { GiveRandomDrinkToPlayer(); });
  // `bool1` carries the action's "Idle afterwards" argument.
  subscribe(tna_DoHype, [this](const VPDialogueAction& action) { DoHype(action.bool1); });
  subscribe(tna_TuckAway, [this](const VPDialogueAction&) { TuckAway(); });
  SetIdle();
}

void VudeNPC::EveryFrame() {
  // Comes before the timeline check, so the mouth also follows speech while a timeline has the
  // arm.
  MoveMouth();
  if (usedByTimeline) return;
  const Ref<VPObject> held = hands.empty() ? nullptr : hands.front()->GetGrabbedObject();
  // Once the player has taken hold of the item, the claw lets go, so the two do not hold it
  // together.
  if (held && held->IsGrabbedByPlayer()) hands.front()->Drop(true);
  if (idling) IdleStep();
  const bool inBeat = IsInConversationBeat();
  if (forceNonIdleWhileInConversation) {
    // Acts on the change and not on the state: the frame on which a beat ends sends her back to
    // idle, and the frame on which one begins stops the swing. Doing this on each frame would
    // restart the idle sequence over and over.
    if (inConversationBeatLastFrame && !inBeat) SetIdle();
    if (!inConversationBeatLastFrame && inBeat) idling = false;
  }
  inConversationBeatLastFrame = inBeat;
}

void VudeNPC::MoveMouth() {
  if (!dialogueSource || !dialogueSource->IsPlaying() || !loudness || !clawRenderer) return;
  // Scales loudness to a weight from 0 to 100. A loudness of 0.2 with a multiplier of 3 gives 60,
  // and a product above 1 stays at 100.
  const float opening =
      Math::Clamp(Math::Lerp(0.0f, kMouthOpen, loudness->GetFilteredLoudness() * mouthMultiplier),
                  0.0f, kMouthOpen);
  // The mouth is the claw itself, so its shape is left alone while it holds an item.
  if (hands.empty() || !hands.front()->GetGrabbedObject()) {
    clawRenderer->SetBlendShapeWeight(0, opening);
  }
}

bool VudeNPC::IsInConversationBeat() const {
  return dialogueSource && static_cast<bool>(dialogueSource->conversationBeatOwner);
}

// --- Current action ---

void VudeNPC::StopAction() {
  // The sequence is stopped before its current move, so it cannot go on to a next step once that
  // move is cut off.
  operationCoroutine.StopIfActive();
  actionCoroutine.StopIfActive();
}

// For an operation that is one arm move. Operations with several steps are started as
// `operationCoroutine` instead.
void VudeNPC::StartAction(Routine routine) {
  StopAction();
  actionCoroutine = GlobalCoroutineContainer::AddThread(std::move(routine), this);
}

RoutineHandle VudeNPC::RunStep(Routine step) {
  // Recording the move here lets `StopAction` reach it while a sequence waits on the returned
  // handle. It does not call `StopAction` itself, because that would stop the very sequence that
  // asked for the step.
  actionCoroutine = GlobalCoroutineContainer::AddThread(std::move(step), this);
  return actionCoroutine;
}

// --- Operations ---

void VudeNPC::SetIdle() {
  if (usedByTimeline) return;
  StopAction();
  // Its first step still sees the previous action as current, and stops it.
  operationCoroutine = GlobalCoroutineContainer::AddThread(GoToIdle(1.0f), this);
}

void VudeNPC::LookAtPlayer() {
  if (usedByTimeline) return;
  // The true marks the target as a head, so the claw keeps a distance in front of it instead of
  // going to its position.
  SetLookTarget(VPCameraAccess::Get().GetDataBodyHeadTransform(), true);
}

void VudeNPC::SetLookTarget(Ref<Transform> pTargetTransform, bool trackTargetHead) {
  if (usedByTimeline) return;
  rotationCycles = 0;
  // Ends the swing; otherwise `IdleStep` would keep turning the base against the look.
  idling = false;
  StartAction(vudeArmManager->RotateTowardsLookAt(VPSpatialTarget(pTargetTransform), kLookSpeed,
                                                  trackTargetHead));
}

void VudeNPC::AssignLookTargetFromDialogueAction(const VPDialogueAction& action) {
  if (usedByTimeline) return;
  Ref<LookupableObject> found;
  // With no object found, whatever she is doing goes on undisturbed.
  if (!LookupableObject::GetFromDgAction(action, 0, found, false)) return;
  SetLookTarget(found->GetTransform(), false);
}

void VudeNPC::DoHype(bool idleAfter) {
  if (usedByTimeline) return;
  // An item in the claw is let go before the spin starts.
  if (!hands.empty()) hands.front()->Drop(true);
  idling = false;
  // Hype followed by idling has two steps and needs a sequence. Without idling it is a single
  // move, and she stays at the pose it ends in.
  if (idleAfter) {
    StopAction();
    operationCoroutine = GlobalCoroutineContainer::AddThread(C_DoHypeAndThenIdle(), this);
  } else {
    StartAction(vudeArmManager->DoHypeRoutine(kHypeDuration, kHypeSpeed));
  }
}

void VudeNPC::TuckAway() {
  if (usedByTimeline) return;
  idling = false;
  // This move does not finish by itself. It holds its place as the current action until another
  // operation stops it.
  StartAction(vudeArmManager->TuckAwayRoutine(kTuckDuration));
}

void VudeNPC::MakeAndPlaceRandomItem() {
  if (usedByTimeline) return;
  const Ref<VPObject> item = MakeRandomItem(allPosibleDrinksAndSnacks);
  // Made and checked before `StopAction`, so an empty list does not interrupt the current action.
  if (!item) return;
  StopAction();
  operationCoroutine = GlobalCoroutineContainer::AddThread(
      GrabAndBringTo(item, GetRandomItemPlaceLocation(), kPlaceSpeed), this);
}

void VudeNPC::GiveRandomSnackToPlayer() { HandTo(allPosibleSnacks); }

void VudeNPC::GiveRandomDrinkToPlayer() { HandTo(allPosibleDrinks); }

void VudeNPC::HandTo(const std::vector<Ref<VPObject>>& templates) {
  if (usedByTimeline) return;
  const Ref<VPObject> item = MakeRandomItem(templates);
  if (!item) return;
  const Ref<VPPlayer> player = VPPlayerGlobals::I ? VPPlayerGlobals::I->player : nullptr;
  // Without a data hand there is nobody to hand it to: the item stays where it was made.
  if (!player || player->AllDataHands.empty() || !player->AllDataHands.front()) return;
  // A target and not a fixed position, so the arm can follow the hand while it holds the item out.
  const VPSpatialTarget hand(player->AllDataHands.front()->GetMb());
  StopAction();
  operationCoroutine = GlobalCoroutineContainer::AddThread(
      GrabAndWaitForPlayerGrab(item, hand, kHandOverSpeed), this);
}

void VudeNPC::MakeAndMoveItemToLocation(Ref<VPObject> objectToMake, Vec3 placedLocation) {
  if (usedByTimeline) return;
  const Ref<VPObject> item = MakeItem(objectToMake);
  StopAction();
  operationCoroutine = GlobalCoroutineContainer::AddThread(
      GrabAndBringTo(item, placedLocation, kHandOverSpeed), this);
}

Routine VudeNPC::WaitForMakeAndMoveItemToLocation(Ref<VPObject> objectToMake, Vec3 placedLocation) {
  const Ref<VPObject> item = MakeItem(objectToMake);
  StopAction();
  operationCoroutine = GlobalCoroutineContainer::AddThread(
      GrabAndBringTo(item, placedLocation, kHandOverSpeed), this);
  // Lets a caller wait for the whole sequence, including the look or the return to idle that
  // closes it.
  co_yield operationCoroutine;
}

// --- Items ---

Ref<VPObject> VudeNPC::MakeRandomItem(const std::vector<Ref<VPObject>>& templates) {
  // Returns null for an empty list, so callers have to test the result.
  if (templates.empty()) {
    Log::Error("{}: an item list of Vude is empty, so she makes nothing",
               GetSceneObject()->GetName());
    return nullptr;
  }
  return MakeItem(templates.at(Random::Index(templates.size())));
}

Ref<VPObject> VudeNPC::MakeItem(Ref<VPObject> objectTemplate) {
  // The copy appears at a random point of the making circle with the template's own rotation,
  // under `propsRoot`.
  const Ref<VPObject> item = Instantiate(objectTemplate, GetRandomItemMakeLocation(),
                                         objectTemplate->GetTransform()->GetRotation(), propsRoot);
  // Making an item also ends the swing. `IdleStep` relies on this: it would otherwise run on while
  // the item is being fetched.
  idling = false;
  return item;
}

Vec3 VudeNPC::RandomOnCircle(float radius, float height) const {
  const float angle = Random::Range(0.0f, 2.0f * Math::kPi);
  // The point lies on the circle's edge, not inside it, and a positive height means below her.
  // Radius 1, height 0.5 and angle 0 give an offset of (1, -0.5, 0).
  const Vec3 offset(std::cos(angle) * radius, -height, std::sin(angle) * radius);
  return GetTransform()->GetPosition() + offset;
}

Vec3 VudeNPC::GetRandomItemMakeLocation() const {
  return RandomOnCircle(makeDrinkRadius, makeDrinkHeight);
}

Vec3 VudeNPC::GetRandomItemPlaceLocation() const {
  return RandomOnCircle(serveDrinkRadius, serveDrinkHeight);
}

// --- Idle swing ---

void VudeNPC::ConfigureIdleState() {
  rotationCycles = 0;
  idling = true;
  rotationTimer = 0.0f;
  PickIdleSwing();
  targetRotationTimer = Random::Range(idleTimerPerCycle.x, idleTimerPerCycle.y);
  // The cast drops the fraction, so a draw of 3.9 allows 3 cycles.
  maxRotationCycles =
      static_cast<int>(Random::Range(idleRotationCycleRange.x, idleRotationCycleRange.y));
}

void VudeNPC::PickIdleSwing() {
  const float angle = Random::Range(idleRotateRange.x, idleRotateRange.y);
  const float sign = Random::Value() < 0.5f ? -1.0f : 1.0f;
  const Quat turn = Quat::AngleAxis(sign * angle, Vec3::Up());
  const Vec3 forward = -(turn * vudeArmManager->rotationBaseRoot->GetForward());
  // World down serves as up, because she hangs upside down.
  idleTargetRotation = Quat::LookRotation(forward, Vec3::Down());
}

void VudeNPC::IdleStep() {
  const float dt = Time::Delta();
  rotationTimer += dt;
  VudeArmManager& arm = *vudeArmManager;
  if (rotationTimer <= targetRotationTimer) {
    // Closes a fraction of the remaining angle per frame, so a swing starts fast and slows as it
    // nears its target.
    arm.rotationBaseRoot->SetRotation(
        Slerp(arm.rotationBaseRoot->GetRotation(), idleTargetRotation, dt));
    // Keeps the goal at the claw, so the arm turns with the base and is not held back by an old
    // goal.
    arm.ikTarget->SetPosition(arm.clawTransform->GetPosition());
    return;
  }
  ++rotationCycles;
  // The count goes up when a swing's time runs out. With a maximum of 2 the third expiry passes
  // the limit, so three swings come before an item is served.
  if (rotationCycles > maxRotationCycles) {
    if (shouldServeConcessions) {
      // The item sequence ends in `GoToIdle` outside a conversation beat, and that sets up a new
      // round of swings.
      MakeAndPlaceRandomItem();
    } else {
      rotationCycles = 0;
    }
    return;
  }
  rotationTimer = 0.0f;
  PickIdleSwing();
  targetRotationTimer = Random::Range(idleTimerPerCycle.x, idleTimerPerCycle.y);
}

// --- Routines ---

Routine VudeNPC::GoToIdle(float speed) {
  if (usedByTimeline) co_return;
  // Stops the move alone and not `operationCoroutine`, since this routine may itself be that
  // sequence or a part of it.
  actionCoroutine.StopIfActive();
  co_yield RunStep(vudeArmManager->RotateToIdle(kIdleTurnSpeed));
  // Asked after the turn, as a beat may have begun meanwhile. If swinging is barred during a beat,
  // she reaches for `sequenceIdlePosition` and holds there.
  if (!forceNonIdleWhileInConversation || !IsInConversationBeat()) {
    ConfigureIdleState();
    co_return;
  }
  // `speed` matters for this reach alone, in metres per second; the turn above has its own rate in
  // degrees.
  co_yield RunStep(
      vudeArmManager->RotateOppositeOf(VPSpatialTarget(sequenceIdlePosition), speed, false));
}

Routine VudeNPC::GrabAndBringTo(Ref<VPObject> objectToGrab, Vec3 bringToTarget, float rigSpeed) {
  if (usedByTimeline) co_return;
  VudeArmManager& arm = *vudeArmManager;
  // Starting from the neutral pose gives the reach that follows the same beginning, whatever she
  // was doing before.
  co_yield RunStep(arm.RotateToIdle(kIdleTurnSpeed));
  co_yield RunStep(arm.RotateOppositeOf(VPSpatialTarget(objectToGrab), rigSpeed, false));
  // The previous step ends with the goal at the object, so the grab has to follow it directly.
  // `at` needs at least one hand.
  hands.at(0)->Grab(*objectToGrab, true);
  co_yield RunStep(arm.RotateTowardsMove(bringToTarget, rigSpeed, true));
  hands.at(0)->Drop(true);
  if (IsInConversationBeat()) {
    co_yield RunStep(arm.RotateTowardsLookAt(
        VPSpatialTarget(VPCameraAccess::Get().GetDataBodyHeadTransform()), kLookSpeed, true));
  } else {
    // Waited on directly rather than through `SetIdle`, which would stop this sequence from
    // within.
    co_yield GoToIdle(rigSpeed);
  }
}

Routine VudeNPC::GrabAndWaitForPlayerGrab(Ref<VPObject> objectToGrab, VPSpatialTarget bringToHand,
                                          float rigSpeed) {
  if (usedByTimeline) co_return;
  VudeArmManager& arm = *vudeArmManager;
  co_yield RunStep(arm.RotateToIdle(kIdleTurnSpeed));
  co_yield RunStep(arm.RotateOppositeOf(VPSpatialTarget(objectToGrab), rigSpeed, false));
  hands.at(0)->Grab(*objectToGrab, true);
  // Ends with the look-at running, so the held item keeps following the player's hand during the
  // wait below.
  co_yield RunStep(arm.RotateTowardsLookAt(bringToHand, kLookSpeed, false));
  // Ends when the player takes the item or after 5 s, whichever comes first. The claw lets go in
  // both cases.
  for (float waited = 0.0f; !objectToGrab->IsGrabbedByPlayer() && waited < kHandOverWait;
       waited += Time::Delta()) {
    co_yield Wait::NextFrame();
  }
  hands.at(0)->Drop(true);
  if (!IsInConversationBeat()) {
    co_yield GoToIdle(rigSpeed);
    co_return;
  }
  // The look-at begun for the hand is still running, so changing its target is enough: the claw
  // glides over to the player's head without another turning move.
  arm.lookAtTransform = VPSpatialTarget(VPCameraAccess::Get().GetDataBodyHeadTransform());
  arm.lookingAtTargetHead = true;
}

Routine VudeNPC::C_DoHypeAndThenIdle() {
  if (usedByTimeline) co_return;
  co_yield RunStep(vudeArmManager->DoHypeRoutine(kHypeDuration, kHypeSpeed));
  // Has to be the last step, because `SetIdle` stops the sequence it is called from.
  SetIdle();
}

RoutineHandle VudeNPC::VudeTimelineControlled(bool isIntro) {
  // Kept apart from the two action handles, because the timeline calls `StopAction` and would
  // otherwise stop itself.
  timelineRoutine = GlobalCoroutineContainer::AddThread(StartTinasTimeline(isIntro), this);
  return timelineRoutine;
}

Routine VudeNPC::StartTinasTimeline(bool isIntro) {
  Log::Info("VudeTimeline is Intro: {}", isIntro ? "True" : "False");
  if (vudeAnimator) vudeAnimator->SetTrigger(isIntro ? "Timeline" : "TimelineOut");
  if (isIntro && skellyAnimator) skellyAnimator->SetTrigger("Hide");
  // Gives the triggers above 1.1 s to play out. Operations are still accepted during this time, as
  // `usedByTimeline` is set after it.
  for (float waited = 0.0f; waited < kTimelineLeadIn; waited += Time::Delta()) {
    Log::Info("Waiting For animations end to start timeline");
    co_yield Wait::NextFrame();
  }
  Log::Info("AnimationEnded");
  // From here on the operations return early, and the stop that follows clears what was still
  // moving the arm for the timeline.
  usedByTimeline = true;
  StopAction();
  if (!isIntro) {
    if (!endTimeline) {
      Log::Error("{}: endTimeline is not set, so the show's ending cannot play",
                 GetSceneObject()->GetName());
    } else {
      endTimeline->GetSceneObject()->SetActive(true);
      co_yield endTimeline->C_RunTimeline();
    }
  } else if (introTimeline) {
    co_yield introTimeline->C_RunTimeline();
  }
  while (!_isTimelineComplete) co_yield Wait::NextFrame();
  Log::Info("Completed Timeline is Intro {}", isIntro ? "True" : "False");
  if (vudeAnimator) vudeAnimator->SetTrigger("Idle");
  // Reset so that the next timeline waits for its own completion and does not pass on this one's.
  _isTimelineComplete = false;
}

}  // namespace vp
