#pragma once

#include "game/story/moments/base_sequence_moment.h"
#include "game/story/wrist/notification.h"

namespace vp {

/// Sends a message to the player's wrist, if there is one, and ends at once.
class NotificationSequenceMoment final : public BaseSequenceMoment {
  VP_DESCRIBED(NotificationSequenceMoment);
  Routine C_RunMoment() override;

  std::string _message;
  Notification::Avatar _icon{};
};

}  // namespace vp
