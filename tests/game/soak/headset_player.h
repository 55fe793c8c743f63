#pragma once

#include "engine/xr/simulated_headset.h"
#include "game/soak/random_player.h"

namespace vp {

/// Plays with the head and both hands of the simulated headset.
class HeadsetPlayer final : public RandomPlayer {
 public:
  using RandomPlayer::RandomPlayer;

  void Act() override;
  void Rehearse() override;
  void TapMenuButton() override;
  void Rest() override;

 private:
  void Fumble() override;

  /// Of the level, around the possessed mech.
  static std::vector<Ref<Transform>> FindThingsWithin(float range);

  // Movements. Places are in tracking space.
  Side PickSide() { return Chance(0.5f) ? Side::Left : Side::Right; }
  void Tap(Side side, ControllerButton button, float seconds = 0.05f);
  void Glide(TrackedPart part, FunctionRef<TrackedPose()> goal, float seconds);
  void MoveBy(Side side, Vec3 offset, float seconds);
  void Reach(Side side, Ref<Transform> thing, Vec3 offset = {});
  void Aim(TrackedPart part, Ref<Transform> thing, float seconds);
  void Take(Side side, Ref<Transform> thing);
  void BringHandsBack();
  void WalkTo(Vec3 interiorPoint);
  void GoTo(Vec3 interiorPoint);

  // Acts.
  void Flail();
  void LoseController();
  void Teleport();
  void HandleSomething();
  void Drive();
  void Steer();
  void Possess();
  void LeaveMech();
  void SwapTool(Side side);
  void UseTool(Side side);
  void VacuumAndGrind();
  void Stride();
  void ClickInMenu();
};

}  // namespace vp
