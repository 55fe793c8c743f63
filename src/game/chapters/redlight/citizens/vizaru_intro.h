/*
 * Offers two introductions to Vizaru that drive the same VizarupizziniQuestline and complete the
 * same step. The plain one runs through in a single pass and afterwards answers a back trigger
 * with a bark. The LS one keeps its flags between runs, so an abort during the long talk changes
 * what the next run plays. Its public calls let other sequences report the swimsuit or restore the
 * state after the intro.
 */
#pragma once

#include <string>
#include <vector>

#include "game/chapters/redlight/quests/base_rld_quest_sequence.h"
#include "game/dialogue/dialogue_fwd.h"

namespace vp {

class EnemyEncounterGroup;
class MechCollisionTrigger;
class VPBarkContainer;
class VPConversationBeatData;
class VPNpc;
class VPObject;
class VizarupizziniQuestline;

/// Vizaru's introduction: the mech turns to him, he asks for something sparkly, and three wrist
/// messages follow.
class VizarupizziniSequence_Intro final : public BaseRLDQuestSequence<VizarupizziniQuestline> {
 public:
  Ref<VPScriptedSequence> ExecuteSequenceStart() override;
  void OnSetActive() override {}
  void OnSceneResetStart() override {}

 protected:
  void WhenStarted() override;
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(VizarupizziniSequence_Intro);

  void OnBackTrigger();
  Routine C_BackBark();
  Routine C_Message(float seconds);

  Ref<VPConversationBeatData> _IntroConvo;
  Ref<SceneObject> questActiveObjects;
  Ref<MechCollisionTrigger> _backTrigger;
  Ref<VPBarkContainer> _barkBackWithNoVizaru;
  BarkInstancePtr _instanceBackBark;
  // False while C_BackBark is cooling down, which limits how often the trigger can bark.
  bool canTryInterrupt = true;
  float canTryAfterSec = 5.0f;
  std::vector<std::string> vizaruMsgs;
  // Next entry of vizaruMsgs to post; it climbs from 0 to 3, where C_Message stops.
  int msgIndex = 0;
  std::vector<std::string> _messages;
};

/// Vizaru's introduction in a long form that a walk-out leaves and a short one for the return; it
/// also resets the Dozezuvid's debris and larvae.
class VizaruSequenceLS_Intro final : public BaseRLDQuestSequence<VizarupizziniQuestline> {
 public:
  VizaruSequenceLS_Intro();

  void MarkFinished() override;
  void AbortSequence() override;
  void OnSetActive() override {}
  void OnAbort() override;
  void OnStartTrigger() override;
  void HasHeardIntro() override;

  // The Palladium sequence passes true on pick-up, after which BarkNoVizaru stays quiet.
  void GotVizaru(bool hasVizaru) { _hasVizaru = hasVizaru; }
  void BarkNoVizaru();
  void ResetDebriAndEnemies();
  void StoppingPointConversation();

  bool HasSaidImportant() const { return _hasSaidImportant; }
  bool HasWalkedOut() const { return _walkedOut; }

  Event<> CompletedIntro;

 protected:
  void WhenStarted() override;
  void WhenDestroyed() override;
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(VizaruSequenceLS_Intro);

  /// Turns the mech toward Vizaru and gives it back; nothing starts it.
  Routine C_AttentionRoutine();
  Routine C_Messages();
  Routine C_NoSwimsuit();
  Routine C_ExitBark();
  Routine C_InterruptingBark(BarkInstancePtr bark);
  void ListenForReturn();

  Ref<MechCollisionTrigger> checkPostIntroTrigger;
  // Decides whether a walk-out waits for a stop point in the talk or ends it from the body's loop.
  bool _hasStopPoint = false;
  bool _canComeback = false;
  bool _hasBarkOnExit = false;
  Ref<VPConversationBeatData> mainConversation;
  Ref<VPConversationBeatData> nextConversation;
  BeatInstancePtr mainConvoInstance;
  Ref<VPBarkContainer> exitBark;
  Ref<VPBarkContainer> enterBark;
  BarkInstancePtr exitBarkInstance;
  BarkInstancePtr enterBarkInstance;
  RoutineHandle messageRoutine;
  // Stays set after the abort, so the next SequenceBody can choose nextConversation.
  bool _walkedOut = false;
  bool _abortMain = false;
  bool _hasVizaru = false;
  // Once true, the start trigger no longer replays the introduction.
  bool _hasSaidImportant = false;
  std::vector<std::string> messages;
  Ref<VPNpc> vizaru;
  Ref<SceneObject> debrisParent;
  Ref<SceneObject> enemies;
  std::vector<Ref<VPObject>> debris;
  std::vector<Ref<EnemyEncounterGroup>> encounters;
};

}  // namespace vp
