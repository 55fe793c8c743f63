#pragma once

#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"

namespace vp {

/// Calls a function for one custom action, on one dialogue source or on all.
class CustomDialogueActionSubscription final : public IDialogueActionListener {
 public:
  /// Without a source, it is meant for the global list.
  CustomDialogueActionSubscription(const VPCustomDialogueActionHandle& actionHandle,
                                   Ref<VPDialogueSource> dialogueSource,
                                   bool shouldUnsubscribeOnAction, DialogueActionCallback lambda);

  bool TryConsumeDialogueAction(const DialogueInstancePtr& playbackInstance,
                                const VPDialogueAction& action) override;
  /// Harmless a second time, and once the source is gone.
  void Unsubscribe();
  const std::string& ToString() const { return actionHandle.name; }

  const VPCustomDialogueActionHandle& actionHandle;
  const Ref<VPDialogueSource> dialogueSource;
  const bool isStatic;
  const bool shouldUnsubscribeOnAction;

 private:
  DialogueActionCallback lambda;
};

}  // namespace vp
