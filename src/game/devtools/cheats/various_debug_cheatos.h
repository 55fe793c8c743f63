#pragma once

#include "engine/scene/component.h"
#include "game/devtools/cheats/vp_cheat_menu.h"

namespace vp {

/// The developer switches that belong to no other cheat component: time, goo, scenes, mixed
/// reality, logging and the data eater. It registers them when it starts.
class VariousDebugCheatos final : public Component {
 public:
  /// The mixed-reality capture mode; off in play.
  static inline bool MXRModeEnabled = false;
  /// Told the new value before the mode changes.
  static inline Event<bool> OnMXRModeWillChange;

  static void AddSomeGoo(float amount);
  /// Every active scene's root detaches n dynamic and n / 2 static roots; -1 undoes the detach.
  static void Detach(int n, bool recursive);
  static void PrepareTransformChangeReport();
  /// Writes the report to "TransformsChanged.txt" in the data folder; answers its text.
  static std::string TransformChangeReport();
  static void SleepAll();
  static void ToggleMXRMode(VPCheatMenu::Cheatlet& cheat);
  static void ToggleMechUI(VPCheatMenu::Cheatlet& cheat);
  static void ToggleSplineRopes(VPCheatMenu::Cheatlet& cheat);
  static void ToggleRoarPulses(VPCheatMenu::Cheatlet& cheat);
  static std::string MechLocomotionDebugInformation();
  /// "Enter Headset Controller has 2 active restricters: a, b"
  static std::string ActiveHeadsetRestrictersMessage(const std::vector<std::string>& names);
  static std::string VacuumBugDebugInformation();
  static std::string AudioPoolSummaries();

 private:
  VP_DESCRIBED(VariousDebugCheatos);

  void WhenStarted() override;
};

}  // namespace vp
