/*
 * Supplies spawn delays with the frame's time, and separately measures real time between
 * EditorUpdate calls.
 */
#include "game/enemies/bosses/generator/editor_time.h"

#include "engine/scene/time.h"

namespace vp {

float EditorTime::GetDeltaTime() { return Time::Delta(); }

void EditorTime::EditorUpdate() {
  const float now = Time::RealNow();
  _deltaTime = now - _mostRecentTimeStamp;
  _mostRecentTimeStamp = now;
}

}  // namespace vp
