#pragma once

#include "engine/scene/component.h"

namespace vp {

/// One step of a beat that is assembled in the scene tree. A leaf does one thing and ends; a
/// container runs the moments on its child objects. None advances while its object is inactive.
class BaseSequenceMoment : public Component {
 public:
  /// Of the moments before the point at which a tree resumes, only `Always` ones run.
  enum class ResumeType { Skip, Resume, Restart, Always };

  /// Answers the handle to wait on. The callback is not called for a run that is stopped.
  RoutineHandle RunMoment(std::function<void()> onMomentComplete = nullptr);
  /// A run that is paused is not stopped.
  virtual void StopMoment();
  virtual ResumeType GetResumeType() const { return ResumeType::Restart; }

  /// Once set, these two stay set: a queue skips a stopped moment for good.
  bool IsStopped() const { return isStopped; }
  bool IsComplete() const { return isComplete; }

 protected:
  /// What the moment does.
  virtual Routine C_RunMoment() = 0;

  /// Seconds that count only while the moment is active.
  RoutineHandle Delay(float seconds);
  /// Starts a routine that belongs to the moment.
  RoutineHandle Run(Routine routine);

 private:
  VP_DESCRIBED(BaseSequenceMoment);

  Routine C_RunToCompletion(std::function<void()> onMomentComplete);

  RoutineHandle _mainRoutine;
  RoutineHandle _momentRoutine;
  bool isStopped = false;
  bool isComplete = false;
};
VP_ENUM(BaseSequenceMoment::ResumeType, Skip, Resume, Restart, Always);

/// A moment whose effect can be undone.
class IRevertableSequenceMoment {
 public:
  virtual ~IRevertableSequenceMoment() = default;
  virtual void Revert() = 0;
};

/// Lets a wired event undo moments.
class RevertSequenceMomentsAction final : public Component {
 public:
  /// Passes over those that cannot be undone.
  void RevertAll();

 private:
  VP_DESCRIBED(RevertSequenceMomentsAction);

  std::vector<Ref<BaseSequenceMoment>> _toRevert;
};

}  // namespace vp
