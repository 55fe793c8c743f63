/*
 * Polled sources that cut into a speaker: while the watched thing happens, a random line is
 * offered to the dialogue source, and the poll succeeds once that line is playing.
 */
#include "game/dialogue/barks/interrupt_sources.h"

#include "engine/scene/prelude.h"
#include "game/core/collections/random_choice.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/objects/object/vp_object.h"

namespace vp {

VP_DESCRIBE(BaseInterruptSource, Component) {
  VP_FIELDS(_interrupts, _oneTimeInterrupt, _source, IsValid);
}

bool BaseInterruptSource::CheckForInterrupt(InterruptDataPtr& interruptData) {
  interruptData = nullptr;
  if (!IsValid || !IsInterrupted()) return false;
  const InterruptDataPtr answer =
      _source->TryInterruptWith(ExtensionMethods::GetRandom(_interrupts));
  if (!answer || !answer->IsPlaying()) return false;
  interruptData = answer;
  // Spent only after a reaction has started; a refused or merely scheduled one leaves the source
  // armed.
  if (_oneTimeInterrupt) IsValid = false;
  return true;
}

VP_DESCRIBE(GrabItemInterruptSource, BaseInterruptSource) { VP_FIELDS(_grabbedObject); }

bool GrabItemInterruptSource::IsInterrupted() {
  // A missing object disarms the source, so later polls stop before asking again.
  if (!_grabbedObject) IsValid = false;
  return _grabbedObject && _grabbedObject->IsGrabbedByPlayer();
}

}  // namespace vp
