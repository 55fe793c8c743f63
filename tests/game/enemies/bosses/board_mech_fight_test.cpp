/*
 * Runs the boss fight through three kinds of setup: the boss on a small behaviour tree of its own
 * tasks, the boss beside its fight sequence, and whole game levels booted from content. In the
 * first, a test writes a tree as JSON, lets frames pass and reads the tree's variables back, so a
 * variable is the evidence that a task succeeded. In the second, the sequence is either aborted at
 * once, so that single operations can be called, or left to play while the test sends the dialogue
 * cues and breaks the weak spots. Time moves only through the frame-running helpers, so an
 * expectation placed straight after a call checks what that call did at once.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/behaviour/behavior_tree_asset.h"
#include "engine/behaviour/behavior_tree_component.h"
#include "engine/content/content.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "game/audio/vp_audio_manager.h"
#include "game/dialogue/actions/vp_dialogue_action.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/enemies/bosses/board_mech_test_support.h"
#include "game/enemies/bosses/boardmech/body/board_mech_body.h"
#include "game/enemies/bosses/boardmech/brain/board_mech_boss_brain.h"
#include "game/enemies/bosses/boardmech/fight/board_mech_boss_sequence.h"
#include "game/enemies/bosses/boardmech/parts/board_mech_head.h"
#include "game/enemies/bosses/boardmech/parts/board_mech_laser.h"
#include "game/enemies/bosses/boardmech/parts/board_mech_mallet_trap.h"
#include "game/enemies/bosses/boardmech/parts/board_mech_weak_spot.h"
#include "game/enemies/bosses/dataeater/body/data_eater.h"
#include "game/enemies/robots/turret/owl_turret_brain.h"
#include "game/mech/cockpit/analog_mech_throttle.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/mech/spawn/vp_spawn_manager.h"
#include "game/mech/spawn/vp_spawn_point.h"
#include "game/rooms/splines/bezier_spline.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/milestones/vp_load_milestone.h"
#include "game/shell/restrictions/vp_restrictable_ability.h"
#include "game/tools/plug_gun/punch_outlet.h"
#include "game/vehicles/headset/entry/roro_flap_controller.h"
#include "game/vehicles/headset/flight/pilotable_headset.h"
#include "support/player_test.h"

namespace vp {
namespace {

using TaskState = BoardMechBody::TaskState;

/// The boss running a tree of its own tasks, given as JSON.
class BoardMechTreeTest : public BoardMechRigTest {
 protected:
  // Registers the JSON as an in-memory content file and starts it on the boss's brain. The doubled
  // braces are fmt's escapes for literal ones; the braces inside the two arguments are inserted as
  // they are and need no doubling. It also sets the brain field, which Variable reads, so a test
  // that needs the brain earlier has to look it up itself.
  void RunTree(std::string_view variables, std::string_view root) {
    Content::AddMemoryFile("trees/board_mech_under_test.json",
                           fmt::format(R"({{"class": "BehaviorTreeAsset", "variables": [{}],
                                           "root": {}}})",
                                       variables, root));
    brain = body->FindComponent<BoardMechBossBrain>();
    brain->RunBehavior(Content::Load<BehaviorTreeAsset>("trees/board_mech_under_test"));
  }

  // Reads a variable of the running tree by the name given in the JSON. It goes through the
  // brain's runner, so RunTree has to come first, and T has to fit the variable's kind, such as
  // int for "Int".
  template <class T>
  T Variable(std::string_view name) const {
    return brain->behaviorRunner->GetVariable(name)->Get<T>();
  }

  Ref<BoardMechBossBrain> brain;
};

// Leaves the dash as the one enabled attack, so that a second choice in a row could only be a
// repeat. Count rises after each successful choice, because the sequence reaches SetInt only when
// the task before it succeeds.
TEST_F(BoardMechTreeTest, TheSameAttackIsNeverChosenTwiceInARow) {
  brain = body->FindComponent<BoardMechBossBrain>();
  brain->SetAttackEnabled(BoardMechBossBrain::AttackType::Mallet, false);
  brain->SetAttackEnabled(BoardMechBossBrain::AttackType::Laser, false);
  RunTree(
      R"({"name": "Chosen", "kind": "Int", "value": -1}, {"name": "Count", "kind": "Int", "value": 0})",
      R"({"class": "Repeater", "repeatForever": true, "children": [
               {"class": "Sequence", "children": [
                 {"class": "BtbmTask_ChooseAttack", "chosenAttack": {"var": "Chosen"}},
                 {"class": "SetInt", "variable": {"var": "Count"}, "value": 1, "add": true}]}]})");
  // The repeater has had many chances to choose by now, yet Count stays at 1: the dash was picked
  // once and then refused as the previous attack.
  RunFrames(20);
  EXPECT_EQ(Variable<int>("Chosen"), 1) << "the dash";
  EXPECT_EQ(Variable<int>("Count"), 1);
  // With a second attack on offer the choice can succeed again, so Count moves on from 1 to at
  // least 2.
  brain->SetAttackEnabled(BoardMechBossBrain::AttackType::Laser, true);
  RunFrames(5);
  EXPECT_GE(Variable<int>("Count"), 2);
  // Which of the two attacks came last depends on how many choices fitted into the five frames, so
  // this asks only that a real one is stored.
  EXPECT_NE(Variable<int>("Chosen"), -1);
}

// The goal is too far away to reach in two seconds, so the timeout ends the walk. Done is set by
// the sequence's second child, which runs only if the walk reports success rather than failure.
TEST_F(BoardMechTreeTest, AWalkThatTimesOutStillSucceeds) {
  RunTree(
      R"({"name": "Goal", "kind": "Vector3", "value": [40, 0, 150]}, {"name": "Done", "kind": "Bool", "value": false})",
      R"({"class": "Sequence", "children": [
               {"class": "BtbmTask_GoToTarget", "target": {"var": "Goal"}, "timeoutDuration": 2},
               {"class": "SetBool", "variable": {"var": "Done"}, "value": true}]})");
  // The two checks bracket the two-second timeout: 1.8 s is before it, and 1.8 + 0.4 = 2.2 s is
  // just after it.
  RunSeconds(1.8f);
  EXPECT_FALSE(Variable<bool>("Done"));
  EXPECT_GT(body->CharacterRoot->GetPosition().z, 1.0f) << "it walked";
  RunSeconds(0.4f);
  EXPECT_TRUE(Variable<bool>("Done"));
  // Success of the tree's task does not by itself show that the body stopped, so the body's own
  // move task is checked as well.
  RunFrames(2);
  EXPECT_EQ(body->GetActiveMoveTask(), nullptr) << "its end aborted the walk";
}

TEST_F(BoardMechTreeTest, AnUnusableTargetIsLoggedAndFails) {
  // Goal is declared without a value, so the task finds no target. The error is announced before
  // the tree starts, because it is logged while the frames below run.
  ExpectError("Invalid target none provided to BtbmTask_GoToTarget");
  RunTree(R"({"name": "Goal", "kind": "Transform"})",
          R"({"class": "BtbmTask_GoToTarget", "target": {"var": "Goal"}})");
  RunFrames(3);
  // The task is the root of this tree, so its failure is the status of the whole tree.
  EXPECT_EQ(brain->behaviorRunner->GetExecutionStatus(), BehaviorTreeStatus::Failure);
}

// Plays a failed swing from start to end. The attack writes the trap it hit into the Trap
// variable, and the event then lets the stunned branch, which stands first in the selector, take
// over from the attack and read that same variable.
TEST_F(BoardMechTreeTest, AMalletTrapAheadStunsTheBossOnItAndABrokenSpotGetsItUp) {
  const Vec3 mech = VPGlobals::GetMech()->motionRoot->GetPosition();
  // The boss 45 m from the mech, facing it, with a trap in between.
  const Ref<Transform> boss = Find<Transform>("Boss under test");
  // With the mech at z = 0 the boss stands at z = -45 and the trap at z = -20, which is 25 m in
  // front of the boss and 20 m short of the mech.
  boss->SetPosition(Vec3(mech.x, 0.0f, mech.z) + Vec3(0, 0, -45));
  // The trap is kinematic so that physics leaves it where it is placed, and its visuals entry
  // refers to the child object named Cubes.
  LoadObjects(fmt::format(
      R"({{"name": "Trap under test", "position": [{}, 0, {}],
          "components": {{"RigidBody": {{"isKinematic": true}}, "BoxCollider": {{"size": [3, 3, 3]}},
                          "BoardMechMalletTrap": {{"visuals": "Cubes"}}}},
          "children": [{{"name": "Cubes", "components": {{"MalletTrapVisuals": {{}}}}}}]}})",
      mech.x, mech.z - 20.0f));
  const Ref<BoardMechMalletTrap> trap = Find<BoardMechMalletTrap>("Trap under test");
  RunTree(R"({"name": "Trap", "kind": "Object"})",
          R"({"class": "Selector", "abort": "LowerPriority", "children": [
               {"class": "Sequence", "abort": "LowerPriority", "children": [
                 {"class": "HasReceivedEvent", "eventName": "TriggerFailedSwingEvent"},
                 {"class": "BtbmTask_StunnedState", "hitMalletTrap": {"var": "Trap"}}]},
               {"class": "BtbmTask_MalletAttack", "outMalletTrap": {"var": "Trap"}}]})");
  // The waits follow the order of events, the trap breaking first and the stun filling up after
  // it. They are assertions because the checks on the spots mean nothing unless the boss is down.
  ASSERT_TRUE(RunUntil([&] { return trap->IsShattered(); }, 20.0f));
  ASSERT_TRUE(RunUntil([&] { return body->StunnedAmount >= 1.0f; }, 10.0f));
  RunFrames(2);
  const Ref<BoardMechWeakSpot> spot = brain->weakSpots.front();
  EXPECT_FALSE(spot->IsInvulnerable()) << "stunned, its spots are open";
  EXPECT_TRUE(spot->protectorTurret->GetSceneObject()->IsActiveSelf()) << "its guard is back";
  // A broken spot gets it up three seconds later.
  spot->SetHealth(0);
  // Half a second before it gets up the boss is still fully stunned, but the remaining spots have
  // already closed, so breaking one ends the chance to hurt the others.
  RunSeconds(2.5f);
  EXPECT_GT(body->StunnedAmount, 0.99f);
  EXPECT_TRUE(brain->weakSpots[1]->IsInvulnerable());
  ASSERT_TRUE(RunUntil([&] { return body->StunnedAmount < 0.01f; }, 10.0f));
}

// Raises the twist while the boss is still collapsing, when there is no crawl to stop yet. The
// twist has to be remembered and take effect once the crawl has begun.
TEST_F(BoardMechTreeTest, ATwistDuringTheCollapseStillStopsTheCrawlOnceItBegins) {
  LoadObjects(R"({"name": "Crawl path", "template": "@templates/splines/straight",
                  "position": [40, 0, 20], "rotation": [0, 90, 0]})");
  brain = body->FindComponent<BoardMechBossBrain>();
  brain->tanksDestroyedSpline = Find<Curvanta::BezierSpline>("Crawl path");
  // Three frames from the start lie well inside this one second, so the twist below falls within
  // the collapse.
  body->CollapseDuration = 1.0f;
  RunTree("", R"({"class": "BtbmTask_TankDestroyedState"})");
  RunFrames(3);
  body->headController->entrancePlugKey->OnPlugTwist.Raise();
  ASSERT_TRUE(RunUntil([&] { return body->GetActiveMoveTask() != nullptr; }, 5.0f));
  // The test keeps its own pointer to the task, because the body lets go of it when it is aborted
  // and its final state is read after that.
  const BoardMechBody::MoveTaskPtr circling = body->GetActiveMoveTask();
  // The crawl has no end of its own, so the abort seen below can only come from the twist.
  EXPECT_TRUE(circling->followIndefinitely);
  RunSeconds(1.2f);
  // The crawl is brought down to a standstill before it is aborted, which is why more than a
  // second passes between its start and these checks.
  EXPECT_EQ(circling->speedMultiplier, 0.0f);
  EXPECT_EQ(circling->state, TaskState::Aborted);
  // A second twist does nothing more.
  body->headController->entrancePlugKey->OnPlugTwist.Raise();
  RunFrames(2);
  EXPECT_EQ(body->GetActiveMoveTask(), nullptr);
}

// Runs the tree that the game ships rather than one written here. It follows the active task by
// the end of its label, since the label carries more text in front of the task's name.
TEST_F(BoardMechTreeTest, TheArenaTreeHoldsTheBossForACutsceneAndLetsItGoAfter) {
  LoadObjects(R"({"name": "Arena centre", "position": [0, 0, 60]})");
  brain = body->FindComponent<BoardMechBossBrain>();
  // The centre is set before the tree starts, because the first task it settles on is the search,
  // which circles the arena.
  brain->arenaCenter = Find<Transform>("Arena centre");
  brain->RunBehavior(Content::Load<BehaviorTreeAsset>("trees/board_mech_evasion"));
  const auto task = [&] { return brain->behaviorRunner->GetActiveTaskLabel(); };
  RunFrames(3);
  EXPECT_THAT(task(), testing::EndsWith("BtbmTask_SearchForPlayer"));
  // The pause takes effect through the tree, so a few frames have to run before the active task
  // changes.
  brain->SetBehaviorToCutscenePause(true);
  RunFrames(3);
  EXPECT_THAT(task(), testing::EndsWith(" Idle"));
  // Released, the hold ends and the boss goes back to its search.
  brain->SetBehaviorToCutscenePause(false);
  RunFrames(3);
  EXPECT_THAT(task(), testing::EndsWith("BtbmTask_SearchForPlayer"));
}

/// The boss with its fight's sequence beside it; the fight starts itself and is aborted here, so
/// that each test drives one operation.
class BoardMechFightTest : public BoardMechRigTest {
 protected:
  // Replaces the rig's own set-up and passes Boot a fragment that starts with a comma, so that its
  // objects join the list the rig already has. Both traps start inactive, so a trap that is active
  // later was brought back by the fight.
  void SetUp() override {
    Boot(R"(, {"name": "Fight under test", "components": {"BoardMechBossSequence": {
                 "bossBrain": "#Boss under test:BoardMechBossBrain",
                 "malletTraps": ["#First trap:BoardMechMalletTrap", "#Second trap:BoardMechMalletTrap"],
                 "dataEater": "#Victory worm:DataEater"}}},
              {"name": "Victory worm", "template": "@templates/enemies/bosses/data_eater", "position": [40, 3, -60]},
              {"name": "First trap", "template": "@templates/enemies/bosses/board_mech_trap", "position": [90, 0, 60], "active": false},
              {"name": "Second trap", "template": "@templates/enemies/bosses/board_mech_trap", "position": [-10, 0, 60], "active": false})");
    fight = Find<BoardMechBossSequence>("Fight under test");
    fight->AbortSequence();
  }

  Ref<BoardMechBossSequence> fight;
};

// Each rescued roommate stands for a permission. The flags are set directly, so the test does not
// depend on how the rescues come about.
TEST_F(BoardMechFightTest, TheFightLendsTheGlovesOnlyOnceTheirRoommatesAreBack) {
  using Ability = VPRestrictableAbility;
  EXPECT_FALSE(fight->IsPermitted(Ability::PuppetTool));
  EXPECT_FALSE(fight->IsPermitted(Ability::HackingGloveTool));
  EXPECT_FALSE(fight->IsPermitted(Ability::ElectroBoxingGlove));
  EXPECT_TRUE(fight->IsPermitted(Ability::ShopVacTool));
  fight->isRezovudovRescued = true;
  fight->isZodidaRescued = true;
  EXPECT_TRUE(fight->IsPermitted(Ability::HackingGloveTool));
  EXPECT_TRUE(fight->IsPermitted(Ability::ElectroBoxingGlove));
  // The puppet tool stays refused even with both rescued, so the refusal does not hang on these
  // two flags.
  EXPECT_FALSE(fight->IsPermitted(Ability::PuppetTool));
}

// Checks that a cooldown holds for its own event only, runs out with time, and can be cancelled.
TEST_F(BoardMechFightTest, BarkCooldownsRunInPauseFriendlyTimeAndMinusOneClearsThem) {
  using Event = BoardMechBossSequence::CombatEvent;
  EXPECT_TRUE(fight->IsBarkCooledDown(Event::DashStart));
  fight->ResetBarkCooldown(Event::DashStart, 1.0f);
  EXPECT_FALSE(fight->IsBarkCooledDown(Event::DashStart));
  EXPECT_TRUE(fight->IsBarkCooledDown(Event::DashHint)) << "each event on its own";
  RunSeconds(1.1f);
  EXPECT_TRUE(fight->IsBarkCooledDown(Event::DashStart));
  fight->ResetBarkCooldown(Event::LaserStart, 60.0f);
  // Sixty seconds would still be running at the check below, so the event can be cooled down only
  // because -1 replaced that time.
  fight->ResetBarkCooldown(Event::LaserStart, -1.0f);
  EXPECT_TRUE(fight->IsBarkCooledDown(Event::LaserStart));
  // An event with no bark container is dropped quietly.
  fight->NoticeEvent(Event::LaserStart);
}

// The first trap is initialised within the call and active a few frames later, while the second is
// still hidden then and has to be back by the time ten seconds have passed.
TEST_F(BoardMechFightTest, TheFirstTrapComesBackAtOnceAndTheOthersLater) {
  const Ref<BoardMechMalletTrap> first = fight->malletTraps[0];
  const Ref<BoardMechMalletTrap> second = fight->malletTraps[1];
  fight->SpawnTraps();
  // The second call must not enter the traps again, which the count of two in allTraps confirms.
  fight->SpawnTraps();
  EXPECT_TRUE(first->isInitialized);
  RunFrames(3);
  EXPECT_TRUE(first->GetSceneObject()->IsActiveSelf());
  EXPECT_FALSE(second->GetSceneObject()->IsActiveSelf());
  EXPECT_EQ(BoardMechMalletTrap::allTraps.size(), 2u);
  RunSeconds(10.0f);
  EXPECT_TRUE(second->GetSceneObject()->IsActiveSelf());
}

// This fight was booted without enemy groups. Five seconds give a loop that went on running the
// time to complain again, so a count of one shows that it gave up.
TEST_F(BoardMechFightTest, WithoutEnemyGroupsTheSpawnLoopSaysSoOnceAndSpawnsNothing) {
  ExpectError("has no enemy groups to spawn");
  fight->StartEnemySpawnLoop();
  RunSeconds(5.0f);
  EXPECT_EQ(CountLogged("has no enemy groups to spawn"), 1);
}

// The first twist comes before the temple has been lasered and must not count. The two after it
// are raised back to back, with no frame in between, as a double twist would be.
TEST_F(BoardMechFightTest, TheMainframePlugStartsTheVictoryOnceAndOnlyAfterTheTempleBurns) {
  const Ref<PunchOutlet> mainframe = body->headController->mainframePlugKey;
  mainframe->OnPlugTwist.Raise();
  EXPECT_FALSE(fight->HasTriggeredDataEater());
  fight->LaserZaduvaTemple(VPDialogueAction());
  RunSeconds(1.5f);
  mainframe->OnPlugTwist.Raise();
  mainframe->OnPlugTwist.Raise();
  EXPECT_TRUE(fight->HasTriggeredDataEater());
  // After the hacked song the worm charges the head from far off.
  RunSeconds(9.0f);
  const Ref<DataEater> worm = fight->dataEater;
  ASSERT_TRUE(worm->GetActiveMoveTask());
  // The goal wraps the head's transform rather than a point, so the worm keeps aiming at the head
  // if the boss moves.
  EXPECT_TRUE(worm->GetActiveMoveTask()->goal.WrapsTransform(body->headController->GetTransform()));
  EXPECT_GT(Distance(worm->GetHead()->GetPosition(), body->Head()->GetPosition()), 300.0f);
}

/// The fight as the game starts it, with no headset, roommates or content dialogue: each wait on
/// them passes at once, and the test plays the dialogue actions and breaks the spots.
class BoardMechFightRoutineTest : public BoardMechRigTest {
 protected:
  // Left empty so that nothing is booted before the test has said which extra objects it needs.
  // Each test has to call BootFight before it uses the rig.
  void SetUp() override {}

  // Extra is JSON for further objects, spliced in between the fight and the trap. It has to end
  // with a comma, because the trap's object follows it directly; left empty, the comma after the
  // fight's object does that job.
  void BootFight(std::string extra = {}) {
    Boot(R"(, {"name": "Fight under test", "components": {"BoardMechBossSequence": {
                 "bossBrain": "#Boss under test:BoardMechBossBrain",
                 "malletTraps": ["#Only trap:BoardMechMalletTrap"]}}},)" +
         extra + R"(
              {"name": "Only trap", "template": "@templates/enemies/bosses/board_mech_trap", "position": [90, 0, 60]},
              {"name": "Radio under test", "components": {"VPDialogueSource": {}}},
              {"name": "Arena centre under test", "position": [40, 0, 40]})");
    fight = Find<BoardMechBossSequence>("Fight under test");
    radio = Find<VPDialogueSource>("Radio under test");
    // The search, once the boss wakes, circles the arena.
    fight->bossBrain->arenaCenter = Find<Transform>("Arena centre under test");
  }

  // Sends a custom-string cue through the radio, so that it reaches the fight by the route a line
  // of dialogue would take. BootFight has to have set the radio first.
  void Action(std::string name) const {
    VPDialogueAction action;
    action.outputType = VPDialogueAction::OutputType::CustomString;
    action.functionName = std::move(name);
    radio->ManuallyTriggerDialogueAction(action);
  }

  // Reads the flag from the tree itself, so it shows what the boss is acting on and not merely
  // what the fight asked for.
  bool IsTreeHeldByCutscene() const {
    return fight->bossBrain->behaviorRunner->GetVariable("IsPausedByCutscene")->Get<bool>();
  }

  Ref<BoardMechBossSequence> fight;
  Ref<VPDialogueSource> radio;
};

TEST_F(BoardMechFightRoutineTest, TheFightStartsItselfMutesTheMusicAndGivesItBackWhenAborted) {
  BootFight();
  const Ref<VPAudio::VPAudioManager> audio = VPAudio::VPAudioManager::Find();
  ASSERT_TRUE(audio);
  EXPECT_EQ(fight->playbackState, VPScriptedSequence::PlaybackState::Playing);
  EXPECT_FLOAT_EQ(audio->baseMusicVolume, 0.2f);
  const Ref<BoardMechMalletTrap> trap = fight->malletTraps.front();
  // The trap is not marked inactive in the JSON here, so it is the fight that has hidden it.
  EXPECT_FALSE(trap->GetSceneObject()->IsActiveSelf()) << "the traps wait for their cue";
  Action("END2_EnableMalletTraps");
  EXPECT_TRUE(trap->isInitialized);
  fight->AbortSequence();
  EXPECT_FLOAT_EQ(audio->baseMusicVolume, 1.0f);
  // The clean-up stops the routine and drops the cues.
  const BoardMechBossSequence::FightPhase phase = fight->phase;
  // Three seconds are enough for a running fight to get as far as RunAndHide, so a phase that
  // stays the same over them shows that the routine has stopped.
  RunSeconds(3.0f);
  EXPECT_EQ(fight->phase, phase);
}

// Walks through one whole fight on a clock: about 3 s to RunAndHide, 41 s more to both rescues,
// 3.5 s to the back plate. From there it is the test's cue and the broken spots that move it on.
TEST_F(BoardMechFightRoutineTest, ThePhasesFollowTheRadioTheCutsceneCueAndTheBrokenSpots) {
  using Phase = BoardMechBossSequence::FightPhase;
  BootFight();
  ExpectError("has no enemy groups to spawn");
  // Without a Daverud in a room the walk to the controls is not waited for.
  RunSeconds(3.0f);
  EXPECT_EQ(fight->phase, Phase::RunAndHide);
  EXPECT_FALSE(fight->isZodidaRescued);
  RunSeconds(41.0f);
  EXPECT_TRUE(fight->isZodidaRescued) << "20 s, the radio, 20 s";
  EXPECT_TRUE(fight->isRezovudovRescued);
  RunSeconds(3.5f);
  EXPECT_EQ(fight->phase, Phase::AttackBackPlate);
  EXPECT_EQ(fight->environmentState, BoardMechBossSequence::EnvironmentState::Degrading);
  EXPECT_TRUE(IsTreeHeldByCutscene());
  RunSeconds(2.0f);
  EXPECT_TRUE(IsTreeHeldByCutscene()) << "until the cue";
  // Time alone did not release the tree in the two seconds before, so the release is down to this
  // cue.
  Action("END2_EndDeteriorationCutscene");
  RunFrames(2);
  EXPECT_FALSE(IsTreeHeldByCutscene());

  const std::vector<Ref<BoardMechWeakSpot>>& spots = fight->bossBrain->weakSpots;
  // An assertion, because the spots are indexed below.
  ASSERT_EQ(spots.size(), 3u);
  spots[0]->SetHealth(0);
  // The boss is given time to recover before the next spot breaks. The phase has to hold with two
  // of the three broken and change only after the last.
  RunSeconds(18.0f);
  spots[1]->SetHealth(0);
  RunSeconds(2.0f);
  EXPECT_EQ(fight->phase, Phase::AttackBackPlate);
  spots[2]->SetHealth(0);
  RunSeconds(7.0f);
  EXPECT_EQ(fight->phase, Phase::BossIncapacitated);
}

// Adds a headset, its manager and a dock zone, so the fight has a headset to wait for and stays in
// HeadsetRescue, where the tests without one pass straight through.
TEST_F(BoardMechFightRoutineTest, TheFightWaitsForTheHeadsetToDockWithItsSonarOn) {
  using Phase = BoardMechBossSequence::FightPhase;
  BootFight(R"(
    {"name": "Headset", "template": "@templates/vehicles/pilotable_headset", "position": [0, 20, 0],
     "components": {"PilotableHeadset": {"coPilots": ["#Zozivo seat:VPNpc", null, null, null]}}},
    {"name": "Zozivo seat", "components": {"VPNpc": {"identity": "Zozivo"}}},
    {"name": "Headset manager", "components": {"PilotableHeadsetManager": {"_pilotableHeadset": "../Headset"}}},
    {"name": "Dock zone", "position": [0, 20, -20], "components": {
      "BoxCollider": {"size": [10, 10, 10], "isTrigger": true},
      "HeadsetDockingController": {"_landingZone": ".", "_dockedParent": "Dock", "_isInMech": false}},
     "children": [{"name": "Dock", "position": [0, -3, -2]}]},)");
  PilotableHeadset& headset = *Find<PilotableHeadset>("Headset");
  EXPECT_TRUE(headset.IsSonarOn());
  RunSeconds(3.0f);
  EXPECT_EQ(fight->phase, Phase::HeadsetRescue);
  EXPECT_TRUE(headset.IsHeadsetOn());

  headset.TeleportToPos({0, 20, 0}, Quat::Identity(), true);
  headset.SetInFlight(true);
  // The dock zone is centred at z = -20 and is 10 m deep, so its near face is at z = -15. From z =
  // 0 at 10 m/s the headset gets there in about 1.5 s, within the three seconds allowed.
  headset.SetSpeed(10.0f, Vec3(0, 0, -10.0f));
  headset.Throttle()->SetThrottleControlAngs(headset.Throttle()->MaxSpeedAngle);
  ASSERT_TRUE(RunUntil([&] { return headset.IsDockedOrDocking(); }, 3.0f));
  // Starting to dock is not enough. The comparison with HeadsetRescue further down relies on the
  // phases being declared in the order in which they are played.
  EXPECT_EQ(fight->phase, Phase::HeadsetRescue);
  // Once it has landed and the player is out, the fight goes on to the boss's waking.
  ASSERT_TRUE(RunUntil([&] { return fight->phase > Phase::HeadsetRescue; }, 10.0f));
}

// Checks the choice of respawn first and the return of the mech afterwards, so that a failure
// shows which of the two went wrong.
TEST_F(BoardMechFightRoutineTest, AMechLostInTheFightComesBackAtTheRespawnFarthestFromTheBoss) {
  using Phase = BoardMechBossSequence::FightPhase;
  // Placed as the arena places its own: the player comes back inside the mech.
  BootFight(R"(
    {"name": "Near respawn", "position": [40, 0, 20], "components": {"VPSpawnPoint": {"spawnConfig": "DataBodyInMech"}}},
    {"name": "Far respawn", "position": [-60, 0, -60], "components": {"VPSpawnPoint": {"spawnConfig": "DataBodyInMech"}}},)");
  fight->fightRespawns = {Find<VPSpawnPoint>("Near respawn"), Find<VPSpawnPoint>("Far respawn")};
  ExpectError("has no enemy groups to spawn");
  ASSERT_TRUE(RunUntil([&] { return fight->phase >= Phase::RunAndHide; }, 10.0f));
  RunSeconds(2.5f);
  EXPECT_EQ(VPSpawnManager::Instance->GetOverrideSpawn(), Find<VPSpawnPoint>("Far respawn"));

  const Ref<VPMech> mech = VPGlobals::GetMech();
  // Far more damage than the mech has health. The health has to stop at exactly zero and not go
  // below it.
  Duzu9000::i->DamageMech(100000);
  ASSERT_EQ(Duzu9000::i->GetHealth(), 0.0f);
  ASSERT_TRUE(RunUntil(
      [&] { return Distance(mech->motionRoot->GetPosition(), Vec3(-60, 0, -60)) < 1.0f; }, 15.0f));
  // The mech itself must be back as well as the player, who is in the data body and so inside it
  // rather than piloting it.
  EXPECT_TRUE(mech->containerRoot->GetSceneObject()->IsActiveSelf());
  EXPECT_EQ(VPGlobals::GetBodyMode(), BodyMode::Data);
}

// A desk player who has flown the headset home and climbed out in the hangar takes the mech over
// there with P, where the help bar offers it, rather than walking to Daverud at the controls: the
// fight goes on to his scene, as it does for a player who walks there.
class BoardMechDeskTest : public PlayerTest {};

// Plays the fight from its load milestone with keyboard input alone. Each wait stands for one step
// of the way home, and a step that never comes stops the test there, since the later ones depend
// on it.
TEST_F(BoardMechDeskTest, TakingTheMechOverFromTheHangarGoesOnToDaverudsScene) {
  using Phase = BoardMechBossSequence::FightPhase;
  UseFlatScreen();
  BootWith();
  ASSERT_TRUE(RunToEnd(VPLoadMilestone(VPMilestone::_270_BoardMechBattle).Execute()));
  const Ref<BoardMechBossSequence> fight = FindInScenes<BoardMechBossSequence>();
  ASSERT_TRUE(fight);
  PilotableHeadset& headset = *FindInScenes<PilotableHeadset>();
  ASSERT_TRUE(RunUntil([&] { return headset.IsPlayerInside(); }, 5.0f));
  // A short press of W sets the headset going; the docking that follows has to happen without any
  // further input.
  Input::Feed::SetKey(Key::W, true);
  RunSeconds(0.8f);
  Input::Feed::SetKey(Key::W, false);
  ASSERT_TRUE(RunUntil([&] { return headset.IsDockedOrDocking(); }, 40.0f));
  ASSERT_TRUE(RunUntil([&] { return !headset.IsPlayerInside(); }, 30.0f));
  ASSERT_TRUE(RunUntil([&] { return !Mech().flapController->IsInTransition(); }, 10.0f));
  RunSeconds(2.3f);
  ASSERT_EQ(VPGlobals::GetBodyMode(), BodyMode::Data);
  // Landing and climbing out leave the phase as it was, so the change below is due to taking the
  // mech over.
  EXPECT_EQ(fight->phase, Phase::HeadsetRescue);

  // The key is held for a frame before it is released, since a press and a release between two
  // frames would not be seen as a press.
  Input::Feed::SetKey(Key::P, true);
  RunFrames();
  Input::Feed::SetKey(Key::P, false);
  ASSERT_TRUE(RunUntil([] { return VPGlobals::GetBodyMode() == BodyMode::Mech; }, 3.0f));
  EXPECT_TRUE(RunUntil([&] { return fight->phase == Phase::Intro; }, 5.0f))
      << "Daverud's scene at the controls";
  EXPECT_TRUE(RunUntil([&] { return fight->phase == Phase::RunAndHide; }, 60.0f));
}

class BoardMechArenaTest : public GameTest {};

TEST_F(BoardMechArenaTest, TheFightsRespawnsBringTheMechBack) {
  // A point for the body alone would leave the mech behind where it was lost.
  BootToLevel("scenes/SCN_BoardMechArena");
  const Ref<BoardMechBossSequence> fight = FindInScenes<BoardMechBossSequence>();
  ASSERT_TRUE(fight);
  // An empty list would make the loop below pass without checking anything.
  ASSERT_FALSE(fight->fightRespawns.empty());
  for (const Ref<VPSpawnPoint>& point : fight->fightRespawns) {
    EXPECT_NE(point->GetConfig(), VPSpawnPoint::SpawnConfig::StandaloneDataBody)
        << point->GetSceneObject()->GetName();
  }
}

}  // namespace
}  // namespace vp
