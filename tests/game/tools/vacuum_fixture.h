/*
 * Sets up tests that use the shop-vac: the mech is possessed along with the objects the test asks
 * for, the vac is mounted, and objects can then be moved in front of a tool one at a time.
 */
#pragma once

#include "engine/physics/rigid_body.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/objects/object/vp_object.h"
#include "game/tools/shop_vac/shop_vac_tool.h"
#include "support/arms_test.h"

namespace vp {

/// The possessed mech with the shop-vac on its right arm.
class VacuumTest : public ArmsTest {
 protected:
  static ShopVacTool& Vac() { return *Mech().vacuumTool; }

  static void PossessWithVac(std::string_view objectsJson = {}) {
    Possess(objectsJson);
    Mount(Mech().vacuumTool);
  }

  /// A weightless crate, out of the way until it is placed.
  static std::string Crate(std::string_view name, float mass = 1.0f, float size = 0.3f) {
    // The doubled braces are literal JSON braces to fmt; the single ones take name, mass and size
    // in that order.
    return fmt::format(
        R"({{"name": "{}", "template": "@templates/objects/crate", "position": [50, 5, 0],
             "components": {{"RigidBody": {{"mass": {}, "useGravity": false}},
                             "BoxCollider": {{"size": {}}}}}}})",
        name, mass, size);
  }

  static Ref<VPObject> PlaceAhead(std::string_view name, const Transform& tool, float distance) {
    const Ref<VPObject> obj = Find<VPObject>(name);
    obj->GetTransform()->SetPosition(tool.GetPosition() + tool.GetForward() * distance);
    return obj;
  }

  static void FlickSwitch(float stickY) {
    // The stick is held for three frames and then centred for three, so that a second flick starts
    // from rest.
    Device().SetStick(Side::Right, {0.0f, stickY});
    RunFrames(3);
    Device().SetStick(Side::Right, Vec2::Zero());
    RunFrames(3);
  }
};

}  // namespace vp
