/*
 * Works out, in parallel jobs, where the corners of the portals lie in the camera's view.
 * SchedulePortalJobs waits for the previous run, brings the per-portal arrays up to date and
 * starts a corner job, followed by a bounds job that reads its output. A portal's slot in the
 * arrays is its portalID. The arrays may only be touched once CompletePortalJobs has returned,
 * since running jobs read and write them.
 */
#include "engine/render/camera.h"
#include "engine/scene/prelude.h"
#include "game/rooms/interior/vp_static_interior.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/rooms/portals/vp_portal.h"

namespace vp {
namespace {

constexpr int kNearPlane = 4;
/// Items to a task. Fewer cost less than waking a worker, and run at once without allocating.
constexpr int kBatchSize = 256;

}  // namespace

void VPRoomManager::SchedulePortalJobs() {
  CompletePortalJobs();
  UpdatePlayerPos();
  if (DisableCulling) return;

  const int count = std::ssize(_allPortals);
  // Arrays that have become too small are dropped, and the next step then allocates anew and has
  // every slot rewritten from 0. That happens with 10 slots and 12 portals; with 10 slots and 8
  // portals the arrays stay.
  if (initializedNativeArrays && std::ssize(portalRights) < count) ForceDisposeNativeCollections();
  if (!initializedNativeArrays) {
    if (count > 0) portalIndNeedingRefresh = 0;
    if (portalIndNeedingRefresh >= 0) AllocateJobArrays(count);
  }
  if (portalIndNeedingRefresh >= 0) {
    // Holds the first slot to rewrite, or -1 for none: 5 with 8 portals rewrites slots 5 to 7. IDs
    // are assigned here, before the dynamic portals below use theirs.
    for (int i = std::exchange(portalIndNeedingRefresh, -1); i < count; ++i) {
      _allPortals[i]->portalID = i;
      WritePortalSlot(*_allPortals[i]);
    }
  }
  for (Ref<VPPortal> portal : _dynamicPortals) {
    portal->UpdatePortalTransform();
    WritePortalSlot(*portal);
  }
  if (_activeCamera && count > 0) StartPortalJobs(count);
}

void VPRoomManager::AllocateJobArrays(int portalCount) {
  portalRights.resize(portalCount);
  portalUps.resize(portalCount);
  spaceIndices.resize(portalCount);
  // Corners lie back to back, so those of slot 3 begin at 3 * kPortalCorners.
  portalWorldCorners.resize(portalCount * kPortalCorners);
  portalViewCorners.resize(portalCount * kPortalCorners);
  portalViewExtents.resize(portalCount);
  portalViewFacingVis.resize(portalCount);
  initializedNativeArrays = true;
}

void VPRoomManager::WriteSpaceMatrices() {
  CompletePortalJobs();
  const Ref<Transform> interior = VPStaticInterior::GetSpaceTransform(VPSpaces::MechInterior);
  spaceTransforms = {Mat4::Identity(), interior ? interior->GetLocalToWorld() : Mat4::Identity()};
}

void VPRoomManager::WritePortalSlot(VPPortal& portal) {
  const int slot = portal.portalID;
  const auto& corners = portal.GetCorners();
  for (int i = 0; i < kPortalCorners; ++i) {
    portalWorldCorners[slot * kPortalCorners + i] = corners[i];
    portalViewCorners[slot * kPortalCorners + i] = Vec3::Zero();
  }
  portalRights[slot] = portal.GetRight();
  portalUps[slot] = portal.GetUp();
  // Clamped to the range of known spaces, so that it can index a per-space table; -1 becomes 0.
  spaceIndices[slot] = Math::Clamp(ToInt(portal.AttachedToSpace), 0, kSpaceCount - 1);
  portalViewExtents[slot] = Vec4::Zero();
  portalViewFacingVis[slot] = Vec2::Zero();
}

void VPRoomManager::StartPortalJobs(int portalCount) {
  lastFramePlanesCalc = -1;  // the camera may have moved since the planes were last asked for
  const Plane nearPlane = GetFrustumPlanes()[kNearPlane];
  const Transform& eye = *_activeCamera->GetTransform();
  const float nearClip =
      VPStaticInterior::GetSpaceScale(VPStaticInterior::GetActiveSpace()) * _activeCamera->nearClip;
  // nearClipDist is the constant d of the plane dot(n, p) + d = 0 that faces forward through the
  // near clip point: an eye at z = 2 looking along z with a near clip of 0.5 gives -2.5.
  cornerJob = {
      .worldToViewMat = _activeCamera->GetProjectionMatrix() * _camWorldToLocal,
      .nearClipNorm = nearPlane.normal.Normalized(),
      .nearClipDist = -Dot(eye.GetPosition() + eye.GetForward() * nearClip, eye.GetForward()),
      .quarterNearClip = nearClip * 0.25f,
      .spaceToWorldMats = spaceTransforms,
      .rightVectors = portalRights,
      .upVectors = portalUps,
      .spaceIndices = spaceIndices,
      .worldCorners = portalWorldCorners,
      .viewCorners = portalViewCorners,
  };
  boundsJob = {portalViewCorners, portalViewExtents, portalViewFacingVis};

  cornerJobHandle = JobHandle::ParallelFor(portalCount * kPortalCorners, kBatchSize,
                                           [this](int i) { cornerJob.Execute(i); });
  // Waits on the corner job, since one portal's corners may be spread over two batches.
  extentsBoundsJobHandle = JobHandle::ParallelFor(
      portalCount, kBatchSize, [this](int i) { boundsJob.Execute(i); }, {cornerJobHandle});
  jobsScheduled = true;
}

void VPRoomManager::CompletePortalJobs() {
  // Clearing the flag here makes further calls return at once until jobs are scheduled again.
  if (!std::exchange(jobsScheduled, false)) return;
  cornerJobHandle.Complete();
  extentsBoundsJobHandle.Complete();
}

void VPRoomManager::ForceDisposeNativeCollections() {
  CompletePortalJobs();
  const auto release = [](auto&... arrays) { ((arrays.clear(), arrays.shrink_to_fit()), ...); };
  release(portalRights, portalUps, spaceIndices, portalWorldCorners, portalViewCorners,
          portalViewExtents, portalViewFacingVis);
  initializedNativeArrays = false;
}

std::array<Vec3, kPortalCorners> VPRoomManager::GetViewCornersForPortal(const VPPortal& portal) {
  CompletePortalJobs();
  std::array<Vec3, kPortalCorners> corners;
  if (portal.portalID >= 0 && portal.portalID < std::ssize(portalViewExtents)) {
    std::copy_n(portalViewCorners.begin() + portal.portalID * kPortalCorners, kPortalCorners,
                corners.begin());
  }
  return corners;
}

}  // namespace vp
