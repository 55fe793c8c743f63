/*
 * Keeps the recorded channels sorted, opens their frames and decides when the data of an earlier
 * run is dropped. GetChannel finds or inserts a channel by its unique name, using a name index
 * that FindChannel rebuilds when it is empty. CheckForNewTime adds a frame to a channel once the
 * game time has moved on. CheckForClearOnPlay compares the estimated start of this run with the
 * stored one and may call Reset.
 */
#include "game/core/components/recorder/wren_data.h"

#include <algorithm>
#include <chrono>

#include "engine/content/describe.h"
#include "engine/scene/time.h"
#include "game/core/components/recorder/wren_logger_state.h"
#include "game/core/files/date_ticks.h"
#include "game/shell/time/vp_time_info.h"

namespace vp {
namespace {

/// Two guesses at the start of one run differ by no more than this.
constexpr int64_t kSameRunMs = 500;

int64_t UptimeMs() {
  const auto uptime = std::chrono::steady_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::milliseconds>(uptime).count();
}

}  // namespace

VP_DESCRIBE(WrenFrame::MessageLog) { VP_FIELDS(message, stackTrace, priority); }
VP_DESCRIBE(WrenFrame::LineLog) { VP_FIELDS(pointA, pointB, color, label); }
VP_DESCRIBE(WrenFrame::PointLog) { VP_FIELDS(position, radius, color, label); }
VP_DESCRIBE(WrenFrame::DiskLog) { VP_FIELDS(center, normal, radius, color, label); }
VP_DESCRIBE(WrenFrame::TransformLog) {
  VP_FIELDS(transform, arrowLength, xColor, yColor, zColor, label);
}
VP_DESCRIBE(WrenFrame::BoxLog) { VP_FIELDS(center, size, rotation, color, label); }
VP_DESCRIBE(WrenFrame::SphereLog) { VP_FIELDS(center, radius, color, label); }
VP_DESCRIBE(WrenFrame::CapsuleLog) { VP_FIELDS(center, rotation, radius, height, color, label); }
VP_DESCRIBE(WrenFrame::CylinderLog) { VP_FIELDS(center, rotation, radius, height, color, label); }

VP_DESCRIBE(WrenFrame) {
  VP_FIELDS(gameTime, isPhysicsFrame, dateTimeTicks, frameCount, messsageLogs, lineLogs, pointLogs,
            diskLogs, transformLogs, boxLogs, sphereLogs, capsuleLogs, cylinderLogs);
}

VP_DESCRIBE(WrenChannel) {
  VP_FIELDS(displayName, uniqueName, sortOrder, index, frames, lastFrameTime);
}

VP_DESCRIBE(WrenData) { VP_FIELDS(channels, totalFrameCount, startTimestampMs); }

WrenChannel* WrenData::FindChannel(const WrenChannelHandle& handle) {
  if (_namesToChannel.empty()) {
    for (size_t i = 0; i < channels.size(); ++i) _namesToChannel.emplace(channels[i].uniqueName, i);
  }
  const auto found = _namesToChannel.find(handle.uniqueName);
  return found == _namesToChannel.end() ? nullptr : &channels[found->second];
}

WrenChannel& WrenData::GetChannel(const WrenChannelHandle& handle) {
  if (WrenChannel* existing = FindChannel(handle)) return *existing;
  // An insertion shifts the positions behind it, so the index is dropped and built anew at the
  // next lookup. Pointers and references to channels taken earlier may no longer be valid either.
  _namesToChannel.clear();
  // Equal sort orders stay in order of arrival. Among orders 1, 2, 2, 5, a new 2 goes to position
  // 3, while its index is 4, the count before the insertion.
  const auto place = std::find_if(channels.begin(), channels.end(), [&](const WrenChannel& other) {
    return other.sortOrder > handle.sortOrder;
  });
  const auto index = static_cast<int>(channels.size());
  return *channels.insert(place, {handle.displayName, handle.uniqueName, handle.sortOrder, index});
}

void WrenData::CheckForClearOnPlay(const WrenLoggerState& state) {
  const int64_t now = UptimeMs();
  const int64_t runStart = InferSessionStartMs(now);
  // Data without a start takes that of the present run, so it is not cleared below.
  if (startTimestampMs == 0) startTimestampMs = runStart;
  // The time service keeps only the low 32 bits of the uptime.
  const auto sinceQuit = static_cast<uint32_t>(now - VPTimeInfo::ticksOnLastQuit);
  // The cut to 32 bits undoes the wrap: a quit at 4294967396 ms is kept as 100, and at 4294967696
  // ms the difference of 4294967596 is cut to 300, which is within the limit.
  if (sinceQuit <= kSameRunMs || !state.shouldClearOnPlay) return;
  if (startTimestampMs < runStart - kSameRunMs) {
    Reset();
    // Reset zeroes the start, so this has to follow it.
    startTimestampMs = runStart;
  }
}

void WrenData::CheckForNewTime(WrenChannel& channel) {
  // A loaded channel may have a time and no frame.
  if (Time::Now() <= channel.lastFrameTime && !channel.frames.empty()) return;
  channel.lastFrameTime = Time::Now();
  channel.frames.push_back({.gameTime = Time::Now(),
                            .isPhysicsFrame = Time::IsInPhysicsStep(),
                            .dateTimeTicks = DateTicks::Now(),
                            .frameCount = Time::FrameCount()});
  ++totalFrameCount;
}

// An uptime of 100000 ms with RealNow at 30 s puts the start at 70000.
int64_t WrenData::InferSessionStartMs(int64_t tickCount) {
  return tickCount - static_cast<int64_t>(Time::RealNow() * 1000.0);
}

void WrenData::Reset() {
  channels.clear();
  _namesToChannel.clear();
  totalFrameCount = 0;
  onReset.Raise();
  startTimestampMs = 0;
}

}  // namespace vp
