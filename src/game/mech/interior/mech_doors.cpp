/*
 * Moves three kinds of door by one number, the open amount, from 0 for shut to 1 for open. Each
 * override of `SetOpenAmount` passes the amount to the base class and then sets its parts from the
 * recorded shut pose, so a pose depends on the amount and not on the calls before it. Sliding
 * doors also change their lamps' materials as a move starts and ends. The shoulder hatch watches
 * the player's room in order to greet them.
 */
#include "game/mech/interior/mech_doors.h"

#include "engine/navigation/nav_obstacle.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/core/game_layers.h"
#include "game/enemies/larvae/brain/enemy_larvae_brain.h"
#include "game/mech/body_mode.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/npc/locomotion/npc_locomotion.h"
#include "game/render/materials/vp_material_manager_extensions.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/shell/globals/vp_global_constants.h"
#include "game/shell/globals/vp_globals.h"

namespace vp {
namespace {

using namespace VPMaterialManagerExtensions;

constexpr float kHatchBarkCooldown = 10.0f;

std::shared_ptr<MaterialGroup> MakeLampGroup(std::string_view name, Color glow) {
  const auto group = VPMaterialManager::GetNewMaterialGroup(name, true);
  group->SetColor(VPGlobalConstants::emissivePropId, glow);
  return group;
}

void SetLocalX(Transform& half, float x) {
  half.SetLocalPosition(half.GetLocalPosition().WithX(x));
}

}  // namespace

VP_DESCRIBE(MechSlidingDoor, VPDoor) {
  VP_FIELDS(LeftHalf, RightHalf, OpenDisplacement, OpenIndicatorEmissive, ClosedIndicatorEmissive,
            OpenIndicator, ClosedIndicator);
}

void MechSlidingDoor::WhenWoken() {
  // Recorded before the base class wakes, so that the shut positions are there for any
  // `SetOpenAmount` that follows.
  closedLeftX = LeftHalf->GetLocalPosition().x;
  closedRightX = RightHalf->GetLocalPosition().x;
  VPDoor::WhenWoken();

  baseMat = GetBaseMaterial(OpenIndicator);
  dynCloseMat = AssignMaterialInstance(ClosedIndicator);
  dynOpenMat = AssignMaterialInstance(OpenIndicator);
  // The first door to wake makes both groups, and later doors join them while the open one is
  // valid.
  if (!fullyOpenGroup || !fullyOpenGroup->IsValid()) MakeSharedGroups();
  ShowLampsAtRest(false);
  _allDoors.push_back(this);
}

void MechSlidingDoor::WhenDestroyed() {
  // The list and the groups are static and outlive the door, so it must leave both.
  std::erase(_allDoors, Ref<MechSlidingDoor>(this));
  LeaveSharedGroups();
}

void MechSlidingDoor::MakeSharedGroups() const {
  // The colours are those of the door that makes the groups, and the lamps of other doors that
  // join take them too.
  fullyOpenGroup = MakeLampGroup("MechSlidingDoorFullyOpen", OpenIndicatorEmissive);
  fullyClosedGroup = MakeLampGroup("MechSlidingDoorFullyClosed", ClosedIndicatorEmissive);
}

void MechSlidingDoor::LeaveSharedGroups() const {
  // The groups are made as a pair, so one test covers both. Both lamps are then removed, whichever
  // was lit.
  if (!fullyOpenGroup) return;
  fullyClosedGroup->RemoveRenderer(ClosedIndicator);
  fullyOpenGroup->RemoveRenderer(OpenIndicator);
}

void MechSlidingDoor::ShowLampsAtRest(bool open) const {
  // Both lamps go back to their base materials first. Only the lamp that matches the state then
  // joins its glowing group.
  SetBaseMaterial(OpenIndicator, baseMat);
  SetBaseMaterial(ClosedIndicator, VPMaterialManager::GetBaseMaterial(dynCloseMat));
  if (open) {
    fullyOpenGroup->AddRenderer(OpenIndicator);
  } else {
    fullyClosedGroup->AddRenderer(ClosedIndicator);
  }
}

void MechSlidingDoor::OnStateChangeStart(bool /*open*/) {
  // Leaving comes first: the lamps then take the door's own materials, and their fading does not
  // touch doors at rest.
  LeaveSharedGroups();
  SetBaseMaterial(OpenIndicator, dynOpenMat);
  SetBaseMaterial(ClosedIndicator, dynCloseMat);
}

void MechSlidingDoor::OnStateChangeComplete(bool open) { ShowLampsAtRest(open); }

bool MechSlidingDoor::OpensForCollider(Collider& collider) {
  const int layer = collider.GetSceneObject()->GetLayer();
  // One match is enough. The layers are compared first, so the lookups run only for colliders on
  // other layers.
  return layer == GameLayers::kInteriorDataBody || layer == GameLayers::kInteriorOccupant ||
         collider.FindInParents<NpcLocomotion>() ||
         VPEnemy::GetEnemyFromCollider(collider).As<EnemyLarvaeBrain>();
}

void MechSlidingDoor::SetOpenAmount(float amount) {
  VPDoor::SetOpenAmount(amount);
  // With a displacement of 0.8 and an amount of 0.5, each half stands 0.4 from its shut place, the
  // left towards lower x and the right towards higher.
  SetLocalX(*LeftHalf, closedLeftX - OpenDisplacement * amount);
  SetLocalX(*RightHalf, closedRightX + OpenDisplacement * amount);
  // The lamps cross-fade: at an amount of 0.25 the open lamp has a quarter of its glow and the
  // closed one three quarters.
  SetSharedColor(dynOpenMat, VPGlobalConstants::emissivePropId, OpenIndicatorEmissive * amount);
  SetSharedColor(dynCloseMat, VPGlobalConstants::emissivePropId,
                 ClosedIndicatorEmissive * (1.0f - amount));
}

VP_DESCRIBE(MechShoulderDoor, VPDoor) {
  VP_FIELDS(GearTransforms, GearSpinSpeed, CanopyRoot, CanopyTranslation, RailingRoot,
            RailingTranslation, RailingMoveStartPercent, RailingMoveEndPercent, CanopyDownObstacle);
  VP_OPERATIONS(SwitchOpenIfNeeded, HardSetUp, HardSetDown);
}

void MechShoulderDoor::WhenWoken() {
  for (Ref<Transform> gear : GearTransforms) gearRots.push_back(gear->GetLocalRotation());
  dataBodyLayer = Layers::FromName("DataBody");
  canopyDefPos = CanopyRoot->GetLocalPosition();
  railingDefPos = RailingRoot->GetLocalPosition();
  VPDoor::WhenWoken();
}

bool MechShoulderDoor::OpensForCollider(Collider& collider) {
  return collider.GetSceneObject()->GetLayer() == dataBodyLayer;
}

void MechShoulderDoor::SetOpenAmount(float amount) {
  VPDoor::SetOpenAmount(amount);
  // The angle follows the amount, so the gears turn back as the hatch shuts. At 90 degrees a
  // second, a duration of 2 s and an amount of 0.5, they stand 90 degrees from rest.
  const Quat spin = Quat::Euler(GearSpinSpeed * (StateChangeDuration * amount));
  for (size_t index = 0; index < gearRots.size(); ++index) {
    GearTransforms.at(index)->SetLocalRotation(gearRots[index] * spin);
  }
  CanopyRoot->SetLocalPosition(canopyDefPos + CanopyTranslation * amount);
  // Rescales the amount to the railing's own part of the move: with a start of 0.5 and an end of
  // 1, an amount of 0.75 gives 0.5.
  const float railing = Math::InverseLerp(RailingMoveStartPercent, RailingMoveEndPercent, amount);
  RailingRoot->SetLocalPosition(railingDefPos + RailingTranslation * railing);

  // Changed only at the two ends. In between the obstacle keeps its state: present until the hatch
  // is fully open, then absent until it is fully shut.
  if (amount >= 1.0f) CanopyDownObstacle->GetSceneObject()->SetActive(false);
  if (amount <= 0.0f) CanopyDownObstacle->GetSceneObject()->SetActive(true);
}

void MechShoulderDoor::SwitchOpenIfNeeded() {
  // Asked before the opening below, which may change the answer.
  if (!IsOpen()) Duzu9000::i->TryPlayBark(Duzu9000::i->bc_ShoulderHatchOpen, kHatchBarkCooldown);
  OpenIfNeeded();
}

void MechShoulderDoor::EveryFrame() {
  VPDoor::EveryFrame();
  // Outside the data body the room counts as none. That also clears `lastRoom`, so returning to
  // the body elsewhere is not taken for a step through the hatch.
  const Ref<VPRoom> room = VPGlobals::GetBodyMode() == BodyMode::Data
                               ? VPRoomManager::GetInstance()->currentInsideRoom
                               : nullptr;
  const Ref<VPRoom> roomBefore = std::exchange(lastRoom, room);
  if (!room || !roomBefore) return;

  const VPMech& mech = *VPGlobals::GetMech();
  // Only the way in from the balcony is greeted, not the way out.
  if (roomBefore == mech.ShoulderBalconyRoom && room == mech.LeftShoulderRoom) {
    Duzu9000::i->TryPlayBark(Duzu9000::i->bc_ShoulderHatchWelcomeBack, kHatchBarkCooldown);
  }
}

VP_DESCRIBE(MechRotatingDoor, VPDoor) { VP_FIELDS(LeftDoor, RightDoor, TotalRotation); }

void MechRotatingDoor::WhenStarted() {
  defRotLeft = LeftDoor->GetLocalEuler();
  defRotRight = RightDoor->GetLocalEuler();
}

void MechRotatingDoor::SetOpenAmount(float amount) {
  VPDoor::SetOpenAmount(amount);
  // Counted from the shut angles, so repeated calls do not add up: a total of 90 degrees at an
  // amount of 0.5 gives 45.
  LeftDoor->SetLocalEuler(defRotLeft + TotalRotation * amount);
  RightDoor->SetLocalEuler(defRotRight + TotalRotation * amount);
}

}  // namespace vp
