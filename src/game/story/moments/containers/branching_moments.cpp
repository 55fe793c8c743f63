/*
 * Holds three containers that do not simply run their children in order. The group counts
 * callbacks from children started together, the loose moment hands its work to a separate routine,
 * and the random one waits for a single drawn child.
 */
#include "game/story/moments/containers/branching_moments.h"

#include "engine/math/random.h"
#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(GroupSequenceMoment, BaseSequenceMoment) {
  VP_FIELDS(_isLoose, _printCompletedMoments);
}

Routine GroupSequenceMoment::C_RunMoment() {
  const auto children = _groupedMoments = FindChildMoments(*this);
  _momentsRun = 0;
  _momentsComplete = 0;
  for (const Ref<BaseSequenceMoment> child : children) {
    ++_momentsRun;
    // The callback may come when a loose group is already gone, so it holds a Ref and checks it.
    child->RunMoment([group = Ref<GroupSequenceMoment>(this), child] {
      if (!group) return;
      if (group->_printCompletedMoments) Log::Info("{}", child->GetName());
      group->OnMomentComplete();
    });
  }
  while (!_isLoose && _momentsComplete < _momentsRun) co_yield Wait::NextFrame();
}

void GroupSequenceMoment::StopMoment() {
  for (const Ref<BaseSequenceMoment> child : _groupedMoments) {
    if (child) child->StopMoment();
  }
  // The completed count is never below 0, so -1 ends the wait in C_RunMoment.
  _momentsRun = -1;
  BaseSequenceMoment::StopMoment();
}

VP_DESCRIBE(LooseSequenceMoment, BasePassthroughSequenceMoment) { VP_FIELDS(_looseMoment, _delay); }

Routine LooseSequenceMoment::C_RunMoment() {
  Run(C_RunLooseMoment());
  co_return;
}

Routine LooseSequenceMoment::C_RunLooseMoment() {
  co_yield Delay(_delay);
  // The moment may have been stopped during the delay.
  if (!IsStopped()) _looseMoment->RunMoment();
}

Routine LooseSequenceMoment::ResumeAtAddress(Address, int) { co_return; }

VP_DESCRIBE(RandomMomentSequenceMoment, BasePassthroughSequenceMoment) {}

Routine RandomMomentSequenceMoment::C_RunMoment() {
  if (!_moments) _moments = FindChildMoments(*this, Search::IncludeInactive);
  const int count = static_cast<int>(_moments->size());
  if (count == 0) co_return;
  const int drawn = Random::Index(count);
  // A repeated draw moves on to the next child: with three children, 2 after 2 gives 0. A single
  // child gives (0 + 1) % 1 = 0 and simply runs again.
  _lastIndex = drawn == _lastIndex ? (drawn + 1) % count : drawn;
  _activeMoment = _moments->at(_lastIndex);
  co_yield _activeMoment->RunMoment();
}

Routine RandomMomentSequenceMoment::ResumeAtAddress(Address, int) { co_return; }

}  // namespace vp
