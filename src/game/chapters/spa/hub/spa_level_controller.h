#pragma once

#include "engine/scene/component.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/shell/save/records/spa_save_data.h"

namespace vp {

class DerudSpaBrain;
class SpaSaveManager;
class SteamRoomSequences;
class VPDialogueSource;
class VPNpc;
class VPObject;
class VPSceneRoot;
class VPSpawnPoint;

/// The hub of the spa scene: the chapter's checkpoint, which only moves forward and is saved at
/// once, the spawn point chosen from it at load, and the references and events that the spa's
/// sequences share. Reached through `i`.
class SpaLevelController final : public Component {
 public:
  /// The checkpoint, as the record stores it.
  using Sequence = SpaSaveData::Sequence;
  using DialogueDelegate = Event<>;
  using LarvaeSpawned = Event<>;

  static inline Ref<SpaLevelController> i;

  /// Daverud, looked up when the hub initialises; null when he is not in the scenes.
  Ref<VPNpc> daverud;
  /// The voice of the ASMR rooms, kept at the mech's root.
  Ref<VPNpc> rezovudovASMR;

  // Raised by the ice-cream props: a scoop grabbed, one that fell off a cone, one stacked on a
  // cone, a cone grabbed. Nothing raises `OnScoopMelt`.
  DialogueDelegate OnGrabScoop;
  DialogueDelegate OnDropScoop;
  DialogueDelegate OnStackScoop;
  DialogueDelegate OnGrabCone;
  DialogueDelegate OnScoopMelt;
  /// Raised by a locker's larva spawner as its larvae come out, and once they are all defeated.
  LarvaeSpawned OnLarvaeSpawn;
  LarvaeSpawned OnLarvaeDie;

  /// The voices the spa's sequences speak through; null while the hub or the speaker is absent.
  static Ref<VPDialogueSource> DaverudSource();
  static Ref<VPDialogueSource> RezovudovASMRSource();

  /// The checkpoint of the current record; `asmr` when there is none.
  Sequence CurrentSaveDataSequence() const;
  /// The spawn point of the checkpoint that the scene was loaded with.
  Ref<VPSpawnPoint> CurrentSpawnPoint() const;
  /// Where the steam room's song sends the player back to.
  Ref<VPSpawnPoint> PostASMRSpawnPoint() const { return _steamroomSpawnPoint; }
  bool HotYogaMainSequenceCompleted() const;
  bool GetSteamHitMech() const { return steamHitMech; }
  bool IsInitialized() const { return initialized; }

  /// Moves the checkpoint forward and writes the file at once; an earlier one is refused with a
  /// warning, the same one does nothing.
  void SetNewActiveSequence(Sequence newSequence);
  /// Stores the flag and writes the file at once, also when it does not change.
  void SetHotYogaMainSequenceCompleted(bool isCompleted);
  /// Applies a restored record to the scene: triggers, Derud's stage and the default spawn.
  void LoadFromSave(const SpaSaveData& spaData);

  void SteamHitMech() { steamHitMech = true; }
  // Subscribed to the shop-vac; the spa has nothing to do with either.
  void VacuumedObject(VPObject& /*obj*/) {}
  void RegurgitatedObject(VPObject& /*obj*/) {}
  void OnResetStart();
  void OnReset();

 private:
  VP_DESCRIBED(SpaLevelController);

  void WhenWoken() override { i = this; }
  void WhenEnabled() override;
  void EveryFrame() override;
  void WhenDisabled() override;
  void WhenDestroyed() override;

  /// Once, on the first frame on which the steam service and the shop-vac are there.
  void Initialize();
  std::shared_ptr<SpaSaveData> Record() const;
  Ref<VPSpawnPoint> SpawnPointFor(Sequence sequence) const;

  Ref<SpaSaveManager> saveManager;
  Ref<VPBarkContainer> dieBarks;
  Ref<VPBarkContainer> respawnBarks;
  Ref<DerudSpaBrain> _derudSpaBrain;

  Ref<VPSpawnPoint> _asmrSpawnPoint;
  Ref<VPSpawnPoint> _steamroomSpawnPoint;
  Ref<VPSpawnPoint> _lockersSpawnPoint;
  Ref<VPSpawnPoint> _derudSpawnPoint;
  Ref<VPSpawnPoint> _scrunchSpawnPoint;
  Ref<VPSpawnPoint> _climbingSpawnPoint;
  Ref<VPSpawnPoint> _yogaSpawnPoint;
  Ref<VPSpawnPoint> _meditationSpawnPoint;
  Ref<VPSpawnPoint> _stadiumSpawnPoint;
  Ref<VPSpawnPoint> _batteryHallwaySpawnPoint;
  Ref<VPSpawnPoint> _bossSpawnPoint;
  Ref<VPSpawnPoint> _uploadSpawnPoint;

  Ref<SceneObject> _steamroomASMRTriggerRoot;
  Ref<SceneObject> _bossFightTrigger;
  Ref<SceneObject> _uploadTrigger;
  Ref<SceneObject> fightSequenceTriggers;
  Ref<SceneObject> escapeSequenceTrigger;
  Ref<SteamRoomSequences> steamroomStartSequence;

  BarkInstancePtr dieBarkInstance;
  BarkInstancePtr respawnBarkInstance;
  /// The scene root whose resets play the barks.
  Ref<VPSceneRoot> resetRoot;
  Sequence _sequence = Sequence::asmr;
  bool initialized = false;
  bool steamHitMech = false;
};

}  // namespace vp
