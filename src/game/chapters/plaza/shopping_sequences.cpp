/*
 * Drives two shop scenes in which actions on the spoken lines move the props while a coroutine
 * paces the talk. In ShoppingSequence the subscriptions are made at the start, and the body
 * speaks, waits and finally silences the sirens. In NewRazozeVidazivSequence the chat brings out a
 * wheel of objects, and the body then waits for a flag, set by a grab, before playing the second
 * part. The buzzer action and the player's exit can both start the same put-away coroutine, which
 * draws the objects into a hole.
 */
#include "game/chapters/plaza/shopping_sequences.h"

#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/plaza/plaza_npc.h"
#include "game/chapters/plaza/tutorial_controller.h"
#include "game/characters/razoze/razoze.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/dialogue/actions/custom_dialogue_action_subscription.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/npc/body/vp_npc.h"
#include "game/objects/object/vp_object.h"
#include "game/render/camera/vp_camera_access.h"

namespace vp {

using ZoExtensions::zoTween;

namespace {

constexpr float kMannequinHidePause = 0.25f;  // seconds between two
constexpr float kTurnToHeadSeconds = 0.5f;
constexpr float kAfterSeenSeconds = 1.0f;
constexpr float kAfterShowSeconds = 3.0f;
constexpr float kBeforeChatSeconds = 0.5f;
// The put-away: the hole opens, the wheel shrinks as the things fly in, the hole closes.
constexpr float kHoleOpenSeconds = 0.3f;
constexpr float kHoleOpenScale = 2.0f;
constexpr float kSuckSeconds = 1.5f;
constexpr float kWheelShrinkRate = 1.6f;  // gone at 0.625 of the suck
constexpr float kFlyRate = 2.0f;          // there at half the suck
constexpr float kHoleCloseSeconds = 0.5f;

Vec3 Flat(Vec3 v) { return {v.x, 0.0f, v.z}; }

}  // namespace

// --- The shop's show ---

const VPCustomDialogueActionHandle ShoppingSequence::cda_SpawnMannequin(
    "SHOP_SpawnMannequin", "Vidaziv spawns a mannequin to show razoze whats up");
const VPCustomDialogueActionHandle ShoppingSequence::cda_HideMannequins(
    "SHOP_HideMannequins",
    "Vidaziv Despawns the manneqquins when razoze expresses interest in furnature");
const VPCustomDialogueActionHandle ShoppingSequence::cda_ShowCurtains(
    "SHOP_ShowCurtains", "Vidaziv spawns some curtains to show razoze whats up");
const VPCustomDialogueActionHandle ShoppingSequence::cda_HideCurtains(
    "SHOP_HideMannequins", "Vidaziv spawns a mannequin to show razoze whats up");
const VPCustomDialogueActionHandle ShoppingSequence::cda_PlaySirens(
    "SHOP_PlaySirens", "Vidaziv spawns a mannequin to show razoze whats up");

VP_DESCRIBE(ShoppingSequence, RazozeSequence) {
  VP_FIELDS(vuzedizu, vidazivTarget, mannequins, curtains, sirenTarget, c_welcomeToThePalladium,
            c_sightedByAStylust, razozeFauncyConverstaion, popSound, seenSound, sirenSound, hold);
  VP_OPERATIONS(PopNextMannequin, PopCurtains, PlaySirens, StopSirens);
  VP_READOUT("mannequinIndex", static_cast<int>(self.mannequinIndex));
}

void ShoppingSequence::OnSequenceStarted() {
  RazozeSequence::OnSequenceStarted();
  const Ref<VPDialogueSource> voice = vuzedizu->dialogueSource;
  // The false keeps this subscription alive after it fires, so each such action shows one more
  // mannequin. The others pass true and act once.
  dgSubscriptions.AddSubscription(cda_SpawnMannequin, voice, false,
                                  [this](const VPDialogueAction&) { PopNextMannequin(); });
  // A line's action reaches only the first listener of its name, while both declarations of the
  // hide-mannequins name are meant to act once: the first does the work of both and ends both.
  const auto curtainsOut = std::make_shared<DialogueSubscriptionPtr>();
  // This lambda is built before the curtains subscription exists, so it captures a shared holder
  // that the assignment below fills. When the action fires, the handler can find the second
  // subscription through it and end it.
  dgSubscriptions.AddSubscription(
      cda_HideMannequins, voice, true, [this, curtainsOut](const VPDialogueAction&) {
        // The mannequins go one after another in a thread of their own, while the curtains vanish
        // at once.
        GlobalCoroutineContainer::AddThread(C_HideAllMannequins(kMannequinHidePause), this);
        PopCurtains(false);
        if (*curtainsOut) (*curtainsOut)->Unsubscribe();
      });
  *curtainsOut = dgSubscriptions.AddSubscription(
      cda_HideCurtains, voice, true, [this](const VPDialogueAction&) { PopCurtains(false); });
  dgSubscriptions.AddSubscription(cda_ShowCurtains, voice, true,
                                  [this](const VPDialogueAction&) { PopCurtains(true); });
  dgSubscriptions.AddSubscription(cda_PlaySirens, voice, true,
                                  [this](const VPDialogueAction&) { PlaySirens(); });
}

void ShoppingSequence::PopNextMannequin() {
  // Calls beyond the last mannequin do nothing. With three in the list, calls one to three show
  // indexes 0 to 2 and a fourth returns here.
  if (mannequinIndex >= mannequins.size()) return;
  const Ref<SceneObject> mannequin = mannequins[mannequinIndex];
  mannequin->SetActive(true);
  popSound->PlayEvent(mannequin->GetTransform());
  ++mannequinIndex;
}

void ShoppingSequence::PopCurtains(bool in) {
  // One sound serves both directions, and it plays even if the curtains are already in the state
  // asked for.
  popSound->PlayEvent(curtains->GetTransform());
  curtains->SetActive(in);
}

Routine ShoppingSequence::C_HideAllMannequins(float pause) {
  for (const Ref<SceneObject>& mannequin : mannequins) {
    if (mannequin->IsActiveInHierarchy()) {
      popSound->PlayEvent(mannequin->GetTransform());
      mannequin->SetActive(false);
    }
    // The pause follows every entry, including those that were not showing. Four mannequins at
    // 0.25 s therefore take 1 s, however many were out.
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(pause, this);
  }
}

void ShoppingSequence::PlaySirens() { sirenSound->PlayEvent(sirenTarget); }

void ShoppingSequence::StopSirens() { sirenSound->Stop(); }

Routine ShoppingSequence::Sequence() {
  const Ref<VPDialogueSource> razoze = GetRazoze()->dialogue;
  co_yield razoze->PlayAndAwaitDialogue(c_welcomeToThePalladium);
  co_yield Wait::NextFrame();

  const Ref<Transform> head = VPCameraAccess::Get().GetDataBodyHeadTransform();
  vuzedizu->LookAt(head, kTurnToHeadSeconds);
  vuzedizu->SetLookTarget(head);
  seenSound->PlayEvent(head);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kAfterSeenSeconds, this);
  co_yield razoze->PlayAndAwaitDialogue(c_sightedByAStylust);

  const Vec3 before = head->GetPosition();
  // Puts the target ahead of the player in plan while keeping its own height. The flattened
  // direction is not normalised again, so the offset is 1 at a level gaze and 0.5 when looking 60
  // degrees down.
  vidazivTarget->SetPosition(Vec3(before.x, vidazivTarget->GetPosition().y, before.z) +
                             Flat(head->GetForward()));
  conversationInstance = razozeFauncyConverstaion->Play(this);
  while (conversationInstance->IsPlaying()) co_yield Wait::NextFrame();
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kAfterShowSeconds, this);
  // The sirens are set off by a line's action, not by this body, so they are stopped here once the
  // show and the pause after it are over.
  StopSirens();
}

// --- The chat with the wheel of things ---

const VPCustomDialogueActionHandle NewRazozeVidazivSequence::cda_VidazivWheel(
    "NPC_VidazivWheel", "Vidaziv Selection happens");
const VPCustomDialogueActionHandle NewRazozeVidazivSequence::cda_Buzzer("NPC_Buzzer",
                                                                        "Buzzer plays");

VP_DESCRIBE(NewRazozeVidazivSequence, NewRazozeConversationSequence) {
  VP_FIELDS(secondPartConvo, wheelWithStuff, buzzer, puff, vidazivNpc, suckHole, wheel);
  VP_READOUT("playerHasSelectedItem", self.playerHasSelectedItem);
  VP_READOUT("isStuffOut", self.isStuffOut);
}

Routine NewRazozeVidazivSequence::SequenceBody() {
  const Ref<Razoze> razoze = controller->razoze;
  razoze->state = Razoze::State::sequence;
  dgSubscriptions.AddGlobalSubscription(cda_SetStopPoint, false, [](const VPDialogueAction&) {});
  // Both prop actions are hooked up before the chat is played, so that one on its first line is
  // not missed.
  dgSubscriptions.AddSubscription(cda_Buzzer, razoze->dialogue, true,
                                  [this](const VPDialogueAction&) { Buzz(); });
  dgSubscriptions.AddSubscription(cda_VidazivWheel, vidazivNpc->dialogueSource, true,
                                  [this](const VPDialogueAction&) { WheelOut(); });
  while (!razoze->canCount) co_yield Wait::NextFrame();
  razoze->LookAtPlayer();
  razoze->HoverNearPlayer();
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kBeforeChatSeconds, this);
  // The wait below asks IsActive, not IsPlaying, so a chat that is merely paused still holds the
  // body back.
  convoInstance = razozeConversation->Play(this);
  while (convoInstance->IsActive()) co_yield Wait::NextFrame();
  // An interrupted chat ends the scene here; otherwise the body would go on to wait for a choice
  // and play the second part.
  if (Interrupted()) co_return;
  while (!playerHasSelectedItem) co_yield Wait::NextFrame();
  // The choice is a lasting flag, so an object grabbed during the first part counts and this part
  // follows without a further wait.
  const BeatInstancePtr second = secondPartConvo->Play(this);
  while (second->IsActive()) co_yield Wait::NextFrame();
}

void NewRazozeVidazivSequence::WheelOut() {
  wheelWithStuff->SetActive(true);
  isStuffOut = true;
  puff->PlayOnSelf();
}

void NewRazozeVidazivSequence::Buzz() {
  // Until the wheel has come out there is nothing to put away, so neither the sound nor the thread
  // starts.
  if (!isStuffOut) return;
  buzzer->PlayOnSelf();
  GlobalCoroutineContainer::AddThread(C_PutAway(), this);
}

// Releases the wait in SequenceBody, and makes a later OnPlayerExit take the base class's path.
void NewRazozeVidazivSequence::ObjectWasGrabbed() { playerHasSelectedItem = true; }

void NewRazozeVidazivSequence::OnPlayerExit() {
  if (playbackState == PlaybackState::Playing && exitInstance) {
    exitInstance->TryInterrupt(false, false, false);
  }
  // The wheel's real state is asked because isStuffOut stays true after the things are put away.
  // The base handles the exit if a choice was made or the wheel is not showing; the rest is for
  // leaving with the things still on offer.
  if (playerHasSelectedItem || !wheelWithStuff->IsActiveInHierarchy()) {
    NewRazozeConversationSequence::OnPlayerExit();
    return;
  }
  buzzer->PlayOnSelf();
  // Runs as a thread in the container rather than as part of the body, which the next line aborts.
  GlobalCoroutineContainer::AddThread(C_PutAway(), this);
  AbortSequence();
}

Routine NewRazozeVidazivSequence::C_PutAway() {
  std::vector<Vec3> from;
  for (const Ref<VPObject>& object : vPObjectsToListen) {
    // Barred from grabbing before being dropped, so that the object cannot be taken again in
    // between. Kinematic bodies then follow the tween without gravity pulling at them.
    object->ungrabbable = true;
    object->DropMe();
    if (object->rb) object->rb->SetKinematic(true);
    from.push_back(object->GetTransform()->GetPosition());
  }
  const Ref<Transform> hole = suckHole->GetTransform();
  suckHole->SetActive(true);
  // There is no yield between showing the hole and this line, so it is not seen at its old size.
  hole->SetLocalScale(Vec3::Zero());
  co_yield zoTween(
      this,
      [hole](float t) {
        if (hole) hole->SetLocalScale(Vec3::One() * (kHoleOpenScale * t));
      },
      kHoleOpenSeconds);

  const Ref<Transform> wheelTransform = wheel->GetTransform();
  // A copy keeps the indexes in step with the start positions in `from`, even if the member list
  // changes during the flight.
  const std::vector<Ref<VPObject>> objects = vPObjectsToListen;
  co_yield zoTween(
      this,
      [wheelTransform, hole, objects, from](float t) {
        if (wheelTransform) {
          // Halfway through, the factor is 0.8 and the wheel is at 0.2 of its size, just as the
          // objects reach the hole. Over 1.5 s the objects arrive at 0.75 s and the wheel is gone
          // at about 0.94 s. Both factors pass 1 before t does, so this counts on Lerp holding its
          // end value.
          wheelTransform->SetLocalScale(Lerp(Vec3::One(), Vec3::Zero(), kWheelShrinkRate * t));
        }
        // The hole or an object may go away during the tween, so both are tested at every step.
        for (size_t i = 0; i < objects.size() && hole; ++i) {
          if (objects[i]) {
            objects[i]->GetTransform()->SetPosition(
                Lerp(from[i], hole->GetPosition(), kFlyRate * t));
          }
        }
      },
      kSuckSeconds);

  wheelWithStuff->SetActive(false);
  co_yield zoTween(
      this,
      [hole](float t) {
        if (hole) hole->SetLocalScale(Lerp(Vec3::One(), Vec3::Zero(), t));
      },
      kHoleCloseSeconds);
  suckHole->SetActive(false);
}

}  // namespace vp
