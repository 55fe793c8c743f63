/*
 * Turns what happens to and around one roommate into looks, faces and barks. Collision relays and
 * the player's hand events arrive at the Perceive methods, which filter them and then look up the
 * mode for that stimulus: a default reaction, a stored override, or nothing. Attacks are counted
 * across calls, and a long enough streak ends in a coroutine that moves the player to another
 * place. Combat outside comes in through one call whose result tells whether the event was used
 * up. InitializeFromRoommate has to run first, since the reactions use the owner, emotions and
 * locomotion that it stores.
 */
#include "game/npc/roommates/roommate_reaction_manager.h"

#include <array>
#include "game/enemies/larvae/invasion/larvae_invasion_manager.h"
#include "game/enemies/larvae/manager/larvae_manager.h"

#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/enemies/larvae/manager/larvae_killing_implement_behavior.h"
#include "game/mech/data_body/data_body_locomotion.h"
#include "game/mech/fire/fire_extinguisher.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/interior/mech_prop_manager.h"
#include "game/mech/player/vp_player.h"
#include "game/npc/attention/npc_attention_controller.h"
#include "game/npc/body/vp_npc.h"
#include "game/npc/emotions/npc_emotion_manager.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/npc/roommates/fidgets/fidget_sockets.h"
#include "game/npc/roommates/fidgets/fidget_tasks.h"
#include "game/npc/roommates/roommate_brain.h"
#include "game/npc/roommates/roommate_coordinator.h"
#include "game/objects/hands/mind_hand_tool.h"
#include "game/objects/object/vp_object.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/menus/transitions/transition_controller.h"
#include "game/shell/time/vp_time_info.h"
#include "game/tools/shop_vac/shop_vac_tool.h"

namespace vp {
namespace {

using Self = RoommateReactionManager;
using Mode = Self::OverrideMode;

// In seconds.
constexpr float kBlamePlayerAfterRelease = 1.5f;
constexpr float kAngerDuration = 1.5f;
constexpr float kSurpriseDuration = 1.0f;
constexpr float kBumpLookDuration = 4.0f;
constexpr float kCombatLookDuration = 3.0f;

/// Of the stick: a slower walk into a roommate is no bump.
constexpr float kBumpInput = 0.4f;

// Between one attack and the next, not over the whole streak: attacks at 0, 9, 18 and 27 seconds
// count as four in a row.
constexpr float kMaxSecondsBetweenAttacks = 10.0f;
constexpr int kAttacksUntilWarning = 4;
/// The share of the last bark that is heard before the view fades.
constexpr float kBarkShareBeforeTeleport = 0.85f;
constexpr float kGlareAfterBark = 2.0f;
constexpr float kTeleportFadeDuration = 0.1f;
constexpr float kTeleportFadeHold = 0.03f;

// What a roommate sees of a fight, from the mech's eye.
constexpr float kCombatViewAngle = 85.0f;
constexpr float kCombatViewDistance = 65.0f;
constexpr float kGooBarkChance = 0.2f;
constexpr float kLongCombatSilenceChance = 0.8f;
constexpr MinMaxRange kLongCombatSilence{18.0f, 40.0f};
constexpr MinMaxRange kShortCombatSilence{3.0f, 6.0f};

// Both default modes look and make faces; callers pass DefaultBehavior on separately as the
// permission to bark.
bool IsDefault(Mode mode) {
  return mode == Mode::DefaultBehavior || mode == Mode::DefaultNonverbal;
}

/// Calls a copy, since an override may replace itself.
template <class Reaction, class... Args>
void CallOverride(Mode mode, const Reaction& reaction, Args&... args) {
  // With an empty function nothing happens at all, because Overridden has already ruled out the
  // default.
  if (mode == Mode::Overridden && reaction) Reaction{reaction}(args...);
}

bool IsExtinguisher(VPObject& object) {
  const Ref<FireExtinguisher> extinguisher = VPGlobals::GetMech()->propManager->fireExtinguisher;
  return extinguisher && extinguisher->extinguisherObject == &object;
}

}  // namespace

VP_DESCRIBE(RoommateReactionManager, Component) {
  VP_FIELDS(collisionListeners, eyeTrans, bc_Attacked, bc_WarnTeleportToRoom, bc_TeleportToRoom,
            bc_WalkedIntoByDrip, bc_AttackedDuringLarvaeInvasion, bc_AttackedWithFireExtinguisher,
            bc_CombatBarks, bc_GooBark);
  VP_FIELDS(punchVelocityFilter, grabReactDistThreshold, grabLookReactionDuration,
            throwReactVelThreshold, grabLookReactEmotion, throwLookReactEmotion,
            idleLookAtIntervalRange, idleLookAtDuration, idleVPObjectSweepRadius);
  VP_OPERATIONS(SetDefaultReactionEnabled, SetAllDefaultReactionsEnabled);
}

// Puts every stimulus back to DefaultBehavior, so overrides set before this call no longer run.
void RoommateReactionManager::InitializeFromRoommate(Ref<RoommateBrain> roommate) {
  owner = roommate;
  // The brain's player keeps an instance of each container that this barks, from its first bark.
  const std::array singleBarks{
      bc_Attacked,         bc_WarnTeleportToRoom,           bc_TeleportToRoom,
      bc_WalkedIntoByDrip, bc_AttackedDuringLarvaeInvasion, bc_AttackedWithFireExtinguisher,
      bc_GooBark};
  owner->barkPlayer.Reserve(singleBarks.size() + bc_CombatBarks.size());
  npc = roommate->npc;
  emotionManager = npc->emotionManager;
  locomotion = npc->locomotion;
  nextIdleLookAtInterval = idleLookAtIntervalRange.RandomInRange();
  SetAllDefaultReactionsEnabled(Mode::DefaultBehavior);
  // Infinitely long ago, so the first attack has an infinite gap behind it and starts a streak of
  // one.
  lastAttackTimestamps.fill(-std::numeric_limits<float>::infinity());
  locomotion->GetLookAt()->onNewTarget.Add(*this, &Self::OnNewLookTarget);
}

void RoommateReactionManager::WhenEnabled() {
  for (Ref<ObjectTrigger> relay : collisionListeners) {
    relay->OnVPObjectCollision.Add(*this, &Self::PerceiveVPObjectCollision);
    relay->OnAnyCollision.Add(*this, &Self::PerceiveNonVPObjectCollision);
  }
  VPPlayer& player = *VPGlobals::GetPlayer();
  player.OnAnyDataHandGrab.Add(*this, &Self::PerceiveDataHandGrab);
  player.OnAnyDataHandRelease.Add(*this, &Self::PerceiveDataHandThrow);
}

// Undoes WhenEnabled, so that enabling again does not subscribe twice. A relay or the player may
// already be gone by then, hence the null checks.
void RoommateReactionManager::WhenDisabled() {
  for (Ref<ObjectTrigger> relay : collisionListeners) {
    if (!relay) continue;
    relay->OnVPObjectCollision.RemoveAll(*this);
    relay->OnAnyCollision.RemoveAll(*this);
  }
  if (const Ref<VPPlayer> player = VPGlobals::GetPlayer()) {
    player->OnAnyDataHandGrab.RemoveAll(*this);
    player->OnAnyDataHandRelease.RemoveAll(*this);
  }
}

void RoommateReactionManager::EveryFrame() {
  if (owner) TickIdleLooks();
}

Mode RoommateReactionManager::GetOverrideMode(Stimulus stimulus) const {
  return overrideSettings.at(ToInt(stimulus));
}

// Refuses Overridden, because that mode needs a function and this call brings none; the Override
// methods set both together. Going back to another mode leaves the stored function in place, but
// CallOverride ignores it.
void RoommateReactionManager::SetDefaultReactionEnabled(Stimulus stimulus, OverrideMode setting) {
  if (setting == Mode::Overridden) {
    Log::Error(
        "Warning: to override a reaction on {0} for stimulus {1}, use the specific reaction "
        "override method for that stimulus instead of {2}",
        GetName(), stimulus, "SetDefaultReactionEnabled");
    return;
  }
  overrideSettings.at(ToInt(stimulus)) = setting;
}

// Passing Overridden logs one error for each stimulus and changes nothing.
void RoommateReactionManager::SetAllDefaultReactionsEnabled(OverrideMode setting) {
  for (int stimulus = 0; stimulus < ToInt(Stimulus::COUNT); ++stimulus) {
    SetDefaultReactionEnabled(static_cast<Stimulus>(stimulus), setting);
  }
}

void RoommateReactionManager::OverridePlayerTouchReaction(PlayerTouchReaction reaction) {
  overrideSettings[ToInt(Stimulus::PlayerHandTouch)] = Mode::Overridden;
  playerTouchOverride = std::move(reaction);
}

void RoommateReactionManager::OverrideTouchedWithObjectReaction(
    TouchedWithObjectReaction reaction) {
  overrideSettings[ToInt(Stimulus::TouchedWithObject)] = Mode::Overridden;
  touchedWithObjectOverride = std::move(reaction);
}

void RoommateReactionManager::OverridePlayerGrabObjectReaction(PlayerGrabObjectReaction reaction) {
  overrideSettings[ToInt(Stimulus::PlayerGrabObject)] = Mode::Overridden;
  playerGrabObjectOverride = std::move(reaction);
}

void RoommateReactionManager::OverridePlayerThrowObjectReaction(
    PlayerThrowObjectReaction reaction) {
  overrideSettings[ToInt(Stimulus::PlayerThrowObject)] = Mode::Overridden;
  playerThrowObjectOverride = std::move(reaction);
}

void RoommateReactionManager::OverrideCombatEventReaction(ExteriorCombatReaction reaction) {
  overrideSettings[ToInt(Stimulus::ExteriorCombatEvent)] = Mode::Overridden;
  exteriorCombatEventOverride = std::move(reaction);
}

bool RoommateReactionManager::IsPlayingBark() const {
  return activeBark && activeBark->IsPlayingOrScheduled();
}

// activeBark takes whatever the bark player returns, so callers ask IsPlayingBark afterwards to
// learn whether a line really started.
void RoommateReactionManager::Bark(Ref<VPBarkContainer> barks) {
  activeBark = owner->barkPlayer.TryInterrupt(barks);
}

void RoommateReactionManager::PerceiveVPObjectCollision(VPObject& obj, ImpactType impactType) {
  // A thrown object that lands 1.2 seconds after release is still blamed on the player; one that
  // lands after 2 seconds is not.
  if (!obj.WasRecentlyGrabbedByPlayer(kBlamePlayerAfterRelease)) return;
  // Being hit with such a tool while it is held counts as a punch by the first hand that holds it.
  // If that starts a bark, the default object reaction below stays out, so the blow is counted
  // once.
  if (obj.TryGetBehavior<LarvaeKillingImplementBehavior>() && !obj.grabbers.empty()) {
    ReactToHand(*obj.grabbers.front(), /*isPunch=*/true);
  }
  const Mode mode = GetOverrideMode(Stimulus::TouchedWithObject);
  if (IsDefault(mode)) {
    ExecuteDefaultTouchedByObjectReaction(obj, impactType, mode == Mode::DefaultBehavior);
  }
  CallOverride(mode, touchedWithObjectOverride, *this, obj, impactType);
}

void RoommateReactionManager::PerceiveNonVPObjectCollision(ObjectTrigger& /*reporter*/,
                                                           const Collision& collision,
                                                           ImpactType /*collisionType*/) {
  // Holds back overrides too: while a bark runs, no touch or bump that comes this way is noticed.
  if (IsPlayingBark()) return;
  bool isPunch = false;
  if (const Ref<IGrabber> hand = GetPlayerHandFromCollider(collision.collider, isPunch)) {
    ReactToHand(*hand, isPunch);
  }

  const DataBodyLocomotion& body = *VPGlobals::GetPlayer()->dataLocomotion;
  const Mode mode = GetOverrideMode(Stimulus::PlayerBumpInto);
  if (IsDefault(mode) && collision.collider && body.IsBodyCollider(*collision.collider) &&
      body.GetLastMovementInput().Length() >= kBumpInput) {
    ExecuteDefaultPlayerBumpsIntoReaction(mode == Mode::DefaultBehavior);
  }
}

// Gives the first data hand that owns the collider, or null. Only a MindHandTool moving faster
// than the filter punches; any other hand merely touches, however fast. isPunch is reset first, so
// it is false when no hand matches.
Ref<IGrabber> RoommateReactionManager::GetPlayerHandFromCollider(Ref<Collider> collider,
                                                                 bool& isPunch) const {
  isPunch = false;
  for (Ref<IGrabber> hand : VPGlobals::GetPlayer()->AllDataHands) {
    if (std::ranges::count(hand->GetGrabberColliders(), collider) == 0) continue;
    isPunch = hand.As<MindHandTool>() &&
              VPInput::GetVelocity(hand->GetHandSide()).Length() > punchVelocityFilter;
    return hand;
  }
  return nullptr;
}

void RoommateReactionManager::ReactToHand(IGrabber& hand, bool isPunch) {
  const Mode mode = GetOverrideMode(Stimulus::PlayerHandTouch);
  if (IsDefault(mode)) {
    ExecuteDefaultPlayerTouchReaction(hand, isPunch, mode == Mode::DefaultBehavior);
  }
  CallOverride(mode, playerTouchOverride, *this, hand, isPunch);
}

void RoommateReactionManager::ExecuteDefaultPlayerTouchReaction(IGrabber& hand, bool isPunch,
                                                                bool playBarks) {
  const NpcEmotion face = emotionManager->GetActiveEmotion();
  // One blow can report several contacts. The angry face of 1.5 seconds, or the surprised one of
  // 1, makes the default ignore those that follow, even when no bark started. Other fleeting faces
  // do not block.
  const bool isStillReacting = emotionManager->IsActiveEmotionFleeting() &&
                               (face == NpcEmotion::Angry || face == NpcEmotion::Surprised);
  if (IsPlayingBark() || isStillReacting) return;
  if (isPunch) {
    emotionManager->SetFleetingEmotion(NpcEmotion::Angry, kAngerDuration);
    if (playBarks) HandleAttackedByPlayer(false);
  } else {
    emotionManager->SetFleetingEmotion(NpcEmotion::Surprised, kSurpriseDuration);
    SetLookTarget(hand.GetMb()->GetTransform(), true, kSurpriseDuration);
  }
}

void RoommateReactionManager::ExecuteDefaultTouchedByObjectReaction(VPObject& pObject,
                                                                    ImpactType impactType,
                                                                    bool playBarks) {
  // Unlike a hand touch, this is not held back by an angry face, only by a bark or an impact of
  // type Given; a second hit while the roommate is silent therefore counts as another attack.
  if (IsPlayingBark() || impactType == ImpactType::Given) return;
  emotionManager->SetFleetingEmotion(NpcEmotion::Angry, kAngerDuration);
  if (playBarks) HandleAttackedByPlayer(IsExtinguisher(pObject));
}

void RoommateReactionManager::ExecuteDefaultPlayerBumpsIntoReaction(bool playBarks) {
  if (playBarks && !IsPlayingBark()) Bark(bc_WalkedIntoByDrip);
  const RigidBody& head = *VPGlobals::GetPlayer()->dataLocomotion->headRigidbody;
  SetLookTarget(head.GetTransform(), true, kBumpLookDuration);
}

// Judges by the hand, not by the object in it, and needs both range and field of view. Grabs and
// throws share it, so a throw from an unseen hand goes unnoticed wherever the object flies.
bool RoommateReactionManager::CanSeeHand(const IGrabber& hand) const {
  const Vec3 position = hand.GetMb()->GetTransform()->GetPosition();
  return Distance(position, GetLookerOrigin()) <= grabReactDistThreshold && IsObjectInFov(position);
}

void RoommateReactionManager::PerceiveDataHandGrab(IGrabber& grabber, Ref<VPObject> grabbedObject) {
  if (!grabbedObject || !CanSeeHand(grabber)) return;
  const Mode mode = GetOverrideMode(Stimulus::PlayerGrabObject);
  // This default has no bark, so DefaultNonverbal and DefaultBehavior do the same here.
  if (IsDefault(mode)) ExecuteDefaultGrabReaction(grabber, *grabbedObject);
  CallOverride(mode, playerGrabObjectOverride, *this, grabber, *grabbedObject);
}

void RoommateReactionManager::ExecuteDefaultGrabReaction(IGrabber& /*grabber*/,
                                                         VPObject& grabbedObject) {
  SetLookTarget(grabbedObject.GetTransform(), true, grabLookReactionDuration);
  emotionManager->SetFleetingEmotion(grabLookReactEmotion, grabLookReactionDuration);
}

void RoommateReactionManager::PerceiveDataHandThrow(IGrabber& grabber,
                                                    Ref<VPObject> grabbedObject) {
  if (!grabbedObject || !CanSeeHand(grabber)) return;
  const Ref<RigidBody> body = grabbedObject->rb;
  if (!body || body->GetVelocity().Length() < throwReactVelThreshold) return;
  const Mode mode = GetOverrideMode(Stimulus::PlayerThrowObject);
  if (IsDefault(mode)) ExecuteDefaultThrowReaction(grabber, *grabbedObject);
  CallOverride(mode, playerThrowObjectOverride, *this, grabber, *grabbedObject);
}

void RoommateReactionManager::ExecuteDefaultThrowReaction(IGrabber& /*grabber*/,
                                                          VPObject& grabbedObject) {
  if (!grabbedObject.rb) return;
  // A fleeting look in progress, such as the one from grabbing this object, is not replaced or
  // restarted. The face changes either way.
  if (!locomotion->GetLookAt()->IsLookTargetFleeting()) {
    SetLookTarget(grabbedObject.GetTransform(), true, grabLookReactionDuration);
  }
  emotionManager->SetFleetingEmotion(throwLookReactEmotion, grabLookReactionDuration);
}

// Does nothing while a teleport is under way or the player drives the mech, and such attacks are
// not counted. Otherwise the first three of a streak get ordinary barks, the fourth a warning, and
// a longer streak the teleport. When the owner can't play idles, the streak still grows but each
// attack gets an ordinary bark.
void RoommateReactionManager::HandleAttackedByPlayer(bool isWithExtinguisher) {
  if (teleportPlayerToRoomCoroutine.IsActive() || VPGlobals::GetBodyMode() == BodyMode::Mech)
    return;
  const int streak = RecordAttack();
  if (!owner->CanPlayIdles() || streak < kAttacksUntilWarning) {
    Bark(ChooseAttackedBark(isWithExtinguisher));
  } else if (streak == kAttacksUntilWarning) {
    Bark(bc_WarnTeleportToRoom);
  } else {
    Bark(bc_TeleportToRoom);
    // The coroutine times itself by this bark, so without one there is no teleport. The streak is
    // kept, and the next attack that continues it tries again.
    if (!IsPlayingBark()) return;
    // Not -1: in the clock's first 10 s a new attack would make a streak of the cleared times.
    lastAttackTimestamps.fill(-std::numeric_limits<float>::infinity());
    teleportPlayerToRoomCoroutine =
        GlobalCoroutineContainer::AddThread(C_GoToYourRoomTeleport(activeBark), this);
  }
}

// Writes the time into a ring, then walks back from the newest entry while each gap is at most 10
// seconds. Times 0, 5, 20 and 26 give a streak of two, as the gap of 15 ends it. The ring's size
// caps the result.
int RoommateReactionManager::RecordAttack() {
  const int size = static_cast<int>(lastAttackTimestamps.size());
  lastAttackIdx = (lastAttackIdx + 1) % size;
  lastAttackTimestamps[lastAttackIdx] = VPTimeInfo::Now();

  const auto timeOf = [&](int age) {
    return lastAttackTimestamps[(lastAttackIdx + size - age) % size];
  };
  int streak = 1;
  while (streak < size && timeOf(streak - 1) - timeOf(streak) <= kMaxSecondsBetweenAttacks)
    ++streak;
  return streak;
}

Ref<VPBarkContainer> RoommateReactionManager::ChooseAttackedBark(bool isWithExtinguisher) const {
  // A larvae lockdown takes precedence over the extinguisher. Either special container may be
  // unset, and then the choice falls through to the next.
  const Ref<LarvaeManager> larvae = LarvaeManager::I();
  if (bc_AttackedDuringLarvaeInvasion && larvae && larvae->invasionManager &&
      larvae->invasionManager->isLockedDown) {
    return bc_AttackedDuringLarvaeInvasion;
  }
  if (bc_AttackedWithFireExtinguisher && isWithExtinguisher) return bc_AttackedWithFireExtinguisher;
  return bc_Attacked;
}

// The bark's data is taken by value, so the coroutine keeps its own pointer while it is suspended,
// even if another bark replaces activeBark.
Routine RoommateReactionManager::C_GoToYourRoomTeleport(InterruptDataPtr data) {
  using namespace Vennport::Transitions;

  const Ref<Transform> head = VPCameraAccess::Get().GetDataBodyHeadTransform();
  // With a bark of 4 seconds the roommate stares for 6, and the fade starts after 3.4.
  const float barkLength = data->playbackInstance->data->GetLength();
  SetLookTarget(head, true, barkLength + kGlareAfterBark);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kBarkShareBeforeTeleport * barkLength,
                                                        this);
  // The player may have possessed the mech meanwhile, whose root is in the world's coordinates.
  if (VPGlobals::GetBodyMode() == BodyMode::Mech) co_return;

  const auto fade = std::make_shared<TransitionArgs>();
  fade->Duration = kTeleportFadeDuration;
  fade->Hold = kTeleportFadeHold;
  const Ref<TransitionController> transitions = VPGlobals::I->transitionController;
  // The view fades out before the player is moved and comes back afterwards, so the jump itself is
  // not seen.
  co_yield transitions->RunTransition(BaseTransition::Style::Fade, fade, /*isTransitionOut=*/true);

  const Ref<RoommateCoordinator> coordinator = owner->GetCoordinator();
  const Ref<VPPlayer> player = VPGlobals::GetPlayer();
  coordinator->sfx_TeleportPlayerToRoom->PlayEvent(head);
  player->leftMindHand->TempDisableCollisionBeforeATeleport();
  player->rightMindHand->TempDisableCollisionBeforeATeleport();
  player->playerRoot->SetPosition(coordinator->goToYourRoomTeleportLocator->GetPosition());
  player->playerRoot->SetRotation(coordinator->goToYourRoomTeleportLocator->GetRotation());

  co_yield transitions->RunTransition(BaseTransition::Style::Fade, fade, /*isTransitionOut=*/false);
}

bool RoommateReactionManager::TryPerceiveExteriorCombatEvent(CombatEvent eventType,
                                                             const VPSpatialTarget& eventLocation) {
  const Mode mode = GetOverrideMode(Stimulus::ExteriorCombatEvent);
  switch (mode) {
    case Mode::Disabled:
      return false;
    case Mode::DefaultBehavior:
      return TryCommentOnCombat(eventType, eventLocation);
    case Mode::DefaultNonverbal:
      // Looks without using the event up, so another roommate can still speak about it. The shared
      // silence holds back this look as well.
      if (VPTimeInfo::Now() >= owner->GetCoordinator()->nextAllowedCombatBarkTs) {
        SetLookTarget(eventLocation, true, kCombatLookDuration);
      }
      return false;
    case Mode::Overridden: {
      const ExteriorCombatReaction reaction = exteriorCombatEventOverride;
      return reaction && reaction(*this, eventType, eventLocation);
    }
  }
  Fail("Override mode {} is out of range", ToInt(mode));
}

bool RoommateReactionManager::TryCommentOnCombat(CombatEvent eventType,
                                                 const VPSpatialTarget& eventLocation) {
  RoommateCoordinator& coordinator = *owner->GetCoordinator();
  const std::shared_ptr<BaseFidgetTask>& fidget = owner->GetLastFidget();
  // The order matters: the fidget is known to be non-null before its socket is read. Only a
  // roommate whose running fidget is at an iris socket comments.
  if (VPTimeInfo::Now() < coordinator.nextAllowedCombatBarkTs ||
      !FidgetExtensions::IsNonNullAndRunning(fidget) ||
      !fidget->GetSocketBase().As<FidgetSocketLookOutIris>()) {
    return false;
  }

  const Transform& eye = *VPGlobals::GetMech()->eyeCenter;
  const Vec3 toEvent = eventLocation.GetPosition() - eye.GetPosition();
  // Measured from the mech's eye and not the roommate's own. An event 50 away and 80 degrees off
  // the forward direction passes; one 70 away straight ahead does not.
  if (Angle(eye.GetForward(), toEvent) > kCombatViewAngle ||
      toEvent.Length() > kCombatViewDistance) {
    return false;
  }
  SetLookTarget(eventLocation, true, kCombatLookDuration);

  const bool leavesGoo =
      eventType == CombatEvent::KillTurret || eventType == CombatEvent::KillDrone;
  const bool mentionsGoo = bc_GooBark && ShopVacTool::CachedIsVacuumingGooEnabled() && leavesGoo &&
                           Random::Value() < kGooBarkChance;
  // A bark already running is not cut off, but it passes for the comment: the silence below begins
  // and the event is used up.
  if (!IsPlayingBark()) Bark(mentionsGoo ? bc_GooBark : bc_CombatBarks.at(ToInt(eventType)));
  if (!IsPlayingBark()) return false;

  const bool isLong = Random::Value() < kLongCombatSilenceChance;
  // Shared through the coordinator, so one comment quiets them all. At time 100, a long silence
  // ends between 118 and 140, a short one between 103 and 106.
  coordinator.nextAllowedCombatBarkTs =
      VPTimeInfo::Now() + (isLong ? kLongCombatSilence : kShortCombatSilence).RandomInRange();
  return true;
}

}  // namespace vp
