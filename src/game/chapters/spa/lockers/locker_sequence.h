#pragma once

#include <vector>

#include "game/dialogue/dialogue_fwd.h"
#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class EnemyEncounterGroup;
class ForceField;
class LockerBehaviour;
class LockerLarvaeSpawner;
class MechCollisionTrigger;
class ShopVacTool;
class VPBarkContainer;
class SpaSaveProgressor;
class VPConversationBeatData;
class VPDialogueData;
class VPHurryUpDialogueUnit;
class VPNpc;

/// Two locker rooms whose exits are barred by force fields until their larvae are beaten, with
/// Rezovudov's ASMR voice and Daverud reacting to the first larva locker and the first empty one.
/// The Derud errand ends it.
class LockerSequence final : public VPSequenceBigCoroutine {
 public:
  Ref<VPScriptedSequence> ExecuteSequenceStart() override;
  void MarkFinished() override;
  void CleanUpSequence() override;

  void PlayerEnteredRoom2() { isInRoom2 = true; }
  void LarvaeInRoom1Defeated();
  void LarvaeInRoom2Defeated();
  void OpenedLarvaeLocker();
  void OpenedNonLarvaeLocker();
  void LeaveLockers() { MarkFinished(); }

  int GetLarvaeLockersOpened() const { return larvaeLockersOpened; }
  int GetNormalLockersOpened() const { return normalLockersOpened; }

 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(LockerSequence);

  Routine OpenForcefield(Ref<ForceField> field, float secs);
  Routine C_LarvaeLockerReaction();
  void AttachBarks();
  void DetachBarks();
  Ref<ForceField> Field(size_t index) const;
  static void Silence(const Ref<VPNpc>& speaker);

  float lockerRoom1Time = 70.0f;  // seconds
  float lockerRoom2Time = 90.0f;  // seconds
  Ref<VPConversationBeatData> cb_HSWW_LockerRoom_1;
  Ref<VPConversationBeatData> cb_HSWW_LockerRoom_2;
  Ref<MechCollisionTrigger> locker2;
  Ref<VPDialogueData> dg_Zrv_OpenLarvaeLocker;
  Ref<VPDialogueData> dg_prp_OpenLarvaeLocker;
  Ref<VPDialogueData> DG_ZeravadezReactNonLarvaeLocker;
  /// Kept for content that names them; the reactions above are what plays.
  Ref<VPBarkContainer> bc_OpenedLarvaeLocker;
  Ref<VPBarkContainer> bc_OpenedNonLarvaeLocker;
  std::vector<Ref<LockerBehaviour>> NonLarvaeLockers;
  std::vector<Ref<LockerBehaviour>> LarvaeLockers;
  Ref<SceneObject> lockerRoom1;
  Ref<SceneObject> lockerRoom2;
  std::vector<Ref<ForceField>> forceFields;
  Ref<SpaSaveProgressor> spaSave;

  std::vector<Ref<EnemyEncounterGroup>> larvaeEncounterGroups_Room1;
  std::vector<Ref<EnemyEncounterGroup>> larvaeEncounterGroups_Room2;
  int larvaeEncountersRoom1 = 0;
  int larvaeEncountersRoom2 = 0;
  std::vector<Ref<LockerLarvaeSpawner>> lockerRooom1LarvaesSpanwers;
  std::vector<Ref<LockerLarvaeSpawner>> lockerRooom2LarvaesSpanwers;
  Ref<VPNpc> RezovudovASMR;
  BeatInstancePtr LockerRoomCB;
  bool isInRoom2 = false;
  int larvaeLockersOpened = 0;
  int normalLockersOpened = 0;
  RoutineHandle larvaeLockerRoutine;
};

/// The vacuum lesson: Daverud nags while the vacuum is off, until the bag holds six objects.
class VacuumLockerSequence final : public VPSequenceBigCoroutine {
 public:
  static constexpr size_t k_bagObjectsToFinish = 6;

  void CompleteSequence() { vacSequenceComplete = true; }
  bool IsComplete() const { return vacSequenceComplete; }
  /// Bag arrivals counted this play, the sixth not included.
  int GetObjectsVacuumed() const { return objectsVacuumed; }

 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(VacuumLockerSequence);

  static Ref<VPNpc> daverud();
  static Ref<ShopVacTool> vac();

  Ref<VPHurryUpDialogueUnit> vacuumHurryUp;
  HurryUpInstancePtr vacuumHurryInstance;
  bool vacSequenceComplete = false;
  int objectsVacuumed = 0;
};

}  // namespace vp
