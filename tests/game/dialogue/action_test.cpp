/*
 * Follows a dialogue action from its declaration by a handle, through the check when content is
 * loaded, to the listeners that consume it. Actions reach listeners either from a playing line, at
 * their timestamps, or straight from ManuallyTriggerDialogueAction. The fixture's listeners each
 * add a letter to one string, so that string shows who heard an action, how often and in what
 * order. The later tests use actions that the game itself consumes, for ability restrictions and
 * for finding objects by id.
 */
#include "dialogue_test.h"
#include "game/dialogue/actions/lookupable_object.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/npc/body/vp_npc.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/shell/scenes/vp_change_scenes.h"

namespace vp {
namespace {

// A and C are both ints with a bool between them, which lets the test tell a count per kind from a
// plain argument index.
const VPCustomDialogueActionHandle cda_Wave("Test_Hand_Wave", "Waves", IntCdaArg("A"),
                                            BoolCdaArg("B"), IntCdaArg("C"),
                                            EnumCdaArg<NpcEmotion>("D"));
// Differs from cda_Wave in case alone. Names are matched without regard to case, so a listener on
// either handle hears the same actions.
const VPCustomDialogueActionHandle cda_SameName("TEST_HAND_WAVE", "");

class ActionTest : public DialogueTest {
 protected:
  // The callback keeps a pointer to the fixture and writes to `heard`, so it must not be called
  // after the test has ended.
  DialogueActionCallback Note(char listener) {
    return [this, listener](const VPDialogueAction&) { heard += listener; };
  }

  DgActionSubscriptionGroup subscriptions;
  std::string heard;
};

TEST(ActionHandle, GivesArgumentsOfOneKindTheirFieldsInTurn) {
  VPDialogueAction action;
  action.int1 = 1;
  action.int2 = 2;
  EXPECT_EQ(std::get<int>(cda_Wave.arguments[0]->GetValue(action)), 1);
  // Argument 2 reads int2, not a third int field: it is the second int in the list, and the bool
  // before it does not count.
  EXPECT_EQ(std::get<int>(cda_Wave.arguments[2]->GetValue(action)), 2);
  EXPECT_EQ(cda_Wave.parmsString, "(int A, bool B, int C, NpcEmotion D)");
  // The name is split at its first underscore, so the suffix keeps the second one.
  EXPECT_EQ(cda_Wave.apiPrefix, "Test");
  EXPECT_EQ(cda_Wave.functionSuffix, "Hand_Wave");
}

TEST_F(ActionTest, AnActionThatNoCodeDeclaresIsAnErrorOfItsLineOrBeat) {
  // Doubled braces come out of fmt::format as single ones; the lone pair inside actionTrack takes
  // the actions.
  const auto line = [](std::string_view actions) {
    return fmt::format(R"({{"assets": {{"line": {{"class": "VPDialogueData", "character": "Razoze",
        "sound": "@sounds/voice_2s", "actionTrack": [{}]}}}}}})",
                       actions);
  };
  // All three load: the first matches a declared name in another case, the second is marked as a
  // placeholder, and the third is an Emotion, which needs no function name.
  Content::AddMemoryFile("dialogue/declared.json",
                         line(R"({"outputType": "CustomString", "functionName": "test_hand_wave"},
                                 {"outputType": "CustomString", "functionName": "Wave_Placeholder"},
                                 {"outputType": "Emotion"})"));
  EXPECT_TRUE(Content::Load<VPDialogueData>("dialogue/declared#line"));

  Content::AddMemoryFile("dialogue/undeclared.json", line(R"({"outputType": "Emotion"},
                                 {"outputType": "CustomString", "functionName": "Test_NoSuchAction"})"));
  // Positions in the path count from zero, so actionTrack.1 is the second action. One undeclared
  // name makes the whole load fail.
  ExpectError(
      "dialogue/undeclared.json: line (VPDialogueData): actionTrack.1.functionName: no code "
      "declares the action \"Test_NoSuchAction\", so nothing can consume it");
  EXPECT_FALSE(Content::Load<VPDialogueData>("dialogue/undeclared#line"));

  Content::AddMemoryFile("dialogue/beat.json", R"({"class": "VPConversationBeatData",
      "standaloneActions": [{"character": "Razoze", "action": {"outputType": "CustomString",
                                                               "functionName": "Test_Nothing"}}]})");
  ExpectError(
      "dialogue/beat.json: beat (VPConversationBeatData): standaloneActions.0.action."
      "functionName: no code declares the action \"Test_Nothing\"");
  EXPECT_FALSE(Content::Load<VPConversationBeatData>("dialogue/beat"));
}

TEST_F(ActionTest, TheSpeakersListenersComeFirstThenTheNewestGlobalOne) {
  // The flag after the handle or speaker makes a listener go after its first action. Here `o`
  // stays, while `n`, `r` and `d` are good for one.
  subscriptions.AddGlobalSubscription(cda_Wave, false, Note('o'));
  subscriptions.AddGlobalSubscription(cda_SameName, true, Note('n'));
  subscriptions.AddSubscription(cda_Wave, razoze, true, Note('r'));
  subscriptions.AddSubscription(cda_Wave, daverud, true, Note('d'));
  for (const float time : {0.0f, 0.3f, 0.6f, 1.5f}) {
    Sample("ouch_1")->AddAction(CustomAction("test_hand_wave", time + 0.001f));
  }
  ASSERT_TRUE(RunToEnd(Sample("ouch_1")->PlayAndAwait()));
  // The line is Razoze's, so `d` hears nothing. The first action goes to `r`, which is then gone;
  // the second to `n`, the newer global listener, which goes too; the third and fourth are left to
  // `o`. Each action is consumed by one listener.
  EXPECT_EQ(heard, "rnoo") << "the last lies past the end, and fires as the line ends";

  subscriptions.UnsubscribeAll();
  // With no listeners left, an action named as a placeholder passes without the error that the
  // declared one below brings.
  razoze->ManuallyTriggerDialogueAction(*CustomAction("Placeholder_Wave"));
  ExpectError("hit action <b>Test_Hand_Wave[...]</b> without any consumer");
  daverud->ManuallyTriggerDialogueAction(*CustomAction("Test_Hand_Wave"));
}

TEST_F(ActionTest, AnActionOnAFrameBoundaryOrAtTheStartFiresOnce) {
  subscriptions.AddGlobalSubscription(cda_Wave, false, Note('w'));
  // Half a second is a whole number of frames, so a frame ends exactly on it.
  for (const float time : {0.0f, 0.5f}) {
    Sample("ouch_1")->AddAction(CustomAction("Test_Hand_Wave", time));
  }
  ASSERT_TRUE(RunToEnd(Sample("ouch_1")->PlayAndAwait()));
  // An action missed at the start or on the boundary would leave one letter, and one fired by both
  // neighbouring frames would give three.
  EXPECT_EQ(heard, "ww");
}

TEST_F(ActionTest, IsForwardedOnceToTheCharacterThatItNames) {
  subscriptions.AddSubscription(cda_Wave, daverud, false, Note('d'));
  const auto action = CustomAction("Test_Hand_Wave");
  action->targetType = VPDialogueAction::Target::NpcById;
  action->npcByIdTarget = NpcIdentity::Daverud;
  // Forwarding has to reach Daverud's source even when it has no ownerNpc.
  daverud->ownerNpc = nullptr;
  razoze->ManuallyTriggerDialogueAction(*action);
  // A single letter also shows that Daverud's source, on receiving the action, does not forward it
  // again.
  EXPECT_EQ(heard, "d");

  action->npcByIdTarget = NpcIdentity::Vuzi;
  ExpectError("targets NPC Vuzi but we failed to find that NPC");
  razoze->ManuallyTriggerDialogueAction(*action);
}

TEST_F(ActionTest, ALineForbidsAnAbilityUntilTheNextLoadingScreen) {
  const auto mayJump = [] {
    return VPAbilityPermission::Instance().Permitted(VPRestrictableAbility::MechJump);
  };
  ASSERT_TRUE(mayJump());
  // Changes the loaded line itself, so the later Sample calls in the loop play it with this
  // function name.
  Sample("hold_still")->actionTrack[0]->functionName = "restrictions_forbid";
  // The second round shows that the loading screen lifts the ban without using up the line:
  // playing it again forbids the jump again.
  for (int loads = 0; loads < 2; ++loads) {
    ASSERT_TRUE(RunToEnd(Sample("hold_still")->PlayAndAwait()));
    EXPECT_FALSE(mayJump());
    VPChangeScenes::enterLoadingScreen.Raise();
    EXPECT_TRUE(mayJump());
  }

  const auto action = CustomAction("Restrictions_Forbid");
  action->enum1 = 25;
  action->enum2 = ToInt(VPRestrictableAbility::MechJump);
  // The bad value in enum1 is reported and skipped, while the valid one in enum2 still takes
  // effect. The ability was permitted before this, so the ban comes from this action.
  ExpectError("names 25, which is no ability");
  razoze->ManuallyTriggerDialogueAction(*action);
  EXPECT_FALSE(mayJump());
}

TEST_F(ActionTest, FindsObjectsByIdInAnyCase) {
  LoadObjects(R"(
    {"name": "First", "components": {"LookupableObject": {"lookupId": "Lamp", "respondToEnableDisable": true}}},
    {"name": "Second", "components": {"LookupableObject": {"lookupId": "lamp"}}})");
  const auto action = CustomAction("Look");
  action->string2 = "LAMP";
  action->CheckInitialize(false);
  Ref<Transform> transform;
  // Argument 1 is string2, since arguments count from zero. Both objects match "LAMP" without
  // regard to case, and the first one loaded wins.
  EXPECT_TRUE(LookupableObject::GetFromDgAction(*action, 1, transform));
  EXPECT_EQ(transform->GetName(), "First");
  EXPECT_FALSE(LookupableObject::GetFromDgAction(*action, 0, transform, true));

  Ref<VPNpc> npc;
  // The id is found, but its object has no VPNpc, so a lookup that asks for one reports an error
  // and fails.
  ExpectError("unable to find a required component of type VPNpc");
  EXPECT_FALSE(LookupableObject::GetFromDgAction(*action, 1, npc));

  Find("First")->SetActive(false);
  Ref<LookupableObject> found;
  // Switching First off takes the id out of the lookup, and Second, though still active with the
  // same id, does not take its place.
  EXPECT_FALSE(LookupableObject::GetFromId("lamp", found, true));
}

}  // namespace
}  // namespace vp
