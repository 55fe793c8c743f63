#pragma once

#include <span>

#include "engine/math/bounds.h"
#include "game/core/components/recorder/wren_logger_state.h"
#include "game/core/logging/wren_logger.h"

/// The recording calls that take plain values. Make them through `WREN_LOG`. Each adds to the
/// channel's present frame, provided that the state says to record.
namespace vp::Curvanta {
class BezierSpline;
}

namespace vp::WrenLogger {

using Priority = WrenFrame::MessageLog::Priority;

/// Empty, with a warning each time, when the content has no such asset.
Ref<WrenLoggerState> GetState();
/// The channel, with a frame open for the present time; null when nothing is to be recorded.
WrenChannel* TryPrepareForLog(const WrenChannelHandle& handle);
/// Does nothing to a channel that has not recorded yet.
void RenameChannel(const WrenChannelHandle& handle, std::string newDisplayName);

void LogMessage(const WrenChannelHandle& handle, std::string_view message,
                bool alsoConsoleLog = false);
void LogMessageInternal(const WrenChannelHandle& handle, std::string_view message,
                        Priority priority, bool alsoConsoleLog);

/// `alsoDrawDebugLine` is for an authoring viewport, which this program does not have.
void LogLine(const WrenChannelHandle& handle, Vec3 pointA, Vec3 pointB, Color color,
             std::string label = {}, bool alsoDrawDebugLine = false);
void LogRay(const WrenChannelHandle& handle, Vec3 pointA, Vec3 rayDelta, Color color,
            std::string label = {});
/// A chain of lines, of which the first has the label.
void LogPath(const WrenChannelHandle& handle, std::span<const Vec3> points, Color color,
             std::string label = {});
void LogPath(const WrenChannelHandle& handle, std::span<const Vec3> points, int count, Color color,
             std::string label = {});
void LogPath(const WrenChannelHandle& handle, Curvanta::BezierSpline& spline, Color color,
             std::string label = {});
void LogPoint(const WrenChannelHandle& handle, Vec3 position, float radius, Color color,
              std::string label = {});
void LogDisk(const WrenChannelHandle& handle, Vec3 center, Vec3 normal, float radius, Color color,
             std::string label = {});

void LogTransform(const WrenChannelHandle& handle, const VPTransform& transform, float arrowLength,
                  Color xColor, Color yColor, Color zColor, std::string label = {});
/// In red, green and blue, or in those shifted.
void LogTransform(const WrenChannelHandle& handle, const VPTransform& transform, float arrowLength,
                  std::string label = {});
void LogTransform(const WrenChannelHandle& handle, const VPTransform& transform, float arrowLength,
                  Vec3 hsvShift, std::string label = {});

void LogSphere(const WrenChannelHandle& handle, Vec3 center, float radius, Color color,
               std::string label = {});
void LogBox(const WrenChannelHandle& handle, Vec3 center, Vec3 size, Quat rotation, Color color,
            std::string label = {});
void LogBox(const WrenChannelHandle& handle, const Bounds& bounds, Color color,
            std::string label = {});
/// Capsules and cylinders stand along their y axis. The two points are the ends of the straight
/// part.
void LogCapsule(const WrenChannelHandle& handle, Vec3 center, Quat rotation, float radius,
                float height, Color color, std::string label = {});
void LogCapsule(const WrenChannelHandle& handle, Vec3 pointA, Vec3 pointB, float radius,
                Color color, std::string label = {});
void LogCylinder(const WrenChannelHandle& handle, Vec3 center, Quat rotation, float radius,
                 float height, Color color, std::string label = {});
void LogCylinder(const WrenChannelHandle& handle, Vec3 pointA, Vec3 pointB, float radius,
                 Color color, std::string label = {});

}  // namespace vp::WrenLogger
