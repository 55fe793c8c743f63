#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace vp {

class AutowalkController;
class BaseAutowalkSegment;
class EnvironmentProperties;
class GeneratorSystemInfo;

/// A stretch of the autowalk: which segment comes next, how many before the stream moves on, the
/// fog and sky of the stretch and the generator info through which segments fill themselves.
class BaseAutowalkBiome : public Component {
 public:
  virtual void Init(Ref<AutowalkController> controller);
  /// Each time the mech finishes a segment while this is the current biome.
  virtual void OnSegmentComplete(Ref<AutowalkController> /*controller*/) {}
  /// The template of the next segment. It may raise the to-next-biome flag as it answers.
  virtual Ref<BaseAutowalkSegment> GetSegment() = 0;

  Ref<EnvironmentProperties> GetEnvironmentProperties() const { return _environmentProperties; }
  Ref<GeneratorSystemInfo> GetInfo() const { return _info; }
  /// Answers the flag and clears it.
  bool ToNextBiome() { return std::exchange(_toNextBiomeFlag, false); }
  void SetToNextBiome(bool value) { _toNextBiomeFlag = value; }
  Ref<AutowalkController> GetController() const { return controller; }

 private:
  VP_DESCRIBED(BaseAutowalkBiome);

  Ref<EnvironmentProperties> _environmentProperties;
  Ref<GeneratorSystemInfo> _info;  // may be empty
  bool _toNextBiomeFlag = false;
  Ref<AutowalkController> controller;
};

/// Draws its segments at random from a pool, for ever or `_segmentCount` at a time.
class AutowalkBiome final : public BaseAutowalkBiome {
 public:
  void Init(Ref<AutowalkController> controller) override;
  /// Once its last segment was handed out, raises the final event at every completion it hears.
  void OnSegmentComplete(Ref<AutowalkController> controller) override;
  Ref<BaseAutowalkSegment> GetSegment() override;

  bool IsFinalSegment() const { return _isFinalSegment; }

 private:
  VP_DESCRIBED(AutowalkBiome);

  std::vector<Ref<BaseAutowalkSegment>> _segmentPool;
  bool _infiniteBiome = true;
  int _segmentCount = 3;  // segments before the stream moves on
  Event<> _onFinalSegmentComplete;
  bool _isFinalSegment = false;  // never cleared: the final event fires at every completion after
  int _spawnedSegmentCount = 0;
};

/// The same segment, `_maxSegmentsOfType` times before the stream moves on.
class SingleSegmentBiome final : public BaseAutowalkBiome {
 public:
  Ref<BaseAutowalkSegment> GetSegment() override;

 private:
  VP_DESCRIBED(SingleSegmentBiome);

  Ref<BaseAutowalkSegment> _segment;
  int _maxSegmentsOfType = 1;
  int _segmentCount = 0;
};

}  // namespace vp
