/*
 * Shares one GPU leaf buffer among hedge chunks by giving each running effect a contiguous range
 * of records and dispatching a compute kernel over that range after each frame. AddActiveChunk
 * picks the range, uploads the start data and points the chunk's material at it; AfterFrame
 * dispatches or expires the entries. Placement rests on three figures, nextAvailableBufferInd,
 * roomAtEnd and roomAtBeg, which are derived from the order and extent of activeDynChunks, so a
 * change to that list's membership has to be followed by a recalculation.
 */
#include "game/chapters/topiary/hedges/hedge_chunk_compute_manager.h"

#include "engine/math/random.h"
#include "engine/render/camera.h"
#include "engine/render/compute.h"
#include "engine/render/material.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/topiary/hedges/hedge_chunk.h"
#include "game/render/materials/vp_material_manager_extensions.h"

namespace vp {
namespace {

// These names have to match the compute shader's declarations. The first two are also set on a
// chunk's dynamic material in AddActiveChunk.
const PropertyId kLeafParticlesId = "_LeafParticles";
const PropertyId kComputeBufferStartIndId = "_ComputeBufferStartInd";
const PropertyId kTimeId = "_Time";
const PropertyId kStartIndId = "_StartInd";
const PropertyId kLeafCountId = "_LeafCount";
const PropertyId kStartTimeId = "_StartTime";
const PropertyId kDurationId = "_Duration";
const PropertyId kDisplScaleMultId = "_DisplScaleMult";
const PropertyId kPerChunkRandId = "_PerChunkRand";
const PropertyId kWorldRightId = "_WorldRight";
const PropertyId kWorldUpId = "_WorldUp";
const PropertyId kWorldForwardId = "_WorldForward";
const PropertyId kLocalDisplacementId = "_LocalDisplacement";
const PropertyId kCamPosId = "_CamPos";
const PropertyId kCamForwardId = "_CamForward";
const PropertyId kInitPosId = "_InitPos";
const PropertyId kVacForwardId = "_VacForward";
const PropertyId kVacProgressId = "_VacProgress";
const PropertyId kVacHosePosId = "_VacHosePos";

// Builds the kernel's name from the enumerator, so Dissolve gives "LeafDissolveCompute". Renaming
// an enumerator therefore means renaming its kernel too.
std::string KernelName(HedgeChunkComputeManager::Behaviors behavior) {
  return fmt::format("Leaf{}Compute", EnumName(behavior));
}

// Also wraps positions further down, so w is 0 for points and directions alike and cannot tell
// them apart.
Vec4 Direction(Vec3 v) { return Vec4(v, 0.0f); }

}  // namespace

VP_DESCRIBE(HedgeChunkComputeManager::BehaviorInfo) { VP_FIELDS(MinDuration, MaxDuration); }

VP_DESCRIBE(HedgeChunkComputeManager, Component) {
  VP_FIELDS(BehaviorData, MaxBufferSize, LeafComputeShader, BaseMat, AudioFX);
  VP_READOUT("activeChunks", static_cast<int>(self.activeDynChunks.size()));
}

void HedgeChunkComputeManager::WhenWoken() {
  Instance = this;
  // The floor of 1 keeps a MaxBufferSize of zero or less from asking for an empty buffer.
  buffer = Create<GpuBuffer>(std::max(MaxBufferSize, 1), HedgeChunk::DynamicLeafInfo::SizeInBuffer);
  // Without a shader the kernel ids stay at -1 and Dispatch returns early, yet chunks still
  // receive ranges and still expire on time.
  if (!LeafComputeShader) {
    Log::Error("{}: no LeafComputeShader; hedge leaves stay still", GetSceneObject()->GetPath());
    return;
  }
  for (int index = 0; index < kBehaviorCount; ++index) {
    const std::string name = KernelName(static_cast<Behaviors>(index));
    // A missing kernel is reported and keeps its -1, so just that one behavior goes without
    // animation.
    if (LeafComputeShader->HasKernel(name)) {
      behaviorToKernelID[index] = LeafComputeShader->FindKernel(name);
    } else {
      Log::Error("{}: the leaf shader has no kernel {}", GetSceneObject()->GetPath(), name);
    }
  }
  // Bound once here; Dispatch sets the per-chunk values but does not bind the buffer again.
  LeafComputeShader->SetBuffer(kLeafParticlesId, buffer);
}

void HedgeChunkComputeManager::WhenDestroyed() {
  if (buffer) Destroy(buffer);
  // Cleared only while it still points here, so a manager that woke later keeps its place.
  if (Instance == this) Instance = nullptr;
}

// Draws a fresh random length per call, so a restarted effect can last longer or shorter than
// before. A behavior without an entry gets 0 seconds and expires in the first AfterFrame whose
// time is past the start time.
float HedgeChunkComputeManager::GetNewBehaviorDuration(Behaviors behavior) const {
  const auto index = static_cast<size_t>(behavior);
  if (index >= BehaviorData.size()) {
    Log::Error("{}: BehaviorData has no entry for {}; the effect lasts no time",
               GetSceneObject()->GetPath(), EnumName(behavior));
    return 0.0f;
  }
  return Random::Range(BehaviorData[index].MinDuration, BehaviorData[index].MaxDuration);
}

int HedgeChunkComputeManager::AddActiveChunk(HedgeChunk& chunkToAdd, Behaviors behavior) {
  const int n = chunkToAdd.DynamicLeafCount();
  const auto listed = std::ranges::find_if(activeDynChunks, [&](const ActiveDynamicChunk& entry) {
    return entry.ChunkObject == &chunkToAdd;
  });
  int start = 0;
  // A chunk that is already listed restarts in the range it holds, so neither size check applies
  // to it.
  if (listed == activeDynChunks.end()) {
    if (MaxBufferSize < n) {
      const Ref<HedgeChunk> chunk(&chunkToAdd);
      // A pull over its reach asks again every physics step.
      if (std::ranges::find(reportedTooLarge, chunk) == reportedTooLarge.end()) {
        reportedTooLarge.push_back(chunk);
        Log::Error("Max buffer size not large enough for chunk {}", chunkToAdd.GetLabel());
      }
      return -1;
    }
    // The larger of the two gaps must hold the whole chunk, as a range is never split. With 500
    // records free at the end and 900 at the beginning, 600 leaves fail the test for the end and
    // start at 0.
    if (bufferRoom() < n) return -1;
    start = n <= roomAtEnd ? nextAvailableBufferInd : 0;
  } else {
    start = listed->StartBufferInd;
  }

  if (n > 0) buffer->SetData(chunkToAdd.LeafParticleStartInfo(), start);
  // The group count rounds up to whole groups of 16: 33 leaves give (33 + 15) / 16 = 3 groups, and
  // 0 leaves give 0.
  const ActiveDynamicChunk entry{
      .ChunkObject = &chunkToAdd,
      .StartBufferInd = start,
      .LeafCount = n,
      .NThreadGroups = (n + kThreadsPerGroup - 1) / kThreadsPerGroup,
      .StartTime = Time::Now(),
      .Behavior = behavior,
      .PerChunkRand = {Random::Value(), Random::Value(), Random::Value(), Random::Value()},
      .StartWorldPos = chunkToAdd.GetTransform()->GetPosition(),
      .Duration = GetNewBehaviorDuration(behavior),
  };
  if (listed == activeDynChunks.end()) {
    activeDynChunks.push_back(entry);
    // Has to follow the push_back, because the calculation takes the last list entry as the newest
    // range.
    CalculateNextAvailableIndex();
  } else {
    *listed = entry;
  }

  // The material receives the same start index that Dispatch sends to the kernel, so both address
  // the same records.
  if (const Ref<Material> material = chunkToAdd.GetDynamicMaterial()) {
    VPMaterialManagerExtensions::SetSharedBuffer(material, kLeafParticlesId, buffer);
    VPMaterialManagerExtensions::SetSharedInt(material, kComputeBufferStartIndId, start);
  }
  const auto behaviorIndex = static_cast<size_t>(behavior);
  // Sounds are optional: a short list or an empty slot means the effect starts silently.
  if (behaviorIndex < AudioFX.size() && AudioFX[behaviorIndex]) {
    AudioFX[behaviorIndex]->PlayEvent(chunkToAdd.GetTransform());
  }
  return start;
}

// Measures the gaps around the newest range. With ranges 1000 to 1500 and then 1500 to 1800 in a
// buffer of 4096, the next index is 1800, roomAtBeg is 1000 and roomAtEnd is 2296. An empty list
// changes nothing here; AfterRemoval deals with that case.
void HedgeChunkComputeManager::CalculateNextAvailableIndex() {
  if (activeDynChunks.empty()) return;
  const ActiveDynamicChunk& last = activeDynChunks.back();
  const int end = last.StartBufferInd + last.LeafCount;
  nextAvailableBufferInd = end;
  int smallestStart = MaxBufferSize;
  int nextStartAfterEnd = MaxBufferSize;
  for (const ActiveDynamicChunk& entry : activeDynChunks) {
    smallestStart = std::min(smallestStart, entry.StartBufferInd);
    if (entry.StartBufferInd > end) {
      nextStartAfterEnd = std::min(nextStartAfterEnd, entry.StartBufferInd);
    }
  }
  roomAtBeg = smallestStart;
  roomAtEnd = nextStartAfterEnd - end;
}

void HedgeChunkComputeManager::AfterRemoval() {
  if (activeDynChunks.empty()) {
    // With nothing listed there is no last range to measure from, so the whole buffer is offered
    // again from index 0.
    nextAvailableBufferInd = 0;
    roomAtEnd = roomAtBeg = MaxBufferSize;
  } else {
    CalculateNextAvailableIndex();
  }
}

// Loads one chunk's values into the shared shader and runs its kernel. The dispatch comes last
// because the next chunk overwrites the same properties.
void HedgeChunkComputeManager::Dispatch(const ActiveDynamicChunk& entry) {
  const int kernel = behaviorToKernelID[static_cast<int>(entry.Behavior)];
  if (kernel < 0 || !LeafComputeShader) return;
  HedgeChunk& chunk = *entry.ChunkObject;
  const Transform& t = *chunk.GetTransform();
  ComputeProgram& shader = *LeafComputeShader;
  shader.SetInt(kStartIndId, entry.StartBufferInd);
  // The last group of a range would otherwise write over the next chunk's first leaves.
  shader.SetInt(kLeafCountId, entry.LeafCount);
  shader.SetFloat(kStartTimeId, entry.StartTime);
  shader.SetFloat(kDurationId, entry.Duration);
  const float scaleX = t.GetLossyScale().x;
  // Inverts the world scale, so a chunk scaled by 2 gets 0.5. Only x is read, and a zero scale
  // gives 0 instead of a division by zero.
  shader.SetFloat(kDisplScaleMultId, scaleX != 0.0f ? 1.0f / scaleX : 0.0f);
  shader.SetVector(kPerChunkRandId, entry.PerChunkRand);
  // The world axes are turned into the chunk's local space, as are the camera values and the start
  // position below.
  shader.SetVector(kWorldRightId, Direction(t.InverseTransformDirection(Vec3::Right())));
  shader.SetVector(kWorldUpId, Direction(t.InverseTransformDirection(Vec3::Up())));
  shader.SetVector(kWorldForwardId, Direction(t.InverseTransformDirection(Vec3::Forward())));
  shader.SetVector(kLocalDisplacementId, Direction(chunk.GetDisplacement(false).Normalized()));
  if (const Ref<Camera> camera = Camera::GetMain()) {
    const Ref<Transform> view = camera->GetTransform();
    shader.SetVector(kCamPosId, Direction(t.InverseTransformPoint(view->GetPosition())));
    shader.SetVector(kCamForwardId, Direction(t.InverseTransformDirection(view->GetForward())));
  }
  // Recomputed per dispatch: the start point is fixed in the world, but its local coordinates
  // change as the chunk moves.
  shader.SetVector(kInitPosId, Direction(t.InverseTransformPoint(entry.StartWorldPos)));
  if (entry.Behavior == Behaviors::Regurgitate) {
    shader.SetVector(kVacForwardId, Direction(chunk.VacForward()));
  } else if (entry.Behavior == Behaviors::Vacuum) {
    shader.SetFloat(kVacProgressId, chunk.VacProgress());
    shader.SetVector(kVacHosePosId, Direction(chunk.VacHosePos()));
  }
  shader.Dispatch(kernel, entry.NThreadGroups);
}

void HedgeChunkComputeManager::AfterFrame() {
  if (activeDynChunks.empty()) return;
  if (LeafComputeShader) {
    LeafComputeShader->SetVector(
        kTimeId, Vec4(Time::Now(), Time::UnscaledNow(), Time::Delta(), Time::UnscaledDelta()));
  }
  toRemove.clear();
  const float now = Time::Now();
  for (int index = 0; index < static_cast<int>(activeDynChunks.size()); ++index) {
    const ActiveDynamicChunk& entry = activeDynChunks[index];
    // An entry whose chunk reference has become empty is dropped as well, without a callback.
    if (!entry.ChunkObject || now > entry.StartTime + entry.Duration) {
      toRemove.push_back(index);
    } else {
      Dispatch(entry);
    }
  }
  if (toRemove.empty()) return;
  // Goes from the highest index down so that the remaining indices stay valid: with 1 and 3 to
  // remove, erasing 3 first leaves 1 in place.
  for (auto it = toRemove.rbegin(); it != toRemove.rend(); ++it) {
    // Copied, since the erase would invalidate a reference and the callback still needs the chunk
    // and its behavior.
    const ActiveDynamicChunk entry = activeDynChunks[*it];
    activeDynChunks.erase(activeDynChunks.begin() + *it);
    if (entry.ChunkObject) entry.ChunkObject->OnRemovedFromComputeManager(entry.Behavior);
  }
  AfterRemoval();
}

bool HedgeChunkComputeManager::ForceRemoveChunk(HedgeChunk& chunkToRemove) {
  return RemoveChunk(chunkToRemove, true);
}

bool HedgeChunkComputeManager::WithdrawChunk(HedgeChunk& chunkToRemove) {
  return RemoveChunk(chunkToRemove, false);
}

bool HedgeChunkComputeManager::RemoveChunk(HedgeChunk& chunk, bool handBack) {
  const auto listed = std::ranges::find_if(activeDynChunks, [&](const ActiveDynamicChunk& entry) {
    return entry.ChunkObject == &chunk;
  });
  if (listed == activeDynChunks.end()) return false;
  // Read before the erase, which invalidates the iterator.
  const Behaviors behavior = listed->Behavior;
  activeDynChunks.erase(listed);
  // Runs before the hand-back, so the callback already sees the freed room.
  AfterRemoval();
  if (handBack) chunk.OnRemovedFromComputeManager(behavior);
  return true;
}

}  // namespace vp
