#pragma once

#include "cockpit_fixture.h"
#include "engine/ui/text.h"
#include "game/mech/display/mech_ui.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/save/records/battery_save_data.h"
#include "game/shell/save/vp_game_data.h"
#include "game/tools/batteries/battery_manager.h"

namespace vp {

/// The sample mech, seen from its onboard AI.
class OnboardTest : public CockpitTest {
 protected:
  static Duzu9000& Ai() { return *Duzu9000::i; }

  static void SetGridPower(int power) {
    // Or the charge that is still on its way from the start would count too.
    BatteryManager::instance->CancelJolts();
    BatteryManager::instance->pgs.power = power;
  }

  static void Possess() {
    Switch().ForceTransitionToMech();
    ASSERT_TRUE(RunUntil([] { return !Switch().IsPlayingTransition(); }));
    ASSERT_EQ(Switch().GetBodyMode(), BodyMode::Mech);
  }

  /// By its path below the powered part of the display.
  static Ref<Transform> DisplayPart(std::string_view path) {
    return Mech().mechUI->GetTransform()->FindChild("Powered")->FindChild(path);
  }

  static std::string Reads(std::string_view path) {
    return DisplayPart(path)->FindComponent<Text>()->GetText();
  }

  static bool IsShown(std::string_view path) {
    return DisplayPart(path)->GetSceneObject()->IsActiveInHierarchy();
  }
};

}  // namespace vp
