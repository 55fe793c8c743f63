#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace vp {

class NewRazozeConversationSequence;
class Razoze;

/// The opening plaza's progress controller. It knows Razoze and keeps track of her small
/// conversations, so that bigger beats can stop them.
class TutorialController final : public Component {
 public:
  static inline Ref<TutorialController> instance;

  Ref<Razoze> razoze;
  /// Every small conversation on its object and below, in hierarchy order.
  std::vector<Ref<NewRazozeConversationSequence>> smallRazozeConversation;

  /// The first small conversation that is playing or paused; none when none is.
  Ref<NewRazozeConversationSequence> currSmallConvoActive() const;
  /// Aborts every small conversation that is playing or paused, and stops Razoze's line.
  void AbortAllSmallConvo();

 private:
  VP_DESCRIBED(TutorialController);

  void WhenWoken() override;
  void WhenDestroyed() override;
};

}  // namespace vp
