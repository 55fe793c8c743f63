/*
 * Matches dialogue actions against one handle and runs the callback on a match. The subscription
 * can end itself after the first match, and leaves the list that fits how it was made.
 */
#include "game/dialogue/actions/custom_dialogue_action_subscription.h"

#include "game/dialogue/vp_dialogue_source.h"

namespace vp {

// Keeps a reference to the handle, which must therefore outlive the subscription. `isStatic` is
// settled here because an empty source later on may also mean that the source has gone.
CustomDialogueActionSubscription::CustomDialogueActionSubscription(
    const VPCustomDialogueActionHandle& actionHandle, Ref<VPDialogueSource> dialogueSource,
    bool shouldUnsubscribeOnAction, DialogueActionCallback lambda)
    : actionHandle(actionHandle),
      dialogueSource(dialogueSource),
      isStatic(!dialogueSource),
      shouldUnsubscribeOnAction(shouldUnsubscribeOnAction),
      lambda(std::move(lambda)) {}

bool CustomDialogueActionSubscription::TryConsumeDialogueAction(const DialogueInstancePtr&,
                                                                const VPDialogueAction& action) {
  // False leaves the action unconsumed by this listener.
  if (action.functionNameHash != actionHandle.hash) return false;
  // A callback that throws must not keep the line from moving past its action.
  Guarded(dialogueSource.Get(), actionHandle.name, [&] { lambda(action); });
  if (shouldUnsubscribeOnAction) Unsubscribe();
  return true;
}

void CustomDialogueActionSubscription::Unsubscribe() {
  // With the source gone there is no object to call, so this case takes the static route as well.
  if (isStatic || !dialogueSource) {
    VPDialogueSource::ReleaseGlobalActionListener(*this);
  } else {
    dialogueSource->ReleaseActionListener(*this, VPDialogueAction::OutputType::CustomString);
  }
}

}  // namespace vp
