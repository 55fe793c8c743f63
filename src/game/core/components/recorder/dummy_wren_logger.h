#pragma once

#include "engine/scene/component.h"
#include "game/core/components/recorder/wren_data.h"

namespace vp {

class BoxCollider;
class NavAgent;

/// For trying the recorder out. Without the recorder, only its warnings and errors have any effect.
class DummyWrenLogger final : public Component {
 public:
  bool shouldLogOnTick = false;
  WrenFrame::MessageLog::Priority messagePriority = WrenFrame::MessageLog::Priority::Message;
  std::string message;
  std::string sphereLabel;
  float sphereRadius = 0.2f;
  Color shapeColor = Color::White();
  Ref<BoxCollider> box;
  Ref<Transform> pointA;
  Ref<Transform> pointB;
  Ref<NavAgent> navAgent;

  void LogMessage();
  void LogSphere();
  void LogTransform();

 private:
  VP_DESCRIBED(DummyWrenLogger);

  void EveryFrame() override;
};

}  // namespace vp
