/*
 * Walks a mech through a small spa scene by teleporting it, and checks what the reception and gym
 * sequences do in answer. The shared fixture boots the scene, puts the mech at the origin and
 * records the spoken lines, so each test starts from the same spot and finds its sequence by
 * object name. Sequences are started by hand, then pushed on by the calls that the level's
 * triggers would make, with frames or seconds run between them. Results are read back from vent
 * positions, the notification list, the recorded lines and the ability permissions. One test boots
 * an altered copy of the scene instead.
 */
#include "game/chapters/spa/reception/asmr_soundbank.h"
#include "game/chapters/spa/reception/mech_to_rezovudov_gym_sequence.h"
#include "game/chapters/spa/reception/reception_sequence.h"
#include "game/chapters/spa/steam/spa_steam_hazard.h"
#include "game/chapters/spa/steam/steam_manager.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/dialogue/vp_dialogue_playback_instance.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/fire/fire_manager.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/story/tasks/task_system.h"
#include "game/story/wrist/notification.h"
#include "game/story/wrist/notification_system.h"
#include "support/player_test.h"

namespace vp {
namespace {

using State = VPScriptedSequence::PlaybackState;
using Ability = VPRestrictableAbility;

// The heap walk with two vents, three whispers, two timed messages, a hologram and the vent that
// stays 5 m ahead.
constexpr char kHeap[] = R"(
  {"name": "Walk Daverud", "template": "@templates/npc/daverud", "position": [-40, 0, 40]},
  {"name": "Whisperer", "template": "@templates/npc/character", "position": [40, 0, 40],
   "components": {"VPNpc": {"identity": "RezovudovASMR"}}},
  {"name": "Vent A", "template": "@templates/spa/steam_vent", "position": [0, -20, 0]},
  {"name": "Vent B", "template": "@templates/spa/steam_vent", "position": [0, -20, 0]},
  {"name": "Ahead", "template": "@templates/spa/steam_vent", "position": [0, -20, 0]},
  {"name": "Whispers", "components": {"ASMRSoundbank": {"rezovudovNPC": "../Whisperer",
    "asmrClips": ["@dialogue/spa#heap_asmr_1", "@dialogue/spa#heap_asmr_2", "@dialogue/spa#heap_asmr_3"]}}},
  {"name": "Hologram", "position": [0, 0, 200]},
  {"name": "Reception", "components": {"ReceptionSequence": {
    "environmentalCommentary": "@dialogue/spa#heap_commentary",
    "wellnessWarehouseMessages": ["First", "Second"], "warehouseMessageTiming": [3, 4],
    "rezovudovASMR": "../Whisperer", "holoRezovudov": "../Hologram", "steamParticleFX": "../Ahead",
    "steamHazardPool": ["../Vent A", "../Vent B"], "asmrPool": "../Whispers"}}},
  {"name": "Walk", "components": {"MechToRezovudovGymSequence": {}}})";

class SpaReceptionTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    BootWith(kHeap);
    MechTo({0, 0, 0});
    VPDialogueSource::onAnyNpcSpeak.Add(ListenerOwner::Forever(), [this](DialogueInstancePtr line) {
      spoken.push_back(line->data->GetName());
    });
  }
  // The two frames after the teleport let code that measures the mech's travel per frame see the
  // new place before a test reads the outcome.
  static void MechTo(Vec3 place) {
    Switch().TeleportMechAndBody(place, Quat::Identity(), SpawnConfig::PossessingMech);
    RunFrames(2);
  }
  // Keeps the order of the notification list, so the tests can take the last entry as the newest
  // message.
  static std::vector<std::string> Inbox() {
    std::vector<std::string> texts;
    for (const NotificationPtr& message : NotificationSystem::instance->_notificationList) {
      texts.push_back(message->GetMessage());
    }
    return texts;
  }
  /// Plays the walk up to the fire.
  static void WalkToTheFire(ReceptionSequence& reception) {
    // A failed ASSERT returns from this helper alone, not from the test that called it. The test's
    // own later checks then run on a walk that never reached the fire.
    ASSERT_TRUE(reception.TryStartSequence(true));
    reception.SwitchedToRezovudovBiome();
    ASSERT_TRUE(RunUntil([&] { return reception.CanPlayASMR(); }, 40.0f));
    RunSeconds(2.0f);
    reception.EnterFireArea();
  }
  int Said(std::string_view line) const {
    return static_cast<int>(std::ranges::count(spoken, line));
  }

  std::vector<std::string> spoken;
};

TEST_F(SpaReceptionTest, VentsBurstAheadTheWarehouseTextsAndRezovudovWhispersEveryThirdVent) {
  const Ref<ReceptionSequence> reception = Find<ReceptionSequence>("Reception");
  ASSERT_TRUE(reception->TryStartSequence(true));
  RunFrames(3);
  // The scene places this vent 20 m under the floor, so the height shows that it was moved as well
  // as the distance ahead.
  EXPECT_TRUE(IsNear(Find("Ahead")->GetTransform()->GetPosition(), Vec3(0, 0, 5)));
  // This message stays in the list and is part of the later counts: 2 means it and "First".
  EXPECT_EQ(Inbox().size(), 1u) << "Zor's message";
  reception->SwitchedToRezovudovBiome();
  RunFrames(2);

  // Ten metres on: the first vent bursts 25 m ahead; ten more: the second; then the first again.
  MechTo({0, 0, 11});
  // Steps of 11 m clear the ten-metre spacing with a metre to spare. The burst lands 25 m beyond
  // the mech: 11 + 25 = 36, then 22 + 25 = 47, then 33 + 25 = 58. With two vents in the pool, the
  // third placement takes Vent A again.
  EXPECT_TRUE(Find<SpaSteamHazard>("Vent A")->IsFiring());
  EXPECT_TRUE(IsNear(Find("Vent A")->GetTransform()->GetPosition(), Vec3(0, 0, 36), 0.1f));
  MechTo({0, 0, 22});
  EXPECT_TRUE(IsNear(Find("Vent B")->GetTransform()->GetPosition(), Vec3(0, 0, 47), 0.1f));
  MechTo({0, 0, 33});
  EXPECT_TRUE(IsNear(Find("Vent A")->GetTransform()->GetPosition(), Vec3(0, 0, 58), 0.1f));
  // Counted from zero, the burst at z 11 is placement 0, itself a multiple of three, so this
  // checks the opening wait and not the every-third rule.
  EXPECT_EQ(Said("heap_asmr_1"), 0) << "no whisper in the first 10 s";

  RunSeconds(3.2f);
  EXPECT_EQ(Inbox().size(), 2u);
  // Long enough for the second timing of 4 s even when it is counted from the first text.
  RunSeconds(4.2f);
  EXPECT_EQ(Inbox().back(), "Second");
  ASSERT_TRUE(RunUntil([&] { return reception->CanPlayASMR(); }, 6.0f));
  // Placements 3 to 6: only the fourth (a multiple of three) and the seventh whisper.
  for (int step = 4; step <= 7; ++step) {
    // Steps 4 to 7 put the mech at z 44, 55, 66 and 77. Counted from zero these are placements 3,
    // 4, 5 and 6, so the whispers belong to z 44 and z 77, and the clips are used in list order.
    MechTo({0, 0, 33.0f + 11.0f * static_cast<float>(step - 3)});
    RunSeconds(3.5f);
  }
  EXPECT_EQ(Said("heap_asmr_1"), 1);
  EXPECT_EQ(Said("heap_asmr_2"), 1);
  EXPECT_EQ(Said("heap_asmr_3"), 0);
}

TEST_F(SpaReceptionTest, TheFireLocksTheMechUntilThePlayerHoldsTheExtinguisherAndNoSteamHeats) {
  const Ref<ReceptionSequence> reception = Find<ReceptionSequence>("Reception");
  WalkToTheFire(*reception);
  ASSERT_TRUE(RunUntil([&] { return reception->IsMechLocked(); }, 20.0f));
  // Something must really burn here, because with no fire the lock lifts by itself and the checks
  // below would test nothing.
  ASSERT_GT(FireManager::GetInstance()->GetNumObjectsBurning(), 0);
  const VPAbilityPermission& permission = VPAbilityPermission::Instance();
  for (const Ability ability : {Ability::MechArmLevers, Ability::MechThrottle, Ability::MechJump,
                                Ability::MechTurnPulleys}) {
    EXPECT_FALSE(permission.Permitted(ability)) << EnumName(ability);
  }
  RunFrames(2);
  // Calls the manager directly, with no vent involved. The flag is read two frames later, so it
  // must not stay set.
  SteamManager::i->OnPlayerEnterSteam();
  RunFrames(2);
  EXPECT_FALSE(SteamManager::i->insideFogHazard) << "no heat while locked";
  // Puts the flames out without the player touching the extinguisher, which separates the two
  // conditions for unlocking.
  FireManager::GetInstance()->ExtinguishAll();
  RunSeconds(1.0f);
  EXPECT_TRUE(reception->IsMechLocked()) << "put out, but the extinguisher was never held";
  // Aborting has to release the lock and the abilities even though the lesson was never completed,
  // or the player would be left unable to drive.
  reception->AbortSequence();
  EXPECT_FALSE(reception->IsMechLocked());
  EXPECT_TRUE(permission.Permitted(Ability::MechThrottle));
}

TEST_F(SpaReceptionTest, WithNothingToBurnTheLessonGoesOnToTheHologram) {
  const Ref<ReceptionSequence> reception = Find<ReceptionSequence>("Reception");
  // Must come before the walk, so that the fire finds no object to light. The mech is still locked
  // at first, then let go without the extinguisher being held.
  FireManager::GetInstance()->flammableObjectPool.clear();
  WalkToTheFire(*reception);
  ASSERT_TRUE(RunUntil([&] { return reception->IsMechLocked(); }, 20.0f));
  ASSERT_TRUE(RunUntil([&] { return !reception->IsMechLocked(); }, 10.0f))
      << "nothing burning counts as put out";
  EXPECT_TRUE(VPAbilityPermission::Instance().Permitted(Ability::MechThrottle));

  reception->ReachReception();
  RunSeconds(1.0f);
  reception->NearHologram(true);
  RunSeconds(1.0f);
  EXPECT_LT(Find("Hologram")->GetTransform()->GetLocalScale().x, 1.5f);
  RunSeconds(1.2f);
  EXPECT_TRUE(IsNear(Find("Hologram")->GetTransform()->GetLocalScale(), Vec3::One(), 0.01f));
  EXPECT_TRUE(reception->IsMechLocked()) << "locked again for the detox";
  // About 4.7 s after NearHologram in all: 1 + 1.2 + 2.5. By then the detox is over, and finishing
  // must undo the second lock too.
  RunSeconds(2.5f);
  EXPECT_EQ(reception->playbackState, State::FinishedSuccess);
  EXPECT_FALSE(reception->IsMechLocked());
}

// Fewer texts than timings and no vents to burst: both are named, the one text still comes, and
// the walk goes on to the whispers.
TEST_F(PlayerTest, AHeapWithOneTextAndNoVentsNamesThemAndWalksOn) {
  // Uses the plain fixture because the text has to be changed before the scene is booted.
  std::string heap(kHeap);
  for (const auto& [from, to] :
       {std::pair<std::string_view, std::string_view>{
            R"("wellnessWarehouseMessages": ["First", "Second"])",
            R"("wellnessWarehouseMessages": ["First"])"},
        {R"("steamHazardPool": ["../Vent A", "../Vent B"])", R"("steamHazardPool": [])"}}) {
    // Each search text must match the scene above character for character. If the scene is
    // reworded, find returns npos and replace throws std::out_of_range.
    heap.replace(heap.find(from), from.size(), to);
  }
  BootWith(heap);
  Switch().TeleportMechAndBody(Vec3::Zero(), Quat::Identity(), SpawnConfig::PossessingMech);
  RunFrames(2);
  const Ref<ReceptionSequence> reception = Find<ReceptionSequence>("Reception");
  ASSERT_TRUE(reception->TryStartSequence(true));
  reception->SwitchedToRezovudovBiome();
  RunFrames(2);
  // Exactly one line each, so the warnings do not repeat with every frame.
  EXPECT_EQ(CountLogged("wellnessWarehouseMessages has 1 texts for 2 timings"), 1);
  EXPECT_EQ(CountLogged("steamHazardPool is empty"), 1);
  Switch().TeleportMechAndBody(Vec3(0, 0, 11), Quat::Identity(), SpawnConfig::PossessingMech);
  // This wait also outlasts the 3 s and 4 s message timings, so the missing "Second" below is not
  // just a text that is still to come.
  ASSERT_TRUE(RunUntil([&] { return reception->CanPlayASMR(); }, 15.0f));
  std::vector<std::string> texts;
  for (const NotificationPtr& message : NotificationSystem::instance->_notificationList) {
    texts.push_back(message->GetMessage());
  }
  EXPECT_EQ(std::ranges::count(texts, std::string("First")), 1);
  EXPECT_EQ(std::ranges::count(texts, std::string("Second")), 0);
  // Vent A still stands in the scene but is no longer in the pool. The same 11 m step fires it
  // when the pool lists it.
  EXPECT_FALSE(Find<SpaSteamHazard>("Vent A")->IsFiring());
}

TEST_F(SpaReceptionTest, TheWalkToTheGymPostsAMessageEvery200MetresFourAtMost) {
  const Ref<MechToRezovudovGymSequence> walk = Find<MechToRezovudovGymSequence>("Walk");
  ASSERT_TRUE(walk->TryStartSequence(true));
  RunSeconds(2.5f);
  const auto listed = [](AllTaksEnum task) {
    return std::ranges::any_of(TaskSystem::I->GetTodoTasks(),
                               [&](const auto& row) { return row->myTaskEnum == task; });
  };
  EXPECT_TRUE(listed(AllTaksEnum::RLD_Find_the_fanny_pack));
  EXPECT_TRUE(listed(AllTaksEnum::Rescue_the_King_of_Phoenix));
  // Taken after the start-up seconds, so the counts below cover just the messages that the
  // distance brings.
  const size_t before = Inbox().size();
  MechTo({0, 0, 150});
  EXPECT_EQ(Inbox().size(), before) << "not yet 200 m";
  // Stops at 201, 402 and so on up to 1206 m. Each passes another multiple of 200, six in all, yet
  // four messages are the limit.
  for (int stretch = 1; stretch <= 6; ++stretch)
    MechTo({0, 0, 201.0f * static_cast<float>(stretch)});
  EXPECT_EQ(Inbox().size(), before + 4);
  EXPECT_EQ(Inbox()[before], "Journey forward to find the KING.");
  EXPECT_EQ(Inbox().back(), "Don't Stop, Keep Movin");
  // Arrival ends the walk, not the last message.
  walk->HasReachedReception();
  RunFrames(2);
  EXPECT_EQ(walk->playbackState, State::FinishedSuccess);
}

}  // namespace
}  // namespace vp
