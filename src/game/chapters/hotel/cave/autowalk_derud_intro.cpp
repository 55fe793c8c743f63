/*
 * Runs a timed opening as one coroutine: it hands two objects to the mech interior's renderers,
 * plays a timeline, then starts the music, tells the plan and loads the next milestone. The wait
 * in the middle can end through songEnded, which SongEnded sets from outside while the coroutine
 * is suspended. Each reference is checked before use, so an unset one skips its step.
 */
#include "game/chapters/hotel/cave/autowalk_derud_intro.h"

#include "engine/animation/timeline/timeline_player.h"
#include "engine/scene/prelude.h"
#include "game/audio/music/vp_music_event.h"
#include "game/audio/music/vp_music_manager.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/rooms/interior/vp_static_interior.h"
#include "game/shell/milestones/milestone_actions.h"

namespace vp {

VP_DESCRIBE(AutowalkDerudIntro, VPSequenceBigCoroutine) {
  VP_FIELDS(d1, d2, music, director, iHaveAPlan, mileStone, introDerudWalkSequence);
  VP_OPERATIONS(SongEnded);
}

namespace {

constexpr float kPause = 0.5f;
constexpr float kMusicFadeIn = 0.2f;

}  // namespace

Routine AutowalkDerudIntro::SequenceBody() {
  // Cleared on each run, because a flag left set by an earlier run would skip the wait below.
  songEnded = false;
  co_yield Delay(kPause);
  if (const Ref<VPStaticInterior> interior =
          VPStaticInterior::GetSpaceInstance(VPSpaces::MechInterior)) {
    if (d1) interior->AddRenderers(*d1, true);
    if (d2) interior->AddRenderers(*d2, true);
  }
  if (d2) d2->SetActive(false);
  if (music) music->Stop();
  if (director) director->Play();
  // A song stopped early, or one whose end sends no signal, ends the wait too: otherwise the
  // next milestone would never load.
  while (!songEnded && director && director->IsPlaying()) co_yield Wait::NextFrame();
  if (const Ref<VPMusicManager> manager = VPMusicManager::Find(); manager && music) {
    manager->PlayMusic(music, kMusicFadeIn, false);
  }
  if (iHaveAPlan) co_yield iHaveAPlan->PlayAndAwait(this);
  co_yield Delay(kPause);
  if (mileStone) mileStone->LoadMilestone();
}

}  // namespace vp
