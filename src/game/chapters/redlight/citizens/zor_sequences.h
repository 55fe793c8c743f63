#pragma once

#include <string>

#include "engine/math/curve.h"
#include "game/chapters/redlight/quests/base_rld_quest_sequence.h"
#include "game/chapters/redlight/quests/base_rld_quest_sequence_long_short.h"
#include "game/dialogue/dialogue_fwd.h"

namespace vp {

class BaseRLD_VPNpc;
class MechCollisionTrigger;
class VPBarkContainer;
class VPConversationBeatData;
class ZorQuestline;

/// Zor's introduction: she turns the mech toward her and asks for Melba.
class ZorSequence_Intro final : public BaseRLDQuestSequence<ZorQuestline> {
 public:
  Ref<VPScriptedSequence> ExecuteSequenceStart() override;
  void OnSetActive() override;

 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(ZorSequence_Intro);

  void OnBackTrigger();
  Routine C_BackBark();

  Ref<VPConversationBeatData> _IntroConvo;
  Ref<SceneObject> questActiveObjects;
  Ref<MechCollisionTrigger> _backTrigger;
  Ref<VPBarkContainer> _barkBackWithNoVizaru;
  BarkInstancePtr backBark;
  float canTryAfterSec = 5.0f;
  bool canTryInterrupt = true;
};

/// Zor's introduction in a long and a short form: what matters first, then the rest, which a
/// walk-out ends.
class ZorSequenceLS_Intro final : public BaseRLDQuestSequence<ZorQuestline> {
 public:
  void OnStartTrigger() override;
  void AbortSequence() override;
  void OnAbort() override;
  void OnSetActive() override {}
  /// The questline was loaded at the gazebo step.
  void HasHeardIntro() override;

  bool HasSaidImportant() const { return _hasSaidImportant; }

 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(ZorSequenceLS_Intro);

  Routine C_NoMelbaReminder();
  void PlayerEntersNoMelba();
  void PostMessage() const;

  Ref<VPConversationBeatData> _introImportant;
  Ref<VPConversationBeatData> _introExtra;
  Ref<VPBarkContainer> _backNoMelbaBark;
  Ref<MechCollisionTrigger> noMelbaReminderTirgger;
  std::string _vennspopMsg = "I have a reward waiting for you once you bring Melba.";
  bool _hasSaidImportant = false;
  BeatInstancePtr _mainConvoInstance;
  BarkInstancePtr noMelbaInstance;
};

/// A long and short introduction that nothing arms.
class ZorSequence_Intro_LongShort final : public BaseRLDQuestSequenceLongShort<ZorQuestline> {
 public:
  void OnSetActive() override {}

 private:
  VP_DESCRIBED(ZorSequence_Intro_LongShort);
};

/// Melba back with Zor: she gives a feather and vanishes.
class ZorSequence_Ending final : public BaseRLDQuestSequence<ZorQuestline> {
 public:
  bool ArePrerequisitesMet() override;
  void OnSetActive() override {}
  void CleanUpSequence() override;

  void GiveMelba();
  void ZorGivesFeather();

  /// Seconds that Melba's piece takes to reach Zor.
  static constexpr float k_giveMelbaSeconds = 15.0f;

 protected:
  void WhenStarted() override;
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(ZorSequence_Ending);

  Routine C_GiveMelba();

  Ref<VPConversationBeatData> endConversation;
  Ref<BaseRLD_VPNpc> zorRLD;
  Ref<Transform> pieceToHand;
  Ref<Transform> handInPieceGoal;
  Curve pieceShrinkCurve = Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
  bool _hasBeenSeen = false;
};

}  // namespace vp
