#pragma once

#include <vector>

#include "engine/scene/object.h"
#include "game/dialogue/dialogue_fwd.h"

namespace vp {

class CustomDialogueActionSubscription;
class VPCustomDialogueActionHandle;

using DialogueActionCallback = std::function<void(const VPDialogueAction&)>;
using DialogueSubscriptionPtr = std::shared_ptr<CustomDialogueActionSubscription>;

/// The subscriptions of one owner. They end with the group at the latest, so a callback may capture
/// the `this` that the group is a member of.
class DgActionSubscriptionGroup {
 public:
  DgActionSubscriptionGroup() = default;
  DgActionSubscriptionGroup(const DgActionSubscriptionGroup&) = delete;
  DgActionSubscriptionGroup& operator=(const DgActionSubscriptionGroup&) = delete;
  ~DgActionSubscriptionGroup() { UnsubscribeAll(); }

  /// Hears the actions of one speaker, ahead of all global subscriptions.
  DialogueSubscriptionPtr AddSubscription(const VPCustomDialogueActionHandle& actionHandle,
                                          Ref<VPDialogueSource> source,
                                          bool shouldUnsubscribeOnAction,
                                          DialogueActionCallback lambda);
  /// Hears the action from anywhere. Of several, the newest consumes it.
  DialogueSubscriptionPtr AddGlobalSubscription(const VPCustomDialogueActionHandle& actionHandle,
                                                bool shouldUnsubscribeOnAction,
                                                DialogueActionCallback lambda);
  /// Takes charge of one that was made elsewhere.
  DialogueSubscriptionPtr AddExistingSubscription(DialogueSubscriptionPtr subscription);
  void UnsubscribeAll();

 private:
  std::vector<DialogueSubscriptionPtr> dialogueActionSubscriptions;
};

}  // namespace vp
