/*
 * Decides which clip a sound plays and copies settings from one record to another. The event type
 * rules the choice: it tells whether a sound loops, whether it counts as a one-shot and which list
 * its clip comes from. Choosing a clip changes nothing in the record, so whoever plays the sound
 * must advance the step.
 */
#include "game/audio/vp_audio_data.h"

#include "engine/audio/audio_clip.h"
#include "engine/content/describe.h"
#include "engine/math/random.h"

namespace vp {
namespace {

template <class T>
std::shared_ptr<T> EntryAt(const std::vector<std::shared_ptr<T>>& entries, int index) {
  // An index outside the list gives null: with three entries, 2 is the last one, and -1 or 3 gives
  // nothing. The random picks rely on this for empty lists.
  return index >= 0 && index < std::ssize(entries) ? entries[index] : nullptr;
}

std::shared_ptr<VPAudioClip> RandomEntry(const std::vector<std::shared_ptr<VPAudioClip>>& entries) {
  return EntryAt(entries, Random::Index(entries.size()));
}

std::shared_ptr<VPAudioClip> RandomEntry(const std::shared_ptr<VPAudioClipRandomContainer>& from) {
  return from ? from->GetRandomClip() : nullptr;
}

}  // namespace

VP_DESCRIBE(VPAudioClip) { VP_FIELDS(clip, volume, spatialBlend, spatialized); }

VPAudioClip::VPAudioClip(const std::shared_ptr<VPAudioClip>& other) {
  // The temporary is built with `spatialized` at its default of true, so a copy of a flat clip is
  // no longer flat.
  if (other) *this = VPAudioClip(other->clip, other->volume, other->spatialBlend);
}

VP_DESCRIBE(VPAudioClipRandomContainer) { VP_FIELDS(clips); }

std::shared_ptr<VPAudioClip> VPAudioClipRandomContainer::GetRandomClip() const {
  return RandomEntry(clips);
}

namespace VPAudio {

VP_DESCRIBE(VPAudioSpatializationData) {
  VP_FIELDS(isSpatialized, rollOffMode, minDistance, maxDistance, dopplerLevel, spread,
            customFalloffCurve);
}

VP_DESCRIBE(VPAudioData) {
  VP_FIELDS(switchToFlatOnMechPosession, isMusic, eventType, updateSpatializationSettings,
            updateRoomGainSettings, overrideDefaultMixer, overrideMixer, roroAudio, clipData,
            clipDataArray, randomClipArray, mute, stepIndex, spatialized, spatializePostEffects,
            bypassEffects, bypassListenerEffects, bypassReverbZones, bypassMixerPitch,
            randomizePitch, pitchRandomRange, randomLoopStart, priority, volume, pitch, stereoPan,
            spatialBlend, reverbZoneMix, gain, listenerAlpha, listenerSharpness, emitterAlpha,
            emitterSharpness, enableOcclusion, intensity, enableNearField, nearFieldgain, quality,
            rollOffMode, minDistance, maxDistance, dopplerLevel, spread, customFalloffCurve,
            useSpatializationData, distanceCull, distanceToCull);
}

bool VPAudioData::ShouldLoop() const {
  return eventType == EventType::Loop || eventType == EventType::RandomLoop;
}

bool VPAudioData::ShouldPlayAudioSourceOneShot() const {
  using enum EventType;
  // Loops are left out, and so are Dialogue and DSPScheduled, though both of these play once:
  // their emitters are watched until they fall silent.
  return eventType == OneShot || eventType == Random || eventType == Step ||
         eventType == MultiShot || eventType == MultishotRandom || eventType == StepRandom;
}

bool VPAudioData::UsesClipDataArray() const {
  using enum EventType;
  // This is true for the container types as well, so a caller must still choose between
  // `clipDataArray` and `randomClipArray`.
  return eventType != OneShot && eventType != Loop && eventType != Dialogue;
}

std::shared_ptr<VPAudioClip> VPAudioData::GetAudioClip() const {
  switch (eventType) {
    case EventType::Random:
    case EventType::RandomLoop:
      return RandomEntry(clipDataArray);
    case EventType::Step:
      return EntryAt(clipDataArray, stepIndex);
    case EventType::MultiShot:
      // A multi-shot sounds several clips at once; where a single one is asked for, the first
      // entry, or a pick from the first container, stands for them all.
      return EntryAt(clipDataArray, 0);
    case EventType::MultishotRandom:
      return RandomEntry(EntryAt(randomClipArray, 0));
    case EventType::StepRandom:
      return RandomEntry(EntryAt(randomClipArray, stepIndex));
    default:
      return clipData;
  }
}

void VPAudioData::RandomizePitch() {
  // The drawn value replaces the authored `pitch` and stays until the next draw or copy.
  pitch = Random::Range(pitchRandomRange.x, pitchRandomRange.y);
}

void VPAudioData::CopyFrom(const VPAudioData& other) {
  // The tuple holds values, not references, because the assignment below overwrites the very
  // fields that are then restored.
  const auto kept = std::tuple(switchToFlatOnMechPosession, roroAudio, attachedEmitter);
  *this = other;
  std::tie(switchToFlatOnMechPosession, roroAudio, attachedEmitter) = kept;
}

void VPAudioData::CopySettingsFromSpatializationData(const VPAudioSpatializationData& settings) {
  // This can turn a flat sound into a placed one or the reverse. Volume and `spatialBlend` are not
  // part of the reusable settings and stay as they are.
  spatialized = settings.isSpatialized;
  rollOffMode = settings.rollOffMode;
  minDistance = settings.minDistance;
  maxDistance = settings.maxDistance;
  dopplerLevel = settings.dopplerLevel;
  spread = settings.spread;
  customFalloffCurve = settings.customFalloffCurve;
}

}  // namespace VPAudio
}  // namespace vp
