#pragma once

#include "engine/input/key.h"
#include "game/soak/random_player.h"

namespace vp {

/// Plays the flat-screen game with the keyboard and the mouse.
class DeskPlayer final : public RandomPlayer {
 public:
  using RandomPlayer::RandomPlayer;

  void Act() override;
  void Rehearse() override;
  void TapMenuButton() override;
  void Rest() override;

 private:
  void Fumble() override;

  void Tap(Key key, float seconds = 0.05f);
  /// Turns the data body toward the thing, and answers how far off it is along the floor.
  static float LookAt(Ref<Transform> thing);

  // Acts.
  void Flail();
  void HandleSomething();
  void SwapBodies();
  void Roam();
  void ClickInMenu();
};

}  // namespace vp
