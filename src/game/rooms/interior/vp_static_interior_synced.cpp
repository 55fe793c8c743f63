/*
 * Hands the children of an object to a new one under the mech interior's motion root, and keeps
 * that one's local pose equal to the first one's pose in the scene. After the start, a sync
 * happens only in the chosen phase and only when the pose has changed.
 */
#include "game/rooms/interior/vp_static_interior_synced.h"

#include "engine/scene/prelude.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/rooms/interior/vp_static_interior.h"
#include "game/shell/components/transform_changed_resetter.h"

namespace vp {

VP_DESCRIBE(VPStaticInteriorSynced, Component) {
  VP_FIELDS(followType);
  VP_OPERATIONS(Sync);
}

void VPStaticInteriorSynced::WhenStarted() {
  const Ref<VPStaticInterior> interior = VPStaticInterior::GetSpaceInstance(VPSpaces::MechInterior);
  if (!interior) {
    SetEnabled(false);
    Fail("there is no mech interior to follow");
  }
  intSpaceRoot = GetTransform();
  wsRoot = ZoExtensions::EmptyChild(*interior->MotionRoot, GetName() + "_SYNCED")->GetTransform();
  Sync(false);
  for (Ref<Transform> child : intSpaceRoot->GetChildren())
    child->SetParent(wsRoot, Keep::LocalPose);
  SetEnabled(!GetSceneObject()->IsStatic());
}

void VPStaticInteriorSynced::Sync(bool syncScale) {
  TransformChangedResetterExtensions::ResetHasChanged(GetTransform());
  // A scene pose becomes a local one: an object at (2, 0, 5) puts its follower at (2, 0, 5) in the
  // motion root's frame.
  wsRoot->SetLocalPose(intSpaceRoot->GetPosition(), intSpaceRoot->GetRotation());
  if (syncScale) wsRoot->SetLocalScale(intSpaceRoot->GetLocalScale());
}

void VPStaticInteriorSynced::SyncIn(TransformFollow::FollowType phase) {
  if (phase == followType && GetTransform()->HasChanged()) Sync(false);
}

}  // namespace vp
