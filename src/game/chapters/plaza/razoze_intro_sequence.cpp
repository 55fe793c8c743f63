/*
 * Plays the intro as a chain of awaited steps, from greeting to holograms, each giving the player
 * a little more freedom. The steps advance on flags polled once a frame: the player's talking, a
 * teleport, and the two hologram flags set from outside the routine. Fog, restrictions and walls
 * are set up in the greeting and undone piece by piece in later steps, so the order of the steps
 * matters. The scan and the gate run as threads of their own beside the chain.
 */
#include "game/chapters/plaza/razoze_intro_sequence.h"

#include "engine/animation/timeline/timeline_player.h"
#include "engine/base/log.h"
#include "engine/math/random.h"
#include "engine/scene/prelude.h"
#include "game/audio/music/vp_music_event.h"
#include "game/audio/vp_audio_event.h"
#include "game/audio/vp_audio_manager.h"
#include "game/chapters/plaza/tutorial_popup.h"
#include "game/characters/razoze/razoze.h"
#include "game/core/routines/tweens.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/data_body/data_body_locomotion.h"
#include "game/mech/player/vp_player.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/render/environment/environment_properties.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/restrictions/restriction_controller.h"
#include "game/story/tasks/task_system.h"
#include "game/story/wrist/notification_system.h"
#include "game/vehicles/headset/entry/razoze_scan_lines.h"

namespace vp {

using ZoExtensions::zoTween;

namespace {

constexpr float kMusicFade = 0.2f;           // seconds
constexpr float kLowPassStart = 4000.0f;     // Hz
constexpr float kLowPassOpen = 22000.0f;     // Hz
constexpr float kFogOpenSeconds = 3.0f;      // the first clearing, as the player wakes
constexpr float kFogOpenDistance = 80.0f;    // metres of full opacity after it
constexpr float kFogClearSeconds = 4.0f;     // the last clearing, after the holograms
constexpr float kFogClearDistance = 185.0f;  // metres
constexpr float kGreetingDistance = 2.0f;    // metres from the player
constexpr float kSpeakReminderSeconds = 10.0f;
constexpr float kGateOpenSeconds = 10.0f;
constexpr float kScanStepSeconds = 1.5f;
constexpr float kScanStepDegrees = 70.0f;
constexpr float kScanMinHeight = 2.0f;  // metres above the player's root
constexpr float kScanMaxHeight = 4.0f;
// Razoze waits for the teleport this far from the gate toward the player's spawn, this high.
constexpr float kWaitPointGateShare = 0.75f;
constexpr float kWaitPointHeight = 3.0f;
constexpr std::string_view kMaintenanceMessage =
    "Voze’s Maintenance: We do our utmost to serve your forever! Your support ticket is "
    "100,989th in line.";

// Held together at the greeting and given back one at a time: speaking in the speak lesson, then
// teleporting and last the joystick in the teleport lesson.
constexpr VPRestrictableAbility kHeldAbilities[] = {VPRestrictableAbility::DataJoystickMove,
                                                    VPRestrictableAbility::Speak,
                                                    VPRestrictableAbility::DataTeleport};

Ref<VPPlayer> Player() { return VPGlobals::GetPlayer(); }

void SetFogColors(EnvironmentProperties& fog, const EnvironmentProperties& to, float t) {
  fog.nearHorizonColor = Lerp(Color::White(), to.nearHorizonColor, t);
  fog.farHorizonColor = Lerp(Color::White(), to.farHorizonColor, t);
  fog.nearApexColor = Lerp(Color::White(), to.nearApexColor, t);
  fog.farApexColor = Lerp(Color::White(), to.farApexColor, t);
}

}  // namespace

// Dialogue on Razoze's source starts the scan through this action; `C_Greet` makes the
// subscription.
const VPCustomDialogueActionHandle RazozeIntroSequence::cda_StartScan(
    "INTRO_StartScan", "Start razoze's intro scanning");

// `ZavodEnded` and `CloseToHoloNow` are the two operations `C_Holograms` depends on: without both
// calls the intro never gets past its last step.
VP_DESCRIBE(RazozeIntroSequence, RazozeSequence) {
  VP_FIELDS(razozeIntroBeat, razozeScanBeat, razozeCallYouDrip, hello, message, speakReminders,
            moveReminders, directorIntro, restrict, gate, gateOpenPos, gateOpenSound,
            dingPreNotification, gazeboPlayerSpawn, speakTutorial, teleportTutorial,
            gazeboWallColliders, zavodDirector, gooRadius, OnIntroCompleted, endColorEnviroment,
            environmentFog, MID_FOG_DIST, scanLines);
  VP_OPERATIONS(StartOpeningGate, StartScan, ZavodEnded, CloseToHoloNow);
  VP_READOUT("zavodHasFinished", self.zavodHasFinished);
  VP_READOUT("closeToHolograms", self.closeToHolograms);
  VP_READOUT("playerSpoke", self.playerSpoke);
}

// Replaces the base's version, so it sets the playback state itself. The hologram director stays
// switched off until `C_Holograms` needs it.
void RazozeIntroSequence::OnSequenceStarted() {
  playbackState = PlaybackState::NotPlaying;
  ogEPIntro = environmentFog;
  if (zavodDirector) zavodDirector->GetSceneObject()->SetActive(false);
}

// Each step is awaited, so a lesson cannot begin before the one ahead of it has ended.
Routine RazozeIntroSequence::Sequence() {
  co_yield GlobalCoroutineContainer::AddThread(C_Greet(), this);
  co_yield GlobalCoroutineContainer::AddThread(C_SpeakLesson(), this);
  co_yield GlobalCoroutineContainer::AddThread(C_Maintenance(), this);
  co_yield GlobalCoroutineContainer::AddThread(C_TeleportLesson(), this);
  co_yield GlobalCoroutineContainer::AddThread(C_Holograms(), this);
  Complete();
  co_yield Wait::NextFrame();
}

Routine RazozeIntroSequence::C_Greet() {
  const Ref<Razoze> razoze = GetRazoze();
  // Subscribed before any line is spoken, so the action is caught whichever later beat carries it.
  dgSubscriptions.AddSubscription(cda_StartScan, razoze->dialogue, false,
                                  [this](const VPDialogueAction&) { StartScan(); });
  razoze->SetEnabled(true);
  if (music) music->PlayMusic(kMusicFade);
  environmentFog->fullOpacityDistance = 0.0f;
  restrict->SetRestrictions(kHeldAbilities);
  gazeboWallColliders->GetSceneObject()->SetActive(true);
  razoze->LookAtPlayer();
  EnvironmentProperties& fog = *environmentFog;
  fog.nearHorizonColor = Color::White();
  fog.farHorizonColor = Color::White();
  fog.nearApexColor = Color::White();
  fog.farApexColor = Color::White();
  // The audio manager may be absent; the fog then clears without the sound opening up.
  const Ref<VPAudio::VPAudioManager> audio = VPAudio::VPAudioManager::Find();
  if (audio) audio->SetLowpassFilter(kLowPassStart);
  // The fade runs from white to the colours of the very set it changes, so the fog stays white
  // until the end of the intro; a plaza loaded later shows the scene's own colours.
  const Ref<EnvironmentProperties> fogRef = environmentFog;
  const Ref<EnvironmentProperties> original = ogEPIntro;
  // Not awaited: the fog opens and the sound clears while Razoze is already greeting. Halfway
  // through the fade, at t = 0.5, full opacity lies at 40 metres and the filter at 13000 Hz. The
  // callback holds its own references and checks the fog set at each step, as the set may go
  // before the fade ends.
  zoTween(
      this,
      [fogRef, original, audio](float t) {
        if (!fogRef) return;
        fogRef->fullOpacityDistance = Math::Lerp(0.0f, kFogOpenDistance, t);
        if (original) SetFogColors(*fogRef, *original, t);
        if (audio) audio->SetLowpassFilter(Math::Lerp(kLowPassStart, kLowPassOpen, t));
      },
      kFogOpenSeconds);
  razoze->state = Razoze::State::sequence;
  // She comes near only once the greeting has been said in full.
  co_yield razoze->dialogue->PlayAndAwaitDialogue(hello);
  razoze->desiredDistFromplayer = kGreetingDistance;
  razoze->LookAtPlayer();
  razoze->HoverNearPlayer();
  const BeatInstancePtr beat = razozeIntroBeat->Play(this);
  // The beat gets a second before it is polled, so one that is not active straight away is not
  // taken for finished. The step therefore lasts at least that second after the beat starts.
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(1.0f, this);
  while (beat->IsActive()) co_yield Wait::NextFrame();
}

Routine RazozeIntroSequence::C_SpeakLesson() {
  restrict->RemoveRestriction(VPRestrictableAbility::Speak);
  co_yield Wait::NextFrame();
  SetSpeakListening(true);
  speakTutorial->Show();
  size_t reminder = 0;
  float timer = 0.0f;
  // The lesson ends on the live talking flag, not on `playerSpoke`, and has no time limit: a
  // silent player stays here.
  while (!PlayerSpeech::isPlayerTalking) {
    timer += Time::Delta();
    // The timer restarts with each reminder. With two lines in the list, they come a little after
    // 10 and 20 seconds, and the loop then waits without a word; an empty list gives no reminders.
    if (timer > kSpeakReminderSeconds && reminder < speakReminders.size()) {
      GetRazoze()->dialogue->PlayDialogueImmediately(speakReminders[reminder]);
      ++reminder;
      timer = 0.0f;
    }
    co_yield Wait::NextFrame();
  }
  // The popup may already have gone by itself, so it is hidden only while it is showing.
  if (speakTutorial->isActive()) speakTutorial->Hide();
  co_yield razozeScanBeat->PlayAndAwait(this);
}

Routine RazozeIntroSequence::C_Maintenance() {
  dingPreNotification->PlayOnSelf();
  // Without a wrist the notification is skipped, but the ding and Razoze's lines still play, so
  // the step ends either way.
  if (const Ref<NotificationSystem> wrist = NotificationSystem::instance) {
    wrist->AddNotification(std::string(kMaintenanceMessage), Notification::Avatar::Settings, false);
  }
  co_yield GetRazoze()->dialogue->PlayAndAwaitDialogue(message);
  co_yield razozeCallYouDrip->PlayAndAwait(this);
}

Routine RazozeIntroSequence::C_TeleportLesson() {
  const Ref<Razoze> razoze = GetRazoze();
  // A weighted mean of the two places, then raised. With the spawn at 0 and the gate 8 metres away
  // on level ground, she waits 6 metres from the spawn, 2 short of the gate and 3 up.
  const Vec3 waitPoint = gate->GetPosition() * kWaitPointGateShare +
                         gazeboPlayerSpawn->GetPosition() * (1.0f - kWaitPointGateShare) +
                         Vec3::Up() * kWaitPointHeight;
  razoze->LookAtPoint(waitPoint);
  razoze->GoToPoint(waitPoint);
  teleportTutorial->Show();
  // Teleporting comes back together with the fall of the walls, while the joystick stays held.
  restrict->RemoveRestriction(VPRestrictableAbility::DataTeleport);
  gazeboWallColliders->GetSceneObject()->SetActive(false);
  razoze->LookAtPlayer();
  // Only a teleport after the popup counts: the wait starts here.
  const Ref<VPPlayer> player = Player();
  while (!player->dataLocomotion->IsTeleporting()) co_yield Wait::NextFrame();
  if (teleportTutorial->isActive()) teleportTutorial->Hide();
  // Given back only after the teleport has been seen, so the player cannot simply walk past the
  // lesson.
  restrict->RemoveRestriction(VPRestrictableAbility::DataJoystickMove);
}

// Both flags stay set once raised, so a player who reached the holograms early passes this wait at
// once.
Routine RazozeIntroSequence::C_Holograms() {
  while (!closeToHolograms) co_yield Wait::NextFrame();
  zavodDirector->GetSceneObject()->SetActive(true);
  zavodDirector->Play();
  while (!zavodHasFinished) co_yield Wait::NextFrame();
  const Ref<EnvironmentProperties> fogRef = environmentFog;
  // Awaited, unlike the first clearing: the intro completes only when the fog stands at its final
  // distance. It starts from the distance where the first clearing ended, so there is no jump.
  co_yield zoTween(
      this,
      [fogRef](float t) {
        if (fogRef)
          fogRef->fullOpacityDistance = Math::Lerp(kFogOpenDistance, kFogClearDistance, t);
      },
      kFogClearSeconds);
}

// Listeners to `OnIntroCompleted` are told before the sequence is marked finished. The two tasks
// are appended in turn, croquet ahead of the bar.
void RazozeIntroSequence::Complete() {
  environmentFog = ogEPIntro;
  zavodDirector->GetSceneObject()->SetActive(false);
  OnIntroCompleted.Raise();
  MarkFinished();
  Log::Info("Razoze Intro Ended");
  TaskSystem::AddTask(AllTaksEnum::Play_croquet, Time::Now(), TaskSystem::kAppend);
  TaskSystem::AddTask(AllTaksEnum::Tinas_Bar, Time::Now(), TaskSystem::kAppend);
}

// Runs on its own thread, so the dialogue that asked for the scan carries on meanwhile.
void RazozeIntroSequence::StartScan() { GlobalCoroutineContainer::AddThread(C_Scan(), this); }

Routine RazozeIntroSequence::C_Scan() {
  const Ref<Razoze> razoze = GetRazoze();
  const Ref<Transform> playerRoot = Player()->playerRoot;
  scanLines->GetSceneObject()->SetActive(true);
  scanLines->SetScanTarget(VPCameraAccess::Get().GetDataBodyHeadTransform(), true);
  // Flattened so that turning it about the vertical keeps the ring level. The direction is fixed
  // here, while the centre is read again for every point: the ring follows a moving player but
  // does not turn with them.
  Vec3 forward = playerRoot->GetForward();
  forward.y = 0.0f;
  float timer = 0.0f;
  // The angle grows only when a point is given, every 1.5 seconds: 0, 70, 140, 210, 280 and 350
  // degrees. The next value, 420, ends the loop, so the scan takes six points and about nine
  // seconds.
  for (float angle = 0.0f; angle <= 360.0f; co_yield Wait::NextFrame()) {
    timer += Time::Delta();
    // `continue` still reaches the `co_yield` in the loop header, so each pass waits a frame.
    if (timer < kScanStepSeconds) continue;
    const Vec3 around = Quat::AngleAxis(angle, Vec3::Up()) * forward;
    const float height = Random::Range(kScanMinHeight, kScanMaxHeight);
    razoze->GoToPoint(playerRoot->GetPosition() + around + Vec3::Up() * height);
    timer = 0.0f;
    angle += kScanStepDegrees;
  }
  scanLines->GetSceneObject()->SetActive(false);
  razoze->HoverNearPlayer();
}

void RazozeIntroSequence::StartOpeningGate() {
  GlobalCoroutineContainer::AddThread(C_OpenGate(), this);
}

Routine RazozeIntroSequence::C_OpenGate() {
  gateOpenSound->PlayOnSelf();
  // Both ends are read once, at the start, so the slide does not depend on the gate's own changing
  // position.
  const Vec3 from = gate->GetPosition();
  const Vec3 to = gateOpenPos->GetPosition();
  const Ref<Transform> gateRef = gate;
  co_yield zoTween(
      this,
      [gateRef, from, to](float t) {
        if (gateRef) gateRef->SetPosition(Lerp(from, to, t));
      },
      kGateOpenSeconds);
  gateOpenSound->Stop();
  // The gate is switched off once it has slid fully open; Razoze goes idle only after that.
  gate->GetSceneObject()->SetActive(false);
  GetRazoze()->SwitchState(Razoze::State::idle);
}

void RazozeIntroSequence::OnPlayerSpeak(float /*delay*/) { playerSpoke = true; }

bool RazozeIntroSequence::IsPermitted(VPRestrictableAbility ability) const {
  Log::Info("{}", EnumName(ability));
  return ability != VPRestrictableAbility::DataTeleport;
}

void RazozeIntroSequence::SetSpeakListening(bool on) {
  const Ref<VPPlayer> player = Player();
  // A missing player or speech controller makes this a no-op, which lets clean-up call it at any
  // time.
  if (!player || !player->speechController) return;
  if (on) {
    player->speechController->AddOnSpeakListener(this);
  } else {
    player->speechController->RemoveOnSpeakListener(this);
  }
}

// The listener is this object, so it is taken off the player's speech controller before the base
// cleans up.
void RazozeIntroSequence::CleanUpSequence() {
  SetSpeakListening(false);
  if (const Ref<Razoze> razoze = GetRazoze()) razoze->dialogue->conversationBeatOwner = nullptr;
  RazozeSequence::CleanUpSequence();
}

void RazozeIntroSequence::WhenDestroyed() {
  // The intro can be destroyed at any step, so all three abilities are released, including those
  // the lessons have already given back. Otherwise the player could be left unable to move or
  // speak.
  if (restrict) restrict->RemoveRestrictions(kHeldAbilities);
  RazozeSequence::WhenDestroyed();
}

}  // namespace vp
