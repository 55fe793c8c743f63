/*
 * Plays the larva contest in booted levels. A typical test stores an entrant's ranks in the save
 * data and starts the admittance sequence, which sets the contest going; it then waits for the
 * contest to succeed or abort and reads the save record, the ability permissions and the signs.
 * Top ranks win and the lowest lose, which lets a test choose the outcome. Some tests call the
 * contest directly to see it refuse, or hand reports to a running round to see who scores.
 */
#include "engine/scene/prelude.h"
#include "game/chapters/redlight/arena/arena_admittance_sequence.h"
#include "game/chapters/redlight/compound/rld_zodida_compound_controller.h"
#include "game/chapters/redlight/plaza_destroyed_save_manager.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/enemies/larvae/arena/contest_larvae_brain.h"
#include "game/enemies/larvae/arena/larvae_arena_controller.h"
#include "game/enemies/larvae/arena/larvae_arena_metadata.h"
#include "game/enemies/larvae/arena/rounds/larvae_arena_closing_ceremony.h"
#include "game/enemies/larvae/arena/rounds/larvae_arena_discipline_minigame.h"
#include "game/enemies/larvae/arena/rounds/larvae_arena_frenzy_minigame.h"
#include "game/enemies/larvae/arena/rounds/larvae_arena_single_combat_minigame.h"
#include "game/enemies/larvae/body/larvae_body.h"
#include "game/enemies/larvae/manager/larvae_manager.h"
#include "game/mech/body_mode.h"
#include "game/npc/body/vp_npc.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/shell/save/records/larvae_arena_save_data.h"
#include "game/shell/save/records/plaza_save_data.h"
#include "game/shell/save/vp_game_data.h"
#include "support/game_test.h"

namespace vp {
namespace {

using Rank = LarvaeArenaStats::Rank;
using State = VPScriptedSequence::PlaybackState;
using Progress = RLDArenaAdmittanceSaveData::SaveableProgressState;

class ArenaContestTest : public GameTest {
 protected:
  static constexpr std::string_view kArena = "scenes/SCN_LarvaeArena";

  /// The capture device's own pot holds a larva of these ranks.
  static void StoreEntrant(Rank eatSpeed, Rank agility, Rank discipline) {
    auto stats =
        std::make_shared<LarvaeArenaStats>(LarvaeManager::I()->arenaMetadata->GenerateStats());
    stats->eatSpeed = eatSpeed;
    stats->agility = agility;
    stats->discipline = discipline;
    VPGameData::LARVAEARENADATA->storedLarvaeData[0] = stats;
  }
  static Ref<LarvaeArenaController> Contest() { return Find<LarvaeArenaController>("Contest"); }
  static Ref<ArenaAdmittanceSequence> Admittance() {
    return Find<ArenaAdmittanceSequence>("Admittance");
  }
  /// A contest of top-ranked entrants begun with a charmed companion beside the ring, not in it.
  static Ref<LarvaeBody> StartWithACompanionOutsideTheContest() {
    BootToLevel(kArena);
    StoreEntrant(Rank::S, Rank::S, Rank::S);
    LoadObjects(
        R"({"name": "Companion", "template": "@templates/enemies/larva", "position": [0, 1, 30]})");
    const Ref<LarvaeBody> companion = Find<LarvaeBody>("Companion");
    // The entrant must be stored by now. On return the contest may not be playing yet, so callers
    // wait for the round they need.
    Admittance()->StartArenaContest();
    return companion;
  }
  static std::shared_ptr<PlazaDestroyedSaveData> Record() {
    return Find<PlazaDestroyedSaveManager>("Arena saves")->GetData();
  }
  /// Until the contest has ended one way or the other.
  static bool RunContest(float timeout = 400.0f) {
    // Returns false only when the time runs out; a lost contest gives true as well, so callers
    // check playbackState for the outcome. A state left from an earlier contest would end the wait
    // at once, so before a repeat, wait until the contest plays again.
    return RunUntil(
        [] {
          const State state = Contest()->playbackState;
          return state == State::FinishedSuccess || state == State::Aborted;
        },
        timeout);
  }
};

TEST_F(ArenaContestTest, AChampionWinsEveryRoundBurnsAtTheCeremonyAndIsAdmittedToTucson) {
  BootToLevel(kArena);
  StoreEntrant(Rank::S, Rank::S, Rank::S);
  Admittance()->StartArenaContest();
  ASSERT_TRUE(RunUntil([] { return Contest()->IsPlayingOrPaused(); }, 10.0f));
  // Still false once the contest plays and true at its end, so the speech is heard in between.
  EXPECT_FALSE(Record()->ArenaAdmittanceSaveData->hasHeardZodidaSpeech);
  EXPECT_FALSE(Find("Arena signs")->IsActiveSelf());
  const VPAbilityPermission& permissions = VPAbilityPermission::Instance();
  for (const VPRestrictableAbility refused :
       {VPRestrictableAbility::ChangeToolLeft, VPRestrictableAbility::ChangeToolRight,
        VPRestrictableAbility::MechTurnPulleys, VPRestrictableAbility::MechThrottle,
        VPRestrictableAbility::MechJump}) {
    EXPECT_FALSE(permissions.Permitted(refused)) << static_cast<int>(refused);
  }
  // In from the data body, never out of the mech.
  EXPECT_EQ(permissions.Permitted(VPRestrictableAbility::SwapPerspective),
            VPGlobals::GetBodyMode() == BodyMode::Data);
  EXPECT_TRUE(permissions.Permitted(VPRestrictableAbility::PuppetTool));
  ASSERT_TRUE(RunContest());
  EXPECT_EQ(Contest()->playbackState, State::FinishedSuccess);
  EXPECT_EQ(Record()->ArenaAdmittanceSaveData->savedProgress, Progress::AdmittedToTucson);
  EXPECT_TRUE(Record()->ArenaAdmittanceSaveData->hasHeardZodidaSpeech);
  // Defeated does not mean lost: the winner ends the ceremony defeated too, so success is told by
  // playbackState and the loss count.
  const Ref<ContestLarvaeBrain> champion = Contest()->GetPlayerLarvae();
  EXPECT_TRUE(champion->IsDefeated()) << "the champion burns on the pyre boat";
  EXPECT_EQ(Admittance()->GetNumArenaLosses(), 0);
  EXPECT_TRUE(permissions.Permitted(VPRestrictableAbility::MechThrottle));
}

// A larva of rank D eats slowly, gives in at once and loses the duel: it is out in some round.
TEST_F(ArenaContestTest,
       ALosingLarvaEndsTheContestInTheLossRoutineAndAnotherAttemptSkipsTheSpeech) {
  BootToLevel(kArena);
  StoreEntrant(Rank::D, Rank::D, Rank::D);
  Admittance()->StartArenaContest();
  ASSERT_TRUE(RunContest());
  EXPECT_EQ(Contest()->playbackState, State::Aborted);
  EXPECT_TRUE(Contest()->GetPlayerLarvae()->IsDefeated());
  EXPECT_EQ(Admittance()->GetNumArenaLosses(), 1);
  EXPECT_NE(Record()->ArenaAdmittanceSaveData->savedProgress, Progress::AdmittedToTucson);
  EXPECT_TRUE(Record()->ArenaAdmittanceSaveData->hasHeardZodidaSpeech);
  // The contest has already aborted at this point, but the signs may come back later, so they get
  // a wait of their own.
  ASSERT_TRUE(RunUntil([] { return Find("Arena signs")->IsActiveSelf(); }, 10.0f));
  EXPECT_FALSE(Find("Contest")->IsActiveSelf());
  EXPECT_TRUE(VPAbilityPermission::Instance().Permitted(VPRestrictableAbility::MechThrottle));

  // The loss routine ends with Vuzi's talk about the weak larva, and the roommates follow again.
  ASSERT_TRUE(RunUntil([] { return Admittance()->AreRoommatesFollowing(); }, 30.0f));

  // The repeat: everybody is back, and the contest plays again without Zodida's speech.
  Admittance()->StartArenaContest();
  ASSERT_TRUE(RunUntil([] { return Contest()->IsPlayingOrPaused(); }, 10.0f));
  // The first attempt left the player's larva defeated, and that must be undone: all four
  // contestants stand again, with no points. The test stores no new entrant, and the second
  // attempt is lost as well.
  EXPECT_EQ(Contest()->survivingLarvae.size(), 4u);
  for (const int score : Contest()->contestantScores) EXPECT_EQ(score, 0);
  EXPECT_FALSE(Contest()->GetPlayerLarvae()->IsDefeated());
  ASSERT_TRUE(RunContest());
  EXPECT_EQ(Admittance()->GetNumArenaLosses(), 2);
}

TEST_F(ArenaContestTest, WithoutALarvaInTheCaptureDeviceTheContestRefusesToStartAndTouchesNothing) {
  BootToLevel(kArena);
  // A loss killed the device's larva, and its slot was emptied.
  VPGameData::LARVAEARENADATA->storedLarvaeData[0] = nullptr;
  // Here the contest is started directly, without the admittance sequence, so the test activates
  // its object itself.
  Find("Contest")->SetActive(true);
  ExpectError("holds no larva to enter");
  // Either a refusal or a start that leaves nothing playing passes. The state is read again after
  // two frames, to show that the contest does not begin later.
  EXPECT_FALSE(Contest()->TryStartSequence(true) && Contest()->IsPlayingOrPaused());
  RunFrames(2);
  EXPECT_EQ(Contest()->playbackState, State::NotPlaying);
  EXPECT_TRUE(Find("Arena signs")->IsActiveSelf());
  EXPECT_TRUE(VPAbilityPermission::Instance().Permitted(VPRestrictableAbility::MechThrottle));

  // Stats that exist but were never generated are refused like an empty slot.
  auto invalid = std::make_shared<LarvaeArenaStats>();
  VPGameData::LARVAEARENADATA->storedLarvaeData[0] = invalid;
  Contest()->TryStartSequence(true);
  EXPECT_EQ(Contest()->playbackState, State::NotPlaying);
}

TEST_F(ArenaContestTest, AContestMissingACeremonyMusicRefusesToStartNamingTheField) {
  BootToLevel(kArena);
  StoreEntrant(Rank::S, Rank::S, Rank::S);
  Find("Contest")->SetActive(true);
  // Six entries leave index 6 missing. The entrant is valid, so the missing music is the reason to
  // refuse; one error names the field and another reports the refusal.
  Contest()->ceremonyMusics.resize(6);
  ExpectError("ceremonyMusics needs at least 7 entries");
  ExpectError("the contest does not start");
  Contest()->TryStartSequence(true);
  RunFrames(2);
  EXPECT_EQ(Contest()->playbackState, State::NotPlaying);
  // A refused start must not take any ability away, or the mech would be left unable to move with
  // no contest to give it back.
  EXPECT_TRUE(VPAbilityPermission::Instance().Permitted(VPRestrictableAbility::MechThrottle));
}

// Charmed companions eat the arena's food too, but only contestants score.
TEST_F(ArenaContestTest, FoodEatenByALarvaOutsideTheContestScoresForNobody) {
  const Ref<LarvaeBody> companion = StartWithACompanionOutsideTheContest();
  LarvaeArenaFrenzyMinigame& frenzy = *Contest()->frenzyMinigame;
  // A round can be active with no food out, and front() needs at least one target.
  ASSERT_TRUE(RunUntil(
      [&] { return frenzy.IsRoundActive() && !frenzy.GetSpawnedTargets().empty(); }, 120.0f));
  const Ref<VPObject> food = frenzy.GetSpawnedTargets().front();
  // A copy, so it keeps the old scores while the contest adds to its own. No frame runs between
  // the reports, so only they can change the scores.
  const auto before = Contest()->contestantScores;
  frenzy.ReportTargetEaten(food, {companion});
  frenzy.ReportTargetEaten(food, {});
  EXPECT_EQ(Contest()->contestantScores, before);

  const Ref<LarvaeBody> rival = Contest()->contestantLarvae[2]->body;
  // The eaters may mix contestants and others: the companion is passed over without spoiling the
  // rival's score, and only index 2 gains.
  frenzy.ReportTargetEaten(food, {companion, rival});
  EXPECT_GT(Contest()->contestantScores[2], before[2]) << "the contestant among the eaters scores";
  for (const int other : {0, 1, 3}) EXPECT_EQ(Contest()->contestantScores[other], before[other]);
}

// On green a thief scores once for each contestant, and never for a companion that ate it.
TEST_F(ArenaContestTest, OnGreenAThiefScoresOnceForAContestantAndNeverForACompanion) {
  const Ref<LarvaeBody> companion = StartWithACompanionOutsideTheContest();
  LarvaeArenaDisciplineMinigame& discipline = *Contest()->disciplineMinigame;
  ASSERT_TRUE(RunUntil([&] { return discipline.IsSignalGreen(); }, 300.0f));
  // The companion's own object is passed as the thief, the same one in each report, so the last
  // report repeats an earlier one exactly but for the companion.
  const Ref<VPObject> thief = companion->vpObject;
  const auto before = Contest()->contestantScores;
  const int eaten = discipline.GetNumTargetsEaten();
  discipline.ReportThiefEaten(thief, {companion});
  discipline.ReportThiefEaten(thief, {});
  EXPECT_EQ(Contest()->contestantScores, before);
  // The count of eaten targets goes with the scores: reports without a contestant leave it alone,
  // and the two that include the player add 1 together.
  EXPECT_EQ(discipline.GetNumTargetsEaten(), eaten);

  const Ref<LarvaeBody> player = Contest()->GetPlayerLarvae()->body;
  discipline.ReportThiefEaten(thief, {companion, player});
  const int scored = Contest()->contestantScores[0];
  EXPECT_GT(scored, before[0]) << "the contestant among the eaters scores";
  discipline.ReportThiefEaten(thief, {player});
  EXPECT_EQ(Contest()->contestantScores[0], scored) << "but only once a round";
  EXPECT_EQ(discipline.GetNumTargetsEaten(), eaten + 1);
}

// The duel's leap ends when the winner lands on the floor; one that comes down on a prop times out.
TEST_F(ArenaContestTest, AWinnerThatComesDownOnAPropStillEndsTheDuel) {
  BootToLevel(kArena);
  StoreEntrant(Rank::S, Rank::S, Rank::S);
  Admittance()->StartArenaContest();
  ASSERT_TRUE(RunUntil(
      [] { return Contest()->combatMinigame->GetSceneObject()->IsActiveInHierarchy(); }, 300.0f));
  // The crate covers 14 by 14 units around the duel's centre, so the winner comes down on it and
  // not on the floor.
  LoadObjects(R"({"name": "Crate", "layer": "ExteriorDynamic",
      "components": {"BoxCollider": {"size": [14, 0.4, 14]}}})");
  const Ref<Transform> crate = Find("Crate")->GetTransform();
  crate->SetParent(Find("Duel centre")->GetTransform(), Keep::LocalPose);
  crate->SetLocalPosition(Vec3::Zero());
  // If the leap waited for the floor alone, the duel would not end and this wait would run out.
  ASSERT_TRUE(RunContest());
  EXPECT_EQ(Contest()->playbackState, State::FinishedSuccess);
}

// The district lays out the same contest behind Vude's door, hidden until the mech is let in.
TEST_F(ArenaContestTest, TheDistrictHoldsTheSameContestBehindVudesDoor) {
  BootToLevel("scenes/SCN_District");
  RunSeconds(0.5f);
  EXPECT_FALSE(Find("Contest")->IsActiveSelf());
  StoreEntrant(Rank::S, Rank::S, Rank::S);
  Admittance()->StartArenaContest();
  ASSERT_TRUE(RunUntil([] { return Contest()->IsPlayingOrPaused(); }, 10.0f));
  EXPECT_FALSE(Find("Queue sign")->IsActiveSelf()) << "the ceremony hides the district's sign";
  ASSERT_TRUE(RunContest());
  EXPECT_EQ(Contest()->playbackState, State::FinishedSuccess);
  EXPECT_EQ(
      FindInScenes<PlazaDestroyedSaveManager>()->GetData()->ArenaAdmittanceSaveData->savedProgress,
      Progress::AdmittedToTucson);
  // The balcony's Zodida gives her identity back, so the compound's Zodida speaks for her later.
  Ref<VPNpc> registered;
  // The message is built only if the check fails, which is when a holder of the identity was found
  // and there is a name to print.
  EXPECT_FALSE(VPDirectory::GetReference(NpcIdentity::Zodida, registered)) << registered->GetName();
  const Ref<RLDZodidaCompoundController> compound = FindInScenes<RLDZodidaCompoundController>();
  ASSERT_TRUE(compound && compound->CompoundZodida());
  // The lookup by character below goes by who holds the identity, so this comes after the check
  // that the balcony's Zodida has given hers up.
  compound->RegisterAndActivateCompoundZodida();
  EXPECT_EQ(VPDialogueSource::OfCharacter(NpcIdentity::Zodida),
            compound->CompoundZodida()->dialogueSource);
}

}  // namespace
}  // namespace vp
