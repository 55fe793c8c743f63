/*
 * Copies three animated numbers, one per roommate, to the LocalResetRendererGroup found on that
 * roommate's NPC. SafeWaitReserRender looks the three groups up once, shortly after the start,
 * through the coordinator of the player's mech. EveryFrame hands each number to PassOn, which
 * writes it only once its group is known and only when it has changed.
 */
#include "game/npc/roommates/reset_for_roomates.h"

#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/mech/hub/vp_mech.h"
#include "game/npc/body/vp_npc.h"
#include "game/npc/roommates/roommate_brain.h"
#include "game/npc/roommates/roommate_coordinator.h"
#include "game/render/materials/material_drivers.h"
#include "game/shell/globals/vp_player_globals.h"

namespace vp {
namespace {

constexpr float kStartUpDelay = 0.2f;

Ref<VPNpc> NpcOf(Roommate roommate) {
  return VPPlayerGlobals::Mech->roommateCoordinator->GetRoommate(roommate)->npc;
}

void PassOn(float value, float& lastValue, Ref<LocalResetRendererGroup> group) {
  // While the group is missing, lastValue is left alone, so a number set early, say 0.5, still
  // differs and is written on the first frame after the group is found.
  if (value == lastValue || !group) return;
  group->resetVal = value;
  lastValue = value;
}

}  // namespace

VP_DESCRIBE(ResetForRoomates, Component) {
  VP_FIELDS(resetValZodida, resetValBush, resetValRezovudov);
}

Ref<VPNpc> ResetForRoomates::GetZodidaNpc() { return NpcOf(Roommate::Zodida); }
Ref<VPNpc> ResetForRoomates::GetRezovudovNpc() { return NpcOf(Roommate::Rezovudov); }
Ref<VPNpc> ResetForRoomates::GetBushNpc() { return NpcOf(Roommate::Vuzi); }

void ResetForRoomates::WhenStarted() {
  GlobalCoroutineContainer::AddThread(SafeWaitReserRender(), this);
}

Routine ResetForRoomates::SafeWaitReserRender() {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kStartUpDelay, this);
  zodidaRenderReset = GetZodidaNpc()->FindComponent<LocalResetRendererGroup>();
  rezovudovRenderReset = GetRezovudovNpc()->FindComponent<LocalResetRendererGroup>();
  bushRenderReset = GetBushNpc()->FindComponent<LocalResetRendererGroup>();
}

void ResetForRoomates::EveryFrame() {
  PassOn(resetValZodida, lastResetValZodida, zodidaRenderReset);
  PassOn(resetValRezovudov, lastResetValRezovudov, rezovudovRenderReset);
  PassOn(resetValBush, lastResetValBush, bushRenderReset);
}

}  // namespace vp
