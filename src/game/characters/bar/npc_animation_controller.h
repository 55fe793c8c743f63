/*
 * Pairs an enum of contestant animations with compile-time hashes of the same names, next to an
 * animator reference and the value that records the current state.
 */
#pragma once

#include "engine/animation/name_hash.h"
#include "engine/scene/component.h"

namespace vp {

class Animator;

/// Fires a contestant's show animations by name.
class NPCAnimationController_ final : public Component {
 public:
  enum class NPCAnimations {
    Idle = 1,
    Happy = 2,
    Annoyed = 3,
    Angry = 4,
    Button = 5,
    StartTurn = 6,
    EndTurn = 7,
    // Set apart from the run 1 to 7; it is the initial state and has no hash below.
    NONE = 100,
  };

  static constexpr NameHash idle{"Idle"};
  static constexpr NameHash happy{"Happy"};
  static constexpr NameHash annoyed{"Annoyed"};
  static constexpr NameHash angry{"Angry"};
  static constexpr NameHash button{"Button"};
  static constexpr NameHash startTurn{"StartTurn"};
  static constexpr NameHash endTurn{"EndTurn"};

  NPCAnimations statePlaying = NPCAnimations::NONE;
  Ref<Animator> npcAnimator;

  /// Without an animator nothing happens, and `statePlaying` stays.
  void SetAnimation(NPCAnimations npcAnim);

 private:
  VP_DESCRIBED(NPCAnimationController_);
};
// Repeats the enumerators by hand, so a new animation has to be added here too.
VP_ENUM(NPCAnimationController_::NPCAnimations, Idle, Happy, Annoyed, Angry, Button, StartTurn,
        EndTurn, NONE);

}  // namespace vp
