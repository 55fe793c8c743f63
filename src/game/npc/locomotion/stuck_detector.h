#pragma once

#include <vector>

#include "engine/scene/transform.h"
#include "game/core/logging/wren_channel_handle.h"

namespace vp {

/// Tells whether a transform has stayed inside a small sphere for a while.
class StuckDetector final : public Component {
 public:
  /// Once a frame, unless it ticks itself.
  void TickStuckDetection();
  void RecalculateStuckness();
  void ResetStuckData();
  void InitializeWrenLogger(WrenChannelHandle handle);

  Ref<Transform> watchedTransform;  ///< Its own when unset.
  bool isSelfTicking = false;
  /// How far from the mean of the samples one must lie to count as moving.
  float stuckDistanceThreshold = 0.2f;
  float calculationInterval = 0.25f;  ///< Seconds between verdicts.

  bool isStuckDetected = false;
  float timeSinceStuckStarted = 0.0f;

 private:
  VP_DESCRIBED(StuckDetector);

  void WhenWoken() override;
  void EveryFrame() override;

  float stuckHistoryWindow = 1.5f;  // seconds that the samples span
  int sampleBufferDensity = 20;

  int frameSampleInterval = 1;
  float lastCheckTimestamp = 0.0f;
  std::vector<Vec3> stuckDetectionPositionHistory;  // a ring
  int loopIncrementor = 0;                          // samples since the last reset
  WrenChannelHandle wChannel;
  bool shouldWrenLog = false;
};

}  // namespace vp
