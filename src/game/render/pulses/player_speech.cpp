/*
 * Polls the speak button each frame and turns a press into a sound, then half a second later into
 * a world pulse that listeners are told about. The cooldown timer carries the state between
 * frames: it starts at infinity, Speak sets it to zero, and no new utterance starts until it has
 * passed the clip's length. The pulse must begin before the listeners are notified, because their
 * delays are worked out from the source it stores.
 */
#include "game/render/pulses/player_speech.h"

#include "engine/audio/audio_clip.h"
#include "engine/math/random.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_emitter.h"
#include "game/audio/vp_audio_event.h"
#include "game/characters/razoze/razoze.h"
#include "game/characters/razoze/razoze_emotion_manager.h"
#include "game/core/routines/tweens.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/render/pulses/pulse_fx_manager.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/input/vp_input.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/shell/save/vp_game_data.h"

namespace vp {
namespace {

constexpr float kMinPitch = 0.9f;
constexpr float kMaxPitch = 2.0f;
constexpr float kPulseDelay = 0.5f;
constexpr float kPulseMagnitude = 0.7f;

}  // namespace

VP_DESCRIBE(PlayerSpeech, Component) {
  VP_FIELDS(speechSound);
  VP_OPERATIONS(Pulse);
}

bool PlayerSpeech::CanSpeak() {
  return VPGameData::ABILITIES && VPGameData::ABILITIES->CanUseVoiceBox() &&
         VPAbilityPermission::Instance().Permitted(VPRestrictableAbility::Speak);
}

void PlayerSpeech::WhenStarted() {
  const auto& clipData = speechSound->GetData().clipData;
  if (!clipData) Fail("The speech sound has no clip");
  // Read once, at the start. The cooldown is the clip's own length and takes no account of the
  // random pitch.
  _cooldownTime = clipData->clip->GetLength();
  FollowHead();
}

void PlayerSpeech::FollowHead() {
  GetTransform()->SetParent(VPCameraAccess::Get().GetDataBodyHeadTransform());
  // Local to the new parent, so this has to follow SetParent.
  GetTransform()->SetLocalPosition(Vec3::Zero());
}

void PlayerSpeech::AddOnSpeakListener(Ref<ISpeakListener> listener) {
  if (std::ranges::count(onSpeakListeners, listener) == 0) onSpeakListeners.push_back(listener);
}

void PlayerSpeech::RemoveOnSpeakListener(Ref<ISpeakListener> listener) {
  std::erase(onSpeakListeners, listener);
}

void PlayerSpeech::EveryFrame() {
  const bool canSpeak = CanSpeak();
  // When speaking becomes forbidden halfway, the flag drops and the timer stands still. The rest
  // of the cooldown runs once speaking is allowed again.
  isPlayerTalking = canSpeak && _cooldownTimer <= _cooldownTime;
  if (isPlayerTalking) {
    _cooldownTimer += Time::Delta();
  } else if (canSpeak && VPInput::GetButtonDown(VPInput::Intent::Speak)) {
    Speak();
  }
}

void PlayerSpeech::Speak() {
  emitter = speechSound->PlayOnSelf();
  speechSound->GetData().pitch = Random::Range(kMinPitch, kMaxPitch);  // for the next utterance
  _cooldownTimer = 0.0f;
  if (const Ref<Razoze> razoze = Razoze::instance) {
    razoze->PlayEmote(NpcEmotion::Surprised, 1.0f, true);
    razoze->emotions->ThrowUpNow(1.0f);
  }
  // Pulse reads the transform when it runs, so the ring starts where the head is then, not where
  // it was at the button press.
  ZoExtensions::delayedFunction(this, [this] { Pulse(); }, kPulseDelay);
}

void PlayerSpeech::Pulse() {
  // Without a manager there is no ring to wait for, so the listeners are not told either.
  if (!PulseFXManager::instance) return;
  PulseFXManager::instance->BeginPulse(GetTransform()->GetPosition(), GetTransform()->GetUp(), true,
                                       kPulseMagnitude, VPGlobals::GetPlayerSpace());
  NotifyOnSpeakListeners();
}

void PlayerSpeech::NotifyOnSpeakListeners() {
  std::erase(onSpeakListeners, nullptr);
  // A copy, since a listener may add or remove listeners while it is being told. Registered as A,
  // B, C, they hear it as C, B, A, and one added meanwhile waits for the next pulse.
  const std::vector<Ref<ISpeakListener>> newestFirst(onSpeakListeners.rbegin(),
                                                     onSpeakListeners.rend());
  for (Ref<ISpeakListener> listener : newestFirst) {
    // An earlier listener may have removed this one.
    if (!listener || std::ranges::count(onSpeakListeners, listener) == 0) continue;
    const Vec3 position = listener->GetListenerTransform()->GetPosition();
    // Fetched afresh for each listener, as the one before may have disabled the manager.
    const Ref<PulseFXManager> pulse = PulseFXManager::instance;
    float delay = 0.0f;
    if (pulse && pulse->GetDelayForPosition(position, delay)) listener->OnPlayerSpeak(delay);
  }
}

}  // namespace vp
