#pragma once

#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class RestrictionController;
class SpaRhythmGameManager;

/// The steam room's song: the arena plays it, then the fog closes in and the room blends back to
/// its own look while the player is put back in the steam room.
class SpaRhythmGameGameplaySequence final : public VPSequenceBigCoroutine {
 public:
  void Initialize(Ref<SpaRhythmGameManager> manager);
  /// Also moves the spa's checkpoint to the steam room.
  void MarkFinished() override;

 protected:
  Routine SequenceBody() override;
  void WhenDestroyed() override;

 private:
  VP_DESCRIBED(SpaRhythmGameGameplaySequence);

  Routine C_Song();

  Ref<SpaRhythmGameManager> _manager;
  Ref<RestrictionController> _restrictionController;
};

}  // namespace vp
