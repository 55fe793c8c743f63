#pragma once

#include <memory>

#include "engine/scene/routine.h"

namespace vp {

class FidgetSocketIdleBase;
class FidgetSocketLookOutIris;
class FidgetSocketObjectOfInterest;
class FidgetSocketPacePath;
class RoommateBrain;
class VPNpc;

/// One visit of a roommate to a socket, which it vacates at either end. A task is used once, and is
/// always held by a `shared_ptr`.
class BaseFidgetTask : public std::enable_shared_from_this<BaseFidgetTask> {
 public:
  enum class PlaybackState { NotPlaying, Playing, FinishedSuccess, Aborted };

  virtual ~BaseFidgetTask() = default;

  virtual Ref<FidgetSocketIdleBase> GetSocketBase() const = 0;
  virtual void Begin();
  virtual void Abort();
  /// Overrides call it last.
  virtual void CleanUp();

  PlaybackState GetState() const { return state; }
  const RoutineHandle& GetCoroutine() const { return coroutine; }

 protected:
  explicit BaseFidgetTask(Ref<RoommateBrain> owner);

  virtual Routine TaskBody() = 0;
  RoutineHandle WaitFor(float seconds) const;
  /// Walks to the socket. The handle ends with the walk, also when that fails.
  RoutineHandle WalkToSocket(int& movementTaskIdx) const;

  Ref<RoommateBrain> owner;
  Ref<VPNpc> npc;

 private:
  Routine C_Run();

  PlaybackState state = PlaybackState::NotPlaying;
  RoutineHandle coroutine;
};

/// Gazes out of the eye for a minute or two, often with a flourish.
class FidgetTaskLookOutIris final : public BaseFidgetTask {
 public:
  FidgetTaskLookOutIris(Ref<RoommateBrain> owner, Ref<FidgetSocketLookOutIris> socket)
      : BaseFidgetTask(owner), socket(socket) {}

  Ref<FidgetSocketIdleBase> GetSocketBase() const override;
  void CleanUp() override;

 private:
  Routine TaskBody() override;
  Routine C_GazeWithFiniteFlourish(float duration);
  Routine C_GazeWithLoopingFlourish(float duration);
  void EndAnimLoop();

  Ref<FidgetSocketLookOutIris> socket;
  int movementTaskIdx = -1;
  bool isPlayingAnimLoop = false;
};

class FidgetTaskObjectOfInterest final : public BaseFidgetTask {
 public:
  FidgetTaskObjectOfInterest(Ref<RoommateBrain> owner, Ref<FidgetSocketObjectOfInterest> socket)
      : BaseFidgetTask(owner), socket(socket) {}

  Ref<FidgetSocketIdleBase> GetSocketBase() const override;
  void CleanUp() override;

 private:
  Routine TaskBody() override;

  Ref<FidgetSocketObjectOfInterest> socket;
  int movementTaskIdx = -1;
};

class FidgetTaskPacepath final : public BaseFidgetTask {
 public:
  FidgetTaskPacepath(Ref<RoommateBrain> owner, Ref<FidgetSocketPacePath> socket)
      : BaseFidgetTask(owner), socket(socket) {}

  Ref<FidgetSocketIdleBase> GetSocketBase() const override;
  void CleanUp() override;

 private:
  Routine TaskBody() override;

  Ref<FidgetSocketPacePath> socket;
  int waypointTaskIdx = -1;
};

namespace FidgetExtensions {

inline bool IsNonNullAndRunning(const std::shared_ptr<BaseFidgetTask>& task) {
  return task && task->GetState() == BaseFidgetTask::PlaybackState::Playing;
}

}  // namespace FidgetExtensions
}  // namespace vp
