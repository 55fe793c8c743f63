#include <string>

#include "engine/physics/rigid_body.h"
#include "game/chapters/hotel/lobby/answerable_phone.h"
#include "game/chapters/hotel/lobby/job_interview_sequence.h"
#include "game/chapters/hotel/lobby/lobby_lead_ins.h"
#include "game/chapters/hotel/lobby/lobby_sequence_trigger.h"
#include "game/chapters/hotel/merge/merge_sequences.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/spawn/vp_spawn_manager.h"
#include "game/objects/breakables/smash_object.h"
#include "game/objects/hands/mind_hand_tool.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/milestones/milestone_manager.h"
#include "game/story/questboard/quest_diagrams.h"
#include "game/story/questboard/questboard.h"
#include "game/story/questboard/questboard_collections.h"
#include "game/tools/plug_gun/punch_collider.h"
#include "support/player_test.h"

namespace vp {
namespace {

using Sequences = LobbySequenceTrigger::LobbySequences;

// The lobby's chain, with these sequences in place of plain ones, by their place in the chain.
std::string Chain(const std::string& sequences, const std::string& more) {
  // The sequences argument holds entries such as "S1": "Foo": {"a": 1}; where the semicolon ends
  // the entry. That one yields an object named S1 with the component "Foo": {"a": 1}. An entry
  // must therefore hold no other semicolon, and its marker needs exactly one space after the
  // colon.
  std::string json = R"({"name": "Globals", "components": {"MergeHotelGlobals": {
      "_lobbySequenceTrigger": "../Chain", "_lobbyPhone": "../Phone"}}},
    {"name": "Phone", "components": {"AnswerablePhone": {"_phoneReceiver": "../Receiver"}}},
    {"name": "Receiver", "template": "@templates/objects/crate", "position": [-6, 0.15, 0]},
    {"name": "Chain", "components": {"LobbySequenceTrigger": {"_lobbySequences":
      ["../S0", "../S1", "../S2", "../S3", "../S4", "../S5", "../S6", "../S7"]}}})";
  for (int i = 0; i < 8; ++i) {
    const std::string name = "S" + std::to_string(i);
    const std::string marker = "\"" + name + "\": ";
    const size_t at = sequences.find(marker);
    // Places that the caller does not mention get the base sequence with no fields, which keeps
    // the chain at eight entries and gives a real sequence something to hand over to.
    std::string type = "\"BaseMergeHotelSequence\": {}";
    if (at != std::string::npos) {
      // The search starts at the marker, so semicolons of earlier entries are not mistaken for
      // this one's end.
      const size_t end = sequences.find(';', at);
      type = sequences.substr(at + marker.size(), end - at - marker.size());
    }
    json += R"(, {"name": ")" + name + R"(", "components": {)" + type + "}}";
  }
  // The further objects come without a leading comma. It is added here, and left out when there
  // are none, so that the JSON stays valid.
  return json + (more.empty() ? "" : ", " + more);
}

class LobbyTest : public PlayerTest {
 protected:
  // Restores the chain from a save that names only the active sequence; its other fields keep
  // their defaults. The scene must already be booted, since the chain is looked up by name.
  static void LoadAt(Sequences sequence) {
    LobbySequenceTrigger::LobbySequenceSave saved;
    saved.ActiveSequence = sequence;
    Find<LobbySequenceTrigger>("Chain")->Load(&saved);
  }
};

// The interview sits in place S1, with a desk trigger, a help-wanted sign and two mugs around it.
class JobInterviewTest : public LobbyTest {
 protected:
  void SetUp() override { Boot(); }

  // The interview with these further fields, beside these further objects.
  void Boot(const std::string& fields = "", const std::string& objects = "") {
    // Both arguments are spliced into the middle of JSON: fields goes on inside the interview's
    // component and objects goes on after Mug 2, so each must be empty or begin with a comma. The
    // "};" after fields closes the component and ends the entry for Chain.
    BootWith(Chain(
        R"("S1": "IntroductionMergeHotelSequence": {"_mergeHotelGlobals": "../Globals",
          "_nearDeskTrigger": "../Desk", "_helpWantedSign": "../Sign",
          "_helpWantedGoalPos": "../Sign spot", "_mug1": "../Mug 1", "_mug2": "../Mug 2")" +
            fields + "};",
        R"({"name": "Desk", "position": [0, 1.5, 30],
            "components": {"BoxCollider": {"isTrigger": true, "size": [6, 3, 6]}, "MechCollisionTrigger": {}}},
          {"name": "Sign", "template": "@templates/objects/crate", "position": [8, 0.15, 0]},
          {"name": "Sign spot", "position": [9, 0.15, 0]},
          {"name": "Mug 1", "template": "@templates/objects/crate", "position": [-8, 0.15, 0], "components": {"SmashObject": {}}},
          {"name": "Mug 2", "template": "@templates/objects/crate", "position": [-9, 0.15, 0], "components": {"SmashObject": {}}})" +
            objects));
    // Looked up on each boot, because a test may boot again with other fields and the earlier
    // references would then belong to the scene before.
    interview = Find<IntroductionMergeHotelSequence>("S1");
    phone = Find<AnswerablePhone>("Phone");
  }

  // The desk's trigger is 6 m deep around z = 30 and so reaches from 27 to 33: z = 30 puts the
  // mech inside it and z = 0 well outside.
  static void PutMechAt(float z) {
    Switch().TeleportMechAndBody({0, 0, z}, Quat::Identity(), SpawnConfig::DataBodyInMech);
  }

  Ref<IntroductionMergeHotelSequence> interview;
  Ref<AnswerablePhone> phone;
};

TEST_F(JobInterviewTest, AMovedFirstMugLeavesTheSpareAndAnUncaughtOneEndsTheWaitAfterFiveSeconds) {
  EXPECT_FALSE(Find("Mug 2")->IsActiveSelf());
  LoadAt(Sequences::JobInterview);
  EXPECT_TRUE(Find("Sign")->IsActiveSelf());
  EXPECT_TRUE(Find("Desk")->IsActiveSelf());
  // The mug is moved after the load and before the start, so the interview has to notice when it
  // chooses a mug that the first one has left its place.
  Find("Mug 1")->GetTransform()->SetPosition({-8, 0.15f, 2});
  ASSERT_TRUE(interview->TryStartSequence(false));
  RunFrames(2);
  EXPECT_TRUE(interview->HasStartedSequence());
  EXPECT_EQ(interview->SelectedMug(), Find<VPObject>("Mug 2"));
  EXPECT_TRUE(Find("Mug 2")->IsActiveSelf());
  // The chosen mug is held still by being kinematic until the toss, which hands it to the physics.
  EXPECT_TRUE(Find<RigidBody>("Mug 2")->IsKinematic());
  EXPECT_FALSE(Find("Desk")->IsActiveSelf());

  // The toss is the opening conversation's; nobody holds the mug, so the wait runs out.
  interview->TossMugAtMech();
  EXPECT_FALSE(Find<RigidBody>("Mug 2")->IsKinematic());
  // The wait is bracketed: no ringing after 4.5 s, ringing by 5.5 s.
  RunSeconds(4.5f);
  EXPECT_FALSE(phone->IsPhoneRinging());
  RunSeconds(1.0f);
  EXPECT_TRUE(phone->IsPhoneRinging());

  // The receiver picked up lets the call, the hiring and the departure run to the next sequence.
  phone->SetRinging(false);
  // S2 is a plain sequence in this scene, so its having played shows that the interview ended and
  // the chain moved on by itself.
  ASSERT_TRUE(
      RunUntil([&] { return Find<BaseMergeHotelSequence>("S2")->hasPlayedThisSession; }, 8));
  EXPECT_EQ(Find<LobbySequenceTrigger>("Chain")->GetActiveSequence(),
            Sequences::BeforeWineAlligatorMerge);
  // The receiver must be free to grab again once the interview is over.
  EXPECT_FALSE(Find<VPObject>("Receiver")->ungrabbable);
}

// Ruzadideve's word on the tossed mug, as its wait ends one way or another.
class MugLineTest : public JobInterviewTest {
 protected:
  // LeftLying does nothing to the mug, so the wait has to run out by itself.
  enum class Fate { Caught, Broken, LeftLying };

  void SetUp() override {
    Boot(R"(, "_caughtMugDialogue": "@dialogue/hotel#hotel_caught_mug",
              "_droppedMugDialogue": "@dialogue/hotel#hotel_dropped_mug")",
         R"(, {"name": "Ruzadideve", "template": "@templates/dialogue/speaker",
               "components": {"VPNpc": {"identity": "Ruzadideve"}}})");
  }

  // Plays the interview up to the toss, deals with the mug as fate says, and expects the given
  // line to start the given number of seconds after the toss, within 0.1 s.
  void ExpectLine(Fate fate, std::string_view line, float after) {
    LoadAt(Sequences::JobInterview);
    ASSERT_TRUE(interview->TryStartSequence(false));
    RunFrames(2);
    interview->TossMugAtMech();
    // The clock starts at the toss and not at the catch or the break, so the two frames that
    // follow count toward the 0.05 s expected of an immediate answer.
    const float tossed = Time::Now();
    RunFrames(2);
    if (fate == Fate::Caught) {
      // The grip is pressed before the grab, so that the left hand is closed around the mug while
      // frames go by.
      Device().SetGrip(Side::Left, 1.0f);
      Player().AllDataHands.at(0).As<MindHandTool>()->Grab(*Find<VPObject>("Mug 1"));
    } else if (fate == Fate::Broken) {
      Find<SmashObject>("Mug 1")->Break();
    }
    const Ref<VPDialogueSource> voice = VPDialogueSource::OfCharacter(NpcIdentity::Ruzadideve);
    // The limit of 6 s has to stay above the longest expected delay, the 5 s of a mug left lying.
    ASSERT_TRUE(RunUntil([&] { return voice->IsPlaying(); }, 6.0f));
    EXPECT_NEAR(Time::Now() - tossed, after, 0.1f);
    // The line's name tells praise from regret; the time alone could not tell a caught mug from a
    // broken one.
    EXPECT_EQ(voice->GetCurrentPlayBackInstance()->data->GetName(), line);
  }
};

TEST_F(MugLineTest, ACaughtMugIsPraisedAtOnce) {
  ExpectLine(Fate::Caught, "hotel_caught_mug", 0.05f);
}

TEST_F(MugLineTest, ABrokenMugIsRegrettedAtOnce) {
  ExpectLine(Fate::Broken, "hotel_dropped_mug", 0.05f);
}

TEST_F(MugLineTest, AMugLeftLyingIsRegrettedAfterFiveSeconds) {
  ExpectLine(Fate::LeftLying, "hotel_dropped_mug", 5.0f);
}

// The visits last 6 s and 3.5 s, 9.5 s together, which is not enough; one more second makes 10.5 s
// and is. The 3 s away do not count, or the interview would have begun during the second visit,
// and they do not reset the sum either.
TEST_F(JobInterviewTest, TimeAtTheDeskAddsUpAcrossVisits) {
  LoadAt(Sequences::JobInterview);
  PutMechAt(30);
  RunSeconds(6.0f);
  PutMechAt(0);
  RunSeconds(3.0f);
  PutMechAt(30);
  RunSeconds(3.5f);
  EXPECT_FALSE(interview->HasStartedSequence());
  RunSeconds(1.0f);
  EXPECT_TRUE(interview->HasStartedSequence());
}

// No sequence has started here, so no mug has been selected. The toss still counts as done, so
// that whatever waits for it is not held up for good.
TEST_F(JobInterviewTest, TheTossWithoutAMugIsAnErrorAndLetsTheInterviewOn) {
  ExpectError("No mug was selected to throw!");
  interview->TossMugAtMech();
  EXPECT_TRUE(interview->HasTossedMug());
  EXPECT_EQ(interview->SelectedMug(), nullptr);
}

TEST_F(JobInterviewTest, TheRingingPhoneHurriesThreeSecondsInThenEveryFiveUntilAnswered) {
  Boot(R"(, "_pickUpPhoneHurryUp": {"data": "@dialogue/hotel#hotel_pick_up_phone"})",
       R"(, {"name": "Ruzadideve", "template": "@templates/dialogue/speaker",
             "components": {"VPNpc": {"identity": "Ruzadideve"}}},
          {"name": "Board", "components": {"Questboard": {"_collections": ["."]},
             "RldBaseQuestboardCollection": {"_root": ".", "_diagrams": ["."]},
             "MergeHotelQuestDiagram": {"_enteredHotelRoot": "Entered",
               "_completedInterviewRoot": "Interviewed", "_gotRewardRoot": "Rewarded"}},
           "children": [{"name": "Entered"}, {"name": "Interviewed"}, {"name": "Rewarded"}]})");
  // The milestone is set and the board loaded before the interview starts, so the board is ready
  // to take the flag that the interview sets.
  MilestoneManager::Instance->SetMilestone(VPMilestone::_155_MergeHotel);
  Find<Questboard>("Board")->Load();
  LoadAt(Sequences::JobInterview);
  ASSERT_TRUE(interview->TryStartSequence(false));
  RunFrames(2);
  // The whole list is compared, so the flag must be there once and no other flag beside it.
  EXPECT_EQ(Questboard::Instance->GetDiagram<MergeHotelQuestDiagram>()->GetSaveData()->SavedFlags,
            std::vector{MergeHotelQuestDiagram::CompletedInterview.GetId()})
      << "as the interview begins";

  interview->TossMugAtMech();
  ASSERT_TRUE(RunUntil([&] { return phone->IsPhoneRinging(); }, 8));
  const float rang = Time::Now();
  const Ref<VPDialogueSource> voice = VPDialogueSource::OfCharacter(NpcIdentity::Ruzadideve);
  std::vector<float> hurryUps;
  bool wasSpeaking = false;
  // Hurry-ups are due at 3, 8 and 13 s. A window of 14 s takes in these three and ends well before
  // a fourth at 18 s.
  while (Time::Now() - rang < 14.0f) {
    RunFrames();
    // Counts the frame on which speech begins, so a line that lasts many frames is counted once.
    if (voice->IsPlaying() && !wasSpeaking) hurryUps.push_back(Time::Now() - rang);
    wasSpeaking = voice->IsPlaying();
  }
  ASSERT_EQ(hurryUps.size(), 3u);
  for (size_t i = 0; i < hurryUps.size(); ++i) {
    EXPECT_NEAR(hurryUps[i], 3.0f + 5.0f * static_cast<float>(i), 0.05f) << "hurry-up " << i;
  }

  phone->SetRinging(false);
  // Taken anew from the voice, so that a line still being spoken when the phone is answered does
  // not count as a new one.
  wasSpeaking = voice->IsPlaying();
  const float answered = Time::Now();
  int after = 0;
  // Six seconds is longer than the five between hurry-ups, so one still pending would be heard
  // within it.
  while (Time::Now() - answered < 6.0f) {
    RunFrames();
    if (voice->IsPlaying() && !wasSpeaking) ++after;
    wasSpeaking = voice->IsPlaying();
  }
  EXPECT_EQ(after, 0) << "no hurry-up once the receiver is picked up";
}

class LeadInTest : public LobbyTest {};

TEST_F(LeadInTest, ToniLeavingQueuesTheInterviewEvenWhenAbortedAndToniGoesLater) {
  BootWith(Chain(R"("S0": "TonyLeavingMergeHotelSequence": {"_mergeHotelGlobals": "../Globals",
                      "_tonyNpc": "../Toni"};)",
                 R"({"name": "Toni", "components": {"VPNpc": {}}})"));
  // Loading without a save begins the chain at its first sequence, which starts playing at once.
  Find<LobbySequenceTrigger>("Chain")->Load(nullptr);
  const auto toni = Find<TonyLeavingMergeHotelSequence>("S0");
  EXPECT_TRUE(toni->IsPlayingOrPaused());
  EXPECT_TRUE(Find("Toni")->IsActiveSelf());
  // Aborting must still queue the interview, or the chain would be stuck at its first sequence.
  // The queued interview's trigger is not active yet.
  toni->AbortSequence();
  const auto chain = Find<LobbySequenceTrigger>("Chain");
  EXPECT_EQ(chain->GetActiveSequence(), Sequences::JobInterview);
  EXPECT_FALSE(chain->IsLobbyTriggerActive());
  // Toni stays visible for a while after the abort: still there at 4.5 s and gone by 5.5 s.
  RunSeconds(4.5f);
  EXPECT_TRUE(Find("Toni")->IsActiveSelf());
  RunSeconds(1.0f);
  EXPECT_FALSE(Find("Toni")->IsActiveSelf());
}

TEST_F(LeadInTest, TheGuestsChatAtOnceWhenRestoredAndAPunchForceStartsTheirMerge) {
  BootWith(
      Chain(R"("S4": "BeforePopcornEyeball_MergeSequence": {"_mergeHotelGlobals": "../Globals",
                      "_mergeSequence": "../Merge", "_popcornNpc": "../Popcorn", "_eyeballNpc": "../Eyeball",
                      "_popcornPunchCollider": "../Popcorn", "_approachTrigger": "../Approach",
                      "_idleChatConversation": "@dialogue/hotel#hotel_popcorn_idle_chat"};)",
            R"({"name": "Popcorn", "template": "@templates/npc/character", "position": [3, 0, 10],
                      "components": {"VPNpc": {"identity": "Popcorn"}, "PunchCollider": {}}},
                    {"name": "Eyeball", "template": "@templates/npc/character", "position": [4, 0, 10],
                      "components": {"VPNpc": {"identity": "Eyeball"}}},
                    {"name": "Approach", "position": [0, 1.5, 40], "components": {
                      "BoxCollider": {"isTrigger": true, "size": 3}, "MechCollisionTrigger": {}}},
                    {"name": "Merge", "components": {"EyeballPopcorn_MergeSequence": {
                      "_mergeHotelGlobals": "../Globals"}}})"));
  const auto leadIn = Find<BeforePopcornEyeball_MergeSequence>("S4");
  // Hides the guests as they are before their turn, so that seeing them after the load proves that
  // the restored sequence brought them back.
  leadIn->InitializeInactive();
  EXPECT_FALSE(Find("Popcorn")->IsActiveSelf());
  LoadAt(Sequences::BeforePopcornEyeballMerge);
  EXPECT_TRUE(leadIn->IsPlayingOrPaused());
  EXPECT_TRUE(Find("Popcorn")->IsActiveSelf());
  // Half a second without a punch shows that the chat does not lead into the merge by itself so
  // soon.
  RunSeconds(0.5f);
  const auto merge = Find<EyeballPopcorn_MergeSequence>("Merge");
  EXPECT_FALSE(merge->IsPlayingOrPaused());
  // A default collision is enough here, as the punch is reported by the event itself and no glove
  // has to touch the guest.
  Find<PunchCollider>("Popcorn")->onGloveCollisionAction.Raise(Collision{});
  EXPECT_TRUE(leadIn->WasNpcPunched());
  RunFrames(2);
  // A merge with so little linked may be over within the two frames, so having played counts as
  // well as still playing.
  EXPECT_TRUE(merge->hasPlayedThisSession || merge->IsPlayingOrPaused());
  EXPECT_FALSE(leadIn->IsPlayingOrPaused());
}

TEST_F(LeadInTest, AFishbowlLeadInRestoredFromASaveSkipsItsFirstLines) {
  BootWith(
      Chain(R"("S3": "BeforeBuildingFishbowl_MergeSequence": {"_mergeHotelGlobals": "../Globals",
                      "_followUpSequence": "../Merge",
                      "_firstTriggerDialogue": "@dialogue/hotel#hotel_fishbowl_first",
                      "_ambientDialogues": ["@dialogue/hotel#hotel_fishbowl_ambient_1"]};)",
            R"({"name": "Merge", "components": {"BaseMergeHotelSequence": {}}})"));
  LoadAt(Sequences::BeforeBuildingFishbowlMerge);
  const auto chain = Find<LobbySequenceTrigger>("Chain");
  EXPECT_TRUE(chain->IsLobbyTriggerActive());
  // The load leaves the lead-in queued and its trigger active; firing it stands in for whatever
  // would set the trigger off in play.
  chain->FireQueuedSequence(false);
  const auto leadIn = Find<BeforeBuildingFishbowl_MergeSequence>("S3");
  // Three seconds, then the one-second ambient line: the first lines would take longer.
  RunSeconds(2.8f);
  EXPECT_TRUE(leadIn->IsPlayingOrPaused());
  // The pause and the ambient line end about 4 s in. The limit falls at 2.8 + 2.5 = 5.3 s, too
  // soon if the first lines were spoken as well.
  ASSERT_TRUE(
      RunUntil([&] { return Find<BaseMergeHotelSequence>("Merge")->hasPlayedThisSession; }, 2.5f));
}

}  // namespace
}  // namespace vp

namespace vp {

// Takes its player from PlayerTest, since answering needs a hand that can grab the receiver.
class PhoneTest : public PlayerTest {};

/// Where nothing is heard, the tag over the phone is what shows it ringing: there from the ring
/// until a hand picks the receiver up, and not before the next ring.
TEST_F(PhoneTest, ATagShowsThePhoneRingingUntilTheReceiverIsPickedUp) {
  BootWith(R"({"name": "Phone", "position": [0, 1, 0.5],
    "components": {"AnswerablePhone": {"_phoneReceiver": "Receiver", "_recieverRestingPlace": "Cradle",
                                       "_ringingTag": "Ringing tag"}},
    "children": [{"name": "Cradle", "position": [0, 0.15, 0]},
                 {"name": "Receiver", "template": "@templates/objects/crate", "position": [0, 0.15, 0],
                  "components": {"RootableObjectBehavior": {}}},
                 {"name": "Ringing tag", "template": "@templates/ui/name_tag"}]})");
  AnswerablePhone& phone = *Find<AnswerablePhone>("Phone");
  const Ref<SceneObject> tag = Find("Phone/Ringing tag");
  RunFrames();
  EXPECT_FALSE(tag->IsActiveSelf()) << "silent, the phone shows no tag";

  // The tag is checked only after a second of ringing, which gives it time to appear.
  phone.SetRinging(true);
  RunSeconds(1.0f);
  EXPECT_TRUE(tag->IsActiveSelf());

  Device().SetGrip(Side::Left, 1.0f);
  Player().AllDataHands.at(0).As<MindHandTool>()->Grab(*Find<VPObject>("Receiver"));
  // Grabbing is what answers: the phone notices the held receiver within two frames, without a
  // call to SetRinging.
  RunFrames(2);
  EXPECT_TRUE(phone.IsInPhoneCall());
  EXPECT_FALSE(tag->IsActiveSelf()) << "answered";
}

}  // namespace vp
