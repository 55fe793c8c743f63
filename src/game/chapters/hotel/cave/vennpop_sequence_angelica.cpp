/*
 * Plays Angelica's scene in the cave, and holds a small component that turns its object toward the
 * mech. SequenceBody ties three dialogue actions to methods and then plays the conversation beat,
 * so the spoken lines drive the message panel, her walk and the stomp. After the beat it swaps the
 * quest tasks, changes the lights and asks for barks until HasLeftCave sets mechLeft. The panel's
 * progress lives in _IsVennPopOut and popCounter, while its scaling runs in separate routines on
 * the GlobalCoroutineContainer.
 */
#include "game/chapters/hotel/cave/vennpop_sequence_angelica.h"

#include "engine/math/quat.h"
#include "engine/render/light.h"
#include "engine/scene/prelude.h"
#include "engine/scene/time.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/hotel/lead_acolyte_encounter_sequence.h"
#include "game/characters/acolytes/acolyte_controller.h"
#include "game/characters/acolytes/acolyte_npc.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/actions/lookupable_object.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/dialogue/actions/vp_dialogue_action.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/mech/hub/vp_mech.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/render/environment/environment_properties.h"
#include "game/render/lights/moving_lights.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/story/tasks/task_system.h"

namespace vp {

VP_DESCRIBE(VennPopAngLookAt, Component) {
  VP_FIELDS(timeToLookAtPlayer, speedTurn);
  VP_OPERATIONS(LookAtPlayerNow);
}

VP_DESCRIBE(VennpopSequenceAngelica, VPSequenceBigCoroutine) {
  VP_FIELDS(vennPopBeat, angelicaNPC, angelicaController, leadSequenceRef, uiObject,
            angelicasNotifications, popAudio, lightForSpeaker, pointExitLight, vLB, DoorTrigger,
            environmentProperties, areaProperties, lightColor, goalAngelica, leavingTrigger,
            notLeftYetBark);
  VP_OPERATIONS(HasLeftCave, SpotLightLookAt, MessagePopUp, StompNow);
  VP_READOUT("popCounter", self.GetPopCounter());
}

const VPCustomDialogueActionHandle VennpopSequenceAngelica::cda_AngelicaMessage(
    "Acolyte_AngelicaMessage", "New Message Will Pop Up When this is called");
const VPCustomDialogueActionHandle VennpopSequenceAngelica::cda_AngelicaMoveTowards(
    "Acolyte_AngelicaMoveTowards",
    "Moves an NpcLocomotionComponent to a target LookupableObject transform",
    LookupableCdaArgBase("Destination Lookupable"));
const VPCustomDialogueActionHandle VennpopSequenceAngelica::cda_StompAngelica(
    "Acolytes_AcolytseStompAngelica", "AllAcolytes Stomp");

namespace {

using AcolyteState = AcolyteController::AcolyteState;

// Zero-based index into angelicasNotifications. The call that opens the panel does not count, so
// the sound belongs to the fifth MessagePopUp call.
constexpr int kPopNotification = 3;
constexpr Vec3 kPanelScale{2.0f, 2.0f, 2.0f};

}  // namespace

// --- Facing the mech ---

void VennPopAngLookAt::LookAtPlayerNow() {
  // Two facing routines would both write the rotation, so the old one ends before a new full
  // period starts.
  _faceRoutine.StopIfActive();
  _faceRoutine = GlobalCoroutineContainer::AddThread(C_Face(), this);
}

Routine VennPopAngLookAt::C_Face() {
  for (float elapsed = 0.0f; elapsed < timeToLookAtPlayer; elapsed += Time::Delta()) {
    if (VPPlayerGlobals::Mech && VPPlayerGlobals::Mech->motionRoot) {
      const Ref<Transform> self = GetTransform();
      Vec3 target = VPPlayerGlobals::Mech->motionRoot->GetPosition();
      // Taking the object's own height keeps the direction level, so the object turns without
      // tilting.
      target.y = self->GetPosition().y;
      const Vec3 toward = target - self->GetPosition();
      if (toward.LengthSquared() > 0.0f) {
        // Each frame covers a share of the angle still left, so the turn slows as it nears the
        // mech. At speedTurn 0.8 and a 0.02 s frame the share is 0.016.
        self->SetRotation(
            Lerp(self->GetRotation(), Quat::LookRotation(toward), speedTurn * Time::Delta()));
      }
    }
    co_yield Wait::NextFrame();
  }
}

// --- Angelica ---

void VennpopSequenceAngelica::WhenStarted() {
  VPSequenceBigCoroutine::WhenStarted();
  if (angelicaController) angelicaController->canEatIceCream = false;
}

void VennpopSequenceAngelica::SpotLightLookAt(Ref<Transform> whoLook) {
  if (lightForSpeaker) lightForSpeaker->lookAt = whoLook;
}

void VennpopSequenceAngelica::CleanUpSequence() {
  GlobalCoroutineContainer::AddThread(ScaleDown(kPanelSeconds, 1.0f, uiObject), this);
  VPSequenceBigCoroutine::CleanUpSequence();
}

Routine VennpopSequenceAngelica::SequenceBody() {
  if (leavingTrigger) leavingTrigger->SetActive(false);
  // The handlers must be in place before the beat plays, or its first lines would find nobody
  // listening.
  if (const Ref<VPDialogueSource> source = angelicaNPC ? angelicaNPC->dialogueSource : nullptr) {
    dgSubscriptions.AddSubscription(cda_AngelicaMessage, source, false,
                                    [this](const VPDialogueAction&) { MessagePopUp(); });
    dgSubscriptions.AddSubscription(
        cda_AngelicaMoveTowards, source, false,
        [this](const VPDialogueAction& action) { AngelicaMove(action); });
    dgSubscriptions.AddSubscription(cda_StompAngelica, source, false,
                                    [this](const VPDialogueAction&) { StompNow(); });
  }
  if (vennPopBeat) co_yield vennPopBeat->PlayAndAwait(this);

  TaskSystem::TaskWasCompleted(AllTaksEnum::RLD_Seek_out_the_King_of_Phoenix, Time::Now());
  TaskSystem::AddTask(AllTaksEnum::Rescue_the_King_of_Phoenix, Time::Now(), 0);
  if (angelicaNPC) angelicaNPC->MouthChange(false);
  // Yielding on this fade holds the body for its 2 seconds. The vLB fade below is started without
  // a yield and runs on beside the loop.
  if (pointExitLight) co_yield Run(C_LightTween(pointExitLight, 0.5f, 4.0f, 2.0f));

  if (lightForSpeaker && DoorTrigger) lightForSpeaker->lookAt = DoorTrigger->GetTransform();
  if (vLB) Run(C_LightTween(vLB, 1.5f, 3.0f, 2.0f));
  if (environmentProperties) environmentProperties->ApplyTint(lightColor);
  if (areaProperties) areaProperties->ApplyTint(lightColor);
  const std::shared_ptr<VPBarkContainerInstance> nag =
      notLeftYetBark ? std::make_shared<VPBarkContainerInstance>(notLeftYetBark) : nullptr;
  // The flag may already be set during the beat, and then no bark is asked for. Frames with a zero
  // delta also ask for none.
  while (!mechLeft) {
    if (nag && Time::Delta() > 0.0f) nag->TryInterrupt();
    co_yield Wait::NextFrame();
  }
}

// Fades in a straight line: from 0.5 to 4.0 in 2 seconds, the light stands at 2.25 after one
// second. With zero seconds the loop is skipped and the end value is set at once.
Routine VennpopSequenceAngelica::C_LightTween(Ref<Light> light, float from, float to,
                                              float seconds) {
  for (float elapsed = 0.0f; elapsed < seconds; elapsed += Time::Delta()) {
    if (light) light->intensity = Math::Lerp(from, to, elapsed / seconds);
    co_yield Wait::NextFrame();
  }
  if (light) light->intensity = to;
}

// The first call only opens the panel and leaves popCounter at 0. Each later call shows one
// notification, and a call past the last closes the panel. With three notifications, calls two to
// four show them and call five closes.
void VennpopSequenceAngelica::MessagePopUp() {
  if (!_IsVennPopOut) {
    _IsVennPopOut = true;
    GlobalCoroutineContainer::AddThread(ScaleUpUIVenn(kPanelSeconds, 1.0f, uiObject), this);
    if (lightForSpeaker && angelicaNPC) lightForSpeaker->lookAt = angelicaNPC->GetTransform();
    return;
  }
  if (popCounter < static_cast<int>(angelicasNotifications.size())) {
    if (const Ref<SceneObject> note = angelicasNotifications[static_cast<size_t>(popCounter)]) {
      note->SetActive(true);
    }
    if (popCounter == kPopNotification && popAudio) popAudio->PlayOnSelf();
  } else {
    GlobalCoroutineContainer::AddThread(ScaleDown(kPanelSeconds, 1.0f, uiObject), this);
  }
  ++popCounter;
}

// The scale follows elapsed times speedScale, which has to reach 1 by the end of moveTime. With
// both at 1, the panel has scale 1 on each axis after half a second.
Routine VennpopSequenceAngelica::ScaleUpUIVenn(float moveTime, float speedScale,
                                               Ref<SceneObject> ui) {
  if (!ui) co_return;
  ui->SetActive(true);
  for (float elapsed = 0.0f; elapsed < moveTime;) {
    co_yield Wait::EndOfFrame();
    elapsed += Time::Delta();
    if (ui)
      ui->GetTransform()->SetLocalScale(Lerp(Vec3::Zero(), kPanelScale, elapsed * speedScale));
  }
}

Routine VennpopSequenceAngelica::ScaleDown(float moveTime, float speedScale, Ref<SceneObject> ui) {
  if (!ui) co_return;
  for (float elapsed = 0.0f; elapsed < moveTime;) {
    co_yield Wait::EndOfFrame();
    elapsed += Time::Delta();
    if (ui) {
      const Ref<Transform> panel = ui->GetTransform();
      // The lerp starts from the current scale, not the first one, so the shrinking builds up.
      // With 0.25 s frames a scale of 2 goes to 1.5, 0.75, 0.1875 and 0, well ahead of a straight
      // line.
      panel->SetLocalScale(Lerp(panel->GetLocalScale(), Vec3::Zero(), elapsed * speedScale));
    }
  }
  if (ui) ui->SetActive(false);
  if (DoorTrigger) DoorTrigger->SetActive(true);
}

void VennpopSequenceAngelica::AngelicaMove(const VPDialogueAction& action) {
  if (angelicaController) angelicaController->SetAnimation(AcolyteState::Walking);
  Ref<LookupableObject> destination;
  if (!LookupableObject::GetFromDgAction(action, 0, destination)) return;
  if (!angelicaNPC || !angelicaNPC->locomotion) return;
  const Ref<AcolyteController> controller = angelicaController;
  // The callback holds its own reference to the controller instead of the sequence, and ignores
  // the bool it gets, so either value sends her back to Idle.
  angelicaNPC->locomotion->AssignMovementTask(VPSpatialTarget(destination->GetTransform()), false,
                                              [controller](bool) {
                                                if (controller)
                                                  controller->SetAnimation(AcolyteState::Idle);
                                              });
}

void VennpopSequenceAngelica::StompNow() {
  if (leadSequenceRef) leadSequenceRef->AcolytesStomp();
}

}  // namespace vp
