#pragma once

#include "engine/physics/character_controller.h"
#include "game/mech/cockpit/analog_mech_throttle.h"
#include "game/mech/cockpit/mech_control_center.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/objects/object/vp_object.h"
#include "support/player_test.h"

namespace vp {

/// The data body at the controls of the sample mech, which stands at the origin facing +z.
class CockpitTest : public PlayerTest {
 protected:
  static MechLocomotion& Legs() { return *Mech().locomotion; }
  static MechControlCenter& Controls() { return *Mech().controlCenter; }
  static AnalogMechThrottle& Throttle() { return *Controls().Throttle; }
  static Vec3 MechPosition() { return Mech().GetRootPosition(); }
  static float MechYaw() { return Math::DeltaAngle(0.0f, Mech().motionRoot->GetEuler().y); }

  /// Returns once the controls have come out.
  static void Board(std::string_view objectsJson = {}) {
    BootWith(objectsJson);
    RunSeconds(1.0f);
  }

  static TrackedPart PartOf(Side side) {
    return side == Side::Left ? TrackedPart::LeftHand : TrackedPart::RightHand;
  }

  /// To a point of the interior.
  static void Reach(Side side, Vec3 point, int frames = 15) {
    Glide(PartOf(side), Root().InverseTransformPoint(point), frames);
    RunFrames(10);
  }

  static void TakeHold(Side side, Vec3 point) {
    Reach(side, point);
    Grip(side, 1.0f, 10);
  }

  static void TakeThrottle() {
    TakeHold(Side::Right, Throttle().HandleTopTransform->GetPosition());
    ASSERT_TRUE(Throttle().baseObj->IsGrabbedByPlayer());
  }

  /// Moves the hand to where the knob is at that angle.
  static void SwingThrottle(float degrees) {
    const Vec3 arm = Throttle().HandleTopTransform->GetLocalPosition();
    Reach(Side::Right, Throttle().GetTransform()->GetPosition() + Quat::Euler(degrees, 0, 0) * arm);
  }

  static void PullTrigger(Side side, float pull) {
    Device().SetTrigger(side, pull);
    RunFrames(3);
  }

  /// Full speed ahead with no hand on the lever.
  static void Cruise() { Throttle().ResetLever(Throttle().MaxSpeedAngle); }

  /// Along +z, over the next half second.
  static float MeasureSpeed() {
    const float before = MechPosition().z;
    RunFrames(36);
    return (MechPosition().z - before) * 2.0f;
  }

  /// The JSON of a solid box.
  static std::string Block(std::string_view name, Vec3 center, Vec3 size,
                           std::string_view layer = "ExteriorFixed") {
    return fmt::format(R"({{"name": "{}", "position": [{}, {}, {}], "layer": "{}",
                            "components": {{"BoxCollider": {{"size": [{}, {}, {}]}}}}}})",
                       name, center.x, center.y, center.z, layer, size.x, size.y, size.z);
  }
};

}  // namespace vp
