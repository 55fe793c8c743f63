/*
 * Plays the spa's gym boss fight from the first hit to the upload that follows it, along with the
 * punching gloves, the glove wall and the talk afterwards. Apart from one test that boots the real
 * level, the tests share a small scene and find its objects by name, so renaming an object there
 * breaks the lookups. A test boots the gym, restores the save, then either calls the brain's
 * methods directly or starts a scripted sequence, and steps the game by frames or seconds before
 * it checks. Health, leaves, playback state and the saved checkpoint are the state they watch.
 */
#include "engine/physics/rigid_body.h"
#include "game/chapters/spa/gym/boxing_gloves.h"
#include "game/chapters/spa/gym/rezovudov_boxing_brain.h"
#include "game/chapters/spa/gym/rezovudov_fight_sequence.h"
#include "game/chapters/spa/gym/rezovudov_leaves.h"
#include "game/chapters/spa/gym/rezovudov_upload_sequence.h"
#include "game/chapters/spa/hub/spa_level_controller.h"
#include "game/chapters/spa/hub/spa_save_manager.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/npc/body/vp_npc.h"
#include "game/objects/hands/mind_hand_tool.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/milestones/milestone_actions.h"
#include "game/shell/save/game_data_manager.h"
#include "game/shell/save/vp_game_data.h"
#include "game/story/tasks/task_system.h"
#include "game/tools/plug_gun/plug_gun.h"
#include "game/tools/shop_vac/shop_vac_tool.h"
#include "game/vehicles/headset/entry/roro_flap_controller.h"
#include "game/vehicles/headset/flight/pilotable_headset.h"
#include "game/vehicles/headset/hazards/pilotable_headset_manager.h"
#include "support/player_test.h"

namespace vp {
namespace {

using Action = RezovudovBoxingBrain::RezovudovAction;
using BrainState = RezovudovBoxingBrain::State;
using Impact = ObjectTrigger::ImpactType;
using Sequence = SpaLevelController::Sequence;
using State = VPScriptedSequence::PlaybackState;

// The gym, with its fight and upload, far ahead of the player, the spa's hub and something to
// throw.
constexpr char kGym[] = R"(
  {"name": "Gym room", "template": "@templates/spa/gym", "position": [0, 0, 20]},
  {"name": "Spa saves", "components": {"SpaSaveManager": {}}},
  {"name": "Spa hub", "components": {"SpaLevelController": {"saveManager": "../Spa saves"}}},
  {"name": "Spa Daverud", "template": "@templates/npc/daverud", "position": [-6, 0, 4]},
  {"name": "Crate", "template": "@templates/objects/ball", "position": [0.5, 1, 1]},
  {"name": "Glove wall", "components": {"BoxingGloveWall": {"WallOfPlugGuns": [
    "../Gym room/Boxing Rezovudov/Scale/Body/Left glove", null]}}})";

// The helpers keep no state of their own. They look their objects up again in whatever scene is
// booted, so they can be called only after a boot, and one object name serves for several
// component types.
class SpaGymTest : public PlayerTest {
 protected:
  /// On foot at the origin, or inside the mech there.
  static void BootGym(bool inMech = false) {
    // TeleportMechAndBody puts mech and player at the origin together, and the 0.3 s lets them
    // settle before the save is restored. The on-foot boot needs no such step.
    if (inMech) {
      BootWith(kGym);
      Switch().TeleportMechAndBody(Vec3::Zero(), Quat::Identity(), SpawnConfig::DataBodyInMech);
      RunSeconds(0.3f);
    } else {
      BootOnFoot(kGym);
    }
    // Load is run to its end before anything reads the checkpoint. A failed ASSERT leaves only
    // this helper; the test that called it goes on.
    ASSERT_TRUE(RunToEnd(Find<SpaSaveManager>("Spa saves")->Load()));
    // His barks speak as Rezovudov, as the fight registers him.
    VPDirectory::Register(NpcIdentity::Diravadi, Find<VPNpc>("Boxing Rezovudov"));
    RunFrames(2);
  }
  static RezovudovBoxingBrain& Rezovudov() {
    return *Find<RezovudovBoxingBrain>("Boxing Rezovudov");
  }
  static RezovudovLeafController& Leaves() {
    return *Find<RezovudovLeafController>("Boxing Rezovudov");
  }
  static Ref<MindHandTool> Hand() { return Player().AllDataHands.at(0).As<MindHandTool>(); }
  /// The crate, just held and let go, strikes him.
  static void Strike(Impact impact = Impact::Thrown) {
    // Goes through a real grab and drop because a hit counts only for an object let go a short
    // while ago. Both grips are pressed, so it does not matter which side the first hand is on.
    // The whole strike takes three frames, which matters where a test counts on the invincibility
    // time.
    VPObject& crate = *Find<VPObject>("Crate");
    Device().SetGrip(Side::Left, 1.0f);
    Device().SetGrip(Side::Right, 1.0f);
    Hand()->Grab(crate);
    RunFrames(2);
    Device().SetGrip(Side::Left, 0.0f);
    Device().SetGrip(Side::Right, 0.0f);
    Hand()->Drop();
    RunFrames(1);
    // Moves the crate beside him, 0.4 to the side and 1.6 up, then reports the hit by hand instead
    // of waiting for a collision, so the strike comes on a known frame with the impact type the
    // test chose.
    crate.GetTransform()->SetPosition(Rezovudov().GetTransform()->GetPosition() +
                                      Vec3(0.4f, 1.6f, 0));
    Rezovudov().RegisterHit(crate, impact);
  }
};

// Follows his health down from 10: a Given touch leaves 10, a throw makes it 9, a second throw at
// once leaves 9, and a Hit after a pause makes it 8. The order matters, since later checks build
// on the health and the loose leaf left by the earlier ones.
TEST_F(SpaGymTest, AThrownObjectCostsHealthAndOneLeafPerHideAndABlockRegrowsThem) {
  BootGym();
  Rezovudov().Initialize();
  ASSERT_EQ(Leaves().allBodyLeaves.size(), 9u);
  EXPECT_FLOAT_EQ(Leaves().GetRemainingLeafPercentage(), 1.0f);
  int lastWords = 0;
  // Counts how often beforeDead fires. It is read once, after the drop to 8, so it shows a single
  // firing over all the strikes up to then.
  Rezovudov().beforeDead.Add(ListenerOwner::Forever(), [&] { ++lastWords; });

  Strike(Impact::Given);
  EXPECT_EQ(Rezovudov().health, 10) << "a gentle touch does nothing";
  Strike();
  EXPECT_EQ(Rezovudov().health, 9);
  EXPECT_EQ(Leaves().freeLeaves.size(), 1u) << "the nearest outer leaf";
  EXPECT_TRUE(Rezovudov().isHit()) << "and a stun waits in the queue";
  Strike();
  EXPECT_EQ(Rezovudov().health, 9) << "inside the invincibility time";

  // Longer than his invincibility time, so the next strike counts where the one just before it did
  // not.
  RunSeconds(0.6f);
  Strike(Impact::Hit);
  EXPECT_EQ(Rezovudov().health, 8);
  EXPECT_EQ(lastWords, 1) << "at exactly 8";
  EXPECT_EQ(Leaves().freeLeaves.size(), 1u) << "one leaf per hide";

  // Dropped long ago, or lying on the floor's layer: nothing.
  RunSeconds(2.0f);
  // Calls RegisterHit directly, because Strike would grab and drop the crate again and so make it
  // freshly thrown. Here the last release is more than two seconds old, and health stays at 8.
  VPObject& crate = *Find<VPObject>("Crate");
  Rezovudov().RegisterHit(crate, Impact::Thrown);
  EXPECT_EQ(Rezovudov().health, 8);

  // The strikes left a stun waiting. ExecuteAction plays a queued reaction before the action it is
  // given, so without this line he would be stunned instead of blocking.
  Rezovudov().actionQueued = false;
  // AddThread runs the coroutine at once up to its first wait, which is why invincible can be
  // checked on the next line with no frame in between.
  const RoutineHandle block = GlobalCoroutineContainer::AddThread(
      Rezovudov().ExecuteAction(Action::block), Find<RezovudovBoxingBrain>("Boxing Rezovudov"));
  EXPECT_TRUE(Rezovudov().invincible);
  RunSeconds(1.1f);
  EXPECT_TRUE(Leaves().freeLeaves.empty()) << "back on him within a second";
  EXPECT_EQ(Leaves().allBodyLeaves.size(), 9u);
  ASSERT_TRUE(RunToEnd(block, 5.0f));
  EXPECT_FALSE(Rezovudov().invincible);

  // Beaten: his inner leaves become vacuumable.
  const Ref<VPObject> inner = Leaves().innerLeaves.front()->GetBaseObjSafe();
  EXPECT_FALSE(inner->IsEnabled());
  // One health left makes the next strike the last one, and the pause keeps that strike clear of
  // any invincibility time.
  Rezovudov().health = 1;
  RunSeconds(0.6f);
  Strike();
  EXPECT_FALSE(Rezovudov().alive);
  EXPECT_TRUE(inner->IsEnabled());
}

// Covers the two ends of the leaf search: a point equally far from two leaves, and a search with
// no outer leaf left to find.
TEST_F(SpaGymTest, WithAllOuterLeavesOffAHitStillCountsAndTheNearestTieGoesToTheFirst) {
  BootGym();
  Rezovudov().Initialize();
  RezovudovLeafController& leaves = Leaves();
  // The midpoint of leaves 0 and 1 is as far from one as from the other, so the result depends on
  // list order alone and the earlier leaf must win.
  const Vec3 between = (leaves.outerLeaves[0]->GetTransform()->GetPosition() +
                        leaves.outerLeaves[1]->GetTransform()->GetPosition()) /
                       2.0f;
  EXPECT_EQ(leaves.DropClosestLeafToPoint(between), leaves.outerLeaves[0]);
  // With the leaf dropped above, these five make six. That brings the remaining share to 0, and a
  // seventh call has nothing to drop and returns null.
  for (int k = 1; k < 6; ++k) leaves.DropClosestLeafToPoint(Vec3::Zero());
  EXPECT_FLOAT_EQ(leaves.GetRemainingLeafPercentage(), 0.0f);
  EXPECT_EQ(leaves.DropClosestLeafToPoint(Vec3::Zero()), nullptr);
  // With no leaf left to lose, the strike must still take health from 10 to 9.
  Strike();
  EXPECT_EQ(Rezovudov().health, 9);
}

TEST_F(SpaGymTest, HeHopsToSpotZeroWhenNoSpotQualifies) {
  BootGym();
  Rezovudov().Initialize();
  // Starts from a spot other than 0, so that ending at 0 proves he chose it and did not just keep
  // his old target.
  Rezovudov().curMoveTarget = 3;
  // The mech faces the gym: every spot has f.v below the starting best.
  const RoutineHandle move =
      GlobalCoroutineContainer::AddThread(Rezovudov().ExecuteAction(Action::moveRandom),
                                          Find<RezovudovBoxingBrain>("Boxing Rezovudov"));
  ASSERT_TRUE(RunToEnd(move, 5.0f));
  EXPECT_EQ(Rezovudov().curMoveTarget, 0);
  EXPECT_TRUE(IsNear(Rezovudov().GetTransform()->GetPosition(),
                     Find<Transform>("Spot 0")->GetPosition(), 0.05f));
}

// Walks the fight through its gates in order: sparring, the player entering, the doors opening,
// him noticing, and then the bout itself. Each wait has its own time limit, so a stall shows up at
// the gate where it happens.
TEST_F(SpaGymTest, TheFightSparsUntilTheMechWalksInAndItsDefeatStartsTheUpload) {
  BootGym();
  RezovudovFightSequence& fight = *Find<RezovudovFightSequence>("Fight");
  ASSERT_TRUE(fight.TryStartSequence());
  RunSeconds(2.0f);
  EXPECT_TRUE(fight.GetSparringRoutine().IsActive()) << "sparring with the bag";
  // Entering is not enough by itself. A second later he still has not seen the player, and only
  // after OpenDoors does the sequence move on to that point.
  fight.EnterRoom();
  RunSeconds(1.0f);
  EXPECT_FALSE(fight.RezovudovSeesPlayer()) << "the doors open first";
  fight.OpenDoors();
  ASSERT_TRUE(RunUntil([&] { return fight.RezovudovSeesPlayer(); }, 5.0f)) << "after Daverud";
  ASSERT_TRUE(RunUntil([&] { return !fight.GetSparringRoutine().IsActive(); }, 6.0f));

  // Beaten mid-fight: the checkpoint moves to the upload, which starts.
  ASSERT_TRUE(RunUntil([] { return Rezovudov().state == BrainState::hiding; }, 20.0f));
  // All three fields are set so that one strike is sure to beat him: health so that it is the
  // last, and both the timer and the flag because the bout may have left him invincible at this
  // moment.
  Rezovudov().health = 1;
  Rezovudov().invincibilityTimer = 0.0f;
  Rezovudov().invincible = false;
  Strike();
  EXPECT_FALSE(Rezovudov().alive);
  // He stops being alive on the strike itself, but the sequence still has its ending to play, so
  // success is waited for.
  ASSERT_TRUE(RunUntil([&] { return fight.playbackState == State::FinishedSuccess; }, 20.0f));
  EXPECT_EQ(Rezovudov().state, BrainState::defeated);
  EXPECT_EQ(SpaLevelController::i->CurrentSaveDataSequence(), Sequence::upload);
  RezovudovUploadSequence& upload = *Find<RezovudovUploadSequence>("Upload");
  // The upload is not started by the test. The finished fight sets it off, and two frames are
  // allowed for that.
  RunFrames(2);
  EXPECT_EQ(upload.playbackState, State::Playing);
  EXPECT_TRUE(Find("Headset strike")->IsActiveSelf());
  EXPECT_TRUE(VPGameData::ABILITIES->HasPilotableHeadset());

  // Reports the headset's strike directly, so that only the step from strike to milestone is
  // checked here. Flying the headset into him has a test of its own.
  upload.HeadsetHitRezovudov();
  EXPECT_TRUE(Find<LoadMilestoneAction>("To the upload")->IsTriggered()) << "on to the song";
}

// The counterpart of the fight played to its end: after a second of play and an abort, the
// checkpoint must not have moved on to the upload.
TEST_F(SpaGymTest, AnAbortedFightKeepsTheCheckpoint) {
  BootGym();
  RezovudovFightSequence& fight = *Find<RezovudovFightSequence>("Fight");
  ASSERT_TRUE(fight.TryStartSequence());
  RunSeconds(1.0f);
  fight.AbortSequence();
  RunFrames(2);
  EXPECT_NE(SpaLevelController::i->CurrentSaveDataSequence(), Sequence::upload);
}

TEST_F(SpaGymTest, TheGloveWallSkipsAMissingGloveAndTheBagDropsOnce) {
  BootGym();
  // This wall is made in code with no gloves given, unlike the scene's wall, which lists one glove
  // and a gap. Activating it logs one message and leaves it inactive.
  const Ref<SceneObject> wall = SceneObject::Create("Empty wall");
  const Ref<BoxingGloveWall> gloves = wall->AddComponent<BoxingGloveWall>();
  gloves->ActivateWall();
  EXPECT_EQ(CountLogged("the glove wall has no gloves"), 1);
  EXPECT_FALSE(gloves->IsWallActive());

  PunchingBag& bag = *Find<PunchingBag>("Bag");
  bag.OnVacuumIn(*Mech().vacuumTool);
  EXPECT_FALSE(bag.hanging);
  RunFrames(2);
  // The second pull comes after the bag has already fallen and must change nothing.
  bag.OnVacuumIn(*Mech().vacuumTool);
  EXPECT_FALSE(bag.hanging);
}

TEST_F(SpaGymTest, TheGlovesAimAtTheMechByDefaultAndTheWallPunchesEveryFewSeconds) {
  BootGym();
  BoxingEnemy& puncher = *Find<BoxingEnemy>("Boxing Rezovudov");
  // A null target is a valid request: the glove owner falls back to the root of the mech's
  // interior.
  puncher.SetTarget(nullptr);
  EXPECT_EQ(puncher.punchTarget, Mech().interiorRoot->GetSceneObject());

  PlugGun& right = *puncher.rightGlove;
  puncher.SetTarget(Find("Spot 5"));
  RoutineHandle punch = GlobalCoroutineContainer::AddThread(puncher.PunchTarget(puncher.rightGlove),
                                                            Find<BoxingEnemy>("Boxing Rezovudov"));
  EXPECT_EQ(right.GetPlugState(), PlugGun::PlugState::Fired);
  // A punch lasts half a second, so at 0.3 s its coroutine is still running and the glove is still
  // out.
  RunSeconds(0.3f);
  EXPECT_TRUE(punch.IsActive()) << "half a second";
  // Asks for a second punch while the right glove is out. The request must not hang: nothing is
  // fired, yet its coroutine still ends within a second.
  punch = GlobalCoroutineContainer::AddThread(puncher.PunchTarget(puncher.rightGlove),
                                              Find<BoxingEnemy>("Boxing Rezovudov"));
  EXPECT_NE(right.GetPlugState(), PlugGun::PlugState::Resting) << "a glove still out fires nothing";
  ASSERT_TRUE(RunToEnd(punch, 1.0f));

  // A wall of the left glove and a missing one: the left fires, the gap is logged and skipped.
  RunSeconds(3.0f);
  // The wall's first glove has to be at rest beforehand, because a glove that is still out cannot
  // be fired.
  ASSERT_EQ(puncher.leftGlove->GetPlugState(), PlugGun::PlugState::Resting);
  BoxingGloveWall& gloves = *Find<BoxingGloveWall>("Glove wall");
  gloves.ActivateWall();
  EXPECT_EQ(puncher.leftGlove->GetPlugState(), PlugGun::PlugState::Fired);
  const float fired = Time::Now();
  // Glove 0 fires on activation, and the wall reaches the gap at index 1 after its 3 to 5 s pause.
  // The limits of 2.9 and 5.5 s leave a little room for frame timing on either side.
  ASSERT_TRUE(RunUntil([&] { return CountLogged("WallOfPlugGuns has no glove 1") == 1; }, 5.5f));
  EXPECT_GE(Time::Now() - fired, 2.9f) << "3 to 5 s apart";
  gloves.DisableWall();
}

// The grate is gone within two frames while the talk is still playing, so the way on does not wait
// for the talk to end. Once finished, the sequence refuses to be played again.
TEST_F(SpaGymTest, AfterTheFightTheGrateDropsAndTheRoommatesTalk) {
  BootGym();
  RezovudovAfterFightSequence& after = *Find<RezovudovAfterFightSequence>("After the fight");
  ASSERT_TRUE(after.TryStartSequence());
  RunFrames(2);
  EXPECT_FALSE(Find("Drop-down grate")->IsActiveSelf());
  EXPECT_EQ(after.playbackState, State::Playing) << "while they talk";
  ASSERT_TRUE(RunUntil([&] { return after.playbackState == State::FinishedSuccess; }, 10.0f));
  EXPECT_FALSE(after.ArePrerequisitesMet()) << "once only";
}

TEST_F(SpaGymTest, TheFlapComesDownForThePlayerOnceTheLeverRemindersRunOut) {
  BootGym(true);
  const Ref<PilotableHeadset> headset = PilotableHeadsetManager::PilotableHeadset();
  ASSERT_TRUE(headset);
  RoroFlapController& flap = *Mech().flapController;
  ASSERT_FALSE(flap.IsDown());
  // Puts the player aboard the headset and reports the elevator ride before the upload starts, so
  // the run can get as far as the lever reminders.
  headset->AddPassenger(VPGlobals::GetPlayerRoot()->GetParent(), true);
  RezovudovUploadSequence& upload = *Find<RezovudovUploadSequence>("Upload");
  upload.PlayerWentDownElevator();
  ASSERT_TRUE(upload.TryStartSequence());
  EXPECT_EQ(Rezovudov().state, BrainState::defeated) << "beaten when the upload starts";
  // The flap is locked to its switches first and comes down afterwards, so the two are waited for
  // in that order.
  ASSERT_TRUE(RunUntil([&] { return flap.LockedToSwitches; }, 40.0f)) << "after every reminder";
  ASSERT_TRUE(RunUntil([&] { return flap.IsDown(); }, 10.0f));
  EXPECT_EQ(upload.playbackState, State::Playing) << "on to the key";
  // Aborting while the flap is still locked checks that the clean-up runs on this path too;
  // otherwise the lock would outlast the sequence.
  upload.AbortSequence();
  RunFrames(2);
  EXPECT_FALSE(flap.LockedToSwitches) << "let go at the clean-up";
}

TEST_F(SpaGymTest, TheWarehouseAtTheUploadCheckpointShowsRezovudovBeatenAndStartsTheUpload) {
  BootToLevel("scenes/SCN_Spa");
  // Writes the checkpoint into the active save and only then loads it, so the level is set up from
  // the changed save: the boss trigger goes off and the upload trigger comes on.
  const auto stored = SpaSaveData::Restore(*GameDataManager::ActiveSave);
  stored->activeSequence = Sequence::upload;
  stored->MarkDirty(*GameDataManager::ActiveSave);
  ASSERT_TRUE(RunToEnd(Find<SpaSaveManager>("Spa saves")->Load()));
  EXPECT_FALSE(Find("Boss trigger")->IsActiveSelf());
  ASSERT_TRUE(Find("Upload trigger")->IsActiveSelf());
  // Moving the mech here is the only prompt. The upload is not started by hand, so this also
  // proves that the trigger stands where the mech arrives.
  Switch().TeleportMechAndBody({0, 0, 712}, Quat::Identity(), SpawnConfig::DataBodyInMech);
  RezovudovUploadSequence& upload = *Find<RezovudovUploadSequence>("Upload");
  ASSERT_TRUE(RunUntil([&] { return upload.playbackState == State::Playing; }, 3.0f));
  EXPECT_EQ(Rezovudov().state, BrainState::defeated);
  EXPECT_TRUE(Find("Headset strike")->IsActiveSelf());
}

TEST_F(SpaGymTest, TheHeadsetFlownIntoHimWhereHeLiesLoadsTheUploadAndTheMechDoesNot) {
  BootGym(true);
  RezovudovUploadSequence& upload = *Find<RezovudovUploadSequence>("Upload");
  ASSERT_TRUE(upload.TryStartSequence());
  RunSeconds(0.5f);
  ASSERT_TRUE(Find("Headset strike")->IsActiveSelf());
  // He lies where the fight left him, off the spot where it began.
  Rezovudov().GetTransform()->SetPosition(Find<Transform>("Spot 4")->GetPosition());
  RunFrames(2);
  // Read only after he has been moved and two frames have run, so the position used below is the
  // one the strike has with him lying at Spot 4.
  const Vec3 strike = Find<Transform>("Headset strike")->GetPosition();
  const LoadMilestoneAction& load = *Find<LoadMilestoneAction>("To the upload");
  // The mech goes first, since the milestone must still be untriggered when the headset's turn
  // comes. Once set off, it could not show which of the two did it.
  Switch().TeleportMechAndBody(strike + Vec3(0, -3, -3), Quat::Identity(),
                               SpawnConfig::DataBodyInMech);
  RunSeconds(0.5f);
  EXPECT_FALSE(load.IsTriggered()) << "the mech, with the headset docked in its head";

  PilotableHeadset& headset = *PilotableHeadsetManager::PilotableHeadset();
  headset.TurnOn();
  // One unit short of the strike, with the headset undocked and switched on, so three frames are
  // enough to set off the load.
  headset.TeleportToPos(strike + Vec3(0, 0, -1), Quat::Identity(), true);
  RunFrames(3);
  EXPECT_TRUE(load.IsTriggered()) << "on to the song";
}

TEST_F(SpaGymTest, AQueuedHitStunsHimFirstAndALeafComingOffEndsTheStunEarly) {
  BootGym();
  Rezovudov().Initialize();
  Strike();
  ASSERT_TRUE(Rezovudov().isHit());
  const Ref<SceneObject> stars = Find("Stars");
  // He is told to dodge, but the reaction queued by the strike takes over at once, so his state is
  // already stunned when AddThread returns.
  const RoutineHandle action = GlobalCoroutineContainer::AddThread(
      Rezovudov().ExecuteAction(Action::dodge), Find<RezovudovBoxingBrain>("Boxing Rezovudov"));
  EXPECT_EQ(Rezovudov().state, BrainState::stunned) << "the queued reaction comes first";
  ASSERT_TRUE(RunUntil([&] { return stars->IsActiveSelf(); }, 2.0f));
  RunSeconds(0.5f);
  // A leaf lost during the stun cuts it short to 0.3 s from that moment. The stars still show 0.25
  // s later and are gone at 0.35 s.
  Leaves().DropClosestLeafToPoint(Vec3::Zero());
  RunSeconds(0.25f);
  EXPECT_TRUE(stars->IsActiveSelf());
  RunSeconds(0.1f);
  EXPECT_FALSE(stars->IsActiveSelf()) << "0.3 s after the leaf, not after the full stun";
  // The timer counts down from stunCooldown. The stun ended about 0.05 s before this check, so a
  // cooldown begun at that moment is still within 0.2 s of its full value.
  EXPECT_GT(Rezovudov().stunTimer, Rezovudov().stunCooldown - 0.2f) << "the cooldown starts";
  action.Stop();
}

}  // namespace
}  // namespace vp
