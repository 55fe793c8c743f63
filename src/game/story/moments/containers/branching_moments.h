#pragma once

#include <optional>

#include "game/story/moments/containers/base_passthrough_sequence_moment.h"

namespace vp {

/// Starts all its children at once, and waits until each has run to its end. One that is stopped
/// from elsewhere never does.
class GroupSequenceMoment final : public BaseSequenceMoment {
 public:
  void StopMoment() override;

 private:
  VP_DESCRIBED(GroupSequenceMoment);

  Routine C_RunMoment() override;
  void OnMomentComplete() { ++_momentsComplete; }

  bool _isLoose = false;  // does not wait
  bool _printCompletedMoments = false;

  std::vector<Ref<BaseSequenceMoment>> _groupedMoments;
  int _momentsRun = 0;
  int _momentsComplete = 0;
};

/// Ends at once, and after a delay starts a moment that may stand anywhere.
class LooseSequenceMoment final : public BasePassthroughSequenceMoment {
 public:
  Ref<BaseSequenceMoment> GetCurrentMoment() const override { return _looseMoment; }
  Routine ResumeAtAddress(Address fullAddress, int addressIndex) override;

 private:
  VP_DESCRIBED(LooseSequenceMoment);

  Routine C_RunMoment() override;
  Routine C_RunLooseMoment();

  Ref<BaseSequenceMoment> _looseMoment;
  float _delay = 0.0f;
};

/// Runs one of its children, inactive ones included, and never the same twice in a row.
class RandomMomentSequenceMoment final : public BasePassthroughSequenceMoment {
 public:
  Ref<BaseSequenceMoment> GetCurrentMoment() const override { return _activeMoment; }
  Routine ResumeAtAddress(Address fullAddress, int addressIndex) override;

 private:
  VP_DESCRIBED(RandomMomentSequenceMoment);

  Routine C_RunMoment() override;

  std::optional<std::vector<Ref<BaseSequenceMoment>>> _moments;  // found at the first run
  int _lastIndex = 1;  // so that two children alternate, beginning with the first
  Ref<BaseSequenceMoment> _activeMoment;
};

}  // namespace vp
