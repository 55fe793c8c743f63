#pragma once

#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "game/dialogue/dialogue_fwd.h"
#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class MechCollisionTrigger;
class MechNearbyAndLookingTrigger;
class PlazaDestroyedSaveManager;
class VarididBrain;
class VPConversationBeatData;

/// Plays the Varidid's meeting conversations, one per approach and in order, when the mech comes
/// near and looks at him; the first one over starts the oar quest.
class MeetingTheVarididController final : public Component {
 public:
  static constexpr float _minTimeBetweenSequences = 15.0f;  // seconds of game time

  int NumSeenSequences() const { return _numSeenSequences; }
  bool IsInSequence() const { return _isInSequence; }

 protected:
  void WhenStarted() override;

 private:
  VP_DESCRIBED(MeetingTheVarididController);

  void OnMechNear();
  void OnMechAway();
  Routine C_TryPlaying();
  void TryStartSequence();
  void OnSequenceFinished(VPScriptedSequence& sequence, VPScriptedSequence::PlaybackState state);
  bool AllSeen() const;
  bool PlayerHasOar() const;
  bool HasStartedOarQuest() const;
  bool HasMetZodida() const;

  Ref<MechNearbyAndLookingTrigger> _isNearbyTrigger;
  std::vector<Ref<VPScriptedSequence>> _meetingVarididSequences;

  Ref<PlazaDestroyedSaveManager> _saveManager;
  Ref<VPScriptedSequence> _activeSequence;
  bool _isInSequence = false;
  int _numSeenSequences = 0;
  float _lastSequencedCompletedTime = -100.0f;
  RoutineHandle _playSequencesRoutine;
};

/// One meeting conversation, during which the Varidid faces the mech.
class MeetingTheVarididSequence final : public VPSequenceBigCoroutine {
 public:
  /// Ends his talk with the player and starts the oar quest; also what the abort trigger calls.
  void EndSequence();

 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(MeetingTheVarididSequence);

  void OnAbortSequenceTrigger() { EndSequence(); }

  Ref<VarididBrain> _varididBrain;
  Ref<VPConversationBeatData> _conversation;
  Ref<MechCollisionTrigger> _abortSequenceTrigger;
};

/// Before the player has met Zodida: a talk, idle barks while the mech stays close, a word from
/// Rezovudov after the second bark, and a parting talk when it walks away.
class OarsBeforeZodidaSequence final : public VPSequenceBigCoroutine {
 public:
  bool ArePrerequisitesMet() override;

 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(OarsBeforeZodidaSequence);

  Ref<MechCollisionTrigger> _proximityTrigger;
  Ref<VPConversationBeatData> _meetingConversation;
  Ref<VPConversationBeatData> _rezovudovHelpConversation;
  Ref<VPConversationBeatData> _walkAwayConversation;
  BarkInstancePtr _whileStandingAroundBarks;
  Vec2 _barkRange{1.0f, 4.0f};  // seconds between barks
  int _barksCounter = 2;
};

}  // namespace vp
