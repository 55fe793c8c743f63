#pragma once

#include "game/story/moments/containers/base_passthrough_sequence_moment.h"

namespace vp {

/// A container that takes its children in order, and can be resumed at one of them.
class SequentialMomentsBase : public BasePassthroughSequenceMoment {
 public:
  Ref<BaseSequenceMoment> GetCurrentMoment() const override { return _activeMoment; }
  Routine ResumeInPassing() override;
  /// Runs from there to the last child once, stopped children too.
  Routine ResumeAtAddress(Address fullAddress, int addressIndex) override;

 protected:
  /// As found by the last run or resume.
  std::vector<Ref<BaseSequenceMoment>> _moments;
  Ref<BaseSequenceMoment> _activeMoment;

 private:
  VP_DESCRIBED(SequentialMomentsBase);

  Routine C_PassOver(Ref<BaseSequenceMoment> child);
};

/// Runs each child that has not been stopped, and waits for it. The usual root of a tree.
class SequenceMomentQueue final : public SequentialMomentsBase {
 private:
  VP_DESCRIBED(SequenceMomentQueue);

  Routine C_RunMoment() override;
};

/// Runs its children round and round, stopped ones too, until it is stopped itself.
class LoopSequenceMoment final : public SequentialMomentsBase {
 public:
  void StopMoment() override;

 private:
  VP_DESCRIBED(LoopSequenceMoment);

  Routine C_RunMoment() override;
};

}  // namespace vp
