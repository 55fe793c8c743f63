/*
 * Drives the invasion manager directly and checks how many larvae are inside the mech, what is
 * saved about them and when a lockdown starts and ends. Spawning, killing, capturing and releasing
 * all change one count of invaders, and that count feeds the cap, the lockdown and the saved
 * number. Most tests first go through a shared boot that takes chance out of spawning, so each
 * later change comes from a call in the test.
 */
#include "game/enemies/larvae/body/larvae_body.h"
#include "game/enemies/larvae/brain/enemy_larvae_brain.h"
#include "game/enemies/larvae/capture/larvae_storage_pot.h"
#include "game/enemies/larvae/invasion/interior_larvae_brain.h"
#include "game/enemies/larvae/invasion/larvae_invasion_manager.h"
#include "game/enemies/larvae/manager/larvae_manager.h"
#include "game/shell/save/records/larvae_arena_save_data.h"
#include "game/shell/save/vp_game_data.h"
#include "support/earlier_run.h"
#include "support/game_test.h"

namespace vp {
namespace {

class LarvaeInvasionTest : public GameTest {
 protected:
  /// The mech's invasion, which never spawns by chance once one invader is in. Its lockdowns play
  /// no conversations, which would still be talking when the next starts at once.
  static LarvaeInvasionManager& BootInvasion(int maxTotal = 12) {
    BootWith();
    LarvaeInvasionManager& invasion = *LarvaeManager::I()->invasionManager;
    invasion.invaderSpawnChance = 0.0f;
    invasion.maxTotalInvaders = maxTotal;
    invasion.enableDefaultReactionDg = false;
    return invasion;
  }
};

TEST_F(LarvaeInvasionTest, TheFirstInvasionAlwaysSpawnsAndLaterOnesByChanceOrPriorityUpToTheCap) {
  LarvaeInvasionManager& invasion = BootInvasion(/*maxTotal=*/2);
  int invaded = 0;
  // Counts the invaders that really got in, not the attempts: of the first four calls below, the
  // second and fourth are refused and must not raise the event.
  invasion.onLarvaeInvades.Add(invasion,
                               [&](InteriorLarvaeBrain&, EnemyLarvaeBrain*) { ++invaded; });
  invasion.ExecuteInvasionConsequences(false, nullptr);
  EXPECT_EQ(invasion.NumInvaderLarvae(), 1);
  EXPECT_EQ(VPGameData::LARVAEARENADATA->numInvaderLarvae, 1);
  invasion.ExecuteInvasionConsequences(false, nullptr);
  EXPECT_EQ(invasion.NumInvaderLarvae(), 1) << "chance 0 with an invader in";
  invasion.ExecuteInvasionConsequences(true, nullptr);
  EXPECT_EQ(invasion.NumInvaderLarvae(), 2) << "a vacuumed larva always gets in";
  invasion.ExecuteInvasionConsequences(true, nullptr);
  EXPECT_EQ(invasion.NumInvaderLarvae(), 2) << "none at the cap";
  EXPECT_EQ(invaded, 2);

  int remaining = -1;
  // The event passes the number left after the death, so killing one of two reports 1. Starting at
  // -1 tells a missing event from a report of 0.
  invasion.onInvaderKilled.Add(invasion, [&](int left) { remaining = left; });
  invasion.GetInvaderLarvae().front()->body->Kill(false, false);
  EXPECT_EQ(remaining, 1);
  EXPECT_EQ(VPGameData::LARVAEARENADATA->numInvaderLarvae, 1);
  invasion.ExecuteInvasionConsequences(true, nullptr);
  EXPECT_EQ(invasion.NumInvaderLarvae(), 2) << "a dead invader goes back to the pool";
  invasion.KillAllInvadingLarvae();
  EXPECT_EQ(invasion.NumInvaderLarvae(), 0);
}

TEST_F(LarvaeInvasionTest, AnInvaderTakesTheArenaRecordOfTheLarvaThatGotIn) {
  LarvaeInvasionManager& invasion = BootInvasion();
  const Ref<LarvaeBody> outsider = Find<LarvaeBody>("Larvae manager/Pooled larvae/Larva 0");
  outsider->arenaStats.portraitIndex = 7;
  // Where nothing wakes, as on a flat screen: the invader has not yet taken its body from its
  // brain.
  invasion.GetTransform()->FindChild("Pooled invaders")->GetSceneObject()->SetActive(false);
  invasion.ExecuteInvasionConsequences(true, outsider);
  ASSERT_EQ(invasion.NumInvaderLarvae(), 1);
  const Ref<InteriorLarvaeBrain> invader = invasion.GetInvaderLarvae().front();
  // Reached through the base brain because the invader's own body reference may not be set while
  // its parent is inactive. Copying the record must not depend on that reference.
  EXPECT_EQ(invader->baseBrain->body->arenaStats.portraitIndex, 7);
}

TEST_F(LarvaeInvasionTest, ALockdownRefusesTheMechControlsButNotSpeechAndStartsOnce) {
  LarvaeInvasionManager& invasion = BootInvasion();
  int started = 0;
  invasion.onStartLockDown.Add(invasion, [&] { ++started; });
  EXPECT_TRUE(invasion.IsPermitted(VPRestrictableAbility::MechJump));
  invasion.SetLockedDown(true);
  // Repeating the state it is already in must do nothing, so the start event is counted once.
  invasion.SetLockedDown(true);
  EXPECT_EQ(started, 1);
  for (const VPRestrictableAbility refused :
       {VPRestrictableAbility::MechTurnPulleys, VPRestrictableAbility::MechArmLevers,
        VPRestrictableAbility::MechThrottle, VPRestrictableAbility::MechJump,
        VPRestrictableAbility::SwapPerspective, VPRestrictableAbility::ScrunchBud}) {
    EXPECT_FALSE(invasion.IsPermitted(refused));
  }
  EXPECT_TRUE(invasion.IsPermitted(VPRestrictableAbility::Speak));
  invasion.SetLockedDown(false);
  EXPECT_TRUE(invasion.IsPermitted(VPRestrictableAbility::MechJump));
  EXPECT_LT(LarvaeInvasionManager::TimeSinceLastInvasion(), 1.0f);
}

TEST_F(LarvaeInvasionTest,
       AForcedLockdownEndsWithTheKillThatLeavesTwoButNotWithCapturesUntilTheLast) {
  LarvaeInvasionManager& invasion = BootInvasion();
  invasion.invaderLockdownThreshold = 3;
  invasion.SpawnEnoughInvadersToTriggerLockdown();
  ASSERT_EQ(invasion.NumInvaderLarvae(), 4) << "one more than the threshold";
  // Where a foreground sequence could start, the scheduler starts it once it is due.
  invasion.SetLockedDown(true);
  // The count goes from 4 to 3 here and to 2 with the next kill. Being back at the threshold of 3
  // is not enough; the lockdown ends only below it.
  invasion.GetInvaderLarvae().back()->body->Kill(false, false);
  EXPECT_TRUE(invasion.isLockedDown) << "3 left";
  invasion.GetInvaderLarvae().back()->body->Kill(false, false);
  EXPECT_FALSE(invasion.isLockedDown) << "2 left";

  // Starts again with two invaders, so a direct call does not ask for the threshold. From here
  // captures lower the count instead of kills: 2 to 1 keeps the lockdown, 1 to 0 ends it.
  invasion.SetLockedDown(true);
  invasion.MarkInvaderLarvaeAsCaptured(invasion.GetInvaderLarvae().back());
  EXPECT_TRUE(invasion.isLockedDown) << "a capture down to 1 does not end it";
  EXPECT_EQ(invasion.GetCapturedArenaLarvae().size(), 1u);
  invasion.MarkInvaderLarvaeAsCaptured(invasion.GetInvaderLarvae().back());
  EXPECT_FALSE(invasion.isLockedDown) << "capturing the last does";
  EXPECT_EQ(VPGameData::LARVAEARENADATA->numInvaderLarvae, 0);
  invasion.MarkCapturedLarvaeAsInvader(invasion.GetCapturedArenaLarvae().front());
  EXPECT_EQ(invasion.NumInvaderLarvae(), 1) << "out of its pot it is an invader again";
}

TEST_F(LarvaeInvasionTest, ASavedElevenComeBackAsFiveAndStaySavedUntilTheNextChange) {
  PlayEarlierRun([] {
    BootWith();
    // Leaves 11 in the save of the earlier run, which the boot below then reads.
    VPGameData::LARVAEARENADATA->UpdateInvaderLarvaeCount(11);
  });
  LarvaeInvasionManager& invasion = BootInvasion();
  EXPECT_EQ(invasion.NumInvaderLarvae(), 5) << "three short of a lockdown";
  // Bringing back fewer larvae than were saved must not write the smaller number; otherwise merely
  // loading would shrink the invasion.
  EXPECT_EQ(VPGameData::LARVAEARENADATA->numInvaderLarvae, 11);
  RunSeconds(1.0f);
  EXPECT_EQ(VPGameData::LARVAEARENADATA->numInvaderLarvae, 11);
  invasion.GetInvaderLarvae().back()->body->Kill(false, false);
  // The first real change saves the living count, 5 - 1 = 4, and not 11 - 1 = 10.
  EXPECT_EQ(VPGameData::LARVAEARENADATA->numInvaderLarvae, 4);
}

TEST_F(LarvaeInvasionTest, LockdownsWithoutEndBeatsOrAHunkerSpotForEachRoommateStillComeAndGo) {
  LarvaeInvasionManager& invasion = BootInvasion();
  // The shared boot turned the conversations off; they are needed here because the test is about
  // lockdowns that have a beginning beat but no ending one.
  invasion.enableDefaultReactionDg = true;
  ASSERT_FALSE(invasion.cbs_LockdownBegin.empty());
  invasion.cbs_LockdownEnd.clear();
  // A single spot is left, so code that hands spots out by roommate index must cope with running
  // past the end of the list.
  invasion.roommateLockdownHunkerSpots.resize(1);
  invasion.bcs_commentOnGrabbedLarvae.clear();
  int ended = 0;
  invasion.onEndLockDown.Add(invasion, [&] { ++ended; });
  // The second round shows whether the first left anything running or half ended that would keep a
  // new lockdown from starting or finishing.
  for (int round = 0; round < 2; ++round) {
    invasion.SetLockedDown(true);
    RunSeconds(1.0f);
    invasion.SetLockedDown(false);
    RunSeconds(0.5f);
  }
  EXPECT_EQ(ended, 2);
  EXPECT_FALSE(invasion.isLockedDown);
}

TEST_F(LarvaeInvasionTest, ASavedLarvaWithNoPooledLarvaLeftLeavesItsPotAsItWas) {
  BootWith(R"({"name": "Pot", "position": [40, 1, 0], "components": {"LarvaeStoragePot": {
      "potCenter": "."}}})");
  LarvaeInvasionManager& invasion = *LarvaeManager::I()->invasionManager;
  // Lifts the cap far above the pool, so that the loop below ends because no pooled larva is left
  // and not because the cap is reached.
  invasion.maxTotalInvaders = 1000;
  while (invasion.SpawnInvaderLarvae(false)) {
  }
  const Ref<LarvaeStoragePot> pot = Find<LarvaeStoragePot>("Pot");
  LarvaeArenaStats saved;
  saved.portraitIndex = 2;
  invasion.SpawnSavedLarvaeInPot(pot, saved);
  // The failed restore must leave nothing behind: no larva in the pot, no entry among the captured
  // ones, and one logged message.
  EXPECT_FALSE(pot->GetAttachedLarvae());
  EXPECT_TRUE(invasion.GetCapturedArenaLarvae().empty());
  EXPECT_EQ(CountLogged("no interior larva left"), 1);

  // One larva freed again: the next pot is restored.
  invasion.GetInvaderLarvae().back()->body->Kill(false, false);
  invasion.SpawnSavedLarvaeInPot(pot, saved);
  ASSERT_TRUE(pot->GetAttachedLarvae());
  EXPECT_EQ(pot->GetAttachedLarvae()->arenaStats.portraitIndex, 2);
}

}  // namespace
}  // namespace vp
