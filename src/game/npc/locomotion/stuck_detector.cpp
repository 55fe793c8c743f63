/*
 * Judges whether a transform has stopped getting anywhere. Ticks store its position in a ring at a
 * fixed frame interval, and at a slower pace the spread of those samples decides the verdict,
 * which holds until the next one and drives the stuck time.
 */
#include "game/npc/locomotion/stuck_detector.h"

#include <span>

#include "engine/math/random.h"
#include "engine/scene/prelude.h"
#include "game/shell/time/vp_time_info.h"

namespace vp {
namespace {

constexpr int kMinSamples = 4;
constexpr float kNotYetStuck = 0.0001f;  // seconds

}  // namespace

VP_DESCRIBE(StuckDetector, Component) {
  VP_FIELDS(watchedTransform, isSelfTicking, stuckDistanceThreshold, stuckHistoryWindow,
            calculationInterval, sampleBufferDensity);
}

void StuckDetector::WhenWoken() {
  const int sampleCount = std::max(sampleBufferDensity, 1);
  stuckDetectionPositionHistory.resize(sampleCount);
  // Spreads the verdicts of a crowd over several frames.
  lastCheckTimestamp = Random::Range(0.0f, calculationInterval);
  if (!watchedTransform) watchedTransform = GetTransform();
  const float framesInWindow = stuckHistoryWindow / Time::GetPhysicsStep();
  // With a window of 2 seconds, a physics step of 0.02 and 10 samples, 100 / 10 gives one sample
  // every 10 frames.
  frameSampleInterval =
      std::max(1, Math::RoundToInt(framesInWindow / static_cast<float>(sampleCount)));
}

void StuckDetector::EveryFrame() {
  if (isSelfTicking) TickStuckDetection();
}

void StuckDetector::TickStuckDetection() {
  std::vector<Vec3>& ring = stuckDetectionPositionHistory;
  // The ring has no size until WhenWoken has run, and the modulo below needs one.
  if (ring.empty()) return;
  if (Time::FrameCount() % frameSampleInterval == 0) {
    // The counter itself does not wrap, so it also tells how much of the ring is filled.
    ring[loopIncrementor++ % ring.size()] = watchedTransform->GetPosition();
  }
  const float now = VPTimeInfo::Now();
  if (now - lastCheckTimestamp > calculationInterval && loopIncrementor >= kMinSamples) {
    lastCheckTimestamp = now;
    RecalculateStuckness();
  }
  if (!isStuckDetected) {
    timeSinceStuckStarted = 0.0f;
  } else if (timeSinceStuckStarted <= kNotYetStuck) {
    // The first frame of a stuck spell counts as half an interval, since the spell began somewhere
    // before the check. With an interval of 1 second the time starts at 0.5.
    timeSinceStuckStarted += 0.5f * calculationInterval;
  } else {
    timeSinceStuckStarted += Time::Delta();
  }
}

void StuckDetector::RecalculateStuckness() {
  const std::span<const Vec3> ring = stuckDetectionPositionHistory;
  // Leaves out slots not yet written, which would distort the mean.
  const std::span<const Vec3> samples = ring.first(std::min<size_t>(loopIncrementor, ring.size()));
  Vec3 mean;
  for (Vec3 sample : samples) mean += sample / static_cast<float>(samples.size());
  // Samples at 0, 0, 0 and 2 have their mean at 0.5. The last lies 1.5 away, so a threshold of 1
  // means not stuck.
  isStuckDetected = std::ranges::none_of(samples, [&](Vec3 sample) {
    return DistanceSquared(sample, mean) > stuckDistanceThreshold * stuckDistanceThreshold;
  });
}

void StuckDetector::ResetStuckData() {
  isStuckDetected = false;
  // Together with the new timestamp, this holds back the next verdict until four fresh samples and
  // a full interval have passed.
  loopIncrementor = 0;
  timeSinceStuckStarted = 0.0f;
  lastCheckTimestamp = VPTimeInfo::Now();
  for (Vec3& sample : stuckDetectionPositionHistory) sample = watchedTransform->GetPosition();
}

void StuckDetector::InitializeWrenLogger(WrenChannelHandle handle) {
  wChannel = std::move(handle);
  shouldWrenLog = true;
}

}  // namespace vp
