#pragma once

#include <memory>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/quat.h"
#include "game/objects/doors/vp_door.h"

namespace vp {

class Material;
class MaterialGroup;
class Renderer;
class VPRoom;

/// A door between the mech's rooms: two halves that slide apart, under two lamps. It opens for the
/// data body, for characters and for larvae. Doors at rest share their lamps' materials.
class MechSlidingDoor final : public VPDoor {
 public:
  /// All that have woken.
  static const std::vector<Ref<MechSlidingDoor>>& GetAllDoors() { return _allDoors; }
  static std::vector<Ref<MechSlidingDoor>>& GetSlidingDoors() { return _allDoors; }

 private:
  VP_DESCRIBED(MechSlidingDoor);

  void WhenWoken() override;
  void WhenDestroyed() override;
  void OnStateChangeStart(bool open) override;
  void OnStateChangeComplete(bool open) override;
  bool OpensForCollider(Collider& collider) override;
  void SetOpenAmount(float amount) override;

  void MakeSharedGroups() const;
  void LeaveSharedGroups() const;
  void ShowLampsAtRest(bool open) const;

  static inline std::vector<Ref<MechSlidingDoor>> _allDoors;
  static inline std::shared_ptr<MaterialGroup> fullyOpenGroup, fullyClosedGroup;

  Ref<Transform> LeftHalf, RightHalf;
  float OpenDisplacement = 0.0f;  // of each half, along its x axis
  Color OpenIndicatorEmissive, ClosedIndicatorEmissive;
  Ref<Renderer> OpenIndicator, ClosedIndicator;

  float closedLeftX = 0.0f;
  float closedRightX = 0.0f;
  Ref<Material> baseMat;
  Ref<Material> dynCloseMat, dynOpenMat;  // its own, for while it moves
};

/// The hatch to the shoulder balcony, with its gears, canopy and railing. The onboard AI comments
/// on it.
class MechShoulderDoor final : public VPDoor {
 public:
  /// Opens it, with a word from the AI if it was shut.
  void SwitchOpenIfNeeded();
  void HardSetUp() { SetOpenAmount(1.0f); }
  void HardSetDown() { SetOpenAmount(0.0f); }

 private:
  VP_DESCRIBED(MechShoulderDoor);

  void WhenWoken() override;
  void EveryFrame() override;
  bool OpensForCollider(Collider& collider) override;
  void SetOpenAmount(float amount) override;

  std::vector<Ref<Transform>> GearTransforms;
  Vec3 GearSpinSpeed;  // degrees a second
  Ref<Transform> CanopyRoot, RailingRoot;
  Vec3 CanopyTranslation, RailingTranslation;
  float RailingMoveStartPercent = 0.0f;  // the part of the opening, 0..1, in which it moves
  float RailingMoveEndPercent = 0.0f;
  Ref<NavObstacle> CanopyDownObstacle;

  Vec3 canopyDefPos, railingDefPos;
  std::vector<Quat> gearRots;
  int dataBodyLayer = 0;
  Ref<VPRoom> lastRoom;  // the player's
};

/// A double door whose leaves both turn by the same angles.
class MechRotatingDoor final : public VPDoor {
 private:
  VP_DESCRIBED(MechRotatingDoor);

  void WhenStarted() override;
  void SetOpenAmount(float amount) override;

  Ref<Transform> LeftDoor, RightDoor;
  Vec3 TotalRotation;  // degrees

  Vec3 defRotLeft, defRotRight;
};

}  // namespace vp
