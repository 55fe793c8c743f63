/*
 * Fills the cheat menu with teleports to spawn points and with foveation and render-scale
 * switches. A static map pairs spawn points with their cheat handles: registering adds a pair, and
 * deregistering marks the cheat dead before dropping it. The FFR cheats are registered when their
 * component starts; a press changes the controller and then rebuilds the cheat's label from it.
 */
#include "game/devtools/cheats/teleport_cheat.h"

#include "engine/scene/prelude.h"
#include "game/mech/spawn/vp_spawn_point.h"
#include "game/render/camera/vp_ffr_controller.h"
#include "game/shell/milestones/milestone_data.h"

namespace vp {

VP_DESCRIBE(FFRCheat, Component) {}
VP_DESCRIBE(MilestoneCheat, Component) { VP_FIELDS(_milestones); }

namespace {

// The modulus of the level cycle, so it has to stay one above the highest level.
constexpr int kLevelCount = 5;  // Disabled 0 to HighTop 4

std::string FFRLevelName() {
  return fmt::format("FFR Level: {0}", VPFFRController::GetCurrentFFRLevel());
}
std::string DynamicFFRName() {
  return fmt::format("Dynamic FFR Enabled: {0}",
                     VPFFRController::IsDynamicFFREnabled() ? "True" : "False");
}
std::string ViewportScaleName() {
  return fmt::format("Viewport Render Scale: {0}",
                     VPFFRController::GetCurrentRenderViewportScale());
}
std::string EyeTextureScaleName() {
  return fmt::format("Eye Texture Resolution Scale: {0}",
                     VPFFRController::GetCurrentEyeTextureResolutionScale());
}

}  // namespace

std::map<Ref<VPSpawnPoint>, VPCheatMenu::CheatletPtr>& TeleportCheat::ActiveCheatlets() {
  // Built on first use, so registration does not depend on the order in which other static objects
  // are initialized.
  static std::map<Ref<VPSpawnPoint>, VPCheatMenu::CheatletPtr> cheatlets;
  return cheatlets;
}

bool TeleportCheat::HasEntry(const VPSpawnPoint& spawnPoint) {
  return ActiveCheatlets().contains(Ref<VPSpawnPoint>(&spawnPoint));
}

void TeleportCheat::RegisterTeleportCheat(VPSpawnPoint& spawnPoint) {
  const Ref<VPSpawnPoint> point = &spawnPoint;
  // A second registration would overwrite the stored handle, and the first cheat could then no
  // longer be marked dead from here.
  if (ActiveCheatlets().contains(point)) return;
  ActiveCheatlets()[point] =
      VPCheatMenu::RegisterNewCheat(point, TeleportCheatFolder, spawnPoint.GetKey(), [point] {
        // The captured reference tests false once the spawn point is destroyed, so a press after
        // that does nothing.
        if (point) point->TeleportPlayerAndForceStop();
      });
}

void TeleportCheat::DeregisterTeleportCheat(VPSpawnPoint& spawnPoint) {
  const auto found = ActiveCheatlets().find(Ref<VPSpawnPoint>(&spawnPoint));
  if (found == ActiveCheatlets().end()) return;
  // The flag is set through the stored handle, so this has to come before the erase.
  if (found->second) found->second->markedForDeath = true;
  ActiveCheatlets().erase(found);
}

void FFRCheat::WhenStarted() {
  // Joins an action and a name function into one menu callback. The label is computed after the
  // action, so it shows the new value. Both pointers are captured by value because the callback
  // outlives this call.
  const auto acting = [](void (*act)(), std::string (*name)()) {
    return std::function<void(VPCheatMenu::Cheatlet&)>([act, name](VPCheatMenu::Cheatlet& cheat) {
      act();
      cheat.shortName = name();
    });
  };
  VPCheatMenu::RegisterNewCheat(this, "FFR", FFRLevelName(), false,
                                acting(&FFRCheat::CycleFFRLevel, &FFRLevelName));
  VPCheatMenu::RegisterNewCheat(this, "FFR", DynamicFFRName(), false,
                                acting(&FFRCheat::ToggleDynamicFFR, &DynamicFFRName));
  VPCheatMenu::RegisterNewCheat(this, "RenderScales", ViewportScaleName(), false,
                                acting(&FFRCheat::CycleViewportScale, &ViewportScaleName));
  VPCheatMenu::RegisterNewCheat(
      this, "RenderScales", EyeTextureScaleName(), false,
      acting(&FFRCheat::CycleEyeTextureResolutionScale, &EyeTextureScaleName));
}

void FFRCheat::CycleFFRLevel() {
  VPFFRController::SetFFRLevel((VPFFRController::GetCurrentFFRLevel() + 1) % kLevelCount);
}

void FFRCheat::ToggleDynamicFFR() {
  VPFFRController::SetDynamicFoveation(!VPFFRController::IsDynamicFFREnabled());
}

void FFRCheat::CycleViewportScale() { VPFFRController::CycleViewportScale(); }

void FFRCheat::CycleEyeTextureResolutionScale() {
  VPFFRController::CycleEyeTextureResolutionScale();
}

}  // namespace vp
