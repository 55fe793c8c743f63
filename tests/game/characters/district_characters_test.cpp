/*
 * Checks the people of the district, each in a small scene of its own: the museum director, the
 * pawn shop's owner and Rededu, the Varidid and Vizaru. Helpers write the scene text for a walking
 * body and for Vizaru's map, and a test adds only the component and objects it needs. After
 * booting, a test finds its character by name, gives a command and follows the result through the
 * root position, animator values or the routine handle. One table of scenes with too short lists
 * checks that the error names the field and nothing else changes.
 */
#include "engine/animation/animator.h"
#include "engine/render/renderer.h"
#include "game/characters/district/museum_director.h"
#include "game/characters/district/pawn_shop_people.h"
#include "game/characters/district/rld_npc_manager.h"
#include "game/characters/district/varidid.h"
#include "game/characters/district/vizaru_rld.h"
#include "game/core/components/motion/rotate_object.h"
#include "game/npc/court_fixture.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/story/moments/base_sequence_moment.h"

namespace vp {
namespace {

using DistrictCharactersTest = CourtTest;

/// A walking body whose character component is `npc`, with `extra` components beside it.
std::string WalkingBody(std::string_view name, std::string_view npc, std::string_view extra = {},
                        std::string_view machine = "director") {
  // Doubled braces come out as single ones, since the text goes through fmt. A comma is put before
  // `extra` only when there is one, so the JSON stays valid without it. The mesh pivot is a child
  // with its own animator, whose state machine is picked by `machine`.
  return fmt::format(
      R"({{"name": "{}", "components": {{
      {}, "NavAgent": {{"areaMask": 1, "radius": 0.3, "height": 1.5, "speed": 2}},
      "NpcLocomotion": {{"agent": ".", "meshPivot": "Pivot", "_lookAt": "."}},
      "NpcAttentionController": {{}}{}{}}},
    "children": [{{"name": "Pivot", "components": {{"Animator": {{"stateMachine": "@animation/district#{}"}}}}}}]}})",
      name, npc, extra.empty() ? "" : ", ", extra, machine);
}

// Fields for a character whose locomotion and emotion manager sit on its own object, which is what
// the path \".\" means. A body that uses it must therefore get an emotion manager through `extra`.
constexpr std::string_view kOwnFields =
    R"("identity": "Anonymous", "registerIdentOnAwake": false, "locomotion": ".", "emotionManager": ".")";

TEST_F(DistrictCharactersTest, TheDirectorWithdrawsFromOneWindowAndSlidesIntoTheNext) {
  Boot(
      WalkingBody(
          "Director",
          R"("MuseumDirectorNpc": {"identity": "Anonymous", "registerIdentOnAwake": false, "locomotion": "."})") +
      R"(, {"name": "West window", "position": [-4, 2, 4]}, {"name": "East window", "position": [4, 2, 4]})");
  MuseumDirectorNpc& director = *Find<MuseumDirectorNpc>("Director");
  const Ref<Transform> root = director.locomotion->GetRoot();
  // While movement is off the call returns an empty handle, which tests as false, and the director
  // is not sent anywhere.
  EXPECT_FALSE(director.SendToWindow(Find("West window")->GetTransform())) << "movement is off";
  director.SetMovement(true);
  RoutineHandle move = director.SendToWindow(Find("West window")->GetTransform());
  RunFrames();
  // The window is at z 4, so he starts at z -1 and slides forward. The tolerance leaves room for
  // the distance covered in the first frame.
  EXPECT_NEAR(root->GetPosition().z, PlaceOf("West window").z - 5, 0.2f) << "from 5 m behind";
  RunSeconds(1.1f);
  EXPECT_FALSE(move.IsActive());
  EXPECT_TRUE(IsNear(root->GetPosition(), PlaceOf("West window"), 1e-3f));

  EXPECT_FALSE(director.SendToWindow(Find("West window")->GetTransform()).IsActive())
      << "the window he is at ends at once";
  move = director.SendToWindow(Find("East window")->GetTransform());
  RunSeconds(0.97f);
  // Just before the first second is over he has drawn back to about (-4, 2, -1), 5 m behind the
  // west window.
  EXPECT_TRUE(IsNear(root->GetPosition(), PlaceOf("West window") - Vec3(0, 0, 5), 0.3f));
  RunSeconds(0.1f);
  // A tenth of a second later x is already that of the east window, 8 m away, so he jumps across
  // while withdrawn and does not slide past the windows from one to the other.
  EXPECT_NEAR(root->GetPosition().x, PlaceOf("East window").x, 1e-3f) << "in from behind the next";
  RunSeconds(1.1f);
  EXPECT_FALSE(move.IsActive());
  EXPECT_TRUE(IsNear(root->GetPosition(), PlaceOf("East window"), 1e-3f));
}

TEST_F(DistrictCharactersTest, TheOwnerFreezesWhenSuspiciousAndHurriesWhenAngry) {
  Boot(WalkingBody("Owner", fmt::format(R"("NpcPawnShopOwner": {{{}}})", kOwnFields),
                   R"("NpcPawnShopOwnerEmotionManager": {"_animator": "Pivot"})", "owner"));
  NpcEmotionManager& feelings = *Find<NpcEmotionManager>("Owner");
  const Ref<Animator> animator = Find<Animator>("Owner/Pivot");
  // The order counts: Sad comes after Angry, so its speed of 1 shows that the animator is set back
  // from 2 and does not keep the last unusual value.
  for (const auto& [emotion, speed] : {std::pair{NpcEmotion::Suspicious, 0.0f},
                                       {NpcEmotion::Angry, 2.0f},
                                       {NpcEmotion::Sad, 1.0f}}) {
    feelings.SetBaseEmotion(emotion);
    RunFrames();
    EXPECT_FLOAT_EQ(animator->GetFloat("AnimationSpeed"), speed) << fmt::format("{}", emotion);
  }
}

TEST_F(DistrictCharactersTest, RededuKeepsHisJawOpenWhileHeWaitsAtAWanderPoint) {
  Boot(
      WalkingBody(
          "Rededu",
          R"("NpcPawnShopRededu": {"identity": "Anonymous", "registerIdentOnAwake": false, "locomotion": ".",
                 "_bodyAnimator": "Pivot", "_wanderPoints": ["../Shelf"], "_wanderWaitTime": [2, 2]})",
          {}, "rededu") +
      R"(, {"name": "Shelf", "position": [2, 0, 0]})");
  NpcPawnShopRededu& rededu = *Find<NpcPawnShopRededu>("Rededu");
  const Ref<Animator> body = Find<Animator>("Rededu/Pivot");
  // Both ends of the wait range are 2, which fixes the wait at two seconds. The jaw is thus still
  // open 1.9 seconds after it was seen to open, and shut again within the next 0.3.
  rededu.SendRededuToIdle();
  RunFrames();
  EXPECT_FALSE(body->GetBool("IsJawOpen")) << "on his way";
  ASSERT_TRUE(RunUntil([&] { return body->GetBool("IsJawOpen"); }, 5));
  EXPECT_LT(Distance(rededu.locomotion->GetRoot()->GetPosition(), PlaceOf("Shelf")), 0.5f);
  RunSeconds(1.9f);
  EXPECT_TRUE(body->GetBool("IsJawOpen"));
  EXPECT_TRUE(RunUntil([&] { return !body->GetBool("IsJawOpen"); }, 0.3f)) << "off again";
}

TEST_F(DistrictCharactersTest, TheVarididSitsInHisBoatInTheFirstStepOfAnInstantRide) {
  Boot(
      R"({"name": "Varidid", "components": {"VarididBrain": {"_root": ".", "_visuals": ".", "_attention": ".",
            "_inBoatParent": "../Boat/Seat", "_defaultLookAt": "../Boat"},
          "VarididVisuals": {"_animator": "."}, "Animator": {"stateMachine": "@animation/district#varidid"}, "NpcAttentionController": {}}},
        {"name": "Boat", "position": [3, 0, 3], "children": [{"name": "Seat", "position": [0, 0.5, 0]}]})");
  // A ride of zero seconds does all its work inside the call: with no frame run, he is already on
  // the seat and the handle is no longer active.
  const RoutineHandle ride = Find<VarididBrain>("Varidid")->SendToBoat(0);
  EXPECT_EQ(Find("Varidid")->GetTransform()->GetParent(), Find("Boat/Seat")->GetTransform());
  EXPECT_TRUE(IsNear(PlaceOf("Varidid"), PlaceOf("Boat/Seat"), 1e-4f));
  EXPECT_FALSE(ride.IsActive());
}

TEST_F(DistrictCharactersTest, TheMomentThatSendsTheVarididToHisBoatLastsHisRide) {
  Boot(
      R"({"name": "Varidid", "components": {"VarididBrain": {"_root": ".", "_visuals": ".", "_attention": ".",
            "_inBoatParent": "../Boat/Seat", "_defaultLookAt": "../Boat"},
          "VarididVisuals": {"_animator": "."}, "Animator": {"stateMachine": "@animation/district#varidid"}, "NpcAttentionController": {}}},
        {"name": "Boat", "position": [3, 0, 3], "children": [{"name": "Seat", "position": [0, 0.5, 0]}]},
        {"name": "To the boat", "components": {"SendVarididToBoatSequenceMoment": {
          "_varididBrain": "../Varidid", "_duration": 2}}})");
  const float start = Time::Now();
  const RoutineHandle moment = Find<BaseSequenceMoment>("To the boat")->RunMoment();
  RunSeconds(1.5f);
  // The moment must stay active for the two seconds of the ride, since whatever waits on its
  // handle would otherwise go on before he is seated.
  EXPECT_TRUE(moment.IsActive()) << "still on his way";
  ASSERT_TRUE(RunToEnd(moment, 2));
  EXPECT_NEAR(Time::Now() - start, 2, 0.1f);
  EXPECT_EQ(Find("Varidid")->GetTransform()->GetParent(), Find("Boat/Seat")->GetTransform());
}

// Lists from the scene that are too short: the field is named and the characters are left as they
// were.
TEST_F(DistrictCharactersTest, ShortListsNameTheirFieldAndChangeNothing) {
  // `act` and `unchanged` are plain function pointers, so their lambdas can capture nothing and
  // look up the character by name each time, in the scene booted for that case.
  const struct {
    std::string scene;
    std::string_view error;
    void (*act)();
    bool (*unchanged)();
  } cases[] = {
      {R"({"name": "Inside", "components": {"CycleInsideNPCs": {"InsideNPCsArray": ["../Lone"]}}},
          {"name": "Lone"})",
       "InsideNPCsArray needs at least two citizens",
       [] {
         CycleInsideNPCs& cycle = *Find<CycleInsideNPCs>("Inside");
         // Hides the only citizen first, so that the failed cycling would be noticed if it
         // switched that citizen on.
         cycle.TurnOffAllInsideNPCs();
         cycle.CycleNPCs();
       },
       [] { return !Find("Lone")->IsActiveSelf(); }},
      {WalkingBody("Vizaru",
                   R"("VPNpcVizaruRLD": {"identity": "Anonymous", "registerIdentOnAwake": false,
                      "locomotion": ".", "loudness": ".", "startScale": "Pivot", "maxScale": "Pivot",
                      "mouth": "Pivot", "vizarusRender": ["../Hat"]})",
                   R"("AudioSourceLoudness": {})") +
           R"(, {"name": "Hat", "components": {"MeshRenderer": {"mesh": "@builtin/box",
                 "materials": ["@materials/palette#red"]}}})",
       "vizarusRender has no renderer for sparkle",
       [] { Find<VPNpcVizaruRLD>("Vizaru")->ChangeVizaru(VPNpcVizaruRLD::Vizarus::sparkle); },
       [] { return Find<Renderer>("Hat")->IsEnabled(); }},
      {WalkingBody("Rededu",
                   R"("NpcPawnShopRededu": {"identity": "Anonymous", "registerIdentOnAwake": false,
                      "locomotion": ".", "_bodyAnimator": "Pivot"})",
                   {}, "rededu"),
       "_wanderPoints has nowhere to wander to",
       [] { Find<NpcPawnShopRededu>("Rededu")->SendRededuToIdle(); },
       [] { return !Find<NpcPawnShopRededu>("Rededu")->locomotion->HasTask(); }},
  };
  for (const auto& c : cases) {
    // Each case gets a fresh scene and two frames to settle before the error is expected. The half
    // second after the act gives a delayed change time to show.
    Boot(c.scene);
    RunFrames(2);
    ExpectError(std::string(c.error));
    c.act();
    RunSeconds(0.5f);
    EXPECT_TRUE(c.unchanged()) << c.error;
  }
}

/// Vizaru on a map of two nodes, the end `endX` metres on and joined to the start or not, with a
/// spinner of his own or none.
std::string VizaruOnATwoNodeMap(bool withSpinner, float endX, bool joined) {
  // Each fragment carries its own comma, at the front or the back according to where it goes in,
  // so leaving it empty still gives valid JSON.
  const std::string_view spinNow = withSpinner ? R"(, "_spinNow": ".")" : "";
  const std::string_view spinner = withSpinner ? R"("RotateObject": {"enabled": false}, )" : "";
  // The two links are added or left out together, so a joined map can be walked both ways and an
  // unjoined one has no path at all.
  const std::string_view toEnd = joined ? R"(, "_connections": ["../End"])" : "";
  const std::string_view toStart = joined ? R"(, "_connections": ["../Start"])" : "";
  // The filled-in text is handed to WalkingBody() as an argument, not as a format string, so its
  // single braces are not read as placeholders.
  return WalkingBody(
             "Vizaru",
             fmt::format(
                 R"("VPNpcVizaruRLD": {{"identity": "Anonymous", "registerIdentOnAwake": false,
                 "locomotion": ".", "loudness": ".", "startScale": "Pivot", "maxScale": "Pivot",
                 "mouth": "Pivot", "_vizaruMap": "../Map", "_endNode": "../Map/End"{}}})",
                 spinNow),
             fmt::format(R"({}"AudioSourceLoudness": {{}})", spinner)) +
         fmt::format(
             R"(, {{"name": "Map", "components": {{"NavigationMap": {{"_allNodes": ["Start", "End"]}}}}, "children": [
            {{"name": "Start", "components": {{"NavNode": {{"_address": 0{}}}}}}},
            {{"name": "End", "position": [{}, 0, 0], "components": {{"NavNode": {{"_address": 1{}}}}}}}]}})",
             toEnd, endX, toStart);
}

TEST_F(DistrictCharactersTest, AVizaruWithNoWayToItsEndStillStopsSpinningAndVanishes) {
  Boot(VizaruOnATwoNodeMap(/*withSpinner=*/true, 5, /*joined=*/false));
  VPNpcVizaruRLD& vizaru = *Find<VPNpcVizaruRLD>("Vizaru");
  vizaru.OnGotNewVizaru();
  RunSeconds(1.5f);
  EXPECT_FALSE(Find<RotateObject>("Vizaru")->IsEnabled());
  // Vanishing shows as a drop of the root far below the ground, not as switching the object off,
  // so the test checks the height and that the object is still active.
  EXPECT_LT(vizaru.locomotion->GetRoot()->GetPosition().y, -2000);
  EXPECT_TRUE(vizaru.GetSceneObject()->IsActiveSelf());
}

TEST_F(DistrictCharactersTest, AVizaruWithoutASpinnerStillWalksOffAndVanishes) {
  Boot(VizaruOnATwoNodeMap(/*withSpinner=*/false, 2, /*joined=*/true));
  VPNpcVizaruRLD& vizaru = *Find<VPNpcVizaruRLD>("Vizaru");
  vizaru.OnGotNewVizaru();
  // The end is only 2 m away and the agent's speed is 2, so the walk takes about a second and four
  // seconds leave time for the vanishing too.
  RunSeconds(4.0f);
  EXPECT_LT(vizaru.locomotion->GetRoot()->GetPosition().y, -2000);
}

}  // namespace
}  // namespace vp
