/*
 * Tests Vovo's meetings with the mech: the first encounter, the charge, the last stand and the
 * handling of content lists that are too short. FernManager gives the orders and VPFernNPC carries
 * them out, so the tests call the manager and read the result from Vovo's state, her locomotion
 * task or the sequence. Most run in a small text scene that a test may edit before it boots; the
 * last one uses the real district level.
 */
#include <string>

#include "game/characters/minor/vovo.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/hub/vp_mech.h"
#include "game/npc/court_fixture.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/story/sequences/vp_scripted_sequence.h"

namespace vp {
namespace {

using VovoTest = CourtTest;

// The encounter starts inactive, so each test decides when its clock begins to run. Start points
// and block positions are paired by index, A with A and B with B. The text is a list without
// closing brackets, so more objects can be appended after a comma, and some tests replace entries
// by their exact text.
constexpr std::string_view kVovo = R"(
  {"name": "Vovo", "position": [0, 0, 6], "components": {
     "VPFernNPC": {"identity": "Vovo", "locomotion": ".", "dialogueSource": ".", "animator": "Pivot", "rb": ".",
                   "hitMechTrigger": "Reach", "hideMechTrigger": "Reach"},
     "NavAgent": {"areaMask": 1, "radius": 0.3, "height": 1.5, "speed": 3},
     "FernLocomotion": {"agent": ".", "meshPivot": "Pivot", "_lookAt": "."},
     "NpcAttentionController": {}, "VPDialogueSource": {}, "RigidBody": {"isKinematic": true, "useGravity": false}},
   "children": [{"name": "Pivot", "components": {"Animator": {"stateMachine": "@animation/vovo#states"}}},
                {"name": "Reach", "components": {"MechCollisionTrigger": {}}}]},
  {"name": "Encounter", "active": false, "components": {"FernManager": {"fern": "../Vovo",
     "firstEncounterStartPoints": ["../Start A", "../Start B"], "firstEncounterBlockPositions": ["../Block A", "../Block B"],
     "hideSpots": ["../Hide"]}}},
  {"name": "Start A", "position": [8, 0, -8]}, {"name": "Block A", "position": [6, 0, -6]},
  {"name": "Start B", "position": [-8, 0, 8]}, {"name": "Block B", "position": [-6, 0, 6]},
  {"name": "Hide", "position": [0, 0, 9]})";

TEST_F(VovoTest, TheFirstMeetingWaitsOutTheStartAndBlocksByTheNearestStartPoint) {
  Boot(kVovo);
  Find("Encounter")->SetActive(true);
  FernManager& encounter = *Find<FernManager>("Encounter");
  VPFernNPC& vovo = *Find<VPFernNPC>("Vovo");
  encounter.TryStartFirstEncounter();
  RunSeconds(0.2f);
  EXPECT_FALSE(vovo.locomotion->HasTask()) << "within half a second of the start";
  RunSeconds(0.4f);
  // The total is now 0.6 s, past the half second in which a start is held back, so this request
  // can take effect.
  encounter.TryStartFirstEncounter();
  ASSERT_TRUE(RunUntil([&] { return vovo.GetState() == VPFernNPC::FernState::Blocking; }, 8));
  const Vec3 mech = Mech().motionRoot->GetPosition();
  // The nearer start point is worked out from where the mech really stands, so the test does not
  // depend on where the court puts it. The block position expected is the one with the same index.
  const bool nearerA = Distance(mech, PlaceOf("Start A")) < Distance(mech, PlaceOf("Start B"));
  EXPECT_LT(
      Distance(vovo.locomotion->GetRoot()->GetPosition(), PlaceOf(nearerA ? "Block A" : "Block B")),
      0.6f);
}

TEST_F(VovoTest, AResetStopsAChargeSoThatANewOneCanStart) {
  Boot(kVovo);
  VPFernNPC& vovo = *Find<VPFernNPC>("Vovo");
  const Vec3 home = vovo.GetTransform()->GetPosition();
  const RoutineHandle charge = vovo.TryChargeAtPlayer();
  RunSeconds(0.5f);
  EXPECT_TRUE(vovo.IsCharging());
  // A refused charge comes back as a handle that tests false, so callers can tell whether it
  // began.
  EXPECT_FALSE(vovo.TryChargeAtPlayer()) << "one charge at a time";
  vovo.DoReset();
  // The reset has to end the running routine as well as clear the charging flag; a charge that
  // went on could move her away from home again.
  EXPECT_FALSE(charge.IsActive());
  EXPECT_FALSE(vovo.IsCharging());
  EXPECT_TRUE(IsNear(vovo.GetTransform()->GetPosition(), home, 1e-4f)) << "back where she woke";
  EXPECT_TRUE(vovo.TryChargeAtPlayer());
}

TEST_F(VovoTest, AnAbortedLastStandMayBeStartedAgain) {
  std::string withStand(kVovo);
  const std::string_view hide = R"("hideSpots": ["../Hide"])";
  // The new field is added beside hideSpots and points to an object that is appended to the scene
  // in the Boot call below.
  withStand.replace(withStand.find(hide), hide.size(),
                    R"("hideSpots": ["../Hide"], "fernsLastStand": "../Last stand")");
  Boot(withStand + R"(, {"name": "Last stand", "components": {"VPScriptedSequence": {}}})");
  Find("Encounter")->SetActive(true);
  FernManager& encounter = *Find<FernManager>("Encounter");
  const Ref<VPScriptedSequence> stand = Find<VPScriptedSequence>("Last stand");
  encounter.StartFernsLastStand();
  ASSERT_TRUE(RunUntil([&] { return stand->IsPlayingOrPaused(); }, 1));
  stand->AbortSequence();
  // Gives the encounter two frames to see that the sequence was aborted before it is asked to
  // start it again.
  RunFrames(2);
  stand->playbackState = VPScriptedSequence::PlaybackState::NotPlaying;  // as a reset leaves it
  encounter.StartFernsLastStand();
  EXPECT_TRUE(RunUntil([&] { return stand->IsPlayingOrPaused(); }, 1));
}

// Content that lists too little: the field is named and Vovo stays where she is.
TEST_F(VovoTest, ShortListsNameTheirFieldAndLeaveHerStanding) {
  // Each row swaps one piece of the scene text, names part of the error expected and holds the
  // call that should raise it. The lambdas capture nothing, which is what lets them convert to
  // plain function pointers. In the last row hideSpots stays as it was and only marks the place
  // where an empty genericStopBarks is added.
  const struct {
    std::string_view from, to, error;
    void (*act)(FernManager&);
  } cases[] = {
      {R"("firstEncounterBlockPositions": ["../Block A", "../Block B"])",
       R"("firstEncounterBlockPositions": [])", "needs a block position for each",
       [](FernManager& m) { m.TryStartFirstEncounter(); }},
      {R"("hideSpots": ["../Hide"])", R"("hideSpots": [])", "hideSpots has nowhere to hide",
       [](FernManager& m) { m.RunAndHide(); }},
      {R"("hideSpots": ["../Hide"])", R"("hideSpots": ["../Hide"], "genericStopBarks": [])",
       "genericStopBarks has no lines", [](FernManager& m) { m.TickBarks(); }},
  };
  for (const auto& c : cases) {
    std::string vovo(kVovo);
    vovo.replace(vovo.find(c.from), c.from.size(), c.to);
    Boot(vovo);
    Find("Encounter")->SetActive(true);
    // Waits out the half second after activation; otherwise the first row could be held back as
    // too early and never reach the check on its lists.
    RunSeconds(0.6f);
    // The error is announced before the call, since the call itself may raise it.
    ExpectError(std::string(c.error));
    c.act(*Find<FernManager>("Encounter"));
    RunSeconds(0.5f);
    EXPECT_FALSE(Find<VPFernNPC>("Vovo")->locomotion->HasTask()) << c.error;
  }
}

// The district's Vovo, whom the mech meets off the story's road: she speaks before she charges.
TEST_F(VovoTest, InTheDistrictSheBlocksTheMechAndHasSomethingToSay) {
  BootToLevel("scenes/SCN_District");
  FernManager& encounter = *Find<FernManager>("Vovo's encounter");
  VPFernNPC& vovo = *Find<VPFernNPC>("Vovo");
  // Passes the half-second hold after the start, so a single request is enough here.
  RunSeconds(1.0f);
  encounter.TryStartFirstEncounter();
  ASSERT_TRUE(RunUntil([&] { return vovo.GetState() == VPFernNPC::FernState::Blocking; }, 10));
  // The three waits follow one another, so they also check the order: she blocks, speaks within 2
  // s of that, and charges within 10 s of starting to speak.
  ASSERT_TRUE(RunUntil([&] { return vovo.dialogueSource->IsPlaying(); }, 2));
  EXPECT_TRUE(RunUntil([&] { return vovo.IsCharging(); }, 10)) << "she charges once she has spoken";
}

}  // namespace
}  // namespace vp
