#pragma once

#include <functional>

#include "engine/input/script/script_line.h"
#include "engine/scene/component.h"
#include "engine/xr/tracking.h"

/// The kinds of step in an input script. Each parser reads the rest of a line and answers a routine
/// that has not started yet. The player steps it by hand, so every `co_yield` is one frame.
namespace vp::ScriptSteps {

/// A step that takes no time.
Routine Do(std::function<void()> action);
Routine WaitFrames(int frames);

/// `space` names the object within which poses lie, or is empty for the main camera's parent.
Routine ParseMove(ScriptLine& line, TrackedPart part, const std::string& space);

Routine ParsePress(ScriptLine& line, bool isDown);
Routine ParseTap(ScriptLine& line);
Routine ParseSet(ScriptLine& line);
Routine ParseMouse(ScriptLine& line);
Routine ParseConnect(ScriptLine& line, bool isConnected);

Routine ParseExpect(ScriptLine& line);
Routine ParseUntil(ScriptLine& line);

/// What a condition found, and in words what it saw, for an error line.
struct Finding {
  bool holds = false;
  std::string actual;
};
/// Reads a condition (`OBJECT active`, `OBJECT FIELD == VALUE`, ...) and answers a test of it now.
/// What cannot be judged, as when its object is missing, does not hold.
std::function<Finding()> ParseCondition(ScriptLine& line);

/// A scene object by the end of its path, or a component by "@Class"; an active one if there is
/// one. A `*` in the path stands for any run of characters, and of the objects that it matches the
/// one nearest the main camera is taken, or the one nearest the object that `nearest` named.
Ref<Object> FindNamed(const std::string& name);
/// The transform of that. Throws when there is no such object.
Ref<Transform> GetNamedTransform(const std::string& name);
/// `nearest OBJECT` names what a `*` is reckoned from for the steps after it, and `nearest camera`
/// goes back to the main camera, where every script starts.
Routine ParseNearest(ScriptLine& line);
void ReckonNearestFromCamera();
/// Takes such a name, refusing a class that does not exist.
std::string TakeObjectName(ScriptLine& line);

}  // namespace vp::ScriptSteps
