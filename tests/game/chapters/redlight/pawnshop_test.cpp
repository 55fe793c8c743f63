/*
 * Drives the pawn shop from a saved quest record to its visible results: turn-ins, the oar, the
 * door, the goods, the Varidid's meetings and the quarrels. Apart from the bundled-shop test, the
 * tests call Load with the flags they need, then teleport the mech between trigger boxes spread
 * along z and read sequence states, quest flags and the save. The save manager, quest controller
 * and shop are one chain, so a flag set in the record reaches the shop through the second load.
 * Sequences share one stage, which the hand-over tests use to block it.
 */
#include <algorithm>

#include "engine/render/mesh_renderer.h"
#include "engine/ui/text.h"
#include "game/chapters/redlight/district_test_support.h"
#include "game/chapters/redlight/pawnshop/brother_fights.h"
#include "game/chapters/redlight/pawnshop/meeting_the_varidid.h"
#include "game/chapters/redlight/pawnshop/pawn_shop_controller.h"
#include "game/chapters/redlight/pawnshop/pawn_shop_display_object.h"
#include "game/chapters/redlight/pawnshop/pawn_shop_sequences.h"
#include "game/chapters/redlight/plaza_destroyed_save_manager.h"
#include "game/chapters/redlight/quests/rld_quest_reward_obj.h"
#include "game/chapters/redlight/quests/rld_questline_controller.h"
#include "game/shell/milestones/milestone_manager.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/story/sequences/vp_stage_manager.h"
#include "game/story/tasks/task_system.h"
#include "support/player_test.h"

namespace vp {
namespace {

using State = VPScriptedSequence::PlaybackState;
using Tasks = AllTaksEnum;

// Trigger component text, put in for each {0} of the scene below. Because the scene goes through
// fmt::format, its own braces have to be doubled; a single brace there would be read as a
// placeholder.
constexpr const char* kTrigger = kMechTriggerBox;

// The district's save manager and quest controller with three rewards, the shop with its door,
// goods, shelves, turn-ins and the oar, the Varidid's meetings and the brothers' quarrels.
const std::string kShop = fmt::format(R"(
  {{"name": "Saves", "components": {{"PlazaDestroyedSaveManager": {{"rldQuestlineController": "../Quests",
    "redLightDistrictRoot": "../District"}}}}}},
  {{"name": "District"}},
  {{"name": "Quests", "components": {{"RLDQuestlineController": {{"_pawnShopController": "../Shop",
    "_rewardObjs": ["../Feather", "../Can", "../Topping"]}}}}}},
  {{"name": "Feather", "position": [0, 1, 90], "components": {{"RLDQuestRewardObj": {{"_key": "feather"}}}}}},
  {{"name": "Can", "position": [1, 1, 90], "components": {{"RLDQuestRewardObj": {{"_key": "canofcoins"}}}}}},
  {{"name": "Topping", "position": [2, 1, 90], "components": {{"RLDQuestRewardObj": {{"_key": "pizzatopping"}}}}}},
  {{"name": "Shop", "components": {{"PawnShopController": {{
    "_inPawnShopTrigger": "../Inside", "_door": "../Door", "_onExitTrigger": "../Way out",
    "_restrictionController": "../Shop rules", "_pawnDisplayItemParent": "../Goods", "_resetDuration": 1,
    "_yPosResetCurve": [[0, 0], [0.5, 1.5], [1, 1]],
    "_rewardInspectionSpot": "../Table", "_turnInShelfPositions": ["../Shelf 1", "../Shelf 2"],
    "_oarProp": "../Oar", "_weWantTheOarSequence": "../Oar talk",
    "_rewardObjSequences": ["../Feather turn-in", "../Can turn-in"], "_recieveOarSequence": "../Oar hand-over",
    "_followUpConversations": ["@dialogue/redlight_compound#cb_PawnFollowUp1"],
    "_dialogues": {{"BeforeOarDialogues": ["@dialogue/redlight_compound#ps_before_oar_1"]}},
    "_fightController": "../Quarrels"}}}}}},
  {{"name": "Inside", "position": [0, 0, 10], {0}}},
  {{"name": "Way out", "position": [0, 0, 20], {0}}},
  {{"name": "Shop rules", "components": {{"RestrictionController": {{}}}}}},
  {{"name": "Door", "components": {{"PawnShopDoor": {{"_pawnShopDoorCollider": "Blocker", "_pawnShopGate": "Gate",
    "_doorTrigger": "Doorway", "_doorForceField": "Field"}}}},
   "children": [{{"name": "Blocker"}}, {{"name": "Gate"}}, {{"name": "Field"}},
                {{"name": "Doorway", "components": {{"OnTriggerEnterExitHelper": {{}}}}}}]}},
  {{"name": "Goods", "position": [0, 0, 10], "children": [
    {{"name": "Vase", "template": "@templates/objects/crate", "position": [0, 1, 1]}},
    {{"name": "Lamp", "template": "@templates/objects/crate", "position": [1, 1, 1]}}]}},
  {{"name": "Table", "position": [0, 1, 12]}},
  {{"name": "Shelf 1", "position": [-2, 2, 12]}}, {{"name": "Shelf 2", "position": [-1, 2, 12]}},
  {{"name": "Oar"}},
  {{"name": "Oar talk", "components": {{"PawnShopSequence_AfterTalkingWithVaridid": {{"_controller": "../Shop",
    "_conversation": "@dialogue/redlight_compound#cb_PawnWeWantTheOar"}}}}}},
  {{"name": "Feather turn-in", "components": {{"PawnShopRewardObjSequence": {{"_rewardObj": "../Feather",
    "_conversation": "@dialogue/redlight_compound#cb_PawnTurnIn_feather"}}}}}},
  {{"name": "Can turn-in", "components": {{"PawnShopRewardObjSequence": {{"_rewardObj": "../Can",
    "_conversation": "@dialogue/redlight_compound#cb_PawnTurnIn_canofcoins"}}}}}},
  {{"name": "Oar hand-over", "components": {{"PawnShopReceiveOarSequence": {{"_controller": "../Shop",
    "_oarMotion": "../Oar motion", "_dialogue0": "@dialogue/redlight_compound#ps_oar_0",
    "_dialogue1": "@dialogue/redlight_compound#ps_oar_1"}}}}}},
  {{"name": "Oar motion", "position": [0, 1, 13], "components": {{"TransformMotionHelper": {{}}}}}},
  {{"name": "Quarrels", "components": {{"PawnShopBrotherFightController": {{"_startSequenceTrigger": "../Quarrel start",
    "_abortSequenceTrigger": "../Quarrel stop", "_sequences": ["../Quarrel 1", "../Quarrel 2"]}}}}}},
  {{"name": "Quarrel start", "position": [0, 0, 30], {0}}},
  {{"name": "Quarrel stop", "position": [0, 0, 40], {0}}},
  {{"name": "Quarrel 1", "components": {{"PawnShopBrotherFightSequence": {{"_conversation": "@dialogue/redlight_compound#cb_BrothersFight1"}}}}}},
  {{"name": "Quarrel 2", "components": {{"PawnShopBrotherFightSequence": {{"_conversation": "@dialogue/redlight_compound#cb_BrothersFight2"}}}}}},
  {{"name": "Varidid meetings", "active": false, "components": {{"MeetingTheVarididController": {{"_isNearbyTrigger": "../Varidid near",
    "_meetingVarididSequences": ["../Varidid meeting 1", "../Varidid meeting 2"]}}}}}},
  {{"name": "Varidid near", "active": false, "position": [0, 0, 50], "children": [{{"name": "Varidid face", "position": [0, 1, 5]}}],
   "components": {{"BoxCollider": {{"isTrigger": true, "size": [6, 6, 6]}},
                  "MechNearbyAndLookingTrigger": {{"_attentionObject": "Varidid face", "_isOneShot": false, "_useMechEye": true}}}}}},
  {{"name": "Varidid meeting 1", "components": {{"MeetingTheVarididSequence": {{"_conversation": "@dialogue/redlight_compound#cb_VarididMeeting1"}}}}}},
  {{"name": "Varidid meeting 2", "components": {{"MeetingTheVarididSequence": {{"_conversation": "@dialogue/redlight_compound#cb_VarididMeeting2"}}}}}},
  {{"name": "Speakers", "position": [0, 0, 80], "children": [
    {{"name": "Owner voice", "template": "@templates/dialogue/speaker", "components": {{"VPNpc": {{"identity": "PawnShopOwner"}}}}}},
    {{"name": "Varidid voice", "template": "@templates/dialogue/speaker", "components": {{"VPNpc": {{"identity": "Varidid"}}}}}}]}})",
                                      kTrigger);

// Boots the shop scene and keeps handles to its three controllers. Mech positions mean places
// here: z -20 is outside, 10 inside the shop, 20 the way out, 30 and 40 the start and stop of a
// quarrel, and 48 in front of the Varidid. A trigger moved in the scene has to be moved in the
// tests too.
class PawnShopTest : public PlayerTest {
 protected:
  /// The district loaded at 150 with these flags, and the mech outside the shop.
  void Load(bool oarQuest, bool metOwner, std::vector<std::string> acquired = {},
            std::vector<std::string> turnedIn = {}, bool metZodida = true) {
    BootWith(kShop);
    // The milestone has to be in place before the load, which restores the district for it.
    MilestoneManager::Instance->SetMilestone(VPMilestone::_150_PlazaDestroyed_RedLightDistrict);
    MoveMech(Vec3(0, 0, -20));
    saves = Find<PlazaDestroyedSaveManager>("Saves");
    // This first load gives the record and its reward entries, which the lines below then edit.
    // Load has to return void, since a failed ASSERT_ macro leaves it with a plain return.
    ASSERT_TRUE(RunToEnd(saves->Load()));
    const auto record = saves->GetData()->QuestlineSaveData;
    record->HasStartedOarQuest = oarQuest;
    record->HasMetWithPawnshopOwner = metOwner;
    record->HasMetWithZodida = metZodida;
    for (auto& entry : record->RewardObjectSaves) {
      // The two lists are matched by key and independently of each other. With acquired
      // {"pizzatopping"} and turnedIn {"canofcoins"}, the topping is held but not traded, the can
      // is traded without being marked as acquired, and the feather has neither flag. Entries not
      // named are reset to false.
      entry->IsAquiredByPlayer = std::ranges::count(acquired, entry->RewardKey) > 0;
      entry->IsTurnedIntoPawnShop = std::ranges::count(turnedIn, entry->RewardKey) > 0;
    }
    // Editing the record alone would not take the objects through their restore. Writing it out
    // and loading it again makes the scene start from these flags as it would from a player's
    // save.
    saves->SaveToFile();
    ASSERT_TRUE(RunToEnd(saves->Load()));
    quests = Find<RLDQuestlineController>("Quests");
    shop = Find<PawnShopController>("Shop");
    RunFrames(2);
  }
  // The identity rotation leaves the mech facing along +z, which the Varidid's looking trigger
  // depends on.
  static void MoveMech(Vec3 to) {
    Switch().TeleportMechAndBody(to, Quat::Identity(), SpawnConfig::DataBodyInMech);
  }
  // The shop scene gives Blocker to the door as its collider, so the door counts as locked while
  // that object is active.
  static bool DoorLocked() { return Find("Door/Blocker")->IsActiveSelf(); }

  // Filled at the end of Load. A test that does not call it, such as the one for the bundled shop,
  // has to find its objects itself.
  Ref<PlazaDestroyedSaveManager> saves;
  Ref<RLDQuestlineController> quests;
  Ref<PawnShopController> shop;
};

/// The bundled shop's oar: what the hand-over spins before the mech and flies into it is the oar
/// that the player sees, under a tag that names it, where it moved an empty place and left a small
/// orange stick without a name on the shelf.
TEST_F(PawnShopTest, TheBundledShopHandsOverTheOarThatShows) {
  LoadObjects(R"({"name": "Bundled shop", "template": "@templates/redlight/pawn_shop"})");
  // Whatever hangs below this transform moves with it, so the mesh, the name tag and the oar
  // object are all looked for among its children.
  const Ref<Transform> flown = Find("Bundled shop/Oar motion")->GetTransform();
  EXPECT_FALSE(flown->FindAllInChildren<MeshRenderer>().empty());
  const auto texts = flown->FindAllInChildren<Text>();
  EXPECT_TRUE(
      std::ranges::any_of(texts, [](const Ref<Text>& text) { return text->GetText() == "Oar"; }));
  EXPECT_TRUE(Find("Bundled shop/Oar motion/Oar")->GetTransform()->IsChildOf(flown))
      << "the shop hides the oar itself once the player has it";
}

// The player already holds the feather, but the oar quest has not started: going in trades nothing
// and puts no sequence on the stage. Being inside still takes the mech's jump away, and leaving
// gives it back.
TEST_F(PawnShopTest, BeforeTheOarQuestTheOwnerOnlyGreets) {
  Load(false, false, {"feather"});
  MoveMech(Vec3(0, 0, 10));
  // A few frames follow each teleport before the checks, so that the triggers have time to report
  // the move.
  RunFrames(3);
  EXPECT_TRUE(shop->IsMechInPawnShop());
  EXPECT_FALSE(VPAbilityPermission::Instance().Permitted(VPRestrictableAbility::MechJump));
  EXPECT_FALSE(VPStageManager::Find()->IsPlayingSequence());
  EXPECT_EQ(shop->TurnedInCount(), 0);
  MoveMech(Vec3(0, 0, -20));
  RunFrames(3);
  EXPECT_TRUE(VPAbilityPermission::Instance().Permitted(VPRestrictableAbility::MechJump));
}

// Follows the whole trade in order: entering marks the owner as met and starts the oar talk, then
// come the feather's turn-in, the can's turn-in, the oar and the hand-over. The door is shut
// during the talk and the turn-in, open after the hand-over, and shut again once the mech passes
// the way out.
TEST_F(PawnShopTest, TwoRewardsBuyTheOarAtTheFirstVisitAfterTheVaridid) {
  Load(true, false, {"feather", "canofcoins"});
  EXPECT_TRUE(Find("Oar")->IsActiveSelf());
  MoveMech(Vec3(0, 0, 10));
  RunFrames(3);
  EXPECT_TRUE(quests->GetHasMetWithPawnshopOwner()) << "set as soon as the talk is asked for";
  const Ref<VPScriptedSequence> talk = Find<VPScriptedSequence>("Oar talk");
  EXPECT_EQ(talk->playbackState, State::Playing);
  EXPECT_TRUE(DoorLocked());

  const Ref<VPScriptedSequence> feather = Find<VPScriptedSequence>("Feather turn-in");
  ASSERT_TRUE(RunUntil([&] { return feather->playbackState == State::Playing; }, 10.0f));
  EXPECT_TRUE(DoorLocked()) << "the turn-in keeps the mech in";
  // The reward counts as turned in while its sequence is still playing, so the flag must not be
  // taken as a sign that it has reached the shelf.
  EXPECT_TRUE(Find<RLDQuestRewardObj>("Feather")->GetIsTurnedIntoPawnShop());
  const bool featherDone =
      RunUntil([&] { return feather->playbackState == State::FinishedSuccess; }, 10.0f);
  ASSERT_TRUE(featherDone);
  // The feather is the first to be traded and takes the first entry of _turnInShelfPositions,
  // Shelf 1 at (-2, 2, 12).
  EXPECT_TRUE(IsNear(Find("Feather")->GetTransform()->GetPosition(), Vec3(-2, 2, 12), 0.05f))
      << "on the first shelf";
  const Ref<VPScriptedSequence> can = Find<VPScriptedSequence>("Can turn-in");
  // No frame runs between the end of the feather's sequence and this check, so a gap in which the
  // stage is free would fail it.
  EXPECT_EQ(can->playbackState, State::Playing) << "the second follows at once";

  // Two of the three rewards are enough. The flag, its save entry and the boat task are checked
  // before the wait for the hand-over's end, because owning the oar does not depend on the staging
  // being over.
  ASSERT_TRUE(RunUntil([&] { return quests->GetPlayerHasOar(); }, 10.0f));
  EXPECT_TRUE(saves->GetData()->QuestlineSaveData->PlayerHasOar);
  EXPECT_TRUE(IsTaskListed(Tasks::RLD_Take_Boat_Ride));
  const Ref<VPScriptedSequence> handOver = Find<VPScriptedSequence>("Oar hand-over");
  ASSERT_TRUE(RunUntil([&] { return handOver->playbackState == State::FinishedSuccess; }, 10.0f));
  EXPECT_FALSE(DoorLocked());
  EXPECT_TRUE(Find("Way out")->IsActiveSelf());
  MoveMech(Vec3(0, 0, 20));
  RunFrames(3);
  EXPECT_TRUE(DoorLocked()) << "the shop stays shut behind the player";
}

/// The brothers' quarrel holds the stage as the last reward is traded in: the hand-over waits for
/// it to end and then plays, so that the player sees the oar handed over.
TEST_F(PawnShopTest, AHandOverRefusedByAQuarrelPlaysOnceTheQuarrelEnds) {
  // No turn-in sequence is registered for the topping, so it counts at once.
  Load(true, true, {"pizzatopping"}, {"canofcoins"});
  // The can comes from the save as turned in, which makes 1. The topping, traded on entering,
  // makes the 2 that the oar costs.
  EXPECT_EQ(shop->TurnedInCount(), 1);
  EXPECT_TRUE(IsNear(Find("Can")->GetTransform()->GetPosition(), Vec3(-2, 2, 12), 0.05f))
      << "a reward turned in before is back on the first shelf";
  const Ref<VPScriptedSequence> quarrel = Find<VPScriptedSequence>("Quarrel 1");
  // Started directly and not through the quarrel controller, just to occupy the stage before the
  // mech goes in.
  ASSERT_TRUE(quarrel->TryStartSequence(true));
  MoveMech(Vec3(0, 0, 10));
  RunFrames(3);
  // The oar is owned at once, even though its hand-over has been refused.
  EXPECT_TRUE(quests->GetPlayerHasOar());
  const Ref<VPScriptedSequence> handOver = Find<VPScriptedSequence>("Oar hand-over");
  EXPECT_EQ(handOver->playbackState, State::NotPlaying) << "refused while they quarrel";
  // Still 1, the shelf of the can restored by the load: the topping has no turn-in sequence to
  // carry it to a shelf.
  EXPECT_EQ(shop->ClaimedTurnInSpots(), 1);

  // Aborting frees the stage. The hand-over has to start within a second by itself, with no new
  // visit or trade to set it off.
  quarrel->AbortSequence();
  ASSERT_TRUE(RunUntil([&] { return handOver->playbackState == State::Playing; }, 1.0f));
  ASSERT_TRUE(RunUntil([&] { return handOver->playbackState == State::FinishedSuccess; }, 15.0f));
  // The message is logged when the hand-over gives up waiting, as the next test shows, so a wait
  // that succeeds must leave none.
  EXPECT_EQ(CountLogged("Failed To Start Sequence?"), 0);
  EXPECT_FALSE(DoorLocked());
}

/// A stage held for longer than the hand-over waits gives the oar to the player unseen, and does
/// not shut the mech in.
TEST_F(PawnShopTest, AHandOverRefusedForLongLeavesTheDoorOpen) {
  Load(true, true, {"pizzatopping"}, {"canofcoins"});
  LoadObjects(R"({"name": "Held stage", "components": {"VPScriptedSequence": {}}})");
  // The test does nothing to end this sequence, so the stage stays taken to the end.
  ASSERT_TRUE(Find<VPScriptedSequence>("Held stage")->TryStartSequence(true));
  MoveMech(Vec3(0, 0, 10));
  RunFrames(3);
  EXPECT_TRUE(quests->GetPlayerHasOar());
  // Long enough to outlast the hand-over's waiting time. If that time is raised, this one has to
  // grow with it.
  RunSeconds(21.0f);
  // One message for the whole wait: the refusals along the way are not logged one by one.
  EXPECT_EQ(CountLogged("Failed To Start Sequence?"), 1);
  EXPECT_FALSE(DoorLocked()) << "the mech is not shut in";
  // Giving up leaves the sequence unplayed, while the oar stays with the player.
  EXPECT_EQ(Find<VPScriptedSequence>("Oar hand-over")->playbackState, State::NotPlaying);
}

// One item is moved away and the other left at home, then the mech goes in and out. Leaving starts
// a single reset for both, which holds them until it is over and then lets them go.
TEST_F(PawnShopTest, LeavingSendsTheGoodsHomeOnceAndFreesThem) {
  Load(false, false);
  const Ref<PawnShopDisplayObject> vase = Find<PawnShopDisplayObject>("Vase");
  const Ref<PawnShopDisplayObject> lamp = Find<PawnShopDisplayObject>("Lamp");
  ASSERT_EQ(shop->DisplayObjects().size(), 2u);
  // Home is read before the vase is moved. The offset then puts it about 4.2 units away, far
  // beyond the 0.05 allowed at the end.
  const Vec3 home = vase->HomePosition();
  Find("Vase")->GetTransform()->SetPosition(home + Vec3(3, 0, -3));
  MoveMech(Vec3(0, 0, 10));
  RunFrames(3);
  MoveMech(Vec3(0, 0, -20));
  RunFrames(3);
  EXPECT_FALSE(shop->IsMechInPawnShop());
  EXPECT_TRUE(shop->IsDisplayResetting());
  EXPECT_TRUE(vase->IsResetting());
  EXPECT_TRUE(lamp->IsResetting()) << "an item at home is still held while the others move";
  // The scene sets _resetDuration to 1, so 3 seconds leave room. The position is checked after the
  // reset and not during it, because _yPosResetCurve goes up to 1.5 halfway before it settles at
  // 1.
  ASSERT_TRUE(RunUntil([&] { return !shop->IsDisplayResetting(); }, 3.0f));
  EXPECT_TRUE(IsNear(Find("Vase")->GetTransform()->GetPosition(), home, 0.05f));
  EXPECT_FALSE(lamp->IsResetting());
}

// Loads without the meeting with Zodida and stands the mech before the Varidid, where nothing may
// start. Once the flag is set, the first meeting plays, starts the oar quest and is counted, and
// the second follows after a pause.
TEST_F(PawnShopTest, TheVarididMeetsOnlyAfterZodidaAndStartsTheOarQuest) {
  Load(false, false, {}, {}, false);
  // The meetings are inactive in the scene, so their controller starts here, after the quest flags
  // have been loaded.
  Find("Varidid meetings")->SetActive(true);
  // The near trigger's box is 6 deep around z 50 and so reaches from 47 to 53; 48 is inside it,
  // with the face ahead.
  MoveMech(Vec3(0, 0, 48));
  RunSeconds(1.0f);
  const Ref<VPScriptedSequence> first = Find<VPScriptedSequence>("Varidid meeting 1");
  EXPECT_EQ(first->playbackState, State::NotPlaying) << "not before Zodida";

  // Written to the data directly and not through SetHasMetWithZodida, so the setter's effects do
  // not run. The mech has not moved either: the meeting has to notice the flag while the player is
  // already standing there.
  quests->GetData()->HasMetWithZodida = true;
  ASSERT_TRUE(RunUntil([&] { return first->playbackState == State::FinishedSuccess; }, 12.0f));
  EXPECT_TRUE(quests->GetHasStartedOarQuest());
  EXPECT_EQ(quests->GetNumMeetVarididSequences(), 1);
  EXPECT_TRUE(IsTaskListed(Tasks::RLD_Reunite_Varidid));
  const Ref<VPScriptedSequence> second = Find<VPScriptedSequence>("Varidid meeting 2");
  RunSeconds(10.0f);
  EXPECT_EQ(second->playbackState, State::NotPlaying) << "15 s apart";
  // The 10 seconds above and up to 8 here cover the 15-second pause. The test accepts a second
  // meeting that plays or has already ended.
  ASSERT_TRUE(RunUntil([&] { return second->playbackState != State::NotPlaying; }, 8.0f));
}

// Takes the first quarrel from its start trigger to its stop trigger. The start trigger is off
// until the owner is met, and the stop trigger is on while the quarrel plays.
TEST_F(PawnShopTest, AQuarrelCutShortCountsAndTheNextWaitsOutTheCooldown) {
  Load(true, false);
  EXPECT_FALSE(Find("Quarrel start")->IsActiveSelf()) << "not before the owner is met";
  // Goes through the setter because its effect is what is tested: the start trigger is on at once,
  // with no frame in between.
  quests->SetHasMetWithPawnshopOwner(true);
  EXPECT_TRUE(Find("Quarrel start")->IsActiveSelf());
  MoveMech(Vec3(0, 0, 30));
  const Ref<VPScriptedSequence> first = Find<VPScriptedSequence>("Quarrel 1");
  ASSERT_TRUE(RunUntil([&] { return first->playbackState == State::Playing; }, 1.0f));
  EXPECT_TRUE(Find("Quarrel stop")->IsActiveSelf());
  MoveMech(Vec3(0, 0, 40));
  // A quarrel cut by the stop trigger ends as a success, not as NotPlaying, and therefore counts
  // as heard.
  ASSERT_TRUE(RunUntil([&] { return first->playbackState == State::FinishedSuccess; }, 1.0f));
  EXPECT_FALSE(Find("Quarrel stop")->IsActiveSelf());
  const Ref<PawnShopBrotherFightController> quarrels =
      Find<PawnShopBrotherFightController>("Quarrels");
  // The index now points at Quarrel 2, the second entry of _sequences. The save holds the same
  // number, so a later load can go on from there.
  EXPECT_EQ(quarrels->Index(), 1);
  EXPECT_EQ(saves->GetData()->QuestlineSaveData->NumBrotherFightSequences, 1);
  EXPECT_TRUE(quarrels->IsCoolingDown());
}

}  // namespace
}  // namespace vp
