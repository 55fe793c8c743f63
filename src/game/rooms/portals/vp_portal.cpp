/*
 * Tracks where an opening between two rooms stands, where the camera is relative to it, and which
 * of its rooms sees the other through it. SetUp caches pose, size and occlusion pairs once; each
 * frame PreUpdate clears the results and DoUpdate works them out again from the camera and the
 * manager's job arrays. SetValid passes the outcome on by entering the portal in a room's list or
 * taking it out, and keeps its slot there. The blending methods read the camera fields that
 * DoUpdate fills and cache their answers, so calling them between PreUpdate and DoUpdate would
 * keep values for the old camera position.
 */
#include "game/rooms/portals/vp_portal.h"

#include "engine/render/camera.h"
#include "engine/scene/prelude.h"
#include "game/core/collections/collection_helpers.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/rooms/vp_room.h"

namespace vp {
namespace {

// A portal at 0.9995 counts as fully open, one at 0.998 does not.
constexpr float kFullyOpenTolerance = 0.001f;
/// How far behind its plane a detachable portal looks for its second room, in metres.
constexpr float kAttachProbeDepth = 0.001f;
/// Keeps a slid corner apart from its neighbour, which may slide to the same place.
constexpr float kSlideMargin = 0.001f;

// Keeps 0 as 0, so that IsBehindPortal shifts a camera exactly on the plane to neither side.
float SignOrZero(float value) { return value == 0.0f ? 0.0f : Math::Sign(value); }

/// Intervals that only touch do not overlap.
bool Overlaps(float a0, float a1, float b0, float b1) {
  // In turn: a starts inside b, a ends inside b, a encloses b. For 0..0.5 against 0.5..1 the
  // strict comparisons fail all three.
  return (a0 >= b0 && a0 < b1) || (a1 > b0 && a1 <= b1) || (a1 > b1 && a0 < b0);
}

std::string NameOrNull(Ref<VPRoom> room) { return room ? room->GetName() : "NULL"; }

bool IsRegistered(const VPPortal& portal) {
  const auto& portals = VPRoomManager::GetAllPortals();
  return std::ranges::find(portals, Ref<VPPortal>(portal)) != portals.end();
}

}  // namespace

VP_DESCRIBE(VPPortal2PortalOcclusion) { VP_FIELDS(OtherPortal, OtherPortalOcclusion); }

VP_DESCRIBE(VPPortal, Component) {
  VP_FIELDS(AttachedToSpace, PortalType, HelpsDetermineRoomBounds, Open, IsMovablePortal,
            IsDetatchable, CanAttachToRoomTypes, Portal2PortalOcclusions);
  VP_FIELDS(roomA, visibleFromA, lightStartA, lightFullA, minAngleA, maxAngleA, vertAngleMultA,
            lookAwayPowA, aLimitsMaxLod, aHasRecursionLOD, aRecursionLOD, aUsesDistanceOcclusion,
            occlusionDistA, aDistOcclusionLod);
  VP_FIELDS(roomB, visibleFromB, lightStartB, lightFullB, minAngleB, maxAngleB, vertAngleMultB,
            lookAwayPowB, bLimitsMaxLod, bHasRecursionLOD, bRecursionLOD, bUsesDistanceOcclusion,
            occlusionDistB, bDistOcclusionLod);
  VP_OPERATIONS(SetOpenPercent);
}

// The body runs once, on waking or on the first DoUpdate or GetCorners, whichever comes first.
// Blend settings, size and occlusion pairs are read only here, so later changes to those fields do
// not reach the cached values.
void VPPortal::SetUp() {
  if (std::exchange(initialized, true)) return;
  CacheInternalVars();
  openPercent = Open ? 1.0f : 0.0f;
  // Must come before UpdatePortalTransform, which places the corners with it. A scale of 2 by 3
  // gives 1 and 1.5.
  extents = GetTransform()->GetLossyScale().XY() * 0.5f;
  UpdatePortalTransform();
  for (const auto& [other, lod] : Portal2PortalOcclusions) {
    if (!other) {
      Log::Error("Found invalid portal 2 portal occlusion - null portal found");
    } else if (lod == VPRoomLODs::RoomLevel0) {
      Log::Error("Found invalid portal 2 portal occlusion - LOD 0 is invalid occlusion val");
    } else {
      // A portal listed twice keeps its later level. RoomLevel0 is refused above because
      // OtherPortalOcclusion already answers that for a portal without an entry.
      p2POcclusionVals[other] = lod;
    }
  }
}

void VPPortal::UpdatePortalTransform() {
  const Vec3 position = GetTransform()->GetPosition();
  const Quat rotation = GetTransform()->GetRotation();
  // With the scale left in, the opening would end at 0.5 whatever its width, and local positions
  // could not be compared with extents, light distances or the near clip.
  unscaledTransform = Mat4::TRS(position, rotation, Vec3::One());
  unscaledInvTransform = unscaledTransform.Inverse();
  invRot = rotation.Inverse();
  right = rotation * Vec3::Right();
  up = rotation * Vec3::Up();
  forward = rotation * Vec3::Forward();
  // CalculateViewCornerJob reads the same sign tables by corner index: 0 is left and up, 2 right
  // and down. Reversing the order would flip the winding that tells the two sides apart.
  for (int i = 0; i < kPortalCorners; ++i) {
    _corners[i] = position + right * (extents.x * kPortalRightSigns[i]) +
                  up * (extents.y * kPortalUpSigns[i]);
  }
}

void VPPortal::WhenEnabled() {
  if (VPRoomManager::GetInstance() && !IsRegistered(*this)) VPRoomManager::AddPortal(*this);
}

void VPPortal::WhenDisabled() {
  if (VPRoomManager::GetInstance() && IsRegistered(*this)) VPRoomManager::RemovePortal(*this);
  // Done even without a manager, since the rooms hold entries of their own for this portal.
  SetValidA(false);
  SetValidB(false);
}

const std::array<Vec3, 4>& VPPortal::GetCorners() {
  SetUp();
  return _corners;
}

// Open follows the raw value and openPercent the clamped one: 1.7 gives open at 1, -0.2 closed at
// 0. The rooms' lists follow at the next DoUpdate.
void VPPortal::SetOpenPercent(float value) {
  Open = value > 0.0f;
  openPercent = Math::Clamp01(value);
}

bool VPPortal::FullyOpen() const {
  return Open && Math::Abs(openPercent - 1.0f) < kFullyOpenTolerance;
}

Ref<VPRoom> VPPortal::TryGetOtherRoom(Ref<VPRoom> fromRoom) const {
  return fromRoom == roomA ? roomB : fromRoom == roomB ? roomA : nullptr;
}

// Room A has the positive z side in portal space; a point exactly on the plane goes to room B.
Ref<VPRoom> VPPortal::GetRoomForPositionSide(Vec3 position) const {
  return unscaledInvTransform.TransformPoint(position).z > 0.0f ? roomA : roomB;
}

void VPPortal::PreUpdate() {
  UpdatedThisFrame = false;
  SeenStateA = SeenStateB = SeenStates::Unseen;
  // Empties the blend caches, which would otherwise answer for the last camera position.
  proxToInner = proxFull = blendAmt = std::nullopt;
  if (IsDetatchable) UpdateDetatchableRoomB();
}

void VPPortal::UpdateDetatchableRoomB() {
  const Ref<VPRoomManager> manager = VPRoomManager::GetInstance();
  Ref<VPRoom> found;
  // An override replaces the search, but only for a portal limited to inside or outside rooms. If
  // it is empty, the search below still runs.
  if (CanAttachToRoomTypes == RoomFilters::InsideOnly) found = manager->overrideInsideRoom;
  if (CanAttachToRoomTypes == RoomFilters::OutsideOnly) found = manager->overrideOutsideRoom;
  if (!found) {
    const Vec3 behind = GetTransform()->GetPosition() - forward * kAttachProbeDepth;
    found = manager->GetRoomForPosition(behind, AttachedToSpace, false, true, CanAttachToRoomTypes,
                                        roomA);
  }
  // When nothing is found, the portal keeps the room it had.
  if (!found || found == roomB) return;

  // Both entries name the old room, so they must go before it does.
  SetValidA(false);
  SetValidB(false);
  if (roomB) std::erase(roomB->GetCurrentlyConnectedPortals(), this);
  // Neither side is valid from here until DoUpdate, whose SetValid calls then enter the new room.
  roomB = found;
  ExtensionMethods::SafeAdd(roomA->GetCurrentlyConnectedPortals(), this);
  if (visibleFromB) ExtensionMethods::SafeAdd(roomB->GetCurrentlyConnectedPortals(), this);
}

void VPPortal::DoUpdate() {
  SetUp();
  UpdatedThisFrame = true;
  const VPRoomManager& manager = *VPRoomManager::GetInstance();
  // The order matters: TrackCrossing needs the side and area from LocateCamera, and
  // UpdateDistanceForcing needs its absolute position.
  LocateCamera(manager);
  TrackCrossing(manager.localPlayerRoom);
  ReadJobResults(manager);
  UpdateDistanceForcing();
  if (manager.ForceAllPortalsVisible) _simpleVisibility = visibleFromA = visibleFromB = true;

  const bool joinsRooms = Open && roomA && roomB && !roomA->disabled && !roomB->disabled;
  const bool isInView = joinsRooms && (isSeenFromBehind || _simpleVisibility);
  // Away from a crossing at most one side is valid, as the facing tests exclude each other. Seen
  // edge-on, the winding is 0 and the facing 0 / 0, not a number, which fails both. During a
  // crossing both sides can be valid, whatever the jobs report.
  SetValidA(isInView && visibleFromA && (_viewFacing > 0.0f || isSeenFromBehind) &&
            DistanceForcingLODOntoB != VPRoomLODs::Culled);
  SetValidB(isInView && visibleFromB && (_viewFacing <= 0.0f || isSeenFromBehind) &&
            DistanceForcingLODOntoA != VPRoomLODs::Culled);
}

void VPPortal::LocateCamera(const VPRoomManager& manager) {
  const Vec3 p = unscaledInvTransform.TransformPoint(manager.GetCamPosForSpace(AttachedToSpace));
  localPlayerPos = p;
  localPlayerForward = invRot * manager.GetCamForwardForSpace(AttachedToSpace);
  signLocalPlayerPos = {SignOrZero(p.x), SignOrZero(p.y), SignOrZero(p.z)};
  absLocalPlayerPos = Abs(p);
  onBSide = p.z < 0.0f;

  // Needs onBSide from above. With a 90 degree outer cone and a vertical factor of 0.25, a camera
  // 1 m away is within the area up to 1 m beside the opening and 0.25 m above or below it.
  const BlendSide& side = GetCameraSide();
  const float spread = absLocalPlayerPos.z * side.tanHalfMaxAngle;
  playerWithinArea = absLocalPlayerPos.z < side.lightStart &&
                     absLocalPlayerPos.x < spread + extents.x &&
                     absLocalPlayerPos.y < side.vertAngleMult * spread + extents.y;
}

/// Remembers that the camera walked up from its own room, for the frames in which it passes
/// through.
void VPPortal::TrackCrossing(Ref<VPRoom> playerRoom) {
  const bool visibleFromHere = playerRoom && ((playerRoom == roomA && visibleFromA) ||
                                              (playerRoom == roomB && visibleFromB));
  if (!visibleFromHere || !playerWithinArea) {
    wasSideAlignedInArea = false;
  } else if (onBSide == (playerRoom == roomB)) {
    // Stays set once the camera is past the plane, where neither branch applies, until it leaves
    // the area or its room no longer looks through here.
    wasSideAlignedInArea = true;
  }
  isBehindPortal = visibleFromHere && IsBehindPortal(playerRoom);
  isSeenFromBehind = wasSideAlignedInArea && isBehindPortal;
}

void VPPortal::ReadJobResults(const VPRoomManager& manager) {
  // Before the arrays exist, the previous results stay.
  if (!manager.initializedNativeArrays) return;
  // Without a valid slot only the visibility is cleared; isSeenFromBehind can still bring the
  // portal into view.
  if (portalID < 0 || portalID >= std::ssize(manager.portalViewExtents)) {
    _simpleVisibility = false;
    return;
  }
  _viewFacing = manager.portalViewFacingVis[portalID].x;
  _simpleVisibility = manager.portalViewFacingVis[portalID].y > 0.0f;
  _viewExtents = manager.portalViewExtents[portalID];
}

void VPPortal::UpdateDistanceForcing() {
  DistanceForcingLODOntoA = DistanceForcingLODOntoB = VPRoomLODs::RoomLevel0;
  if (!aUsesDistanceOcclusion && !bUsesDistanceOcclusion) return;
  // Distance to the nearest point of the opening, not to its centre. From (4, 1, 4) with half
  // sizes 1 and 2, the remainder (3, 0, 4) gives 5.
  const float distance = Max(absLocalPlayerPos - Vec3(extents), Vec3::Zero()).Length();
  if (aUsesDistanceOcclusion && distance > occlusionDistA) {
    // Room A's setting limits room B, since B is what A looks at.
    DistanceForcingLODOntoB = aDistOcclusionLod;
  }
  if (bUsesDistanceOcclusion && distance > occlusionDistB) {
    DistanceForcingLODOntoA = bDistOcclusionLod;
  }
}

void VPPortal::SetValidA(bool valid) { SetValid(valid, isValidA, roomAVisIndex, roomA, roomB); }

void VPPortal::SetValidB(bool valid) { SetValid(valid, isValidB, roomBVisIndex, roomB, roomA); }

void VPPortal::SetValid(bool valid, bool& isValid, int& visIndex, Ref<VPRoom> room,
                        Ref<VPRoom> farRoom) {
  // Acts only on a change, so a room gets one entry per portal and side. The flag is stored even
  // when the next line keeps the portal out of the lists.
  if (std::exchange(isValid, valid) == valid) return;
  if (!room || PortalType == PortalTypes::PropBlendingOnly) return;
  if (valid) {
    visIndex = room->AddValidVisPortal(this, farRoom);
  } else {
    room->RemoveValidVisPortal(visIndex);
  }
}

void VPPortal::DecrementVisIndex(Ref<VPRoom> other) {
  // The room given is the far one, so room B here means the entry in room A's list.
  if (other == roomB) {
    --roomAVisIndex;
  } else if (other == roomA) {
    --roomBVisIndex;
  } else {
    LogInvalidRoom(": Trying to decrement vis index on invalid room ", other);
  }
}

void VPPortal::ResetVisIndex(int index, Ref<VPRoom> other) {
  if (other == roomB) {
    roomAVisIndex = index;
  } else if (other == roomA) {
    roomBVisIndex = index;
  } else {
    LogInvalidRoom(": Trying to reset vis index on invalid room ", other);
  }
}

void VPPortal::LogInvalidRoom(std::string_view action, Ref<VPRoom> room) const {
  Log::Error("Portal {}{}{}. Room A = {}, Room B = {}", GetName(), action, NameOrNull(room),
             NameOrNull(roomA), NameOrNull(roomB));
}

bool VPPortal::IsBehindPortal(Ref<VPRoom> fromRoom) const {
  if (!fromRoom) return false;
  const Ref<Camera> camera = VPRoomManager::GetInstance()->GetActiveCamera();
  const float nearClip = camera ? camera->nearClip : 0.0f;
  const bool fromB = fromRoom == roomB;
  // Moves the camera towards the plane by the near clip distance. From room A at z = 0.05 with a
  // near clip of 0.1 this gives -0.05, so the portal already counts as passed.
  const bool clipsOnB = localPlayerPos.z - signLocalPlayerPos.z * nearClip < 0.0f;
  return onBSide != fromB || clipsOnB != fromB;
}

bool VPPortal::CanSeeFromPathway(const VPPortalPathway& pathway) const {
  const Vec4 window = pathway.viewExtents;
  // A pathway without a window restricts nothing; otherwise both axes have to overlap.
  return !pathway.hasViewExtents || (Overlaps(_viewExtents.x, _viewExtents.y, window.x, window.y) &&
                                     Overlaps(_viewExtents.z, _viewExtents.w, window.z, window.w));
}

VPRoomLODs VPPortal::OtherPortalOcclusion(Ref<VPPortal> portal) const {
  const auto found = p2POcclusionVals.find(portal);
  return found != p2POcclusionVals.end() ? found->second : VPRoomLODs::RoomLevel0;
}

float VPPortal::GetScreenPercentage() {
  const Vec2 screen = Screen::GetSize().ToFloat();
  // Starts at the far end so that the first corner replaces it. If all corners are behind the
  // camera, the size comes out negative and is clamped to 0.
  Vec2 low = screen;
  Vec2 high;
  for (Vec3 corner : GetCorners()) {
    const Vec3 projected = VPCameraAccess::GetMainCamera()->WorldToScreen(corner);
    if (projected.z < 0.0f) continue;
    const Vec2 onScreen = Min(Max(projected.XY(), Vec2::Zero()), screen);
    low = Min(low, onScreen);
    high = Max(high, onScreen);
  }
  const Vec2 size = Max(high - low, Vec2::Zero());
  // Measures the box around the corners, not their exact outline: 960 by 540 on a 1920 by 1080
  // screen gives 0.25.
  return size.x * size.y / (screen.x * screen.y);
}

Vec3 VPPortal::GetViewportPoint(Vec3 corner, float cornerSigns, const Plane& nearPlane,
                                Vec3 displVec, float invDisplDot, float displDotSign) const {
  if (const float distance = nearPlane.SignedDistance(corner); distance < 0.0f) {
    const float margin = cornerSigns * displDotSign < 0.0f ? kSlideMargin : 0.0f;
    // At distance -0.2 and an inverse dot of 2, the corner moves 0.4 along the vector and lands on
    // the plane; with the margin it stops 0.001 short. The vector must not run parallel to the
    // plane.
    corner -= displVec * ((distance + margin) * invDisplDot);
  }
  return VPCameraAccess::GetMainCamera()->WorldToViewport(corner).WithZ(0.0f);
}

}  // namespace vp
