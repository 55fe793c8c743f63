/*
 * Drives particle systems by frames, by seconds or by single Simulate calls and checks their
 * particle counts, positions and colour. Load builds the object "Fx" from JSON with a system and a
 * renderer. Tests that emit their own particles turn playOnWake off, so that no others join them.
 */
#include "engine/render/particles/particle_system.h"

#include "engine/render/graphics.h"
#include "support/world_test.h"

namespace vp {
namespace {

class ParticleSystemTest : public WorldTest {
 protected:
  // The pose goes in front of "components", so when given it must end in a comma. Doubled braces
  // come out of fmt::format as single ones.
  static Ref<ParticleSystem> Load(std::string_view fields, std::string_view pose = "") {
    LoadObjects(fmt::format(
        R"({{"name": "Fx", {} "components": {{"ParticleSystem": {{{}}}, "ParticleRenderer": {{}}}}}})",
        pose, fields));
    return Find<ParticleSystem>("Fx");
  }
};

TEST_F(ParticleSystemTest, EmitsItsRateAndBurstsForOneCycleAndPlaysUntilTheLastParticleDies) {
  const auto fx = Load(R"("loop": false, "duration": 1, "emissionRate": 10.5, "startLifetime": 2,
                          "bursts": [{"time": 0, "count": 5}, {"time": 0.5, "count": 3}])");
  // The rate gives 10 whole particles in its one second and the bursts add 5 and 3, which makes
  // 18. Each lives 2 seconds, so none has died at 1.5 and all are gone by 3.1.
  RunSeconds(1.5f);
  EXPECT_EQ(fx->GetParticleCount(), 18);
  EXPECT_FALSE(fx->IsEmitting());
  EXPECT_TRUE(fx->IsPlaying());
  RunSeconds(1.6f);
  EXPECT_FALSE(fx->IsPlaying());
}

TEST_F(ParticleSystemTest, EmitsWhileStoppedUpToItsLimitAndForgetsParticlesWhenDeactivated) {
  const auto fx = Load(R"("playOnWake": false, "maxParticles": 7)");
  fx->Emit(20);
  RunFrames(3);
  EXPECT_EQ(fx->GetParticleCount(), 7);
  EXPECT_EQ(CountAllocations([&] { fx->Simulate(0.01f); }), 0);

  fx->Play();
  // Nothing emitted while inactive remains, but the system goes on playing once it is active
  // again.
  fx->GetSceneObject()->SetActive(false);
  fx->Emit(3);
  RunFrames();
  EXPECT_EQ(fx->GetParticleCount(), 0);
  fx->GetSceneObject()->SetActive(true);
  RunSeconds(0.5f);
  EXPECT_GT(fx->GetParticleCount(), 0);
}

TEST_F(ParticleSystemTest, ParticlesMoveWithTheirSpaceAndFallDownInTheWorld) {
  const auto fx =
      Load(R"("playOnWake": false, "startSpeed": 0, "gravity": 1, "shape": {"kind": "Point"})",
           R"("position": [1, 0, 0], "rotation": [90, 0, 0], "scale": 2,)");
  const auto carrier = SceneObject::Create("Carrier")->GetTransform();
  fx->customSpace = carrier;
  const std::pair<ParticleSpace, Vec3> cases[] = {{ParticleSpace::Local, {11, 0, 0}},
                                                  {ParticleSpace::World, {1, 0, 0}},
                                                  {ParticleSpace::Custom, {1, 0, 5}}};
  // The particle is born at x = 1, then the emitter moves by 10 and the carrier by 5, and only the
  // space it lives in may take it along. The fall of 9.8 / 2 = 4.9 stays straight down although
  // the emitter is turned and scaled.
  for (const auto& [space, carriedTo] : cases) {
    fx->Clear();
    fx->space = space;
    fx->GetTransform()->SetPosition({1, 0, 0});
    carrier->SetPosition({});
    fx->Emit(1);
    fx->GetTransform()->SetPosition({11, 0, 0});
    carrier->SetPosition({0, 0, 5});
    RunSeconds(1.0f);
    EXPECT_TRUE(IsNear(fx->GetSimulationToWorld().TransformPoint(fx->GetParticles()[0].position),
                       carriedTo + Vec3(0, -4.9f, 0), 0.25f))
        << EnumName(space);
  }
}

TEST_F(ParticleSystemTest, OrbitsKeepTheirRadiusAndThePlaneHoldsParticlesUp) {
  const auto fx = Load(R"("playOnWake": false, "drift": {"orbitY": 3.14159})");
  fx->EmitAt({0, 0, 1}, {});
  // At about pi radians a second, half a second is a quarter turn. A straight step along the
  // tangent would end near (1.57, 0, 1) instead.
  fx->Simulate(0.5f);
  EXPECT_TRUE(IsNear(fx->GetParticles()[0].position, {1, 0, 0}));

  fx->collisionPlane = SceneObject::Create("Ground")->GetTransform();
  fx->collisionPlane->SetPosition({0, -1, 0});
  fx->gravity = 1.0f;
  RunSeconds(3.0f);
  EXPECT_NEAR(fx->GetParticles()[0].position.y, -1.0f, 0.01f);
}

class ParticleEater final : public Component {
 public:
  int eaten = 0;

 private:
  void WhenParticlesUpdated() override {
    for (Particle& particle : FindComponent<ParticleSystem>()->GetParticles()) {
      // The custom data lasts from frame to frame, so w counts the updates: the particle survives
      // 1 and 2 and is killed at 3.
      if (++particle.custom.w < 3.0f) continue;
      particle.SetLifePercent(100.0f);
      ++eaten;
    }
  }
};

TEST_F(ParticleSystemTest, TheHookKeepsCustomDataAndKillsParticles) {
  const auto fx = Load(R"("playOnWake": false)");
  const auto eater = fx->AddComponent<ParticleEater>();
  fx->Emit(4);
  RunFrames(2);
  EXPECT_EQ(fx->GetParticleCount(), 4);
  RunFrames(1);
  EXPECT_EQ(fx->GetParticleCount(), 0);
  RunFrames(1);
  EXPECT_EQ(eater->eaten, 4);
}

TEST_F(ParticleSystemTest, DrawsInItsColour) {
  LoadObjects(
      R"({"name": "Eye", "position": [0, 0, -3], "components": {"Camera": {"clear": "Color"}}})");
  Load(R"("playOnWake": false, "startColor": "#ff0000")")->EmitAt({}, {});
  const Bitmap picture = Graphics::Capture();
  EXPECT_GT(picture.GetPixel(picture.width / 2, picture.height / 2).r, 0.9f);
  EXPECT_LT(picture.GetPixel(picture.width / 4, picture.height / 2).r, 0.1f);
}

}  // namespace
}  // namespace vp
