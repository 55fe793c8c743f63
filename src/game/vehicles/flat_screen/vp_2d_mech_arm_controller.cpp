#include "game/vehicles/flat_screen/vp_2d_mech_arm_controller.h"

#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/mech/arms/mech_hand_manager.h"
#include "game/mech/arms/mech_tool_manager.h"
#include "game/mech/hub/vp_mech.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/input/flat_screen/mech_arm_input_providers.h"
#include "game/tools/framework/vp_tool.h"

namespace vp {
namespace {

/// Tools keep theirs: they work through them.
void DisableArmColliders(const Component& root) {
  for (Ref<Collider> collider : root.FindAllInChildren<Collider>()) {
    if (!collider->FindInParents<VPTool>()) collider->SetEnabled(false);
  }
}

}  // namespace

VP_DESCRIBE(VP2DMechArmController, Component) {
  VP_FIELDS(_armsRoot, _leftHandTarget, _rightHandTarget, _armInput, _maxCastDistance);
}

void VP2DMechArmController::WhenWoken() {
  _handManager = VPGlobals::GetMech()->handManager;
  _handManager->Initialize2D(this);
  DisableArmColliders(*_handManager);
  if (const auto toolManager = FindInScenes<MechToolManager>()) DisableArmColliders(*toolManager);
  shouldersHome = VPTransform::FromLocalValues(*_handManager->armShouldersRoot);
}

/// Nothing else places the shoulders on a flat screen: they would stay as far from the real mech as
/// the player drove.
void VP2DMechArmController::WhenDisabled() {
  if (_handManager) shouldersHome.applyToLocalValuesOf(*_handManager->armShouldersRoot);
}

void VP2DMechArmController::IterateTool(VPInput::Hand hand) { _handManager->IterateTool(hand); }

void VP2DMechArmController::UpdateArms() {
  EvenMoreExtensions::SetWorldFromWorld(*_handManager->armShouldersRoot, *_armsRoot);
  const Vec3 aimPoint = FindAimPoint();
  _leftHandTarget->LookAt(aimPoint);
  _rightHandTarget->LookAt(aimPoint);
}

Vec3 VP2DMechArmController::FindAimPoint() const {
  Vec3 origin;
  Vec3 direction;
  _armInput->GetInputs(origin, direction);
  direction = direction.Normalized();
  // The ray skips what lies between the camera and the hands.
  const Vec3 start = origin + direction * Distance(_leftHandTarget->GetPosition(), origin);
  const RayHit hit = Physics::Raycast({start, direction}, _maxCastDistance);
  return hit ? hit.point : origin + direction * _maxCastDistance;
}

}  // namespace vp
