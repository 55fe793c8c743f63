/*
 * Loads render components into small scenes, changes one input such as a distance, a hit or a
 * light's direction, and reads back the material, shader value, particle or light that should
 * follow. Most effects are applied as frames run, so a change is followed by a frame or a longer
 * wait before it is checked. The exceptions are calls that must work at once, such as raising a
 * punch or moving a renderer between groups.
 */
#include "engine/physics/joints.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/particles/particle_system.h"
#include "game/mech/hub/vp_mech.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/render/environment/environment_pushers.h"
#include "game/render/lights/breakable_light.h"
#include "game/render/materials/inside_outside_materials_setter.h"
#include "game/render/materials/material_drivers.h"
#include "game/render/materials/material_registry.h"
#include "game/render/particles/vp_particle_manager.h"
#include "game/shell/globals/vp_globals.h"
#include "game/tools/plug_gun/punch_collider.h"
#include "support/game_test.h"

namespace vp {
namespace {

using RenderComponentsTest = GameTest;

TEST_F(RenderComponentsTest, ACardFadesByItsDistanceOnACopyOfItsMaterial) {
  BootWith(R"({"name": "Card", "components": {
    "MeshRenderer": {"materials": ["@materials/palette#glass"]}, "CardFadeout": {}}})");
  const auto card = Find<Renderer>("Card");
  // The fade runs from 0 at a distance of 5 to its top value of 0.75 at 80, and 30 gives half of
  // that, 0.375.
  for (const auto& [distance, alpha] : {std::pair{30.0f, 0.375f}, {5.0f, 0.0f}, {80.0f, 0.75f}}) {
    card->GetTransform()->SetPosition(VPCameraAccess::Get().GetPosition() + Vec3(distance, 0, 0));
    // The alpha is given 1.5 seconds to settle at its new value before it is read.
    RunSeconds(1.5f);
    EXPECT_NEAR(card->GetMaterial()->GetFloat("_AlphaMod"), alpha, 0.01f);
  }
}

TEST_F(RenderComponentsTest, ALocalResetWritesItsAmountUntilItsGroupIsGivenBack) {
  LoadObjects(R"({"name": "Prop", "components": {
    "MeshRenderer": {"materials": ["@materials/palette#grey"]}, "LocalResetRendererGroup": {}}})");
  const auto prop = Find<Renderer>("Prop");
  const auto reset = Find<LocalResetRendererGroup>("Prop");
  // The first frame sets up the group: the keyword is on and the amount is 0 before resetVal is
  // touched.
  RunFrames();
  EXPECT_TRUE(prop->GetMaterial()->IsKeywordEnabled("RESET"));
  EXPECT_EQ(prop->GetMaterial()->GetFloat("_LocalResetAmt"), 0.0f);
  reset->resetVal = 0.4f;
  RunFrames();
  EXPECT_EQ(prop->GetMaterial()->GetFloat("_LocalResetAmt"), 0.4f);
  reset->Destroy();
  // The component can still take a value after giving its group back, but that must no longer
  // reach the renderer, which has its plain "grey" material again.
  reset->resetVal = 0.8f;
  RunFrames();
  EXPECT_EQ(prop->GetMaterial()->GetName(), "grey");
}

TEST_F(RenderComponentsTest, ALocalResetGivesItsGroupBackWhenItIsDestroyed) {
  LoadObjects(R"({"name": "Prop", "components": {
    "MeshRenderer": {"materials": ["@materials/palette#grey"]}, "LocalResetRendererGroup": {}}})");
  // The size is taken before the first frame, in which the group is registered. Other groups may
  // exist, so the test compares with this number and not with zero.
  const size_t before = MaterialRegistry::Get().allActiveMatGroups.size();
  RunFrames();
  EXPECT_EQ(MaterialRegistry::Get().allActiveMatGroups.size(), before + 1);
  // The group has to leave the registry during the destruction itself, since no frame runs before
  // the check.
  DestroyImmediately(Find<LocalResetRendererGroup>("Prop"));
  EXPECT_EQ(MaterialRegistry::Get().allActiveMatGroups.size(), before);
}

TEST_F(RenderComponentsTest, AGloveHitPlaysTheEmittersEffectsAtTheContact) {
  BootWith(R"({"name": "Bag", "components": {
    "PunchCollider": {},
    "VPParticleEmitter": {"ParticleEmissions": [
      {"ParticleType": "Pop", "EmissionMultiplier": 50, "UseColorOverride": true, "OverrideColor": "#ff0000"}]},
    "VPParticleAtCollisionPoint": {"_emitter": ".", "_collider": ".", "_alignWithPunch": true}}})");
  // The collision is made by hand with a single contact, so no physics is needed. Its point should
  // become the effect's position and its normal the effect's up direction.
  Collision hit;
  hit.contacts[0] = {{1, 2, 3}, Vec3::Right()};
  hit.contactCount = 1;
  Find<PunchCollider>("Bag")->onGloveCollisionAction.Raise(hit);

  const auto& effect = VPGlobals::I->particleManager->particleSystems.at(ToInt(ParticleTypes::Pop));
  const auto puff = effect->instances[0]->GetParticleSystemForLayer(0);
  EXPECT_TRUE(IsNear(puff->GetTransform()->GetPosition(), {1, 2, 3}));
  EXPECT_TRUE(IsNear(puff->GetTransform()->GetUp(), Vec3::Right()));
  // An EmissionMultiplier of 50 gives fewer particles than the layer's maxEmit, so it lowers the
  // amount and is not a factor of fifty.
  EXPECT_LT(puff->GetParticleCount(), effect->Layers[0].maxEmit);
  EXPECT_EQ(puff->GetParticles().front().color, Color::Red());
}

TEST_F(RenderComponentsTest, APushedSetReachesTheShadersAndTheMainRoomTakesOnItsLight) {
  LoadObjects(R"(
    {"name": "Managers", "template": "@templates/render/render_managers"},
    {"name": "Yard", "components": {
      "EnvironmentProperties": {"fullOpacityDistance": 9.9, "sceneLightColor": "#ffffff", "sceneShadowColor": "#000000"},
      "EnvironmentPropertiesPusher": {}}},
    {"name": "Authored", "components": {"EnvironmentProperties": {"fogStartDistance": 4}}},
    {"name": "Main room", "components": {
      "EnvironmentProperties": {}, "MainRoomEnvironmentSetter": {"staticPropertiesStore": "/Authored"}}})");
  RunFrames();
  // A fullOpacityDistance of 9.9 has to arrive as 0.1. Its plain reciprocal, about 0.101, would
  // fail this check.
  EXPECT_FLOAT_EQ(ShaderGlobals::Get().GetVector("_FarHorizonColor").w, 0.1f);

  Find<MainRoomEnvironmentSetter>("Main room")
      ->TakeOnOutside(*Find<EnvironmentProperties>("Yard"), 0.5f);
  const auto room = Find<EnvironmentProperties>("Main room");
  // The fog distance comes from the Authored store and not from Yard. The colours do take on
  // Yard's light at a share of 0.5, and the 0.1 left in the shadow shows that Yard's black does
  // not simply replace it.
  EXPECT_EQ(room->fogStartDistance, 4.0f);
  EXPECT_FLOAT_EQ(room->sceneLightColor.r, 0.5f);
  EXPECT_FLOAT_EQ(room->sceneShadowColor.r, 0.1f);
}

TEST_F(RenderComponentsTest, TheLightPassMarksInteriorLightsAndSkipsTheSun) {
  LoadObjects(R"(
    {"name": "Managers", "template": "@templates/render/render_managers"},
    {"name": "Eye", "components": {"Camera": {}}},
    {"name": "Sun", "components": {"Light": {"type": "Directional"}}},
    {"name": "Near", "position": [0, 0, 2], "layer": "InteriorDynamic", "components": {"Light": {}}},
    {"name": "Far", "position": [0, 0, 40], "components": {"Light": {}}})");
  RunFrames();
  const auto marks = ShaderGlobals::Get().GetFloatArray("_AdditionalLightsProps");
  // The array keeps its full length however few lights there are. The sun takes no place in it,
  // and the other two lights, one of them on an interior layer, get different marks.
  ASSERT_EQ(std::ssize(marks), VisibleLights::kMaxAdditional);
  EXPECT_EQ(marks[0], 0.0f);
  EXPECT_EQ(marks[1], 1.0f);
}

TEST_F(RenderComponentsTest, ABreakableLightSparksFirstAndBreaksOnce) {
  // The bolt starts switched off, so that the lamp and its cables can be checked before anything
  // hits them.
  BootWith(R"(
    {"name": "Street", "position": [0, 50, 0], "template": "@templates/render/breakable_light"},
    {"name": "Bolt", "active": false, "position": [0, 50, -1], "layer": "ExteriorDynamic", "components": {
      "RigidBody": {"useGravity": false}, "SphereCollider": {"radius": 0.1}, "HeadsetLazerBullet": {}}})");
  const auto lamp = Find<BreakableLight>("Street/Lamp");
  static int breaks = 0;
  lamp->OnBreak.Add(*lamp, [] { ++breaks; });
  // The cable's point is given in world space: the street stands at y = 50 and the cable ends 3
  // above that.
  EXPECT_TRUE(IsNear(Find<LineRenderer>("Left cable")->GetPosition(1), {-1.5f, 53.0f, 0.0f}));

  Find("Bolt")->SetActive(true);
  Find<RigidBody>("Bolt")->SetVelocity({0, 0, 5});
  ASSERT_TRUE(RunUntil([] { return Find<ParticleSystem>("Street/Spark")->IsPlaying(); }, 1.0f));
  // The bolt is removed after the first sparks so that it cannot strike again. The lamp must still
  // hang on both springs 0.6 seconds later.
  Find("Bolt")->SetActive(false);
  EXPECT_EQ(Find<Renderer>("Street/Lamp")->GetMaterial()->GetName(), "glow_yellow (LightFlicker)");
  RunSeconds(0.6f);
  EXPECT_EQ(lamp->FindComponents<SpringJoint>().size(), 2u);

  // Four more hits arrive within one frame. They are enough to break the lamp, and those left over
  // must not raise OnBreak again.
  for (int hit = 0; hit < 4; ++hit) lamp->TakeHit({}, {});
  RunSeconds(1.0f);
  EXPECT_EQ(breaks, 1);
  EXPECT_TRUE(lamp->FindComponents<SpringJoint>().empty());
}

TEST_F(RenderComponentsTest, TheSpotlightFadesAsTheSunComesRoundToTheMechsHeading) {
  BootWith(R"(
    {"name": "Test sun", "components": {"Light": {"type": "Directional"}}},
    {"name": "Spot", "active": false, "components": {
      "Light": {"type": "Spot", "intensity": 2},
      "RoroSpotlight": {"rotationPivot": "..", "dlight": "../Test sun", "wrapFactor": 0}}})");
  const auto spot = Find<Light>("Spot");
  // The mech's heading is the reference for the sun's directions below, so the test does not
  // depend on which way the mech faces.
  const Quat heading = VPGlobals::GetMech()->motionRoot->GetRotation();
  Find("Spot")->SetActive(true);
  // The first number is the cosine of the angle between the sun's direction and the heading. At
  // 0.3 the light has its full intensity of 2, at 0.6 it is out and disabled, and 0.45, halfway
  // between, gives 1.
  for (const auto& [facing, intensity] : {std::pair{0.3f, 2.0f}, {0.45f, 1.0f}, {0.6f, 0.0f}}) {
    // The sideways part is the square root of 1 - facing², which keeps the vector at length 1.
    // That matters for the position check, which expects the spot ten units along it.
    const Vec3 direction = heading * Vec3(Math::Sqrt(1.0f - facing * facing), 0.0f, facing);
    Find("Test sun")->GetTransform()->SetForward(direction);
    RunFrames();
    EXPECT_NEAR(spot->intensity, intensity, 1e-3f);
    EXPECT_EQ(spot->IsEnabled(), intensity > 0.0f);
    EXPECT_TRUE(IsNear(spot->GetTransform()->GetPosition(), direction * 10.0f));
  }
}

TEST_F(RenderComponentsTest, RenderersMoveBetweenTheInsideAndOutsideGroups) {
  BootWith(R"({"name": "Crate", "components": {
    "MeshRenderer": {"materials": ["@materials/palette#grey"]}, "InsideOutsideMaterialsSetter": {}}})");
  // The same crate goes out and then back in, so the second pass shows that keyword and layer are
  // both undone and not just set once.
  for (bool outside : {true, false}) {
    Find<InsideOutsideMaterialsSetter>("Crate")->SetOutside(outside);
    EXPECT_EQ(Find<Renderer>("Crate")->GetMaterial()->IsKeywordEnabled("OUTSIDE"), outside);
    EXPECT_EQ(Find("Crate")->GetLayer(), outside ? 9 : 23);
  }
}

}  // namespace
}  // namespace vp
