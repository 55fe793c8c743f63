/*
 * Counts down while the player is in the zone and sends the next message whenever the time runs
 * out, until none is left.
 */
#include "game/story/sequences/derud_reminder.h"

#include "engine/scene/prelude.h"
#include "game/story/wrist/notification_system.h"

namespace vp {

VP_DESCRIBE(DerudReminder, Component) {
  VP_FIELDS(messages, messageIndex, timeBetweenReminders);
  VP_OPERATIONS(Enter, Exit);
}

void DerudReminder::EveryFrame() {
  // Leaving the zone freezes the timer: after 12 of 20 seconds, 8 remain for the next visit.
  if (!playerInZone) return;
  timer -= Time::Delta();
  if (timer >= 0.0f) return;
  timer = timeBetweenReminders;
  Remind();
}

void DerudReminder::Remind() {
  if (messageIndex >= std::ssize(messages)) return;
  const std::string& message = messages.at(messageIndex++);
  if (const Ref<NotificationSystem> wrist = NotificationSystem::instance) {
    wrist->AddNotification(message, Notification::Avatar::Derud, false);
  }
}

}  // namespace vp
