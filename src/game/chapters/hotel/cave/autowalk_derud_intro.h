#pragma once

#include "game/dialogue/dialogue_fwd.h"
#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class LoadMilestoneAction;
class TimelinePlayer;
class VPMusicEvent;

/// The opening of the walk with Derud: two objects are drawn inside the mech, a song plays, and
/// once it is over the plan is told and the next milestone loads.
class AutowalkDerudIntro final : public VPSequenceBigCoroutine {
 public:
  /// Bound to the song's end.
  void SongEnded() { songEnded = true; }

  Ref<SceneObject> d1;
  Ref<SceneObject> d2;
  Ref<VPMusicEvent> music;
  Ref<TimelinePlayer> director;
  Ref<VPConversationBeatData> iHaveAPlan;
  Ref<LoadMilestoneAction> mileStone;
  Ref<VPConversationBeatData> introDerudWalkSequence;

 private:
  VP_DESCRIBED(AutowalkDerudIntro);

  Routine SequenceBody() override;

  bool songEnded = false;
};

}  // namespace vp
