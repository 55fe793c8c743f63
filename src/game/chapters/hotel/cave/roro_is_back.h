#pragma once

#include <functional>
#include <vector>

#include "game/dialogue/dialogue_fwd.h"
#include "game/shell/restrictions/vp_restrictable_ability.h"
#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class AcolyteController;
class AcolyteGroupController;
class AcolyteGroupDrumController;
class Animator;
class Collider;
class DaverudNpc;
class DebugTransformVisualizer;
class FannyController;
class HeadAcolyteNPC;
class IceCreamAcolyteLocomotion;
class LoadMilestoneAction;
class RestrictionController;
class RigidBody;
class SpotLightLookAt;
class TimelinePlayer;
class VPAudioEvent;
class VPCustomDialogueActionHandle;
class VPMusicEvent;
class VPNpc;

/// Bursts the rigid bodies around it apart.
class BasicPhyisicsExplosion final : public Component {
 public:
  static constexpr float kUpwardsModifier = 3.0f;

  void ExplodeNow();

  Ref<DebugTransformVisualizer> debugSphere;
  float radius = 0.0f;  // metres
  float power = 10.0f;

 private:
  VP_DESCRIBED(BasicPhyisicsExplosion);

  void WhenStarted() override;
  void EveryFrame() override;
};

/// A broken piece that drops away, spinning, at the sacrifice.
class BrokenPieceDropsSacrifice final : public Component {
 public:
  static constexpr float kSpinTorque = 20.0f;
  static constexpr float kLifeSeconds = 8.0f;

  void DropNow();
  bool IsSpinning() const { return startSpining; }

  Ref<VPAudioEvent> crackSound;
  std::vector<Ref<Collider>> blockers;

 private:
  VP_DESCRIBED(BrokenPieceDropsSacrifice);

  void WhenStarted() override;
  void EveryFrame() override;
  void EveryPhysicsStep() override;
  Routine C_DisableLater();

  Ref<RigidBody> rb;
  std::vector<Ref<Collider>> cols;
  bool startSpining = false;
};

/// The king of the phoenix speaks when Derud is ejected.
class DerudEjectionSequence final : public VPSequenceBigCoroutine {
 public:
  Ref<VPConversationBeatData> kingOfThePhoenix;

 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(DerudEjectionSequence);
};

/// The return to the phoenix cave with Derud: the acolytes greet the mech as their Roro, the head
/// acolyte flies over them, Derud is ejected, the acolytes dance, the head acolyte flies to the
/// sacrifice and hands Zodida's fanny pack over. Then the mech has a while to look around before
/// the next milestone loads. It starts itself, and most of it is driven by the conversations'
/// actions.
class RoroIsBackSequence final : public VPSequenceBigCoroutine {
 public:
  static const VPCustomDialogueActionHandle cda_AllAcolytesGreet;
  static const VPCustomDialogueActionHandle cda_HeadFliesOver;
  static const VPCustomDialogueActionHandle cda_HeadLooksAtLight;
  static const VPCustomDialogueActionHandle cda_DoiEjection;
  static const VPCustomDialogueActionHandle cda_AllAcolytesDance;
  static const VPCustomDialogueActionHandle cda_HeadFliesToSacrifice;
  static const VPCustomDialogueActionHandle cda_GiveFanny;
  static const VPCustomDialogueActionHandle cda_DoiSacrifice;
  static const VPCustomDialogueActionHandle cda_SequenceCompleted;

  /// Where the ejection timeline loops back to until the sacrifice is ready, and its endless tail.
  static constexpr double kSacrificeLoopTime = 3.56;
  static constexpr double kNeverEndingLoopTime = 25.43;
  /// Seconds after the last conversation before the next milestone loads.
  static constexpr float kLeaveSeconds = 90.0f;
  /// Seconds after the last conversation before the let's-go nagging begins.
  static constexpr float kLetsGoAfter = 15.0f;

  void CleanUpSequence() override;

  // Bound from the scene and the ejection timeline's signals.
  void CheckReadyToSacrifice();
  void NeverEndingLoop();
  void DoiBreaksNow(int which);
  void AllAcolytesReadyToDance();
  RoutineHandle WaitSecond(std::function<void(bool)> callback, float time);

  // The conversations' actions.
  void AllAcolytesGreet();
  void HeadFliesOver();
  void TellRoroToMoveToGiveDoi();
  void StartEjectionDoi();
  void TheDanceStarts();
  void TheSacrificeHeadFlies();
  void GiveFannyNow();
  void ReadyForSacrifice();
  void SequenceCompleted() { sequenceCompleted = true; }
  /// Bound to the way out: a mech that has walked out goes on to Zodida once the pack is aboard,
  /// without waiting out the leave timer.
  void MechWalkedOut() { hasWalkedOut = true; }

  bool HasLeft() const { return _hasLeft; }
  bool IsReadyToSacrifice() const { return _isReadyToSacrifice; }
  int GetWhichWaypoint() const { return whichWaypoint; }
  Ref<DaverudNpc> GetDaverud() const { return daverud; }

  Ref<TimelinePlayer> director;
  Ref<VPConversationBeatData> nowWhatIsOurs;
  Ref<VPConversationBeatData> acolytesChanting;
  Ref<VPConversationBeatData> theSacrifice;
  std::vector<Ref<VPDialogueData>> kingOfPhoenix;
  std::vector<Ref<VPDialogueData>> moistureAcolytes;
  Ref<VPBarkContainer> bark_LetsGo;
  Ref<AcolyteGroupDrumController> acolteDrumsGroup;
  Ref<AcolyteGroupController> acolyteGroup;
  Ref<HeadAcolyteNPC> headAcolyte;
  Ref<AcolyteController> headAcolyteController;
  Ref<Animator> headAnimator;
  Ref<IceCreamAcolyteLocomotion> hedSplineLocomotion;
  Ref<VPNpc> doiNPC;
  Ref<VPNpc> vizaruNPC;
  Ref<Transform> doiHedDropDoi;
  Ref<Transform> firstDerudForLight;
  Ref<Transform> hookTrans;
  Ref<Transform> targetToStartFanny;
  Ref<SceneObject> sharttered_Doi;
  Ref<BasicPhyisicsExplosion> doiJar;
  Ref<SceneObject> dancingObj;
  Ref<vp::SpotLightLookAt> spotLight;
  Ref<FannyController> fannyController;
  Ref<SceneObject> hideFanny;
  Ref<RestrictionController> _controller;
  std::vector<VPRestrictableAbility> _abilities;
  Ref<LoadMilestoneAction> loadMilestone;

  // Kept for the scene's wiring; nothing here reads them.
  Ref<Transform> TalkingPostForHED;
  Ref<Transform> doiDropTransform;
  Ref<SceneObject> shatterDerud;
  Ref<VPMusicEvent> sacrificeMusic;
  Ref<VPMusicEvent> mainMusic;
  std::vector<Ref<Collider>> disableColsWhenReadyToExit;
  Ref<Transform> ogDoiParent;

 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(RoroIsBackSequence);

  void WhenStarted() override;
  void WhenDisabled() override;
  void CompletedFlyingSpline();
  void FlyHeadAcolyte(std::function<void()> atTheEnd);
  void PlayAllAtOnce(const std::vector<Ref<VPDialogueData>>& lines);
  void LookAtHeadAcolyte(const Ref<VPNpc>& npc);
  Routine C_Greeting();
  Routine C_EjectionTasks();
  Routine C_SwapForDancers();
  Routine C_WaitSecond(std::function<void(bool)> callback, float time);

  BeatInstancePtr notInTheMood;
  BarkInstancePtr bark_LetsGoInstance;
  int whichWaypoint = 0;
  bool _hasLeft = false;
  bool hasWalkedOut = false;  // through the way out
  bool _isReadyToSacrifice = false;
  bool sequenceCompleted = false;
  Ref<DaverudNpc> daverud;
};

}  // namespace vp
