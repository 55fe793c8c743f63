#pragma once

#include <string>

#include "engine/scene/component.h"

namespace vp {

class ArenaAdmittanceSequence;
class MechCollisionTrigger;

/// Two wrist messages that call the player to the arena, once the district is open and until the
/// arena is won: the first soon after the mech first comes near, the second a while later.
class LarvaeArenaSpReminders final : public Component {
 public:
  static constexpr float k_firstDelay = 2.0f;             ///< Seconds after the mech comes near.
  static constexpr float k_recentDialogueWindow = 10.0f;  ///< Seconds of quiet that it waits for.
  static constexpr float k_afterDialogueDelay = 8.0f;
  static constexpr float k_secondDelay = 90.0f;

  bool HasPlayerEntered() const { return hasPlayerEntered; }

 private:
  VP_DESCRIBED(LarvaeArenaSpReminders);

  void WhenStarted() override;

  void OnPlayerEnter();
  Routine C_Reminders();
  bool IsArenaPlaying() const;

  Ref<MechCollisionTrigger> mechTrigger;
  Ref<ArenaAdmittanceSequence> admittanceSeq;
  std::string reminder1VennspopId;
  std::string reminder2VennspopId;
  bool hasPlayerEntered = false;
  RoutineHandle remindersRoutine;
};

}  // namespace vp
