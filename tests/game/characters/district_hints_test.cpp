/*
 * Boots one hint spot, an acolyte and three hint sequences, and checks when the acolyte comes,
 * which hint it plays and what gets counted and saved. The tests steer the scene through the
 * progress in the save record and through triggers raised by hand, so the player never has to
 * walk. Entering the area brings the acolyte to the spot's target, the start trigger plays the
 * next hint, and leaving sends it far below the ground. The acolyte's moves take time, so the
 * tests let the scene run before they check where it is.
 */
#include "game/chapters/redlight/quests/rld_questline_controller.h"
#include "game/characters/district/hints/rld_acolyte.h"
#include "game/characters/district/hints/rld_acolyte_manager.h"
#include "game/characters/district/hints/rld_acolyte_sequence.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/npc/court_fixture.h"
#include "game/story/sequences/vp_stage_manager.h"

namespace vp {
namespace {

// With two entries in the climbing list, a seen count of 0 points at Climb 1 and a count of 2
// means that the list is used up. Spot, triggers and sequences are tied together by node names,
// which the tests look up too, so a node renamed here must be renamed in both places.
constexpr std::string_view kHintSpot = R"(
  {"name": "Hints", "components": {
     "RLDQuestlineController": {"_rldAcolyteManager": "."},
     "RLDAcolyteManager": {"_acolyte": "../Acolyte", "_acolyteSpots": ["Spot"], "_questlineController": ".",
       "_climbingHintSequences": ["Climb 1", "Climb 2"], "_lazyRiverHintSequences": ["River 1"]}},
   "children": [
     {"name": "Spot", "position": [0, 0, 4], "components": {"RLDAcolyteSpot": {
        "_activationTriggers": "Area", "_startSequenceTrigger": "Start", "_acolyteTarget": "Target"}}, "children": [
       {"name": "Area", "components": {"MechCollisionTrigger": {}}},
       {"name": "Start", "components": {"MechCollisionTrigger": {}}},
       {"name": "Target", "position": [2, 0, 0]}]},
     {"name": "Climb 1", "components": {"RLDAcolyteSequence": {"priority": "Fluff",
        "_idleBarks": {"data": "@dialogue/district#acolyte_idle"}, "_conversation": "@dialogue/district#acolyte_climb_1_beat"}}},
     {"name": "Climb 2", "components": {"RLDAcolyteSequence": {"priority": "Fluff",
        "_idleBarks": {"data": "@dialogue/district#acolyte_idle"}, "_conversation": "@dialogue/district#acolyte_climb_2_beat"}}},
     {"name": "River 1", "components": {"RLDAcolyteSequence": {"priority": "Fluff",
        "_idleBarks": {"data": "@dialogue/district#acolyte_idle"}, "_conversation": "@dialogue/district#acolyte_river_1_beat"}}}]},
  {"name": "Acolyte", "template": "@templates/npc/rld_acolyte", "position": [-3, 0, 0]})";

class DistrictHintsTest : public CourtTest {
 protected:
  // The counts and the milestone are set before OnSceneLoad hands the record to the questline. The
  // callback given along with it only counts, so `saves` tells how often a save was asked for. The
  // record brings its own AcolyteSaveData; nothing is created for it here.
  void BootHints(int bouncerSequences, int climbingSeen) {
    Boot(kHintSpot);
    record = std::make_shared<RLDQuestlineControllerSaveData>();
    record->NumBouncerSequences = bouncerSequences;
    record->AcolyteSaveData->ZodidaHintsSeen = climbingSeen;
    quest = Find<RLDQuestlineController>("Hints");
    quest->SetMilestone(VPMilestone::_150_PlazaDestroyed_RedLightDistrict);
    quest->OnSceneLoad(record, [this] { ++saves; });
    RunFrames();
  }
  // Fires the trigger's event directly, with no collider touched, so a test decides the moment and
  // the order of entering, starting and leaving.
  static void Raise(std::string_view trigger, bool enter = true) {
    MechCollisionTrigger& t = *Find<MechCollisionTrigger>(fmt::format("Hints/Spot/{}", trigger));
    (enter ? t.OnPlayerEnter : t.OnPlayerExit).Raise();
  }
  static Vec3 AcolytePlace() { return PlaceOf("Acolyte"); }
  static bool AcolyteShown() { return Find("Acolyte")->IsActiveSelf(); }

  std::shared_ptr<RLDQuestlineControllerSaveData> record;
  Ref<RLDQuestlineController> quest;
  int saves = 0;
};

TEST_F(DistrictHintsTest, TheAcolyteComesToTheSpotPlaysTheNextHintAndCountsItOnce) {
  BootHints(1, 0);
  EXPECT_FALSE(AcolyteShown());
  Raise("Area");
  RunSeconds(1);
  EXPECT_TRUE(AcolyteShown());
  EXPECT_TRUE(IsNear(AcolytePlace(), PlaceOf("Hints/Spot/Target"), 0.01f));

  Raise("Area", false);  // out without starting, and back in: the same hint
  RunSeconds(1);
  // Gone is read from the height, not from the active flag: the acolyte is put more than 2000 m
  // down.
  EXPECT_LT(AcolytePlace().y, -2000);
  Raise("Area");
  RunSeconds(1);
  Raise("Start");
  const Ref<VPScriptedSequence> climb = Find<VPScriptedSequence>("Hints/Climb 1");
  EXPECT_EQ(VPStageManager::Find()->playingSequence, climb);
  ASSERT_TRUE(RunUntil([&] { return !VPStageManager::Find()->IsPlayingSequence(); }, 6));
  // The area was entered twice but one hint was played, so the count goes from 0 to 1 with a
  // single save.
  EXPECT_EQ(record->AcolyteSaveData->ZodidaHintsSeen, 1);
  EXPECT_EQ(saves, 1);
}

// A hint that the stage refuses (here: seen meanwhile) stays with its spot, so that leaving the
// spot still silences its barks.
TEST_F(DistrictHintsTest, AHintTheStageRefusesStillFallsSilentWhenTheMechLeaves) {
  BootHints(1, 0);
  Raise("Area");
  RunSeconds(1);
  ASSERT_TRUE(AcolyteShown());
  // The mark has to come after the offer, so that the spot already holds Climb 1 when the stage
  // turns it down.
  Find<VPScriptedSequence>("Hints/Climb 1")->MarkSeen();
  Raise("Start");
  EXPECT_FALSE(VPStageManager::Find()->IsPlayingSequence()) << "refused";
  Raise("Area", false);
  RunSeconds(1);
  EXPECT_LT(AcolytePlace().y, -2000);
  const Ref<VPDialogueSource> voice = Find<VPDialogueSource>("Acolyte");
  // Watches for about six seconds in steps of 0.1 s, because a bark still due would come only some
  // time after the mech has left.
  for (float t = 0; t < 6; t += 0.1f) {
    ASSERT_FALSE(voice->IsPlaying()) << "a bark at " << t;
    RunSeconds(0.1f);
  }
}

TEST_F(DistrictHintsTest, NothingIsOfferedBeforeTheBouncersOrAfterAllHintsOrOnANegativeCount) {
  // (0, 0) has no bouncer sequence yet, (1, 2) has seen both climbing hints, and (1, -1) would
  // index before the first. The first entry names std::pair to give the list its type, which bare
  // braces cannot.
  for (const auto& [bouncers, seen] : {std::pair{0, 0}, {1, 2}, {1, -1}}) {
    BootHints(bouncers, seen);
    Raise("Area");
    RunSeconds(1);
    EXPECT_FALSE(AcolyteShown()) << bouncers << " " << seen;
    // Each round boots the whole scene again, and lookups go by name, so this round's objects have
    // to be gone first.
    Destroy(Find("Hints"));
    Destroy(Find("Acolyte"));
    RunFrames();
  }
}

TEST_F(DistrictHintsTest, TwoTeleportsAtOnceLeaveTheBodyWhole) {
  BootHints(1, 0);
  Raise("Area");
  RunSeconds(0.2f);
  Raise("Area", false);  // in and out within the teleport
  RunSeconds(1.5f);
  EXPECT_LT(AcolytePlace().y, -2000);
  // If the second teleport took a half-way scale for the normal one, the pivot would stay small or
  // hidden after both had ended.
  EXPECT_TRUE(IsNear(Find("Acolyte/Pivot")->GetTransform()->GetLocalScale(), Vec3(1, 1, 1), 1e-4f));
  EXPECT_TRUE(Find("Acolyte/Pivot")->IsActiveSelf());
}

}  // namespace
}  // namespace vp
