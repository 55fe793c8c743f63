/*
 * Moves the fade sphere to the camera's position on each physics step, leaving its rotation and
 * scale alone.
 */
#include "game/mech/player/player_mind_head_effect.h"

#include "engine/scene/prelude.h"
#include "game/render/camera/vp_camera_access.h"

namespace vp {

VP_DESCRIBE(PlayerMindHeadEffect, Component) { VP_FIELDS(fadeSphere, offsetTarget); }

void PlayerMindHeadEffect::EveryPhysicsStep() {
  fadeSphere->SetPosition(VPCameraAccess::Get().GetPosition());
}

}  // namespace vp
