#pragma once

#include "game/mech/arms/mech_hand_manager.h"
#include "game/tools/framework/vp_tool.h"
#include "support/player_test.h"

namespace vp {

/// The possessed mech at the origin, facing +z, with both hands out.
class ArmsTest : public PlayerTest {
 protected:
  using Hand = VPInput::Hand;

  static MechHandManager& Hands() { return *Mech().handManager; }
  static std::string_view ToolName(Hand arm) {
    return Hands().GetToolForMechHand(arm)->GetToolName();
  }

  static void Possess(std::string_view objectsJson = {}) {
    BootWith(objectsJson);
    Switch().TeleportMechAndBody(Vec3::Zero(), Quat::Identity(), SpawnConfig::PossessingMech);
    Hands().OnTransitionToMech(false, MechHandManager::kBothLevers);
    RunSeconds(0.5f);
  }

  /// On the right arm.
  static void Mount(Ref<VPTool> tool) {
    Hands().SetToolQuickForMechHand(tool, Hand::right);
    RunSeconds(0.4f);
  }

  /// Down for one frame.
  static void Tap(Side side, ControllerButton button) {
    Device().SetButton(side, button, true);
    RunFrames();
    Device().SetButton(side, button, false);
  }

  static void TurnRightHand(Quat rotation) {
    Device().SetPose(TrackedPart::RightHand,
                     {Device().GetNextPose(TrackedPart::RightHand).position, rotation});
  }

  /// The right hand up and down at a steady speed, 9 frames a stroke; at speed 1 (0.125 s a stroke)
  /// it is fast enough for the puppet to sing.
  static void Swing(int strokes, float speed = 1.0f) {
    constexpr int kStrokeFrames = 9;
    const Vec3 stroke = Vec3::Up() * speed * kStrokeFrames * Time::kSimulatedFrame;
    for (int i = 0; i < strokes; ++i) {
      const Vec3 from = Device().GetNextPose(TrackedPart::RightHand).position;
      Glide(TrackedPart::RightHand, from.y > 1.21f ? from - stroke : from + stroke, kStrokeFrames);
    }
  }

  /// Infinite when the condition never holds.
  static float SecondsUntil(FunctionRef<bool()> condition) {
    const float start = Time::Now();
    return RunUntil(condition, 5.0f) ? Time::Now() - start : Math::kInfinity;
  }
};

}  // namespace vp
