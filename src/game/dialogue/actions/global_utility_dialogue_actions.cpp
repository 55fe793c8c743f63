/*
 * Declares a logging action and subscribes to it globally, so that a line from any source can
 * write to the log.
 */
#include "game/dialogue/actions/global_utility_dialogue_actions.h"

#include "game/dialogue/actions/custom_dialogue_action_subscription.h"
#include "game/dialogue/vp_dialogue_source.h"

namespace vp {
namespace {

void LogMessage(const VPDialogueAction& action) {
  // The owner is held weakly and may be gone, in which case the brackets stay empty.
  const auto owner = action.runtimeOwner.lock();
  Log::Info("Dialogue action Debug_Log: {} ({})", action.string1, owner ? owner->ToString() : "");
}

}  // namespace

const VPCustomDialogueActionHandle GlobalUtilityDialogueActions::cda_DebugLog(
    "Debug_Log", "Prints its parameters to the console. Available everywhere.",
    StringCdaArg("Message"));

void GlobalUtilityDialogueActions::InitializeSubscriptions() {
  // Stays subscribed after each message. Every call adds another listener, so one call is enough.
  VPDialogueSource::AddGlobalActionListener(
      std::make_shared<CustomDialogueActionSubscription>(cda_DebugLog, nullptr, false, LogMessage));
}

}  // namespace vp
