/*
 * While active, this checks each frame whether the player is in the mech's bathroom and starts one
 * greeting coroutine on the frame of entry. The coroutine gives up if the rat is missing, not
 * hiding, or greeted too recently, or if another interior sequence plays. Otherwise it shrinks
 * him, has him appear in the toilet vent, speak, linger and hide, then restores his size. The
 * saved scale is shared with WhenDisabled, so whichever of the two comes first undoes the
 * shrinking.
 */
#include "game/chapters/interior/bathroom_surprise.h"

#include "engine/scene/prelude.h"
#include "game/chapters/interior/zozivo/rat_vent.h"
#include "game/chapters/interior/zozivo/roro_rat.h"
#include "game/core/collections/random_choice.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/hub/vp_mech.h"
#include "game/npc/body/vp_npc.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/time/vp_time_info.h"
#include "game/story/scheduler/interior_sequence_scheduler.h"

namespace vp {
namespace {

using Runner = GlobalCoroutineContainer;

}  // namespace

VP_DESCRIBE(BathroomSurprise, Component) {
  VP_FIELDS(_toiletVent, _zozivoSaysHiDialogue);
  VP_READOUT("isGreeting", self.IsGreeting());
}

void BathroomSurprise::WhenStarted() {
  Ref<VPNpc> zozivo;
  if (VPDirectory::GetReference(NpcIdentity::Zozivo, zozivo)) {
    _ratNpc = zozivo->FindComponent<RoroRat>();
  }
  if (_toiletVent && VPPlayerGlobals::Mech) _toiletVent->myRoom = VPPlayerGlobals::Mech->Bathroom;
}

bool BathroomSurprise::PlayerInBathroom() const {
  const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance();
  return rooms && VPPlayerGlobals::Mech && rooms->currentInsideRoom &&
         rooms->currentInsideRoom == VPPlayerGlobals::Mech->Bathroom;
}

void BathroomSurprise::EveryFrame() {
  if (!PlayerInBathroom()) {
    _playerInBathroom = false;
    return;
  }
  // One attempt per visit: a refused greeting is not retried until the player has left the room
  // and come in again.
  if (_playerInBathroom) return;
  _playerInBathroom = true;
  Log::Info("Player is taking a dookie");
  greeting = Runner::AddThread(C_SayHi(), this);
}

Routine BathroomSurprise::C_SayHi() {
  const auto scheduler = InteriorSequenceScheduler::Find();
  if (scheduler && scheduler->IsZozivoSequencePlaying()) {
    Log::Info("cannot do cheeky bathroom thing because Zozivo is already busy");
    co_return;
  }
  // Anywhere else he is busy with a beat of his own, which a greeting would cut short.
  if (!_ratNpc || _ratNpc->GetRatState() != RoroRat::RatState::hiding ||
      (scheduler && scheduler->InteriorSequenceCurrentlyPlaying())) {
    Log::Info("cannot do cheeky bathroom thing because Zozivo is already busy");
    co_return;
  }
  // The last time starts at 0, so the clock's first 30 seconds are refused too: at Now() 20, 20 -
  // 0 < 30.
  if (VPTimeInfo::Now() - _lastTimePlayerVisitedBathroomAndZozivoSaidHi <
      kSecondsBetweenGreetings) {
    Log::Info("cannot do cheeky bathroom thing because Zozivo already did it recently");
    co_return;
  }
  const Ref<Transform> body = _ratNpc->GetTransform();
  scaleBeforeGreeting = body->GetLocalScale();
  body->SetLocalScale(Vec3::Splat(kGreetingScale));
  // Stamped before he appears, so the 30 seconds also cover his time out of the vent.
  _lastTimePlayerVisitedBathroomAndZozivoSaidHi = VPTimeInfo::Now();
  co_yield Runner::AddThread(_ratNpc->AppearInVent(_toiletVent), this);
  if (!_zozivoSaysHiDialogue.empty()) {
    co_yield _ratNpc->dialogueSource->PlayAndAwaitDialogue(
        ExtensionMethods::GetRandom(_zozivoSaysHiDialogue));
  }
  co_yield Runner::SafeWaitForSeconds(kStaySeconds, this);
  co_yield Runner::AddThread(_ratNpc->Hide(), this);
  RestoreZozivoScale();
}

void BathroomSurprise::RestoreZozivoScale() {
  // The reset makes a second call do nothing, so disabling after a finished greeting leaves his
  // scale alone.
  if (scaleBeforeGreeting && _ratNpc) _ratNpc->GetTransform()->SetLocalScale(*scaleBeforeGreeting);
  scaleBeforeGreeting.reset();
}

void BathroomSurprise::WhenDisabled() {
  // A greeting cut short leaves him his size.
  greeting.StopIfActive();
  RestoreZozivoScale();
}

}  // namespace vp
