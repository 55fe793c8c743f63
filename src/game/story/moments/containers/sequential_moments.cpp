/*
 * Runs children one after another, once in the queue and round and round in the loop, with the
 * current one kept in _activeMoment. A resume follows an address down the tree, one index per
 * container, and then runs the remaining children.
 */
#include "game/story/moments/containers/sequential_moments.h"

#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(SequentialMomentsBase, BasePassthroughSequenceMoment) {}

Routine SequentialMomentsBase::ResumeInPassing() {
  // Goes over a copy, because _moments can change while a child runs.
  for (const Ref<BaseSequenceMoment> child : std::vector(_moments)) {
    if (child->GetResumeType() == ResumeType::Always) co_yield child->RunMoment();
  }
}

// An Always child runs whole. Any other container is only searched for such moments inside it.
Routine SequentialMomentsBase::C_PassOver(Ref<BaseSequenceMoment> child) {
  if (child->GetResumeType() == ResumeType::Always) {
    co_yield child->RunMoment();
  } else if (const auto container = child.As<BasePassthroughSequenceMoment>()) {
    co_yield Run(container->ResumeInPassing());
  }
}

// With address {2, 1}, children 0 and 1 are passed over, child 2 resumes at its own child 1, and
// the rest run from 3. With {2}, child 2 runs from its beginning.
Routine SequentialMomentsBase::ResumeAtAddress(Address fullAddress, int addressIndex) {
  const auto children = _moments = FindChildMoments(*this);
  int next = fullAddress.at(addressIndex);
  if (next < 0 || next >= std::ssize(children)) {
    Fail("Cannot resume at moment {} of {}", next, children.size());
  }
  for (int i = 0; i < next; ++i) co_yield C_PassOver(children[i]);

  const auto container = children[next].As<BasePassthroughSequenceMoment>();
  if (container && addressIndex + 1 < std::ssize(fullAddress)) {
    co_yield container->ResumeAtAddress(fullAddress, addressIndex + 1);
    ++next;
  }
  for (; next < std::ssize(children); ++next) {
    _activeMoment = children[next];
    co_yield _activeMoment->RunMoment();
  }
}

VP_DESCRIBE(SequenceMomentQueue, SequentialMomentsBase) { VP_FIELDS(_moments); }

Routine SequenceMomentQueue::C_RunMoment() {
  const auto children = _moments = FindChildMoments(*this);
  for (const Ref<BaseSequenceMoment> child : children) {
    _activeMoment = child;
    // Checked at its turn, as earlier moments may have destroyed or stopped it.
    if (child && !child->IsStopped()) co_yield child->RunMoment();
  }
}

VP_DESCRIBE(LoopSequenceMoment, SequentialMomentsBase) {}

Routine LoopSequenceMoment::C_RunMoment() {
  const auto _loop = _moments = FindChildMoments(*this);
  // An empty list would make the remainder below divide by zero.
  if (_loop.empty()) co_return;
  for (size_t i = 0;; i = (i + 1) % _loop.size()) {
    _activeMoment = _loop[i];
    if (IsStopped()) break;
    co_yield _activeMoment->RunMoment();
  }
  _moments.clear();
}

void LoopSequenceMoment::StopMoment() {
  if (_activeMoment) _activeMoment->StopMoment();
  SequentialMomentsBase::StopMoment();
}

}  // namespace vp
