#pragma once

#include "game/dialogue/dialogue_fwd.h"
#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class VPNpc;

/// One of Rivu's guide talks: Rivu stands at his place, looks at the mech and talks.
class RivuSequence final : public VPSequenceBigCoroutine {
 public:
  Ref<Transform> targetTransform;
  Ref<VPConversationBeatData> conversation;

  void TeleportRivuTostart(VPNpc& rivu);
  /// Cuts a talk that is playing, paused or interrupted short; false when there is none.
  bool TryExitEarly();

 private:
  VP_DESCRIBED(RivuSequence);

  Routine SequenceBody() override;

  BeatInstancePtr conversationInstance;
};

/// Rivu's guided tour of the labs: five talks, each cutting the one before short.
class RivuManager final : public Component {
 public:
  Ref<VPNpc> rivu;
  Ref<RivuSequence> firstRivuSequence;
  Ref<RivuSequence> roomOneRivuSequence;
  Ref<RivuSequence> larvaePlaygroundSequence;
  Ref<RivuSequence> mergeRoomSequence;
  Ref<RivuSequence> zavodOfficeSequence;

  /// Does not cut a current talk short.
  void PlayFirstRivuSequence();
  void PlayRoomOneRivuSequence() { PlayNext(roomOneRivuSequence); }
  void PlayLarvaePlaygroundSequence() { PlayNext(larvaePlaygroundSequence); }
  void PlayMergeRoomSequence() { PlayNext(mergeRoomSequence); }
  /// Adds the task of unlocking Vuzi's office first.
  void PlayZavodOfficeSequence();
  void StopRivuSequence();

  Ref<RivuSequence> GetCurrentRivuSequence() const { return currentRivuSequence; }

 private:
  VP_DESCRIBED(RivuManager);

  void PlayNext(Ref<RivuSequence> talk);
  void Start(Ref<RivuSequence> talk);

  Ref<RivuSequence> currentRivuSequence;
};

}  // namespace vp
