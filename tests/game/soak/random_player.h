#pragma once

#include <functional>

#include "engine/math/random.h"
#include "engine/scene/transform.h"

namespace vp {

/// Plays the game through its input devices alone, with a purpose but no care: each act aims at
/// something real, and fumbles now and then. The world may be paused, reset or replaced under an
/// act, which then goes on regardless, as a person's hands would.
class RandomPlayer {
 public:
  /// `runFrame` lets one frame pass.
  RandomPlayer(uint64_t seed, std::function<void()> runFrame)
      : dice(seed), runFrame(std::move(runFrame)) {}
  virtual ~RandomPlayer() = default;

  /// One act of a few seconds that suits the moment.
  virtual void Act() = 0;
  /// Goes once through the main things that a player does, without fumbling.
  virtual void Rehearse() = 0;
  virtual void TapMenuButton() = 0;
  /// Lets go of everything and stands still.
  virtual void Rest() = 0;

 protected:
  /// One careless touch of the devices.
  virtual void Fumble() = 0;

  bool Chance(float probability) { return dice.Value() < probability; }
  /// Empty for an empty list.
  template <class T>
  T Pick(const std::vector<T>& choices) {
    return choices.empty() ? T() : choices[dice.Range(0, static_cast<int>(choices.size()))];
  }

  /// Calls `beforeFrame` with the share of the time that will have passed, up to 1.
  void During(float seconds, FunctionRef<void(float)> beforeFrame);
  void Idle(float seconds);
  /// Gives up after `seconds`.
  void IdleUntil(FunctionRef<bool()> condition, float seconds);

  static bool IsPossessing();
  static bool IsInMenu();
  /// The things to grab or press: those of the mech's interior, or those of the level.
  static std::vector<Ref<Transform>> FindThings(bool inMech);
  /// The buttons of the open menu, without those that wipe the saves or end the run.
  static std::vector<Ref<Transform>> FindMenuButtons();
  /// Empty when there is none that is active.
  static Ref<Transform> FindNamed(std::string_view path);

  RandomStream dice;
  float fumblesPerSecond = 0.0f;

 private:
  std::function<void()> runFrame;
};

}  // namespace vp
