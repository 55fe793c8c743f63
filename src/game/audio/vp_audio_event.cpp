/*
 * Turns requests to play a sound record into emitters from the manager, and lets a component play
 * itself on enable. Both working forms of PlayEvent check the spam limit, go through PreparePlay
 * for culling and the step, ask for an emitter and register it in Attach. `lastAttachedEmitter`
 * answers the questions about playback, while `allAttachedEmitters` is what Stop works through.
 * Spatialized loops that play on enable are also stopped and restarted by distance from
 * EveryFrame, taking turns.
 */
#include "game/audio/vp_audio_event.h"

#include "engine/audio/audio_source.h"
#include "engine/math/random.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_emitter.h"
#include "game/audio/vp_audio_listener.h"
#include "game/audio/vp_audio_manager.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/mech/hub/vp_mech.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/time/vp_time_info.h"

namespace vp {
namespace {

using VPAudio::HeldEmitter;
using VPAudio::VPAudioManager;
using EventType = VPAudio::VPAudioData::EventType;

constexpr float kSpamWindow = 1.0f;
/// Emitters that an event plays on at once before its list grows.
constexpr size_t kEmittersReserved = 4;
/// Each loop is culled on one frame in this many, the loops taking turns.
constexpr int k_tickSpacingInterval = 16;
/// Metres by which a loop that plays may be farther off than one that starts.
constexpr float k_stopPlayOnSelfDistPadding = 4.0f;
/// Nothing plays on enable until the game has run for this many frames.
constexpr int kStartUpFrames = 15;
constexpr float kRandomStartMargin = 0.0001f;

int staticSpacingCounter = 0;

Routine C_FadeIn(HeldEmitter emitter, float seconds) {
  const float fullVolume = emitter->GetBackingData().volume;
  // With steps of 0.4, t runs 0.4, 0.8, 1.2, and the cap makes the last volume the full one. The
  // held emitter ends the loop early once it has been back in its pool, so that its next sound is
  // not touched.
  for (float t = 0.0f; t <= 1.0f && emitter;) {
    t += VPAudio::FadeStep(seconds);
    emitter->GetBackingData().volume = fullVolume * Math::Min(t, 1.0f);
    emitter->Tick();  // or its first frame would be at full volume
    co_yield Wait::NextFrame();
  }
}

Routine C_FadeOut(HeldEmitter emitter, float seconds) {
  const float startVolume = emitter->GetBackingData().volume;
  for (float t = 0.0f; t <= 1.0f && emitter;) {
    t += VPAudio::FadeStep(seconds);
    emitter->GetBackingData().volume = Math::Lerp(startVolume, 0.0f, t);
    co_yield Wait::NextFrame();
  }
  emitter.Stop();
}

void AdvanceStep(VPAudio::VPAudioData& settings) {
  const bool isStep = settings.eventType == EventType::Step;
  if (!isStep && settings.eventType != EventType::StepRandom) return;
  const auto count =
      isStep ? std::ssize(settings.clipDataArray) : std::ssize(settings.randomClipArray);
  // With three entries the index runs 0, 1, 2, 0. An empty list leaves it at 0, because the signed
  // count makes `count - 1` come out as -1 rather than as a huge number.
  settings.stepIndex = settings.stepIndex < count - 1 ? settings.stepIndex + 1 : 0;
}

bool HasMech() {
  const Ref<VPMech> mech = VPGlobals::GetMech();
  return mech && mech->motionRoot;
}

}  // namespace

VP_DESCRIBE(VPAudioEvent, Component) {
  VP_FIELDS(playSelfOnEnable, usePositionForPlayOnSelf, space, data, sound);
  VP_OPERATIONS(PlayOnSelfFromEvent, DebugPlayOnSelf, PlayOnSelf, Stop);
  VP_OPERATION_AS("PlayOnSelf", [](VPAudioEvent& event) { event.PlayOnSelf(); });
  VP_OPERATION_AS("Stop", [](VPAudioEvent& event) { event.Stop(); });
  VP_READOUT("isPlaying", self.IsPlaying());
}

void VPAudioEvent::WhenLoaded() {
  if (!sound) return;
  if (!GetData().clipData) data->clipData = std::make_shared<VPAudioClip>();
  data->clipData->clip = std::exchange(sound, nullptr);
}

VPAudio::VPAudioData& VPAudioEvent::GetData() const {
  if (!data) Fail("{}: the sound event has no \"data\"", GetLabel());
  return *data;
}

Ref<VPAudioEvent::Emitter> VPAudioEvent::PlayEvent(Ref<Transform> target, float fadeInTime,
                                                   bool reserveEmitter, bool ignoreSpamFilter) {
  return PlayEvent(target, std::nullopt, fadeInTime, reserveEmitter, ignoreSpamFilter);
}

Ref<VPAudioEvent::Emitter> VPAudioEvent::PlayEvent(Ref<Transform> target,
                                                   std::optional<double> dspTime, float fadeInTime,
                                                   bool reserveEmitter, bool ignoreSpamFilter) {
  // The first play opens a window of one second and is not counted itself; the window runs from
  // that play, and later ones do not extend it. With a limit of 3, the first play and three more
  // pass, and the fifth is refused unless it ignores the filter.
  if (!IsSpamWindowOpen()) {
    timesPlayedInTheLastSecond = 0;
    timeLastPlayed = Time::Now();
  } else if (!CountAgainstSpamLimit(ignoreSpamFilter)) {
    return nullptr;
  }
  // Written before PreparePlay and the manager's call, since culling and the emitter's Play both
  // take the space from this field.
  space = VPAudioManager::GetSpaceOf(target);
  if (!PreparePlay(target->GetPosition())) return nullptr;
  // Has to happen before the emitter copies the record.
  if (data->randomizePitch) data->RandomizePitch();

  const Ref<Emitter> emitter =
      VPAudioManager::Find()->PlayEvent(*this, target, dspTime, reserveEmitter);
  if (!emitter) return nullptr;
  if (data->randomLoopStart && emitter->GetClip()) {
    emitter->SetTime(Random::Range(0.0f, emitter->GetClip()->GetLength() - kRandomStartMargin));
  }
  return Attach(*emitter, fadeInTime);
}

Ref<VPAudioEvent::Emitter> VPAudioEvent::PlayEvent(Vec3 position, VPSpaces requestedSpace,
                                                   float fadeInTime, bool reserveEmitter,
                                                   bool ignoreSpamFilter) {
  // These never open a window: one event plays a whole pile's impacts.
  if (IsSpamWindowOpen() && !CountAgainstSpamLimit(ignoreSpamFilter)) return nullptr;
  space = requestedSpace;
  if (!PreparePlay(position)) return nullptr;

  bool wasPoolFull = false;
  const Ref<Emitter> emitter =
      VPAudioManager::Find()->PlayEvent(*this, position, reserveEmitter, &wasPoolFull);
  if (wasPoolFull) Log::Error("Tried to play event {} while pool was full. Failling", GetName());
  return emitter ? Attach(*emitter, fadeInTime) : nullptr;
}

bool VPAudioEvent::IsSpamWindowOpen() const { return Time::Now() - timeLastPlayed < kSpamWindow; }

// The count goes up even for a play that ignores the filter, so such plays use up the room of
// those that follow.
bool VPAudioEvent::CountAgainstSpamLimit(bool ignoreSpamFilter) {
  return ++timesPlayedInTheLastSecond <= maxTimesPlayedPerSecond || ignoreSpamFilter;
}

// Culling comes first, so that an unheard play does not use up a step. Dropping the last emitter
// keeps a play that then fails from leaving the previous sound to answer IsPlaying; a one-shot
// event keeps it.
bool VPAudioEvent::PreparePlay(Vec3 position) {
  if (!VPAudioManager::Find()) return false;
  if (GetData().distanceCull && ShouldDistanceCull(position, space)) return false;
  if (!ShouldPlayAudioSourceOneShot()) lastAttachedEmitter = nullptr;
  AdvanceStep(*data);
  return true;
}

Ref<VPAudioEvent::Emitter> VPAudioEvent::Attach(Emitter& emitter, float fadeInTime) {
  if (std::ranges::count(allAttachedEmitters, Ref<Emitter>(emitter)) == 0) {
    allAttachedEmitters.emplace_back(emitter);
  }
  if (fadeInTime != 0.0f) {
    GlobalCoroutineContainer::AddThread(C_FadeIn(Ref<Emitter>(emitter), fadeInTime), *this);
  }
  lastAttachedEmitter = emitter;
  return emitter;
}

void VPAudioEvent::PlayOnSelfFromEvent() { PlayOnSelf(); }

Ref<VPAudioEvent::Emitter> VPAudioEvent::PlayOnSelf(float fadeInTime) {
  const Ref<Transform> self = GetTransform();
  if (!usePositionForPlayOnSelf) return PlayEvent(self, fadeInTime);
  return PlayEvent(self->GetPosition(), VPAudioManager::GetSpaceOf(self), fadeInTime);
}

void VPAudioEvent::DebugPlayOnSelf() { PlayEvent(VPCameraAccess::Get().GetMainCameraTransform()); }

void VPAudioEvent::Stop(float fadeOutTime) {
  if (ShouldPlayAudioSourceOneShot()) return;
  bool hasStoppedAny = false;
  // The member is emptied before the loop, because stopping an emitter returns it to its pool, and
  // a call to RemoveAttachedEmitter from there would otherwise erase from the list being walked.
  std::vector<Ref<Emitter>> stopped = std::exchange(allAttachedEmitters, {});
  for (const Ref<Emitter> emitter : stopped) {
    if (!emitter || emitter->lastPlayedEvent != this || !emitter->IsPlaying()) continue;
    hasStoppedAny = true;
    if (fadeOutTime != 0.0f) {
      GlobalCoroutineContainer::AddThread(C_FadeOut(emitter, fadeOutTime), *this);
    } else {
      emitter->Stop();
    }
  }
  // The list keeps its room for the next plays.
  stopped.clear();
  if (allAttachedEmitters.empty()) allAttachedEmitters.swap(stopped);
  if (hasStoppedAny) ++stopCount;
}

// Emitters are pooled, so the last one may be serving another event by now. Its list of the events
// played since it left the pool settles whether this event is still among them.
bool VPAudioEvent::IsAttachedToLastEmitter() const {
  return lastAttachedEmitter &&
         std::ranges::count(lastAttachedEmitter->allAttachedEvents, Ref<VPAudioEvent>(this)) > 0;
}

bool VPAudioEvent::IsPlaying() const {
  return IsAttachedToLastEmitter() && lastAttachedEmitter->IsPlaying();
}

bool VPAudioEvent::IsPlayingOrPaused() const {
  return IsAttachedToLastEmitter() && lastAttachedEmitter->IsPlayingOrPaused();
}

float VPAudioEvent::GetTime() const {
  if (!lastAttachedEmitter) return -1.0f;
  const Emitter& emitter = *lastAttachedEmitter;
  return (GetData().spatialized ? emitter.spatialAudioSource : emitter.flatSource)->GetTime();
}

void VPAudioEvent::SetTime(float seconds) {
  if (lastAttachedEmitter) lastAttachedEmitter->SetTime(seconds);
}

bool VPAudioEvent::ShouldDistanceCull(Vec3 position, VPSpaces inSpace) const {
  // The distance is measured from where the manager says the sound is heard, not from the raw
  // position. Squares are compared: with a range of 10, a sound at 12 gives 144 against 100 and is
  // culled.
  const Vec3 heardAt = VPAudioManager::GetHeardPosition(position, inSpace);
  const float range = GetData().distanceToCull;
  return DistanceSquared(heardAt, VPAudioListener::GetListenerPosition()) > range * range;
}

void VPAudioEvent::RemoveAttachedEmitter(Ref<Emitter> emitter) {
  if (lastAttachedEmitter == emitter) lastAttachedEmitter = nullptr;
  std::erase(allAttachedEmitters, emitter);
}

void VPAudioEvent::WhenWoken() {
  allAttachedEmitters.reserve(kEmittersReserved);
  if (NeedsLoopCulling()) tickSpacingOffset = staticSpacingCounter++ % k_tickSpacingInterval;
}

void VPAudioEvent::WhenEnabled() {
  if (!playSelfOnEnable) return;
  if (IsPlayingOrPaused()) {
    // The pause menu pauses a loop and then disables its event, which drops it from the list.
    Attach(*lastAttachedEmitter, 0.0f);
    return;
  }
  if (NeedsLoopCulling() && !IsWithinLoopDistance()) return;
  if (Time::FrameCount() >= kStartUpFrames) {
    PlayOnSelf();
  } else {
    playOnEnableFrameDelay = true;
  }
}

void VPAudioEvent::WhenDisabled() {
  if (playSelfOnEnable && data && data->ShouldLoop()) Stop();
}

void VPAudioEvent::EveryFrame() {
  if (!data) return;
  if (playOnEnableFrameDelay && Time::FrameCount() > kStartUpFrames) {
    playOnEnableFrameDelay = false;
    if (!IsPlayingOrPaused()) PlayOnSelf();  // culling may have started the loop meanwhile
  }
  // A loop with offset 3 is looked at on frames 3, 19, 35 and so on.
  if (!NeedsLoopCulling() || Time::FrameCount() % k_tickSpacingInterval != tickSpacingOffset)
    return;
  if (HasMech()) CullLoop();
}

bool VPAudioEvent::NeedsLoopCulling() const {
  return playSelfOnEnable && data && data->spatialized && data->ShouldLoop();
}

bool VPAudioEvent::IsWithinLoopDistance() const {
  // The padding keeps a loop at the edge from flickering: with a greatest distance of 20 it starts
  // below 20 but stops only at 24 or more, and between the two it stays as it is.
  const float range =
      data->maxDistance + (IsPlayingOrPaused() ? k_stopPlayOnSelfDistPadding : 0.0f);
  return DistanceSquared(GetTransform()->GetPosition(), VPAudioListener::GetListenerPosition()) <
         range * range;
}

void VPAudioEvent::CullLoop() {
  const bool isWithin = IsWithinLoopDistance();
  // Past this line, a loop that is out of range is known to be playing or paused, so
  // `lastAttachedEmitter` is not null in the branch below.
  if (isWithin == IsPlayingOrPaused()) return;
  const float now = VPTimeInfo::Now();
  if (!isWithin) {
    lastPOSLCullTs = now;
    // Read before Stop, which hands the emitter back to its pool.
    lastPOSLCullPlaybackTime = lastAttachedEmitter->GetPlaybackTime();
    Stop();
    return;
  }
  const Ref<Emitter> emitter = PlayOnSelf();
  // A stamp of -1 or less is taken to mean that the loop has not been culled yet, so there is no
  // place to resume from.
  if (lastPOSLCullTs <= -1.0f || !emitter || !emitter->IsPlaying()) return;
  // It picks up where it would have been, had it played on unheard.
  const float length = emitter->GetActiveSource()->GetClip()->GetLength();
  // A 12 second loop stopped 5 seconds in and restarted 30 seconds later would have run to 35,
  // which wraps to 11.
  emitter->SetPlaybackTime(Math::Repeat(lastPOSLCullPlaybackTime + now - lastPOSLCullTs, length));
}

}  // namespace vp
