/*
 * Drives the lead acolyte's encounter by raising its ice cream events by hand and stepping
 * simulated time, then reads back what the sequence, its dialogue, the chant and the scoop's glow
 * did. Most tests boot a small JSON scene and start the sequence through VPStageManager, running
 * two frames before they raise anything. Taking ice cream is the turning point: a pause of two
 * seconds, a closing talk and another two seconds follow, and then hasPlayedThisSession turns
 * true. The last test leaves the encounter aside and follows a scoop's physics on the cart.
 */
#include "engine/content/content.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/light.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/hotel/lead_acolyte_encounter_sequence.h"
#include "game/chapters/spa/derud/ice_cream.h"
#include "game/chapters/spa/derud/ice_cream_machine.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/objects/object/vp_object.h"
#include "game/story/sequences/vp_stage_manager.h"
#include "support/game_test.h"

namespace vp {
namespace {

class LeadAcolyteTest : public GameTest {
 protected:
  // Boots an encounter with no acolyte, dialogue or light linked, so its length comes down to the
  // fixed pauses and a talk without lines. A new scene is booted on each call, which lets a test
  // call this repeatedly and start from an untouched encounter.
  Ref<LeadAcolyteEncounterSequence> Start() {
    BootWith(R"({"name": "Encounter", "components": {"LeadAcolyteEncounterSequence": {}}})");
    const auto encounter = Find<LeadAcolyteEncounterSequence>("Encounter");
    EXPECT_EQ(LeadAcolyteEncounterSequence::i, encounter);
    EXPECT_TRUE(VPStageManager::Find()->TryStartSequence(encounter));
    RunFrames(2);
    return encounter;
  }
};

TEST_F(LeadAcolyteTest, TakingIceCreamInAnyWayEndsTheIceCreamPhaseButADroppedScoopDoesNot) {
  using Event = LeadAcolyteEncounterSequence::IceCreamEvent LeadAcolyteEncounterSequence::*;
  // Pointers to members let the same steps run against the three taking events; each pass boots
  // its own encounter, so a scoop taken in one pass cannot count in the next.
  for (Event taken :
       {&LeadAcolyteEncounterSequence::OnGrabCone, &LeadAcolyteEncounterSequence::OnGrabScoop,
        &LeadAcolyteEncounterSequence::OnStackScoop}) {
    const auto encounter = Start();
    encounter->OnDropScoop.Raise(nullptr);
    // Five seconds is longer than the whole ending, which is over within 4.3 s below, so a drop
    // that wrongly counted as taking would show up as a played sequence here.
    RunSeconds(5.0f);
    EXPECT_FALSE(encounter->HasTakenIceCream());
    EXPECT_FALSE(encounter->hasPlayedThisSession) << "still waiting for ice cream";
    ((*encounter).*taken).Raise(nullptr);
    EXPECT_TRUE(encounter->HasTakenIceCream());
    // The two pauses alone make 4 s, so 3.8 s must be too early. The further 0.5 s brings the
    // total to 4.3 s, which leaves the talk at most 0.3 s.
    RunSeconds(3.8f);
    EXPECT_FALSE(encounter->hasPlayedThisSession) << "2 s, the closing talk, 2 s";
    RunSeconds(0.5f);
    EXPECT_TRUE(encounter->hasPlayedThisSession);
  }
}

TEST_F(LeadAcolyteTest, VuziTalksTwoSecondsAfterTheIceCreamAndTheEncounterEndsTwoSecondsAfterHim) {
  BootWith(R"({"name": "Encounter", "components": {"LeadAcolyteEncounterSequence": {
        "leadAcolyte": "../Head acolyte",
        "bush_LetMeTalkToThem": "@dialogue/cave#cb_BushLetMeTalkToThem"}}},
      {"name": "Head acolyte", "template": "@templates/npc/head_acolyte",
        "components": {"HeadAcolyteNPC": {"identity": "HeadAcolyte", "registerIdentOnAwake": true}}},
      {"name": "Vuzi", "template": "@templates/dialogue/speaker",
        "components": {"VPNpc": {"identity": "Vuzi"}}})");
  const auto encounter = Find<LeadAcolyteEncounterSequence>("Encounter");
  ASSERT_TRUE(VPStageManager::Find()->TryStartSequence(encounter));
  RunFrames(2);
  // True while either character has a line playing. A character with no source counts as silent.
  const auto speaking = [] {
    for (const NpcIdentity who : {NpcIdentity::HeadAcolyte, NpcIdentity::Vuzi}) {
      const Ref<VPDialogueSource> source = VPDialogueSource::OfCharacter(who);
      if (source && source->IsPlaying()) return true;
    }
    return false;
  };
  // Silence at this point ties the first word heard below to the ice cream and not to something
  // said earlier.
  ASSERT_FALSE(speaking());

  encounter->OnGrabCone.Raise(nullptr);
  const float taken = Time::Now();
  // Negative means no word heard yet. If nobody speaks, both stay at -1 and the checks at the end
  // fail.
  float firstWord = -1.0f, lastWord = -1.0f;
  // The 30 s limit keeps a sequence that never ends from hanging the test; the assertion after the
  // loop then reports it.
  while (!encounter->hasPlayedThisSession && Time::Now() - taken < 30.0f) {
    RunFrames();
    if (!speaking()) continue;
    if (firstWord < 0.0f) firstWord = Time::Now() - taken;
    // Overwritten on each speaking frame, so gaps between lines do not matter and the last frame
    // of speech is what remains.
    lastWord = Time::Now() - taken;
  }
  ASSERT_TRUE(encounter->hasPlayedThisSession);
  const float ended = Time::Now() - taken;
  // The talk's first line starts 0.2 s into it, and it ends 0.3 s after its last line, give or
  // take the frames that a talk takes to wind up.
  EXPECT_NEAR(firstWord, 2.0f + 0.2f, 0.1f);
  // From the last word come 0.3 s of the talk's tail and the 2 s pause, 2.3 s together.
  EXPECT_NEAR(ended - lastWord, 0.3f + 2.0f, 0.1f);
}

TEST_F(LeadAcolyteTest, TheChantActionOnlyCountsAfterTheFirstIceCream) {
  BootWith(R"({"name": "Encounter", "components": {"LeadAcolyteEncounterSequence": {
        "leadAcolyte": "../Head acolyte", "doiChant": "../Chant"}}},
      {"name": "Head acolyte", "template": "@templates/npc/head_acolyte",
        "components": {"HeadAcolyteNPC": {"identity": "HeadAcolyte", "registerIdentOnAwake": true}}},
      {"name": "Chant", "components": {"VPAudioEvent": {"sound": "@sounds/voice_5s"}}})");
  const auto encounter = Find<LeadAcolyteEncounterSequence>("Encounter");
  const auto chant = Find<VPAudioEvent>("Chant");
  const auto chantLine = Content::Load<VPDialogueData>("dialogue/cave#cv_lead_chant");
  ASSERT_TRUE(VPStageManager::Find()->TryStartSequence(encounter));
  RunFrames(2);

  // The line raises this action both times it is played. The error is expected for the first play;
  // by the second, the encounter has begun to listen.
  ExpectError("Acolytes_DoiChant");  // no one listens for it yet
  chantLine->PlayImmediately(true);
  RunSeconds(2.5f);
  EXPECT_FALSE(chant->IsPlaying()) << "no chant before the first ice cream";

  encounter->OnGrabCone.Raise(nullptr);
  chantLine->PlayImmediately(true);
  RunSeconds(1.0f);
  EXPECT_TRUE(chant->IsPlaying());
}

TEST_F(LeadAcolyteTest, ATakenScoopCarriesAGlowThatBrightensThenFlickersWithoutAllocating) {
  BootWith(R"({"name": "Encounter", "components": {"LeadAcolyteEncounterSequence": {
        "iceCreamLight": "../Glow", "lightSphere": "../Glow/Sphere", "baseIntensity": 1.5}}},
      {"name": "Glow", "components": {"Light": {"type": "Point"}}, "children": [{"name": "Sphere"}]},
      {"name": "Scoop", "position": [1, 2, 3]})");
  const auto encounter = Find<LeadAcolyteEncounterSequence>("Encounter");
  const auto glow = Find<Light>("Glow");
  RunFrames(1);
  EXPECT_FALSE(glow->GetSceneObject()->IsActiveSelf()) << "hidden until a scoop is taken";
  // The cost of 20 frames with the glow hidden is the yardstick, so allocations that the engine
  // makes anyway are not blamed on the flicker.
  const int idle = CountAllocations([] { RunFrames(20); });

  // The event carries the transform that the glow is to hang on. The checks that follow run before
  // another frame, so the glow must be shown, parented and placed within the call itself.
  encounter->OnGrabScoop.Raise(Find("Scoop")->GetTransform());
  EXPECT_TRUE(glow->GetSceneObject()->IsActiveSelf());
  EXPECT_EQ(glow->GetTransform()->GetParent(), Find("Scoop")->GetTransform());
  EXPECT_TRUE(IsNear(glow->GetTransform()->GetPosition(), {1, 2, 3}));
  RunSeconds(1.5f);
  EXPECT_NEAR(glow->intensity, 1.0f, 0.05f) << "from 0 to 2 over 3 s";
  // This makes 3.2 s since the scoop was taken, just past the 3 s of brightening, so the flicker
  // has taken over.
  RunSeconds(1.7f);
  // Then 1.5 x (0.6 + 0.3 x noise in 0..1), on the light and the sphere alike.
  EXPECT_LE(CountAllocations([] { RunFrames(20); }), idle);
  const float v = glow->intensity;
  // With a base of 1.5 the lowest value is 1.5 x 0.6 = 0.9 and the highest 1.5 x 0.9 = 1.35.
  EXPECT_GE(v, 0.9f);
  EXPECT_LE(v, 1.35f);
  EXPECT_TRUE(IsNear(Find("Glow/Sphere")->GetTransform()->GetLocalScale(), {v, v, v}));

  encounter->OnScoopEaten.Raise(nullptr);
  EXPECT_FALSE(glow->GetSceneObject()->IsActiveSelf());
}

TEST_F(LeadAcolyteTest, TheIceCreamLetsGoOfTheEncounterOnceItIsGone) {
  const auto encounter = Start();
  Destroy(encounter->GetSceneObject());
  RunFrames(1);
  EXPECT_FALSE(LeadAcolyteEncounterSequence::i);
}

TEST_F(LeadAcolyteTest, AScoopThatTheClawDragsAcrossTheCartLiesOnItsTopWhereItWouldHaveMelted) {
  BootWith(R"({"name": "Cart", "template": "@templates/cave/ice_cream_cart"})");
  const auto machine = Find<IceCreamMachine>("Cart/Machine");
  RunSeconds(1.5f);
  // The machine needs a moment to produce scoops, and front() on an empty list would be undefined,
  // so the test stops here if there are none.
  ASSERT_FALSE(machine->GetScoops().empty());
  const Ref<IceCream> scoop = machine->GetScoops().front();
  const Ref<RigidBody> body = scoop->GetBaseObjSafe()->rb;
  const float top = Find("Cart/Cart")->GetTransform()->GetPosition().y + 0.6f;
  // Pulled toward a claw on the cart's far side, the scoop comes down onto the cart's top.
  body->SetPosition({0.0f, top + 0.3f, 0.0f});
  // At 1.5 m/s or faster the scoop covers the 0.3 m to the cart's top in at most 0.2 s, which
  // leaves most of the run for it to lie there.
  body->SetVelocity({0.0f, -1.5f, 0.0f});
  body->WakeUp();
  bool melted = false;
  for (int frame = 0; frame < 72; ++frame) {
    RunFrames(1);
    // Latched over the frames, because a scoop that melted and went back to the machine might no
    // longer be melting at the end.
    melted = melted || scoop->IsMelting();
  }
  EXPECT_FALSE(melted) << "a scoop splats only on the floors' layer, and goes back to the machine";
  EXPECT_GT(scoop->GetTransform()->GetPosition().y, top);
}

}  // namespace
}  // namespace vp
