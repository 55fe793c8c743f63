#pragma once

#include "game/dialogue/dialogue_fwd.h"
#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class VPAudioEvent;
class VPBarkContainer;
class VPConversationBeatData;

/// The talk through the two steam rooms and the pool, one conversation at a time. The spa hub
/// starts it when the checkpoint reaches the steam room; the rooms' triggers switch it on and end
/// it. Once its last conversation is over it stays playing, silent, until ended.
class SteamRoomSequences final : public VPScriptedSequence {
 public:
  Ref<VPScriptedSequence> ExecuteSequenceStart() override;
  void MarkFinished() override;

  void StartSteamroomSequence2();
  void StartPoolSequence();
  void EndSteamRoomSequences() { MarkFinished(); }
  /// Cuts the playing conversation, with both speakers' queues, and plays `beat`.
  void DoSteamRoomSequence(Ref<VPConversationBeatData> beat, bool isLastSequence);

  const BeatInstancePtr& GetCurrentSteamRoomSequence() const { return _currentSteamRoomSequence; }

 private:
  VP_DESCRIBED(SteamRoomSequences);

  Routine C_PlayConversation(Ref<VPConversationBeatData> beat);
  static void ClearSpeakerQueues();

  Ref<VPConversationBeatData> cb_HSWW_SteamRoom1;
  Ref<VPConversationBeatData> cb_HSWW_SteamRoom2;
  Ref<VPConversationBeatData> cb_HSWW_PoolSequence;

  BeatInstancePtr _currentSteamRoomSequence;
  RoutineHandle conversationRoutine;
};

/// The fissure room's music and its opening conversation, which a trigger can cut short.
class SteamFissureSequence final : public VPSequenceBigCoroutine {
 public:
  /// How long after its scene comes on a trigger may start it; earlier requests are ignored.
  static constexpr float k_settleTime = 1.0f;  // seconds

  /// The trigger's request, without force.
  void TryStartFissureSequence();
  void EndSequence() { endSequence = true; }

 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(SteamFissureSequence);

  Ref<VPAudioEvent> music;
  Ref<VPConversationBeatData> openingConversation;
  Ref<VPBarkContainer> encouragingBarks;

  BarkInstancePtr encouragingBarkInstance;
  bool endSequence = false;
};

/// Lasts one frame: it is there to be seen and to raise its finish event.
class RaiseSteamSequence final : public VPSequenceBigCoroutine {
 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(RaiseSteamSequence);

  Ref<VPConversationBeatData> risingSteamConversation;  ///< Not played.
};

}  // namespace vp
