#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace vp {

class EnvironmentProperties;
class GeneratorSystemInfo;
class InfiniteGridSegment;

/// What the endless grid fills its new cells with: a generator info for the pooled segments'
/// spawners, an environment set that the outdoors eases to, and maybe special segments of its own.
class BaseInfiniteGridBiome : public Component {
 public:
  /// Readies the generator info.
  void Init();
  /// A segment of the biome's own for the next cell; false when it has none to give now.
  virtual bool TryGetInfiniteGridSegment(Ref<InfiniteGridSegment>& segment);

  Ref<EnvironmentProperties> GetEnvironmentProperties() const { return _environmentProperties; }
  Ref<GeneratorSystemInfo> GetInfo() const { return _info; }

 private:
  VP_DESCRIBED(BaseInfiniteGridBiome);

  Ref<EnvironmentProperties> _environmentProperties;
  Ref<GeneratorSystemInfo> _info;
};

/// A biome with one segment that must be in the grid: it fills the next cell spawned after the
/// biome becomes active, and again whenever it has left the grid.
class RequiredSegmentInfiniteGridBiome final : public BaseInfiniteGridBiome {
 public:
  bool TryGetInfiniteGridSegment(Ref<InfiniteGridSegment>& segment) override;
  bool IsSegmentActive() const { return _segmentActive; }

 private:
  VP_DESCRIBED(RequiredSegmentInfiniteGridBiome);

  void WhenWoken() override;
  void WhenDestroyed() override;
  void OnSegmentUnSpawned(InfiniteGridSegment& segment);

  Ref<InfiniteGridSegment> _segment;
  bool _segmentActive = false;
};

/// The trench's biome: pooled segments, with one of its special segments now and then, at most
/// every third request, and none in the first fourteen.
class TrenchDefaultBiome final : public BaseInfiniteGridBiome {
 public:
  static constexpr int tilesBetweenSuccess = 3;

  bool TryGetInfiniteGridSegment(Ref<InfiniteGridSegment>& segment) override;
  const std::vector<bool>& GetSegmentsActive() const { return _segmentsActive; }
  int GetTilesSinceSuccess() const { return tilesSinceSuccess; }

 private:
  VP_DESCRIBED(TrenchDefaultBiome);

  void WhenWoken() override;
  void WhenDestroyed() override;
  void OnSegmentUnSpawned(InfiniteGridSegment& segment);

  std::vector<Ref<InfiniteGridSegment>> _segments;
  std::vector<bool> _segmentsActive;  ///< One per segment: handed out and still in the grid.
  int tilesSinceSuccess = -12;
};

}  // namespace vp
