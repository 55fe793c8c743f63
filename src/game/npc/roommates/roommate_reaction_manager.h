#pragma once

#include <array>
#include <functional>
#include <limits>
#include <vector>

#include "engine/scene/transform.h"
#include "game/core/components/contacts/object_trigger.h"
#include "game/core/math/min_max_range.h"
#include "game/dialogue/dialogue_fwd.h"
#include "game/npc/npc_emotion.h"

namespace vp {

class BaseNpcLocomotion;
class IGrabber;
class NpcEmotionManager;
class RoommateBrain;
class VPNpc;
class VPRoom;
class VPSpatialTarget;

/// How one roommate answers what happens around it: with a look, an emotion and sometimes a bark.
/// Story code chooses, for each stimulus, between no answer, the default one and its own.
class RoommateReactionManager final : public Component {
 public:
  enum class Stimulus {
    PlayerHandTouch,
    TouchedWithObject,
    PlayerGrabObject,
    PlayerThrowObject,
    PlayerBumpInto,
    ExteriorCombatEvent,
    COUNT,
  };
  enum class CombatEvent {
    HitByLarvae,
    KillLarvae,
    HitByDrone,
    KillDrone,
    HitByTurret,
    KillTurret
  };
  enum class OverrideMode { Disabled, DefaultBehavior, DefaultNonverbal, Overridden };
  using ImpactType = ObjectTrigger::ImpactType;

  using PlayerTouchReaction =
      std::function<void(RoommateReactionManager&, IGrabber& hand, bool isPunch)>;
  using TouchedWithObjectReaction =
      std::function<void(RoommateReactionManager&, VPObject&, ImpactType)>;
  using PlayerGrabObjectReaction =
      std::function<void(RoommateReactionManager&, IGrabber&, VPObject&)>;
  using PlayerThrowObjectReaction = PlayerGrabObjectReaction;
  /// Answers whether it took the event.
  using ExteriorCombatReaction =
      std::function<bool(RoommateReactionManager&, CombatEvent, const VPSpatialTarget&)>;

  /// Also puts every stimulus to `DefaultBehavior`.
  void InitializeFromRoommate(Ref<RoommateBrain> roommate);
  Ref<RoommateBrain> GetOwner() const { return owner; }

  /// `Overridden` is refused with an error: use the operations below.
  void SetDefaultReactionEnabled(Stimulus stimulus, OverrideMode setting);
  void SetAllDefaultReactionsEnabled(OverrideMode setting);
  OverrideMode GetOverrideMode(Stimulus stimulus) const;
  void OverridePlayerTouchReaction(PlayerTouchReaction reaction);
  void OverrideTouchedWithObjectReaction(TouchedWithObjectReaction reaction);
  void OverridePlayerGrabObjectReaction(PlayerGrabObjectReaction reaction);
  void OverridePlayerThrowObjectReaction(PlayerThrowObjectReaction reaction);
  void OverrideCombatEventReaction(ExteriorCombatReaction reaction);

  // An override may call these to add the usual look and emotion to a bark of its own.
  void ExecuteDefaultPlayerTouchReaction(IGrabber& hand, bool isPunch, bool playBarks);
  void ExecuteDefaultTouchedByObjectReaction(VPObject& pObject, ImpactType impactType,
                                             bool playBarks);
  void ExecuteDefaultGrabReaction(IGrabber& grabber, VPObject& grabbedObject);
  void ExecuteDefaultThrowReaction(IGrabber& grabber, VPObject& grabbedObject);

  /// True when this roommate took the event, so that no other is asked.
  bool TryPerceiveExteriorCombatEvent(CombatEvent eventType, const VPSpatialTarget& eventLocation);
  /// Also while the bark waits for its turn.
  bool IsPlayingBark() const;

  // Where it looks: roommate_reaction_manager_looks.cpp.
  /// `room` is the speaker's.
  void NoticeAnyNpcSpeak(const DialogueInstancePtr& dialogue, Ref<VPRoom> room);
  Vec3 GetLookerOrigin() const { return eyeTrans->GetPosition(); }
  /// Anywhere in front of the eye.
  bool IsObjectInFov(Vec3 objectPosition) const;

 private:
  VP_DESCRIBED(RoommateReactionManager);

  void WhenEnabled() override;
  void EveryFrame() override;
  void WhenDisabled() override;

  void PerceiveVPObjectCollision(VPObject& obj, ImpactType impactType);
  void PerceiveNonVPObjectCollision(ObjectTrigger& reporter, const Collision& collision,
                                    ImpactType collisionType);
  void PerceiveDataHandGrab(IGrabber& grabber, Ref<VPObject> grabbedObject);
  void PerceiveDataHandThrow(IGrabber& grabber, Ref<VPObject> grabbedObject);
  Ref<IGrabber> GetPlayerHandFromCollider(Ref<Collider> collider, bool& isPunch) const;
  bool CanSeeHand(const IGrabber& hand) const;
  void ReactToHand(IGrabber& hand, bool isPunch);
  void ExecuteDefaultPlayerBumpsIntoReaction(bool playBarks);
  bool TryCommentOnCombat(CombatEvent eventType, const VPSpatialTarget& eventLocation);
  void Bark(Ref<VPBarkContainer> barks);

  void HandleAttackedByPlayer(bool isWithExtinguisher);
  /// Answers how many attacks have followed one another closely, this one included.
  int RecordAttack();
  Ref<VPBarkContainer> ChooseAttackedBark(bool isWithExtinguisher) const;
  Routine C_GoToYourRoomTeleport(InterruptDataPtr data);

  void SetLookTarget(const VPSpatialTarget& target, bool isFleeting, float fleetingTimer);
  void OnNewLookTarget(const VPSpatialTarget& newTarget, bool isFleeting, bool isSilent);
  Ref<VPRoom> FindOwnRoom() const;
  void LookAtListener(const VPDialoguePlaybackInstance& ownLine);
  void TickIdleLooks();
  void StartNewIdleLook();
  /// A point a little above one of the player's hands, which follows it.
  VPSpatialTarget GetIdlePlayerHandTarget();
  Vec3 GetIdleLookSphereCenter() const;
  Ref<VPObject> FindRandomVPObjectInFrontOfMe();

  /// One for all roommates.
  static inline RoutineHandle teleportPlayerToRoomCoroutine;

  std::vector<Ref<ObjectTrigger>> collisionListeners;
  Ref<Transform> eyeTrans;
  Ref<VPBarkContainer> bc_Attacked;
  Ref<VPBarkContainer> bc_WarnTeleportToRoom;
  Ref<VPBarkContainer> bc_TeleportToRoom;
  Ref<VPBarkContainer> bc_WalkedIntoByDrip;
  Ref<VPBarkContainer> bc_AttackedDuringLarvaeInvasion;  // optional
  Ref<VPBarkContainer> bc_AttackedWithFireExtinguisher;  // optional
  std::vector<Ref<VPBarkContainer>> bc_CombatBarks;      // by `CombatEvent`
  Ref<VPBarkContainer> bc_GooBark;                       // optional
  float punchVelocityFilter = 2.0f;                      // metres a second, of the controller
  float grabReactDistThreshold = 3.0f;                   // from the eye to the hand
  float grabLookReactionDuration = 2.0f;                 // seconds; of a throw too
  float throwReactVelThreshold = 3.0f;                   // metres a second, of the object
  NpcEmotion grabLookReactEmotion = NpcEmotion::Thoughtful;
  NpcEmotion throwLookReactEmotion = NpcEmotion::Surprised;
  MinMaxRange idleLookAtIntervalRange{4.0f, 8.0f};  // seconds on the player before a glance away
  MinMaxRange idleLookAtDuration{2.0f, 4.0f};
  float idleVPObjectSweepRadius = 3.0f;  // also how far ahead the sphere lies

  float lookingAtPlayerTimer = 0.0f;
  float nextIdleLookAtInterval = 0.0f;
  InterruptDataPtr activeBark;

  // All disabled until the brain has started.
  std::array<OverrideMode, static_cast<int>(Stimulus::COUNT)> overrideSettings{};
  PlayerTouchReaction playerTouchOverride;
  TouchedWithObjectReaction touchedWithObjectOverride;
  PlayerGrabObjectReaction playerGrabObjectOverride;
  PlayerThrowObjectReaction playerThrowObjectOverride;
  ExteriorCombatReaction exteriorCombatEventOverride;

  Ref<RoommateBrain> owner;
  Ref<VPNpc> npc;
  Ref<NpcEmotionManager> emotionManager;
  Ref<BaseNpcLocomotion> locomotion;

  std::array<Ref<Collider>, 32> sweepAlloc;
  Vec3 idleHandOffset;  // of the glance at a hand: drawn anew for each
  bool currentlySettingTargetFlag = false;
  // In pause-friendly seconds.
  float lastManualChoreographyLookDirSetTs = -std::numeric_limits<float>::infinity();
  std::array<float, 20> lastAttackTimestamps{};  // a ring
  int lastAttackIdx = 0;
};
VP_ENUM(RoommateReactionManager::Stimulus, PlayerHandTouch, TouchedWithObject, PlayerGrabObject,
        PlayerThrowObject, PlayerBumpInto, ExteriorCombatEvent, COUNT);
VP_ENUM(RoommateReactionManager::CombatEvent, HitByLarvae, KillLarvae, HitByDrone, KillDrone,
        HitByTurret, KillTurret);
VP_ENUM(RoommateReactionManager::OverrideMode, Disabled, DefaultBehavior, DefaultNonverbal,
        Overridden);

}  // namespace vp
