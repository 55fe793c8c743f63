#pragma once

#include <algorithm>
#include <array>
#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

class ComputeProgram;
class GpuBuffer;
class HedgeChunk;
class Material;
class VPAudioEvent;

/// Owns the one leaf buffer that all hedge chunks share. A chunk that starts an effect gets a range
/// of it, filled with its authored leaves; after every frame's updates the range is animated by the
/// effect's kernel until the effect's time is up, and then the chunk is handed back.
class HedgeChunkComputeManager final : public Component {
 public:
  enum class Behaviors { Dissolve = 0, Vacuum = 1, Impact = 2, Regurgitate = 3, Regrow = 4 };
  static constexpr int kBehaviorCount = 5;
  static constexpr int kThreadsPerGroup = 16;

  struct BehaviorInfo {
    VP_DESCRIBED(BehaviorInfo);

    float MinDuration = 1.0f;
    float MaxDuration = 1.0f;
  };

  /// One running effect.
  struct ActiveDynamicChunk {
    Ref<HedgeChunk> ChunkObject;
    int StartBufferInd = 0;
    int LeafCount = 0;
    int NThreadGroups = 0;
    float StartTime = 0.0f;
    Behaviors Behavior = Behaviors::Dissolve;
    Vec4 PerChunkRand;
    Vec3 StartWorldPos;
    float Duration = 0.0f;
  };

  static inline Ref<HedgeChunkComputeManager> Instance;

  /// Starts or restarts the chunk's effect. Answers the first record of its range, or -1 when there
  /// is no room or the chunk is larger than the whole buffer.
  int AddActiveChunk(HedgeChunk& chunkToAdd, Behaviors behavior);
  /// Withdraws the chunk's running effect at once; false when it has none.
  bool ForceRemoveChunk(HedgeChunk& chunkToRemove);
  /// The same without handing the chunk back: a reset chunk is already whole.
  bool WithdrawChunk(HedgeChunk& chunkToRemove);
  float GetNewBehaviorDuration(Behaviors behavior) const;
  int bufferRoom() const { return std::max(roomAtEnd, roomAtBeg); }
  void CalculateNextAvailableIndex();

  const std::vector<ActiveDynamicChunk>& GetActiveChunks() const { return activeDynChunks; }
  Ref<GpuBuffer> GetBuffer() const { return buffer; }
  Ref<ComputeProgram> GetLeafComputeShader() const { return LeafComputeShader; }
  int GetKernel(Behaviors behavior) const { return behaviorToKernelID[static_cast<int>(behavior)]; }
  int GetNextAvailableBufferInd() const { return nextAvailableBufferInd; }
  int GetRoomAtEnd() const { return roomAtEnd; }
  int GetRoomAtBeg() const { return roomAtBeg; }

 private:
  VP_DESCRIBED(HedgeChunkComputeManager);

  void WhenWoken() override;
  void WhenDestroyed() override;
  void AfterFrame() override;

  /// The allocation after a removal.
  void AfterRemoval();
  bool RemoveChunk(HedgeChunk& chunk, bool handBack);
  void Dispatch(const ActiveDynamicChunk& entry);

  std::vector<BehaviorInfo> BehaviorData;
  int MaxBufferSize = 4096;  ///< In leaf records.
  Ref<ComputeProgram> LeafComputeShader;
  Ref<Material> BaseMat;
  std::vector<Ref<VPAudioEvent>> AudioFX;

  Ref<GpuBuffer> buffer;
  /// -1 for a kernel that the shader lacks.
  std::array<int, kBehaviorCount> behaviorToKernelID{-1, -1, -1, -1, -1};
  std::vector<ActiveDynamicChunk> activeDynChunks;
  std::vector<int> toRemove;
  int nextAvailableBufferInd = 0;
  int roomAtEnd = 999999;
  int roomAtBeg = 999999;
  /// Chunks that were too large for the buffer, so that each is reported once.
  std::vector<Ref<HedgeChunk>> reportedTooLarge;
};
VP_ENUM(HedgeChunkComputeManager::Behaviors, Dissolve, Vacuum, Impact, Regurgitate, Regrow);

}  // namespace vp
