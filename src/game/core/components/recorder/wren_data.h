#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/enum.h"
#include "engine/math/color.h"
#include "engine/scene/event.h"
#include "game/core/logging/wren_channel_handle.h"
#include "game/core/math/vp_transform.h"

namespace vp {

class WrenLoggerState;

/// All that one channel recorded at one game time. The field names are the keys of saved files.
struct WrenFrame {
  struct MessageLog {
    enum class Priority { Message = 0, Warning = 1, Error = 2, COUNT = 3 };

    std::string message;
    std::string stackTrace;  ///< Empty unless call stacks are recorded.
    Priority priority = Priority::Message;
    VP_DESCRIBED(MessageLog);
  };

  struct LineLog {
    Vec3 pointA;
    Vec3 pointB;
    Color color;
    std::string label;
    VP_DESCRIBED(LineLog);
  };

  struct PointLog {
    Vec3 position;
    float radius = 0.0f;
    Color color;
    std::string label;
    VP_DESCRIBED(PointLog);
  };

  struct DiskLog {
    Vec3 center;
    Vec3 normal;
    float radius = 0.0f;
    Color color;
    std::string label;
    VP_DESCRIBED(DiskLog);
  };

  struct TransformLog {
    VPTransform transform;
    float arrowLength = 0.0f;
    Color xColor;
    Color yColor;
    Color zColor;
    std::string label;
    VP_DESCRIBED(TransformLog);
  };

  struct BoxLog {
    Vec3 center;
    Vec3 size;
    Quat rotation;
    Color color;
    std::string label;
    VP_DESCRIBED(BoxLog);
  };

  struct SphereLog {
    Vec3 center;
    float radius = 0.0f;
    Color color;
    std::string label;
    VP_DESCRIBED(SphereLog);
  };

  struct CapsuleLog {
    Vec3 center;
    Quat rotation;
    float radius = 0.0f;
    float height = 0.0f;
    Color color;
    std::string label;
    VP_DESCRIBED(CapsuleLog);
  };

  struct CylinderLog {
    Vec3 center;
    Quat rotation;
    float radius = 0.0f;
    float height = 0.0f;
    Color color;
    std::string label;
    VP_DESCRIBED(CylinderLog);
  };

  float gameTime = 0.0f;
  bool isPhysicsFrame = false;
  int64_t dateTimeTicks = 0;  ///< Local time, in 100 ns since the year 1.
  int frameCount = 0;
  std::vector<MessageLog> messsageLogs;
  std::vector<LineLog> lineLogs;
  std::vector<PointLog> pointLogs;
  std::vector<DiskLog> diskLogs;
  std::vector<TransformLog> transformLogs;
  std::vector<BoxLog> boxLogs;
  std::vector<SphereLog> sphereLogs;
  std::vector<CapsuleLog> capsuleLogs;
  std::vector<CylinderLog> cylinderLogs;

  // For a viewer; not saved.
  bool doesContainSearchString = false;
  std::vector<int> messagesContainingSearchString;

  VP_DESCRIBED(WrenFrame);
};
VP_ENUM(WrenFrame::MessageLog::Priority, Message, Warning, Error, COUNT);

struct WrenChannel {
  std::string displayName;
  std::string uniqueName;
  int sortOrder = 0;
  int index = 0;  ///< How many channels there were before it.
  std::vector<WrenFrame> frames;
  float lastFrameTime = -1.0f;
  bool doesContainSearchString = false;  ///< For a viewer; not saved.

  VP_DESCRIBED(WrenChannel);
};

/// A recording.
class WrenData {
 public:
  int totalFrameCount = 0;
  /// When the recorded run began, in milliseconds of the system's uptime; 0 until known.
  int64_t startTimestampMs = 0;
  Event<> onReset;

  /// By sort order, and then by age.
  const std::vector<WrenChannel>& GetChannels() const { return channels; }
  /// Makes the channel if need be. The results of both are good until the next one is made.
  WrenChannel& GetChannel(const WrenChannelHandle& handle);
  WrenChannel* FindChannel(const WrenChannelHandle& handle);

  /// Drops what an earlier run recorded, if the state asks for that.
  void CheckForClearOnPlay(const WrenLoggerState& state);
  /// Opens a frame if game time has moved on since the channel's last.
  void CheckForNewTime(WrenChannel& channel);
  static int64_t InferSessionStartMs(int64_t tickCount);
  void Reset();

 private:
  VP_DESCRIBED(WrenData);

  std::vector<WrenChannel> channels;
  std::unordered_map<std::string, size_t> _namesToChannel;  // built on demand
};

}  // namespace vp
