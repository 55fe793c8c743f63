// How an emitter starts a sound.

#include "engine/audio/audio_filters.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/spatial_audio_source.h"
#include "engine/scene/prelude.h"
#include "game/audio/music/vp_music_event.h"
#include "game/audio/vp_audio_emitter.h"
#include "game/audio/vp_audio_manager.h"
#include "game/audio/vp_audio_pool.h"
#include "game/core/components/motion/transform_follow.h"
#include "game/mech/eyes/mech_iris.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/transition/base_mind_body_transitioner.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/scenes/vp_change_scenes.h"

namespace vp::VPAudio {
namespace {

using EventType = VPAudioData::EventType;

// Brings an emitter from idle to sounding: the public Play overloads reduce to one pose and meet
// in the private one, which refuses before it touches any state. It then copies the event's record
// into `backingData`, and the clip choice and source settings work from that copy. The clips start
// after that, through PlayClips, PlayAudio and then either PlayOneShot or PlaySingle. A record
// with `roroAudio` set also has the event played a second time at the mech's talk target, on a
// companion emitter.
Ref<Transform> FindRoroTalkTarget() {
  const Ref<VPMech> mech = VPGlobals::GetMech();
  return mech ? mech->roroTalkTarget : nullptr;
}

void RefuseSchedule(std::optional<double> dspTime) {
  if (!dspTime) return;
  Log::Error(
      "DSPTime scheduled playback with these settings not implemented. Playing back immediately.");
}

VPMixer ChooseMixerGroup(const VPAudioEvent& event) {
  const VPAudioData& settings = event.GetData();
  if (settings.overrideDefaultMixer) return settings.overrideMixer;
  if (settings.eventType == EventType::Dialogue) return VPMixer::Dialogue;
  return dynamic_cast<const VPMusicEvent*>(&event) ? VPMixer::Music : VPMixer::SFX;
}

}  // namespace

// As a new one would be: only the settings that a copy keeps are set here.
void VPAudioEmitter::TakeFreshBackingData() {
  // A use count of 1 means that this emitter alone holds the record and may fill it again. At 2
  // someone else still holds it, so the emitter lets go and tries the spare; if that is empty or
  // shared too, a new record is made.
  if (backingData.use_count() != 1) backingData = std::move(spareBackingData);
  if (backingData.use_count() != 1) {
    backingData = std::make_shared<VPAudioData>();
    return;
  }
  backingData->switchToFlatOnMechPosession = false;
  backingData->roroAudio = false;
  backingData->attachedEmitter = nullptr;
}

bool VPAudioEmitter::Play(VPAudioEvent& event, Ref<Transform> target, std::optional<double> dspTime,
                          bool followTarget) {
  return Play(event, target->GetPosition(), target->GetRotation(), target, dspTime, followTarget);
}

bool VPAudioEmitter::Play(VPAudioEvent& event, Vec3 position) {
  return Play(event, position, Quat::Identity(), nullptr, std::nullopt, false);
}

bool VPAudioEmitter::Play(VPAudioEvent& event, Vec3 position, Quat rotation, Ref<Transform> target,
                          std::optional<double> dspTime, bool followTarget) {
  const VPAudioData& settings = event.GetData();
  const bool isInterior = event.space == VPSpaces::MechInterior;
  if (isInterior && VPChangeScenes::InteriorLockdown) return false;
  if (!(settings.spatialized ? spatialAudioSource : flatSource)) return false;

  // Set ahead of the source settings, which read `playingRoroDialogue` for the reverb bypass. The
  // test for a null target matters: without a mech FindRoroTalkTarget gives null too, and a play
  // by position would pass for the talk point.
  SetRoroEffect(target && target == FindRoroTalkTarget());
  timeWhenPlayedSeconds = Time::Now();
  frameWhenPlayed = Time::FrameCount();
  lastPlayedEvent = event;
  allAttachedEvents.emplace_back(event);
  TakeFreshBackingData();
  backingData->CopyFrom(settings);
  ChooseClip();
  // Has to precede ApplySourceSettings, which scales the distances by the parent chosen here.
  PlaceInSpace(event.space, position, rotation);
  JoinMixerGroup(event);

  if (backingData->spatialized) EnableSpatialSource();
  // Enabled for spatialized sounds too: PlaySingle falls back to the flat source when the clip
  // entry is not spatialized, and a split one-shot uses both.
  if (flatSource) {
    flatSource->SetEnabled(true);
    ApplySourceSettings(*flatSource);
  }
  if (spatialRendererSource) {
    spatialRendererSource->bypassRoomEffects =
        isInterior ? !playingRoroDialogue : backingData->bypassReverbZones;
  }
  if (followTarget) {
    transformFollow->SetEnabled(true);
    transformFollow->target = target;
  }

  const float longest = PlayClips(event, dspTime);
  // Several one-shots can share an emitter, so the latest end counts: a 3 second clip begun at 10
  // gives 13, and a 1 second clip begun at 11 leaves it at 13.
  oneShotReturnToPoolTime = Math::Max(oneShotReturnToPoolTime, Time::Now() + longest);
  // This flag and `roroAudio` below are read from the event's record, because the copy keeps its
  // own values, which TakeFreshBackingData clears on a reused record.
  if (settings.switchToFlatOnMechPosession) FollowBodySwitch(settings);
  if (dspTime) timeToPlay = *dspTime;
  availableInPool = false;
  // The companion's own Play runs inside this call, with the talk point as its target. There
  // `playingRoroDialogue` is true, which ends the recursion after one level.
  if (settings.roroAudio && !playingRoroDialogue && !GetCompanion()) RepeatAtRoroTalkPoint(event);
  return true;
}

void VPAudioEmitter::ChooseClip() {
  targetVPAudioClip = backingData->GetAudioClip();
  ForEachSource([&](AudioSource& source) {
    source.SetClip(targetVPAudioClip ? targetVPAudioClip->clip : nullptr);
    source.loop = backingData->ShouldLoop();
  });
  if (!targetVPAudioClip) return;
  if (backingData->spatialized) {
    targetVPAudioClip->spatialBlend = 1.0f;
    backingData->spatialBlend = 1.0f;
  }
  clipVolume = targetVPAudioClip->volume;
}

// Inside the mech the pose counts as local to the interior root, elsewhere as a world pose. The
// local scale is set to one after the parent changes, so that the parent's scale alone applies.
void VPAudioEmitter::PlaceInSpace(VPSpaces space, Vec3 position, Quat rotation) {
  transformFollow->targetSpace = space;
  Transform& transform = *GetTransform();
  if (space == VPSpaces::MechInterior) {
    const Ref<Transform> interiorRoot = VPAudioManager::GetInteriorAudioRoot();
    transform.SetParent(interiorRoot ? interiorRoot : pool->pregenRoot);
    transform.SetLocalScale(Vec3::One());
    transform.SetLocalPose(position, rotation);
    if (!IsInteriorEmitter()) _mechInteriorEmitters.emplace_back(this);
    return;
  }
  transform.SetParent(pool->pregenRoot);
  transform.SetLocalScale(Vec3::One());
  transform.SetPose(position, rotation);
  if (std::erase(_mechInteriorEmitters, this) > 0) {
    Log::Info("Wasn't cleared from interior for some reason");
  }
}

// Leaving first keeps an emitter in the inputs of one group at most. When the group is missing,
// the error is logged and the sound still plays, with `mixerGroup` left null.
void VPAudioEmitter::JoinMixerGroup(const VPAudioEvent& event) {
  LeaveMixerGroup();
  const VPMixer group = ChooseMixerGroup(event);
  const auto& groups = VPAudioManager::Find()->mixer->allMixers;
  if (ToInt(group) < 0 || ToInt(group) >= std::ssize(groups) || !groups[ToInt(group)]) {
    Log::Error("{}: the mixer has no group {}", event.GetLabel(), group);
    return;
  }
  mixerGroup = groups[ToInt(group)];
  mixerGroup->inputs.emplace_back(this);
}

void VPAudioEmitter::LeaveMixerGroup() {
  if (mixerGroup) std::erase(mixerGroup->inputs, this);
  mixerGroup = nullptr;
}

void VPAudioEmitter::EnableSpatialSource() {
  spatialRendererSource->SetEnabled(true);
  spatialAudioSource->SetEnabled(true);
  ApplySourceSettings(*spatialAudioSource);
}

void VPAudioEmitter::ApplySourceSettings(AudioSource& source) {
  const VPAudioData& settings = *backingData;
  source.mute = settings.mute;
  source.bypassEffects = settings.bypassEffects;
  source.bypassListenerEffects = settings.bypassListenerEffects;
  source.bypassReverbZones = settings.bypassReverbZones && !playingRoroDialogue;
  source.priority = settings.priority;
  source.volume = GetTotalVolume();
  source.pitch = GetTotalPitch();
  source.stereoPan = settings.stereoPan;
  // A one-shot's source is wholly flat or wholly spatial, since PlayOneShot makes a partial blend
  // by sharing the volume between two sources. Other sounds carry the blend on the source itself.
  if (settings.ShouldPlayAudioSourceOneShot()) {
    source.spatialBlend = settings.spatialized ? 1.0f : 0.0f;
  } else {
    source.spatialBlend = settings.spatialBlend;
  }
  source.reverbZoneMix = settings.reverbZoneMix;
  source.dopplerLevel = overridePitchOn ? 0.0f : settings.dopplerLevel;

  const Ref<Transform> parent = GetTransform()->GetParent();
  // Distances follow the size of the parent: at a scale of 0.5, a greatest distance of 20 becomes
  // 10. The x axis stands for all three.
  const float scale = parent ? parent->GetLossyScale().x : 1.0f;
  source.minDistance = settings.minDistance * scale;
  source.maxDistance = settings.maxDistance * scale;
  source.rolloffMode = settings.rollOffMode;
  if (settings.rollOffMode == RolloffMode::Custom)
    source.customRolloff = settings.customFalloffCurve;
  if (spatialRendererSource) ApplyRendererSettings();
}

void VPAudioEmitter::ApplyRendererSettings() {
  const VPAudioData& settings = *backingData;
  SpatialAudioSource& renderer = *spatialRendererSource;
  renderer.SyncSpatialization();
  renderer.gainDb = settings.gain;
  renderer.listenerDirectivityAlpha = settings.listenerAlpha;
  renderer.listenerDirectivitySharpness = settings.listenerSharpness;
  renderer.directivityAlpha = settings.emitterAlpha;
  renderer.directivitySharpness = settings.emitterSharpness;
  renderer.occlusionEnabled = settings.enableOcclusion;
  renderer.occlusionIntensity = settings.intensity;
  renderer.nearFieldEnabled = settings.enableNearField;
  renderer.nearFieldGain = settings.nearFieldgain;
  renderer.updateSpatializationEveryFrame = settings.updateSpatializationSettings;
  renderer.updateRoomGainEveryFrame = settings.updateRoomGainSettings;
}

float VPAudioEmitter::PlayClips(const VPAudioEvent& event, std::optional<double> dspTime) {
  float longest = 0.0f;
  if (backingData->eventType == EventType::MultiShot) {
    for (const auto& entry : backingData->clipDataArray) {
      longest = Math::Max(longest, PlayAudio(entry, event, dspTime));
    }
  } else if (backingData->eventType == EventType::MultishotRandom) {
    for (const auto& container : backingData->randomClipArray) {
      if (!container) continue;
      longest = Math::Max(longest, PlayAudio(container->GetRandomClip(), event, dspTime));
    }
  } else {
    longest = PlayAudio(targetVPAudioClip, event, dspTime);
  }
  return longest;
}

float VPAudioEmitter::PlayAudio(const std::shared_ptr<VPAudioClip>& entry,
                                const VPAudioEvent& event, std::optional<double> dspTime) {
  if (!entry || !entry->clip) return 0.0f;
  if (event.ShouldPlayAudioSourceOneShot()) {
    RefuseSchedule(dspTime);
    // The event's record goes in rather than the copy, whose blend ChooseClip raised to 1 for a
    // spatialized sound; with the copy, its split would go unnoticed.
    PlayOneShot(*entry, event.GetData());
  } else {
    PlaySingle(*entry, dspTime);
  }
  return entry->clip->GetLength();
}

void VPAudioEmitter::PlayOneShot(const VPAudioClip& entry, const VPAudioData& settings) {
  // The source's volume holds both factors already; the sounds are levelled with that in mind.
  const float volume = entry.volume * settings.volume;
  const bool isSplit = settings.spatialBlend != 1.0f;
  // A flat event keeps its spatial source switched off, so unless its blend splits the sound, it
  // plays flat whatever its clip entry says; on the switched-off source it would be lost.
  if (!entry.spatialized || entry.spatialBlend == 0.0f || (!isSplit && !settings.spatialized)) {
    flatSource->PlayOneShot(entry.clip, volume);
    return;
  }
  if (!settings.spatialized) EnableSpatialSource();
  spatialAudioSource->spatialize = true;
  // A split shares the volume by the entry's blend: an entry volume of 0.8 times a settings volume
  // of 0.5 is 0.4, and a blend of 0.25 sends 0.1 to the spatial source and 0.3 to the flat one.
  spatialAudioSource->PlayOneShot(entry.clip, isSplit ? entry.spatialBlend * volume : volume);
  if (isSplit) flatSource->PlayOneShot(entry.clip, (1.0f - entry.spatialBlend) * volume);
}

void VPAudioEmitter::PlaySingle(VPAudioClip& entry, std::optional<double> dspTime) {
  if (entry.spatialized && backingData->spatialized) {
    RefuseSchedule(dspTime);
    spatialAudioSource->spatialize = true;
    ApplySourceSettings(*spatialAudioSource);
    spatialRendererSource->Play();
    return;
  }
  // The blend is zeroed before ApplySourceSettings, which copies it to the source; otherwise a
  // spatialized record would bring along the 1 from ChooseClip.
  entry.spatialBlend = 0.0f;
  backingData->spatialBlend = 0.0f;
  flatSource->SetClip(entry.clip);
  ApplySourceSettings(*flatSource);
  if (dspTime) {
    flatSource->PlayScheduled(*dspTime);
  } else {
    flatSource->Play();
  }
}

// Runs at the start of a play with either true or false, so that a reused emitter sheds the effect
// of the sound before. The filters are optional.
void VPAudioEmitter::SetRoroEffect(bool on) {
  playingRoroDialogue = on;
  if (spatialAudioSource) spatialAudioSource->spatializePostEffects = on;
  if (roroHighPass) roroHighPass->SetEnabled(on);
  if (roroDistortionFilter) roroDistortionFilter->SetEnabled(on);
  if (roroChorus) roroChorus->SetEnabled(on);
}

void VPAudioEmitter::RepeatAtRoroTalkPoint(VPAudioEvent& event) {
  const Ref<Transform> talkTarget = FindRoroTalkTarget();
  if (!talkTarget) return;
  // This passes the event's spam limit and culling again and may yield no emitter. The event's
  // last emitter is then the companion for a moment, until the outer PlayEvent reaches Attach.
  _roroEmitter = event.PlayEvent(talkTarget);
  if (!_roroEmitter) return;
  roroLifetimeIdx = _roroEmitter->lifetimeIdx;
  if (const Ref<MechIris> iris = VPGlobals::GetMech()->iris) iris->StartRoommateTalk(*_roroEmitter);
}

void VPAudioEmitter::FollowBodySwitch(const VPAudioData& settings) {
  if (const Ref<VPMech> mech = VPGlobals::GetMech()) {
    mech->transitioner->OnTransitionToMechPosession.AddUnique(*this,
                                                              &VPAudioEmitter::OnMechPossessed);
    mech->transitioner->OnTransitionToDataBody.AddUnique(*this,
                                                         &VPAudioEmitter::OnReturnedToDataBody);
  }
  flatWhenMechPossed = true;
  baseSpatialBlend = settings.spatialBlend;
}

void VPAudioEmitter::StopFollowingBodySwitch() {
  if (!std::exchange(flatWhenMechPossed, false)) return;
  if (const Ref<VPMech> mech = VPGlobals::GetMech()) {
    mech->transitioner->OnTransitionToMechPosession.RemoveAll(*this);
    mech->transitioner->OnTransitionToDataBody.RemoveAll(*this);
  }
}

void VPAudioEmitter::OnMechPossessed() {
  // Remembers the blend in force at the switch, which may differ from the record's: 0.8 goes to 0,
  // and OnReturnedToDataBody brings back the 0.8.
  baseSpatialBlend = std::exchange(spatialAudioSource->spatialBlend, 0.0f);
}

void VPAudioEmitter::OnReturnedToDataBody() { spatialAudioSource->spatialBlend = baseSpatialBlend; }

}  // namespace vp::VPAudio
