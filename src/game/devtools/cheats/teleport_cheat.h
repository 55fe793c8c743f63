#pragma once

#include <map>

#include "game/devtools/cheats/vp_cheat_menu.h"

namespace vp {

class VPSpawnPoint;

/// One teleport cheat for each enabled spawn point.
class TeleportCheat {
 public:
  static constexpr char TeleportCheatFolder[] = "Teleport";

  /// Once for each spawn point, however often it is enabled.
  static void RegisterTeleportCheat(VPSpawnPoint& spawnPoint);
  /// Marks its cheat dead and forgets the spawn point.
  static void DeregisterTeleportCheat(VPSpawnPoint& spawnPoint);
  static bool HasEntry(const VPSpawnPoint& spawnPoint);

 private:
  static std::map<Ref<VPSpawnPoint>, VPCheatMenu::CheatletPtr>& ActiveCheatlets();
};

/// Foveation and render-scale cheats, named after the values they show.
class FFRCheat final : public Component {
 public:
  /// 0 to 4, and 0 again.
  static void CycleFFRLevel();
  static void ToggleDynamicFFR();
  static void CycleViewportScale();
  static void CycleEyeTextureResolutionScale();

 private:
  VP_DESCRIBED(FFRCheat);

  void WhenStarted() override;
};

class MilestoneDataObject;

/// Holds the milestones for a cheat folder of its own; it registers nothing.
class MilestoneCheat final : public Component {
 public:
  static constexpr char MilestoneCheatFolder[] = "Milestones";

 private:
  VP_DESCRIBED(MilestoneCheat);

  Ref<MilestoneDataObject> _milestones;
};

}  // namespace vp
