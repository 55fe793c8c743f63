#pragma once

#include <array>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/math/geometry.h"
#include "engine/math/mat4.h"
#include "engine/scene/component.h"
#include "game/rooms/manager/room_filters.h"
#include "game/rooms/vp_room_lods.h"
#include "game/rooms/vp_spaces.h"

namespace vp {

class VPPortal;
class VPRoom;
class VPRoomManager;
struct VPPortalPathway;

/// The finest level of the room beyond another portal, when that portal is seen through this one.
struct VPPortal2PortalOcclusion {
  Ref<VPPortal> OtherPortal;
  VPRoomLODs OtherPortalOcclusion = VPRoomLODs::RoomLevel0;

  VP_DESCRIBED(VPPortal2PortalOcclusion);
};

/// A rectangular opening between two rooms, as wide and high as its scale in x and y. Its forward
/// axis points into room A. *Portal space* is its own frame without that scale.
class VPPortal final : public Component {
 public:
  enum class PortalTypes { VisibilityAndBlending, VisibilityOnly, PropBlendingOnly };
  enum class SeenStates { Unseen, Seen, Occluded, ForceLODed };

  VPSpaces AttachedToSpace = VPSpaces::World;
  PortalTypes PortalType = PortalTypes::VisibilityAndBlending;
  /// Where its rooms overlap, its plane divides them.
  bool HelpsDetermineRoomBounds = true;
  bool Open = true;
  bool IsMovablePortal = false;
  /// Room B is whichever room lies just behind it, found anew each frame.
  bool IsDetatchable = false;
  RoomFilters CanAttachToRoomTypes = RoomFilters::All;
  std::vector<VPPortal2PortalOcclusion> Portal2PortalOcclusions;

  // Looking from room A into room B.
  Ref<VPRoom> roomA;
  bool visibleFromA = true;
  float lightStartA = 1.5f;      ///< Metres from the plane at which environments start to blend.
  float lightFullA = 0.5f;       ///< Metres at which the blend is full.
  float minAngleA = 25.0f;       ///< The whole inner blend cone, in degrees.
  float maxAngleA = 90.0f;       ///< The whole outer one.
  float vertAngleMultA = 0.25f;  ///< Narrows both cones vertically.
  float lookAwayPowA = 5.0f;     ///< How fast the blend falls off as the camera turns away.
  VPRoomLODs aLimitsMaxLod = VPRoomLODs::RoomLevel0;  ///< The finest that room B can get.
  bool aHasRecursionLOD = false;
  VPRoomLODs aRecursionLOD = VPRoomLODs::RoomLevel1;  ///< The finest beyond room B.
  bool aUsesDistanceOcclusion = false;
  float occlusionDistA = 100.0f;
  VPRoomLODs aDistOcclusionLod = VPRoomLODs::RoomLevel4;  ///< For room B, from further than that.

  // The same from room B.
  Ref<VPRoom> roomB;
  bool visibleFromB = true;
  float lightStartB = 1.5f;
  float lightFullB = 0.5f;
  float minAngleB = 25.0f;
  float maxAngleB = 90.0f;
  float vertAngleMultB = 0.25f;
  float lookAwayPowB = 5.0f;
  VPRoomLODs bLimitsMaxLod = VPRoomLODs::RoomLevel0;
  bool bHasRecursionLOD = false;
  VPRoomLODs bRecursionLOD = VPRoomLODs::RoomLevel1;
  bool bUsesDistanceOcclusion = false;
  float occlusionDistB = 100.0f;
  VPRoomLODs bDistOcclusionLod = VPRoomLODs::RoomLevel4;

  // What `DoUpdate` found.
  bool UpdatedThisFrame = false;
  bool isValidA = false;  ///< Room B shows through it from room A.
  bool isValidB = false;
  VPRoomLODs DistanceForcingLODOntoA = VPRoomLODs::RoomLevel0;
  VPRoomLODs DistanceForcingLODOntoB = VPRoomLODs::RoomLevel0;

  /// Its slot in the manager's job arrays; -1 while it has none.
  int portalID = -1;

  float GetOpenPercent() const { return openPercent; }
  /// How far a door in it is open, 0..1. At 0 nothing shows through.
  void SetOpenPercent(float value);
  bool FullyClosed() const { return !Open; }
  bool FullyOpen() const;
  SeenStates GetSeenState() const { return isValidA ? SeenStateA : SeenStateB; }
  void SetSeenState(SeenStates state) { (isValidA ? SeenStateA : SeenStateB) = state; }

  /// Empty for a room that is neither of its own.
  Ref<VPRoom> TryGetOtherRoom(Ref<VPRoom> fromRoom) const;
  Ref<VPRoom> GetRoomForPositionSide(Vec3 position) const;
  /// In its space's coordinates, as are its axes.
  const std::array<Vec3, 4>& GetCorners();
  Vec3 GetRight() const { return right; }
  Vec3 GetUp() const { return up; }
  /// Takes in its pose again. Its size stays.
  void UpdatePortalTransform();

  /// Every frame, before the visibility walk.
  void PreUpdate();
  /// Takes in the camera and the job results, and tells its rooms whether it shows the other.
  void DoUpdate();
  /// Min x, max x, min y, max y.
  Vec4 GetViewportExtents() const { return _viewExtents; }
  /// The camera is passing through it, so that it counts as covering the whole view.
  bool SeenFromBehind() const { return isSeenFromBehind; }
  /// Whether the camera has crossed it from that room, or is within the near clip distance of it.
  bool IsBehindPortal(Ref<VPRoom> fromRoom) const;
  bool CanSeeFromPathway(const VPPortalPathway& pathway) const;
  VPRoomLODs OtherPortalOcclusion(Ref<VPPortal> portal) const;
  /// For a room whose list of valid portals shifts. `other` is the room on the far side from it.
  void DecrementVisIndex(Ref<VPRoom> other);
  void ResetVisIndex(int index, Ref<VPRoom> other);

  /// The share of the main camera's picture that it covers.
  float GetScreenPercentage();
  /// Projects a corner with the main camera. One behind the near plane first slides back along
  /// `displVec`; `invDisplDot` is 1 over that vector's dot product with the plane's normal.
  Vec3 GetViewportPoint(Vec3 corner, float cornerSigns, const Plane& nearPlane, Vec3 displVec,
                        float invDisplDot, float displDotSign) const;

  // Blending: vp_portal_blend.cpp.
  bool WithinArea(Ref<VPRoom> fromRoom) const;
  /// How close the camera is to standing in the opening, or in the inner cone, 0..1.
  float GetProximity(bool proxToInnerVolume);
  /// Room B's share of the environment, 0..1.
  float GetRoomBlendAmount();
  /// Logs an error and answers -1 for a room that is neither of its own.
  float GetOtherRoomBlendAmount(const VPRoom& currentRoom);

 private:
  VP_DESCRIBED(VPPortal);

  /// One side's blend settings, in the form that each frame needs.
  struct BlendSide {
    float lightStart = 0.0f;
    float invLightStart = 0.0f;
    float lightFull = 0.0f;
    float invLightBlendDist = 0.0f;
    float tanHalfMinAngle = 0.0f;
    float tanHalfMaxAngle = 0.0f;
    float vertAngleMult = 0.0f;
    float lookAwayPow = 0.0f;
  };

  void WhenWoken() override { SetUp(); }
  void WhenEnabled() override;
  void WhenDisabled() override;

  void SetUp();
  void CacheInternalVars();
  void UpdateDetatchableRoomB();
  void LocateCamera(const VPRoomManager& manager);
  void TrackCrossing(Ref<VPRoom> playerRoom);
  void ReadJobResults(const VPRoomManager& manager);
  void UpdateDistanceForcing();
  void SetValidA(bool valid);
  void SetValidB(bool valid);
  void SetValid(bool valid, bool& isValid, int& visIndex, Ref<VPRoom> room, Ref<VPRoom> farRoom);
  void LogInvalidRoom(std::string_view action, Ref<VPRoom> room) const;

  const BlendSide& GetCameraSide() const { return onBSide ? sideB : sideA; }
  float GetConeFactor(bool toInnerCone) const;
  float GetHorizontalLookFactor() const;
  float GetVerticalLookFactor() const;

  bool initialized = false;
  float openPercent = 1.0f;
  SeenStates SeenStateA = SeenStates::Unseen;
  SeenStates SeenStateB = SeenStates::Unseen;
  std::unordered_map<Ref<VPPortal>, VPRoomLODs> p2POcclusionVals;
  BlendSide sideA;
  BlendSide sideB;

  Mat4 unscaledTransform;
  Mat4 unscaledInvTransform;
  Quat invRot;
  Vec3 forward;
  Vec3 up;
  Vec3 right;
  Vec2 extents;  // half its size
  std::array<Vec3, 4> _corners;

  Vec4 _viewExtents;
  float _viewFacing = 0.0f;  // positive when the camera sees side A
  bool _simpleVisibility = false;
  int roomAVisIndex = 0;
  int roomBVisIndex = 0;

  // The camera, in portal space.
  Vec3 localPlayerPos;
  Vec3 localPlayerForward;
  Vec3 absLocalPlayerPos;
  Vec3 signLocalPlayerPos;
  bool onBSide = false;
  bool playerWithinArea = false;
  bool wasSideAlignedInArea = false;
  bool isBehindPortal = false;
  bool isSeenFromBehind = false;

  // Worked out at most once a frame.
  std::optional<float> proxToInner;
  std::optional<float> proxFull;
  std::optional<float> blendAmt;
};
VP_ENUM(VPPortal::PortalTypes, VisibilityAndBlending, VisibilityOnly, PropBlendingOnly);
VP_ENUM(VPPortal::SeenStates, Unseen, Seen, Occluded, ForceLODed);

}  // namespace vp
