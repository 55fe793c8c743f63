/*
 * Runs the announcement by handing control to the queue of moments, and gives those moments
 * SetMusic to switch between silence, limbo and apocalypse. The queue and both music events are
 * used unchecked, so they must be assigned.
 */
#include "game/chapters/plaza/announcement_of_apocalypse_sequence.h"

#include "engine/scene/prelude.h"
#include "game/audio/music/vp_music_manager.h"
#include "game/audio/vp_audio_event.h"
#include "game/story/moments/containers/sequential_moments.h"

namespace vp {

namespace {

constexpr float kMusicFade = 1.0f;  // seconds

}  // namespace

VP_DESCRIBE(AnnouncementOfApocalypseSequence, VPSequenceBigCoroutine) {
  VP_FIELDS(_momentSequenceQueue, _limboMusic, _apocalypseMusic);
  VP_OPERATIONS(SetMusic);
}

void AnnouncementOfApocalypseSequence::SetMusic(Music music) {
  if (const Ref<VPMusicManager> manager = VPMusicManager::Find()) manager->StopMusic(kMusicFade);
  switch (music) {
    case Music::None:
      // Both are stopped because either may be sounding: Limbo leaves the apocalypse music on.
      _limboMusic->Stop();
      _apocalypseMusic->Stop();
      break;
    case Music::Limbo:
      _limboMusic->PlayOnSelf();
      break;
    case Music::Apocalypse:
      _limboMusic->Stop();
      _apocalypseMusic->PlayOnSelf();
      break;
  }
}

Routine AnnouncementOfApocalypseSequence::SequenceBody() {
  co_yield _momentSequenceQueue->RunMoment();
}

}  // namespace vp
