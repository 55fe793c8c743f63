/*
 * Describes components to the engine, most of them with no behaviour here beyond the fields they
 * list; the last two react to engine callbacks by writing to the log.
 */
#include "game/core/components/authoring/markers.h"

#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(ClimbingWallBehaviour, Component) {}
VP_DESCRIBE(GradientCubemapGenerator, Component) {}
VP_DESCRIBE(SkinnedMeshBoneViewer, Component) {}
VP_DESCRIBE(RootableObjectSetterUpper, Component) {}
VP_DESCRIBE(HandholdBehaviour, Component) { VP_FIELDS(handholdMeshes, m); }

VP_DESCRIBE(PlayerRigPusher, Component) {
  VP_FIELDS(_headTracking, _rightHandTracking, _leftHandTracking);
}

VP_DESCRIBE(CollisionLogger, Component) {}

void CollisionLogger::WhenCollisionEntered(const Collision& collision) {
  // The name is asked of the collider that was hit, not of the body it may belong to.
  Log::Info("{}", collision.collider->GetName());
}

VP_DESCRIBE(OnDisableChecker, Component) {}

void OnDisableChecker::WhenDisabled() { Log::Error("Disabling: Here is your callstack"); }

}  // namespace vp
