#pragma once

#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"

namespace vp {

/// The actions that are always available.
class GlobalUtilityDialogueActions : public DialogueActionDefiner {
 public:
  static const VPCustomDialogueActionHandle cda_DebugLog;

  static void InitializeSubscriptions();
};

}  // namespace vp
