/*
 * Drives the prison chapter through the player fixture, first with small levels written as JSON
 * and then with the whole prison scene. In the small levels a test calls the sequence, its
 * sections, its effects or its loudness controllers directly, then runs the clock for as long as
 * their routines need. The scene tests activate the crawl object, check what holds meanwhile and
 * end the crawl with CleanupZozivoRig. A level has to be booted before anything is looked up in
 * it, and the flat screen chosen before that.
 */
#include "engine/animation/timeline/timeline_player.h"
#include "engine/input/script/input_script.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene.h"
#include "game/chapters/endgame/prison/board_prison_room_audio.h"
#include "game/chapters/endgame/prison/board_prison_timeline_controller.h"
#include "game/chapters/endgame/prison/board_prison_zozivo_sequence.h"
#include "game/chapters/endgame/prison/zozivo_prison_effects_controller.h"
#include "game/chapters/interior/zozivo/roro_rat.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/interior/zozivo_crawl_controller.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/shell/milestones/vp_load_milestone.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "support/player_test.h"

namespace vp {
namespace {

using Impact = ObjectTrigger::ImpactType;
using Ability = VPRestrictableAbility;

class BoardPrisonTest : public PlayerTest {
 protected:
  /// A prison whose body does nothing, for calling its parts one by one.
  void BootParts() {
    // A reference joins an object and its component by a colon: #Wrench:ObjectTrigger finds the
    // object by name, while Cell:TimelinePlayer names a child of the referring object. Each
    // section is one clip from 0 to 1 second, and the waits in the tests below are measured
    // against that length, so a longer clip would change what they find.
    BootOnFoot(R"(
      {"name": "Wrench", "components": {"ObjectTrigger": {}, "VPAudioEvent": {"sound": "@sounds/clang"}}},
      {"name": "Razoze", "template": "@templates/dialogue/speaker"},
      {"name": "Daverud", "template": "@templates/dialogue/speaker", "components": {"VPNpc": {"identity": "Daverud"}}},
      {"name": "Sections", "components": {"BoardPrisonTimelineController": {"_TimelineSections": [
        "Cell:TimelinePlayer", "Break:TimelinePlayer", "Chet:TimelinePlayer", "Conference:TimelinePlayer", "Torture:TimelinePlayer"]}},
       "children": [
        {"name": "Cell", "components": {"TimelinePlayer": {"timeline": {"tracks": [{"class": "ActivationTrack", "name": "a", "clips": [{"start": 0, "duration": 1}]}]}}}},
        {"name": "Break", "components": {"TimelinePlayer": {"timeline": {"tracks": [{"class": "ActivationTrack", "name": "a", "clips": [{"start": 0, "duration": 1}]}]}}}},
        {"name": "Chet", "components": {"TimelinePlayer": {"timeline": {"tracks": [{"class": "ActivationTrack", "name": "a", "clips": [{"start": 0, "duration": 1}]}]}}}},
        {"name": "Conference", "components": {"TimelinePlayer": {"timeline": {"tracks": [{"class": "ActivationTrack", "name": "a", "clips": [{"start": 0, "duration": 1}]}]}}}},
        {"name": "Torture", "components": {"TimelinePlayer": {"timeline": {"tracks": [{"class": "ActivationTrack", "name": "a", "clips": [{"start": 0, "duration": 1}]}]}}}}]},
      {"name": "Effects", "components": {"ZozivoPrisonEffectsController": {"HotTubNPCRoots": ["Guest"]}},
       "children": [{"name": "Guest", "position": [0, 1, 0]}]},
      {"name": "Prison", "components": {"BoardPrisonZozivoSequence": {"DontDoSequence": true,
        "_WrenchObjectTrigger": "#Wrench:ObjectTrigger", "_TimelineController": "#Sections:BoardPrisonTimelineController",
        "EffectsController": "#Effects:ZozivoPrisonEffectsController",
        "CB_ZozivoBeforeInterrogation": "@dialogue/welcome#welcome_beat", "HU_Standby": "@dialogue/welcome#welcome_hurry"}}})");
    prison = Find<BoardPrisonZozivoSequence>("Prison");
  }

  // Hands the sequence an impact directly, with an empty Collision, so no physics has to bring the
  // wrench to the wall. The wrench is looked up on each call: prison must be set and the wrench
  // must still exist.
  void Hit(Impact impact = Impact::Hit) {
    prison->WrenchCollision(*Find<ObjectTrigger>("Wrench"), Collision{}, impact);
  }

  // Set by BootParts or by a test that boots a prison of its own. It stays empty in the tests that
  // load the whole scene, so Hit cannot be used there.
  Ref<BoardPrisonZozivoSequence> prison;
};

// A visit takes five counted impacts. Given leaves the count at 0, the four hits bring it to 4
// without a visit, and the throw makes 5. The visit leaves the count at 0, the extra hit included,
// so the second one again needs five hits of its own.
TEST_F(BoardPrisonTest, FiveHitsFetchTheGuardTwiceAndTheSecondVisitTakesTheWrench) {
  BootParts();
  Hit(Impact::Given);  // handed over: neither counts nor sounds
  EXPECT_EQ(prison->GetNumWallHits(), 0);
  for (int hit = 0; hit < 4; ++hit) Hit();
  RunSeconds(0.5f);
  EXPECT_FALSE(prison->IsQuietDownDone());
  Hit(Impact::Thrown);  // the fifth: the guard comes and asks for quiet
  Hit();                // counted during the visit, starting nothing more
  RunSeconds(0.5f);
  EXPECT_TRUE(prison->IsQuietDownDone());
  EXPECT_EQ(prison->GetNumWallHits(), 0);
  EXPECT_TRUE(prison->DoesWrenchExist());

  // Taken while the wrench exists, because the second visit destroys it. The reference then tests
  // as false, which shows that the object itself is gone and not just the sequence's record of it.
  const Ref<SceneObject> wrench = Find("Wrench");
  for (int hit = 0; hit < 5; ++hit) Hit();
  RunSeconds(2.7f);  // the door, the shot, the door again
  EXPECT_FALSE(prison->DoesWrenchExist());
  EXPECT_FALSE(wrench);
}

TEST_F(BoardPrisonTest, OnceTheVentIsOpenTheWrenchIsIgnored) {
  BootOnFoot(R"(
    {"name": "Wrench", "components": {"ObjectTrigger": {}}},
    {"name": "Zozivo", "template": "@templates/interior/zozivo"},
    {"name": "Cell room", "template": "@templates/rooms/outside_room"},
    {"name": "Vent", "template": "@templates/interior/rat_vent", "position": [0, 1.6, -3],
     "components": {"RatVent": {"myRoom": "#Cell room:VPRoom"}}},
    {"name": "Cover", "position": [0, 1.6, 0.5], "components": {"RigidBody": {"isKinematic": true}, "SphereCollider": {"radius": 0.1}}},
    {"name": "Prison", "components": {"BoardPrisonZozivoSequence": {"skipIntro": true,
      "_WrenchObjectTrigger": "#Wrench:ObjectTrigger", "_Zozivo": "#Zozivo:VPNpc", "_zozivoVent": "#Vent:RatVent",
      "_ventOpening": "#Cover"}}})");
  prison = Find<BoardPrisonZozivoSequence>("Prison");
  // The cover starts out kinematic, so its turning dynamic is the outward sign that the sequence
  // has opened the vent. The hit must come after that moment, since before it an impact could
  // still count towards a visit.
  ASSERT_TRUE(RunUntil([&] { return !Find<RigidBody>("Cover")->IsKinematic(); }, 20.0f));
  EXPECT_FALSE(prison->CanQuietDown());
  Hit();
  EXPECT_EQ(prison->GetNumWallHits(), 0);
}

TEST_F(BoardPrisonTest, TheLineBeforeTheInterrogationPlaysOnceAndHoldsTheConferenceRoom) {
  BootParts();
  prison->StartConferenceRoomSequence();
  const auto sections = Find<BoardPrisonTimelineController>("Sections");
  EXPECT_EQ(sections->GetCurrentSection(), Find<TimelinePlayer>("Conference"));
  EXPECT_FALSE(prison->IsTickingStandbyHurryUps());
  RunSeconds(1.2f);  // the section has played: Zozivo keeps the player going
  EXPECT_TRUE(prison->IsTickingStandbyHurryUps());

  prison->StopConferenceRoomSequence();
  EXPECT_FALSE(prison->IsTickingStandbyHurryUps());
  // Keeping the instance lets the second stop be checked by identity: a beat started again would
  // be a different instance.
  const BeatInstancePtr first = prison->GetCurrentRoomConversation();
  ASSERT_TRUE(first);
  prison->StopConferenceRoomSequence();
  EXPECT_EQ(prison->GetCurrentRoomConversation(), first);

  // Moves the current section away from Conference first, so that a conference start that went
  // through would show as Conference here instead of Break.
  sections->StartSection(BoardPrisonTimelineController::BoardPrisonTimelineSection::BreakRoom);
  prison->StartConferenceRoomSequence();  // the conversation is current: nothing
  EXPECT_EQ(sections->GetCurrentSection(), Find<TimelinePlayer>("Break"));
}

// A player who crawls on before the break room's scene is over: the break room's routine outlives
// its cut and then stops whatever section is current; the interrogation's section still ends.
TEST_F(BoardPrisonTest, ACrawlFasterThanTheRoomsStillEndsAfterTheInterrogation) {
  BootParts();
  const auto sections = Find<BoardPrisonTimelineController>("Sections");
  // On the one-second clips, the break room is cut at 0.3, the conference runs from 0.3 to 0.6 and
  // the interrogation starts at 0.6. At 1.1 it is half through, and at 2.6 its second is over. The
  // last half second shows that no leftover routine starts a section again.
  prison->PlayBreakRoomSequence();
  RunSeconds(0.3f);
  prison->StopBreakRoomSequence();
  EXPECT_FALSE(sections->isPlayingCurrentSection()) << "a cut section plays no more";
  prison->StartConferenceRoomSequence();
  RunSeconds(0.3f);
  prison->StopConferenceRoomSequence();
  prison->DebugInterrogationRoom();  // the interrogation's section, without its music
  RunSeconds(0.5f);
  EXPECT_TRUE(sections->isPlayingCurrentSection());
  EXPECT_EQ(sections->GetCurrentSection(), Find<TimelinePlayer>("Torture"));
  RunSeconds(1.5f);
  EXPECT_FALSE(sections->isPlayingCurrentSection()) << "the crawl ends once the section is over";
  RunSeconds(0.5f);
  EXPECT_FALSE(sections->isPlayingCurrentSection());
}

TEST_F(BoardPrisonTest, TheHotTubGuestsSinkThreeMetresAndTheVentsCountTheirDents) {
  BootParts();
  const auto effects = Find<ZozivoPrisonEffectsController>("Effects");
  const Vec3 start = Find("Guest")->GetTransform()->GetPosition();
  // The sink is a routine that has to be run by the container, here for at most 4 seconds. The
  // drop is measured from the position copied beforehand: a start at y = 1 has to end between
  // -2.05 and -1.95.
  ASSERT_TRUE(
      RunToEnd(GlobalCoroutineContainer::AddThread(effects->DoHotTubNpcSink(), effects), 4.0f));
  EXPECT_NEAR(Find("Guest")->GetTransform()->GetPosition().y, start.y - 3.0f, 0.05f);
  effects->DentNextVent();  // no dent sound: still a pulse and a count
  effects->DentNextVent();
  EXPECT_EQ(effects->GetCurrentVentIndex(), 2);
}

TEST_F(BoardPrisonTest, ARoomIsMuffledFromOutsideAndFadesAlongItsPath) {
  BootOnFoot(R"(
    {"name": "Razoze", "template": "@templates/dialogue/speaker", "position": [0, 1, 4]},
    {"name": "Lounge", "components": {"BoardPrisonDialogueLoudnessController": {"RoomNPCs": ["#Razoze:VPNpc"]}}},
    {"name": "Path", "components": {"BoardPrisonRoomTransitionController": {
      "RoomLoudnessController": "#Lounge:BoardPrisonDialogueLoudnessController", "StartFadeTransform": "Start", "EndFadeTransform": "End"}},
     "children": [{"name": "Start", "position": [0, 1.6, 0]}, {"name": "End", "position": [0, 1.6, 2]}]})");
  const auto room = Find<BoardPrisonDialogueLoudnessController>("Lounge");
  room->PlayerExitTrigger();
  EXPECT_FLOAT_EQ(room->GetCurrentRoomVolume(), 0.75f);
  room->PlayerEnterTrigger();
  EXPECT_FLOAT_EQ(room->GetCurrentRoomVolume(), 1.0f);

  const auto path = Find<BoardPrisonRoomTransitionController>("Path");
  const Vec3 head = VPCameraAccess::Get().GetDataBodyHeadTransform()->GetPosition();
  // The fade follows the head, so the root is moved by the gap between the head and its target.
  // The head lands at z = 1, halfway from Start at 0 to End at 2, and half of the muffled 0.75 is
  // 0.375. The full volume set just before does not enter into it.
  Root().SetPosition(Root().GetPosition() + (Vec3(0, 1.6f, 1) - head));
  path->StartFadingOut();
  RunFrames(2);
  EXPECT_NEAR(room->GetCurrentRoomVolume(), 0.375f, 0.02f);
  // From z = 1 the head goes to 2.5, past End, which completes the fade. The later step back of
  // 2.5 puts it at 0, on Start, where the volume still has to be 0: a finished fade does not run
  // backwards.
  Root().SetPosition(Root().GetPosition() + Vec3(0, 0, 1.5f));
  RunFrames(2);
  EXPECT_TRUE(path->HasFadedOut());
  Root().SetPosition(Root().GetPosition() - Vec3(0, 0, 2.5f));
  RunFrames(2);
  EXPECT_NEAR(room->GetCurrentRoomVolume(), 0.0f, 0.01f);
}

// On the flat screen the crawl hides the whole data body, whose root holds the camera.
TEST_F(BoardPrisonTest, AsZozivoThePlayerNeitherSwapsBodiesNorLeavesTheCrawlByOtherMeans) {
  UseFlatScreen();
  BootToLevel("scenes/SCN_BoardPrison");
  const Ref<SceneObject> crawl = Scenes::FindObject("Zozivo crawl", Search::IncludeInactive);
  ASSERT_TRUE(crawl);
  crawl->SetActive(true);
  RunFrames(2);
  VPAbilityPermission& abilities = VPAbilityPermission::Instance();
  for (const Ability ability : {Ability::DataTeleport, Ability::DataJoystickMove}) {
    EXPECT_FALSE(abilities.Permitted(ability)) << EnumName(ability);
  }
  // A request made during the crawl is kept, not dropped: the mode is still Data half a second
  // later, yet two frames after the clean-up it is Mech without a second request. The next request
  // then swaps back as usual.
  Switch().RequestTransition(VPInput::Hand::right);
  RunSeconds(0.5f);
  EXPECT_EQ(Switch().GetBodyMode(), BodyMode::Data) << "the swap waits for the crawl's end";

  crawl->FindComponent<ZozivoCrawlController>()->CleanupZozivoRig();
  RunFrames(2);
  EXPECT_EQ(Switch().GetBodyMode(), BodyMode::Mech);
  Switch().RequestTransition(VPInput::Hand::right);
  RunSeconds(0.5f);
  EXPECT_EQ(Switch().GetBodyMode(), BodyMode::Data);
  EXPECT_TRUE(VPCameraAccess::Get().GetPosition().IsFinite());
}

// At a desk the dot grips the vent's floor where it falls, and the view dragged down with the grip
// held pulls the goo along the vent; let go, the view goes back up without a pull.
TEST_F(BoardPrisonTest, AtADeskTheDotGripsTheVentAndTheViewDraggedDownPullsTheGooAlong) {
  UseFlatScreen();
  BootToLevel("scenes/SCN_BoardPrison");
  Find<BoardPrisonZozivoSequence>("Prison")->PlayerPutOnHeadset();
  const Ref<SceneObject> crawl = Scenes::FindObject("Zozivo crawl", Search::IncludeInactive);
  crawl->SetActive(true);
  RunFrames(2);
  const Transform& body = *Find("Flat body")->GetTransform();
  const auto play = [](std::string_view script) {
    InputScript::Parse(std::string(script)).PlayToEnd();
  };
  // Turns the view down to the vent's floor without the grip, which must not count as a pull, so
  // the start is read afterwards.
  play("mouse by 0 -667 over 0.3\nwait 0.3");
  const float start = body.GetPosition().z;
  // The bound grows to 0.5, 1.0 and 1.5 metres from the start, so the pulls have to add up. Moving
  // up by the same 400 puts the view back where it was, which gives each pull the same room to
  // drag.
  for (int pull = 0; pull < 3; ++pull) {
    play("press key MouseLeft\nmouse by 0 -400 over 0.4\nrelease key MouseLeft");
    const float pulled = body.GetPosition().z;
    EXPECT_GT(pulled - start, 0.5f * static_cast<float>(pull + 1)) << pull;
    play("mouse by 0 400 over 0.2\nwait 0.2");
    EXPECT_NEAR(body.GetPosition().z, pulled, 0.01f) << "no pull without the grip";
  }
  EXPECT_NEAR(body.GetPosition().x, -0.5f, 0.05f) << "along the vent";
  crawl->FindComponent<ZozivoCrawlController>()->CleanupZozivoRig();
}

// The flat player who possessed the mech and left it again stands in its interior as the crawl
// begins: the body's root, which holds the camera, keeps its size and only stops touching things.
TEST_F(BoardPrisonTest, OnTheFlatScreenACrawlBegunInsideTheMechKeepsTheView) {
  UseFlatScreen();
  BootToLevel("scenes/SCN_BoardPrison");
  // The same request leads into the mech and out again, depending on the current mode. Each swap
  // takes time and has to be awaited before the next request.
  for (const BodyMode mode : {BodyMode::Mech, BodyMode::Data}) {
    Switch().RequestTransition(VPInput::Hand::right);
    ASSERT_TRUE(RunUntil([&] { return Switch().GetBodyMode() == mode; }, 3.0f));
  }
  ASSERT_EQ(Player().GetCurrentSpace(), VPSpaces::MechInterior);
  const Ref<SceneObject> crawl = Scenes::FindObject("Zozivo crawl", Search::IncludeInactive);
  crawl->SetActive(true);
  RunSeconds(1.0f);
  EXPECT_TRUE(VPCameraAccess::Get().GetPosition().IsFinite());
  EXPECT_FALSE(Body().capsule->IsEnabled());
  // No frame runs between the clean-up and the check after it, so the clean-up has to enable the
  // capsule itself and not leave that to a later update.
  crawl->FindComponent<ZozivoCrawlController>()->CleanupZozivoRig();
  EXPECT_TRUE(Body().capsule->IsEnabled());
}

// As a chapter chosen from the menu does: the prison is kept, the player and the mech come anew.
TEST_F(BoardPrisonTest, ThePrisonChosenAgainInTheMiddleOfTheCrawlGoesOnWithTheNewBody) {
  BootToLevel("scenes/SCN_BoardPrison");
  const Ref<SceneObject> crawl = Scenes::FindObject("Zozivo crawl", Search::IncludeInactive);
  ASSERT_TRUE(crawl);
  crawl->SetActive(true);
  RunFrames(2);
  // The load replaces the player, and with it whatever the crawl had done to the old body. The
  // hidden capsule, the goo under the camera and the disabled hand found afterwards must therefore
  // have been set up again on the new one.
  const Ref<VPPlayer> before = VPGlobals::GetPlayer();
  ASSERT_TRUE(
      RunToEnd(std::make_shared<VPLoadMilestone>(VPMilestone::_260_BoardPrison)->Execute(), 60.0f));
  RunSeconds(0.5f);
  ASSERT_NE(VPGlobals::GetPlayer(), before) << "a new player";
  ASSERT_TRUE(crawl->IsActiveInHierarchy()) << "the crawl goes on";
  EXPECT_EQ(Body().capsule->GetTransform()->GetLocalScale(), Vec3::Zero()) << "hidden anew";
  EXPECT_TRUE(VPCameraAccess::Get().GetMainCameraTransform()->FindChild("Goo"));
  EXPECT_FALSE(Player().rightMindHand->IsEnabled());

  crawl->FindComponent<ZozivoCrawlController>()->CleanupZozivoRig();
  EXPECT_EQ(Body().capsule->GetTransform()->GetLocalScale(), Vec3::One());
  EXPECT_TRUE(Player().rightMindHand->IsEnabled());
}

}  // namespace
}  // namespace vp
