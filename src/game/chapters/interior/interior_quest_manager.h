#pragma once

#include "engine/scene/component.h"
#include "game/dialogue/dialogue_fwd.h"

namespace vp {

class BaseZozivoFlashbackSequence;

/// The progress of the quests inside the mech, as far as the cockpit asks about it.
// TODO(interior): the quests, flashbacks and room controllers, and the setters of their flags.
class InteriorQuestManager final : public Component {
 public:
  /// Empty until one has started.
  static inline Ref<InteriorQuestManager> Instance;

  Ref<VPDialogueData> ZozivoSlowmoDamageReminder;
  Ref<VPDialogueData> ZozivoSlowmoDeathReminder;

  bool GetGooStealingSection3Completed() const;
  /// The one flashback enabled, or none.
  Ref<BaseZozivoFlashbackSequence> GetCurrentFlashbackSequence() const {
    return _enabledSequenceScript;
  }
  /// Progress messages of the questline, which the game does not print.
  void VerboseLog(std::string_view /*message*/) const {}
  /// The share of the goo that the next flashback needs, or -1 while none is on offer.
  float GetNormalizedProgressToNextHeadset() const;

 private:
  VP_DESCRIBED(InteriorQuestManager);

  void WhenStarted() override { Instance = this; }

  Ref<BaseZozivoFlashbackSequence> _enabledSequenceScript;
};

}  // namespace vp
