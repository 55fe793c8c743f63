/*
 * Sends a message, a sphere or its own transform to the recorder on request, and a set of shapes
 * on every frame while shouldLogOnTick is on. Warnings and errors call WrenLogger directly, while
 * the rest goes through WREN_LOG.
 */
#include "game/core/components/recorder/dummy_wren_logger.h"

#include "engine/navigation/nav_agent.h"
#include "engine/scene/prelude.h"
#include "game/core/components/recorder/wren_physics.h"
#include "game/core/components/recorder/wren_recording.h"

namespace vp {

VP_DESCRIBE(DummyWrenLogger, Component) {
  VP_FIELDS(shouldLogOnTick, messagePriority, message, sphereLabel, sphereRadius, shapeColor, box,
            pointA, pointB, navAgent);
  VP_OPERATIONS(LogMessage, LogSphere, LogTransform);
}

void DummyWrenLogger::LogMessage() {
  if (messagePriority == WrenLogger::Priority::Error) {
    WrenLogger::LogError(*this, message, true);
  } else if (messagePriority == WrenLogger::Priority::Warning) {
    WrenLogger::LogWarning(*this, message, true);
  } else {
    WREN_LOG(LogMessage(*this, message, true));
  }
}

void DummyWrenLogger::LogSphere() {
  WREN_LOG(LogSphere(*this, GetTransform()->GetPosition(), sphereRadius, shapeColor, sphereLabel));
}

void DummyWrenLogger::LogTransform() { WREN_LOG(LogTransform(*this, *GetTransform(), 1.0f)); }

// The sphere and the transform go out each time, the box, the capsule and the cylinder only when
// their references are set. The capsule borrows sphereRadius and needs both of its ends.
void DummyWrenLogger::EveryFrame() {
  if (!shouldLogOnTick) return;
  LogSphere();
  LogTransform();
  if (box) WREN_LOG(LogBox(*this, *box, shapeColor));
  if (pointA && pointB)
    WREN_LOG(
        LogCapsule(*this, pointA->GetPosition(), pointB->GetPosition(), sphereRadius, shapeColor));
  if (navAgent) WREN_LOG(LogCylinder(*this, *navAgent, shapeColor));
}

}  // namespace vp
