/*
 * Layers music, a poem, a chant and a light change under an opening conversation: the body starts
 * them without waiting and then awaits the conversation. HaltMusicAndPoem and ContinueMusic are
 * operations for the scene that act on the same music event as the body. The second sequence plays
 * a single conversation, and the controller component has no behaviour.
 */
#include "game/chapters/hotel/cave/first_cave_encounter.h"

#include "engine/base/log.h"
#include "engine/scene/prelude.h"
#include "game/audio/music/vp_music_event.h"
#include "game/audio/music/vp_music_manager.h"
#include "game/audio/vp_audio_emitter.h"
#include "game/characters/acolytes/intro_acolyte_cave.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/render/environment/environment_properties.h"

namespace vp {

VP_DESCRIBE(FirstCaveEncounterSequence, VPSequenceBigCoroutine) {
  VP_FIELDS(startConvo, introCaveMovement, musicBeforeChanting, audioChanting, angPoem,
            propertiesHelper, to);
  VP_OPERATIONS(ChantingStarts, HaltMusicAndPoem, ContinueMusic);
}

VP_DESCRIBE(EndOf160_FirstVisit, VPSequenceBigCoroutine) { VP_FIELDS(caveLastSequence); }

VP_DESCRIBE(FirstCaveEncounterController, Component) {}

namespace {

constexpr float kMusicFade = 1.0f;

}  // namespace

Routine FirstCaveEncounterSequence::SequenceBody() {
  if (const Ref<VPMusicManager> music = VPMusicManager::Find(); music && musicBeforeChanting) {
    music->PlayMusic(musicBeforeChanting, kMusicFade, false);
  }
  if (angPoem) angPoem->PlayOnSelf();
  if (introCaveMovement) introCaveMovement->InitializeBoatCave();
  // This comes before the awaited conversation, so the chant and the light change run beneath it.
  ChantingStarts();
  if (startConvo) co_yield startConvo->PlayAndAwait(this);
  co_yield Wait::NextFrame();
}

void FirstCaveEncounterSequence::ChantingStarts() {
  if (audioChanting) audioChanting->PlayOnSelf();
  if (propertiesHelper) {
    // The colour change runs as its own routine, so the chant's start does not hold up the caller
    // for its two seconds.
    GlobalCoroutineContainer::AddThread(
        propertiesHelper->ChangeSceneLightColor(kChantLightSeconds, to), this);
  }
}

void FirstCaveEncounterSequence::HaltMusicAndPoem() {
  Log::Info("HaltSound!");
  if (angPoem) angPoem->Stop();
  if (audioChanting) audioChanting->Stop();
  if (const Ref<VPMusicManager> music = VPMusicManager::Find(); music && musicBeforeChanting) {
    music->StopMusic(musicBeforeChanting, kMusicFade);
  }
}

// Repeats the body's own music call with the same one-second fade; the poem and the chant stay
// stopped.
void FirstCaveEncounterSequence::ContinueMusic() {
  if (const Ref<VPMusicManager> music = VPMusicManager::Find(); music && musicBeforeChanting) {
    music->PlayMusic(musicBeforeChanting, kMusicFade, false);
  }
}

Routine EndOf160_FirstVisit::SequenceBody() {
  if (caveLastSequence) co_yield caveLastSequence->PlayAndAwait(this);
}

}  // namespace vp
