#pragma once

#include <vector>

#include "game/core/math/vp_transform.h"
#include "game/dialogue/dialogue_fwd.h"
#include "game/npc/body/vp_npc.h"
#include "game/npc/locomotion/npc_locomotion.h"
#include "game/shell/scenes/resettable.h"

namespace vp {

class Animator;
class MechCollisionTrigger;
class RigidBody;
class TransformTargetRocket;
class VPConversationBeatData;
class VPScriptedSequence;

/// Vovo's body: she walks, blocks the mech's way, hides, and charges into the mech.
class VPFernNPC final : public VPNpc, public IResettable {
 public:
  enum class FernState { Idle, Moving, Blocking, Hiding };

  void SetState(FernState state);
  FernState GetState() const { return movementTypeState; }
  void SetShocked();
  /// Empty while a charge runs. A charge waits until the mech is in reach, however long.
  RoutineHandle TryChargeAtPlayer();
  bool IsCharging() const { return chargingAtPlayer; }
  Ref<TransformTargetRocket> GetRocket() const;
  Ref<RigidBody> GetBody() const { return rb; }

  bool ResetIgnoresCheckpoints() const override { return false; }
  /// Back where she woke, with no charge under way.
  void DoReset() override;

 protected:
  void WhenWoken() override;

 private:
  VP_DESCRIBED(VPFernNPC);

  static constexpr float k_chargeSpeed = 50.0f;  // metres a second given to the mech
  static constexpr float k_chargeMass = 35.0f;

  Routine C_Charge();

  FernState movementTypeState = FernState::Idle;
  Ref<Animator> animator;
  Ref<RigidBody> rb;
  Ref<MechCollisionTrigger> hitMechTrigger;
  Ref<MechCollisionTrigger> hideMechTrigger;
  bool onSpline = false;
  VPTransform startPos;
  VPTransform startMeshPivotPos;
  VPTransform startFollowerPos;
  bool chargingAtPlayer = false;
  RoutineHandle chargeRoutine;

  friend class FernManager;
};
VP_ENUM(VPFernNPC::FernState, Idle, Moving, Blocking, Hiding);

/// Keeps Vovo upright whatever her walk does to her pivot.
class FernLocomotion final : public NpcLocomotion {
 protected:
  void UpdateLocomotion() override;

 private:
  VP_DESCRIBED(FernLocomotion);
};

/// Runs Vovo's encounters: the first meeting, running off to hide, charging when found, and the
/// hand-over to her last stand.
class FernManager final : public Component, public IResettable {
 public:
  void TryStartFirstEncounter();
  void SkipFirstEncounter() { hasDoneFirstEncounter = true; }
  void RunAndHide();
  void NowHidding(bool success);
  void ChargePlayer();
  void StartFernsLastStand();
  /// A stop line at most every `k_barkInterval`.
  void TickBarks();
  void TryStartGenericEncounter(int /*index*/) {}
  void OnReachPlayerBlockGeneriEncounterc(bool /*success*/) {}
  bool PlayerInsideGenericEncounterRange() const { return false; }
  DgActionSubscriptionGroup& GetDgSubscriptions() { return dgSubscriptions; }

  bool ResetIgnoresCheckpoints() const override { return false; }
  void DoReset() override;

 private:
  VP_DESCRIBED(FernManager);

  static constexpr float k_startGrace = 0.5f;        // pause-friendly seconds after the start
  static constexpr float k_barkInterval = 5.0f;      // seconds
  static constexpr float k_blockPause = 0.5f;        // seconds
  static constexpr float k_reblockDistance = 10.0f;  // metres

  void WhenEnabled() override;
  void WhenDisabled() override;
  void WhenStarted() override;
  Routine C_FirstEncounter();
  Routine C_HidingWatch();
  Routine C_LastStand();
  void BlockNearMech();

  Ref<VPFernNPC> fern;
  std::vector<Ref<VPDialogueData>> genericStopBarks;
  int barkIndex = 0;
  float timeLastBark = -1000.0f;
  std::vector<Ref<MechCollisionTrigger>> firstConvoRegions;
  Ref<VPConversationBeatData> firstMeetingConvo;
  BeatInstancePtr blockConvo;
  std::vector<Ref<Transform>> firstEncounterStartPoints;
  std::vector<Ref<Transform>> firstEncounterBlockPositions;
  std::vector<Ref<Transform>> hideSpots;
  Ref<VPBarkContainer> hidingBarks;
  BarkInstancePtr hidingBarkInstance;
  Ref<VPScriptedSequence> fernsLastStand;
  bool hasDoneFirstEncounter = false;
  DgActionSubscriptionGroup dgSubscriptions;
  float timeStarted = Math::kInfinity;  // until it starts, too soon for a meeting
  bool isRoroBotheringHidingFern = false;
  RoutineHandle playerCharge;
  RoutineHandle firstEncounterRoutine;
  RoutineHandle hidingWatchRoutine;
  RoutineHandle lastStandRoutine;
  bool playingLastStand = false;
};

}  // namespace vp
