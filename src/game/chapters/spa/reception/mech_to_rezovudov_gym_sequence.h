#pragma once

#include <array>
#include <string>

#include "game/npc/vp_spatial_target.h"
#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class VPAudioEvent;
class VPConversationBeatData;
class VPDialogueData;
class VPMusicEvent;
class VPNpc;

/// Sets the mech walking toward the wellness warehouse: the chapter's tasks, the roommates' talk
/// about Rezovudov, Daverud's song at the shoulder hatch, and a wrist message to keep moving each
/// time the mech has covered another 200 m without arriving.
class MechToRezovudovGymSequence final : public VPSequenceBigCoroutine {
 public:
  static constexpr float k_messageDistance = 200.0f;  // metres between two messages
  static constexpr size_t k_messageCount = 4;

  void MarkFinished() override { VPSequenceBigCoroutine::MarkFinished(); }

  /// The reception's trigger.
  void HasReachedReception() { hasReachedReception = true; }
  /// One period per beat of the song, 1 when it starts.
  float GetBpmSinT() const;
  /// Where Daverud looks while he sings, bobbing to the beat above the keyboard.
  VPSpatialTarget GetDaverudDuringSongLookTarget();
  Routine SendDaverudToShoulderAndStartSong();

  int GetMsgIndex() const { return msgIndex; }

 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(MechToRezovudovGymSequence);

  void WhenDestroyed() override;
  static Ref<VPNpc> daverud();

  Ref<VPConversationBeatData> toRezovudovConvo;
  Ref<VPDialogueData> _derudOrDontHeSong;
  Ref<Transform> shoulderTarget;
  Ref<Transform> lookKeyboardTarget;
  float songBpm = 112.0f;
  Ref<VPAudioEvent> song;
  Ref<VPMusicEvent> otherSong;
  Ref<SceneObject> keyboard;

  float songStartedTs = 0.0f;
  int msgIndex = 0;
  bool hasReachedReception = false;
  Vec3 lastMessagePosition;
  RoutineHandle messageRoutine;
  std::array<std::string, k_messageCount> keepMoving = {
      "Journey forward to find the KING.", "There is no wrong pilgrimage. Keep going.",
      "There is only one way, and it's forward", "Don't Stop, Keep Movin"};
};

}  // namespace vp
