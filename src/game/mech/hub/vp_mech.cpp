/*
 * Ties the mech's parts together and answers questions that need several of them: which way it
 * faces, which tool a collider belongs to, and whether a point lies before the eye. The answers
 * are worked out on each call from the transitioner, the camera, the locomotion and the hand
 * manager, so those references must be set. The collider lookup also depends on a table that the
 * tools fill as they wake.
 */
#include "game/mech/hub/vp_mech.h"

#include "game/enemies/larvae/capture/larvae_capture_device.h"
#include "game/npc/roommates/roommate_coordinator.h"
#include "game/objects/doors/vp_door.h"
#include "game/vehicles/headset/entry/roro_flap_controller.h"

#include "engine/physics/character_controller.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/mech/arms/mech_hand_manager.h"
#include "game/mech/body/roro_3rd_person_body_controller.h"
#include "game/mech/body/roro_legs_ik.h"
#include "game/mech/cockpit/mech_control_center.h"
#include "game/mech/damage/damage_ring.h"
#include "game/mech/display/mech_ui.h"
#include "game/mech/eyes/mech_iris.h"
#include "game/mech/fire/fire_manager.h"
#include "game/mech/interior/mech_doors.h"
#include "game/mech/interior/mech_prop_manager.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/mech/transition/base_mind_body_transitioner.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/rooms/interior/vp_static_interior.h"
#include "game/rooms/vp_room.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/tools/claw/claw_manipulator.h"
#include "game/tools/disarmed/disarmed_tool.h"
#include "game/tools/plug_gun/plug_gun.h"
#include "game/tools/puppet/puppet_tool.h"
#include "game/tools/shop_vac/shop_vac_tool.h"

namespace vp {

VP_DESCRIBE(VPMech, Component) {
  VP_FIELDS(containerRoot, motionRoot, interiorRoot, passengerParent, eyeRoot, eyeCenter,
            interiorEyeCenter, InteriorAudioEmitterRoot, sequenceGeoParent, roroTalkTarget,
            rotationRef);
  VP_FIELDS(bodyHitDetector, eyeHitDetector, eyeHitDetectorRb, characterControllerCollider,
            mechColliders);
  VP_FIELDS(transitioner, LeftArmShockRenderers, RightArmShockRenderers);

  VP_FIELDS(locomotion, controlCenter, legsIKController, thirdPersonBodyController);

  VP_FIELDS(handManager, leftDisarmedTool, rightDisarmedTool);

  VP_FIELDS(iris, irisDamageRing, mechUI, fireManager, propManager, shoulderDoor, flapController);

  VP_FIELDS(clawManipulatorTool, vacuumTool);

  VP_FIELDS(boxingGloveTool, boxingGloveToolLeft, puppetTool);

  VP_FIELDS(staticMechInterior, MainRoom, VacuumRoom, ServerRoom, HangarRoom, BushUpperRoom,
            BushLowerRoom, RezovudovRoom, BatteryRoom, Bathroom, ShoulderBalconyRoom,
            LeftShoulderRoom);

  VP_FIELDS(DoorBathroom, DoorBushBattery, DoorBushServer, DoorCanopy, DoorHangarBattery,
            DoorHangarFannyPack, DoorKeyCase, DoorMainroomServer, DoorMainroomShoulder,
            DoorMainroomVacuum, DoorServerBridge, DoorShoulderServer);

  VP_FIELDS(roommateCoordinator, larvaeCaptureDevice);
}

Ref<CharacterController> VPMech::GetCharacterController() const {
  return locomotion->characterController;
}

// Returns the same shared transform each time, so a later call also turns what an earlier caller
// still holds. Copy the rotation to keep it.
Ref<Transform> VPMech::GetRotation() {
  if (transitioner->GetBodyMode() == BodyMode::Mech) {
    // Takes the yaw alone: a head turned by 90 degrees and pitched by 40 gives (0, 90, 0), so
    // looking up or down does not tilt the heading.
    rotationRef->SetEuler({0.0f, VPCameraAccess::Get().GetRotation(false).ToEuler().y, 0.0f});
  } else {
    rotationRef->SetRotation(motionRoot->GetRotation());
  }
  return rotationRef;
}

Ref<VPTool> VPMech::ColliderToTool(Ref<Collider> collider, bool mechArmCounts) const {
  const auto found = colliderToToolDict.find(collider);
  // The table comes before the arm test, so a tool's own collider gives that tool whatever
  // `mechArmCounts` says.
  if (found != colliderToToolDict.end()) return found->second;
  VPInput::Hand arm{};
  // `arm` is used only after the hand manager has recognised the collider. Otherwise the result is
  // empty.
  if (!mechArmCounts || !handManager->GetArmSideFromCollider(collider, arm)) return nullptr;
  return handManager->GetToolForMechHand(arm);
}

bool VPMech::IsPointWithinIrisViewpoint(Vec3 point, float threshold) {
  // The method is static, so it takes the eye from the player globals, where the mech must be set
  // already.
  const Transform& eye = *VPPlayerGlobals::Mech->eyeCenter;
  // Normalising removes the distance, so the angle alone decides. The default of 0.5 is the cosine
  // of 60 degrees: a point 45 degrees off gives about 0.71 and passes, one at 90 gives 0 and
  // fails.
  return Dot(eye.GetForward(), (point - eye.GetPosition()).Normalized()) > threshold;
}

std::vector<Ref<Renderer>> VPMech::GetRenderers(int /*group*/) {
  // A copy, so that appending the right arm's renderers leaves the left list as it was.
  std::vector<Ref<Renderer>> both = LeftArmShockRenderers;
  both.insert(both.end(), RightArmShockRenderers.begin(), RightArmShockRenderers.end());
  return both;
}

std::vector<VPFeatureCombination> VPMech::GetFeatureCombinations(int /*group*/) {
  return {VPShaderVariantRequestHelper::BasicVariantRequest(VPShaderFeatures::Glitch, true)};
}

}  // namespace vp
