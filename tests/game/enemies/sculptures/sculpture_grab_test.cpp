/*
 * Follows a loose object around a sculpture: it is pulled in, tied to the body with a spring, and
 * then detached, torn off, or taken by a hand and thrown at the mech. BootBody builds the scene
 * and Prop writes the loose objects for it; the tests then run a few frames so that gathering can
 * happen before they look. The attached list of AttachingToSculpture is the state they watch:
 * tying adds an object, while detaching, tearing and throwing each take it off.
 */
#include "engine/physics/joints.h"
#include "engine/physics/rigid_body.h"
#include "game/enemies/sculptures/parts/sculpture_attachments.h"
#include "game/mech/damage/mech_hitter.h"
#include "game/mech/hub/vp_mech.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/globals/vp_player_globals.h"
#include "support/game_test.h"

namespace vp {
namespace {

class SculptureGrabTest : public GameTest {
 protected:
  /// A body far from everything else, a hand, and objects at the given offsets from the body.
  static void BootBody(std::string_view objects) {
    // The body sits at the yard's origin, so positions in the objects text need no conversion.
    // That text is pasted in as the last children, so a caller joining several objects supplies
    // the commas between them.
    BootWith(fmt::format(R"({{"name": "Yard", "position": [60, 5, 60], "children": [
      {{"name": "Sculpture body", "components": {{"RigidBody": {{"isKinematic": true}}, "SphereCollider": {{"radius": 0.5}},
        "AttachingToSculpture": {{"hands": ["../Sculpture hand"]}}}}}},
      {{"name": "Sculpture hand", "position": [0, 3, 0], "components": {{"RigidBody": {{"isKinematic": true}},
        "SphereCollider": {{"radius": 0.2}}, "VPObject": {{}},
        "SculptureHandGrabVPObjects": {{"refHoldObj": ".", "throwTrigger": ".", "vpBossItems": "..",
          "lerpTime": 0.2}}}}}}, {}]}})",
                         objects));
  }
};

std::string Prop(std::string_view name, Vec3 at, std::string_view extra = "") {
  return fmt::format(R"({{"name": "{}", "position": [{}, {}, {}], "components": {{
      "RigidBody": {{"mass": 1, "useGravity": false}}, "BoxCollider": {{"size": 0.2}}, "VPObject": {{{}}}}}}})",
                     name, at.x, at.y, at.z, extra);
}

TEST_F(SculptureGrabTest, NearObjectsArePulledInAndTiedOnWithASpring) {
  BootBody(Prop("Near", {0.5f, 0, 0}) + "," + Prop("Far", {2.2f, 0, 0}) + "," +
           Prop("Stiff", {-1.5f, 0, 0}, R"("isGlitchable": false)"));
  const Ref<AttachingToSculpture> body = Find<AttachingToSculpture>("Sculpture body");
  RunFrames(2);
  ASSERT_GE(body->GetAlreadyAttached().size(), 1u);
  EXPECT_EQ(body->GetAlreadyAttached().front(), Find<VPObject>("Near")) << "the nearest first";
  EXPECT_TRUE(Find("Near")->FindComponent<SpringJoint>());
  // Tying clears isGlitchable, and Detaching below has to set it again.
  EXPECT_FALSE(Find<VPObject>("Near")->isGlitchable);
  RunSeconds(0.5f);
  // Far starts 2.2 m out; at 5 m/s half a second covers up to 2.5 m, enough to reach the body.
  EXPECT_EQ(body->GetAlreadyAttached().size(), 2u) << "pulled in at 5 m/s";
  // Stiff starts nearer than Far, so it is isGlitchable being false that keeps it out, not the
  // distance.
  EXPECT_TRUE(IsNear(Find("Stiff")->GetTransform()->GetLocalPosition(), {-1.5f, 0, 0}, 0.01f))
      << "never pulled";

  // Starting at -1 tells an event that was never raised from one raised with an empty list.
  int heardWith = -1;
  body->vPObjectFellOffEvent.Add(*body, [&](Ref<VPObject>, std::vector<Ref<VPObject>>& list) {
    heardWith = static_cast<int>(list.size());
  });
  body->Detaching(Find<VPObject>("Near"));
  EXPECT_EQ(heardWith, 2) << "the listeners see it still listed";
  EXPECT_EQ(body->GetAlreadyAttached().size(), 1u);
  EXPECT_TRUE(Find<VPObject>("Near")->isGlitchable);
}

TEST_F(SculptureGrabTest, AnObjectTornOffIsStruckFromTheListOfTheSculptureThatHeldIt) {
  BootBody(R"({"name": "Other body", "position": [20, 0, 0], "components": {
      "RigidBody": {"isKinematic": true}, "SphereCollider": {"radius": 0.5},
      "AttachingToSculpture": {"hands": []}}},)" +
           Prop("Torn", {20.4f, 0, 0}));
  const Ref<AttachingToSculpture> first = Find<AttachingToSculpture>("Sculpture body");
  const Ref<AttachingToSculpture> holder = Find<AttachingToSculpture>("Other body");
  RunFrames(2);
  ASSERT_EQ(holder->GetAlreadyAttached().size(), 1u);
  ASSERT_TRUE(first->GetAlreadyAttached().empty());
  // Torn was 0.4 m from the other body's centre; this world position is about 63 m from it.
  Find("Torn")->GetTransform()->SetPosition({60, 5, 120});  // far beyond what the spring holds
  RunFrames(3);
  EXPECT_FALSE(Find("Torn")->FindComponent<SpringJoint>());
  EXPECT_TRUE(holder->GetAlreadyAttached().empty());
  EXPECT_TRUE(first->GetAlreadyAttached().empty());
}

TEST_F(SculptureGrabTest, AHandTakesAnAttachedObjectAndThrowsItAtTheMech) {
  BootBody(Prop("Rock", {0.3f, 0, 0}));
  const Ref<SculptureHandGrabVPObjects> hand = Find<SculptureHandGrabVPObjects>("Sculpture hand");
  RunFrames(2);
  const Ref<VPObject> rock = Find<VPObject>("Rock");
  hand->StartPickUp(rock);
  RunSeconds(0.3f);
  ASSERT_TRUE(hand->_hasObject);
  EXPECT_EQ(rock->GetTransform()->GetParent(), hand->GetTransform());
  // The hitter is added before the throw with a damage of its own, so the check below shows that
  // ThrowObject keeps the 40 already there.
  rock->GetSceneObject()->AddComponent<MechHitter>()->damageDealt = 40;
  hand->ThrowObject();
  EXPECT_FALSE(hand->_hasObject);
  EXPECT_EQ(rock->GetSceneObject()->FindComponent<MechHitter>()->damageDealt, 40);
  EXPECT_TRUE(rock->GetSceneObject()->FindComponent<VobbinVPHit>());
  const Vec3 toward =
      (VPPlayerGlobals::Mech->motionRoot->GetPosition() - hand->GetTransform()->GetPosition())
          .Normalized();
  // Velocity is read with no frame run since the throw, so it is still the launch velocity: 900
  // along the line from the hand to the mech's motion root.
  EXPECT_TRUE(IsNear(rock->rb->GetVelocity(), toward * 900.0f, 1.0f));
  EXPECT_TRUE(Find<AttachingToSculpture>("Sculpture body")->GetAlreadyAttached().empty());
}

}  // namespace
}  // namespace vp
