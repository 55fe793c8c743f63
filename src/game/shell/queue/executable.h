#pragma once

#include <memory>
#include <vector>

#include "engine/scene/routine.h"

namespace vp {

/// One step of a long operation, such as loading a chapter. A step need not outlive `Execute`: its
/// routine has no owner and keeps what it needs.
class IExecutable {
 public:
  virtual ~IExecutable() = default;

  /// Starts the step. Answers the routine to wait for, or an empty handle when it is already done.
  virtual RoutineHandle Execute() = 0;
};

/// Runs steps strictly one after another, across scene changes. Each takes at least a frame.
class ExecutableQueue final : public IExecutable {
 public:
  using Steps = std::vector<std::shared_ptr<IExecutable>>;

  explicit ExecutableQueue(Steps executables) : executables(std::move(executables)) {}
  RoutineHandle Execute() override;

 private:
  Steps executables;
};

/// Waits until a condition holds, testing it at once and then every frame.
class ConditionExecutable final : public IExecutable {
 public:
  explicit ConditionExecutable(std::function<bool()> condition) : condition(std::move(condition)) {}
  RoutineHandle Execute() override;

 private:
  std::function<bool()> condition;
};

/// Calls a function, which may be null.
class ActionExecutable final : public IExecutable {
 public:
  explicit ActionExecutable(std::function<void()> action) : action(std::move(action)) {}
  RoutineHandle Execute() override;

 private:
  std::function<void()> action;
};

}  // namespace vp
