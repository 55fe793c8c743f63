/*
 * Runs a television that loops through shows, and changes a speaker's sound settings for being
 * under water. SetTvActive swaps the main sequence for the shows and starts C_Shows, which steps
 * through the list until the set is switched off. The water trigger looks for a speaker component
 * on the body that enters or leaves and flips its flag. The flag alone alters no sound:
 * RefreshSource has to be called to copy the matching settings to the dialogue source.
 */
#include "game/chapters/redlight/props/post_sequence_tv_conversations.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/math/random_helpers.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/render/particles/vp_particle_manager.h"

namespace vp {

VP_DESCRIBE(PostSequenceTvConversations::TVConvo) {
  VP_FIELDS(Conversation, TvShowRoot, RequiresMechAttention);
}

VP_DESCRIBE(PostSequenceTvConversations, Component) {
  VP_FIELDS(_mainSequenceRoot, _showsRoot, _staticRoot, _attention, _convos, _delayTimeRange,
            _staticTimeRange);
  VP_OPERATIONS(SetTvActive);
  VP_READOUT("activeConvoIndex", self.GetActiveConvoIndex());
}

VP_DESCRIBE(FishTankWaterDialogueSource, Component) {
  VP_FIELDS(_dialogueSource, _inWaterDoppler, _inWaterMaxDistance);
  VP_OPERATIONS(OnEnterWater, OnExitWater, RefreshSource);
  VP_READOUT("isInWater", self.IsInWater());
}

VP_DESCRIBE(FishTankWaterTrigger, Component) { VP_FIELDS(_splashSfx); }

namespace {

void SetActive(const Ref<SceneObject>& object, bool active) {
  if (object) object->SetActive(active);
}

/// The in-water minimum distance lies just past the voice's usual reach.
constexpr float kInWaterMinDistanceFactor = 1.1f;

}  // namespace

void PostSequenceTvConversations::WhenWoken() {
  SetActive(_mainSequenceRoot, true);
  SetActive(_showsRoot, false);
  for (const TVConvo& show : _convos) SetActive(show.TvShowRoot, false);
}

// Whatever was running is stopped first, in both directions, so a second call with true does not
// leave two loops at work. _isActive is set before the routine is added because C_Shows tests it
// at once. The index is kept, so the shows resume at the one they had reached.
void PostSequenceTvConversations::SetTvActive(bool isActive) {
  _isActive = isActive;
  if (_activeInstance && _activeInstance->IsActive()) _activeInstance->Stop();
  _activeRoutine.StopIfActive();
  SetActive(_mainSequenceRoot, !isActive);
  SetActive(_showsRoot, isActive);
  SetActive(_staticRoot, isActive);
  if (isActive) _activeRoutine = GlobalCoroutineContainer::AddThread(C_Shows(), this);
}

Routine PostSequenceTvConversations::C_Shows() {
  while (_isActive && !_convos.empty()) {
    if (_activeConvoIndex >= static_cast<int>(_convos.size())) _activeConvoIndex = 0;
    // This reference into _convos is held across the waits below, so the list must not be resized
    // while the routine runs.
    const TVConvo& show = _convos[_activeConvoIndex];
    // A show that needs attention is passed over, not waited for: one frame goes by and the index
    // moves on. If show 0 needs attention and show 1 does not, show 1 plays while the player looks
    // away, and show 0 is asked again afterwards. The yield also keeps the loop from spinning
    // within one frame when all the shows need attention.
    if (show.RequiresMechAttention && !_attention.HasPlayerGivenAttention(0.0f)) {
      co_yield Wait::NextFrame();
    } else {
      SetActive(_staticRoot, false);
      SetActive(show.TvShowRoot, true);
      // With the default ranges, a picture stays quiet for 1 to 2 seconds before its conversation
      // and again after it, then static covers 0.1 to 0.3 seconds.
      co_yield GlobalCoroutineContainer::SafeWaitForSeconds(
          ZoExtensions::GetRandomBetween(_delayTimeRange), this);
      if (show.Conversation) {
        // Kept in a member so that SetTvActive can stop the conversation from outside the routine.
        _activeInstance = show.Conversation->Play(this);
        while (_activeInstance && _activeInstance->IsPlaying()) co_yield Wait::NextFrame();
      }
      co_yield GlobalCoroutineContainer::SafeWaitForSeconds(
          ZoExtensions::GetRandomBetween(_delayTimeRange), this);
      SetActive(show.TvShowRoot, false);
      SetActive(_staticRoot, true);
      co_yield GlobalCoroutineContainer::SafeWaitForSeconds(
          ZoExtensions::GetRandomBetween(_staticTimeRange), this);
      co_yield Wait::NextFrame();
    }
    // Wraps at the end of the list: with three shows, index 2 is followed by 0.
    _activeConvoIndex = (_activeConvoIndex + 1) % static_cast<int>(_convos.size());
  }
}

// The original settings have to be read before RefreshSource first overwrites them. An original
// maximum distance of 20 gives an in-water minimum of 22.
void FishTankWaterDialogueSource::WhenWoken() {
  if (!_dialogueSource) return;
  const auto& settings = _dialogueSource->fallSettings;
  _originalMinDistance = settings.minDistance;
  _originalMaxDistance = settings.maxDistance;
  _originalDopplerLevel = settings.dopplerLevel;
  _inWaterMinDistance = kInWaterMinDistanceFactor * _originalMaxDistance;
}

// Works from the stored values and not from the current ones, so repeated calls do not add up.
void FishTankWaterDialogueSource::RefreshSource() {
  if (!_dialogueSource) return;
  auto& settings = _dialogueSource->fallSettings;
  settings.dopplerLevel = _isInWater ? _inWaterDoppler : _originalDopplerLevel;
  settings.minDistance = _isInWater ? _inWaterMinDistance : _originalMinDistance;
  settings.maxDistance = _isInWater ? _inWaterMaxDistance : _originalMaxDistance;
}

// The speaker is looked up on the collider's rigid body, but the drips and the splash come for a
// collider without a body too.
void FishTankWaterTrigger::WhenTriggerEntered(Collider& other) {
  const Ref<RigidBody> body = other.GetBody();
  if (body) {
    if (const Ref<FishTankWaterDialogueSource> speaker =
            body->FindComponent<FishTankWaterDialogueSource>()) {
      speaker->OnEnterWater();
    }
  }
  const Vec3 at = other.GetTransform()->GetPosition();
  VPParticleManager::PlayParticle(this, ParticleTypes::Drips, at);
  if (_splashSfx) {
    // The sound is moved first so that it plays from the point of entry.
    _splashSfx->GetTransform()->SetPosition(at);
    _splashSfx->PlayOnSelf();
  }
}

void FishTankWaterTrigger::WhenTriggerExited(Collider& other) {
  const Ref<RigidBody> body = other.GetBody();
  if (!body) return;
  if (const Ref<FishTankWaterDialogueSource> speaker =
          body->FindComponent<FishTankWaterDialogueSource>()) {
    speaker->OnExitWater();
  }
}

}  // namespace vp
