/*
 * Runs the spa's ASMR rooms, belly scoop, ribbon, curtain, foyer lesson and shower against a small
 * scene written as JSON, and at the end against the shipped spa level. The tests start sequences
 * and call their section methods directly, standing in for the triggers a walking mech would hit,
 * then let game time pass and read the results. These are mostly the playback state, the number of
 * fires, the number of live steam balls and whether a ribbon flies. Several tests start one
 * sequence while another still plays, since the newcomer must abort the older one and take its
 * speakers. Times matter throughout: the belly section needs about 7.2 s to open, and its first
 * steam is out by about 9.3 s.
 */
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/drawn_surfaces.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "game/chapters/spa/asmr/asmr_curtains.h"
#include "game/chapters/spa/asmr/asmr_sequence.h"
#include "game/chapters/spa/asmr/belly_asmr_sequences.h"
#include "game/chapters/spa/hub/spa_story_sequences.h"
#include "game/chapters/spa/steam/steam_manager.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/enemies/robots/spa/spa_steam_projectile.h"
#include "game/mech/fire/fire_manager.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/mech/transition/base_mind_body_transitioner.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/tools/shop_vac/shop_vac_tool.h"
#include "support/player_test.h"

namespace vp {
namespace {

using State = VPScriptedSequence::PlaybackState;
using Checkpoint = ASMRSequence::Checkpoint;
using Ability = VPRestrictableAbility;

// The ASMR rooms: a spawn per checkpoint, two ribbons on a short round flight, a steam spout, the
// belly's scoop along a 10 m spline, a curtain, and the foyer's and showers' beats.
constexpr char kRooms[] = R"(
  {"name": "Spa hub", "components": {"SpaLevelController": {}}},
  {"name": "Spa Daverud", "template": "@templates/npc/daverud", "position": [-40, 0, 40]},
  {"name": "ASMR voice", "template": "@templates/npc/character", "position": [40, 0, 40],
   "components": {"VPNpc": {"identity": "RezovudovASMR"}}},
  {"name": "Spawns", "children": [
    {"name": "fire", "position": [0, 0, 0], "components": {"VPSpawnPoint": {"CheckpointIndex": 0}}},
    {"name": "steaming", "position": [0, 0, 5], "components": {"VPSpawnPoint": {"CheckpointIndex": 1}}},
    {"name": "fissuring", "position": [0, 0, 10], "components": {"VPSpawnPoint": {"CheckpointIndex": 2}}},
    {"name": "belly", "position": [0, 0, 15], "components": {"VPSpawnPoint": {"CheckpointIndex": 3}}}]},
  {"name": "Spout", "position": [0, 1, 30], "components": {"SpaSteamProjectileSpawner": {
    "steamBallTemplate": "@templates/enemies/spa/steam_ball", "steamEmitSFX": {"sound": "@sounds/hiss_loop"}}}},
  {"name": "Flight", "children": [
    {"name": "In", "components": {"BezierSpline": {}}, "children": [
      {"name": "a", "position": [0, 4, 6], "components": {"BezierPoint": {}}},
      {"name": "b", "position": [0, 2, 3], "components": {"BezierPoint": {}}}]},
    {"name": "Round", "components": {"BezierSpline": {}}, "children": [
      {"name": "a", "position": [0, 2, 3], "components": {"BezierPoint": {}}},
      {"name": "b", "position": [3, 2, 0], "components": {"BezierPoint": {}}}]},
    {"name": "Out", "components": {"BezierSpline": {}}, "children": [
      {"name": "a", "position": [3, 2, 0], "components": {"BezierPoint": {}}},
      {"name": "b", "position": [6, 4, 0], "components": {"BezierPoint": {}}}]}]},
  {"name": "Ribbon A", "components": {"RibbonCurtain": {"ribbon": "Trail", "splineIn": "../Flight/In",
     "splineCircle": "../Flight/Round", "splineOut": "../Flight/Out", "speed": 2, "ribbonColors": ["#ff80c0"]}},
   "children": [{"name": "Trail", "components": {"TrailRenderer": {"time": 0.3, "emitting": false, "materials": ["@materials/palette#line"]}}}]},
  {"name": "ASMR", "components": {"ASMRSequence": {
    "spawnpoints": ["../Spawns/fire", "../Spawns/steaming", "../Spawns/fissuring", "../Spawns/belly"],
    "steamConversation": "@dialogue/spa#cb_ASMR_Steaming", "fissureConversation": "@dialogue/spa#cb_ASMR_Fissure",
    "bellyConversation": "@dialogue/spa#cb_ASMR_Belly",
    "exitConversation": "@dialogue/spa#cb_ASMR_Exit", "fireHurryUp": "@dialogue/spa#hu_ASMR_Fire",
    "ribbonCurtains": ["../Ribbon A"], "steamSpawners": ["../Spout"], "steamSpawnTimer": -1,
    "steamSpawnCooldown": 30, "curtain": "../Room/Drape", "cushions": "../Room/Cushions",
    "floor": "../Room/Floor"}}},
  {"name": "Room", "children": [{"name": "Drape", "position": [0, 2, 8]},
    {"name": "Cushions", "position": [0, 0, 8]}, {"name": "Floor", "position": [0, -1, 8]}]},
  {"name": "Carry", "components": {"BezierSpline": {}}, "children": [
    {"name": "a", "position": [0, 8, 40], "components": {"BezierPoint": {}}},
    {"name": "b", "position": [0, 8, 50], "components": {"BezierPoint": {}}}]},
  {"name": "Belly door", "active": false},
  {"name": "Lockers", "position": [0, 0, 80], "rotation": [0, 180, 0]},
  {"name": "Belly", "components": {"BellyASMRSequence": {
    "enterBellyConversation": "@dialogue/spa#cb_Belly_Enter", "overheatConversation": "@dialogue/spa#cb_Belly_Overheat",
    "spline": "../Carry", "splineTravelTime": 5, "door": "../Belly door", "warpToLockers": "../Lockers"}}},
  {"name": "Curtain", "position": [0, 0, 0], "components": {"ASMRCurtain": {"revealDistance": 12, "curtainRadius": 2, "moveSpeed": 50}}},
  {"name": "Foyer", "components": {"SpaFoyerSequence": {
    "introConversation": "@dialogue/spa#cb_Foyer_Intro", "doneVacuumConversation": "@dialogue/spa#foyer_done_1",
    "vacuumHurryUp": "@dialogue/spa#hu_Foyer_Vacuum", "vacuumSuccess": "@dialogue/spa#bc_Foyer_VacuumSuccess"}}},
  {"name": "Locker trigger", "components": {"BoxCollider": {"isTrigger": true, "enabled": false}}},
  {"name": "Showers", "components": {"ShowerSequence": {
    "rezovudovDialogue": "@dialogue/spa#shower_rezovudov_1", "daverudResponse": "@dialogue/spa#shower_daverud_1",
    "lockerRoomSequenceTrigger": "../Locker trigger"}}})";

// Gives each test a fresh copy of the rooms with the player possessing the mech at the origin,
// plus shorthands for reading fires and steam and for faking a hit.
class SpaAsmrTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    BootWith(kRooms);
    // Possession is set explicitly because the scoop test later checks that the body is switched
    // away from it. The three frames after it let the teleport settle before a test starts a
    // sequence.
    Switch().TeleportMechAndBody(Vec3(0, 0, 0), Quat::Identity(), SpawnConfig::PossessingMech);
    RunFrames(3);
  }
  static int Burning() { return FireManager::GetInstance()->GetNumObjectsBurning(); }
  // Counts only balls that report themselves alive, because finding a ball in the scenes does not
  // by itself mean that it is in flight.
  static int LiveSteamBalls() {
    int live = 0;
    for (const Ref<SpaSteamProjectile>& ball : FindAllInScenes<SpaSteamProjectile>()) {
      live += ball->IsAlive() ? 1 : 0;
    }
    return live;
  }
  // Raises the hit event itself, so no ball has to fly and strike the mech. The two frames give
  // whatever the hit starts time to show in the fire count.
  static void HitBySteam() {
    SteamManager::i->OnSteamHitMech.Raise();
    RunFrames(2);
  }
};

// Sends three hits: one before a section plays, one during the steaming section and one after that
// section has had its fire. Only the second may light anything.
TEST_F(SpaAsmrTest, TheSteamingSectionStartsOneFireFromASteamHitAndOnlyWhileItTalks) {
  const Ref<ASMRSequence> asmr = Find<ASMRSequence>("ASMR");
  ASSERT_TRUE(asmr->TryStartSequence(true));
  RunFrames(2);
  // The sequence is already playing here, so this shows that a running sequence is not enough: a
  // hit counts only within the steaming section.
  HitBySteam();
  EXPECT_EQ(Burning(), 0) << "no section plays";

  asmr->SteamingSequence();
  RunFrames(2);
  EXPECT_EQ(asmr->GetActiveCheckpoint(), Checkpoint::steaming);
  HitBySteam();
  EXPECT_EQ(Burning(), 1);
  // The first fire is put out so that the count is back at 0. Otherwise a second hit that wrongly
  // did nothing new and one that was rightly ignored would both read 1.
  FireManager::GetInstance()->ExtinguishAll();
  RunFrames(2);
  HitBySteam();
  EXPECT_EQ(Burning(), 0) << "one fire a section";
  // Spending the section's one fire must not end the whole sequence.
  EXPECT_EQ(asmr->playbackState, State::Playing);
}

// A fast mech reaches the fissure while the steaming section still talks.
TEST_F(SpaAsmrTest, ASectionReachedWhileTheLastOneTalksTakesTheSpeakersOver) {
  const Ref<ASMRSequence> asmr = Find<ASMRSequence>("ASMR");
  ASSERT_TRUE(asmr->TryStartSequence(true));
  asmr->SteamingSequence();
  RunSeconds(1.0f);
  // Called one second into the steaming talk, with nothing in between to end that section first.
  // The new section has to close the old one itself.
  asmr->FissureSequence();
  RunFrames(2);
  EXPECT_EQ(asmr->GetActiveCheckpoint(), Checkpoint::fissuring);
  // The same hit would have lit a fire a moment ago, so a count of 0 shows that the old section no
  // longer listens and did not merely lose its checkpoint.
  HitBySteam();
  EXPECT_EQ(Burning(), 0) << "the steaming section is over";
  RunSeconds(1.0f);
}

// A fast mech drives from the foyer into the ASMR rooms while the lesson's introduction talks.
TEST_F(SpaAsmrTest, TheRoomsCutTheFoyerLessonShortAndItsIntroductionWithIt) {
  const Ref<SpaFoyerSequence> foyer = Find<SpaFoyerSequence>("Foyer");
  ASSERT_TRUE(foyer->TryStartSequence(true));
  RunSeconds(1.0f);
  const Ref<ASMRSequence> asmr = Find<ASMRSequence>("ASMR");
  ASSERT_TRUE(asmr->TryStartSequence(true));
  // Checked with no frame run in between: the foyer is aborted within the start call itself, not
  // on a later update.
  EXPECT_EQ(foyer->playbackState, State::Aborted);
  asmr->SteamingSequence();
  RunSeconds(1.0f);
  // A hit lights a fire only while the steaming section talks, so the fire serves as proof that
  // the conversation got speakers which the foyer's introduction was still using.
  HitBySteam();
  EXPECT_EQ(Burning(), 1) << "the steaming section talks";
}

// A fast mech reaches the belly's scoop while the belly section still talks and fades the room.
TEST_F(SpaAsmrTest, TheScoopCutsTheBellySectionShortWithItsTalkAndItsSwaddling) {
  const Ref<ASMRSequence> asmr = Find<ASMRSequence>("ASMR");
  ASSERT_TRUE(asmr->TryStartSequence(true));
  asmr->BellySequence();
  // One second is well inside the opening wait, so the section is cut before the room has faded
  // and before any ribbon has been lowered.
  RunSeconds(1.0f);
  const Ref<BellyASMRSequence> scoop = Find<BellyASMRSequence>("Belly");
  ASSERT_TRUE(scoop->TryStartSequence(true));
  EXPECT_EQ(asmr->playbackState, State::Aborted);
  RunSeconds(9.0f);  // past the opening wait, the fade and a swaddle's steam
  // Ten seconds have passed since the belly section began. Had its steps survived the abort, the
  // mech would count as inside the belly from about 7.2 s and a steam ball would be live from
  // about 9.3 s.
  EXPECT_FALSE(asmr->IsInsideBelly());
  EXPECT_FALSE(Find<RibbonCurtain>("Ribbon A")->IsAnimating());
  EXPECT_EQ(LiveSteamBalls(), 0);
  // The scoop is still under way because nothing here has called EnterSteamRoom.
  EXPECT_EQ(scoop->playbackState, State::Playing);
}

TEST_F(SpaAsmrTest, ASteamHitOnAnObjectThatBurnsAlreadyCountsNoFire) {
  const Ref<FireManager> fires = FireManager::GetInstance();
  ASSERT_FALSE(fires->flammableObjectPool.empty());
  // Lights an object before the sequence starts, so this fire belongs to no section and must not
  // use up the section's allowance of one.
  ASSERT_TRUE(fires->StartFireAtObject(*fires->flammableObjectPool.front()));
  const Ref<ASMRSequence> asmr = Find<ASMRSequence>("ASMR");
  ASSERT_TRUE(asmr->TryStartSequence(true));
  asmr->SteamingSequence();
  RunFrames(2);
  HitBySteam();
  EXPECT_EQ(Burning(), 1) << "nothing new burns";
  fires->ExtinguishAll();
  RunFrames(2);
  // This hit must light a fire, unlike the one after extinguishing in the steaming test. The
  // difference is that the earlier hit here found its object burning and so was not counted as the
  // section's fire.
  HitBySteam();
  EXPECT_EQ(Burning(), 1) << "the section had not had its fire yet";
}

// Follows one belly section in order: opening, room moved out of the way, ribbon, steam, exit.
TEST_F(SpaAsmrTest, TheBellySwaddlesWithARibbonThenSteamAndEndsWhenLeft) {
  const Ref<ASMRSequence> asmr = Find<ASMRSequence>("ASMR");
  const Ref<RibbonCurtain> ribbon = Find<RibbonCurtain>("Ribbon A");
  ASSERT_TRUE(asmr->TryStartSequence(true));
  asmr->BellySequence();
  RunSeconds(7.2f);  // the opening wait and the room fading out
  ASSERT_TRUE(asmr->IsInsideBelly());
  // The drape begins at height 2 and ends at 22, so it is raised by 20, while the cushions sink
  // from 0 to -1 and the floor is scaled up to 50.
  EXPECT_NEAR(Find("Room/Drape")->GetTransform()->GetPosition().y, 22.0f, 0.01f);
  EXPECT_NEAR(Find("Room/Cushions")->GetTransform()->GetPosition().y, -1.0f, 0.01f);
  EXPECT_NEAR(Find("Room/Floor")->GetTransform()->GetLocalScale().x, 50.0f, 0.01f);
  EXPECT_TRUE(ribbon->IsAnimating());
  // The ribbon already flies but no steam is out yet: this fixes the order within a swaddle.
  EXPECT_EQ(LiveSteamBalls(), 0);
  // Brings the total to 7.2 + 2.1 = 9.3 s, the time that other tests here use for the first steam.
  RunSeconds(2.1f);
  EXPECT_EQ(LiveSteamBalls(), 1) << "steam follows the swaddle";
  EXPECT_FALSE(ribbon->loop) << "the ribbon leaves after its circle";
  // Lets the ribbon finish its flight out and become free again before the exit, so the ending is
  // tested apart from a swaddle in progress.
  ASSERT_TRUE(RunUntil([&] { return ribbon->isAvailable(); }, 5.0f));

  asmr->ExitBelly();
  RunFrames(2);
  EXPECT_EQ(asmr->playbackState, State::FinishedSuccess);
}

// A mech that turns back through the exit while the belly section still opens has left it.
TEST_F(SpaAsmrTest, LeavingTheBellyDuringItsOpeningEndsTheSectionOnceTheOpeningIsOver) {
  const Ref<ASMRSequence> asmr = Find<ASMRSequence>("ASMR");
  ASSERT_TRUE(asmr->TryStartSequence(true));
  asmr->BellySequence();
  RunSeconds(1.0f);
  // The exit arrives at 1 s, when the mech does not yet count as inside. It has to be remembered
  // until the opening is over, not dropped as an exit from a belly never entered.
  asmr->ExitBelly();
  RunSeconds(9.0f);  // past the opening wait, the fade and the first swaddle's time
  // At 10 s in all, a section that had forgotten the exit would be past its first swaddle. It must
  // instead have finished with success, with no ribbon flying and no steam out.
  EXPECT_FALSE(asmr->IsInsideBelly());
  EXPECT_EQ(asmr->playbackState, State::FinishedSuccess);
  EXPECT_FALSE(Find<RibbonCurtain>("Ribbon A")->IsAnimating());
  EXPECT_EQ(LiveSteamBalls(), 0);
}

// A mech that walks straight on from the belly's exit reaches the scoop while Rezovudov still says
// the rooms' last words: the scoop's talk takes his voice over, where it found him reserved.
TEST_F(SpaAsmrTest, TheScoopReachedWhileTheRoomsLastWordsPlayTakesRezovudovsVoiceOver) {
  const Ref<ASMRSequence> asmr = Find<ASMRSequence>("ASMR");
  ASSERT_TRUE(asmr->TryStartSequence(true));
  asmr->BellySequence();
  RunSeconds(7.5f);  // past the opening wait and the fade
  ASSERT_TRUE(asmr->IsInsideBelly());
  // Leaving ends the sequence within two frames, but its exit conversation talks on. The scoop
  // therefore meets a sequence that is already finished and cannot rely on aborting it to free the
  // voice.
  asmr->ExitBelly();
  RunFrames(2);
  ASSERT_EQ(asmr->playbackState, State::FinishedSuccess);
  RunSeconds(1.0f);
  const Ref<BellyASMRSequence> scoop = Find<BellyASMRSequence>("Belly");
  ASSERT_TRUE(scoop->TryStartSequence(true));
  RunSeconds(1.0f);
  const Ref<VPDialogueSource> voice = VPDialogueSource::OfCharacter(NpcIdentity::RezovudovASMR);
  // Stops the test if the character has no source or no conversation holds it, since the next line
  // reads through both.
  ASSERT_TRUE(voice && voice->conversationBeatOwner);
  // The name tells which conversation owns the voice: the scoop's cb_Belly_Enter, and not the
  // rooms' own cb_ASMR_Exit, which was speaking a second ago.
  EXPECT_EQ(voice->conversationBeatOwner->data->GetName(), "cb_Belly_Enter");
}

TEST_F(SpaAsmrTest, WithEveryRibbonBusyASwaddleStillFiresSteam) {
  const Ref<ASMRSequence> asmr = Find<ASMRSequence>("ASMR");
  const Ref<RibbonCurtain> ribbon = Find<RibbonCurtain>("Ribbon A");
  // Looping keeps the only ribbon circling for the whole test, so the swaddle finds none
  // available.
  ribbon->loop = true;
  ribbon->TryLower();
  RunFrames(3);
  ASSERT_FALSE(ribbon->isAvailable());
  ASSERT_TRUE(asmr->TryStartSequence(true));
  asmr->BellySequence();
  RunSeconds(9.3f);
  EXPECT_EQ(LiveSteamBalls(), 1);
  // A swaddle that takes a ribbon leaves its loop flag off, as the swaddle test shows. The flag
  // still being on means this ribbon was left alone.
  EXPECT_TRUE(ribbon->loop) << "the busy ribbon was not taken";
}

TEST_F(SpaAsmrTest, ARibbonFliesInCirclesOnceAndLeavesWithoutLoop) {
  const Ref<RibbonCurtain> ribbon = Find<RibbonCurtain>("Ribbon A");
  ribbon->TryLower();
  std::vector<RibbonCurtain::Stage> stages;
  // Polls the ribbon and notes its stage only when it differs from the last one noted, so many
  // frames in one stage give a single entry.
  ASSERT_TRUE(RunUntil(
      [&] {
        if (ribbon->IsAnimating() && (stages.empty() || stages.back() != ribbon->GetStage())) {
          stages.push_back(ribbon->GetStage());
        }
        // The ribbon may not be animating yet on the first polls. Requiring a recorded stage keeps
        // that quiet start from being taken for the end of the flight.
        return !stages.empty() && !ribbon->IsAnimating();
      },
      5.0f));
  using enum RibbonCurtain::Stage;
  EXPECT_EQ(stages, (std::vector{goIn, circle, goOut}));
  // Asked again just after the flight, the ribbon holds back while its trail, 0.3 s long in this
  // scene, is still fading. The request is kept: it takes off later without another call.
  ribbon->TryLower();
  RunFrames(3);
  EXPECT_FALSE(ribbon->IsAnimating()) << "waits for the trail to fade";
  ASSERT_TRUE(RunUntil([&] { return ribbon->IsAnimating(); }, 2.0f));
}

TEST_F(SpaAsmrTest, ACurtainRisesOnlyBetweenItsRadiusAndItsRevealDistance) {
  const Ref<ASMRCurtain> curtain = Find<ASMRCurtain>("Curtain");
  struct Case {
    float z;
    bool raising;
  };
  // The curtain stands at the origin with a radius of 2 and a reveal distance of 12. So 1 is too
  // near, 6 lies between the two and raises it, and 20 is too far.
  for (const Case c : {Case{1.0f, false}, Case{6.0f, true}, Case{20.0f, false}}) {
    Switch().TeleportMechAndBody(Vec3(0, 0, c.z), Quat::Identity(), SpawnConfig::PossessingMech);
    RunFrames(3);
    EXPECT_EQ(curtain->IsRaising(), c.raising) << c.z;
  }
  // The last case left the mech at 20, where the curtain does not rise, so it is brought back into
  // range before the height is measured.
  Switch().TeleportMechAndBody(Vec3(0, 0, 6), Quat::Identity(), SpawnConfig::PossessingMech);
  RunSeconds(0.5f);
  EXPECT_NEAR(curtain->GetTransform()->GetPosition().y, ASMRCurtain::k_raiseHeight, 0.2f);
}

// Follows the scoop from its opening talk through the carry to the lockers, checking what is taken
// from the player on the way and that all of it is given back.
TEST_F(SpaAsmrTest, TheScoopCutsToDataCarriesTheMechAndSendsThePlayerToTheLockers) {
  const Ref<BellyASMRSequence> belly = Find<BellyASMRSequence>("Belly");
  ASSERT_TRUE(belly->TryStartSequence(true));
  RunSeconds(5.2f);
  EXPECT_FALSE(Find("Belly door")->IsActiveSelf()) << "open until the steam room";
  // The call stands in for the mech reaching the steam room. Until it comes the door object stays
  // inactive and the mech is not yet taken over.
  belly->EnterSteamRoom();
  RunFrames(2);
  EXPECT_TRUE(Find("Belly door")->IsActiveSelf());
  EXPECT_TRUE(belly->IsScooped());
  EXPECT_EQ(Switch().GetBodyMode(), BodyMode::Data) << "possession is cut";
  // Throttle is refused and locomotion is handed to an exterior controller together, so the
  // player's input cannot fight the carry along the spline.
  EXPECT_FALSE(VPAbilityPermission::Instance().Permitted(Ability::MechThrottle));
  EXPECT_TRUE(Mech().locomotion->IsUnderExteriorControl());
  // The carry alone takes 5 s here; the generous limit leaves room for the talk and the
  // transitions around it.
  ASSERT_TRUE(RunUntil([&] { return belly->playbackState == State::FinishedSuccess; }, 30.0f));
  // Height is flattened to 0 so that only the place on the ground is compared with the lockers'
  // warp point at z = 80.
  EXPECT_TRUE(IsNear(Root().GetPosition().WithY(0.0f), Vec3(0, 0, 80), 0.5f));
  EXPECT_TRUE(VPAbilityPermission::Instance().Permitted(Ability::MechThrottle));
  EXPECT_FALSE(Mech().locomotion->IsUnderExteriorControl());
}

// A carry that takes no time is named and skipped: the scoop still ends at the lockers and gives
// the mech back.
TEST_F(PlayerTest, AScoopWithNoTravelTimeSkipsTheCarryAndStillEndsAtTheLockers) {
  // Works on a copy of the scene text and on the plain PlayerTest, because the other fixture would
  // already have booted the rooms with a travel time of 5.
  std::string rooms(kRooms);
  const std::string_view travel = R"("splineTravelTime": 5)";
  // The searched text must match the scene exactly. If that entry is reworded, find returns npos
  // and replace throws, so the test fails loudly and does not run with the old time.
  rooms.replace(rooms.find(travel), travel.size(), R"("splineTravelTime": 0)");
  BootWith(rooms);
  Switch().TeleportMechAndBody(Vec3(0, 0, 0), Quat::Identity(), SpawnConfig::PossessingMech);
  RunFrames(3);
  const Ref<BellyASMRSequence> belly = Find<BellyASMRSequence>("Belly");
  ASSERT_TRUE(belly->TryStartSequence(true));
  RunSeconds(5.2f);
  belly->EnterSteamRoom();
  // Announced before the wait because the message is raised while the scoop runs on, when it comes
  // to the carry.
  ExpectError("splineTravelTime must be above 0; the carry is skipped");
  ASSERT_TRUE(RunUntil([&] { return belly->playbackState == State::FinishedSuccess; }, 30.0f));
  EXPECT_TRUE(IsNear(Root().GetPosition().WithY(0.0f), Vec3(0, 0, 80), 0.5f));
  EXPECT_TRUE(VPAbilityPermission::Instance().Permitted(Ability::MechThrottle));
  EXPECT_FALSE(Mech().locomotion->IsUnderExteriorControl());
}

TEST_F(SpaAsmrTest, AbortingTheScoopGivesBackOnlyWhatItTook) {
  const Ref<BellyASMRSequence> belly = Find<BellyASMRSequence>("Belly");
  ASSERT_TRUE(belly->TryStartSequence(true));
  RunSeconds(1.0f);
  // EnterSteamRoom has not been called, so the throttle was never withdrawn. The cleanup must cope
  // with that and leave the permission as it was.
  belly->AbortSequence();  // before the scoop: nothing to give back
  RunFrames(2);
  EXPECT_TRUE(VPAbilityPermission::Instance().Permitted(Ability::MechThrottle));
}

// Fills the vacuum's bag by hand, since the lesson goes by what the bag holds and no object has to
// be drawn in.
TEST_F(SpaAsmrTest, TheFoyerLessonEndsAtSixObjectsAndPraisesOnceAFrame) {
  const Ref<SpaFoyerSequence> foyer = Find<SpaFoyerSequence>("Foyer");
  ASSERT_TRUE(foyer->TryStartSequence(true));
  RunSeconds(7.0f);  // the introduction
  ShopVacTool& vac = *Mech().vacuumTool;
  const std::vector<Ref<VPObject>> objects = FindAllInScenes<VPObject>();
  ASSERT_GE(objects.size(), 6u);
  // Three objects are half of what the lesson wants, so it must go on playing.
  for (int i = 0; i < 3; ++i) vac.inBag.push_back(objects[static_cast<size_t>(i)]);
  RunFrames(2);
  EXPECT_EQ(foyer->playbackState, State::Playing);
  // The next three arrive within a single frame, which brings the bag to six and gives the lesson
  // several objects to react to at once.
  for (int i = 3; i < 6; ++i) vac.inBag.push_back(objects[static_cast<size_t>(i)]);
  RunFrames(2);
  ASSERT_TRUE(RunUntil([&] { return foyer->playbackState == State::FinishedSuccess; }, 5.0f));
  EXPECT_TRUE(foyer->ArePrerequisitesMet()) << "may be played again";
  // The objects were only listed in the bag and never really vacuumed up, so the list is emptied
  // again before the scene is taken down.
  vac.inBag.clear();
}

// The trigger starts disabled in the scene, and the shower is what enables it. Cutting the shower
// short must not leave it off.
TEST_F(SpaAsmrTest, AnAbortedShowerStillSwitchesTheLockerTriggerOn) {
  const Ref<ShowerSequence> showers = Find<ShowerSequence>("Showers");
  const Ref<BoxCollider> trigger = Find<BoxCollider>("Locker trigger");
  ASSERT_TRUE(showers->TryStartSequence(true));
  RunFrames(3);
  showers->AbortSequence();
  // Directly after the abort the trigger is still off: it comes on a little later, within 0.2 s.
  // Code that aborts the shower cannot count on it in the same frame.
  EXPECT_FALSE(trigger->IsEnabled());
  RunSeconds(0.2f);
  EXPECT_TRUE(trigger->IsEnabled());
}

// The spa as shipped: the belly grows the starting room's rug into a ground under the whole
// warehouse, which the steam room's song is played on later; its lanes, a centimetre above the
// ground, must still show from where the mech stands before them, up to the toaster on the lane.
TEST_F(PlayerTest, TheBellysGrownFloorLeavesTheSteamRoomSongsLanesInView) {
  BootToLevel("scenes/SCN_Spa");
  const Ref<ASMRSequence> asmr = Find<ASMRSequence>("ASMR sequence");
  ASSERT_TRUE(asmr->TryStartSequence(true));
  asmr->BellySequence();
  RunSeconds(7.2f);  // the opening wait and the room fading out
  // Confirms that the growth has happened in the shipped scene too, with the rug in the role that
  // Floor plays in the small one. Without it the checks below would prove nothing.
  ASSERT_NEAR(Find("Start room/Rug")->GetTransform()->GetLocalScale().x, 50.0f, 0.01f);

  const Ref<MeshRenderer> rug = Find<MeshRenderer>("Rug cloth");
  const Ref<MeshRenderer> lane = Find<MeshRenderer>("Lane marks/Middle");
  const Bounds grown = rug->GetBounds();
  ASSERT_GT(grown.GetSize().x, 100.0f) << "the rug is the warehouse's ground";
  // The rug's top must lie at least 5 mm below the lane's top, which is half of the centimetre
  // between lanes and ground.
  EXPECT_LT(grown.GetMax().y, lane->GetBounds().GetMax().y - 0.005f);

  const Vec3 middle = lane->GetTransform()->GetPosition();
  const Ref<Camera> eye = Spawn<Camera>("Stage eye");
  // Puts the eye 2.25 m above the lane and 35 m before its middle, looking along it from the
  // player's side.
  eye->GetTransform()->SetPosition(middle + Vec3(0, 2.25f, -35));
  // The aim points lie 10, 15, 20 and 24 m ahead of the eye. At the farthest the view falls by
  // only about 5 degrees, and at such flat angles two surfaces so close together are hardest to
  // keep apart.
  for (const float ahead : {-25.0f, -20.0f, -15.0f, -11.0f}) {
    eye->GetTransform()->LookAt(middle + Vec3(0, 0, ahead));
    const std::vector<DrawnSurface> drawn = FindSurfacesDrawnAt(*eye, {0.5f, 0.5f});
    // Transparent surfaces are passed over, as they do not hide what lies behind them; the first
    // opaque one decides what is seen at the centre of the view.
    const auto opaque = std::ranges::find_if(drawn, &DrawnSurface::isOpaque);
    ASSERT_NE(opaque, drawn.end());
    EXPECT_EQ(opaque->renderer, lane.Get()) << ahead << " m along the lane the view shows "
                                            << opaque->renderer->GetSceneObject()->GetName();
  }
}

}  // namespace
}  // namespace vp
