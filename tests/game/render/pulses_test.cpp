/*
 * Checks the pulses that spread through the world: speech, sonar and electro pulses. Each starts
 * at a source, is drawn through global shader values or spheres, and reaches things after a delay
 * that grows with distance. The tests compare these delays with the time the pulse takes to
 * arrive, and check that a finished or disabled pulse leaves the globals at rest. Two small
 * components stand in for the receivers: one records the delays it is told, the other loses
 * health.
 */
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/enemies/framework/vp_enemy.h"
#include "game/render/pulses/electro_pulse_fx_controller.h"
#include "game/render/pulses/player_speech.h"
#include "game/render/pulses/pulse_fx_manager.h"
#include "game/render/pulses/sonar_fx_manager.h"
#include "game/shell/save/vp_game_data.h"
#include "support/arms_test.h"

namespace vp {
namespace {

// Keeps one entry per call, so the tests can see both the delay and how often the listener was
// told.
class Eavesdropper final : public Component, public ISpeakListener {
 public:
  std::vector<float> delays;

  Ref<Transform> GetListenerTransform() const override { return GetTransform(); }
  void OnPlayerSpeak(float delay) override { delays.push_back(delay); }

 private:
  VP_DESCRIBED(Eavesdropper);
};
VP_DESCRIBE(Eavesdropper, Component) {}

class ShockDummy final : public VPEnemy {
 public:
  float GetRemainingHealth() const override { return health; }
  float GetMaxHealth() const override { return 10.0f; }
  bool IsDefeated() const override { return health <= 0.0f; }
  bool IsAggroed() const override { return false; }
  VPTransform GetBodyTrans() const override { return *GetTransform(); }
  VPTransform GetRespawnTrans() const override { return *GetTransform(); }
  void DoReset() override {}
  // Takes the damage as it comes, so a second hit by the same pulse would show in the remaining
  // health.
  void TakeDamage(float damage, Ref<Transform>) override { health -= damage; }

 private:
  VP_DESCRIBED(ShockDummy);
  float health = 10.0f;
};
VP_DESCRIBE(ShockDummy, VPEnemy) {}

using PulsesTest = ArmsTest;

ShaderGlobals& Globals() { return ShaderGlobals::Get(); }

TEST_F(PulsesTest, SpeakingSoundsAtOnceAndTellsThoseThatThePulseReaches) {
  BootOnFoot();
  PlayerSpeech& speech = *Player().speechController;
  const auto listenAt = [&](float distance) {
    const auto listener = Spawn<Eavesdropper>();
    listener->GetTransform()->SetPosition(speech.GetTransform()->GetPosition() +
                                          Vec3::Forward() * distance);
    speech.AddOnSpeakListener(listener);
    // Added twice on purpose: the single delay expected later shows that a listener is told once
    // per pulse.
    speech.AddOnSpeakListener(listener);
    return listener;
  };
  // The pulse reaches 5 metres, so one listener stands just inside the rim and the other just
  // outside.
  const auto atRim = listenAt(4.999f);
  const auto beyond = listenAt(5.01f);

  // Without the voice ability the button must not start any speech.
  VPGameData::ABILITIES->SetAbility(VPGameData::AbilitiesSaveData::Ability::VoiceBox, false);
  Tap(Side::Left, ControllerButton::Secondary);
  RunFrames(2);
  EXPECT_FALSE(PlayerSpeech::isPlayerTalking);

  VPGameData::ABILITIES->SetAbility(VPGameData::AbilitiesSaveData::Ability::VoiceBox, true);
  Tap(Side::Left, ControllerButton::Secondary);
  // The sound starts with the tap, while the visible pulse follows about half a second later and
  // lasts some two seconds.
  EXPECT_TRUE(speech.speechSound->IsPlaying());
  EXPECT_NEAR(SecondsUntil([] { return Globals().IsKeywordEnabled("PULSE"); }), 0.5f, 0.05f);
  EXPECT_TRUE(PlayerSpeech::isPlayerTalking);
  Tap(Side::Left, ControllerButton::Secondary);  // during the cooldown
  // Had the tap during the cooldown started a new pulse, the listener would hold more than one
  // delay.
  EXPECT_NEAR(SecondsUntil([] { return !Globals().IsKeywordEnabled("PULSE"); }), 2.0f, 0.05f);

  ASSERT_EQ(atRim->delays.size(), 1u);
  EXPECT_NEAR(atRim->delays[0], 0.6f, 0.001f);
  EXPECT_TRUE(beyond->delays.empty());
  EXPECT_FALSE(PlayerSpeech::isPlayerTalking);
  // At rest the source is parked far away, so shaders that still read it find no pulse nearby.
  EXPECT_EQ(Globals().GetVector("_PulseSrc"), Vec4(1000, 1000, 1000, 1));
}

TEST_F(PulsesTest, TheSonarReachesOnlyWhatIsAheadAndRestsWhenDisabled) {
  const auto sonar = Spawn<SonarFXManager>();
  float delay = 0.0f;
  // Before any pulse has begun there is no delay to give, even for a point straight ahead.
  EXPECT_FALSE(sonar->GetDelayForPosition({0, 0, 1}, delay));
  sonar->BeginPulse(sonar->GetTransform());
  EXPECT_FALSE(sonar->GetDelayForPosition({0, 0, -1}, delay));
  // Five metres in 2 s means 2.5 metres a second, which agrees with _SonarT reading about 2.5
  // after one second.
  EXPECT_TRUE(sonar->GetDelayForPosition({0, 0, 5}, delay));
  EXPECT_FLOAT_EQ(delay, 2.0f);
  RunSeconds(1.0f);
  EXPECT_NEAR(Globals().GetFloat("_SonarT"), 2.5f, 0.05f);
  // Disabling in the middle of a pulse must clear the keyword, because no later update would do
  // it.
  sonar->SetEnabled(false);
  EXPECT_FALSE(Globals().IsKeywordEnabled("SONAR"));
}

TEST_F(PulsesTest, AnElectroPulseHitsWhatItReachesAndOnlyPushesTheExempt) {
  BootOnFoot(R"(
    {"name": "Victim", "template": "@templates/objects/crate", "position": [2, 0.15, 20],
     "components": {"ShockDummy": {"bodyColliders": ["."]}}},
    {"name": "Exempt", "template": "@templates/objects/crate", "position": [-1, 0.15, 20],
     "components": {"ShockDummy": {"bodyColliders": ["."]}}},
    {"name": "Doomed", "template": "@templates/objects/crate", "position": [0, 0.15, 22]},
    {"name": "Far", "template": "@templates/objects/crate", "position": [3, 0.15, 20]})");
  const auto victim = Find<ShockDummy>("Victim");
  const auto exempt = Find<ShockDummy>("Exempt");
  // The pulse reaches 2.5 metres along the ground: Victim at 2 and Exempt at 1 are inside, Far at
  // 3 is outside.
  VPGlobals::I->electroPulseFXController->NewPulse({0, 0.15f, 20}, false, exempt, 0.5f);
  // Removed while the ring is still on its way, so the pulse must cope with a target that is gone
  // when its turn comes.
  Destroy(Find("Doomed"));

  // 2 of 2.5 metres, squared, of half the 0.6 s that the ring lasts.
  EXPECT_NEAR(SecondsUntil([&] { return victim->GetRemainingHealth() < 10.0f; }), 0.192f, 0.04f);
  // The strength of 0.5 takes half of the maximum health of 10, and takes it once.
  EXPECT_EQ(victim->GetRemainingHealth(), 5.0f);
  EXPECT_EQ(exempt->GetRemainingHealth(), 10.0f);
  // Exempt stands on the negative x side, so a push away from the centre gives a negative speed.
  EXPECT_LT(Find<RigidBody>("Exempt")->GetVelocity().x, -1.0f);
  EXPECT_LT(Find<RigidBody>("Far")->GetVelocity().Length(), 0.1f);
}

TEST_F(PulsesTest, MorePulsesThanSpheresFlashAndAllComeToRest) {
  BootOnFoot();
  ElectroPulseFXController& pulses = *VPGlobals::I->electroPulseFXController;
  // Seven pulses ask for more than the five spheres there are; the rest must run without one.
  for (int i = 0; i < 7; ++i) pulses.NewPulse(HeadPosition(), true, nullptr, 1.0f);
  EXPECT_FALSE(pulses.GetNextSphereRenderer());
  RunFrames(3);
  // The pulses begin around the player's head, so they brighten the view outside.
  EXPECT_GT(pulses.GetOutsideExposure(), 2.0f);
  // A pulse lasts 0.6 s, so 0.7 s is enough for them all to finish and the exposure to settle at
  // exactly 1.
  RunSeconds(0.7f);
  EXPECT_EQ(pulses.GetActivePulseCount(), 0);
  EXPECT_EQ(pulses.GetOutsideExposure(), 1.0f);
  // Still five spheres: running out must not have created more.
  EXPECT_EQ(pulses.FindAllInChildren<MeshRenderer>().size(), 5u);
}

}  // namespace
}  // namespace vp
