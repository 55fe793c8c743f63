#pragma once

#include "engine/math/color.h"
#include "engine/physics/collision.h"
#include "engine/scene/layers.h"
#include "game/rooms/vp_spaces.h"
#include "game/shell/input/vp_input.h"

namespace vp {

class DataBodyLocomotion;
class Material;
class MindHandTool;
class Renderer;

/// One hand's dotted arc: held, it shows where the data body would land; let go, it teleports
/// there.
class DataBodyBallisticTeleport final : public Component {
 public:
  /// Every frame, from `MindHandManager`.
  void TickAlternating();
  void SetSpace(VPSpaces space);
  void HidePath();
  bool IsButtonUp() const { return !buttonHeld && buttonDownLastFrame; }
  bool HasValidPoint() const { return hasValidPoint; }

 private:
  VP_DESCRIBED(DataBodyBallisticTeleport);

  void WhenStarted() override;
  void WhenDisabled() override;
  void WhenDestroyed() override;
  void Initialize();
  bool MayAim();
  /// Fills the path, and answers whether it ends where the body can stand.
  bool BallisticTrace(Vec3 origin, Vec3 direction);
  bool CanStandAt(const RayHit& hit) const;
  void DrawPath();
  void PlaceDash(size_t index, Vec3 position);
  void HideDashesFrom(size_t index);

  Ref<Transform> pathEndMarker;
  Ref<Transform> doorOpener;  // kept at the arc's end, where doors notice it
  VPInput::Hand handSide = VPInput::Hand::left;
  // Speeds and gravity are per unit of body scale.
  float initialBallisticVelInterior = 8.0f;
  float initialBallisticVelExterior = 12.0f;
  float gravityForce = 9.8f;
  int maxRayIterations = 60;
  float rayIterationSeconds = 0.05f;
  float maxWalkableAngleDeg = 45.0f;
  LayerMask teleportCollisionMaskExterior;
  LayerMask teleportValidMaskExterior;
  LayerMask teleportCollisionMaskInterior;
  LayerMask teleportValidMaskInterior;
  Ref<Material> validDashMaterial;
  Color validColor{0.0f, 0.45f, 1.0f};
  Color invaladColor{0.75f, 0.75f, 0.75f};
  Ref<SceneObject> dashPrefab;
  float dashSeparation = 0.2f;

  bool isInitialized = false;
  Ref<DataBodyLocomotion> dataLocomotion;
  Ref<MindHandTool> mindHandTool;
  Ref<Transform> dashParent;
  std::vector<Ref<Renderer>> pathEndMarkerRenderers;
  std::vector<Ref<Renderer>> pathDashes;

  VPSpaces currentSpace = VPSpaces::World;
  LayerMask teleportCollisionMask;
  LayerMask teleportValidMask;
  float initialBallisticVel = 0.0f;

  std::vector<Vec3> ballisticPath;
  RayHit destinationHit;
  bool hasValidPoint = false;
  bool wasAbleToTeleportLastFrame = false;
  bool buttonHeld = false;
  bool buttonDownLastFrame = false;
};

}  // namespace vp
