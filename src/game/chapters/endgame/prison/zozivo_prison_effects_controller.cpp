/*
 * Repaints the prison's outdoor environment and switches its lights, sounds and talkers. The
 * alarm, the laser escape and the merge machine share one pointer, localPropertiesPostProcess:
 * each points it at its own set and registers the same hook with the room manager, which then runs
 * PostProcess. The alarm's set is blended anew as time passes, while the other two are copied as
 * they stand. The look chosen last is therefore the one shown, until the hook is removed.
 */
#include "game/chapters/endgame/prison/zozivo_prison_effects_controller.h"

#include <cmath>

#include "engine/render/light.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/components/visuals/pulsers.h"
#include "game/dialogue/talkers/motion_talkers.h"
#include "game/dialogue/talkers/roro_eye_talker.h"
#include "game/render/environment/environment_properties.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/shell/input/haptics.h"
#include "game/shell/input/vp_input.h"

namespace vp {

namespace {

// Adding and removing both use this name, and so do all three looks, so a removal takes off
// whichever look is current.
constexpr std::string_view kPostProcessName = "Board prison";
constexpr int kPostProcessOrder = 10;
constexpr float kSinkSeconds = 3.0f;
constexpr float kSinkDepth = 3.0f;   // metres
constexpr float kSinkRoll = -30.0f;  // degrees about the forward axis
constexpr float kVentDentPulse = 0.2f;

void SetLightOn(const Ref<Light>& light, bool enabled) {
  if (light) light->SetEnabled(enabled);
}

}  // namespace

VP_DESCRIBE(ZozivoPrisonEffectsController, Component) {
  VP_FIELDS(PrisonCellMainRoomLight, PrisonCellLazerEscapeLight, WYSIWYGTalker, ChanelynTalker,
            SMLTalker, RezovudovTalker, ZodidaTalker, HotTubNPCRoots, BoardHotTubParticles,
            PrisonCellEnviroProps, AlarmOnEnvironmentProperties,
            InterrogationPulseEnvironmentProperties, LazerEscapeEnvironmentProperties,
            CachedEnvironmentProperties, SFX_AlarmSound, SFX_VentDent, InterrogationLightFlicker);
  VP_OPERATIONS(StartAlarm, StopAlarm, StartAlarmSound, EnableLazerEscape, DisableLazerEscape,
                TurnOnMergeMachine, TurnOffMergeMachine, EnableConferenceRoomTalkers,
                DisableConferenceRoomTalkers, DentNextVent);
  VP_READOUT("isInAlarmstate", self.isInAlarmstate);
  VP_READOUT("currentVentIndex", self.currentVentIndex);
}

void ZozivoPrisonEffectsController::WhenWoken() {
  if (RezovudovTalker) RezovudovTalker->ApplyEmotion(NpcEmotion::Sad);
  if (ZodidaTalker) ZodidaTalker->ApplyEmotion(NpcEmotion::Angry);
}

void ZozivoPrisonEffectsController::PostProcess(EnvironmentProperties& /*indoorProps*/,
                                                EnvironmentProperties& outdoorProps) {
  // With no look chosen, or its set not assigned, the outdoor set stays as it came in.
  if (!localPropertiesPostProcess) return;
  if (isInAlarmstate && PrisonCellEnviroProps && AlarmOnEnvironmentProperties) {
    // The weight |sin(t)| swings between the plain cell at 0 and the full alarm at 1: it is 1 at t
    // = 1.57 seconds and back to 0 at t = 3.14.
    localPropertiesPostProcess->Blend(*PrisonCellEnviroProps, *AlarmOnEnvironmentProperties,
                                      std::abs(std::sin(Time::Now())));
  }
  outdoorProps.CopyFrom(*localPropertiesPostProcess);
}

void ZozivoPrisonEffectsController::AddPostProcess() {
  if (const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance()) {
    rooms->AddPostProcessToStack(
        *this, std::string(kPostProcessName),
        [this](EnvironmentProperties& indoors, EnvironmentProperties& outdoors) {
          PostProcess(indoors, outdoors);
        },
        kPostProcessOrder);
  }
}

void ZozivoPrisonEffectsController::RemovePostProcess() {
  if (const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance()) {
    rooms->RemovePostProcessFromStack(*this, kPostProcessName);
  }
}

void ZozivoPrisonEffectsController::StartAlarm() {
  isInAlarmstate = true;
  // PostProcess writes the pulse into this set, so it has to be a different one from the two it is
  // blended from.
  localPropertiesPostProcess = CachedEnvironmentProperties;
  AddPostProcess();
}

// Ends the pulse and the sound but leaves the hook in place: the last blend goes on being copied
// until another look replaces it or the hook is removed.
void ZozivoPrisonEffectsController::StopAlarm() {
  isInAlarmstate = false;
  if (SFX_AlarmSound) SFX_AlarmSound->Stop();
}

void ZozivoPrisonEffectsController::StartAlarmSound() {
  if (SFX_AlarmSound) SFX_AlarmSound->PlayOnSelf();
}

void ZozivoPrisonEffectsController::EnableLazerEscape() {
  // Needed besides the change of set: while isInAlarmstate is true, PostProcess would blend the
  // alarm's pulse into the escape's set.
  StopAlarm();
  localPropertiesPostProcess = LazerEscapeEnvironmentProperties;
  SetLightOn(PrisonCellMainRoomLight, false);
  SetLightOn(PrisonCellLazerEscapeLight, true);
  AddPostProcess();
}

void ZozivoPrisonEffectsController::DisableLazerEscape() {
  SetLightOn(PrisonCellMainRoomLight, true);
  SetLightOn(PrisonCellLazerEscapeLight, false);
  RemovePostProcess();
}

void ZozivoPrisonEffectsController::TurnOnMergeMachine() {
  localPropertiesPostProcess = InterrogationPulseEnvironmentProperties;
  AddPostProcess();
  if (InterrogationLightFlicker) InterrogationLightFlicker->SetEnabled(true);
}

void ZozivoPrisonEffectsController::TurnOffMergeMachine() {
  RemovePostProcess();
  if (InterrogationLightFlicker) InterrogationLightFlicker->SetEnabled(false);
}

void ZozivoPrisonEffectsController::EnableConferenceRoomTalkers() {
  SetConferenceRoomTalkersEnabled(true);
}

void ZozivoPrisonEffectsController::DisableConferenceRoomTalkers() {
  SetConferenceRoomTalkersEnabled(false);
}

void ZozivoPrisonEffectsController::SetConferenceRoomTalkersEnabled(bool enabled) const {
  if (WYSIWYGTalker) WYSIWYGTalker->SetEnabled(enabled);
  if (ChanelynTalker) ChanelynTalker->SetEnabled(enabled);
  if (SMLTalker) SMLTalker->SetEnabled(enabled);
}

// The index only counts the dents and picks no vent here; it goes up even when no sound is
// assigned.
void ZozivoPrisonEffectsController::DentNextVent() {
  if (SFX_VentDent) SFX_VentDent->PlayOnSelf();
  VPInput::TriggerHaptic(kVentDentPulse, VPInput::Hand::left, HapticsPriority::BackgroundAdd);
  ++currentVentIndex;
}

Routine ZozivoPrisonEffectsController::DoHotTubNpcSink() {
  if (BoardHotTubParticles) BoardHotTubParticles->SetActive(true);
  struct Start {
    Ref<Transform> root;
    Vec3 position;
    Quat rotation;
  };
  // The starting poses are taken once, so each frame's pose follows from the elapsed time alone
  // and no error builds up from frame to frame.
  std::vector<Start> starts;
  for (const Ref<SceneObject>& npc : HotTubNPCRoots) {
    if (!npc) continue;
    const Ref<Transform> root = npc->GetTransform();
    starts.push_back({root, root->GetPosition(), root->GetRotation()});
  }
  const float begun = Time::Now();
  for (float progress = 0.0f; progress <= 1.0f; progress = (Time::Now() - begun) / kSinkSeconds) {
    for (const Start& start : starts) {
      if (!start.root) continue;
      // At 1.5 seconds progress is 0.5, so a guest is 1.5 metres down and rolled by -15 degrees.
      // The roll is multiplied on the right, which turns it about the guest's own forward axis.
      start.root->SetPosition(
          Lerp(start.position, start.position - Vec3::Up() * kSinkDepth, progress));
      start.root->SetRotation(Slerp(
          start.rotation, start.rotation * Quat::AngleAxis(kSinkRoll, Vec3::Forward()), progress));
    }
    // The clock has to move on between passes, or the loop would never reach its end.
    co_yield Wait::NextFrame();
  }
}

}  // namespace vp
