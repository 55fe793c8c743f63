/*
 * Plays a set of sound events together and hands back their emitters. The set is gathered on
 * waking, and every play goes through `PlayEach`, which refills one shared list in the order of
 * the set. With `playOnEnable` the group starts when enabled and stops when disabled; otherwise
 * both are left to its callers.
 */
#include "game/audio/vp_audio_event_group.h"

#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(VPAudioEventGroup, Component) {
  VP_FIELDS(playOnEnable);
  VP_OPERATIONS(PlayEventsOnSelf, StopEvents);
}

// Gathered on waking only, so an event added below the object later is neither played nor stopped
// by the group.
void VPAudioEventGroup::WhenWoken() { childEvents = FindAllInChildren<VPAudioEvent>(); }

void VPAudioEventGroup::WhenEnabled() {
  if (playOnEnable) PlayEventsOnSelf();
}

void VPAudioEventGroup::WhenDisabled() {
  if (playOnEnable) StopEvents();
}

const VPAudioEventGroup::Emitters& VPAudioEventGroup::PlayEventsOnSelf() {
  return PlayEach([](VPAudioEvent& event) { return event.PlayOnSelf(); });
}

const VPAudioEventGroup::Emitters& VPAudioEventGroup::PlayEvents(Ref<Transform> target,
                                                                 float fadeInTime,
                                                                 bool reserveEmitter,
                                                                 bool ignoreSpamFilter) {
  return PlayEach([&](VPAudioEvent& event) {
    return event.PlayEvent(target, fadeInTime, reserveEmitter, ignoreSpamFilter);
  });
}

const VPAudioEventGroup::Emitters& VPAudioEventGroup::PlayEvents(Vec3 position, VPSpaces space,
                                                                 float fadeInTime,
                                                                 bool reserveEmitter,
                                                                 bool ignoreSpamFilter) {
  return PlayEach([&](VPAudioEvent& event) {
    return event.PlayEvent(position, space, fadeInTime, reserveEmitter, ignoreSpamFilter);
  });
}

const VPAudioEventGroup::Emitters& VPAudioEventGroup::PlayEach(
    FunctionRef<Ref<VPAudio::VPAudioEmitter>(VPAudioEvent&)> play) {
  returnCache.clear();
  for (const Ref<VPAudioEvent> event : childEvents) {
    // An event that is gone still takes a place, so entry i belongs to `childEvents[i]`: with the
    // second of three gone, the list holds emitter, empty, emitter.
    returnCache.push_back(event ? play(*event) : nullptr);
  }
  return returnCache;
}

void VPAudioEventGroup::StopEvents() {
  for (const Ref<VPAudioEvent> event : childEvents) {
    if (event) event->Stop();
  }
}

}  // namespace vp
