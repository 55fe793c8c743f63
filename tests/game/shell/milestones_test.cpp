/*
 * Checks how the story's progress steers the game: which objects are active, which abilities are
 * granted or forbidden, which milestone a shared scene stands for, and who is found under a name.
 * Tests that depend on progress boot first and then move the milestone with Set, forwards or
 * backwards, reading the result straight away. The others work on a queue, a sorted list or the
 * directory without booting a scene.
 */
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/actions/dialogue_action_restriction_manager.h"
#include "game/dialogue/actions/lookupable_object.h"
#include "game/npc/body/vp_npc.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/milestones/milestone_data.h"
#include "game/shell/milestones/milestone_manager.h"
#include "game/shell/milestones/vp_scene_milestone.h"
#include "game/shell/queue/executable.h"
#include "game/shell/restrictions/restriction_controller.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/shell/save/vp_game_data.h"
#include "game/shell/scenes/vp_change_scenes.h"
#include "support/game_test.h"

namespace vp {
namespace {

using enum VPMilestone;

class Story : public GameTest {
 protected:
  // Needs a booted game, since it goes through the manager's instance.
  static void Set(VPMilestone milestone) { MilestoneManager::Instance->SetMilestone(milestone); }
};

TEST_F(Story, GatesFollowTheMilestoneBothWays) {
  BootWith(R"({"name": "Gated", "components": {"InMilestoneActivationObj": {
    "_earliestMilestone": "_090_PlazaDestroyed_BeforeTopiary", "_latestMilestone": "_120_Lab_Escape"}}})");
  // Both ends of the gate belong to it. The order matters too: 100 comes after 125 has closed the
  // gate, so going back must open it again. NONE and END lie outside.
  const std::pair<VPMilestone, bool> kCases[] = {{_080_AutoWalkRezovudov, false},
                                                 {_090_PlazaDestroyed_BeforeTopiary, true},
                                                 {_120_Lab_Escape, true},
                                                 {_125_Topiary_DataEaterFight, false},
                                                 {_100_Topiary_PreUpload, true},
                                                 {NONE, false},
                                                 {END, false}};
  for (auto [milestone, isActive] : kCases) {
    Set(milestone);
    EXPECT_EQ(Find("Gated")->IsActiveSelf(), isActive) << EnumName(milestone);
  }
  // A range that begins at START takes in NONE as well.
  EXPECT_TRUE(MilestoneManager::Instance->IsMilestoneInRange(NONE, START, _050_QuietPlace));
}

TEST_F(Story, PromisesBeginAtTheirMilestoneAndAreForcedAfterIt) {
  BootWith();
  // Jumps far ahead without passing the milestones between, and the abilities promised on the way
  // must be there all the same.
  Set(_250_Trench);
  EXPECT_TRUE(VPGameData::ABILITIES->CanUseVoiceBox());
  EXPECT_TRUE(VPGameData::ABILITIES->HasPilotableHeadset());
  EXPECT_TRUE(VPGameData::ABILITIES->HasElectroPulseGlove());
  Set(_030_Upload_Daverud);
  // Setting the same milestone twice must not count as a step, or the previous milestone would
  // become _030_Upload_Daverud instead of staying _250_Trench.
  Set(_030_Upload_Daverud);
  // Going back before the milestone that grants the voice box takes it away again.
  EXPECT_FALSE(VPGameData::ABILITIES->CanUseVoiceBox());
  EXPECT_EQ(MilestoneManager::Instance->GetPreviousMilestone(), _250_Trench);
}

TEST_F(Story, ASharedSceneChoosesItsMilestoneAndPreload) {
  BootWith(
      R"({"name": "Shared", "components": {"PlazaDestroyedVPMilestone": {"_milestonesInScene": [225, 90, 210, 150]}}})");
  const auto scene = Find<VPSceneMilestone>("Shared");
  // The last case comes back from a side scene, to the milestone before.
  const int kCases[][3] = {
      {20, 90, 100}, {100, 150, 153}, {230, 225, 230}, {210, 210, 220}, {153, 210, 220}};
  // The order of the scene's list does not matter. From 20 the scene takes 90, the lowest of its
  // milestones still ahead; from 230, which is past them all, it takes 225, the highest. The
  // preload is the one that follows the chosen milestone in the story, not in the scene: 90 leads
  // to 100 and 150 to 153.
  for (auto [current, key, preload] : kCases) {
    Set(static_cast<VPMilestone>(current));
    VPMilestone next = NONE;
    EXPECT_TRUE(scene->ShouldPreloadNextMilestone(next));
    EXPECT_EQ(ToInt(scene->GetMilestoneKey()), key) << current;
    EXPECT_EQ(ToInt(next), preload) << current;
  }
  EXPECT_EQ(VPMilestoneExtentions::GetNext(_290_Credits), END);
  // The chain ends here: END has no successor and answers NONE.
  EXPECT_EQ(VPMilestoneExtentions::GetNext(END), NONE);
}

TEST_F(Story, ChaptersSortByNumberAndThenByText) {
  std::vector<ChapterInformationObject::Chapter> chapters;
  for (const char* index : {"b", "10", "a", "9"}) {
    chapters.push_back(std::make_shared<ChapterInformationObject::ChapterInformation>());
    chapters.back()->ChapterIndex = index;
  }
  // Sort answers with a negative number when the first chapter comes before the second, which the
  // comparison turns into the order std::ranges::sort needs.
  std::ranges::sort(chapters,
                    [](auto& a, auto& b) { return ChapterInformationObject::Sort(a, b) < 0; });
  std::string order;
  for (const auto& chapter : chapters) order += chapter->ChapterIndex;
  // As text, "10" would come before "9"; numbers are compared by value and stand before the
  // letters.
  EXPECT_EQ(order, "910ab");
}

TEST_F(Story, AnAbilityIsForbiddenUntilEveryRestricterLetsGo) {
  using enum VPRestrictableAbility;
  BootWith();
  VPAbilityPermission& permission = VPAbilityPermission::Instance();
  const auto controller = Spawn<RestrictionController>("Cut scene");
  // Two restricters now forbid the same ability, this controller and the dialogue actions, and
  // both must let go before it is permitted.
  controller->SetRestriction(MechJump);
  permission.dialogueActionRestrictionManager->SetRestrictionsFromDgAction(false, MechJump, None);
  EXPECT_NE(permission.DumpDebugStatuses().find("6: Permitted\n"), std::string::npos);
  // The dump names the object that holds a restriction, here the one spawned above.
  EXPECT_NE(permission.DumpDebugStatuses().find("Cut scene"), std::string::npos);

  // Disabling the controller lifts its own restriction only; the one from the dialogue still
  // stands.
  controller->SetEnabled(false);
  EXPECT_FALSE(permission.Permitted(MechJump));
  // Entering the loading screen drops the dialogue's restriction, and with the controller off
  // nothing is left to forbid the jump.
  VPChangeScenes::enterLoadingScreen.Raise();
  EXPECT_TRUE(permission.Permitted(MechJump));
  // The controller remembers what it restricts, so enabling it is enough to forbid the jump again.
  controller->SetEnabled(true);
  EXPECT_FALSE(permission.Permitted(MechJump));
  EXPECT_TRUE(permission.Permitted(None));
}

TEST_F(Story, AQueueTakesItsStepsInTurn) {
  Spawn<GlobalCoroutineContainer>();
  RunFrames();
  std::vector<int> frames;
  // Records the frame in which it runs, so the order and spacing of the steps can be read
  // afterwards. The same object stands in the queue three times.
  const auto note =
      std::make_shared<ActionExecutable>([&] { frames.push_back(Time::FrameCount()); });
  const auto wait = std::make_shared<ConditionExecutable>([] { return Time::FrameCount() >= 10; });
  ASSERT_TRUE(RunToEnd(ExecutableQueue({note, note, wait, note}).Execute()));
  ASSERT_EQ(frames.size(), 3u);
  // Each step gets a frame of its own, even when the one before it finishes at once.
  EXPECT_EQ(frames[1], frames[0] + 1);
  // The last note stands behind the wait, so it cannot run before frame 10.
  EXPECT_GE(frames[2], 10);
}

TEST_F(Story, TheDirectoryKeepsTheFirstUnlessForced) {
  const auto first = Create<VPNpc>();
  const auto second = Create<VPNpc>();
  Ref<VPNpc> found;
  VPDirectory::Register(NpcIdentity::Zor, first);
  // Without the force flag the name stays with its first holder, and this call changes nothing.
  VPDirectory::Register(NpcIdentity::Zor, second);
  // Taking off someone who does not hold the name must not free it.
  VPDirectory::Deregister(NpcIdentity::Zor, second);
  EXPECT_TRUE(VPDirectory::GetReference(NpcIdentity::Zor, found) && found == first);

  // The force flag hands the name to the second, after which the first can no longer take it off.
  VPDirectory::Register(NpcIdentity::Zor, second, true);
  VPDirectory::Deregister(NpcIdentity::Zor, first);
  DestroyImmediately(second);
  // A destroyed holder makes the answer false, but the reference is still written: found changes
  // from the first to the second.
  EXPECT_FALSE(VPDirectory::GetReference(NpcIdentity::Zor, found));
  EXPECT_EQ(found, second);
}

// A scene's stand-in may be given a character's name while it lies in a switched-off part of the
// mech, and go with its level without ever waking: the character who comes next takes the name.
TEST_F(Story, TheDirectoryGivesTheKeyOfADeadHolderToTheNextOne) {
  const Ref<SceneObject> off = SceneObject::Create("Switched off");
  off->SetActive(false);
  // The identity is set before the caller registers the character, as that is the name it is
  // registered under.
  const auto addNpc = [](Ref<SceneObject> parent) {
    const auto npc = SceneObject::Create("NPC", parent->GetTransform())->AddComponent<VPNpc>();
    npc->identity = NpcIdentity::Daverud;
    return npc;
  };
  addNpc(off)->RegisterIdent(false);
  const auto prop = off->AddComponent<LookupableObject>();
  VPDirectory::Register(ObjectRegistryId(7), prop);
  // Neither the character nor the prop is taken off the directory by hand, so their keys still
  // point at them when they die.
  Destroy(off);
  RunFrames();

  const Ref<SceneObject> on = SceneObject::Create("Switched on");
  const Ref<VPNpc> daverud = addNpc(on);
  // Registered without force, so the name is free for it only because the earlier holder is dead.
  daverud->RegisterIdent(false);
  const auto other = on->AddComponent<LookupableObject>();
  // The same rule is checked for objects registered under a number.
  VPDirectory::Register(ObjectRegistryId(7), other);
  Ref<VPNpc> npc;
  EXPECT_TRUE(VPDirectory::GetReference(NpcIdentity::Daverud, npc));
  EXPECT_EQ(npc, daverud);
  Ref<LookupableObject> found;
  EXPECT_TRUE(VPDirectory::GetReference(ObjectRegistryId(7), found));
  EXPECT_EQ(found, other);
  // While it lives, the first keeps its key.
  addNpc(on)->RegisterIdent(false);
  EXPECT_TRUE(VPDirectory::GetReference(NpcIdentity::Daverud, npc) && npc == daverud);
}

}  // namespace
}  // namespace vp
