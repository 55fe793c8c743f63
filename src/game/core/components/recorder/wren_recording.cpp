/*
 * Records messages and shapes into a channel's newest frame, provided that the shared state allows
 * it. The convenience overloads work out centres, rotations or chains of lines and pass them on to
 * the overload that takes the stored fields. That one goes through Record, which asks
 * TryPrepareForLog for the channel and appends the entry. Messages take a path of their own, since
 * they may also go to the console and carry a call stack. An entry that is refused is dropped
 * without telling the caller.
 */
#include "game/core/components/recorder/wren_recording.h"

#include <execinfo.h>

#include <utility>

#include "engine/content/content.h"
#include "game/core/color/color_helpers.h"
#include "game/rooms/splines/bezier_spline.h"

namespace vp::WrenLogger {
namespace {

// `list` alone decides the type of `Entry`, so callers can pass a braced list. Its values must
// follow the order of the struct's fields. The channel pointer is used at once, because making
// another channel may invalidate it.
template <class Entry>
void Record(const WrenChannelHandle& handle, std::vector<Entry> WrenFrame::* list, Entry entry) {
  if (WrenChannel* channel = TryPrepareForLog(handle))
    (channel->frames.back().*list).push_back(std::move(entry));
}

std::string DescribeCallStack() {
  constexpr int kMostCalls = 32;
  void* calls[kMostCalls];
  const int count = backtrace(calls, kMostCalls);
  // backtrace_symbols allocates one block for all the names, so a single free releases them. It
  // gives null on failure, and the text then stays empty.
  const std::unique_ptr<char*[], void (*)(void*)> names(backtrace_symbols(calls, count), std::free);
  std::string text;
  for (int i = 0; names && i < count; ++i) text.append(names[i]).append("\n");
  return text;
}

// Takes the name from the handle, so RenameChannel does not alter these lines. The finished line
// is passed as an argument, which keeps braces in a message from being read as placeholders.
void WriteToConsole(const WrenChannelHandle& handle, std::string_view message, Priority priority) {
  const std::string line =
      fmt::format("At t = {0} {1}: {2}", GetConsoleTime(), handle.displayName, message);
  if (priority == Priority::Error) {
    Log::Error("Error {}", line);
  } else if (priority == Priority::Warning) {
    Log::Warning("{}", line);
  } else {
    Log::Info("{}", line);
  }
}

}  // namespace

Ref<WrenLoggerState> GetState() {
  // Kept for the whole run once loaded. While it is empty, each call looks for the asset again.
  static Ref<WrenLoggerState> state;
  if (!state && Content::HasFile(fmt::format("{}.json", WrenLoggerState::K_AssetName))) {
    state = Content::Load<WrenLoggerState>(WrenLoggerState::K_AssetName);
  }
  if (!state) Log::Warning("Error: wren logger state not present in project!");
  return state;
}

WrenChannel* TryPrepareForLog(const WrenChannelHandle& handle) {
  const Ref<WrenLoggerState> state = GetState();
  if (!state || !state->isRecording) return nullptr;
  WrenData& data = state->data;
  // Clearing comes before the limit test, so the count tested is the one left after it.
  data.CheckForClearOnPlay(*state);
  // With a limit of 10, a count of 10 still passes and 11 is refused. Returning here also keeps a
  // full recording from gaining channels, and entries for a frame already open are refused too.
  if (data.totalFrameCount > state->maxFrameCaptures) return nullptr;
  WrenChannel& channel = data.GetChannel(handle);
  data.CheckForNewTime(channel);
  return &channel;
}

void RenameChannel(const WrenChannelHandle& handle, std::string newDisplayName) {
  const Ref<WrenLoggerState> state = GetState();
  // Looks the channel up without making one, and works while recording is off.
  if (WrenChannel* channel = state ? state->data.FindChannel(handle) : nullptr)
    channel->displayName = std::move(newDisplayName);
}

void LogMessage(const WrenChannelHandle& handle, std::string_view message, bool alsoConsoleLog) {
  LogMessageInternal(handle, message, Priority::Message, alsoConsoleLog);
}

void LogMessageInternal(const WrenChannelHandle& handle, std::string_view message,
                        Priority priority, bool alsoConsoleLog) {
  // Comes before the recording test, so the console gets the message even when nothing is
  // recorded.
  if (alsoConsoleLog) WriteToConsole(handle, message, priority);
  WrenChannel* channel = TryPrepareForLog(handle);
  if (!channel) return;
  // The state cannot be empty here, since a channel was returned. The call stack is gathered only
  // once the message is sure to be kept.
  const std::string stackTrace = GetState()->recordCallStacks ? DescribeCallStack() : "";
  channel->frames.back().messsageLogs.push_back({std::string(message), stackTrace, priority});
}

void LogLine(const WrenChannelHandle& handle, Vec3 pointA, Vec3 pointB, Color color,
             std::string label, bool) {
  Record(handle, &WrenFrame::lineLogs, {pointA, pointB, color, std::move(label)});
}

void LogRay(const WrenChannelHandle& handle, Vec3 pointA, Vec3 rayDelta, Color color,
            std::string label) {
  // `rayDelta` is an offset whose length counts: from (1, 0, 0), a delta of (0, 2, 0) ends at (1,
  // 2, 0).
  LogLine(handle, pointA, pointA + rayDelta, color, std::move(label));
}

void LogPath(const WrenChannelHandle& handle, std::span<const Vec3> points, Color color,
             std::string label) {
  // Four points make three lines; none or one make nothing. The exchange hands the label to the
  // first line and leaves it empty for the rest.
  for (size_t i = 1; i < points.size(); ++i)
    LogLine(handle, points[i - 1], points[i], color, std::exchange(label, {}));
}

void LogPath(const WrenChannelHandle& handle, std::span<const Vec3> points, int count, Color color,
             std::string label) {
  // Taking more points than the span holds is undefined, and a negative count would turn into a
  // huge size. For four points, 10 becomes 4 and -1 becomes 0.
  count = Math::Clamp(count, 0, static_cast<int>(points.size()));
  LogPath(handle, points.first(count), color, std::move(label));
}

void LogPath(const WrenChannelHandle& handle, Curvanta::BezierSpline& spline, Color color,
             std::string label) {
  constexpr int kLines = 32;
  std::array<Vec3, kLines + 1> points;
  // 32 lines need 33 points, so that both 0 and 1 are sampled; `i` = 8 gives 0.25. Without the
  // cast the division would be between integers.
  for (int i = 0; i <= kLines; ++i) points[i] = spline.GetPoint(static_cast<float>(i) / kLines);
  LogPath(handle, points, color, std::move(label));
}

void LogPoint(const WrenChannelHandle& handle, Vec3 position, float radius, Color color,
              std::string label) {
  Record(handle, &WrenFrame::pointLogs, {position, radius, color, std::move(label)});
}

void LogDisk(const WrenChannelHandle& handle, Vec3 center, Vec3 normal, float radius, Color color,
             std::string label) {
  Record(handle, &WrenFrame::diskLogs, {center, normal, radius, color, std::move(label)});
}

void LogTransform(const WrenChannelHandle& handle, const VPTransform& transform, float arrowLength,
                  Color xColor, Color yColor, Color zColor, std::string label) {
  Record(handle, &WrenFrame::transformLogs,
         {transform, arrowLength, xColor, yColor, zColor, std::move(label)});
}

void LogTransform(const WrenChannelHandle& handle, const VPTransform& transform, float arrowLength,
                  std::string label) {
  LogTransform(handle, transform, arrowLength, Vec3::Zero(), std::move(label));
}

void LogTransform(const WrenChannelHandle& handle, const VPTransform& transform, float arrowLength,
                  Vec3 hsvShift, std::string label) {
  const auto shifted = [hsvShift](Color color) {
    return ZoExtensions::withHsvShift(color, hsvShift);
  };
  LogTransform(handle, transform, arrowLength, shifted(Color::Red()), shifted(Color::Green()),
               shifted(Color::Blue()), std::move(label));
}

void LogSphere(const WrenChannelHandle& handle, Vec3 center, float radius, Color color,
               std::string label) {
  Record(handle, &WrenFrame::sphereLogs, {center, radius, color, std::move(label)});
}

void LogBox(const WrenChannelHandle& handle, Vec3 center, Vec3 size, Quat rotation, Color color,
            std::string label) {
  Record(handle, &WrenFrame::boxLogs, {center, size, rotation, color, std::move(label)});
}

void LogBox(const WrenChannelHandle& handle, const Bounds& bounds, Color color, std::string label) {
  // Bounds are aligned with the world's axes, hence no rotation.
  LogBox(handle, bounds.center, bounds.GetSize(), Quat::Identity(), color, std::move(label));
}

void LogCapsule(const WrenChannelHandle& handle, Vec3 center, Quat rotation, float radius,
                float height, Color color, std::string label) {
  Record(handle, &WrenFrame::capsuleLogs,
         {center, rotation, radius, height, color, std::move(label)});
}

void LogCapsule(const WrenChannelHandle& handle, Vec3 pointA, Vec3 pointB, float radius,
                Color color, std::string label) {
  // The height includes both round caps: points 2 apart with radius 0.5 give 3.
  LogCapsule(handle, (pointA + pointB) * 0.5f, Quat::FromTo(Vec3::Up(), pointB - pointA), radius,
             2.0f * radius + Distance(pointA, pointB), color, std::move(label));
}

void LogCylinder(const WrenChannelHandle& handle, Vec3 center, Quat rotation, float radius,
                 float height, Color color, std::string label) {
  Record(handle, &WrenFrame::cylinderLogs,
         {center, rotation, radius, height, color, std::move(label)});
}

void LogCylinder(const WrenChannelHandle& handle, Vec3 pointA, Vec3 pointB, float radius,
                 Color color, std::string label) {
  // There are no caps to add here, so points 2 apart give a height of 2.
  LogCylinder(handle, (pointA + pointB) * 0.5f, Quat::FromTo(Vec3::Up(), pointB - pointA), radius,
              Distance(pointA, pointB), color, std::move(label));
}

}  // namespace vp::WrenLogger
