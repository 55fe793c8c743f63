#pragma once

#include "engine/scene/component.h"
#include "game/dialogue/dialogue_fwd.h"

namespace vp {

class VPObject;

/// Cuts into a speaker with a random reaction when the player does what it watches for. Whoever
/// plays the line polls it.
class BaseInterruptSource : public Component {
 public:
  void Init(Ref<VPDialogueSource> source) { _source = source; }
  /// True only when a reaction has started now; one that is merely scheduled still comes later.
  bool CheckForInterrupt(InterruptDataPtr& interruptData);

  /// Otherwise it never fires.
  bool IsValid = true;

 protected:
  /// Whether the watched thing is happening.
  virtual bool IsInterrupted() = 0;

 private:
  VP_DESCRIBED(BaseInterruptSource);

  std::vector<Ref<VPDialogueData>> _interrupts;
  bool _oneTimeInterrupt = false;
  Ref<VPDialogueSource> _source;
};

/// Watches for the player holding one object.
class GrabItemInterruptSource final : public BaseInterruptSource {
 private:
  VP_DESCRIBED(GrabItemInterruptSource);

  bool IsInterrupted() override;

  Ref<VPObject> _grabbedObject;
};

}  // namespace vp
