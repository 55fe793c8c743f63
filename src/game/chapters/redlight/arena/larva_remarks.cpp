/*
 * Picks a remark for a freshly loaded larva and moves the roommates after the player. The
 * functions hold no state: callers own the bark group, the record of larvae already remarked on
 * and the room-change flag and timestamp, and must pass the same ones each time.
 * FollowPlayerWithRoommates runs once a frame and, when a room change has settled, sends the
 * roommates to the control panel or through SendRoommatesToLabPlaces.
 */
#include "game/chapters/redlight/arena/larva_remarks.h"

#include "engine/scene/prelude.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/enemies/framework/vp_enemy.h"
#include "game/enemies/larvae/body/larvae_body.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/player/vp_player.h"
#include "game/npc/attention/npc_attention_controller.h"
#include "game/npc/body/vp_npc.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/npc/roommates/roommate_coordinator.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/time/vp_time_info.h"
#include "game/story/tasks/task_system.h"

namespace vp::LarvaRemarks {

void RemarkOnLoadedLarva(LarvaeBody& larva, VPBarkContainerInstanceGroup& barkPlayer,
                         std::map<Ref<LarvaeBody>, int>& alreadyCommentedOn, const Barks& barks,
                         bool forgetFirstBadLine) {
  const Ref<LarvaeBody> key = &larva;
  const Ref<VPEnemy> enemy = larva.FindComponent<VPEnemy>();
  // The life count tells a reused body from the larva remarked on before: one recorded at life 2
  // stays silent at 2 and is judged anew at 3.
  const int life = enemy ? enemy->poolLifeIteration : 0;
  if (const auto seen = alreadyCommentedOn.find(key);
      seen != alreadyCommentedOn.end() && seen->second == life) {
    return;
  }
  const int statSum = larva.arenaStats.GetStatSum();
  Ref<VPBarkContainer> remark = barks.mediocre;
  // Both bounds are exclusive, so a sum equal to either one is mediocre and leaves the hunt task
  // alone. The task changes happen even if no bark can play.
  if (statSum < k_badBelow) {
    remark = barks.bad;
    TaskSystem::AddTask(AllTaksEnum::PlazaDestroyed_Hunt_for_better_Larvae, Time::Now(),
                        TaskSystem::kAppend);
    if (forgetFirstBadLine && remark) {
      const auto held = barkPlayer.datasToInstances.find(remark);
      if (held != barkPlayer.datasToInstances.end() && held->second &&
          held->second->orderedIndex == 0) {
        held->second->CommitPlayedClipIndex(0);
      }
    }
  } else if (statSum > k_goodAbove) {
    remark = barks.good;
    TaskSystem::TaskWasCompleted(AllTaksEnum::PlazaDestroyed_Hunt_for_better_Larvae, Time::Now());
  }
  if (!remark || barkPlayer.IsAnyPlaying()) return;
  // Recorded only once the bark is accepted, so a larva whose remark was blocked gets another
  // chance at its next load.
  if (barkPlayer.TryInterrupt(remark)) alreadyCommentedOn[key] = life;
}

void FollowPlayerWithRoommates(bool& wasPlayerInCockpitLastFrame,
                               float& lastRoommateChangeFollowRoomTs,
                               const LabPlace (&labPlaces)[3]) {
  const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance();
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  if (!rooms || !mech) return;
  const Ref<VPRoom> inside = rooms->currentInsideRoom;
  const bool inCockpit = inside && (inside == mech->MainRoom || inside == mech->VacuumRoom);
  const float now = VPTimeInfo::Now();
  // Each crossing restarts the wait, so pacing in and out of the cockpit gives no orders until the
  // player settles. Being in no room counts as outside the cockpit.
  if (inCockpit != wasPlayerInCockpitLastFrame) lastRoommateChangeFollowRoomTs = now;
  wasPlayerInCockpitLastFrame = inCockpit;
  if (lastRoommateChangeFollowRoomTs == -1.0f ||
      lastRoommateChangeFollowRoomTs + k_followRoomSettle >= now) {
    return;
  }
  // -1 means no move is pending; resetting it here gives one order per settled change.
  lastRoommateChangeFollowRoomTs = -1.0f;
  if (inCockpit) {
    if (const Ref<RoommateCoordinator> roommates = RoommateCoordinator::Find()) {
      roommates->SendAllRoommatesToControlPanel(true);
    }
    return;
  }
  SendRoommatesToLabPlaces(labPlaces);
}

void SendRoommatesToLabPlaces(const LabPlace (&labPlaces)[3]) {
  const Ref<VPPlayer> player = VPPlayerGlobals::I ? VPPlayerGlobals::I->player : nullptr;
  for (const LabPlace& place : labPlaces) {
    // An incomplete entry is skipped without holding back the others.
    if (!place.npc || !place.npc->locomotion || !place.target) continue;
    place.npc->locomotion->AssignMovementTask(place.target, true, nullptr, false, false);
    const Ref<NpcAttentionController> look = place.npc->locomotion->GetLookAt();
    if (look && player) look->SetTarget(player->dataBodyRoot, false, 2.0f, false);
  }
}

}  // namespace vp::LarvaRemarks
