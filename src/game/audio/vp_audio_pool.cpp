/*
 * Lends out emitters and takes them back. A request is met by the emitter already serving the same
 * target, if the sound is a one-shot, then by a free one, then by a new one if the pool is
 * stretchy, and last by cutting off a less important sound. Each frame, finished emitters are
 * returned first, then stale target entries are dropped, and then the active emitters are ticked.
 * Emitters made beyond the pool's size live in a list of their own and are destroyed after use.
 */
#include "game/audio/vp_audio_pool.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/spatial_audio_source.h"
#include "engine/scene/prelude.h"
#include "game/audio/music/vp_music_event.h"
#include "game/audio/vp_audio_emitter.h"
#include "game/core/logging/wren_logger.h"

namespace vp::VPAudio {
namespace {

/// Plays that an emitter lists before it goes back to the pool, and before its list grows: a
/// one-shot that plays again on its last emitter, as the onboard AI's hits do, is listed each time.
constexpr size_t kEventsPerEmitterReserved = 16;
/// Pooled emitters readied so far, of all pools: any of them may play inside the mech at once.
size_t emittersInitialized = 0;

void Report(std::string_view message) {
  WrenLogger::LogWarning(WrenChannelHandle("VPAudioEvent"), message, false);
}

bool IsDialogueOrMusic(Ref<VPAudioEvent> event) {
  if (!event) return false;
  // Dialogue is told by its data, music by the class of the event.
  return event->GetData().eventType == VPAudioData::EventType::Dialogue || event.As<VPMusicEvent>();
}

}  // namespace

VP_DESCRIBE(VPAudioPool, Component) {
  VP_FIELDS(poolSize, stretchy, poolObj, pool, shortPrefix, pregenRoot, hasInited, spatializedPool);
  VP_READOUT("activeCount", self.GetActiveCount());
}

void VPAudioPool::WhenWoken() {
  if (!pregenRoot) pregenRoot = GetTransform();
  // A pool already filled by content is kept as it is, whatever `poolSize` says.
  if (pool.empty()) Pregenerate();
  for (int i = 0; i < std::ssize(pool); ++i) Initialize(*pool[i], i);
  activeEmitters.reserve(pool.size());
  transformToActiveAudioEmitterDict.reserve(pool.size());
  hasInited = true;
}

void VPAudioPool::Pregenerate() {
  for (int i = 0; i < poolSize; ++i) {
    pool.push_back(Instantiate(poolObj, pregenRoot));
    pool.back()->GetSceneObject()->SetName(fmt::format("{}{}", shortPrefix, i));
    pool.back()->GetSceneObject()->SetActive(false);
  }
}

void VPAudioPool::Initialize(VPAudioEmitter& emitter, int index) {
  emitter.pool = this;
  emitter.poolIdx = index;
  // What its first sound fills, made now so that playing takes nothing from the heap.
  if (!emitter.backingData && !emitter.spareBackingData) {
    emitter.spareBackingData = std::make_shared<VPAudioData>();
  }
  emitter.allAttachedEvents.reserve(kEventsPerEmitterReserved);
  std::vector<Ref<VPAudioEmitter>>& inside = VPAudioEmitter::_mechInteriorEmitters;
  if (++emittersInitialized > inside.capacity()) {
    // At least doubles the room, so that readying emitters one by one does not reallocate each
    // time: the 33rd with room for 32 makes room for 64. The count is never lowered, so stretchy
    // emitters since destroyed still add to it.
    inside.reserve(std::max(emittersInitialized, 2 * inside.capacity()));
  }
  if (const Ref<AudioSource> source = emitter.spatialAudioSource) {
    source->SetEnabled(false);
    source->spatialize = false;
  }
  if (const Ref<SpatialAudioSource> renderer = emitter.spatialRendererSource) {
    renderer->SetEnabled(false);
    renderer->updateSpatializationEveryFrame = false;
    renderer->updateRoomGainEveryFrame = true;
  }
}

Ref<VPAudioEmitter> VPAudioPool::GetAppropriateEmitter(const VPAudioEvent& event,
                                                       Ref<Transform> target) {
  const bool sharesEmitter = target && event.ShouldPlayAudioSourceOneShot();
  if (sharesEmitter) {
    // Returns early because a shared emitter is already listed as active; going on would list it
    // twice.
    if (const Ref<VPAudioEmitter> shared = FindTargetEmitter(target)) return shared;
  }

  Ref<VPAudioEmitter> emitter = FindFreeEmitter();
  if (!emitter && stretchy) {
    Report(fmt::format("Stretchy Pool was full when playing {}, creating new emitter",
                       event.GetName()));
    emitter = CreateStretchyEmitter();
  }
  if (!emitter) emitter = StealEmitter(event);
  if (!emitter) {
    Report(fmt::format("Non-stretchy Pool was full when playing {}. Returning dummy emitter.",
                       event.GetName()));
    return nullptr;
  }

  if (sharesEmitter) transformToActiveAudioEmitterDict.push_back({target, emitter});
  activeEmitters.push_back(emitter);
  // Also keeps a new stretchy emitter alive: `ReturnFinishedEmitters` destroys those that are
  // marked available.
  emitter->availableInPool = false;
  return emitter;
}

Ref<VPAudioEmitter> VPAudioPool::FindTargetEmitter(Ref<Transform> target) const {
  for (const TargetEntry& entry : transformToActiveAudioEmitterDict) {
    // An entry can outlive its sound until the next `EveryFrame` drops it, so the emitter found
    // here may have just finished.
    if (entry.target == target) return entry.emitter;
  }
  return nullptr;
}

Ref<VPAudioEmitter> VPAudioPool::FindFreeEmitter() const {
  for (const Ref<VPAudioEmitter> emitter : pool) {
    if (emitter && emitter->availableInPool) return emitter;
  }
  return nullptr;
}

Ref<VPAudioEmitter> VPAudioPool::CreateStretchyEmitter() {
  const Ref<Transform> parent = GetTransform();
  const Ref<VPAudioEmitter> emitter =
      Instantiate(poolObj, parent->GetPosition(), parent->GetRotation(), parent);
  // Numbered within `stretchyPool`, so its index can equal that of an emitter in `pool`.
  Initialize(*emitter, static_cast<int>(stretchyPool.size()));
  emitter->createdThisFrame = true;
  stretchyPool.push_back(emitter);
  return emitter;
}

// Reached only when no emitter is free. A loop may cut a one-shot; dialogue and music may cut
// whatever is neither of the two; an ordinary one-shot cuts nothing and is refused. The first
// match in pool order is taken, not the oldest or quietest, and stretchy emitters are not
// considered.
Ref<VPAudioEmitter> VPAudioPool::StealEmitter(const VPAudioEvent& event) {
  const auto stealFirst = [&](FunctionRef<bool(VPAudioEmitter&)> mayCut) -> Ref<VPAudioEmitter> {
    for (const Ref<VPAudioEmitter> emitter : pool) {
      if (!emitter || !mayCut(*emitter)) continue;
      emitter->Stop();
      if (emitter->availableInPool) return emitter;  // unless its listener took it again
    }
    return nullptr;
  };

  // One-shots skip this pass, so that they do not cut each other; a dialogue one-shot still gets
  // the second pass.
  if (!event.ShouldPlayAudioSourceOneShot()) {
    const auto stolen = stealFirst([](VPAudioEmitter& other) {
      return other.GetBackingData().ShouldPlayAudioSourceOneShot();
    });
    if (stolen) return stolen;
  }
  if (!IsDialogueOrMusic(event)) return nullptr;
  return stealFirst(
      [](VPAudioEmitter& other) { return !IsDialogueOrMusic(other.lastPlayedEvent); });
}

// Clears both lists together, so that no target entry leads to an emitter that is no longer
// active.
void VPAudioPool::Release(VPAudioEmitter& emitter) {
  std::erase(activeEmitters, &emitter);
  std::erase_if(transformToActiveAudioEmitterDict,
                [&](const TargetEntry& entry) { return entry.emitter == &emitter; });
}

void VPAudioPool::EveryFrame() {
  ReturnFinishedEmitters();
  std::erase_if(transformToActiveAudioEmitterDict, [](const TargetEntry& entry) {
    // An emitter that has stopped or now follows something else must not be handed to the old
    // target's next one-shot.
    return !entry.emitter || !entry.emitter->IsPlaying() ||
           entry.emitter->GetTargetTransform() != entry.target;
  });
  for (const Ref<VPAudioEmitter> emitter : activeEmitters) emitter->Tick();
}

void VPAudioPool::ReturnFinishedEmitters() {
  for (const Ref<VPAudioEmitter> emitter : pool) {
    if (emitter && !emitter->availableInPool && emitter->ShouldReturnToPool()) {
      emitter->ReturnToPool();
    }
  }
  // By index, since a return may start a sound and so lengthen the list.
  for (size_t i = 0; i < stretchyPool.size();) {
    const Ref<VPAudioEmitter> emitter = stretchyPool[i];
    // Only a stretchy emitter that is in use and unfinished survives. The rest are destroyed,
    // since `FindFreeEmitter` searches `pool` alone and would not find them again.
    if (emitter && !emitter->availableInPool && !emitter->ShouldReturnToPool()) {
      ++i;
      continue;
    }
    if (emitter) emitter->ReturnToPool();
    // The next emitter slides into slot i, so i stays put; sounds started by the return were added
    // at the end and do not shift it.
    stretchyPool.erase(stretchyPool.begin() + i);
    Destroy(emitter ? emitter->GetSceneObject() : nullptr);
  }
}

void VPAudioPool::GlobalPauseAllEmitters() {
  // Reaches only emitters active at this moment; a sound started later is not paused by this call.
  for (const Ref<VPAudioEmitter> emitter : activeEmitters) emitter->GlobalPause();
}

void VPAudioPool::GlobalResumeAllEmitters() {
  for (const Ref<VPAudioEmitter> emitter : activeEmitters) emitter->GlobalResume();
}

void VPAudioPool::ClearAllPausedEmitters() {
  // Walks a copy, since returning an emitter may change `activeEmitters` and invalidate a loop
  // over it.
  for (const Ref<VPAudioEmitter> emitter : std::vector(activeEmitters)) {
    if (emitter->IsPaused()) emitter->ReturnToPool();
  }
}

}  // namespace vp::VPAudio
