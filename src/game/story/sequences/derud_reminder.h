#pragma once

#include "engine/scene/component.h"

namespace vp {

/// Sends Derud's messages to the wrist, each once, for as long as the player stays in a zone.
class DerudReminder final : public Component {
 public:
  void Enter() { playerInZone = true; }
  void Exit() { playerInZone = false; }

 private:
  VP_DESCRIBED(DerudReminder);

  void WhenStarted() override { timer = timeBetweenReminders; }
  void EveryFrame() override;
  void Remind();

  std::vector<std::string> messages;
  int messageIndex = 0;
  float timeBetweenReminders = 20.0f;  // seconds spent in the zone

  bool playerInZone = false;
  float timer = 0.0f;
};

}  // namespace vp
