#pragma once

#include <functional>
#include <vector>

#include "engine/base/enum.h"
#include "game/core/components/contacts/object_trigger.h"
#include "game/dialogue/dialogue_fwd.h"
#include "game/npc/vp_spatial_target.h"
#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class Animator;
class BoardPrisonTimelineController;
class Collider;
class HeadsetEye;
class LoadMilestoneAction;
class RatVent;
class RoroRat;
class SlidingDoorAnimator;
class VPAudioEvent;
class VPConversationBeatData;
class VPDialogueData;
class VPHurryUpDialogueUnit;
class VPNpc;
class VPObject;
class VPSpawnPoint;
class ZozivoPrisonEffectsController;

namespace Curvanta {
class BezierSpline;
}

/// The board prison: Zozivo comes out of the cell's vent, the player wears Zozivo's headset and
/// crawls through the vents past the break room, the conference room and the interrogation room;
/// back in the cell the alarm pulses, a laser cuts the wall open, the pilotable headset comes in,
/// scans the player and the next milestone loads. It starts itself on its first frame and keeps no
/// progress: a reload plays it from the beginning.
class BoardPrisonZozivoSequence final : public VPSequenceBigCoroutine {
 public:
  enum class CurrentSequence {
    PrisonCell = 0,
    BreakRoom = 1,
    ConferenceRoom = 2,
    InterrogationRoom = 3
  };

  // Flow.
  Ref<LoadMilestoneAction> _loadMilestone;
  bool DontDoSequence = false;
  bool skipIntro = false;
  // Cell and vent.
  Ref<RatVent> _zozivoVent;
  Ref<SceneObject> _ventOpening;
  Ref<SceneObject> VentZozivoDrips;
  Ref<Collider> LeaveRoomCollider;
  Ref<Animator> eyeAnimator;
  // Zozivo's headset and crawl.
  Ref<VPObject> _zozivoHeadset;
  Ref<VPSpawnPoint> _zozivoCrawlSpawnPoint;
  Ref<VPSpawnPoint> _startingSpawn;
  Ref<SceneObject> _ZozivoCrawlController;
  // Escape.
  Ref<SceneObject> _LazerEscapeRotateRoot;
  Ref<SceneObject> _PilotableHeadset;
  Ref<SceneObject> _PilotableHeadsetMovementRoot;
  Ref<Curvanta::BezierSpline> _HeadsetAnimationSpline;
  Ref<HeadsetEye> _HeadsetEye;
  // Characters.
  Ref<VPNpc> _Zozivo;
  Ref<VPNpc> _ZozivoInHeadset;
  Ref<VPNpc> _Rezovudov;
  Ref<VPNpc> _Zodida;
  Ref<VPNpc> _WYSIWYG;
  Ref<VPNpc> _Zavod;
  // Dialogue.
  Ref<VPConversationBeatData> CB_RoommatesInPrison;
  Ref<VPConversationBeatData> CB_ZozivoIntro;
  Ref<VPConversationBeatData> CB_ZozivoBeforeInterrogation;
  Ref<VPConversationBeatData> CB_ZodidaOutro;
  Ref<VPDialogueData> DG_QuietDownInCell;
  Ref<VPDialogueData> DG_ZozivoTutorial;
  Ref<VPDialogueData> DG_ZozivoExplanation;
  Ref<VPDialogueData> DG_RezovudovCellZozivo;
  Ref<VPDialogueData> DG_RezovudovCellRezovudov;
  Ref<VPDialogueData> DG_ZozivoBeforeConferenceRoom;
  Ref<VPDialogueData> DG_PrepareToBoard;
  Ref<VPHurryUpDialogueUnit> HU_ZozivoGetAttention;
  Ref<VPHurryUpDialogueUnit> HU_PutOnHeadset;
  Ref<VPHurryUpDialogueUnit> HU_PlayerMove;
  Ref<VPHurryUpDialogueUnit> HU_Standby;
  // Sounds and music.
  Ref<VPAudioEvent> SFX_VentOpens;
  Ref<VPAudioEvent> SFX_KnockOnDoor;
  Ref<VPAudioEvent> SFX_OpenDoor;
  Ref<VPAudioEvent> SFX_CloseDoor;
  Ref<VPAudioEvent> SFX_ShootLaser;
  Ref<VPAudioEvent> SFX_DoorFallsOut;
  Ref<VPAudioEvent> zozivoVentMusic;
  Ref<VPAudioEvent> endTimesAmbientMusic;
  // The rooms, the guard and the effects.
  Ref<BoardPrisonTimelineController> _TimelineController;
  Ref<ZozivoPrisonEffectsController> EffectsController;
  Ref<ObjectTrigger> _WrenchObjectTrigger;
  Ref<SlidingDoorAnimator> _LargeSlidingDoorAnimator;
  Ref<Transform> _WysiwygLaserRoot;
  Ref<Transform> WYSIWYG_PlayerCellTransform;
  Ref<Transform> WYSIWYG_Patrol1;
  Ref<Transform> PrisonTransform;
  Ref<Transform> BreakroomTransform;
  Ref<Transform> ConferenceRoomTransform;
  Ref<Transform> InterrogationRoomTransform;

  bool ArePrerequisitesMet() override { return true; }
  Ref<VPScriptedSequence> ExecuteSequenceStart() override;
  void CleanUpSequence() override;

  void Init();
  void RegisterZozivoPrisonNPCs();
  void DeregisterZozivoPrisonNPCs();
  /// Wired to the wearing of Zozivo's headset.
  void PlayerPutOnHeadset();
  void TransitionBackToCell();
  void ActivateLaserEscape();
  Routine LaserEscapeSequence();
  void StopCrawling() { _zozivoCrawling = false; }
  /// Brings the pilotable headset in along its spline in about four seconds.
  Routine AnimatedHeadsetIn();

  // The vent rooms.
  void PlayBreakRoomSequence();
  void StopBreakRoomSequence();
  void StartConferenceRoomSequence();
  void StartStandbyHurryups();
  void StopStandbyHurryups() { tickStandByHurryups = false; }
  void StopConferenceRoomSequence();
  void StartInterrogationRoomSequence();
  void PlayRezovudovCellBark();
  Routine DoInterrogationRoom();

  // Jumps into the rooms.
  void DebugPrisonBeginning();
  void DebugBreakRoom();
  void DebugBreakRoomChet();
  void DebugConferenceRoom();
  void DebugInterrogationRoom();
  void DevavIraerEscape();
  void StopCurrentDebugSequence();

  // The guard and the wrench.
  void WrenchCollision(ObjectTrigger& reporter, const Collision& collision,
                       ObjectTrigger::ImpactType impactType);
  Routine WysiwygQuietDown();
  Routine ShootWrenchSequence();
  void FireLaser();

  bool IsPlayerHeadsetOn() const { return _playerHeadsetOn; }
  bool IsZozivoCrawling() const { return _zozivoCrawling; }
  int GetNumWallHits() const { return numWallHits; }
  bool IsQuietDownDone() const { return doneQuietDownSequence; }
  bool DoesWrenchExist() const { return wrenchExists; }
  bool CanQuietDown() const { return canQuietDown; }
  const BeatInstancePtr& GetCurrentRoomConversation() const { return _currentRoomCBInstance; }
  bool IsTickingStandbyHurryUps() const { return tickStandByHurryups; }

 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(BoardPrisonZozivoSequence);

  void WhenStarted() override;
  void WhenEnabled() override;
  void EveryFrame() override;

  Ref<VPDialogueSource> ZozivoSource() const;
  bool IsZozivoVentLinePlaying() const;
  void StopZozivoVentLine();
  /// The forward of the head against the unnormalised way to `target`.
  float HeadLookDot(const Transform& target) const;
  Routine C_TickUntil(HurryUpInstancePtr hurryUp, std::function<bool()> done);
  Routine C_BreakRoom();
  Routine C_ConferenceRoom();
  Routine C_InterrogationRoom();
  Routine C_RezovudovCellBark();
  Routine C_DebugSection(int framesFirst, int section, bool playRoommates);
  Routine C_GuardWalkToCell();
  void GuardDone();
  void MovePlayerRootTo(const Ref<Transform>& target) const;
  void StartGuardRoutine(Routine routine);

  Ref<RoroRat> _roroRatScript;
  VPSpatialTarget playerHead;
  std::vector<std::function<void()>> invokeOnBlackScreen;
  Ref<VPNpc> MechZodida;
  Ref<VPNpc> MechRezovudov;
  Ref<VPNpc> MechZozivo;
  bool _playerHeadsetOn = false;
  bool _zozivoCrawling = false;
  DialogueInstancePtr _zozivoVentDGInstance;
  BeatInstancePtr _currentRoomCBInstance;
  RoutineHandle currentRoomRoutine;
  bool hasPlayedBeforeConferenceRoom = false;
  bool tickStandByHurryups = false;
  HurryUpInstancePtr HUInstStandby;
  int numWallHits = 0;
  bool doneQuietDownSequence = false;
  bool canQuietDown = true;
  bool wrenchExists = true;
  RoutineHandle _WYSIWYGWrenchRoutine;
  bool guardRoutineEverStarted = false;
  RoutineHandle DebugRoomSequence;
  BeatInstancePtr currentDebugCBInstance;
  DialogueInstancePtr currentDebugDGInstance;
};
VP_ENUM(BoardPrisonZozivoSequence::CurrentSequence, PrisonCell, BreakRoom, ConferenceRoom,
        InterrogationRoom);

}  // namespace vp
