/*
 * Checks each frame whether Daverud sees the snack and, once he does, runs a single routine that
 * takes it through his reaction. He looks at the player, says a line, takes the snack from its
 * holder, puts it in his drawer and sends it back to the dispenser. The routine's handle doubles
 * as the guard against starting it twice.
 */
#include "game/characters/daverud/bunny_snack_object.h"

#include "engine/scene/prelude.h"
#include "game/characters/daverud/daverud_eye.h"
#include "game/characters/daverud/daverud_npc.h"
#include "game/characters/daverud/daverud_storage.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/npc/attention/npc_attention_controller.h"
#include "game/npc/body/npc_hand.h"
#include "game/objects/object/vp_object.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/shell/globals/vp_directory.h"
#include "game/tools/goo/grinder_dispensed_object_controller.h"
#include "game/tools/vacuum_room/tumbler_controls.h"

namespace vp {
namespace {

constexpr float kHoldDuration = 1.0f;  // seconds to bring it to his body
constexpr float kStoredPause = 1.0f;   // seconds in the drawer before the hand lets go

}  // namespace

VP_DESCRIBE(BunnySnackObject, Component) {
  VP_FIELDS(_daverudDialogueCaughtWithSnackList, _vpObjectComponent);
  VP_OPERATIONS(ReturnSelf);
}

void BunnySnackObject::WhenStarted() {
  if (!_vpObjectComponent) _vpObjectComponent = FindComponent<VPObject>();
  _startPosition = GetTransform()->GetPosition();
  _startRotation = GetTransform()->GetRotation();
}

Ref<DaverudNpc> BunnySnackObject::FindDaverud() {
  Ref<VPNpc> npc;
  VPDirectory::GetReference(NpcIdentity::Daverud, npc);
  return npc.As<DaverudNpc>();
}

bool BunnySnackObject::BunnySnackInFrontOfDaverudNpc() const {
  const Ref<DaverudNpc> daverud = FindDaverud();
  return daverud && daverud->eye && daverud->eye->CanSeeObject(GetTransform(), false);
}

void BunnySnackObject::EveryFrame() {
  // The handle is tested first, so no sight check is made while he is busy with this snack.
  if (daverudTakingBunnySnackCoroutine.IsActive() || !BunnySnackInFrontOfDaverudNpc()) return;
  const Ref<DaverudNpc> daverud = FindDaverud();
  daverudTakingBunnySnackCoroutine =
      GlobalCoroutineContainer::AddThread(C_TakenByDaverud(daverud), daverud);
}

Routine BunnySnackObject::C_TakenByDaverud(Ref<DaverudNpc> daverud) {
  if (const Ref<Transform> head = VPCameraAccess::Get().GetDataBodyHeadTransform()) {
    daverud->locomotion->GetLookAt()->SetTarget(head);
  }
  if (_daverudDialogueCaughtWithSnackList.empty()) {
    Log::Error("{}: BunnySnackObject._daverudDialogueCaughtWithSnackList has no lines", GetLabel());
  } else {
    // The index is shared by all snacks while each has its own list, so it is wrapped on reading
    // as well as on advancing. An index of 4 with three lines plays entry 4 % 3 = 1 and leaves (4
    // + 1) % 3 = 2 for the next snack.
    const int count = static_cast<int>(_daverudDialogueCaughtWithSnackList.size());
    const Ref<VPDialogueData> line =
        _daverudDialogueCaughtWithSnackList[_daverudDialogueCaughtWithSnackIndex % count];
    co_yield daverud->dialogueSource->PlayAndAwaitDialogue(line);
    _daverudDialogueCaughtWithSnackIndex = (_daverudDialogueCaughtWithSnackIndex + 1) % count;
  }
  // Whoever holds the snack lets go a frame before his hand reaches for it.
  _vpObjectComponent->DropMe();
  co_yield Wait::NextFrame();

  Ref<NpcHand> hand;
  // With no hand free the drawer is skipped, yet the snack still goes back to the dispenser below.
  if (daverud->GetAvailableHand(hand, false)) {
    hand->SafeGrabAndHold(*_vpObjectComponent, kHoldDuration, true);
    // The hand and this wait get the same duration, so storing begins once the hold time has
    // passed.
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kHoldDuration, _vpObjectComponent);
    co_yield daverud->storage->StoreObject(_vpObjectComponent,
                                           DaverudStorage::PutAwayMethod::DeactivateOnStore);
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kStoredPause, daverud);
    // The hand lets go before the drawer is told to close.
    hand->Drop(true);
    co_yield daverud->storage->SetOpen(false);
  }
  co_yield Wait::NextFrame();
  // Cleared while the routine is still running, so the guard in `EveryFrame` is already lifted
  // when the dispenser gets the snack back.
  daverudTakingBunnySnackCoroutine = {};
  ReturnSelf();
}

void BunnySnackObject::ReturnSelf() {
  TumblerControls::Instance()->GetGrinderDispensedObjectController()->ReturnBunny(*this);
}

}  // namespace vp
