/*
 * Limits how many steam vents sound at once by handing out a fixed number of loop slots. Two
 * arrays run in parallel: one holds the vent in each slot, the other its emitter, and a slot is
 * free when its vent is null. When all slots are taken, a vent closer to the listener takes over
 * the slot of the farthest one. A vent that gets no slot is not queued, so it has to ask again.
 */
#include "game/chapters/spa/steam/steam_event_pool.h"

#include <limits>

#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_emitter.h"
#include "game/audio/vp_audio_event.h"
#include "game/audio/vp_audio_listener.h"
#include "game/chapters/spa/steam/spa_steam_hazard.h"

namespace vp {

VP_DESCRIBE(SteamEventPool, Component) {
  VP_FIELDS(steamLoop, steamEndSFX, maxConcurantSteamLoops);
  VP_READOUT("playing", self.CountPlaying());
}

void SteamEventPool::WhenWoken() {
  // A negative limit counts as zero, and with no slots StartSteamLoop refuses each request. The
  // arrays are sized only here, so raising the limit later adds no slots.
  const size_t slots = static_cast<size_t>(std::max(maxConcurantSteamLoops, 0));
  currentlyPlayingSteamVents.assign(slots, nullptr);
  steamEventEmitters.assign(slots, nullptr);
}

bool SteamEventPool::EmitterArrayContains(const SpaSteamHazard& hazard) const {
  return std::ranges::any_of(currentlyPlayingSteamVents,
                             [&](const Ref<SpaSteamHazard>& vent) { return vent == &hazard; });
}

bool SteamEventPool::PoolHasSpace() const {
  return std::ranges::any_of(currentlyPlayingSteamVents,
                             [](const Ref<SpaSteamHazard>& vent) { return !vent; });
}

int SteamEventPool::FindNextNullEmitterIndex() const {
  for (size_t k = 0; k < currentlyPlayingSteamVents.size(); ++k) {
    if (!currentlyPlayingSteamVents[k]) return static_cast<int>(k);
  }
  // Zero is also the answer when no slot is free, so the caller must make room first.
  return 0;
}

int SteamEventPool::CountPlaying() const {
  return static_cast<int>(std::ranges::count_if(
      currentlyPlayingSteamVents, [](const Ref<SpaSteamHazard>& vent) { return bool(vent); }));
}

bool SteamEventPool::StartSteamLoop(SpaSteamHazard& hazard) {
  if (currentlyPlayingSteamVents.empty() || EmitterArrayContains(hazard) || !steamLoop) {
    return false;
  }
  const Vec3 at = hazard.GetTransform()->GetPosition();
  if (steamLoop->ShouldDistanceCull(at, VPSpaces::World)) return false;
  if (!PoolHasSpace()) {
    const Vec3 listener = VPAudioListener::GetListenerPosition();
    Ref<SpaSteamHazard> farthest;
    float farthestDistance = std::numeric_limits<float>::lowest();
    for (const Ref<SpaSteamHazard>& vent : currentlyPlayingSteamVents) {
      // No null check is needed, because a full pool has a vent in each slot. Squared distances
      // are enough for comparing.
      const float distance = (vent->GetTransform()->GetPosition() - listener).LengthSquared();
      if (distance > farthestDistance) {
        farthestDistance = distance;
        farthest = vent;
      }
    }
    // A tie keeps the current loop. With the farthest vent 8 metres away, a new one at 5 metres
    // takes its slot (25 against 64), while one at 8 is refused.
    if ((at - listener).LengthSquared() >= farthestDistance) return false;
    StopSteamLoop(*farthest, true);
  }
  const size_t slot = static_cast<size_t>(FindNextNullEmitterIndex());
  steamEventEmitters[slot] = steamLoop->PlayEvent(hazard.GetTransform());
  currentlyPlayingSteamVents[slot] = &hazard;
  return true;
}

void SteamEventPool::StopSteamLoop(SpaSteamHazard& hazard, bool overwritten) {
  // A vent that loses its slot to a closer one is still firing, so it gets no end sound. In other
  // cases the sound plays even if the vent held no slot.
  if (!overwritten && steamEndSFX) steamEndSFX->PlayEvent(hazard.GetTransform());
  for (size_t k = 0; k < currentlyPlayingSteamVents.size(); ++k) {
    if (currentlyPlayingSteamVents[k] != &hazard) continue;
    if (steamEventEmitters[k]) steamEventEmitters[k]->Stop();
    steamEventEmitters[k] = nullptr;
    currentlyPlayingSteamVents[k] = nullptr;
  }
}

}  // namespace vp
