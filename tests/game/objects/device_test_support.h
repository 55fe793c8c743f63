#pragma once

#include <deque>

#include "engine/physics/physics.h"
#include "game/objects/object/vp_object.h"
#include "support/player_test.h"

namespace vp {

/// The data body on foot at the origin, with devices around it.
class DeviceTest : public PlayerTest {
 protected:
  static MindHandTool& Hand(Side side = Side::Right) {
    return *(side == Side::Right ? Player().rightMindHand : Player().leftMindHand);
  }
  static Transform& At(std::string_view path) { return *Find(path)->GetTransform(); }
  static bool IsShown(std::string_view path) { return Find(path)->IsActiveInHierarchy(); }

  /// Lets the hand come to rest there.
  static void PutHand(Vec3 position, Quat rotation = Quat::Identity(), Side side = Side::Right) {
    Device().Teleport(side == Side::Right ? TrackedPart::RightHand : TrackedPart::LeftHand,
                      {position, rotation});
    RunFrames(8);
  }

  /// Takes hold of the object at that point, whatever its layer.
  static void Hold(std::string_view path, Vec3 point, Side side = Side::Right) {
    PutHand(point, Quat::Identity(), side);
    Grip(side, 0.5f);
    if (!Hand(side).GetGrabbedObject()) Hand(side).Grab(*Find<VPObject>(path), point);
    RunFrames(2);
    ASSERT_EQ(Hand(side).GetGrabbedObject(), Find<VPObject>(path));
  }
  static void LetGo(Side side = Side::Right) { Grip(side, 0.0f); }

  /// A number that grows with each raise of the event.
  const int& Count(auto& event) {
    int& count = counts.emplace_back(0);
    event.Add(ListenerOwner::Forever(), [&count] { ++count; });
    return count;
  }

 private:
  static inline std::deque<int> counts;
};

}  // namespace vp
