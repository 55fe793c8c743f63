#pragma once

#include "game/story/moments/base_sequence_moment.h"

namespace vp {

/// A moment that runs other moments, one at a time.
class BasePassthroughSequenceMoment : public BaseSequenceMoment {
 public:
  /// Child indices from the root of the tree downward.
  using Address = std::vector<int>;

  /// Stops the current moment first.
  void StopMoment() override;
  /// The one that it runs or ran last; may be empty.
  virtual Ref<BaseSequenceMoment> GetCurrentMoment() const = 0;
  /// What a resume does with a container that lies before its point.
  virtual Routine ResumeInPassing();
  /// `fullAddress[addressIndex]` is the child of this container at which to go on.
  virtual Routine ResumeAtAddress(Address fullAddress, int addressIndex) = 0;

 private:
  VP_DESCRIBED(BasePassthroughSequenceMoment);
};

/// The first moment on each direct child object, in order.
std::vector<Ref<BaseSequenceMoment>> FindChildMoments(const BaseSequenceMoment& container,
                                                      Search search = Search::ActiveOnly);

}  // namespace vp
