#pragma once

#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class ApproachEnemySculptureTrigger;
class SculptureGardenRetractingWall;
class VazerVuraraSculptureDoor;

/// Vazer and Vurara's tour of the sculpture garden, which ends in the sculptures' fight.
class VazerVuraraTopiarySequence final : public VPSequenceBigCoroutine {
 public:
  enum class State { Intro, TourCritiques, SculpturesAwakening, Combat, AllDefeated };

  /// The player came to the first enemy sculpture.
  void MarkEnemySculptureApproached(Ref<ApproachEnemySculptureTrigger> trigger);

  Ref<VazerVuraraSculptureDoor> tunnelDoor;
  Ref<SculptureGardenRetractingWall> retractingWall;

 private:
  VP_DESCRIBED(VazerVuraraTopiarySequence);

  Routine SequenceBody() override;

  State state = State::Intro;
  Ref<ApproachEnemySculptureTrigger> approachedTrigger;
};
VP_ENUM(VazerVuraraTopiarySequence::State, Intro, TourCritiques, SculpturesAwakening, Combat,
        AllDefeated);

}  // namespace vp
