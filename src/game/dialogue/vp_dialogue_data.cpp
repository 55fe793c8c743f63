/*
 * Holds one spoken line with its audio, timed actions and rules for interruption. Loading
 * validates the content and ties the audio and regions to the line. Play requests look up the
 * character's dialogue source and hand the line to it, while Init and ExecutePlayClip do the
 * actual start: Init supplies the speaker and audio event that the other uses. The time and
 * playing queries read that event and the emitter it returned. The interruption queries turn a
 * time in the line into a region or a nearby point, and the editing methods maintain those lists.
 */
#include "game/dialogue/vp_dialogue_data.h"

#include "engine/audio/audio_clip.h"
#include "engine/content/content.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/core/text/text_helpers.h"
#include "game/dialogue/actions/declared_dialogue_actions.h"
#include "game/dialogue/vp_dialogue_source.h"

namespace vp {
namespace {

// A gap anywhere along the chain gives null, so callers need only one check.
Ref<AudioClip> ClipOf(const std::shared_ptr<VPAudio::VPAudioData>& data) {
  return data && data->clipData ? data->clipData->clip : nullptr;
}

// Keeps the original time if the point is too far away. A point exactly one cushion away still
// counts as near.
float PointIfNear(float point, float time, bool ignoreDistance) {
  const bool isNear = std::abs(point - time) <= VPDialogueData::interruptCushion;
  return isNear || ignoreDistance ? point : time;
}

}  // namespace

VP_DESCRIBE(InterruptableRegion) { VP_FIELDS(startTime, endTime, interruptType, name); }

VP_DESCRIBE(VPDialogueData, Asset) {
  VP_FIELDS(character, sound, speakingAsRoro, overrideSpeakerSpatializationData, backingAudioData,
            interruptableRegions, defaultInteruptType, interruptStartPoints, interruptReturnPoints,
            emitterSpace, actionTrack);
  VP_OPERATIONS(PlayFromEvent);
}

void VPDialogueData::WhenLoaded() {
  if (!backingAudioData) Fail("backingAudioData must not be null");
  // Nulls are ruled out first because the loops below dereference the entries.
  if (std::ranges::count(actionTrack, nullptr) +
      std::ranges::count(interruptableRegions, nullptr)) {
    Fail("actionTrack and interruptableRegions must not hold null");
  }
  // Problems are gathered over the whole track, so that one load reports them all together.
  std::vector<std::string> problems;
  for (size_t i = 0; i < actionTrack.size(); ++i) {
    DeclaredDialogueActions::Check(*actionTrack[i], fmt::format("actionTrack.{}", i), problems);
  }
  if (!problems.empty()) throw Content::Problems(std::move(problems));
  // Without a sound, the clip data already in backingAudioData stays in use.
  if (sound) backingAudioData->clipData = std::make_shared<VPAudioClip>(sound);
  for (const auto& region : interruptableRegions) region->owner = this;
}

Ref<VPDialogueSource> VPDialogueData::FindSourceToPlayOn() const {
  const auto source = VPDialogueSource::OfCharacter(character);
  if (!source) {
    Log::Error("Failed to get an NPC reference to {0} for dialogue clip {1}", character, GetName());
  }
  return source;
}

DialogueInstancePtr VPDialogueData::PlayImmediately(bool clearQueue) {
  const auto source = FindSourceToPlayOn();
  return source ? source->PlayDialogueImmediately(this, nullptr, clearQueue) : nullptr;
}

// For callers that have no use for the playback instance.
RoutineHandle VPDialogueData::PlayAndAwait(bool clearQueue) {
  DialogueInstancePtr unused;
  return PlayAndAwait(unused, clearQueue);
}

RoutineHandle VPDialogueData::PlayAndAwait(DialogueInstancePtr& playbackInstance, bool clearQueue) {
  // Cleared first, so the caller doesn't keep an old instance when no source is found.
  playbackInstance = nullptr;
  const auto source = FindSourceToPlayOn();
  return source ? source->PlayAndAwaitDialogue(this, playbackInstance, clearQueue) : nullptr;
}

// A missing character gives null without the error that the play methods log.
InterruptDataPtr VPDialogueData::TryInterruptOnCharacter(bool force, bool killAfterInterrupt) {
  const auto source = VPDialogueSource::OfCharacter(character);
  return source ? source->TryInterruptWith(this, force, killAfterInterrupt) : nullptr;
}

void VPDialogueData::PlayFromEvent() { TryInterruptOnCharacter(false, false); }

// Has to run before ExecutePlayClip, which uses the speaker and event stored here. The settings
// are written into backingAudioData itself, so they stay there after this play.
void VPDialogueData::Init(Ref<Transform> newSpeaker, VPAudioEvent& eventToUse,
                          const VPAudio::VPAudioSpatializationData& spatializationSettings) {
  speaker = newSpeaker;
  if (!overrideSpeakerSpatializationData) {
    backingAudioData->CopySettingsFromSpatializationData(spatializationSettings);
  }
  dummyAudioEvent = eventToUse;
  eventToUse.data = backingAudioData;
  backingAudioData->eventType = VPAudio::VPAudioData::EventType::Dialogue;
  eventToUse.space = emitterSpace;
}

Ref<VPAudio::VPAudioEmitter> VPDialogueData::ExecutePlayClip() {
  // Set before the event plays, as the event was given this same data in Init.
  backingAudioData->roroAudio = speakingAsRoro;
  // The emitter is kept so that IsPlaying can later ask it what it is playing.
  attachedEmitter = dummyAudioEvent->PlayEvent(speaker);
  return attachedEmitter.Get();
}

float VPDialogueData::GetTime() const {
  // -1 marks a line without an event, which a time of 0 couldn't tell from the start.
  return dummyAudioEvent ? dummyAudioEvent->GetTime() : -1.0f;
}

void VPDialogueData::SetTime(float time) {
  if (dummyAudioEvent) dummyAudioEvent->SetTime(time);
}

// An active emitter isn't enough: its last event must also carry this line's clip. If neither side
// has a clip, the two nulls match and the line counts as playing.
bool VPDialogueData::IsPlaying() const {
  if (!attachedEmitter.IsPlaying()) return false;
  const Ref<VPAudioEvent> event = attachedEmitter->lastPlayedEvent;
  const Ref<AudioClip> playedClip = event ? ClipOf(event->data) : nullptr;
  if (playedClip == GetClip()) return true;
  Log::Info("{0}: clip mismatch between attached emitter clip {1} and backing audio data clip {2}",
            GetName(), ZoExtensions::GetNameSafe(playedClip), ZoExtensions::GetNameSafe(GetClip()));
  return false;
}

Ref<AudioClip> VPDialogueData::GetClip() const { return ClipOf(backingAudioData); }

float VPDialogueData::GetLength() const { return GetClip() ? GetClip()->GetLength() : 0.0f; }

bool VPDialogueData::IsScratch() const {
  // Both sides are lower case, so a clip named Intro_SCR_01 matches too.
  return GetClip() && ToLowerCase(GetClip()->GetName()).find("_scr") != std::string::npos;
}

std::vector<std::string> VPDialogueData::GetDialogKeys() const { return {ToLowerCase(GetName())}; }

// Where regions overlap, the first in the list wins.
InterruptableRegionPtr VPDialogueData::GetCurrentRegion(float time) const {
  for (const auto& region : interruptableRegions) {
    if (region->TimeWithinBounds(time)) return region;
  }
  return nullptr;
}

// A region at this time decides alone, and only the type Interruptable allows it. Outside the
// regions, the default allows it unless it is Uninterruptable. The region handed back is null in
// that case.
bool VPDialogueData::CanInterrupt(float time, InterruptableRegionPtr& region) const {
  region = GetCurrentRegion(time);
  return region ? region->interruptType == InterruptType::Interruptable
                : defaultInteruptType != InterruptType::Uninterruptable;
}

// Returns the earliest point strictly after the time. The points needn't be sorted: with 4, 2 and
// 6, a time of 2 gives 4. With no points at all, the interruption may start right away.
float VPDialogueData::GetNextInterruptStartTime(float time) const {
  if (interruptStartPoints.empty()) return time;
  Log::Info("Getting interrupt start time. Passed in time is: {}", time);

  std::optional<float> next;
  for (const float point : interruptStartPoints) {
    if (point > time && (!next || point < *next)) next = point;
  }
  if (next) {
    Log::Info("Getting next interrupt point candidiate: {}", *next);
    return *next;
  }
  // No point lies ahead. Close to the end the line may as well finish; otherwise the given time is
  // returned.
  if (GetLength() - time <= interruptCushion) {
    Log::Info(
        "Trying to find a point candidate within {} seconds of end of file. Returning end of file.",
        interruptCushion);
    return GetLength();
  }
  Log::Info("Couldn't find point candidate returning time: {}", time);
  return time;
}

float VPDialogueData::GetNextInterruptStartTime(float currTime,
                                                bool ignoreMaxTimeToNextPoint) const {
  return PointIfNear(GetNextInterruptStartTime(currTime), currTime, ignoreMaxTimeToNextPoint);
}

// Takes the nearest point on either side, so the result can lie before the given time: with points
// at 1 and 4, a time of 2 gives 1. On a tie, the earlier entry in the list wins.
float VPDialogueData::GetNextInterruptReturnPoint(float time) const {
  if (interruptReturnPoints.empty()) return time;
  return std::ranges::min(interruptReturnPoints, {},
                          [time](float point) { return std::abs(time - point); });
}

float VPDialogueData::GetNextInterruptReturnTime(float currTime,
                                                 bool ignoreMaxTimeToNextPoint) const {
  return PointIfNear(GetNextInterruptReturnPoint(currTime), currTime, ignoreMaxTimeToNextPoint);
}

// Sets this line as the owner, and leaves the name to the overload below.
void VPDialogueData::AddInterruptableRegion(float start, float end, InterruptType type) {
  AddInterruptableRegion(std::make_shared<InterruptableRegion>(InterruptableRegion{
      .startTime = start, .endTime = end, .interruptType = type, .owner = this, .name = {}}));
}

// The number follows the list's present size, so the first region is named with 1. The owner stays
// as the caller set it.
void VPDialogueData::AddInterruptableRegion(const InterruptableRegionPtr& region) {
  region->name = fmt::format("Interruptable Region: {}", interruptableRegions.size() + 1);
  interruptableRegions.push_back(region);
}

void VPDialogueData::RemoveInterruptableRegion(const InterruptableRegionPtr& region) {
  // Erases by a copy, because the argument may refer to an element of this very list, which moves
  // while erasing.
  std::erase(interruptableRegions, InterruptableRegionPtr(region));
}

void VPDialogueData::AddPoint(std::vector<float>& points, float time) const {
  // In a line of 10 seconds, 12 is stored as 10, and adding 12 or 10 again changes nothing.
  // Without a clip the length is 0, so each time becomes 0.
  const float point = std::clamp(time, 0.0f, GetLength());
  if (std::ranges::count(points, point) == 0) points.push_back(point);
}

// Clamps as AddPoint does, so the time that added a point also removes it: 12 takes out the 10 it
// was stored as. The match is exact, with no tolerance.
void VPDialogueData::RemovePoint(std::vector<float>& points, float time) const {
  std::erase(points, float{std::clamp(time, 0.0f, GetLength())});
}

void VPDialogueData::AddStartPoint(float time) { AddPoint(interruptStartPoints, time); }

void VPDialogueData::AddReturnPoint(float time) { AddPoint(interruptReturnPoints, time); }

void VPDialogueData::RemoveStartPoint(float time) { RemovePoint(interruptStartPoints, time); }

void VPDialogueData::RemoveReturnPoint(float time) { RemovePoint(interruptReturnPoints, time); }

void VPDialogueData::AddAction(std::shared_ptr<VPDialogueAction> action) {
  actionTrack.push_back(std::move(action));
}

// Compares pointers, not contents, and takes out only the first match. An action that isn't in the
// track is ignored.
void VPDialogueData::RemoveAction(const std::shared_ptr<VPDialogueAction>& action) {
  const auto found = std::ranges::find(actionTrack, action);
  if (found != actionTrack.end()) actionTrack.erase(found);
}

// Adds to the keys already there; a null line adds none.
void VPDialogueDataExtensions::AppendDialogKeys(Ref<VPDialogueData> data,
                                                std::vector<std::string>& keys) {
  if (data) std::ranges::move(data->GetDialogKeys(), std::back_inserter(keys));
}

}  // namespace vp
