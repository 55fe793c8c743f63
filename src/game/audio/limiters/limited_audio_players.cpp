/*
 * Decides whether an event may start another sound, and remembers the starts it let through. In
 * both limiters `TryPlay` goes through `TryStart`, which asks `CanPlayNewEmitter` for a slot
 * before it plays anything. The one-shot limiter only overwrites time stamps, so its slots need no
 * release. The loop limiter hands out the slot as a handle, and a slot stays taken until it is
 * stopped, deregistered or found to be invalid.
 */
#include "game/audio/limiters/limited_audio_players.h"

#include "engine/math/random.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/logging/wren_logger.h"

namespace vp {
namespace {

using VPAudio::VPAudioEmitter;

constexpr float kNever = -1.0f;
constexpr float kTaperChance = 0.5f;

std::string LogPrefix(const VPAudioEvent& event) { return event.GetName() + " loop limiter: "; }

}  // namespace

LimitedAudioEventPlayer::LimitedAudioEventPlayer(Ref<VPAudioEvent> eventData,
                                                 float intervalDuration, int maxWithinInterval,
                                                 std::optional<WrenChannelHandle> channel)
    : eventData(eventData),
      intervalDuration(intervalDuration),
      maxInInterval(maxWithinInterval),
      channel(std::move(channel)),
      emitterStartTimestamps(size_t{2} * Math::Max(maxWithinInterval, 0), kNever) {}

Ref<VPAudioEmitter> LimitedAudioEventPlayer::TryPlay(Ref<Transform> target, float fadeInTime) {
  return TryStart([&] { return eventData->PlayEvent(target, fadeInTime); });
}

Ref<VPAudioEmitter> LimitedAudioEventPlayer::TryPlay(Vec3 position, VPSpaces space,
                                                     float fadeInTime) {
  return TryStart([&] { return eventData->PlayEvent(position, space, fadeInTime); });
}

Ref<VPAudioEmitter> LimitedAudioEventPlayer::TryStart(FunctionRef<Ref<VPAudioEmitter>()> play) {
  int slot = -1;
  if (!CanPlayNewEmitter(slot)) return nullptr;
  // Stamped before playing, so a start that yields no emitter still uses up part of the interval's
  // allowance.
  emitterStartTimestamps[slot] = Time::Now();
  const Ref<VPAudioEmitter> emitter = play();
  // Only the recorder hears of it, so only a build with the recorder spells it out.
  if (!emitter && channel) {
    WREN_LOG(LogWarning(*channel,
                        LogPrefix(*eventData) +
                            "failed to play new emitter despite having passed our conditions. "
                            "This may be due to distance culling or a full VPAudio pool",
                        false));
  }
  return emitter;
}

bool LimitedAudioEventPlayer::CanPlayNewEmitter(int& slot) const {
  const auto& stamps = emitterStartTimestamps;
  // With an interval of 1 and a limit of 2, after starts at 10.0 and 10.4 a request at 10.9 is
  // refused, as both are recent. At 11.1 the first is 1.1 old, and the request passes.
  const auto isRecent = [&](float stamp) { return Time::Now() - stamp <= intervalDuration; };
  const bool isAdmitted = std::ranges::count_if(stamps, isRecent) < maxInInterval;
  // Picks the oldest stamp. There are twice as many stamps as the limit, and fewer than the limit
  // are recent when a start is admitted, so the one overwritten has already left the interval. A
  // limit of 0 is never admitted, so the empty list is not dereferenced.
  slot = isAdmitted ? static_cast<int>(std::ranges::min_element(stamps) - stamps.begin()) : -1;
  return isAdmitted;
}

// An interval of -1 matches no start, since none lies in the future, which turns the interval test
// off.
LimitedAudioLoopPlayer::LimitedAudioLoopPlayer(Ref<VPAudioEvent> eventData, int maxTotal,
                                               bool taperAsApproachMax,
                                               std::optional<WrenChannelHandle> channel)
    : LimitedAudioLoopPlayer(eventData, maxTotal, taperAsApproachMax, -1.0f, -1,
                             std::move(channel)) {}

// The slots are made once and never resized or moved, so a handle can be a plain index.
LimitedAudioLoopPlayer::LimitedAudioLoopPlayer(Ref<VPAudioEvent> eventData, int maxTotal,
                                               bool taperAsApproachMax, float intervalDuration,
                                               int maxWithinInterval,
                                               std::optional<WrenChannelHandle> channel)
    : eventData(eventData),
      maxTotal(maxTotal),
      intervalDuration(intervalDuration),
      maxInInterval(maxWithinInterval),
      taperAsApproachMax(taperAsApproachMax),
      channel(std::move(channel)),
      activeEmitters(Math::Max(maxTotal, 0)) {
  // The event plays every loop that this admits at once: its list has room for them all.
  if (eventData) eventData->allAttachedEmitters.reserve(activeEmitters.size());
}

Ref<VPAudioEmitter> LimitedAudioLoopPlayer::TryPlay(int& handle, Ref<Transform> target,
                                                    float fadeInTime) {
  return TryStart(handle, [&] { return eventData->PlayEvent(target, fadeInTime); });
}

Ref<VPAudioEmitter> LimitedAudioLoopPlayer::TryPlay(int& handle, Vec3 position, VPSpaces space,
                                                    float fadeInTime) {
  return TryStart(handle, [&] { return eventData->PlayEvent(position, space, fadeInTime); });
}

Ref<VPAudioEmitter> LimitedAudioLoopPlayer::TryStart(int& handle,
                                                     FunctionRef<Ref<VPAudioEmitter>()> play) {
  // Reset first, so that a refusal cannot leave the caller holding an older loop's handle.
  handle = -1;
  int slot = -1;
  if (!CanPlayNewEmitter(slot)) return nullptr;
  const Ref<VPAudioEmitter> emitter = play();
  // Nothing is recorded until the loop has really started, so a failed start costs neither a slot
  // nor interval allowance.
  if (!emitter) return nullptr;
  ++numActiveEmitters;
  activeEmitters[slot] = {emitter, Time::Now(), true};
  handle = slot;
  return emitter;
}

bool LimitedAudioLoopPlayer::CanPlayNewEmitter(int& slot) const {
  slot = -1;
  if (numActiveEmitters >= maxTotal) return false;
  // The half is rounded down: with a maximum of 5, tapering begins once 3 are active. The draw is
  // made anew at each call, so asking twice can give two answers.
  if (taperAsApproachMax && numActiveEmitters > maxTotal / 2 && Random::Value() < kTaperChance) {
    return false;
  }
  // Only taken slots count, so a loop that was stopped within the interval no longer weighs
  // against new starts.
  const auto recentStarts = std::ranges::count_if(activeEmitters, [&](const Slot& entry) {
    return entry.isTaken && Time::Now() - entry.startTime <= intervalDuration;
  });
  // Without the first test a limit of -1 would refuse every start, as 0 is already above it.
  if (recentStarts > 0 && recentStarts >= maxInInterval) return false;

  // `numActiveEmitters` must equal the number of taken slots. Below the maximum there is then a
  // free one, and finding none means that the two have drifted apart.
  const auto free = std::ranges::find(activeEmitters, false, &Slot::isTaken);
  if (free != activeEmitters.end()) {
    slot = static_cast<int>(free - activeEmitters.begin());
  } else if (channel) {
    WrenLogger::LogError(
        *channel,
        fmt::format("{}Found no free slot on emitters even though our numActiveEmitters are less "
                    "than the total limit ({} < {}); there is likely a zombie reference somewhere",
                    LogPrefix(*eventData), numActiveEmitters, maxTotal),
        true);
  }
  return slot >= 0;
}

void LimitedAudioLoopPlayer::StopEmitter(int handle) {
  // Must come before the stop: the emitter may have ended or gone on to another event, whose sound
  // must not be cut off. In that case the check has already freed the slot.
  if (!RecalculateEmitterValidity(handle)) return;
  activeEmitters[handle].emitter.Stop();
  DeregisterEmitter(handle);
}

bool LimitedAudioLoopPlayer::RecalculateEmitterValidity(int handle) {
  // The range is tested before indexing, and a free slot is turned away so that it is not
  // deregistered twice.
  if (handle < 0 || handle >= maxTotal || !activeEmitters[handle].isTaken) return false;
  const VPAudio::HeldEmitter& emitter = activeEmitters[handle].emitter;
  if (emitter && emitter->lastPlayedEvent == eventData && emitter->IsPlayingOrPaused()) return true;
  DeregisterEmitter(handle);
  return false;
}

void LimitedAudioLoopPlayer::RecalculateValidities() {
  // Frees the slots of loops that ended by themselves, which `CanPlayNewEmitter` would otherwise
  // go on counting.
  for (int handle = 0; handle < maxTotal; ++handle) RecalculateEmitterValidity(handle);
}

// The slot must be taken, because the count drops whatever its state.
void LimitedAudioLoopPlayer::DeregisterEmitter(int handle) {
  activeEmitters.at(handle) = {.startTime = kNever};
  --numActiveEmitters;
}

}  // namespace vp
