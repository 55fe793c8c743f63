/*
 * Runs the return to the cave against the game clock: the chant, the handing over of the pack, the
 * ejection with its loops, the head acolyte's flights, the falling altar lid and the way out to
 * the next milestone. Most tests boot a small JSON scene in which the sequence starts itself, then
 * call its public steps directly, as timeline signals or dialogue would, and check the state just
 * before and just after each deadline. One test loads the real cave instead and plays it with keys
 * and mouse. Times add up across successive runs within a test, so changing one wait shifts the
 * checks after it.
 */
#include "game/chapters/hotel/cave/roro_is_back.h"
#include "engine/animation/animator.h"
#include "engine/animation/timeline/timeline_player.h"
#include "engine/content/content.h"
#include "engine/input/input.h"
#include "engine/input/script/input_script.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "game/chapters/hotel/cave/fanny_controller.h"
#include "game/characters/acolytes/acolyte_npc.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/npc/attention/npc_attention_controller.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/milestones/milestone_actions.h"
#include "game/shell/milestones/milestone_manager.h"
#include "game/shell/milestones/vp_load_milestone.h"
#include "game/shell/restrictions/restriction_controller.h"
#include "game/story/sequences/vp_stage_manager.h"
#include "game/story/tasks/task_system.h"
#include "support/game_test.h"
#include "support/player_test.h"

namespace vp {
namespace {

using Task = TaskSystem::AllTaksEnum;

// A task counts as listed while it has an entry that is neither queued for completion nor already
// animated as completed. A ticked-off task therefore stops counting at once, even if its entry is
// still among the to-do tasks.
bool Listed(Task task) {
  for (const auto& entry : TaskSystem::I->GetTodoTasks()) {
    if (entry->myTaskEnum == task && entry->taskState != TaskSystem::TaskState::InCompleteQueue &&
        entry->taskState != TaskSystem::TaskState::Animated_Completed) {
      return true;
    }
  }
  return false;
}

class RoroIsBackTest : public GameTest {
 protected:
  /// The return's sequence starts itself as the scene comes up.
  static Ref<RoroIsBackSequence> Boot(
      std::string_view chant = R"("@dialogue/cave#cb_AcolytesChanting")") {
    // The text goes through fmt::format, so literal braces are doubled and the single pair takes
    // the chant. That argument must be valid JSON by itself: an asset name with its own quotes, or
    // null for no chant. The ejection's signal fires at 0.5 s, and the two flight paths end at (0,
    // 3, 4) and (2, 3, 2); the tests below rely on these numbers.
    BootWith(fmt::format(R"(
      {{"name": "Roro", "components": {{
        "RoroIsBackSequence": {{"director": "../Ejection", "_controller": ".", "_abilities": ["PuppetTool"],
          "acolytesChanting": {}, "headAcolyte": "../Head acolyte", "headAnimator": "../Head acolyte/Pivot",
          "hedSplineLocomotion": "../Head acolyte", "doiNPC": "../Derud",
          "fannyController": "../Pack", "hideFanny": "../Worn pack", "loadMilestone": "../Next",
          "sharttered_Doi": "../Shards", "doiJar": "../Jar"}},
        "RestrictionController": {{}}}}}},
      {{"name": "Ejection", "components": {{"TimelinePlayer": {{
        "bindings": [{{"track": "king", "target": "../Derud's ejection"}}],
        "timeline": {{"duration": 30, "tracks": [{{"class": "SignalTrack", "name": "king",
          "signals": [{{"time": 0.5, "operation": "OvelEventTryStartSequence"}}]}}]}}}}}}}},
      {{"name": "Derud's ejection", "components": {{
        "DerudEjectionSequence": {{"kingOfThePhoenix": "@dialogue/cave#cb_KingOfThePhoenix"}}}}}},
      {{"name": "Head acolyte", "template": "@templates/npc/head_acolyte", "position": [0, 0, 8],
        "components": {{"HeadAcolyteNPC": {{"identity": "HeadAcolyte", "registerIdentOnAwake": true}},
          "SimpleWaypointLocomotion": {{"withBob": false}},
          "IceCreamAcolyteLocomotion": {{"locomotion": ":SimpleWaypointLocomotion", "acolyte": ".",
            "_IsHeadAcolyte": true, "moveSpeed": 10, "waypointPath": ["../Flight 0", "../Flight 1"]}}}}}},
      {{"name": "Flight 0", "components": {{"WaypointPath": {{}}}}, "children": [{{"name": "A", "position": [0, 3, 4]}}]}},
      {{"name": "Flight 1", "components": {{"WaypointPath": {{}}}}, "children": [{{"name": "B", "position": [2, 3, 2]}}]}},
      {{"name": "Chanter", "template": "@templates/npc/acolyte", "position": [2, 0, 8],
        "components": {{"AcolyteNPC": {{"identity": "Acolyte", "registerIdentOnAwake": true}}}}}},
      {{"name": "Derud", "template": "@templates/npc/character", "position": [0, 0, 5],
        "components": {{"VPNpc": {{"identity": "Derud"}}}}}},
      {{"name": "Pack", "active": false, "position": [0, 1, 6], "components": {{"FannyController": {{"startPoint": "../Pack start"}}}}}},
      {{"name": "Pack start", "position": [0, 1.5, 6]}},
      {{"name": "Worn pack"}},
      {{"name": "Shards", "active": false}},
      {{"name": "Jar", "position": [5, 0, 0], "components": {{"BasicPhyisicsExplosion": {{"radius": 2, "power": 1500}}}}}},
      {{"name": "Jar piece", "position": [5, 0.5, 0], "components": {{"RigidBody": {{"mass": 1}}, "SphereCollider": {{"radius": 0.2}}}}}},
      {{"name": "Next", "components": {{"LoadMilestoneAction": {{"_milestone": "_153_DestroyedTopiary"}}}}}})",
                         chant));
    return Find<RoroIsBackSequence>("Roro");
  }
  // Reads the one ability that the scene lists under the sequence's restricted abilities, from the
  // controller on the same object.
  static bool PuppetPermitted() {
    return Find<RestrictionController>("Roro")->IsPermitted(VPRestrictableAbility::PuppetTool);
  }
};

TEST_F(RoroIsBackTest, ThePackGivenDuringTheChantEndsItAndTheAbilitiesComeBackWhenItArrives) {
  const auto roro = Boot();
  RunFrames(2);
  EXPECT_TRUE(roro->IsPlayingOrPaused()) << "it starts itself";
  EXPECT_FALSE(PuppetPermitted());
  RunSeconds(5.0f);
  EXPECT_FALSE(Listed(Task::Zodida_Bring_the_fanny_pack)) << "the chant goes on";

  // The swap of the worn pack for the flying one and the unclasping happen inside this call, since
  // no frame runs before the checks.
  roro->GiveFannyNow();
  EXPECT_TRUE(Find("Pack")->IsActiveSelf());
  EXPECT_FALSE(Find("Worn pack")->IsActiveSelf());
  EXPECT_EQ(Find<FannyController>("Pack")->GetState(), FannyController::FannyState::Unclasp);
  RunSeconds(1.3f);
  EXPECT_TRUE(Listed(Task::Zodida_Bring_the_fanny_pack)) << "1 s after the chant was cut";
  RunSeconds(1.4f);
  // Counted from the handover, this is 2.7 s, and the next check comes at 3.2 s, so the pack has
  // to arrive between the two. The abilities return on arrival and not at the handover.
  EXPECT_FALSE(PuppetPermitted()) << "the pack is still on its way";
  RunSeconds(0.5f);
  EXPECT_TRUE(PuppetPermitted());
  EXPECT_EQ(Find<FannyController>("Pack")->GetState(), FannyController::FannyState::Reclasp);
  RunSeconds(3.2f);
  EXPECT_FALSE(Find("Pack")->IsActiveSelf()) << "faded away";

  RunSeconds(80.0f);
  // Some 86 s have passed since the handover, just short of the 90 s timer. The 20 s allowed below
  // carry the test past it, so the milestone loads with no action by the player.
  EXPECT_FALSE(roro->HasLeft()) << "90 s after the last conversation";
  ASSERT_TRUE(RunUntil(
      [] { return MilestoneManager::CurrentMilestone() == VPMilestone::_153_DestroyedTopiary; },
      20.0f));
}

// A desk player who, once the pack is aboard and Vuzi and Daverud say to go, takes the mech over
// and walks out through the cave's way out goes on to Zodida then, where the mech stood in the cave
// until the 90 s of the leave timer ran out, many minutes at a slow window's frame rate.
class RoroIsBackDeskTest : public PlayerTest {};

TEST_F(RoroIsBackDeskTest, WalkingOutOfTheCaveOnceThePackIsAboardGoesOnToZodida) {
  UseFlatScreen();
  BootWith();
  // As Derud's upload leaves for it: the cave holds both visits and chooses by where one comes
  // from.
  ASSERT_TRUE(
      RunToEnd(VPLoadMilestone(VPMilestone::_200_PhoenixCave_Return, VPMilestone::_180_Upload_Derud)
                   .Execute()));
  ASSERT_TRUE(RunUntil([] { return Listed(Task::Zodida_Bring_the_fanny_pack); }, 120.0f));
  ASSERT_TRUE(RunUntil([] { return !Find("Return/Fanny pack")->IsActiveSelf(); }, 20.0f));
  // Runs frames between press and release, and again after the release, so that the game sees both
  // edges of the key.
  const auto tap = [](Key key) {
    Input::Feed::SetKey(key, true);
    RunFrames();
    Input::Feed::SetKey(key, false);
    RunFrames(2);
  };
  tap(Key::P);
  ASSERT_TRUE(RunUntil([] { return VPGlobals::GetBodyMode() == BodyMode::Mech; }, 3.0f));
  // Turns the view to the way out first, because W walks the mech where it is facing.
  InputScript::Parse("mouse aim \"Way out glow\" over 0.5").PlayToEnd();
  Input::Feed::SetKey(Key::W, true);
  // Even if the waits above use their full 20, 3 and 0.5 s, the 40 s here end about 64 s after the
  // task was listed, so the walk and not the 90 s timer has to load the milestone. EXPECT rather
  // than ASSERT lets a failure still reach the release of W.
  EXPECT_TRUE(RunUntil(
      [] {
        return MilestoneManager::CurrentMilestone() == VPMilestone::_210_PlazaDestroyed_ToZodida;
      },
      40.0f));
  Input::Feed::SetKey(Key::W, false);
}

TEST_F(RoroIsBackTest, AnAbortLoadsNothing) {
  const auto roro = Boot("null");
  RunSeconds(0.5f);
  // With no chant to sit through, half a second is still early enough that the pack's task has not
  // been listed. The 6 s run after the abort would bring it up if the body went on.
  roro->AbortSequence();
  EXPECT_TRUE(roro->HasLeft());
  RunSeconds(6.0f);
  EXPECT_FALSE(Listed(Task::Zodida_Bring_the_fanny_pack)) << "the body stopped";
  // The sequence counts as left although no milestone was loaded, so leaving and loading have to
  // be checked apart.
  EXPECT_FALSE(Find<LoadMilestoneAction>("Next")->IsTriggered());
}

TEST_F(RoroIsBackTest, TheHeadAcolyteLooksAtDerudAfterHisSecondFlightAndSummonsAtTheAltar) {
  const auto roro = Boot("null");
  RunFrames(2);
  // The first path ends 5 m from where the head acolyte starts and the second about 2.8 m further
  // on. With a move speed of 10, the 1.5 s and 1 s runs leave time to arrive.
  roro->HeadFliesOver();
  RunSeconds(1.5f);
  EXPECT_EQ(roro->GetWhichWaypoint(), 1);
  EXPECT_TRUE(IsNear(Find("Head acolyte")->GetTransform()->GetPosition(), {0, 3, 4}, 0.1f));
  const auto look = Find<HeadAcolyteNPC>("Head acolyte")->locomotion->GetLookAt();
  // The target is checked after the first flight too, to show that it is the second flight that
  // turns his gaze to Derud.
  EXPECT_FALSE(look->GetTarget().WrapsTransform(Find("Derud")->GetTransform()));
  roro->HeadFliesOver();
  RunSeconds(1.0f);
  EXPECT_TRUE(IsNear(Find("Head acolyte")->GetTransform()->GetPosition(), {2, 3, 2}, 0.1f));
  EXPECT_TRUE(look->GetTarget().WrapsTransform(Find("Derud")->GetTransform()));
  EXPECT_EQ(roro->GetWhichWaypoint(), 1) << "a third flight takes path 1 again";

  const auto animator = Find<Animator>("Head acolyte/Pivot");
  // Moves him away from the end of his last flight, so that the next one outlasts the two frames
  // after which he must not be summoning yet.
  Find("Head acolyte")->GetTransform()->SetPosition({0, 3, 8});
  roro->TheSacrificeHeadFlies();
  RunFrames(2);
  EXPECT_FALSE(animator->GetCurrentState().HasName("Summon"));
  RunSeconds(1.0f);
  EXPECT_TRUE(animator->GetCurrentState().HasName("Summon")) << "at the end of the flight";
}

TEST_F(RoroIsBackTest, TheEjectionLoopsUntilTheSacrificeIsReadyAndTicksOffDerudThenThePack) {
  const auto roro = Boot("null");
  // Both tasks are put on the list first, since ticking one off could not be observed otherwise.
  // The two frames that follow let the sequence start.
  TaskSystem::AddTask(Task::RLD_Find_the_fanny_pack, TaskSystem::kRestored, TaskSystem::kAppend);
  TaskSystem::AddTask(Task::Derud_Return_Derud, TaskSystem::kRestored, TaskSystem::kAppend);
  RunFrames(2);
  EXPECT_FALSE(Find("Ejection")->IsActiveSelf()) << "hidden until the ejection";
  // The head acolyte's command carries the ejection's action.
  Content::Load<VPDialogueData>("dialogue/cave#cv_back_eject_cmd")->PlayImmediately(true);
  ASSERT_TRUE(RunUntil([] { return Find("Ejection")->IsActiveSelf(); }, 3.0f));
  const auto director = Find<TimelinePlayer>("Ejection");
  EXPECT_TRUE(director->IsPlaying());
  // Derud's own beat plays beside this one, on the stage, which this one never took.
  const auto king = Find<DerudEjectionSequence>("Derud's ejection");
  const auto stage = VPStageManager::Find();
  // The king's beat must still be idle here: it is started by the timeline's signal at 0.5 s, so
  // it is seen playing only after the 0.6 s run.
  EXPECT_EQ(king->playbackState, VPScriptedSequence::PlaybackState::NotPlaying);
  RunSeconds(0.6f);
  EXPECT_EQ(king->playbackState, VPScriptedSequence::PlaybackState::Playing);
  EXPECT_EQ(stage->playingSequence, king);
  // Derud's return is ticked off 2 s after the ejection, and the pack 4 s after that.
  RunSeconds(1.3f);
  // Summed from the ejection, the four checks fall at 1.9, 2.1, 5.9 and 6.1 s, each pair closing
  // in on a deadline at 2 s and then at 6 s.
  EXPECT_TRUE(Listed(Task::Derud_Return_Derud));
  RunSeconds(0.2f);
  EXPECT_FALSE(Listed(Task::Derud_Return_Derud));
  EXPECT_TRUE(Listed(Task::RLD_Find_the_fanny_pack));
  RunSeconds(3.8f);
  EXPECT_TRUE(Listed(Task::RLD_Find_the_fanny_pack));
  RunSeconds(0.2f);
  EXPECT_FALSE(Listed(Task::RLD_Find_the_fanny_pack));
  // The king's beat has ended and freed the stage, while the return's own sequence plays on, so
  // neither one ends the other.
  EXPECT_EQ(king->playbackState, VPScriptedSequence::PlaybackState::FinishedSuccess);
  EXPECT_FALSE(stage->IsPlayingSequence());
  EXPECT_TRUE(roro->IsPlayingOrPaused());

  // Until the sacrifice is ready, each check sends the timeline back to the loop's start. The
  // second pass proves that this repeats, and the 1 s run moves the clock away so that the jump
  // shows. The tolerance leaves room for the frame that runs after the jump.
  for (int i = 0; i < 2; ++i) {
    roro->CheckReadyToSacrifice();
    RunFrames(1);
    EXPECT_NEAR(director->GetTime(), RoroIsBackSequence::kSacrificeLoopTime, 0.05);
    RunSeconds(1.0f);
  }
  roro->ReadyForSacrifice();
  roro->CheckReadyToSacrifice();
  RunFrames(1);
  // The last pass left the clock about 1 s beyond the loop's start, so a value above 0.5 s means
  // that the check no longer jumped back.
  EXPECT_GT(director->GetTime(), RoroIsBackSequence::kSacrificeLoopTime + 0.5);
  roro->NeverEndingLoop();
  RunFrames(1);
  EXPECT_NEAR(director->GetTime(), RoroIsBackSequence::kNeverEndingLoopTime, 0.05);

  const Vec3 before = Find("Jar piece")->GetTransform()->GetPosition();
  // The piece lies 0.5 m above the jar, inside the explosion's radius of 2. The shards are
  // switched on within the call itself.
  roro->DoiBreaksNow(0);
  EXPECT_TRUE(Find("Shards")->IsActiveSelf());
  RunSeconds(0.5f);
  EXPECT_GT(Distance(Find("Jar piece")->GetTransform()->GetPosition(), before), 0.3f)
      << "the jar's pieces burst apart";
}

TEST_F(RoroIsBackTest, TheAltarLidFallsSpinningThroughWhatItBlockedAndIsGoneAfterEightSeconds) {
  // A scene of its own, without the return's sequence. The lid starts kinematic and without
  // gravity, so nothing but the drop can move it, and its child is what blocks the way.
  BootWith(R"({"name": "Lid", "position": [0, 3, 0], "layer": "ExteriorDynamic",
      "components": {"RigidBody": {"isKinematic": true, "useGravity": false, "mass": 1},
        "BrokenPieceDropsSacrifice": {"crackSound": ":VPAudioEvent"}, "VPAudioEvent": {"sound": "@sounds/shatter"}},
      "children": [{"name": "Blocker", "layer": "ExteriorFixed", "components": {"BoxCollider": {}}}]})");
  const auto lid = Find<BrokenPieceDropsSacrifice>("Lid");
  const auto body = Find<RigidBody>("Lid");
  RunSeconds(0.5f);
  EXPECT_TRUE(IsNear(lid->GetTransform()->GetPosition(), {0, 3, 0})) << "held until it drops";
  // Counts the allocations of 26 frames with the lid at rest, as a baseline for the same number of
  // frames while it falls. The spin must add none, since it runs in every physics step.
  const int idle = CountAllocations([] { RunFrames(26); });

  lid->DropNow();
  // The blocker becomes a trigger and is also switched off, both before the next frame, so the
  // falling lid cannot catch on it.
  EXPECT_TRUE(Find<Collider>("Lid/Blocker")->IsTrigger());
  EXPECT_FALSE(Find("Lid/Blocker")->IsActiveSelf());
  EXPECT_FALSE(body->IsKinematic());
  RunFrames(10);
  EXPECT_LE(CountAllocations([] { RunFrames(26); }), idle) << "the spin, every physics step";
  EXPECT_LT(lid->GetTransform()->GetPosition().y, 2.5f);
  // The dot product keeps only the part of the spin about the lid's own up axis, so tumbling about
  // another axis does not count. The absolute value accepts either direction.
  EXPECT_GT(std::abs(Dot(body->GetAngularVelocity(), lid->GetTransform()->GetUp())), 1.0f)
      << "spinning about its own up";
  // The 36 frames already run since the drop count towards the eight seconds, so 7 s more still
  // falls short of them and the next 0.6 s goes past.
  RunSeconds(7.0f);
  EXPECT_TRUE(lid->GetSceneObject()->IsActiveSelf());
  RunSeconds(0.6f);
  EXPECT_FALSE(lid->GetSceneObject()->IsActiveSelf());
}

}  // namespace
}  // namespace vp
