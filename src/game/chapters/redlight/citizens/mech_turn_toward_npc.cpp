/*
 * Turns the mech on the spot to face an NPC and later hands its locomotion back. A caller awaits
 * the turn, plays its scene and then calls the release function, because the turn finishes with
 * exterior control still set.
 */
#include "game/chapters/redlight/citizens/mech_turn_toward_npc.h"

#include "engine/scene/prelude.h"
#include "game/core/routines/tweens.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/mech/transition/base_mind_body_transitioner.h"
#include "game/npc/body/vp_npc.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/shell/globals/vp_player_globals.h"

namespace vp {
namespace {

constexpr float kTurnSeconds = 1.0f;

}  // namespace

Routine TurnMechTowardNpc(Ref<Component> owner, Ref<VPNpc> npc) {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  if (!mech) co_return;
  if (mech->transitioner && mech->transitioner->GetBodyMode() == BodyMode::Mech) {
    mech->transitioner->HardCutToData();
  }
  const Ref<MechLocomotion> locomotion = mech->locomotion;
  while (locomotion && locomotion->IsScrunchRoutineActive()) co_yield Wait::NextFrame();
  if (locomotion) locomotion->SetIsUnderExteriorControl(true);
  const Ref<Transform> root = mech->motionRoot;
  // The mesh pivot is the preferred target, with the NPC's own transform as fallback; a null NPC
  // leaves this null and no turn happens.
  const Ref<Transform> pivot = npc && npc->locomotion && npc->locomotion->GetMeshPivot()
                                   ? npc->locomotion->GetMeshPivot()
                                   : (npc ? npc->GetTransform() : nullptr);
  if (!root || !pivot) co_return;
  const Quat from = root->GetRotation();
  // Dropping the height keeps the turn to a yaw. An NPC straight above or below gives a zero
  // vector with no direction to normalize, so the present rotation is kept.
  const Vec3 flat = (pivot->GetPosition() - root->GetPosition()).WithY(0.0f);
  const Quat to = flat.LengthSquared() > 0.0f ? Quat::LookRotation(flat.Normalized()) : from;
  co_yield ZoExtensions::zoTween(
      owner, [root, from, to](float t) { root->SetRotation(Slerp(from, to, t)); }, kTurnSeconds);
}

void GiveMechBackFromTurn() {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  if (mech && mech->locomotion) mech->locomotion->SetIsUnderExteriorControl(false);
}

}  // namespace vp
