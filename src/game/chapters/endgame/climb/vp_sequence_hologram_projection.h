#pragma once

#include "game/dialogue/dialogue_fwd.h"
#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class EnemyEncounterGroup;
class MechCollisionTrigger;
class TimelinePlayer;
class VPAudioEvent;
class VPConversationBeatData;
class VPCustomDialogueActionHandle;
class VPDissolveController;
class VPRecorderNpc;
class RecorderSequenceArea;

/// A recording that a recorder projects as a hologram: an animated scene, or else a conversation.
/// Pausing it holds the recording until it is resumed; it finishes once it has played.
class VPSequenceHologramProjection : public VPSequenceBigCoroutine {
 public:
  /// Holds the hologram's scene.
  Ref<SceneObject> sequenceAnimationRoot;
  /// Played when there is no timeline.
  Ref<VPConversationBeatData> sequenceConversation;

  void Init(Ref<RecorderSequenceArea> area);
  void SetPaused(bool isPaused) override;
  /// Marks it finished, as when the player leaves the area.
  void EarlyOutCleanup();
  Ref<VPScriptedSequence> ExecuteSequenceStart() override;
  void CleanUpSequence() override;

 protected:
  Routine SequenceBody() override;
  void WhenDisabled() override;

 private:
  VP_DESCRIBED(VPSequenceHologramProjection);

  Routine C_Enable();
  Routine C_Disable();
  void SetChildIdentities(bool registered) const;

  Ref<RecorderSequenceArea> parent;
  Ref<TimelinePlayer> director;
  BeatInstancePtr sequenceConvoInstance;
};

/// A projection with two flushes in its lines.
class VPSequenceBathroomProjection final : public VPSequenceHologramProjection {
 public:
  static const VPCustomDialogueActionHandle cda_KeyFlush;
  static const VPCustomDialogueActionHandle cda_HamFlush;

  Ref<VPAudioEvent> flushSFX;
  Ref<Transform> flushEmitter;

  Ref<VPScriptedSequence> ExecuteSequenceStart() override;
  void PlayFlushSound();

 private:
  VP_DESCRIBED(VPSequenceBathroomProjection);

  Routine C_Flush();
};

/// An area where a recorder replays a scene of the past: it glitches into view as the player
/// enters, hides while the area's enemies live, and projects once they are beaten and its
/// conversation is over. Leaving, or the mech being taken by a script, glitches it out.
class RecorderSequenceArea final : public Component {
 public:
  Ref<MechCollisionTrigger> areaBounds;
  Ref<VPRecorderNpc> recorder;
  Ref<VPSequenceHologramProjection> sequence;
  Ref<VPDissolveController> dissolveController;
  Ref<VPConversationBeatData> onEnterConversation;
  Ref<EnemyEncounterGroup> encounterGroup;
  /// As the hologram switches on.
  Event<> OnSequenceStart;

  void OnPlayerEnter();
  void OnPlayerExit();
  void OnEnemiesDefeated();
  void OnExterioControll();
  void GlitchRecorderIn();
  void GlitchRecorderOut();

  const BeatInstancePtr& GetEnterConversation() const { return onEnterInstance; }

 private:
  VP_DESCRIBED(RecorderSequenceArea);

  void WhenWoken() override;

  Routine C_SendToSpotAfterConversation();
  void DetachPlug() const;
  void UnsubscribeGroup();

  bool hasPlayedOnEnterConversation = false;
  BeatInstancePtr onEnterInstance;
};

}  // namespace vp
