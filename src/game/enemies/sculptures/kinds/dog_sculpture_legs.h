#pragma once

#include "game/enemies/sculptures/body/sculpture_legs.h"

namespace vp {

/// The dog's legs, which crouch and bob for a while before the attack, then step again.
class DogSculptureLegs final : public SculptureLegs {
 public:
  void PrepForAttack() { legState = State::PrepAttack; }
  void PrepAttack() override;

  float howLongToPrep = 4.0f;  // seconds

 private:
  VP_DESCRIBED(DogSculptureLegs);

  static constexpr float kReached = 0.1f;  // metres from a goal of the bob

  float heightPrep = 0.5f;  // metres of the bob
  float prepSpeed = 2.0f;   // metres per second
  float timer = 0.0f;
  bool _isUp = false;
};

}  // namespace vp
