/*
 * Plays the waltz in a gazebo built from text, from the step onto the centre to the point where
 * the sequence stops and hands the mech's abilities back. Later visits go through StartReplay,
 * which fakes one earlier visit and a checked crab door; the two tests of the first visit start
 * the sequence directly and follow Vuzi's escape and barrage. Other tests set a single WaltzBush's
 * state by hand. Results are read from the scene objects, the save record, the ability permissions
 * and the larvae invasion manager, so the gazebo's names and positions are part of what the tests
 * rely on.
 */
#include "engine/physics/rigid_body.h"
#include "engine/ui/text.h"
#include "game/chapters/topiary/crabs/crab_door_controller.h"
#include "game/chapters/topiary/garden/topiary_save_manager.h"
#include "game/chapters/topiary/hedges/hedge_chunk.h"
#include "game/chapters/topiary/vuzi/bush_puppet_controller.h"
#include "game/chapters/topiary/waltz/waltz_bush.h"
#include "game/chapters/topiary/waltz/waltz_sequence.h"
#include "game/characters/vuzi/vp_bush_npc.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/enemies/larvae/body/larvae_body.h"
#include "game/enemies/larvae/invasion/interior_larvae_brain.h"
#include "game/enemies/larvae/invasion/larvae_invasion_manager.h"
#include "game/enemies/larvae/manager/larvae_manager.h"
#include "game/mech/display/mech_ui.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/shell/time/vp_time_info.h"
#include "support/player_test.h"

namespace vp {
namespace {

using Ability = VPRestrictableAbility;
using BushState = WaltzBush::State;
using State = VPScriptedSequence::PlaybackState;

// Builds the JSON for one dancer and, beside it, a home marker at the same place, which the bush
// uses as its startTrans. Doubled braces come out of fmt as single ones, while {0} is the name and
// {1} the x position. The bush has a single chunk, so holding or switching off that one chunk is
// enough to bring it down.
std::string Bush(std::string_view name, float x) {
  return fmt::format(R"({{"name": "{0}", "position": [{1}, 0, 40], "components": {{"WaltzBush": {{
      "chunks": ["Alive/Chunk"], "aliveRoot": "Alive", "deathRoot": "Dead",
      "fireParticleRoot": "Fire", "deathFireRoot": "Dead/Fire spot", "startTrans": "../{0} home",
      "_attackingTag": "Tag"}}}},
    "children": [
      {{"name": "Alive", "children": [{{"name": "Chunk", "position": [0, 1.2, 0], "components": {{
        "RigidBody": {{"isKinematic": true}}, "BoxCollider": {{"size": [0.4, 0.4, 0.4]}},
        "VPObject": {{"useOwnMovementControls": true}}, "HedgeChunk": {{"TotalVolume": 0.1}}}}}}]}},
      {{"name": "Dead", "children": [{{"name": "Fire spot"}}],
       "components": {{"RigidBody": {{}}, "BoxCollider": {{"size": [0.5, 0.5, 0.5]}}}}}},
      {{"name": "Fire", "active": false}}, {{"name": "Tag", "active": false}}]}},
  {{"name": "{0} home", "position": [{1}, 0, 40]}})",
                     name, x);
}

// The gazebo: four dancers, two of which burn in turn, the railing round the centre, the gates.
const std::string kGazebo =
    fmt::format(R"(
  {{"name": "Hedge leaves", "components": {{"HedgeChunkComputeManager": {{
    "LeafComputeShader": "@shaders/hedge_leaves.compute", "MaxBufferSize": 100,
    "BehaviorData": [{{"MinDuration": 0.2, "MaxDuration": 0.2}}, {{"MinDuration": 1, "MaxDuration": 1}},
                     {{"MinDuration": 0.2, "MaxDuration": 0.2}}, {{"MinDuration": 0.2, "MaxDuration": 0.2}},
                     {{"MinDuration": 0.3, "MaxDuration": 0.3}}]}}}}}},
  {{"name": "Garden saves", "components": {{"TopiarySaveManager": {{}}}}}},
  {{"name": "Gates", "components": {{"WaltzGateController": {{"saveManager": "../Garden saves"}}}}}},
  {{"name": "Door", "components": {{"CrabDoorController": {{"crabPotTrigger": "../Pot trigger",
    "save": "../Garden saves"}}}}}},
  {{"name": "Pot trigger", "components": {{"TopiaryCrabCollisionTrigger": {{}}}}}},
  {{"name": "Centre", "position": [0, 0, 30], "components": {{
    "BoxCollider": {{"isTrigger": true, "size": [4, 4, 4]}}, "MechCollisionTrigger": {{}}}}}},
  {{"name": "Railing", "position": [0, 0, 30], "children": [{{"name": "Colliders", "active": false}}]}},
  {{"name": "Waltz", "components": {{"WaltzSequence": {{"_saveManager": "../Garden saves",
    "gateController": "../Gates",
    "centerTrigger": "../Centre", "crabDoor": "../Door", "railing": "../Railing",
    "railingColliderRoot": "../Railing/Colliders", "lockedDoorSequence": "../Locked door",
    "fakeBushes": ["../B1", "../B2", "../B3", "../B4"], "fireBushes": ["../B1", "../B2"],
    "postFireConversation": "@dialogue/welcome#welcome_beat",
    "bush": "../Waltz Vuzi:VPBushNPC", "exitPath": "../Escape:NPCWaypointPath",
    "secondExitPath": "../Flight:NPCWaypointPath"}}}}}},
  {{"name": "Locked door", "active": false}},
  {{"name": "Floor", "components": {{"NavSurface": {{"settings": {{"agentRadius": 0.3, "agentHeight": 1.5}}}}}},
    "children": [{{"name": "Slab", "position": [0, -0.5, 30], "scale": [30, 1, 30], "static": true,
      "layer": "ExteriorFixed", "components": {{"BoxCollider": {{}}}}}}]}},
  {{"name": "Waltz Vuzi", "active": false, "components": {{
     "VPBushNPC": {{"identity": "Vuzi", "locomotion": ".", "animator": "Pivot", "movementAgent": ".",
       "headTransform": "Pivot/Head", "puppetController": "Pivot/Puppeteer"}},
     "NavAgent": {{"areaMask": 1, "radius": 0.3, "height": 1.5, "speed": 4, "stoppingDistance": 0.3}},
     "NpcLocomotion": {{"agent": ".", "meshPivot": "Pivot", "_lookAt": "."}}, "NpcAttentionController": {{}}}},
   "children": [{{"name": "Pivot", "components": {{"Animator": {{"stateMachine": "@animation/vuzi#states"}}}}, "children": [
     {{"name": "Head", "position": [0, 1.4, 0]}},
     {{"name": "Puppeteer", "position": [0.5, 1.6, 0], "components": {{"BushPuppetController": {{"puppet": "Puppet"}}}},
      "children": [{{"name": "Puppet", "template": "@templates/tools/puppet",
        "components": {{"PuppetTool": {{"isMechOwnedTool": false, "ownerForearm": "."}}}}}}]}}]}}]}},
  {{"name": "Escape", "components": {{"NPCWaypointPath": {{"waypointPath": ["E0", "E1"]}}}}, "children": [
    {{"name": "E0", "position": [-6, 0, 26], "components": {{"NPCWaypoint": {{}}}}}},
    {{"name": "E1", "position": [-3, 0, 37], "components": {{"NPCWaypoint": {{}}}}}}]}},
  {{"name": "Flight", "components": {{"NPCWaypointPath": {{"waypointPath": ["F0"]}}}}, "children": [
    {{"name": "F0", "position": [10, 0, 42], "components": {{"NPCWaypoint": {{}}}}}}]}},
  {}, {}, {}, {})",
                Bush("B1", -3), Bush("B2", -1), Bush("B3", 1), Bush("B4", 3));

// The dancers stand at x -3, -1, 1 and 3 on z 40, the centre trigger lies at z 30 and the mech
// waits at the origin, well outside it. B1 and B2 are the two listed in fireBushes.
class WaltzTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    BootWith(kGazebo);
    // Loading is a routine and has to finish first, since Record() hands out the manager's data
    // and the sequence saves into it.
    ASSERT_TRUE(RunToEnd(Find<TopiarySaveManager>("Garden saves")->Load()));
    MechTo({0, 0, 0});
  }
  // The identity rotation faces the mech along +z, towards the dancers. The two frames afterwards
  // give triggers time to notice where it now stands.
  static void MechTo(Vec3 place) {
    Switch().TeleportMechAndBody(place, Quat::Identity(), SpawnConfig::PossessingMech);
    RunFrames(2);
  }
  static WaltzSequence& Waltz() { return *Find<WaltzSequence>("Waltz"); }
  static TopiarySceneSaveData& Record() {
    return *Find<TopiarySaveManager>("Garden saves")->GetData();
  }
  static Ref<WaltzBush> Dancer(int n) { return Find<WaltzBush>(fmt::format("B{}", n)); }
  static bool Permitted(Ability ability) {
    return VPAbilityPermission::Instance().Permitted(ability);
  }
  /// Starts a later visit and steps onto the centre, on to the dance.
  static void StartReplay() {
    // A count of 1 makes this a later visit, and the door check is the other condition a replay
    // needs. Both must be in place before TryStartSequence(true), or it refuses.
    Waltz().numTimesVisited = 1;
    Waltz().CheckedDoor();
    ASSERT_TRUE(Waltz().TryStartSequence(true));
    MechTo({0, 0, 30});
    // The lead-in before the dance is over after 3.2 s, so callers find the railing up and the
    // dancers active.
    RunSeconds(3.2f);
  }
};

TEST_F(WaltzTest, AReplayNeedsTheCrabDoorVisitedAndForce) {
  Waltz().numTimesVisited = 1;
  EXPECT_FALSE(Waltz().TryStartSequence(true)) << "the crab door was not visited";
  // The door's own event is raised here, so this also covers the sequence listening to the door,
  // which StartReplay bypasses by calling CheckedDoor() itself.
  Find<CrabDoorController>("Door")->CheckedDoor.Raise();
  EXPECT_TRUE(Waltz().HasCheckedCrabDoor());
  ASSERT_TRUE(Waltz().TryStartSequence(true));
  EXPECT_FALSE(Waltz().TryStartSequence(true)) << "not while it plays";
}

// A later visit spaces its attackers by 42 s a visit, counted from the last one that joined: the
// first joins as the dance begins, however young the game's clock is.
TEST_F(WaltzTest, AReplaySendsItsFirstAttackerAtOnceAndTheNextAfterTheVisitsGap) {
  const float gap = 3.0f * WaltzSequence::timePerBush;
  // The test means something only on a clock younger than the gap: if the last join were taken to
  // be at time zero, the first attacker would still be waiting.
  ASSERT_LT(VPTimeInfo::Now(), gap);
  StartReplay();
  EXPECT_EQ(Waltz().CountAttackingBushes(), 1);
  // The first attacker joined during StartReplay's 3.2 s wait, so the second is due between gap
  // and gap + 3.2 after the step onto the centre. The two checks fall on either side of that, at
  // gap - 0.8 and gap + 3.7.
  RunSeconds(gap - 4.0f);
  EXPECT_EQ(Waltz().CountAttackingBushes(), 1);
  RunSeconds(4.5f);
  EXPECT_EQ(Waltz().CountAttackingBushes(), 2);
}

TEST_F(WaltzTest, TheCentreRaisesTheRailingAndTheDanceKeepsTheMechFromHarm) {
  StartReplay();
  // The railing started at height 0, so it has risen by 1, and its colliders came on with it.
  EXPECT_TRUE(IsNear(Find("Railing")->GetTransform()->GetPosition(), {0, 1, 30}));
  EXPECT_TRUE(Find("Railing/Colliders")->IsActiveSelf());
  EXPECT_FALSE(Permitted(Ability::MechJump));
  EXPECT_FALSE(Permitted(Ability::ScrunchBud));
  EXPECT_FALSE(Permitted(Ability::TakeMechDamage));
  for (int n = 1; n <= 4; ++n) EXPECT_NE(Dancer(n)->GetState(), BushState::Inactive);
  EXPECT_LE(Waltz().CountAttackingBushes(), WaltzSequence::kMaxAttackers);

  // Every 8 s the next bush of the code catches fire; past the list nothing more burns.
  RunSeconds(8.2f);
  // Which of the two burns first depends on the code, so either will do.
  EXPECT_TRUE(Dancer(1)->IsOnFire() || Dancer(2)->IsOnFire());
  // This makes 24.7 s since StartReplay returned, beyond a third span of 8 s. With two bushes in
  // the list, that third turn must leave B3 unburnt.
  RunSeconds(16.5f);
  EXPECT_TRUE(Dancer(1)->IsOnFire());
  EXPECT_TRUE(Dancer(2)->IsOnFire());
  EXPECT_FALSE(Dancer(3)->IsOnFire());
}

TEST_F(WaltzTest, AVisitWithEveryBushHeldDownEndsSavesAndOpensTheGates) {
  StartReplay();
  for (int n = 1; n <= 4; ++n) {
    // A chunk that is switched off no longer stands, so a bush without another one counts as held
    // down and dies, just as it does when its chunk is grabbed.
    Find(fmt::format("B{}/Alive/Chunk", n))->SetActive(false);
  }
  ASSERT_TRUE(RunUntil([] { return Waltz().playbackState == State::NotPlaying; }, 5.0f));
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(Dancer(n)->GetState(), BushState::Dead);
  // The railing goes down over time after the sequence has stopped, so its position is read a
  // second later.
  RunSeconds(1.0f);
  EXPECT_TRUE(IsNear(Find("Railing")->GetTransform()->GetPosition(), {0, 0, 30}));
  EXPECT_FALSE(Find("Railing/Colliders")->IsActiveSelf());
  EXPECT_TRUE(Find("Locked door")->IsActiveSelf());
  // StartReplay set the count to 1, and finishing adds one. The saved record must carry the same
  // number, or the next load would forget the visit.
  EXPECT_EQ(Waltz().numTimesVisited, 2);
  EXPECT_EQ(Record().numTimesVisitedWaltz, 2);
  EXPECT_TRUE(Record().preWaltzTreeSideDone);
  EXPECT_TRUE(Record().waltzDoorsOpen);
  EXPECT_TRUE(Waltz().IsSeen());
  EXPECT_TRUE(Permitted(Ability::TakeMechDamage));
  EXPECT_TRUE(Permitted(Ability::MechJump));
  EXPECT_GT(Waltz().TimeLastFinished(), 0.0f);
}

TEST_F(WaltzTest, AnAbortLowersTheRailingPutsOutTheBushesAndGivesTheInteriorBack) {
  StartReplay();
  // Past the first 8 s turn a bush is burning, which gives the abort a fire to put out.
  RunSeconds(8.5f);
  ASSERT_TRUE(Dancer(1)->IsOnFire() || Dancer(2)->IsOnFire());
  const Ref<LarvaeInvasionManager> invasion = LarvaeManager::I()->invasionManager;
  // Switched off by hand so that the later check proves the abort turns it back on, and does not
  // merely find it untouched.
  invasion->enableDefaultReactionDg = false;
  Waltz().AbortSequence();
  RunSeconds(1.0f);
  EXPECT_TRUE(IsNear(Find("Railing")->GetTransform()->GetPosition(), {0, 0, 30}));
  EXPECT_FALSE(Find("Railing/Colliders")->IsActiveSelf());
  for (int n = 1; n <= 4; ++n) EXPECT_FALSE(Dancer(n)->IsOnFire());
  EXPECT_TRUE(invasion->enableDefaultReactionDg);
  EXPECT_TRUE(invasion->invaderSpawningEnabled);
  EXPECT_TRUE(Permitted(Ability::TakeMechDamage));
  EXPECT_TRUE(Permitted(Ability::ScrunchBud));
}

TEST_F(WaltzTest, ABushDiesOnlyWhenEveryStandingChunkIsHeldAndAResetRaisesItWhole) {
  const Ref<WaltzBush> bush = Dancer(1);
  const Ref<VPObject> chunk = Find<VPObject>("B1/Alive/Chunk");
  // The dead root and its fire spot are looked up while they still hang under B1. Once the bush
  // dies, the root leaves its parent and these paths no longer lead to it.
  const Ref<SceneObject> dead = Find("B1/Dead");
  const Ref<Transform> fireSpot = Find("B1/Dead/Fire spot")->GetTransform();
  // With its chunk free the bush stays in the state it was given. The grab below is the one thing
  // that changes before it dies.
  bush->SetState(BushState::DancingKinematic);
  RunFrames(2);
  EXPECT_EQ(bush->GetState(), BushState::DancingKinematic);
  chunk->isGrabbed = true;
  RunFrames(2);
  EXPECT_EQ(bush->GetState(), BushState::Dead);
  EXPECT_TRUE(dead->IsActiveSelf());
  EXPECT_NE(dead->GetTransform()->GetParent(), bush->GetTransform()) << "it falls on its own";
  EXPECT_FALSE(Find("B1/Alive")->IsActiveSelf());
  chunk->isGrabbed = false;

  bush->EnableFire();
  EXPECT_TRUE(fireSpot->FindChild("Fire")) << "the fire sits on the fallen bush";

  // The reset is a routine, so it must run to its end before the state is read. It has to undo all
  // that the death did: bring the bush to Inactive, put the fire out, swap the alive and dead
  // roots back, return the dead root to its parent and set the bush at its home marker.
  ASSERT_TRUE(RunToEnd(bush->PreWaltzSetup(), 3.0f));
  EXPECT_EQ(bush->GetState(), BushState::Inactive);
  EXPECT_FALSE(bush->IsOnFire());
  EXPECT_TRUE(Find("B1/Alive")->IsActiveSelf());
  EXPECT_FALSE(dead->IsActiveSelf());
  EXPECT_EQ(dead->GetTransform()->GetParent(), bush->GetTransform());
  EXPECT_TRUE(IsNear(bush->GetTransform()->GetPosition(), {-3, 0, 40}));
  // The chunk's leaves need some time after the reset before it counts as intact.
  RunSeconds(0.5f);
  EXPECT_TRUE(Find<HedgeChunk>("B1/Alive/Chunk")->IsIntact()) << "regrown";
}

// A player who sees only the screen tells the bushes that turn on the mech by the tag over them.
TEST_F(WaltzTest, ATagShowsOverABushWhileItAttacks) {
  const Ref<WaltzBush> bush = Dancer(2);
  const Ref<SceneObject> tag = Find("B2/Tag");
  ASSERT_TRUE(tag);
  // The order matters. The tag has to go when an attack ends in death and also when it ends in
  // Inactive, and it must come back for a second attack after a death.
  for (const auto [state, shown] : {std::pair{BushState::DancingKinematic, false},
                                    {BushState::AttackingPlayer, true},
                                    {BushState::Dead, false},
                                    {BushState::AttackingPlayer, true},
                                    {BushState::Inactive, false}}) {
    bush->SetState(state);
    // No frame runs between the two calls, so SetState itself has to switch the tag and cannot
    // leave that to a later update.
    EXPECT_EQ(tag->IsActiveSelf(), shown) << static_cast<int>(state);
  }
}

TEST_F(WaltzTest, AnAttackingBushSpawnsOnTheLongerIntervalOfLaterVisits) {
  const Ref<WaltzBush> bush = Dancer(2);
  bush->SetState(BushState::AttackingPlayer);
  // SetState fixes the time of the next spawn at once. It lies within the rate plus or minus the
  // variance, and 0.01 covers rounding.
  const float first = bush->GetNextTimeToAttack() - VPTimeInfo::Now();
  EXPECT_GE(first, WaltzBush::larvaeSpawnRate - WaltzBush::larvaeSpawnVarience - 0.01f);
  EXPECT_LE(first, WaltzBush::larvaeSpawnRate + WaltzBush::larvaeSpawnVarience + 0.01f);
}

// The first visit: the post-fire conversation cut short still lets Vuzi come, and the waltz lasts
// until her larvae are out of the mech.
TEST_F(WaltzTest, OnTheFirstVisitVuziEscapesFiresHerBarrageAndTheWaltzEndsWithTheLockdown) {
  const Ref<LarvaeInvasionManager> invasion = LarvaeManager::I()->invasionManager;
  // With chance spawns at zero, no random arrival can upset the exact number of invaders checked
  // after the lockdown.
  invasion->invaderSpawnChance = 0.0f;
  // The first visit needs neither force nor a checked crab door.
  ASSERT_TRUE(Waltz().TryStartSequence());
  MechTo({0, 0, 30});
  const Ref<VPBushNPC> vuzi = Find<VPBushNPC>("Waltz Vuzi");
  const Ref<BushPuppetController> puppet = Find<BushPuppetController>("Waltz Vuzi/Pivot/Puppeteer");
  RunSeconds(3.2f);
  EXPECT_FALSE(vuzi->GetSceneObject()->IsActiveSelf()) << "off until she escapes";

  // The first fire is seen and its conversation stopped before it ends. Its speakers are not here.
  ExpectError("Failed to get an NPC reference to");
  // The error is expected from before this wait, because the conversation that logs it starts as
  // soon as the fire is noticed.
  ASSERT_TRUE(RunUntil([] { return Dancer(1)->IsOnFire(); }, 10.0f));
  RunFrames(2);
  // The cockpit display, which the talk bids the player look at, shows the code's first number.
  ASSERT_TRUE(Mech().mechUI->bushCodeHelp);
  const Ref<Text> first = Find<Text>("Bush code/Bush code 1");
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->GetSceneObject()->IsActiveSelf());
  EXPECT_EQ(first->GetText(), "3");
  EXPECT_FALSE(Find("Bush code/Bush code 2")->IsActiveSelf()) << "the next bush has not burnt yet";
  const BeatInstancePtr postFire = Waltz().GetConversation();
  ASSERT_TRUE(postFire && postFire->IsActive()) << "the post-fire talk started";
  postFire->Stop();
  // The sequence needs a moment to see that the talk is over. It goes by the conversation having
  // ended, not by its last line having been spoken.
  RunSeconds(0.6f);
  EXPECT_TRUE(Waltz().HasSeenFlamingBush()) << "a stopped conversation has ended too";

  // Past the dance's 15 s she shows up 6 m behind the mech and walks round into its view.
  ASSERT_TRUE(RunUntil([&] { return vuzi->GetSceneObject()->IsActiveSelf(); }, 10.0f));
  EXPECT_TRUE(IsNear(vuzi->GetTransform()->GetPosition(), {0, 0, 24}, 0.5f));
  ASSERT_TRUE(RunUntil([&] { return puppet->GetShotsFired() > 0; }, 15.0f));
  // This is E1, the end of her escape path. The radius of 1 allows for her stopping short of the
  // waypoint.
  EXPECT_TRUE(IsNear(vuzi->GetTransform()->GetPosition(), {-3, 0, 37}, 1.0f));
  ASSERT_TRUE(RunUntil([&] { return puppet->GetShotsFired() == 12; }, 5.0f));
  EXPECT_TRUE(IsNear(puppet->GetLastShotTarget(),
                     Mech().eyeHitDetector->GetTransform()->GetPosition(), 0.5f))
      << "the last shot of the barrage aims at the eye";

  // She runs off, and the mech's interior is invaded and locked down; the waltz goes on.
  ASSERT_TRUE(RunUntil([&] { return invasion->isLockedDown; }, 10.0f));
  // The lockdown begins once the invaders exceed the threshold, so she brings exactly one more
  // than that.
  EXPECT_EQ(invasion->NumInvaderLarvae(), invasion->invaderLockdownThreshold + 1);
  EXPECT_FALSE(invasion->enableDefaultReactionDg);
  // She fired from about x -3, and her second path leads to F0 at x 10, so a positive x shows that
  // she has left along it.
  EXPECT_GT(vuzi->GetTransform()->GetPosition().x, 0.0f) << "on her way out";
  // Two more seconds show that the lockdown holds the waltz open, with the mech still kept from
  // harm, although her own part is over.
  RunSeconds(2.0f);
  EXPECT_EQ(Waltz().playbackState, State::Playing);
  EXPECT_FALSE(Permitted(Ability::TakeMechDamage));

  // Larvae are killed from the back of the list until the lockdown lifts, however many that takes.
  // Checking the count as well keeps back() off an empty list, and the two frames let a death
  // reach the manager before the next look.
  while (invasion->isLockedDown && invasion->NumInvaderLarvae() > 0) {
    invasion->GetInvaderLarvae().back()->body->Kill(false, false);
    RunFrames(2);
  }
  ASSERT_TRUE(RunUntil([] { return Waltz().playbackState == State::NotPlaying; }, 5.0f));
  // The count went from 0 to 1, the value with which StartReplay sets up a later visit.
  EXPECT_EQ(Waltz().numTimesVisited, 1);
  EXPECT_TRUE(Record().preWaltzTreeSideDone);
  EXPECT_FALSE(vuzi->GetSceneObject()->IsActiveSelf());
  EXPECT_TRUE(invasion->enableDefaultReactionDg);
  EXPECT_TRUE(invasion->invaderSpawningEnabled);
  EXPECT_TRUE(Permitted(Ability::TakeMechDamage));
  RunSeconds(1.0f);
  EXPECT_TRUE(IsNear(Find("Railing")->GetTransform()->GetPosition(), {0, 0, 30}));
}

// A player who looks away from the hologram's side of the floor: her path ends beside the mech, out
// of its view, and she walks on round to stand before its eye, and so is seen and fires.
TEST_F(WaltzTest, VuziWhosePathEndsOutOfViewWalksOnToBeSeen) {
  LarvaeManager::I()->invasionManager->invaderSpawnChance = 0.0f;
  ASSERT_TRUE(Waltz().TryStartSequence());
  MechTo({0, 0, 30});
  ExpectError("Failed to get an NPC reference to");
  const Ref<VPBushNPC> vuzi = Find<VPBushNPC>("Waltz Vuzi");
  const Ref<BushPuppetController> puppet = Find<BushPuppetController>("Waltz Vuzi/Pivot/Puppeteer");
  ASSERT_TRUE(RunUntil([] { return Dancer(1)->IsOnFire(); }, 15.0f));
  // The turn has to wait until the fire has been seen, because the sequence goes no further before
  // that.
  ASSERT_TRUE(RunUntil([] { return Waltz().HasSeenFlamingBush(); }, 20.0f));
  // The fire seen, the player turns east, away from where her path ends.
  Switch().TeleportMechAndBody({0, 0, 30}, Quat::AngleAxis(90.0f, Vec3::Up()),
                               SpawnConfig::PossessingMech);
  ASSERT_TRUE(RunUntil([&] { return vuzi->GetSceneObject()->IsActiveSelf(); }, 20.0f));
  // Being off the path is also true before she sets out, so the index is checked too: above zero,
  // it shows that she has walked some of the path and then left it.
  ASSERT_TRUE(
      RunUntil([&] { return !vuzi->isOnWaypointPath && vuzi->waypointPathIndex > 0; }, 15.0f));
  ASSERT_TRUE(RunUntil([&] { return puppet->GetShotsFired() > 0; }, 15.0f));
  // Her path ends at x -3, behind a mech that now faces +x. An x above 1 therefore means she
  // walked past that end and round to the front before firing.
  EXPECT_GT(vuzi->GetTransform()->GetPosition().x, 1.0f) << "before the mech, east of it";
}

}  // namespace
}  // namespace vp
