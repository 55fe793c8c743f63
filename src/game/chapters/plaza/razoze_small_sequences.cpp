/*
 * Runs four short scenes around Razoze: a tour, a speak lesson, a greeting and a fetch. Each
 * scene's body is a Sequence coroutine that yields until a line, a timer or a movement is done, so
 * the order of its statements is the order the player sees. Two scenes are also steered from
 * outside the body: a dialogue action sets a flag that the tour's loop polls, and a per-frame
 * distance check leaves the greeting.
 */
#include "game/chapters/plaza/razoze_small_sequences.h"

#include "engine/base/log.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/characters/razoze/razoze.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/player/vp_player.h"
#include "game/npc/body/vp_npc.h"
#include "game/objects/object/vp_object.h"
#include "game/render/pulses/player_speech.h"
#include "game/shell/globals/vp_globals.h"
#include "game/story/wrist/notification_system.h"

namespace vp {

namespace {

constexpr float kAfterAwfulSeconds = 0.5f;
constexpr float kAfterNotificationSeconds = 2.0f;
constexpr float kFetchHeight = 0.1f;  // metres above the object's place
constexpr float kLiftHeight = 3.0f;   // metres above where she picked it up
constexpr std::string_view kMaintenanceSoon =
    "Voze's Maintenance will contact you soon with availability.";

}  // namespace

// --- The tour ---

const VPCustomDialogueActionHandle RazozeAreaToursSequence::cda_StopPoint(
    "Vavira_StopPoinSequence", "Vavira sequence stop point");

VP_DESCRIBE(RazozeAreaToursSequence, RazozeSequence) {
  VP_FIELDS(tourConversation, vPObjectsToListen);
  VP_READOUT("hasReachedStopPoint", self.hasReachedStopPoint);
}

void RazozeAreaToursSequence::TryPlaySequence(bool force) {
  for (const Ref<VPObject>& object : vPObjectsToListen) {
    // Asking to play may happen again before a leave, so the handlers are added as unique instead
    // of being stacked.
    object->onBecomeGrabbed.AddUnique(*this, &RazozeAreaToursSequence::OnListenedObjectGrabbed);
    object->onDropped.AddUnique(*this, &RazozeAreaToursSequence::OnListenedObjectDropped);
  }
  RazozeSequence::TryPlaySequence(force);
}

void RazozeAreaToursSequence::TryLeaveSequence() {
  for (const Ref<VPObject>& object : vPObjectsToListen) {
    // An entry may be null by the time the player leaves; it is skipped so that the rest are still
    // unhooked.
    if (!object) continue;
    object->onBecomeGrabbed.Remove(*this, &RazozeAreaToursSequence::OnListenedObjectGrabbed);
    object->onDropped.Remove(*this, &RazozeAreaToursSequence::OnListenedObjectDropped);
  }
  RazozeSequence::TryLeaveSequence();
}

Routine RazozeAreaToursSequence::Sequence() {
  // With no conversation the body lasts one frame. The object listeners stay on after it, since
  // TryLeaveSequence is what removes them.
  if (!tourConversation) {
    Log::Info("This is just listening for vpObjects");
    co_yield Wait::NextFrame();
    co_return;
  }
  // Subscribed before Play, so that an action on the first line still finds its listener. The
  // handler only sets the flag; the loop below does the stopping.
  dgSubscriptions.AddSubscription(cda_StopPoint, GetRazoze()->dialogue, true,
                                  [this](const VPDialogueAction&) { hasReachedStopPoint = true; });
  const BeatInstancePtr tour = tourConversation->Play(this);
  while (tour->IsPlaying()) {
    if (hasReachedStopPoint) tour->Stop();
    co_yield Wait::NextFrame();
  }
}

// --- The speak lesson ---

VP_DESCRIBE(RazozeSpeakSequence, RazozeSequence) {
  VP_FIELDS(thisIsPlaza, askYourName, dontbeShy, soundsAwful, theyreBusy);
}

Routine RazozeSpeakSequence::Sequence() {
  const Ref<Razoze> razoze = GetRazoze();
  const Ref<VPDialogueSource> voice = razoze->dialogue;
  razoze->HoverNearPlayer();
  razoze->LookAtPlayer();
  co_yield voice->PlayAndAwaitDialogue(thisIsPlaza);
  co_yield voice->PlayAndAwaitDialogue(askYourName);
  // The player's own voice box answers for them.
  const Ref<VPAudioEvent> voiceBox = VPGlobals::GetPlayer()->speechController->speechSound;
  // If no emitter comes back the wait is skipped and Razoze goes straight on to her verdict.
  const Ref<VPAudioEvent::Emitter> emitter = voiceBox->PlayOnSelf();
  while (emitter && emitter->IsPlaying()) co_yield Wait::NextFrame();
  co_yield voice->PlayAndAwaitDialogue(soundsAwful);
  co_yield Wait::NextFrame();
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kAfterAwfulSeconds, this);
  // Without a wrist system the message is dropped, but the pause after it still runs.
  if (const Ref<NotificationSystem> wrist = NotificationSystem::instance) {
    wrist->AddNotification(std::string(kMaintenanceSoon), Notification::Avatar::Settings, false);
  }
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kAfterNotificationSeconds, this);
  co_yield voice->PlayAndAwaitDialogue(theyreBusy);
}

// --- Greetings ---

VP_DESCRIBE(RazozeGreetings, RazozeSequence) {
  VP_FIELDS(razozeGreeting, sequenceCenter, leaveDistanceThreshold, otherResponce, otherNpc);
}

Routine RazozeGreetings::Sequence() {
  Log::Info("TryingToPlaySound");
  co_yield GetRazoze()->dialogue->PlayAndAwaitDialogue(razozeGreeting);
  // The answer needs both a line and a speaker. It is not awaited: the body ends one frame later,
  // however long the answer is.
  if (otherResponce && otherNpc) otherNpc->dialogueSource->PlayDialogueImmediately(otherResponce);
  co_yield Wait::NextFrame();
}

void RazozeGreetings::EveryFrame() {
  if (playbackState != PlaybackState::Playing) return;
  const Ref<Transform> root = VPGlobals::GetPlayer()->playerRoot;
  // The test is strict: with a threshold of 5, a distance of 5.0 stays and 5.1 leaves. At the
  // default of 0, any offset from the centre leaves.
  if (Distance(root->GetPosition(), sequenceCenter->GetPosition()) > leaveDistanceThreshold) {
    TryLeaveSequence();
  }
}

// --- The fetch ---

VP_DESCRIBE(YamSequence, RazozeSequence) {}

void YamSequence::OnSequenceStarted() {
  RazozeSequence::OnSequenceStarted();
  // Replaces whatever objBase held; Sequence later hands this object to PickUpObject.
  objBase = FindComponent<VPObject>();
}

Routine YamSequence::Sequence() {
  const Ref<Razoze> razoze = GetRazoze();
  const Ref<Transform> place = GetTransform();
  // GoToPoint is asked again each frame until it reports arrival. The goal is read afresh each
  // time, so it follows the place if that moves.
  while (!razoze->GoToPoint(place->GetPosition() + Vec3::Up() * kFetchHeight)) {
    co_yield Wait::NextFrame();
  }
  razoze->PickUpObject(objBase);
  // Kept once as the base of the lift. Reading her position anew each frame would raise the goal
  // along with her. Picked up at a height of 1.1, she lets go at about 4.1.
  const Vec3 pickedUp = razoze->GetTransform()->GetPosition();
  while (!razoze->GoToPoint(pickedUp + Vec3::Up() * kLiftHeight)) co_yield Wait::NextFrame();
  razoze->DropObject();
}

}  // namespace vp
