/*
 * Holds the state of a quest step whose main flow is the SequenceBody coroutine. Callbacks record
 * events in flags and two handles keep hold of routines, while HasGrabbedVizaru lets other code
 * read one of the flags without being able to change it.
 */
#pragma once

#include <vector>

#include "game/chapters/redlight/quests/base_rld_quest_sequence.h"
#include "game/dialogue/dialogue_fwd.h"

namespace vp {

// The Ref members below can name these types without their definitions; a source file that calls
// into one must include its full header.
class EnemyEncounterGroup;
class MechCollisionTrigger;
class PuppetProjectile;
class ShopVacTool;
class VPAudioEvent;
class VPBarkContainer;
class VPConversationBeatData;
class VPDialogueData;
class VPObject;
class VizaruSequenceLS_Intro;
class VizarupizziniQuestline;

/// Vizaru's step at the Dozezuvid: past its larvae with the puppet tool, inside, and the sparkly
/// swimsuit taken, which flies to the mech and sets drones and turrets on the way out.
class VizaruPizziniSequence_Palladium final : public BaseRLDQuestSequence<VizarupizziniQuestline> {
 public:
  Ref<VPScriptedSequence> ExecuteSequenceStart() override;
  void AbortSequence() override;
  void CleanUpSequence() override;
  void OnSetActive() override;
  void OnSetInactive() override;

  bool HasGrabbedVizaru() const { return _grabbedVizaru; }

 protected:
  // As a coroutine this can pause between frames, and callbacks may change the flags meanwhile, so
  // a flag read before a wait has to be read again after it.
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(VizaruPizziniSequence_Palladium);

  // Raises a flag and nothing more, so a second entry into the trigger area changes nothing.
  // InsidePalladium works the same way.
  void OnCloseLarvae() { _isCloseToLarvae = true; }
  void InsidePalladium() { _isInsidePalladium = true; }
  void MarkGlobFired(PuppetProjectile& glob);
  void GotVizaru();
  void GotVacuum(ShopVacTool& tool, float distance);
  void WrongItemGrabbed();
  void OnLeaveWithVizaruTrigger();
  void MoveVizaruNow();
  Routine C_PickUp();
  Routine C_Flight();
  /// Barks when the mech takes long, one line fewer than the container has; nothing starts it.
  Routine C_TakingLong(float interval);

  Ref<VPConversationBeatData> _Palladium;
  Ref<VPConversationBeatData> _wormTalk;
  Ref<VPConversationBeatData> puppetIsOut;
  Ref<VPConversationBeatData> _DripCharming;
  Ref<VPConversationBeatData> _InsideConversation;
  Ref<VPConversationBeatData> gotVizaruConvo;
  Ref<VPDialogueData> doTheirWork;
  Ref<MechCollisionTrigger> _closeToLarvelTrigger;
  Ref<MechCollisionTrigger> _InsidePalladium;
  Ref<MechCollisionTrigger> _leaveWithVizaruTrigger;
  Ref<EnemyEncounterGroup> _larvaeEncounterGroup;
  Ref<EnemyEncounterGroup> turretGroup;
  Ref<EnemyEncounterGroup> dronesGroup;
  Ref<SceneObject> _enemiesParent;
  Ref<VPBarkContainer> _hasNoPuppet;
  Ref<VPBarkContainer> _barkWrongItem;
  Ref<VPBarkContainer> _barkWrongItemVidaziv;
  Ref<VPBarkContainer> takingLongBark;
  Ref<VPBarkContainer> _charmedLarvaeBarks;
  Ref<VPObject> vizaru;
  std::vector<Ref<VPObject>> wrongItems;
  Ref<VizaruSequenceLS_Intro> vizaruIntro;
  Ref<VPAudioEvent> vizaruCollectSound;

  // The flags start false in each new object, so progress within the step begins from nothing.
  bool _isCloseToLarvae = false;
  bool _hasFiredPuppedGoop = false;
  bool _isInsidePalladium = false;
  bool _grabbedVizaru = false;
  BarkInstancePtr _wrongItemRoomater;
  BarkInstancePtr _wrongItemInstanceCH;
  BeatInstancePtr _activeConversation;
  // A default RoutineHandle refers to no routine. Keeping the handle is what allows a running
  // routine to be stopped later.
  RoutineHandle _vizaruGetRoutine;
  RoutineHandle movingVizaru;
};

}  // namespace vp
