/*
 * Plays three hotel beats in scenes written as JSON text. A test boots its scene, loads a save
 * that puts the chain of lobby sequences at the beat's own step, starts the beat, and then drives
 * plugs, a switch or plain time until the beat is over. The result is read mostly from the chain,
 * whose active sequence must have moved on to the following step, whether the merge worked or not.
 * The scene text is built in layers, with the globals and chain in front and a beat's own objects
 * after them, and it has to be booted before anything is looked up by name.
 */
#include <string>

#include "engine/animation/timeline/timeline_player.h"
#include "engine/math/quat.h"
#include "game/chapters/hotel/lobby/lobby_sequence_trigger.h"
#include "game/chapters/hotel/merge/merge_connections.h"
#include "game/chapters/hotel/merge/merge_machine.h"
#include "game/chapters/hotel/merge/merge_sequences.h"
#include "game/chapters/topiary/props/rootable_object_behavior.h"
#include "game/objects/behaviors/stickable_object_behavior.h"
#include "game/objects/controls/knife_switch.h"
#include "support/game_test.h"
#include "support/timeline_objects.h"

namespace vp {
namespace {

using Sequences = LobbySequenceTrigger::LobbySequences;

// The hotel's globals and its chain of plain lobby sequences, here at the given one.
std::string Hotel(const std::string& more) {
  // The text breaks off after a comma, so the caller's part must hold at least one object and must
  // not start with a comma itself. The eight entries S0 to S7 give the chain an object at each
  // place in its list, whichever step a test loads.
  return R"({"name": "Globals", "components": {"MergeHotelGlobals": {"_lobbySequenceTrigger": "../Chain"}}},
    {"name": "Chain", "components": {"LobbySequenceTrigger": {"_lobbySequences":
      ["../S0", "../S1", "../S2", "../S3", "../S4", "../S5", "../S6", "../S7"]}}},
    {"name": "S0", "components": {"BaseMergeHotelSequence": {}}},
    {"name": "S1", "components": {"BaseMergeHotelSequence": {}}},
    {"name": "S2", "components": {"BaseMergeHotelSequence": {}}},
    {"name": "S3", "components": {"BaseMergeHotelSequence": {}}},
    {"name": "S4", "components": {"BaseMergeHotelSequence": {}}},
    {"name": "S5", "components": {"BaseMergeHotelSequence": {}}},
    {"name": "S6", "components": {"BaseMergeHotelSequence": {}}},
    {"name": "S7", "components": {"BaseMergeHotelSequence": {}}}, )" +
         more;
}

class MergeSequenceTest : public GameTest {
 protected:
  // Loads the chain from a fresh save in which only the active step is set, then starts the beat
  // by hand. The scene must be booted first, since the chain is found by name. An ASSERT that
  // fails here leaves this helper only, not the test that called it, so the caller's next lines
  // still run.
  static void StartAt(Sequences sequence, Ref<VPScriptedSequence> beat) {
    LobbySequenceTrigger::LobbySequenceSave saved;
    saved.ActiveSequence = sequence;
    Find<LobbySequenceTrigger>("Chain")->Load(&saved);
    ASSERT_TRUE(beat->TryStartSequence(true));
  }
};

TEST_F(MergeSequenceTest, AWaitThatRunsOutUnmergedKillsTheBuildingAndLosesTheLineLater) {
  // The light to be looked at stands 60 m off and its wait times out after 0.1 s, while the
  // waiting timeline lasts 1 s, so the death has to begin within the 2 s allowed below. No plug
  // exists in this scene, so nothing can complete the merge.
  BootWith(Hotel(R"({"name": "Conference", "components": {"BuildingFishbowl_MergeSequence": {
      "_mergeHotelGlobals": "../Globals", "_waitingForMergeTimeline": "../Waiting",
      "_deathTimeline": "../Death", "_connectionLostTv": "../Lost TV",
      "_playersAttention": {"_lookAtCollider": "../Light", "_timeoutDuration": 0.1}}}},
    {"name": "Light", "position": [0, 2, 60], "components": {"BoxCollider": {"isTrigger": true}}},
    {"name": "Lost TV", "active": false}, )" +
                 MarkingTimeline("Waiting", 1.0f) + ", " + MarkingTimeline("Death", 30.0f)));
  const auto conference = Find<BuildingFishbowl_MergeSequence>("Conference");
  StartAt(Sequences::BeforeBuildingFishbowlMerge, conference);
  const auto death = Find<TimelinePlayer>("Death");
  ASSERT_TRUE(RunUntil([&] { return death->IsPlaying(); }, 2.0f));
  EXPECT_FALSE(conference->WasMergeSuccess());
  // The beat goes on up to the lobby; the screen comes twelve seconds after the death began.
  RunSeconds(11.5f);
  // Checked at 11.5 s and again at 12.5 s after the death began, which pins the screen's twelve
  // seconds from both sides.
  EXPECT_FALSE(Find("Lost TV")->IsActiveSelf());
  RunSeconds(1.0f);
  EXPECT_TRUE(Find("Lost TV")->IsActiveSelf());
  // The death timeline lasts 30 s and is not yet half over here, so the chain moves on without
  // waiting for its end.
  EXPECT_EQ(Find<LobbySequenceTrigger>("Chain")->GetActiveSequence(),
            Sequences::BeforePopcornEyeballMerge);
}

// The motel with its two guests plugged in: panels straight ahead of the plugs.
std::string Motel(bool withAnimation) {
  // Starts with its own comma so that it can be spliced in right after the helper's last goal.
  // Without it the Animation object is still in the scene, but the helper has no reference to it.
  const std::string animation = withAnimation ? R"(, "_mergeAnimation": "../Animation")" : "";
  // Each plug shares its panel's x and y. Its far face is at z 30.625 and the panel's near face at
  // 30.9, which leaves a gap of 0.275 m for the stick cast to cross. Only Plug A has the rootable
  // behavior, so it is the one that can be pulled out.
  return Hotel(R"({"name": "Motel", "components": {"EyeballPopcorn_MergeSequence": {
      "_mergeHotelGlobals": "../Globals", "_mergeActivityHelper": "../Helper", "_plugObj": "../Plug A",
      "_eyeballNpc": "../Eyeball", "_popcornNpc": "../Popcorn", "_mergeMurderController": "../Murder",
      "_doItNowScream": "@dialogue/hotel#hotel_pop_do_it_now"}}},
    {"name": "Helper", "components": {"MergeActivityHelper": {"_stickableA": "../Plug A",
      "_stickableB": "../Plug B", "_goalA": {"TargetRoot": "../Panel A"},
      "_goalB": {"TargetRoot": "../Panel B"})" +
               animation + R"(}}},
    {"name": "Animation", "components": {"MergeAnimationController": {
      "_mergeCharacterA": {"Root": "../Eyeball"}, "_mergeCharacterB": {"Root": "../Popcorn"},
      "_finalMergeCharacter": {"Root": "../Merged"}}}},
    {"name": "Eyeball", "position": [-3, 0, 40], "components": {"VPNpc": {}}},
    {"name": "Popcorn", "position": [3, 0, 40], "components": {"VPNpc": {}}},
    {"name": "Merged", "position": [0, 0, 40]},
    {"name": "Murder", "components": {"MergeMurderController": {}}},
    {"name": "Panel A", "position": [-1, 1, 31], "layer": "ExteriorFixed",
     "components": {"BoxCollider": {"size": [1, 1, 0.2]}, "StickableRoot": {"_colliders": ["."]}}},
    {"name": "Panel B", "position": [1, 1, 31], "layer": "ExteriorFixed",
     "components": {"BoxCollider": {"size": [1, 1, 0.2]}, "StickableRoot": {"_colliders": ["."]}}},
    {"name": "Plug A", "position": [-1, 1, 30.6], "layer": "ExteriorDynamic", "components": {
      "RigidBody": {"isKinematic": true}, "BoxCollider": {"size": 0.05}, "VPObject": {},
      "StickableObjectBehavior": {}, "RootableObjectBehavior": {}}},
    {"name": "Plug B", "position": [1, 1, 30.6], "layer": "ExteriorDynamic", "components": {
      "RigidBody": {"isKinematic": true}, "BoxCollider": {"size": 0.05}, "VPObject": {},
      "StickableObjectBehavior": {}}})");
}

TEST_F(MergeSequenceTest, APlugPulledMidMergeKillsThePairWithoutTheScream) {
  BootWith(Motel(true));
  const auto motel = Find<EyeballPopcorn_MergeSequence>("Motel");
  const auto plug = Find<RootableObjectBehavior>("Plug A");
  StartAt(Sequences::BeforePopcornEyeballMerge, motel);
  // Called by hand so that the lock on the plug is in place before the first check; the plug may
  // come loose only once the merge is running.
  motel->OnQueuedInitialize();
  EXPECT_FALSE(plug->canDetach);
  // The merge needs both plugs in their panels, so a plug that finds no panel ends the test here,
  // under its own name.
  for (const char* name : {"Plug A", "Plug B"}) {
    const auto stickable = Find<StickableObjectBehavior>(name);
    ASSERT_TRUE(stickable->TryToStick(stickable->CheckForCasts())) << name;
  }
  const auto animation = Find<MergeAnimationController>("Animation");
  // The guests' walk to the elevator takes its two seconds even with nowhere to walk.
  ASSERT_TRUE(RunUntil([&] { return animation->MergeProgress() > 0.2f; }, 5.0f));
  // The same plug that was locked before the merge can be pulled now that the animation is under
  // way.
  EXPECT_TRUE(plug->canDetach);
  // Writing the state directly stands for the pull itself, with no hand or claw in the scene; the
  // two frames after it let the beat notice.
  plug->currentBushState = RootableObjectBehavior::BushState::Detached;
  RunFrames(2);
  EXPECT_FALSE(Find("Eyeball")->IsActiveSelf());
  EXPECT_FALSE(Find("Popcorn")->IsActiveSelf());
  // Progress short of 1 shows that the pair was killed in the middle of the merge and not after it
  // had finished.
  EXPECT_LT(animation->MergeProgress(), 1.0f);
  EXPECT_EQ(CountLogged("hotel_pop_do_it_now"), 0);
  ASSERT_TRUE(RunUntil([&] { return motel->hasPlayedThisSession; }, 5.0f));
  // A failed merge moves the chain on just as a good one does, so the story cannot get stuck here.
  EXPECT_EQ(Find<LobbySequenceTrigger>("Chain")->GetActiveSequence(), Sequences::LobbyBeforeBoiler);
}

TEST_F(MergeSequenceTest, AMotelMergeWithoutAnAnimationStillEndsAndSparesThePair) {
  BootWith(Motel(false));
  const auto motel = Find<EyeballPopcorn_MergeSequence>("Motel");
  StartAt(Sequences::BeforePopcornEyeballMerge, motel);
  for (const char* name : {"Plug A", "Plug B"}) {
    const auto stickable = Find<StickableObjectBehavior>(name);
    ASSERT_TRUE(stickable->TryToStick(stickable->CheckForCasts())) << name;
  }
  ASSERT_TRUE(RunUntil([&] { return motel->hasPlayedThisSession; }, 5.0f));
  // Logged exactly once: the missing animation is reported and passed over, not retried each
  // frame.
  EXPECT_EQ(CountLogged("Null Merge Animation!"), 1);
  EXPECT_EQ(Find<LobbySequenceTrigger>("Chain")->GetActiveSequence(), Sequences::LobbyBeforeBoiler);
}

// Dr. Bush's room, its station plugged in as the beat begins: the plugs lie right before their
// panels.
TEST_F(MergeSequenceTest, AMonologueOverBeforeThePrimingPrimesByForceAndTheThrowEndsTheBeat) {
  BootWith(Hotel(R"({"name": "Bush room", "components": {"WineAlligator_MergeSequence": {
      "_mergeHotelGlobals": "../Globals", "_mergeActivityHelper": "../Station",
      "_inHotelRoomRoot": "../Inside", "_skipPhoneCall": true,
      "_bushsMergeMonologue": "@dialogue/hotel#hotel_wine_monologue"}}},
    {"name": "Inside"},
    {"name": "Bush", "template": "@templates/npc/character", "position": [0, 0, 40],
     "components": {"VPNpc": {"identity": "Rabbit"}}},
    {"name": "Station", "template": "@templates/hotel/merge_station", "position": [0, 0, 30]})"));
  const auto room = Find<WineAlligator_MergeSequence>("Bush room");
  EXPECT_FALSE(Find("Inside")->IsActiveSelf());
  StartAt(Sequences::BeforeWineAlligatorMerge, room);
  RunSeconds(1.5f);
  EXPECT_TRUE(Find("Inside")->IsActiveSelf());
  for (const auto [name, panel] : {std::pair{"Station/Plug A", "Station/Panel A"},
                                   std::pair{"Station/Plug B", "Station/Panel B"}}) {
    // Carried before its panel, its prongs face the panel as the claw holds it, turned toward the
    // mech.
    const Vec3 before = Find(panel)->GetTransform()->GetPosition() - Vec3(0.0f, 0.0f, 0.5f);
    // The half turn points the plug's forward along negative z, so its back, with the prongs,
    // looks at the panel half a metre further along positive z.
    Find(name)->GetTransform()->SetPose(before, Quat::Euler(0.0f, 180.0f, 0.0f));
    const auto plug = Find<StickableObjectBehavior>(name);
    ASSERT_TRUE(plug->TryToStick(plug->CheckForCasts())) << name;
  }
  const auto machine = Find<MergeMachine>("Station/Machine");
  // The monologue takes some five seconds; nobody punches the primer meanwhile.
  RunSeconds(3.0f);
  // About 4.5 s into the beat both plugs are in and the machine is still not primed, so plugging
  // in alone does not prime it.
  EXPECT_FALSE(machine->IsPrimed());
  ASSERT_TRUE(RunUntil([&] { return machine->IsPrimed(); }, 5.0f));
  // Priming only arms the machine; activation waits for the switch, and the beat stays open until
  // then.
  EXPECT_FALSE(machine->IsActivated());
  EXPECT_TRUE(room->IsPlayingOrPaused());
  // Raises the switch's event directly instead of moving the blade. The machine must react inside
  // this call, because the next line checks it with no frame run in between.
  Find<KnifeSwitchObjBehavior>("Station/Machine/Switch/Blade")->SwitchDown.Raise();
  EXPECT_TRUE(machine->IsActivated());
  ASSERT_TRUE(RunUntil([&] { return room->hasPlayedThisSession; }, 8.0f));
  EXPECT_EQ(Find<LobbySequenceTrigger>("Chain")->GetActiveSequence(),
            Sequences::BeforeBuildingFishbowlMerge);
}

}  // namespace
}  // namespace vp
