/*
 * Gives Zozivo's quest sequences their common tools: finding him and his vents, drawing the
 * player's attention, checking where he sits and cleaning up after an abort. SetupRat has to run
 * first, since the other routines use the Refs it fills. GetPlayerAttention then moves him to the
 * vent nearest the player until the player looks at him or enters the battery room; the look is
 * measured by CheckIfPlayerIsLookingAtNpc, which the derived class must call each frame, and the
 * two communicate through member flags.
 */
#include "game/chapters/interior/zozivo/base_zozivo_quest_sequence.h"

#include "engine/scene/prelude.h"
#include "game/chapters/interior/interior_quest_manager.h"
#include "game/chapters/interior/zozivo/rat_vent.h"
#include "game/chapters/interior/zozivo/roro_rat.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/mech/hub/vp_mech.h"
#include "game/npc/body/vp_npc.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/rooms/interior/vp_static_interior.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/globals/vp_player_globals.h"

namespace vp {
namespace {

using Runner = GlobalCoroutineContainer;

/// Seconds that the attention call waits once the player is inside the mech.
constexpr float kSettleSeconds = 5.0f;
/// The barks' timer starts this close to the gap, so the first comes about a second later.
constexpr float kFirstBarkHeadStart = 179.0f;
constexpr float kDefaultInterruptDistance = 5.0f;

bool PlayerInMechInterior() { return VPGlobals::GetPlayerSpace() == VPSpaces::MechInterior; }

Ref<Transform> PlayerHead() { return VPCameraAccess::Get().GetDataBodyHeadTransform(); }

}  // namespace

VP_DESCRIBE(BaseZozivoQuestSequence, Component) {
  VP_FIELDS(_getPlayerAttentionBarks, _angleThresholdLookAtNpc, _distanceThresholdLookAtNpc,
            _accumulatedTimeLookingAtNpcThreshold);
  VP_READOUT("lookedAtNpc", self.LookedAtNpc());
}

Ref<InteriorQuestManager> BaseZozivoQuestSequence::GetInteriorQuestManager() {
  return InteriorQuestManager::Instance;
}

void BaseZozivoQuestSequence::SetupRat() {
  Ref<VPNpc> zozivo;
  if (VPDirectory::GetReference(NpcIdentity::Zozivo, zozivo)) {
    RatNpc = zozivo->FindComponent<RoroRat>();
  }
  Ref<RatVent> entrance, wires;
  VPDirectory::GetReference(RatVentId::Battery_EntranceScurry, entrance);
  VPDirectory::GetReference(RatVentId::Battery_WiresScurry, wires);
  VPDirectory::GetReference(RatVentId::Battery_LeftHandVent, _batteryRoomWallVent);
  VPDirectory::GetReference(RatVentId::Battery_CeilingVent, _batteryRoomCeilingVent);
  VPDirectory::GetReference(RatVentId::MainRoom_Cockpit, _mainRoomWallVent);
  // The order is relied on, because C_CallToBatteryRoom picks the wires vent by index. Both lists
  // are assigned afresh, so a repeated setup adds no duplicates, but a vent that wasn't found
  // stays in them as null.
  ScurryingVents = {entrance, wires};
  HangoutVents = {_batteryRoomWallVent, _batteryRoomCeilingVent, _mainRoomWallVent};
  if (RatNpc) RatNpc->vents = HangoutVents;
}

Routine BaseZozivoQuestSequence::GetPlayerAttention() {
  co_yield GetPlayerAttention(_getPlayerAttentionBarks, kDefaultInterruptDistance);
}

Routine BaseZozivoQuestSequence::GetPlayerAttention(Ref<VPBarkContainer> attentionBarks,
                                                    float distanceToInterrupt) {
  while (!PlayerInMechInterior()) co_yield Wait::NextFrame();
  co_yield Runner::SafeWaitForSeconds(kSettleSeconds, this);

  // Clears a look remembered from an earlier call, which would otherwise end this one on its first
  // pass.
  _lookedAtNpc = false;
  _checkIfPlayerIsLookingAtNpc = true;
  _getPlayerAttentionBarksInstance = attentionBarks ? attentionBarks->MakeInstance() : nullptr;
  float timeSinceLastBark = kFirstBarkHeadStart;
  const Ref<InteriorQuestManager> quests = GetInteriorQuestManager();
  while (true) {
    // Either sign of attention is enough: a look held long enough, or the player having been in
    // the battery room for a short while.
    if (_lookedAtNpc || (quests && quests->PlayerHasBeenInsideBatteryRoomForShortPeriod())) {
      _checkIfPlayerIsLookingAtNpc = false;
      _getPlayerAttentionBarksInstance = nullptr;
      co_return;
    }
    const Ref<RatVent> vent = GetClosestVent();
    if (vent) {
      _accumulatedTimeNullVent = 0.0f;
      co_yield Runner::AddThread(RatNpc->AppearInVent(vent), RatNpc);
    } else {
      _accumulatedTimeNullVent += Time::Delta();
      // Zozivo hides only after the player has gone without a suitable vent for a while, so a
      // brief pass through another room doesn't send him away. Finding a vent resets the count.
      if (_accumulatedTimeNullVent > kNoVentPatience) {
        co_yield Runner::AddThread(RatNpc->TryToHide(), RatNpc);
      }
    }
    _currentVent = vent;
    timeSinceLastBark += Time::Delta();
    const Ref<Transform> head = PlayerHead();
    // The timer keeps growing while the player is too far away, so once the gap has passed, the
    // bark comes as soon as they step within range.
    if (_currentVent && head &&
        Distance(_currentVent->EndPoint(), head->GetPosition()) < distanceToInterrupt &&
        PlayerInMechInterior() && timeSinceLastBark > BaseWaitTime) {
      timeSinceLastBark = 0.0f;
      if (_getPlayerAttentionBarksInstance) _getPlayerAttentionBarksInstance->TryInterrupt();
    }
    co_yield Wait::NextFrame();
  }
}

// Picks a vent for the room the player is in. The main room's vent counts only within
// kMainRoomVentReach, whereas the battery room offers its nearer vent at any distance, with a tie
// going to the wall vent. In other rooms, or while a needed object is missing, the result is null.
Ref<RatVent> BaseZozivoQuestSequence::GetClosestVent() const {
  const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance();
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  const Ref<Transform> head = PlayerHead();
  if (!rooms || !mech || !head || !rooms->currentInsideRoom) return nullptr;
  const Vec3 from = head->GetPosition();
  const Ref<VPRoom> room = rooms->currentInsideRoom;
  if (room == mech->MainRoom) {
    return _mainRoomWallVent && Distance(_mainRoomWallVent->EndPoint(), from) < kMainRoomVentReach
               ? _mainRoomWallVent
               : nullptr;
  }
  if (room == mech->BatteryRoom) {
    if (!_batteryRoomWallVent || !_batteryRoomCeilingVent) {
      return _batteryRoomWallVent ? _batteryRoomWallVent : _batteryRoomCeilingVent;
    }
    return Distance(_batteryRoomWallVent->EndPoint(), from) <=
                   Distance(_batteryRoomCeilingVent->EndPoint(), from)
               ? _batteryRoomWallVent
               : _batteryRoomCeilingVent;
  }
  return nullptr;
}

void BaseZozivoQuestSequence::CheckIfPlayerIsLookingAtNpc() {
  if (!_checkIfPlayerIsLookingAtNpc || !RatNpc) return;
  const Ref<Transform> head = PlayerHead();
  if (!head) return;
  const Vec3 toZozivo = RatNpc->position() - head->GetPosition();
  const bool looking = VPStaticInterior::GetActiveSpace() == VPSpaces::MechInterior &&
                       Angle(head->GetForward(), toZozivo) < _angleThresholdLookAtNpc &&
                       toZozivo.Length() < _distanceThresholdLookAtNpc;
  // Only an unbroken look counts: with a threshold of 1 second, 0.9 seconds followed by one frame
  // of looking away starts again from zero. Once set, _lookedAtNpc stays set until
  // GetPlayerAttention clears it.
  _accumulatedTimeLookingAtNpc = looking ? _accumulatedTimeLookingAtNpc + Time::Delta() : 0.0f;
  if (_accumulatedTimeLookingAtNpc > _accumulatedTimeLookingAtNpcThreshold) _lookedAtNpc = true;
}

Routine BaseZozivoQuestSequence::GuaranteeZozivoIsInTheRightVent(Ref<RatVent> vent) {
  co_yield Runner::SafeWaitForSeconds(1.0f, this);
  // Each round hides him and brings him out again, with a second after each step for him to
  // settle. The loop ends early once he is in place; if he never is, the routine logs an error and
  // still returns, so the story goes on.
  for (int attempt = 0; attempt < kRightVentAttempts && !CheckIfZozivoIsInRightVent(vent);
       ++attempt) {
    co_yield Runner::AddThread(RatNpc->Hide(), RatNpc);
    co_yield Runner::SafeWaitForSeconds(1.0f, this);
    co_yield Runner::AddThread(RatNpc->AppearInVent(vent), RatNpc);
    co_yield Runner::SafeWaitForSeconds(1.0f, this);
  }
  if (!CheckIfZozivoIsInRightVent(vent)) {
    Log::Error("Attempted to move Zozivo into the right vent {0} times and it didn't work.",
               kRightVentAttempts);
  }
}

// Tests both the vent he is assigned to and the position of his eye, so a vent he has been given
// but not yet reached doesn't pass.
bool BaseZozivoQuestSequence::CheckIfZozivoIsInRightVent(const Ref<RatVent>& vent) const {
  return RatNpc && vent && RatNpc->CurrentVent() == vent && RatNpc->eye &&
         Distance(RatNpc->eye->GetPosition(), vent->EndPoint()) < kRightVentReach;
}

void BaseZozivoQuestSequence::ForceAbortInternal() {
  // With no routine running there is nothing to undo, and resetting anyway would change the music
  // and unlock the room under another sequence.
  if (!currentRoutine.IsActive()) return;
  // Stopped before the reset, so the routine can't change the music, the lock or Zozivo again
  // afterwards.
  currentRoutine.Stop();
  ResetToInitialSettings();
}

void BaseZozivoQuestSequence::ResetToInitialSettings() {
  if (const Ref<InteriorQuestManager> quests = GetInteriorQuestManager()) {
    quests->SwitchFromInteriorSequenceMusicToPreviousMusic();
    quests->SetBatteryRoomLocked(false);
  }
  if (!RatNpc) return;
  RatNpc->DisableVentPoppingBehavior(nullptr);
  // Hiding takes several frames and this function can't wait, so it runs as a thread of its own,
  // owned by this component and separate from the stopped routine.
  Runner::AddThread(RatNpc->TryToHide(), this);
}

}  // namespace vp
