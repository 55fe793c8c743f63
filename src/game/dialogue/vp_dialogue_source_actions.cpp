// How a dialogue source finds the consumer of an action.

#include "engine/base/immortal.h"
#include "engine/scene/prelude.h"
#include "game/core/text/text_helpers.h"
#include "game/dialogue/actions/custom_dialogue_action_subscription.h"
#include "game/dialogue/actions/global_utility_dialogue_actions.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/npc/body/vp_npc.h"

namespace vp {
namespace {

/// Oldest first. Never freed, because static subscription groups leave it as the program ends.
std::vector<DialogueSubscriptionPtr>& GlobalSubscriptions() {
  struct Globals {
    std::vector<DialogueSubscriptionPtr> globalActionSubscriptions;
  };
  return Immortal<Globals>().globalActionSubscriptions;
}

}  // namespace

// The flag goes up before anything is subscribed. A nested call, such as the one
// AddGlobalActionListener makes, therefore returns at once instead of clearing the list a second
// time.
void VPDialogueSource::CheckInitializeGlobalActions() {
  if (std::exchange(hasInitializedGlobalActions, true)) return;
  GlobalSubscriptions().clear();
  GlobalUtilityDialogueActions::InitializeSubscriptions();
}

// Lowering the flag along with the list lets the next CheckInitializeGlobalActions build the
// subscriptions afresh. A second call in a row does nothing.
void VPDialogueSource::CheckClearGlobalActions() {
  if (std::exchange(hasInitializedGlobalActions, false)) GlobalSubscriptions().clear();
}

void VPDialogueSource::AddGlobalActionListener(DialogueSubscriptionPtr subscription) {
  // Were it left to the first source, that would wipe the subscriptions made before it woke.
  CheckInitializeGlobalActions();
  // Handles are compared by address, so two handle objects with equal contents do not count as
  // duplicates.
  const auto hasSameHandle = [&](const DialogueSubscriptionPtr& other) {
    return &other->actionHandle == &subscription->actionHandle;
  };
  // A duplicate is only reported. It is still added below and, being the newest, is asked before
  // the older one.
  if (std::ranges::any_of(GlobalSubscriptions(), hasSameHandle)) {
    Log::Error("Warning: attempted double global subscription on action handle {0}!",
               subscription->actionHandle.ToString());
  }
  GlobalSubscriptions().push_back(std::move(subscription));
}

void VPDialogueSource::ReleaseGlobalActionListener(
    const CustomDialogueActionSubscription& subscription) {
  // Matches by identity; a subscription that is not in the list leaves it unchanged.
  std::erase_if(GlobalSubscriptions(),
                [&](const auto& entry) { return entry.get() == &subscription; });
}

bool VPDialogueSource::TryHandleActionAsGlobal(const VPDialogueAction& action) {
  // The consumer may change the list, but it also ends the walk.
  for (size_t i = GlobalSubscriptions().size(); i-- > 0;) {
    // The copied pointer keeps the subscription alive while its callback runs, even if that
    // callback releases it from the list.
    const DialogueSubscriptionPtr subscription = GlobalSubscriptions()[i];
    if (subscription->TryConsumeDialogueAction(nullptr, action)) return true;
  }
  return false;
}

DialogueSubscriptionPtr VPDialogueSource::AddActionListener(
    const VPCustomDialogueActionHandle& actionHandle, bool shouldUnsubscribeOnAction,
    DialogueActionCallback lambda) {
  // Both the list and the caller own the subscription, so the caller can later hand it to
  // ReleaseActionListener, with CustomString as the output type.
  const auto subscription = std::make_shared<CustomDialogueActionSubscription>(
      actionHandle, this, shouldUnsubscribeOnAction, std::move(lambda));
  AddActionListener(subscription, OutputType::CustomString);
  return subscription;
}

void VPDialogueSource::AddActionListener(Ref<IDialogueActionListener> listener,
                                         OutputType outputType) {
  actionListeners.at(ToInt(outputType)).push_back({listener, nullptr});
}

void VPDialogueSource::AddActionListener(std::shared_ptr<IDialogueActionListener> listener,
                                         OutputType outputType) {
  actionListeners.at(ToInt(outputType)).push_back({nullptr, std::move(listener)});
}

void VPDialogueSource::ReleaseActionListener(const IDialogueActionListener& listener,
                                             OutputType outputType) {
  std::vector<ActionListener>& listeners = actionListeners.at(ToInt(outputType));
  // Get yields the raw pointer for both kinds of entry, so one search serves components and
  // records. Only the first match goes: a listener added twice to the same list is still asked
  // once.
  const auto found = std::ranges::find(listeners, &listener, &ActionListener::Get);
  if (found != listeners.end()) listeners.erase(found);
}

void VPDialogueSource::ManuallyTriggerDialogueAction(VPDialogueAction& action) {
  HandleDialogueInstanceReachedAction(nullptr, action);
}

void VPDialogueSource::HandleDialogueInstanceReachedAction(const DialogueInstancePtr& instance,
                                                           VPDialogueAction& action) {
  // An action addressed by id to the speaker itself needs no directory lookup. A source without an
  // owner NPC can't recognise its own id and goes through the directory.
  const bool isForSpeaker = action.targetType != VPDialogueAction::Target::NpcById ||
                            (ownerNpc && ownerNpc->identity == action.npcByIdTarget);
  const Ref<VPDialogueSource> target = isForSpeaker ? this : OfCharacter(action.npcByIdTarget);
  if (target) {
    target->DispatchHere(instance, action);
  } else {
    Log::Error(
        "Dialogue Action {0} from clip \"{1}\" targets NPC {2} but we failed to find that NPC",
        action.ToString(), instance ? instance->ToString() : "", action.npcByIdTarget);
  }
}

void VPDialogueSource::DispatchHere(const DialogueInstancePtr& instance, VPDialogueAction& action) {
  // Comes before outputType and functionName are read, so the list is chosen from the initialised
  // action.
  action.CheckInitialize(instance);
  // The walk uses a copy because a consumer may add or release listeners. A record released
  // meanwhile stays alive in the copy and can still be asked; a listener added meanwhile waits for
  // the next action.
  const std::vector<ActionListener> listeners = actionListeners.at(ToInt(action.outputType));
  for (const ActionListener& listener : listeners) {
    // Get is null for a destroyed component, which is skipped. The first listener to consume the
    // action ends the dispatch, so the order of registration decides.
    if (listener.Get() && listener.Get()->TryConsumeDialogueAction(instance, action)) return;
  }
  if (TryHandleActionAsGlobal(action)) return;

  const std::string lineName = instance ? instance->data->GetName() : "(No dgInstance)";
  // The match ignores case and position: a function named "Wave_PLACEHOLDER" is logged as
  // information, any other unconsumed action as an error.
  if (ToLowerCase(action.functionName).find("placeholder") != std::string::npos) {
    Log::Info("Dialogue {0} on source {1} hit placeholder action <b>{2}</b> with no consumer",
              lineName, GetName(), action.ToString());
  } else {
    Log::Error("Warning: dialogue {0} on source {1} hit action <b>{2}</b> without any consumer",
               lineName, GetName(), action.ToString());
  }
}

}  // namespace vp
