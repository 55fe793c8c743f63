/*
 * Runs the hotel encounter in which the acolytes meet the mech and are fed ice cream. SequenceBody
 * is the spine: it hooks up the vacuum tool, the acolyte group and the lead acolyte's dialogue
 * actions, plays a first beat, waits until the player has taken ice cream, and plays a closing
 * beat. In between, the scene moves through handlers: dialogue actions send the lead and the cart
 * along their paths, and the end of a walk starts the next step. The wait hangs on
 * firstTimeGettingIceCream, which both the scoop events and the vacuum tool can set. Timed effects
 * run as separate routines on the GlobalCoroutineContainer.
 */
#include "game/chapters/hotel/lead_acolyte_encounter_sequence.h"

#include "engine/animation/animator.h"
#include "engine/base/log.h"
#include "engine/math/noise.h"
#include "engine/math/quat.h"
#include "engine/math/random.h"
#include "engine/render/light.h"
#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "engine/scene/time.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/hotel/cave/first_cave_encounter.h"
#include "game/chapters/spa/derud/ice_cream.h"
#include "game/chapters/spa/derud/ice_cream_machine.h"
#include "game/characters/acolytes/acolyte_controller.h"
#include "game/characters/acolytes/acolyte_group_controller.h"
#include "game/characters/acolytes/acolyte_npc.h"
#include "game/characters/acolytes/ice_cream_acolyte_locomotion.h"
#include "game/characters/acolytes/ice_cream_trigger_acolyte.h"
#include "game/characters/minor/minor_bodies.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/barks/vp_hurry_up.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/hub/vp_mech.h"
#include "game/npc/attention/npc_attention_controller.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/objects/object/vp_object.h"
#include "game/render/lights/moving_lights.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/tools/shop_vac/shop_vac_tool.h"

namespace vp {

VP_DESCRIBE(SequenceEvent, Component) {
  VP_FIELDS(OnInvoke);
  VP_OPERATIONS(Invoke);
}

// Turns Vizaru's states into animator triggers and points his gaze at a target after a short
// random delay.
VP_DESCRIBE(VizaruController, Component) {
  VP_FIELDS(animator, vizaruNpc);
  VP_OPERATIONS(SetAnimation, TurningToLookAt);
}

VP_DESCRIBE(LeadAcolyteEncounterSequence, VPSequenceBigCoroutine) {
  VP_FIELDS(leadAcolyte, leadAcolyteController, acolyteGroup, leadLocomotion,
            iceCreamCartLocomotion, iceCreamMachine, wheels, vizaruController,
            vizaruIceCreamTrigger, musicController, lightForSpeaker, iceCreamLight, lightSphere,
            baseIntensity, dropRock, stompSoundHalt, whisperTheProphecy, upstreamThePhoenixAcolytes,
            bellsAudio, doiChant, testingDustParticleStomp, leadAcolyteAreYouNotTheRoro,
            bush_LetMeTalkToThem, hu_DoesNotTakeIceCream, bc_Encouragement, bc_Horrible_Job,
            bc_WondersAway, bc_WondersBack, vizaruAnswers, onVacIceCreamBark,
            slappingAccolyteWithIceCreamBark, punchingAccolyteBark, hrh_Vizaru, prp_Vizaru,
            endOfSequenceEvent, OnGrabScoop, OnStackScoop, OnGrabCone, OnDropScoop, OnScoopEaten);
  VP_OPERATIONS(AcolytesStomp, StompDialgueAction, InspectTheMech, UpStream, RespectsToThePhoenix,
                AllAcolytesTongueOut, DoiChantAll, VizaruTrigger, VizaruIceCream, WalkingAwayBarks,
                AcolytesGetReadyForIceCream, StompingNow, SpotLightLookAt,
                FirstTimeGrabbingIceCream, OnPLayerGrabIceCream, SomeDelayToOpenMouth,
                RotateAnimation);
  VP_READOUT("firstTimeGettingIceCream", self.HasTakenIceCream());
}

const VPCustomDialogueActionHandle LeadAcolyteEncounterSequence::cda_AcolytesStomp(
    "Acolytes_AcolytseStomp", "AllAcolytes Stomp");
const VPCustomDialogueActionHandle LeadAcolyteEncounterSequence::cda_HaltCommand(
    "Acolytes_HaltCommand", "All Acolytes Halt");
const VPCustomDialogueActionHandle LeadAcolyteEncounterSequence::cda_MoveTowardsRails(
    "Acolytes_MoveTowardsRails", "Moving LeadAcolyte To explore Roro");
const VPCustomDialogueActionHandle LeadAcolyteEncounterSequence::cda_UpStreamThePhoenix(
    "Acolytes_UpStreamThePhoenix", "All Acolytes chant Up Stream The Phoenix");
const VPCustomDialogueActionHandle LeadAcolyteEncounterSequence::cda_IceCreamCart(
    "Acolytes_IceCreamCart", "IceCreamCartMoves then All Acolytes arrange themselves");
const VPCustomDialogueActionHandle LeadAcolyteEncounterSequence::cda_AllAcolytesTongueOut(
    "Acolytes_AllAcolytesTongueOut", "All Acolytes are ready to receive their IceCream");
const VPCustomDialogueActionHandle LeadAcolyteEncounterSequence::cda_DoiChant(
    "Acolytes_DoiChant", "All Acolytes Start Chanting Doi");

namespace {

using AcolyteState = AcolyteController::AcolyteState;

// SetTrigger finds a trigger by these names, so they must match the ones in the animators of
// Vizaru and of dropRock.
const NameHash kIdle("Idle");
const NameHash kTongueOut("TongueOut");
const NameHash kSwallow("Swallow");
const NameHash kDropRock("DropRock");

constexpr float kStompDelay = 0.5f;
constexpr float kLookTime = 100.0f;
constexpr float kProphecyDelay = 6.7f;
constexpr float kBeforeClosing = 2.0f;
constexpr float kLightTweenSeconds = 3.0f;
constexpr float kLightTweenIntensity = 2.0f;
constexpr float kVizaruAnswerDelay = 0.1f;
constexpr float kVizaruLookDelayMax = 1.5f;
constexpr float kLastingLookSeconds = 2.0f;
// These two are counts, not seconds: a bark is tried on every fifteenth object out of the vacuum
// tool and on every fifth hit.
constexpr int kVacBarkEvery = 15;
constexpr int kHitBarkEvery = 5;

// A bark container that was not set gives a null instance, and TryBark skips null, so callers need
// no check of their own and the bark simply stays silent.
std::shared_ptr<VPBarkContainerInstance> InstanceOf(const Ref<VPBarkContainer>& barks) {
  return barks ? std::make_shared<VPBarkContainerInstance>(barks) : nullptr;
}

void TryBark(const std::shared_ptr<VPBarkContainerInstance>& barks) {
  if (barks) barks->TryInterrupt();
}

// Null when the NPC or its locomotion is missing as well as when there is no look-at controller,
// so one test of the result covers all three.
Ref<NpcAttentionController> LookOf(const Ref<VPNpc>& npc) {
  return npc && npc->locomotion ? npc->locomotion->GetLookAt() : nullptr;
}

bool CarriesIceCream(const VPObject& object) {
  return object.TryGetBehavior<IceCream>() || object.TryGetBehavior<IceCreamCone>();
}

}  // namespace

// --- Vizaru ---

void VizaruController::WhenStarted() {
  if (animator) SetAnimation(VizaruState::Idle);
}

// None is accepted and leaves the animator as it is, while a missing animator is logged. That is
// why WhenStarted tests for one before asking for Idle.
void VizaruController::SetAnimation(VizaruState state) {
  if (!animator) {
    Log::Warning("Need Animator in Controller");
    return;
  }
  switch (state) {
    case VizaruState::Idle:
      animator->SetTrigger(kIdle);
      break;
    case VizaruState::TongueOut:
      animator->SetTrigger(kTongueOut);
      break;
    case VizaruState::Swallow:
      animator->SetTrigger(kSwallow);
      break;
    case VizaruState::None:
      break;
  }
}

void VizaruController::TurningToLookAt(Ref<Transform> lookAt) {
  _lookRoutine = GlobalCoroutineContainer::AddThread(C_Look(lookAt), this);
}

// The wait of up to 1.5 seconds keeps Vizaru from turning at the very moment of the call. His
// look-at controller is fetched after the wait, so it is the current one that gets the target.
Routine VizaruController::C_Look(Ref<Transform> lookAt) {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(Random::Range(0.0f, kVizaruLookDelayMax),
                                                        this);
  if (const Ref<NpcAttentionController> look = LookOf(vizaruNpc); look && lookAt) {
    look->SetTarget(VPSpatialTarget(lookAt), false, kLastingLookSeconds);
  }
}

// --- The encounter's life ---

Ref<Transform> LeadAcolyteEncounterSequence::MechRoot() const {
  // Null while there is no mech or it has no motionRoot. C_Look tests its target for this before
  // it uses it.
  return VPPlayerGlobals::Mech ? VPPlayerGlobals::Mech->motionRoot : nullptr;
}

// Puts the scene in its waiting state: the machine and the cart's wheels are off until the cart's
// ride, and the acolytes' events are tied to this sequence. The base class starts first.
void LeadAcolyteEncounterSequence::WhenStarted() {
  VPSequenceBigCoroutine::WhenStarted();
  // When leadAcolyte is set, its own controller replaces whatever was put in the field.
  if (leadAcolyte) leadAcolyteController = leadAcolyte->FindComponent<AcolyteController>();
  if (iceCreamMachine) iceCreamMachine->SetEnabled(false);
  if (vizaruIceCreamTrigger) vizaruIceCreamTrigger->GetSceneObject()->SetActive(false);
  if (acolyteGroup) {
    for (const Ref<AcolyteController>& acolyte : acolyteGroup->notElevatedAcolytes) {
      if (!acolyte) continue;
      acolyte->hasBeenElevatedEvent.AddUnique(
          *this, &LeadAcolyteEncounterSequence::AnAcolyeHasBeenElevated);
      acolyte->mouthHasClosed.AddUnique(*this, &LeadAcolyteEncounterSequence::MouthHasClosed);
      acolyte->mouthHasOpened.AddUnique(*this, &LeadAcolyteEncounterSequence::MouthHasOpened);
    }
  }
  for (const Ref<Component>& wheel : wheels) {
    if (wheel) wheel->SetEnabled(false);
  }
}

void LeadAcolyteEncounterSequence::WhenEnabled() {
  // The light stays hidden until ShowLightAt brings it to the first scoop, and EveryFrame does
  // nothing while it is hidden.
  if (iceCreamLight) iceCreamLight->GetSceneObject()->SetActive(false);
  if (leadLocomotion) {
    leadLocomotion->finishedWalking.AddUnique(*this,
                                              &LeadAcolyteEncounterSequence::LeadFinishedWalking);
  }
  if (iceCreamCartLocomotion) {
    iceCreamCartLocomotion->finishedWalking.AddUnique(
        *this, &LeadAcolyteEncounterSequence::IceCreamCartFinishedPath);
  }
  // These five events belong to the sequence itself. The handlers take the transform of the ice
  // cream concerned, which ShowLightAt needs to place the light.
  OnGrabCone.AddUnique(*this, &LeadAcolyteEncounterSequence::ConeWasGrabbed);
  OnGrabScoop.AddUnique(*this, &LeadAcolyteEncounterSequence::ScoopWasGrabbed);
  OnStackScoop.AddUnique(*this, &LeadAcolyteEncounterSequence::ScoopWasStacked);
  OnDropScoop.AddUnique(*this, &LeadAcolyteEncounterSequence::ScoopWasDroped);
  OnScoopEaten.AddUnique(*this, &LeadAcolyteEncounterSequence::ScoopWasEaten);
  if (vizaruIceCreamTrigger) {
    vizaruIceCreamTrigger->scoopInTrigger.AddUnique(
        *this, &LeadAcolyteEncounterSequence::ScoopInVizaruTrigger);
    vizaruIceCreamTrigger->bothInTrigger.AddUnique(
        *this, &LeadAcolyteEncounterSequence::CreamAndConeInVizaruTrigger);
  }
}

// Undoes the walking and scoop bindings of WhenEnabled and goes through the acolytes still on the
// ground. The two handlers on Vizaru's trigger are taken off by CleanUpSequence, and those on the
// vacuum tool and the group at the end of SequenceBody. A new binding needs its removal in the
// matching place.
void LeadAcolyteEncounterSequence::Unsubscribe() {
  if (leadLocomotion) {
    leadLocomotion->finishedWalking.Remove(*this,
                                           &LeadAcolyteEncounterSequence::LeadFinishedWalking);
  }
  if (iceCreamCartLocomotion) {
    iceCreamCartLocomotion->finishedWalking.Remove(
        *this, &LeadAcolyteEncounterSequence::IceCreamCartFinishedPath);
  }
  OnGrabCone.Remove(*this, &LeadAcolyteEncounterSequence::ConeWasGrabbed);
  OnGrabScoop.Remove(*this, &LeadAcolyteEncounterSequence::ScoopWasGrabbed);
  OnStackScoop.Remove(*this, &LeadAcolyteEncounterSequence::ScoopWasStacked);
  OnDropScoop.Remove(*this, &LeadAcolyteEncounterSequence::ScoopWasDroped);
  OnScoopEaten.Remove(*this, &LeadAcolyteEncounterSequence::ScoopWasEaten);
  if (acolyteGroup) {
    for (const Ref<AcolyteController>& acolyte : acolyteGroup->notElevatedAcolytes) {
      if (!acolyte) continue;
      acolyte->hasBeenElevatedEvent.Remove(*this,
                                           &LeadAcolyteEncounterSequence::AnAcolyeHasBeenElevated);
      acolyte->mouthHasClosed.Remove(*this, &LeadAcolyteEncounterSequence::MouthHasClosed);
      acolyte->mouthHasOpened.Remove(*this, &LeadAcolyteEncounterSequence::MouthHasOpened);
    }
  }
}

void LeadAcolyteEncounterSequence::WhenDestroyed() {
  VPSequenceBigCoroutine::WhenDestroyed();
  // Clears the shared pointer only if it still points here, so destroying an old sequence does not
  // wipe out another one that has taken its place.
  if (i == this) i = nullptr;
}

// The lead acolyte has to be looked up before the base class starts the sequence, because
// SequenceBody and SubscribeAction read him. If the directory has none, the field becomes null,
// the dialogue actions stay unbound and the steps that need him are skipped.
Ref<VPScriptedSequence> LeadAcolyteEncounterSequence::ExecuteSequenceStart() {
  Ref<VPNpc> found;
  leadAcolyte = VPDirectory::GetReference(NpcIdentity::HeadAcolyte, found)
                    ? found.As<HeadAcolyteNPC>()
                    : nullptr;
  return VPSequenceBigCoroutine::ExecuteSequenceStart();
}

void LeadAcolyteEncounterSequence::MarkFinished() {
  VPSequenceBigCoroutine::MarkFinished();
  // Invoked after the base class has marked the end, so listeners meet a sequence that is already
  // finished.
  if (endOfSequenceEvent) endOfSequenceEvent->Invoke();
}

void LeadAcolyteEncounterSequence::CleanUpSequence() {
  Unsubscribe();
  if (vizaruIceCreamTrigger) {
    vizaruIceCreamTrigger->scoopInTrigger.Remove(
        *this, &LeadAcolyteEncounterSequence::ScoopInVizaruTrigger);
    vizaruIceCreamTrigger->bothInTrigger.Remove(
        *this, &LeadAcolyteEncounterSequence::CreamAndConeInVizaruTrigger);
  }
  VPSequenceBigCoroutine::CleanUpSequence();
}

void LeadAcolyteEncounterSequence::SubscribeAction(
    const VPCustomDialogueActionHandle& action, void (LeadAcolyteEncounterSequence::*handler)()) {
  // Only the head acolyte's lines raise them; without him there is no one to say them.
  const Ref<VPDialogueSource> source = leadAcolyte ? leadAcolyte->dialogueSource : nullptr;
  if (!source) return;
  // The action itself is dropped before the handler is called, so only methods without parameters
  // can be bound this way. An action with arguments needs its own subscription, as AngelicaMove
  // has in the cave sequence.
  dgSubscriptions.AddSubscription(action, source, false,
                                  [this, handler](const VPDialogueAction&) { (this->*handler)(); });
}

// --- The body ---

Routine LeadAcolyteEncounterSequence::SequenceBody() {
  // Until this line has run, WalkingAwayBarks has no instance and says nothing.
  wonderAwayInstance = InstanceOf(bc_WondersAway);
  // The tool is kept in a local for the whole body, so the handlers are later removed from the
  // same tool they were added to, even if the mech's tool has changed by then.
  const Ref<ShopVacTool> vac = VPPlayerGlobals::Mech ? VPPlayerGlobals::Mech->vacuumTool : nullptr;
  if (vac) {
    vac->OnRegurgitateObject.AddUnique(*this, &LeadAcolyteEncounterSequence::OnVaccOut);
    vac->OnVacuumObject.AddUnique(*this, &LeadAcolyteEncounterSequence::OnVacInIceCream);
  }
  if (acolyteGroup) {
    acolyteGroup->AcolyteGotHitByIceCream.AddUnique(
        *this, &LeadAcolyteEncounterSequence::AcolyteHitByIceCream);
    acolyteGroup->AcolyteGotHitByPlayer.AddUnique(
        *this, &LeadAcolyteEncounterSequence::AcolyteHitByPlayer);
  }
  onVacOutBarkInstance = InstanceOf(onVacIceCreamBark);
  slappingBarkInstance = InstanceOf(slappingAccolyteWithIceCreamBark);
  punchBarkInstance = InstanceOf(punchingAccolyteBark);
  // Bound before the first beat, since its lines may raise these actions at once.
  SubscribeAction(cda_AcolytesStomp, &LeadAcolyteEncounterSequence::AcolytesStomp);
  SubscribeAction(cda_HaltCommand, &LeadAcolyteEncounterSequence::StompDialgueAction);
  SubscribeAction(cda_MoveTowardsRails, &LeadAcolyteEncounterSequence::InspectTheMech);
  SubscribeAction(cda_UpStreamThePhoenix, &LeadAcolyteEncounterSequence::UpStream);
  SubscribeAction(cda_IceCreamCart, &LeadAcolyteEncounterSequence::RespectsToThePhoenix);
  SubscribeAction(cda_AllAcolytesTongueOut, &LeadAcolyteEncounterSequence::AllAcolytesTongueOut);
  if (leadAcolyteAreYouNotTheRoro) co_yield leadAcolyteAreYouNotTheRoro->PlayAndAwait(this);

  if (acolyteGroup) acolyteGroup->AllAcolytesLookAt(MechRoot());
  const Ref<VPDialogueSource> leadSource = leadAcolyte ? leadAcolyte->dialogueSource : nullptr;
  // From here until the player takes ice cream, the lead's dialogue source carries the hurry-up
  // barks. The loop below checks the flag once a frame, and it ends at once if ice cream was
  // already taken during the beat.
  if (leadSource && hu_DoesNotTakeIceCream) {
    grabIceCreamHurryInstance = leadSource->AttachHurryUpContainer(hu_DoesNotTakeIceCream);
  }

  while (!firstTimeGettingIceCream) co_yield Wait::NextFrame();
  // The reminders have to go before the closing beat, as their reason is now gone.
  if (leadSource && grabIceCreamHurryInstance) {
    leadSource->DetachHurryUpContainer(grabIceCreamHurryInstance);
  }
  // Bound only now, so a chant action raised before the player has taken ice cream goes unheard.
  SubscribeAction(cda_DoiChant, &LeadAcolyteEncounterSequence::DoiChantAll);
  co_yield Delay(kBeforeClosing);

  if (bush_LetMeTalkToThem) co_yield bush_LetMeTalkToThem->PlayAndAwait(this);
  // InspectTheMech switched this on; it stays on through the closing beat and goes off just after
  // it.
  if (acolyteGroup) acolyteGroup->startAim = false;
  co_yield Delay(kBeforeClosing);

  // Hits and vacuumed objects still count, and can still set off barks, through the closing beat
  // and the 2 seconds after it.
  if (vac) {
    vac->OnRegurgitateObject.Remove(*this, &LeadAcolyteEncounterSequence::OnVaccOut);
    vac->OnVacuumObject.Remove(*this, &LeadAcolyteEncounterSequence::OnVacInIceCream);
  }
  if (acolyteGroup) {
    acolyteGroup->AcolyteGotHitByIceCream.Remove(
        *this, &LeadAcolyteEncounterSequence::AcolyteHitByIceCream);
    acolyteGroup->AcolyteGotHitByPlayer.Remove(*this,
                                               &LeadAcolyteEncounterSequence::AcolyteHitByPlayer);
  }
}

// --- Dialogue actions ---

Routine LeadAcolyteEncounterSequence::C_StompLater() {
  // The sound and dust come half a second after the call, while the stomp animation is asked for
  // at once by the callers that want one.
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kStompDelay, this);
  if (stompSoundHalt) stompSoundHalt->PlayOnSelf();
  if (testingDustParticleStomp) testingDustParticleStomp->Play();
}

void LeadAcolyteEncounterSequence::StompingNow() {
  GlobalCoroutineContainer::AddThread(C_StompLater(), this);
}

// Serves both the lead's dialogue action and the cave sequence, whose StompNow calls it for
// Angelica's lines.
void LeadAcolyteEncounterSequence::AcolytesStomp() {
  if (acolyteGroup) acolyteGroup->AllAcolytesStomp();
  StompingNow();
}

// On the halt, the lead and Vizaru turn to the mech while the group turns to the lead, and the
// spotlight goes to him as well.
void LeadAcolyteEncounterSequence::StompDialgueAction() {
  StompingNow();
  if (dropRock) dropRock->SetTrigger(kDropRock);
  if (leadAcolyteController) leadAcolyteController->TurningToLookAt(MechRoot(), kLookTime);
  if (vizaruController) vizaruController->TurningToLookAt(MechRoot());
  if (acolyteGroup) {
    acolyteGroup->AllAcolytesStomp();
    acolyteGroup->AllAcolytesLookAt(acolyteGroup->LeadAcolyte);
  }
  if (lightForSpeaker && leadAcolyte) lightForSpeaker->lookAt = leadAcolyte->GetTransform();
}

void LeadAcolyteEncounterSequence::InspectTheMech() {
  if (acolyteGroup) acolyteGroup->startAim = true;
  if (leadLocomotion && !leadLocomotion->waypointPath.empty()) {
    const Ref<HeadAcolyteNPC> head = leadAcolyte;
    // The callback keeps its own reference to the head acolyte, so it does not depend on the
    // leadAcolyte field, which ExecuteSequenceStart can overwrite.
    leadLocomotion->MoveInPath(leadLocomotion->waypointPath[0], [head] {
      if (!head) return;
      head->shouldStartFlyTalk = true;
      head->lookDown = true;
    });
  }
  if (leadAcolyteController) leadAcolyteController->SetAnimation(AcolyteState::Flying);
  if (acolyteGroup) acolyteGroup->AllAcolytesLookAt(MechRoot());
  // The whisper is timed from the start of the walk, 6.7 seconds on, and does not wait for the
  // lead to arrive.
  GlobalCoroutineContainer::AddThread(C_Wait(kProphecyDelay), this);
  // Dropped scoops draw no bark before this point, because ScoopWasDroped needs the second
  // instance. The first can also be made later by AnAcolyeHasBeenElevated.
  encouragementBarkInstance = InstanceOf(bc_Encouragement);
  horribleJobBarkInstance = InstanceOf(bc_Horrible_Job);
}

Routine LeadAcolyteEncounterSequence::C_Wait(float seconds) {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(seconds, this);
  if (whisperTheProphecy) whisperTheProphecy->PlayOnSelf();
}

void LeadAcolyteEncounterSequence::UpStream() {
  if (upstreamThePhoenixAcolytes) upstreamThePhoenixAcolytes->PlayOnSelf();
}

// Starts the cart's ride. The wheels run only while it rolls: they go on here and off again in
// IceCreamCartFinishedPath, which is reached through the cart's finishedWalking event and not
// through a callback on this move.
void LeadAcolyteEncounterSequence::RespectsToThePhoenix() {
  for (const Ref<Component>& wheel : wheels) {
    if (wheel) wheel->SetEnabled(true);
  }
  if (musicController) musicController->ContinueMusic();
  if (bellsAudio) bellsAudio->PlayOnSelf();
  if (leadAcolyte) leadAcolyte->shouldStartFlyTalk = false;
  if (iceCreamCartLocomotion && !iceCreamCartLocomotion->waypointPath.empty()) {
    iceCreamCartLocomotion->MoveInPath(iceCreamCartLocomotion->waypointPath[0]);
  }
  if (const Ref<NpcAttentionController> look = LookOf(leadAcolyte)) {
    look->SetLookAtMechEye(false, kLastingLookSeconds);
  }
  if (leadAcolyte) leadAcolyte->lookDown = true;
  if (acolyteGroup && iceCreamMachine)
    acolyteGroup->AllAcolytesLookAt(iceCreamMachine->GetTransform());
  if (vizaruController) vizaruController->TurningToLookAt(MechRoot());
  if (lightForSpeaker && iceCreamMachine) lightForSpeaker->lookAt = iceCreamMachine->GetTransform();
  // Keeps the lead out of the feeding, as the cave sequence does with Angelica.
  if (leadAcolyteController) leadAcolyteController->canEatIceCream = false;
}

void LeadAcolyteEncounterSequence::DoiChantAll() {
  if (doiChant) doiChant->PlayOnSelf();
}

// --- Walkers and ice cream ---

void LeadAcolyteEncounterSequence::LeadFinishedWalking() {
  if (!leadAcolyteController) return;
  leadAcolyteController->SetAnimation(AcolyteState::Flying);
  leadAcolyteController->TurningToLookAt(MechRoot(), kLookTime);
}

// The cart's arrival opens the feeding: the acolytes walk to their places, the machine starts
// working, the lead moves aside and Vizaru puts his tongue out.
void LeadAcolyteEncounterSequence::IceCreamCartFinishedPath() {
  if (acolyteGroup) acolyteGroup->AllAcolytesMovetoFirstWayPath();
  for (const Ref<Component>& wheel : wheels) {
    if (wheel) wheel->SetEnabled(false);
  }
  if (iceCreamMachine) iceCreamMachine->SetEnabled(true);
  // The lead's second path is at index 1, so at least two must be set; with only one he stays
  // where InspectTheMech sent him.
  if (leadLocomotion && leadLocomotion->waypointPath.size() > 1) {
    leadLocomotion->MoveInPath(leadLocomotion->waypointPath[1]);
  }
  // Frees the lead's gaze, which RespectsToThePhoenix had set on the mech's eye.
  if (const Ref<NpcAttentionController> look = LookOf(leadAcolyte)) look->ClearTarget();
  if (vizaruController) {
    vizaruController->TurningToLookAt(MechRoot());
    vizaruController->SetAnimation(VizaruController::VizaruState::TongueOut);
  }
}

// Takes the acolyte off the list of those still on the ground, then has the lead cheer about half
// the time. An empty list on entry means there was nobody left to lift, and only a log line
// follows.
void LeadAcolyteEncounterSequence::AnAcolyeHasBeenElevated(AcolyteController& acolyte) {
  if (!acolyteGroup || acolyteGroup->notElevatedAcolytes.empty()) {
    Log::Info("NoMoreAcolytes!");
    return;
  }
  std::erase(acolyteGroup->notElevatedAcolytes, Ref<AcolyteController>(&acolyte));
  if (Random::Value() >= 0.5f) return;
  const bool leadSpeaking =
      leadAcolyte && leadAcolyte->dialogueSource && leadAcolyte->dialogueSource->IsPlaying();
  // While the lead is talking, or before there is an instance, nothing is said; a fresh instance
  // is made instead, ready for a later acolyte.
  if (encouragementBarkInstance && !leadSpeaking) {
    encouragementBarkInstance->TryInterrupt();
  } else {
    encouragementBarkInstance = InstanceOf(bc_Encouragement);
  }
}

void LeadAcolyteEncounterSequence::ShowLightAt(const Ref<Transform>& iceCream) {
  // Set before the light is checked, because SequenceBody waits for this flag and must go on even
  // in a scene without the light.
  firstTimeGettingIceCream = true;
  if (!iceCreamLight || !iceCream) return;
  const Ref<Transform> light = iceCreamLight->GetTransform();
  iceCreamLight->GetSceneObject()->SetActive(true);
  // The light is put on the ice cream first and then made its child, so it travels along when the
  // player moves the scoop.
  light->SetPosition(iceCream->GetPosition());
  light->SetParent(iceCream);
  // Grabbing and stacking can follow each other within the 3 seconds of a fade. Stopping the old
  // one leaves a single writer of the intensity, and the fade starts again from zero.
  _lightTweenRoutine.StopIfActive();
  _lightTweenRoutine = GlobalCoroutineContainer::AddThread(C_LightTween(), this);
}

void LeadAcolyteEncounterSequence::ScoopWasGrabbed(Ref<Transform> iceCream) {
  ShowLightAt(iceCream);
}

void LeadAcolyteEncounterSequence::ScoopWasStacked(Ref<Transform> iceCream) {
  ShowLightAt(iceCream);
}

// Hiding the light also stops the flicker in EveryFrame; the next grabbed or stacked scoop shows
// it again.
void LeadAcolyteEncounterSequence::ScoopWasEaten(Ref<Transform>) {
  if (iceCreamLight) iceCreamLight->GetSceneObject()->SetActive(false);
}

void LeadAcolyteEncounterSequence::ScoopWasDroped(Ref<Transform>) {
  // Three drops in four get past this line. The bark then also needs the lead to be silent, and
  // the log line appears only when no instance has been made yet.
  if (Random::Value() >= 0.75f) return;
  const bool leadSpeaking =
      leadAcolyte && leadAcolyte->dialogueSource && leadAcolyte->dialogueSource->IsPlaying();
  if (horribleJobBarkInstance && !leadSpeaking) {
    horribleJobBarkInstance->TryInterrupt();
  } else if (!horribleJobBarkInstance) {
    Log::Info("horribleJobBarkInstance is null");
  }
}

// Fades the light in from zero, reaching 1.0 after 1.5 of the 3 seconds. The flag is down
// meanwhile, which keeps EveryFrame from writing the intensity over the fade.
Routine LeadAcolyteEncounterSequence::C_LightTween() {
  lightFinishedLerping = false;
  for (float elapsed = 0.0f; elapsed < kLightTweenSeconds; elapsed += Time::Delta()) {
    if (iceCreamLight) {
      iceCreamLight->intensity =
          Math::Lerp(0.0f, kLightTweenIntensity, elapsed / kLightTweenSeconds);
    }
    co_yield Wait::NextFrame();
  }
  if (iceCreamLight) iceCreamLight->intensity = kLightTweenIntensity;
  lightFinishedLerping = true;
}

void LeadAcolyteEncounterSequence::EveryFrame() {
  if (!iceCreamLight || !iceCreamLight->GetSceneObject()->IsActiveInHierarchy()) return;
  // Time moves through the noise at eight units a second, giving a smooth flicker instead of
  // jumps. A noise value of 0.5 makes v 0.75 of baseIntensity.
  const float v = baseIntensity * (0.6f + 0.3f * Noise::Perlin(Time::Now() * 8.0f, 0.0f));
  // The sphere follows the flicker even during the fade, while the light itself joins in only once
  // the fade is done.
  if (lightSphere) lightSphere->SetLocalScale({v, v, v});
  if (lightFinishedLerping) iceCreamLight->intensity = v;
}

void LeadAcolyteEncounterSequence::OnVaccOut(VPObject& object) {
  // Every object that comes out is counted, but only ice cream can set off the bark. If the
  // fifteenth object is something else, the next chance is the thirtieth.
  ++iceCreamOutCounter;
  if (CarriesIceCream(object) && iceCreamOutCounter % kVacBarkEvery == 0) {
    TryBark(onVacOutBarkInstance);
  }
}

void LeadAcolyteEncounterSequence::OnVacInIceCream(VPObject& object) {
  // Sucking up a scoop or cone counts as taking ice cream just as grabbing does, so it too ends
  // the wait in SequenceBody, though it shows no light.
  if (CarriesIceCream(object)) firstTimeGettingIceCream = true;
}

void LeadAcolyteEncounterSequence::AcolyteHitByPlayer() {
  // The count goes up before the test, so barks come on hits 5, 10, 15 and so on, never on the
  // first. Blows by the player and by ice cream are counted apart.
  if (++hitByPlayerCounter % kHitBarkEvery == 0) TryBark(punchBarkInstance);
}

void LeadAcolyteEncounterSequence::AcolyteHitByIceCream() {
  if (++hitByIceCreamCounter % kHitBarkEvery == 0) TryBark(slappingBarkInstance);
}

// --- Bound from the scene ---

Routine LeadAcolyteEncounterSequence::C_VizaruAnswer() {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kVizaruAnswerDelay, this);
  vizaruAnswerInstance = InstanceOf(vizaruAnswers);
  TryBark(vizaruAnswerInstance);
}

void LeadAcolyteEncounterSequence::VizaruTrigger() {
  _vizaruAnswerRoutine = GlobalCoroutineContainer::AddThread(C_VizaruAnswer(), this);
}

void LeadAcolyteEncounterSequence::VizaruIceCream(int iceCreamEaten) {
  // Vizaru swallows once only: counts below one are ignored, and after the first real one the flag
  // turns away all later calls.
  if (iceCreamEaten < 1 || _gaveSomeIceCream) return;
  if (vizaruController) vizaruController->SetAnimation(VizaruController::VizaruState::Swallow);
  if (vizaruIceCreamTrigger) vizaruIceCreamTrigger->GetSceneObject()->SetActive(false);
  _gaveSomeIceCream = true;
}

void LeadAcolyteEncounterSequence::WalkingAwayBarks() { TryBark(wonderAwayInstance); }

void LeadAcolyteEncounterSequence::AcolytesGetReadyForIceCream() {
  if (acolyteGroup) acolyteGroup->AllAcolytesMovetoFirstWayPath();
}

void LeadAcolyteEncounterSequence::SpotLightLookAt(Ref<Transform> whoLook) {
  if (lightForSpeaker) lightForSpeaker->lookAt = whoLook;
}

void LeadAcolyteEncounterSequence::SomeDelayToOpenMouth(float sec) {
  GlobalCoroutineContainer::AddThread(C_Delay(Random::Range(0.0f, sec)), this);
}

Routine LeadAcolyteEncounterSequence::C_Delay(float seconds) {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(seconds, this);
}

void LeadAcolyteEncounterSequence::RotateAnimation(Ref<Transform> wutToRotate, Ref<Transform> goal,
                                                   float time) {
  GlobalCoroutineContainer::AddThread(C_Rotate(wutToRotate, goal, time), this);
}

// Each frame turns from the current rotation by a growing share, so it runs ahead of an even turn.
// Over 1 second in 0.25 s frames, 90 degrees shrink to 67.5, 33.75 and about 8.4. The goal is read
// anew each time, so a moving one is followed, and a time of zero skips the loop and its division.
Routine LeadAcolyteEncounterSequence::C_Rotate(Ref<Transform> what, Ref<Transform> goal,
                                               float time) {
  for (float elapsed = 0.0f; elapsed < time && what && goal; elapsed += Time::Delta()) {
    what->SetRotation(Slerp(what->GetRotation(), goal->GetRotation(), elapsed / time));
    co_yield Wait::NextFrame();
  }
}

}  // namespace vp
