/*
 * Looks up enemy sounds by their enum value and plays them through a limiter that belongs to the
 * event. Waking sorts the events into one-shots and loops, and each later call first checks that
 * its event is of the right kind, then finds the limiter in the matching map. Limits therefore
 * apply to all callers of this pool together, not to each enemy. Whoever starts a loop keeps the
 * handle and gives it back to `StopLoopSfx`.
 */
#include "game/audio/limiters/vp_enemy_sound_event_pool.h"

#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/scene/hierarchy_helpers.h"

namespace vp {
namespace {

using VPAudio::VPAudioEmitter;

std::string PathOf(VPAudioEvent& event) { return ZoExtensions::GetHierarchyAsString(event, 1); }

}  // namespace

VP_DESCRIBE(VPEnemySoundEventPool, Component) {
  VP_FIELDS(events, audioLimiterMaxLoops, audioLimiterIntervalDuration, audioLimiterMaxInInterval,
            audioLimiterTaperAsApproachMax);
}

void VPEnemySoundEventPool::WhenWoken() {
  const WrenChannelHandle channel("Enemy Sound Pool Audio Limiter", 0);
  for (const Ref<VPAudioEvent> event : events) {
    // An empty entry gets no limiter but keeps its index, so the sounds after it still match their
    // enum values.
    if (!event) continue;
    // The kind is settled here. An event whose looping changed later would be looked up in the map
    // that does not hold it, and `at` would throw.
    if (event->GetData().ShouldLoop()) {
      // The first `event` is the key and the second goes to the limiter's constructor. An event
      // listed twice keeps its first limiter, so both enum values share one set of limits.
      sfxLoopPlayers.try_emplace(event, event, audioLimiterMaxLoops, audioLimiterTaperAsApproachMax,
                                 audioLimiterIntervalDuration, audioLimiterMaxInInterval, channel);
    } else {
      sfxEventPlayers.try_emplace(event, event, audioLimiterIntervalDuration,
                                  audioLimiterMaxInInterval, channel);
    }
  }
}

Ref<VPAudioEvent> VPEnemySoundEventPool::GetEventFromEnum(EnemySoundType sound) const {
  const int index = ToInt(sound);
  // A value beyond the list gives an empty event, not an exception: with 5 events, index 5 is
  // already outside.
  return index >= 0 && index < std::ssize(events) ? events[index] : nullptr;
}

Ref<VPAudioEvent> VPEnemySoundEventPool::GetOneShot(EnemySoundType sound) const {
  const Ref<VPAudioEvent> event = GetEventFromEnum(sound);
  // An unassigned sound passes through as empty without a message; only a loop is reported.
  if (!event || !event->GetData().ShouldLoop()) return event;
  Log::Error(
      "EnemySoundPool.TryPlaySfx called with loop event {}. Loop events must use TryPlayLoopSfx",
      PathOf(*event));
  return nullptr;
}

Ref<VPAudioEvent> VPEnemySoundEventPool::GetLoop(EnemySoundType sound) const {
  const Ref<VPAudioEvent> event = GetEventFromEnum(sound);
  if (!event || event->GetData().ShouldLoop()) return event;
  Log::Error("EnemySoundPool.{} called with {} event {}. Non-loop events must use {}",
             "TryPlayLoopSfx", event->GetData().eventType, PathOf(*event), "TryPlaySfx");
  return nullptr;
}

Ref<VPAudioEmitter> VPEnemySoundEventPool::TryPlaySfx(EnemySoundType sound, Ref<Transform> target,
                                                      float fadeInTime) {
  const Ref<VPAudioEvent> event = GetOneShot(sound);
  // `at` finds a limiter because `GetOneShot` returns only events that `WhenWoken` put into this
  // map.
  return event ? sfxEventPlayers.at(event).TryPlay(target, fadeInTime) : nullptr;
}

Ref<VPAudioEmitter> VPEnemySoundEventPool::TryPlaySfx(EnemySoundType sound, Vec3 position,
                                                      VPSpaces space, float fadeInTime) {
  const Ref<VPAudioEvent> event = GetOneShot(sound);
  return event ? sfxEventPlayers.at(event).TryPlay(position, space, fadeInTime) : nullptr;
}

Ref<VPAudioEmitter> VPEnemySoundEventPool::TryPlayLoopSfx(EnemySoundType sound, int& handle,
                                                          Ref<Transform> target, float fadeInTime) {
  // The limiter resets the handle too, but is not reached when the sound is unassigned or of the
  // wrong kind.
  handle = -1;
  const Ref<VPAudioEvent> event = GetLoop(sound);
  return event ? sfxLoopPlayers.at(event).TryPlay(handle, target, fadeInTime) : nullptr;
}

Ref<VPAudioEmitter> VPEnemySoundEventPool::TryPlayLoopSfx(EnemySoundType sound, int& handle,
                                                          Vec3 position, VPSpaces space,
                                                          float fadeInTime) {
  handle = -1;
  const Ref<VPAudioEvent> event = GetLoop(sound);
  return event ? sfxLoopPlayers.at(event).TryPlay(handle, position, space, fadeInTime) : nullptr;
}

void VPEnemySoundEventPool::StopLoopSfx(EnemySoundType sound, int& handle) {
  const Ref<VPAudioEvent> event = GetEventFromEnum(sound);
  if (!event) return;
  if (event->GetData().ShouldLoop()) {
    // The caller's handle becomes -1 as the loop is stopped, so a second call does nothing and
    // cannot stop a later loop in the same slot.
    sfxLoopPlayers.at(event).StopEmitter(std::exchange(handle, -1));
    return;
  }
  Log::Error(
      "EnemySoundPool.{} called with {} event {}. Non-loop events are not managed and do not need "
      "to be stopped manually",
      "StopLoopSfx", event->GetData().eventType, PathOf(*event));
}

}  // namespace vp
