/*
 * Runs the plaza's looping conversations with Razoze and lets the player's voice break into them.
 * The manager hands itself and the progress controller to its child loops at start. A loop waits
 * until Razoze has no stop queued and may be used, claims him, then runs the base loop. Speech
 * only sets a flag; the in-conversation listener consumes it later and picks an interrupting
 * conversation or a talk bark.
 */
#include "game/chapters/plaza/plaza_main_looping.h"

#include "engine/base/log.h"
#include "engine/scene/prelude.h"
#include "game/chapters/plaza/tutorial_controller.h"
#include "game/characters/razoze/new_razoze_conversation_sequence.h"
#include "game/characters/razoze/razoze.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/player/vp_player.h"
#include "game/shell/globals/vp_globals.h"

namespace vp {

namespace {

constexpr float kWaitWithoutPlace = 0.5f;  // seconds

// Null unless the globals, the player and its speech controller all exist, so callers must test
// the result.
Ref<PlayerSpeech> Speech() {
  const Ref<VPPlayer> player = VPGlobals::GetPlayerGlobals() ? VPGlobals::GetPlayer() : nullptr;
  return player ? player->speechController : nullptr;
}

}  // namespace

VP_DESCRIBE(PlazaMainLoopingManager, LoopingSequencesManager) { VP_FIELDS(controller); }

void PlazaMainLoopingManager::WhenStarted() {
  plazaLoopingSequence = FindAllInChildren<PlazaMainLoopingSequences>();
  for (const Ref<PlazaMainLoopingSequences>& loop : plazaLoopingSequence) {
    loop->SetLoopingManager(this);
    loop->tutorialController = controller;
  }
  LoopingSequencesManager::WhenStarted();
}

VP_DESCRIBE(PlazaMainLoopingSequences, BaseLoopingSequence) {
  VP_FIELDS(phisicalConversationInterrupts, talkBark, razozePlace);
  VP_READOUT("playerTalked", self.playerTalked);
  VP_READOUT("isInMidBark", self.isInMidBark);
  VP_READOUT("canBarkNow", self.canBarkNow);
}

Routine PlazaMainLoopingSequences::SequenceBody() {
  const Ref<Razoze> razoze = Razoze::instance;
  const Ref<VPDialogueSource> voice = razoze->dialogue;
  // A line already playing is cut at its next interrupt point. The waits below hold the sequence
  // until that stop is no longer queued, so Razoze's state is not changed too early.
  if (voice->IsPlaying()) voice->StopCurrentAtNextInterruptPoint();
  while (voice->IsStopOrInterruptQueued()) co_yield Wait::NextFrame();
  while (!razoze->canCount) co_yield Wait::NextFrame();
  razoze->state = Razoze::State::sequence;
  if (razozePlace) {
    razoze->GoToTransform(razozePlace);
  } else {
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kWaitWithoutPlace, this);
  }
  if (talkBark) talkBarkInstance = talkBark->MakeInstance();
  co_yield Run(BaseLoopingSequence::SequenceBody());
}

void PlazaMainLoopingSequences::StartUnpauseSequence() {
  const Ref<NewRazozeConversationSequence> small =
      tutorialController ? tutorialController->currSmallConvoActive() : nullptr;
  if (small) {
    Log::Info("{}", small->razozeConversation ? small->razozeConversation->GetName() : "");
    small->AbortSequence();
    // A loop at rest is not started by the call that aborts a small conversation; a later call
    // that finds none active does that.
    if (playbackState == PlaybackState::NotPlaying || playbackState == PlaybackState::Paused) {
      Log::Info("Could Not start this looping sequence because razoze is already in a sequence");
      return;
    }
  }
  BaseLoopingSequence::StartUnpauseSequence();
}

void PlazaMainLoopingSequences::PauseThisLoopingSequence() {
  // Releases the state that SequenceBody set on Razoze.
  if (const Ref<Razoze> razoze = Razoze::instance) razoze->state = Razoze::State::idle;
  BaseLoopingSequence::PauseThisLoopingSequence();
}

void PlazaMainLoopingSequences::WhenEnabled() {
  BaseLoopingSequence::WhenEnabled();
  if (const Ref<PlayerSpeech> speech = Speech()) speech->AddOnSpeakListener(this);
}

void PlazaMainLoopingSequences::WhenDisabled() {
  if (const Ref<PlayerSpeech> speech = Speech()) speech->RemoveOnSpeakListener(this);
  BaseLoopingSequence::WhenDisabled();
}

void PlazaMainLoopingSequences::InConversationListener() {
  if (!playerTalked) return;
  // With one interrupt listed, the first speech plays entry 0 and its end sets canBarkNow, so
  // later speech gets the bark. With an empty list, speech goes straight to the bark.
  if (!canBarkNow && !phisicalConversationInterrupts.empty()) {
    PlayConversationInterrupt();
  } else {
    PlayTalkBark();
  }
  // Cleared even when the chosen method returned early, so speech during an interrupt is dropped
  // rather than kept for later.
  playerTalked = false;
}

void PlazaMainLoopingSequences::PlayConversationInterrupt() {
  Log::Info("Checking what if is trying to do the conversation talk");
  if (IsInterrupt() || isInMidBark) return;
  if (convoCount < 0 || convoCount >= static_cast<int>(phisicalConversationInterrupts.size()))
    return;
  // Set before the routine runs and cleared in its callback, so speech in between cannot start the
  // conversation twice.
  isInMidBark = true;
  const Ref<PlazaMainLoopingSequences> self = this;
  Run(TryInterruptWithConvo(
      phisicalConversationInterrupts[static_cast<size_t>(convoCount)], [self] {
        if (!self) return;
        self->isInMidBark = false;
        if (self->convoCount <= static_cast<int>(self->phisicalConversationInterrupts.size()) - 1) {
          self->canBarkNow = true;
        } else {
          self->convoCount = 1;
        }
      }));
}

void PlazaMainLoopingSequences::PlayTalkBark() {
  if (IsInterrupt()) return;
  Run(PhysicalInterrup(talkBarkInstance));
}

}  // namespace vp
