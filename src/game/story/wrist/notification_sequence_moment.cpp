/*
 * Hands its configured text and sender to the wrist inbox without priority, then finishes without
 * waiting for the message to play.
 */
#include "game/story/wrist/notification_sequence_moment.h"

#include "engine/content/describe.h"
#include "game/story/wrist/notification_system.h"

namespace vp {

VP_DESCRIBE(NotificationSequenceMoment, BaseSequenceMoment) { VP_FIELDS(_message, _icon); }

Routine NotificationSequenceMoment::C_RunMoment() {
  if (const Ref<NotificationSystem> inbox = NotificationSystem::instance) {
    inbox->AddNotification(_message, _icon, false);
  }
  co_return;
}

}  // namespace vp
