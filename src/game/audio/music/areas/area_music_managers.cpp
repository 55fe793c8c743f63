/*
 * Turns a call for each situation into playing a music event held by the area's component. The
 * labs, the garden and the hotel go through CrossfadeTo to the music manager, which drops a
 * request for the piece that is already current and not stopped. The spa and the mech start their
 * audio directly, so they keep their own record of it: three flags for the spa, one held emitter
 * for the mech.
 */
#include "game/audio/music/areas/area_music_managers.h"

#include "engine/math/random.h"
#include "engine/scene/prelude.h"
#include "game/audio/music/vp_music_event.h"
#include "game/audio/music/vp_music_manager.h"

namespace vp {
namespace {

constexpr float kSlowFade = 1.5f;
constexpr float kBriskFade = 0.75f;
constexpr float kSwitchboardFade = 0.1f;
constexpr float kHotelFade = 0.2f;
constexpr float kHotelStopFade = 1.0f;

// Needs a manager in place and a non-null event, since the manager dereferences the event at once.
void CrossfadeTo(Ref<VPMusicEvent> music, float fadeTime) {
  VPMusicManager::Find()->PlayMusic(music, fadeTime);
}

}  // namespace

VP_DESCRIBE(TopiaryLabMusicManager, Component) {
  VP_FIELDS(baseMusic, playgroundMusic, switchboardMusic, chaseMusic);
  VP_OPERATIONS(PlayBaseMusic, PlayPlaygroundMusic, PlaySwitchboardMusic, PlayChaseMusic);
}

void TopiaryLabMusicManager::PlayBaseMusic() { CrossfadeTo(baseMusic, kBriskFade); }

void TopiaryLabMusicManager::PlayPlaygroundMusic() { CrossfadeTo(playgroundMusic, kBriskFade); }

void TopiaryLabMusicManager::PlaySwitchboardMusic(bool on) {
  CrossfadeTo(on ? switchboardMusic : baseMusic, kSwitchboardFade);
}

void TopiaryLabMusicManager::PlayChaseMusic() { CrossfadeTo(chaseMusic, kBriskFade); }

VP_DESCRIBE(TopiaryMusicManager, Component) {
  VP_FIELDS(baseMusic, waltzMusic, croquetMusic, rezovudovMusic);
  VP_OPERATIONS(PlayBaseMusic, PlayWaltzMusic, PlayCroquetMusic, PlayRezovudovMusic);
}

void TopiaryMusicManager::WhenStarted() { PlayBaseMusic(kSlowFade); }

void TopiaryMusicManager::PlayBaseMusic(float fadeTime) { CrossfadeTo(baseMusic, fadeTime); }

void TopiaryMusicManager::PlayWaltzMusic() { CrossfadeTo(waltzMusic, kSlowFade); }

void TopiaryMusicManager::PlayCroquetMusic() { CrossfadeTo(croquetMusic, kBriskFade); }

void TopiaryMusicManager::PlayRezovudovMusic() { CrossfadeTo(rezovudovMusic, kBriskFade); }

VP_DESCRIBE(SpaMusicTarget, Component) { VP_FIELDS(themeIndex, layerNum); }

VP_DESCRIBE(RezovudovMusicManager, Component) {
  VP_FIELDS(spaThemes, gymTheme, bossTheme, spaMusicTargets, spaMusictarget);
  VP_OPERATIONS(PlayGymMusic, PlayBossMusic);
  // `PlaySpaMusic` is overloaded, so its name alone picks no function; each lambda binds one
  // overload by its parameters.
  VP_OPERATION_AS("PlaySpaMusic", [](RezovudovMusicManager& spa) { spa.PlaySpaMusic(); });
  VP_OPERATION_AS("PlaySpaMusic", [](RezovudovMusicManager& spa, int i) { spa.PlaySpaMusic(i); });
}

void RezovudovMusicManager::PlaySpaMusic() { PlaySpaMusic(Random::Index(spaThemes.size())); }

// One flag covers all the spa themes, so a call with another index is ignored while a spa theme
// was the last one started. Otherwise `at` throws for an index outside the list.
void RezovudovMusicManager::PlaySpaMusic(int index) {
  if (!playingSpaTheme) Start(playingSpaTheme, *spaThemes.at(index));
}

void RezovudovMusicManager::PlayGymMusic() {
  if (!playingGymTheme) Start(playingGymTheme, *gymTheme);
}

void RezovudovMusicManager::PlayBossMusic() {
  if (!playingBossTheme) Start(playingBossTheme, *bossTheme);
}

// `playingFlag` refers to one of the three flags cleared here, so it has to be set after the
// clearing. The other order would leave all three false, and the next call would start the same
// theme again.
void RezovudovMusicManager::Start(bool& playingFlag, VPLayeredMusicEvent& music) {
  music.PlayLayeredMusic(spaMusictarget);
  playingSpaTheme = playingGymTheme = playingBossTheme = false;
  playingFlag = true;
}

VP_DESCRIBE(MechMusicManager, Component) {
  VP_FIELDS(musicTransform);
  VP_OPERATIONS(PlayMusic, StopActiveMusic);
}

void MechMusicManager::PlayMusic(Ref<VPAudioEvent> music) {
  // Stops the old emitter before its handle is overwritten, as this is the one handle kept to it.
  StopActiveMusic();
  activeEmitter = music->PlayEvent(musicTransform);
}

void MechMusicManager::StopActiveMusic() {
  if (activeEmitter.IsPlaying()) activeEmitter.Stop();
}

VP_DESCRIBE(MergeHotelMusicManager, Component) {
  VP_FIELDS(lobbyMusic, niceHotelTheme, elevator, conferenceRoom, seedyMotel, boilerRoom);
  VP_OPERATIONS(PlayMusic);
}

void MergeHotelMusicManager::WhenWoken() {
  if (!_isMusicPlaying) PlayMusic(lobbyMusic);
}

void MergeHotelMusicManager::PlayMusic(Ref<VPMusicEvent> musicEvent) {
  // Null is dealt with before CrossfadeTo, which needs an event, and leaves `_isMusicPlaying` as
  // it was.
  if (!musicEvent) return VPMusicManager::Find()->StopMusic(kHotelStopFade);
  CrossfadeTo(musicEvent, kHotelFade);
  _isMusicPlaying = true;
}

}  // namespace vp
