#pragma once

#include "engine/scene/transform.h"
#include "game/core/math/min_max_range.h"
#include "game/shell/milestones/vp_milestone.h"

namespace vp {

class RoommateBrain;
class RoommateCoordinator;
class WaypointPath;

/// A place in the mech where one roommate at a time does something small between its idles.
class FidgetSocketIdleBase : public Component {
 public:
  Event<RoommateBrain&> onOccupied;
  Event<RoommateBrain&> onVacated;

  virtual void Initialize(Ref<RoommateCoordinator> newOwner) { owner = newOwner; }
  /// Not while a roommate fidgets here, is on its way here for any reason, or stands here.
  virtual bool IsAvailable(Ref<RoommateBrain>& occupyingRoommate) const;
  bool IsAvailable() const;
  virtual Vec3 GetStartPoint() const { return GetTransform()->GetPosition(); }

  Ref<RoommateCoordinator> GetOwner() const { return owner; }
  Ref<RoommateBrain> GetOccupant() const { return occupant; }
  void SetOccupant(Ref<RoommateBrain> newOccupant);
  /// Does nothing for anyone but the occupant.
  void VacateOccupant(Ref<RoommateBrain> releaser);

 protected:
  FidgetSocketIdleBase() = default;

 private:
  VP_DESCRIBED(FidgetSocketIdleBase);

  // A note for authors: every socket is used in every chapter.
  VPMilestone minMilestone = VPMilestone::START;
  VPMilestone maxMilestone = VPMilestone::END;

  Ref<RoommateBrain> occupant;
  Ref<RoommateCoordinator> owner;
};

/// A spot at the eye's window. These are also where roommates gather at the control panel.
class FidgetSocketLookOutIris : public FidgetSocketIdleBase {
 public:
  static constexpr float k_flourishAnimChance = 0.66f;

  MinMaxRange k_LookOutViewportDuration{60.0f, 120.0f};  ///< Seconds.
  /// A gathering takes it only when the others are gone.
  bool isFarFromControls = false;

 private:
  VP_DESCRIBED(FidgetSocketLookOutIris);
};

/// A spot from which to glance or stare at something.
class FidgetSocketObjectOfInterest final : public FidgetSocketIdleBase {
 public:
  Ref<Transform> objectOfInterest;

  /// Drawn anew at each call, in seconds.
  float GetLookDuration() const;

 private:
  VP_DESCRIBED(FidgetSocketObjectOfInterest);

  static constexpr float k_glanceChance = 0.5f;

  MinMaxRange k_glanceDuration{0.6f, 1.2f};
  MinMaxRange k_stareDuration{20.0f, 60.0f};
};

/// A short path to pace along.
class FidgetSocketPacePath final : public FidgetSocketIdleBase {
 public:
  Ref<WaypointPath> path;
  /// Seconds of pacing from the first point on, and of standing afterwards.
  MinMaxRange k_paceDuration{5.0f, 15.0f};
  MinMaxRange k_endPaddingDuration{2.0f, 5.0f};

  Vec3 GetStartPoint() const override;

 private:
  VP_DESCRIBED(FidgetSocketPacePath);
};

}  // namespace vp
