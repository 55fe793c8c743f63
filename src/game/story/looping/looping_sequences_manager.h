#pragma once

#include "engine/scene/component.h"

namespace vp {

class BaseLoopingSequence;
class BaseVaviraSequence;
class MechCollisionTrigger;

/// Groups the looping sequences and clerks below it: they are switched together, and only one
/// interrupts at a time.
class LoopingSequencesManager : public Component {
 public:
  /// Switching on starts the loops one after another.
  void SetAllLoopingSequencesActive(bool setActive);
  void ExitTrigger() { SetAllLoopingSequencesActive(false); }
  /// Whether a loop is being interrupted or a clerk speaks.
  bool ActiveInterruptsOrSequences() const;

 protected:
  void WhenStarted() override;

  std::vector<Ref<BaseLoopingSequence>> baseLoopings;
  bool _hasVavira = true;
  std::vector<Ref<BaseVaviraSequence>> vaviraSequences;
  /// Optional. The group falls silent when the mech leaves it.
  Ref<MechCollisionTrigger> SecurityDeskTrigger;

 private:
  VP_DESCRIBED(LoopingSequencesManager);

  Routine C_StartInTurn();
  void StopAll();
};

}  // namespace vp
