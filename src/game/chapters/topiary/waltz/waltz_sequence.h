#pragma once

#include <vector>

#include "engine/base/enum.h"
#include "engine/math/vector.h"
#include "game/dialogue/dialogue_fwd.h"
#include "game/shell/restrictions/vp_restrictable_ability.h"
#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class Animator;
class CrabDoorController;
class MechCollisionTrigger;
class NPCWaypointPath;
class TopiaryMusicManager;
class VPAudioEvent;
class VPBushNPC;
class VPDialogueData;
class VPDialogueSource;
class WaltzBush;
class WaltzGateController;

/// The waltz in the gazebo. The mech steps onto the centre, a railing rises round it, Vuzi's
/// hologram speaks and the bushes dance; the player tears them apart while up to three spawn
/// larvae, and every 8 s another bush catches fire and shows the next sign of the bush code. On the
/// first visit Vuzi then appears behind the mech, escapes with a barrage and sets larvae on the
/// mech's interior; later visits end after 47 s or with every bush down, and need the crab door
/// to have been visited, and force.
class WaltzSequence final : public VPSequenceBigCoroutine, public IAbilityRestricter {
 public:
  enum class StartConfig { Snail = 0, Treehouse = 1, Backup = 2 };

  static constexpr float timePerBush = 14.0f;              ///< seconds, per earlier visit
  static constexpr float timeBetweenFlamingBushes = 8.0f;  ///< seconds
  /// Seconds of dance on a later visit before it may end.
  static constexpr float kReplayDuration = 47.0f;
  /// Seconds over which the railing rises and falls.
  static constexpr float kRailingSpeed = 0.5f;
  static constexpr int kMaxAttackers = 3;

  /// The hub restores it at load; the waltz adds one at each end.
  int numTimesVisited = 0;

  bool TryStartSequence(bool force = false) override;
  void TryStartForce() { TryStartSequence(true); }
  void MarkFinished() override;
  void AbortSequence() override;
  void CleanUpSequence() override;
  bool IsPermitted(VPRestrictableAbility ability) const override;

  /// The crab door's conversation was reached: replays are allowed from now on.
  void CheckedDoor() { hasCheckedCrabDoor = true; }
  /// Pause-friendly time of the last end, -1 before any.
  float TimeLastFinished() const { return timeLastFinished; }
  void LowerRailing();
  void SetPlantsConsumable(bool s);
  void StartDance();
  void AssignClosestAttackTarget(Ref<WaltzBush> bush);
  void SetBushFiredGoo() { bushFiredGoo = true; }

  bool IsReadyToEnd() const { return readyToEnd; }
  bool HasSeenFlamingBush() const { return hasSeenFlamingBush; }
  int GetFireBushIndex() const { return fireBushIndex; }
  int CountAttackingBushes() const { return static_cast<int>(attackingBushes.size()); }
  bool HasCheckedCrabDoor() const { return hasCheckedCrabDoor; }
  /// The conversation of the visit that plays now, or none.
  const BeatInstancePtr& GetConversation() const { return convoInstance; }

 private:
  VP_DESCRIBED(WaltzSequence);

  void WhenStarted() override;
  Routine SequenceBody() override;

  void Initialise();
  void DanceTick();
  void FireTick();
  bool IsBurningBushOnScreen() const;
  int CountDeadBushes() const;
  void EndWaltz();
  void RestoreInvasionSettings();
  void PopVuziProjectiles();
  Routine C_PlantReset(float offset);
  Routine C_MoveRailing(Vec3 from, Vec3 to, float speed, bool raising);
  Routine C_VuziEscape();
  Routine C_ComeIntoView();
  Routine C_LockdownBarks();

  Ref<VPScriptedSequence> securtiySequence;
  Ref<WaltzGateController> gateController;
  Ref<Animator> waltzAnimator;
  Ref<TopiaryMusicManager> musicManager;
  Ref<MechCollisionTrigger> centerTrigger;
  Ref<SceneObject> lockedDoorSequence;
  Ref<VPConversationBeatData> preFireConversation;
  Ref<VPConversationBeatData> postFireConversation;
  Ref<VPConversationBeatData> bushAttackConversation;
  Ref<VPConversationBeatData> interiorLarvaeConversation;
  Ref<VPConversationBeatData> secondVisitConversation;
  Ref<VPConversationBeatData> infiniteVisitConversation;
  Ref<VPBarkContainer> posessionBark;
  Ref<VPBarkContainer> infestationBark;
  Ref<VPBarkContainer> infestationIdleBarkcontainer;
  Ref<VPDialogueSource> hologramDialogueSource;
  Ref<VPDialogueData> hologramDialogue;
  Ref<SceneObject> hologramBushRoot;
  std::vector<Ref<WaltzBush>> fakeBushes;
  /// Set on fire in this order, which is the order of the bush code.
  std::vector<Ref<WaltzBush>> fireBushes;
  std::vector<Ref<Transform>> attackBushTargets;
  float timeBeforeBushAttack = 15.0f;  ///< seconds of dance before Vuzi escapes
  Ref<Transform> railing;
  float railingRaiseHeight = 1.0f;  ///< metres
  Ref<SceneObject> railingColliderRoot;
  Ref<VPAudioEvent> railingRiseSFX;
  Ref<NPCWaypointPath> exitPath;
  Ref<NPCWaypointPath> secondExitPath;
  Ref<VPDialogueData> sheGotAway;
  Ref<CrabDoorController> crabDoor;
  Ref<VPBushNPC> bush;
  Ref<VPAudioEvent> bushOnFire;

  /// Where the railing stood when the waltz began.
  Vec3 startRailingTransform;
  bool railingRaised = false;
  std::vector<Ref<WaltzBush>> attackingBushes;
  bool readyToEnd = false;
  bool restrictScrunchBud = false;
  bool canTakeDammage = true;
  bool hasSeenFlamingBush = true;
  bool hasCheckedCrabDoor = false;
  bool bushFiredGoo = false;
  float timeLastFinished = -1.0f;
  BeatInstancePtr convoInstance;
  BeatInstancePtr postFireInstance;
  BarkInstancePtr infestationBarkInstance;
  BarkInstancePtr infestationIdleBarkInstance;
  int fireBushIndex = 0;
  float flamingBushTimer = 0.0f;
  /// Pause-friendly time at which the last attacker joined; none yet in this waltz at first, so
  /// that the first one joins at once however early in the game's clock the waltz begins.
  float timeFlamingBushAdded = -Math::kInfinity;
  float multiplePlayTimer = 0.0f;
  int deadBushes = 0;
  RoutineHandle railingRoutine;
  RoutineHandle escapeRoutine;
};
VP_ENUM(WaltzSequence::StartConfig, Snail, Treehouse, Backup);

}  // namespace vp
