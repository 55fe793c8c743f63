/*
 * Gathers subscriptions so that their owner can end them together. Each way of adding one ends in
 * `AddExistingSubscription`, which stores a shared pointer and returns another, with which the
 * caller may unsubscribe early.
 */
#include "game/dialogue/actions/dg_action_subscription_group.h"

#include "game/dialogue/actions/custom_dialogue_action_subscription.h"
#include "game/dialogue/vp_dialogue_source.h"

namespace vp {

// The source must not be empty, as it is dereferenced at once.
DialogueSubscriptionPtr DgActionSubscriptionGroup::AddSubscription(
    const VPCustomDialogueActionHandle& actionHandle, Ref<VPDialogueSource> source,
    bool shouldUnsubscribeOnAction, DialogueActionCallback lambda) {
  return AddExistingSubscription(
      source->AddActionListener(actionHandle, shouldUnsubscribeOnAction, std::move(lambda)));
}

DialogueSubscriptionPtr DgActionSubscriptionGroup::AddGlobalSubscription(
    const VPCustomDialogueActionHandle& actionHandle, bool shouldUnsubscribeOnAction,
    DialogueActionCallback lambda) {
  // The null source marks the subscription as static, so that `Unsubscribe` later takes it off the
  // global list.
  const auto subscription = std::make_shared<CustomDialogueActionSubscription>(
      actionHandle, nullptr, shouldUnsubscribeOnAction, std::move(lambda));
  VPDialogueSource::AddGlobalActionListener(subscription);
  return AddExistingSubscription(subscription);
}

DialogueSubscriptionPtr DgActionSubscriptionGroup::AddExistingSubscription(
    DialogueSubscriptionPtr subscription) {
  return dialogueActionSubscriptions.emplace_back(std::move(subscription));
}

void DgActionSubscriptionGroup::UnsubscribeAll() {
  // Must come before the clearing, which only drops the group's pointers. One that has ended
  // already is still in the list and is simply unsubscribed again.
  for (const auto& subscription : dialogueActionSubscriptions) subscription->Unsubscribe();
  dialogueActionSubscriptions.clear();
}

}  // namespace vp
