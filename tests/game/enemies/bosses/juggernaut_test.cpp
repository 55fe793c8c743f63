#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/script/input_script.h"
#include "engine/scene/frame.h"
#include "engine/scene/prelude.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/dialogue/vp_dialogue_playback_instance.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/enemies/bosses/dataeater/body/data_eater.h"
#include "game/enemies/bosses/dataeater/juggernaut/juggernaut_barrier.h"
#include "game/enemies/bosses/dataeater/juggernaut/juggernaut_sequence.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/objects/breakables/smash_object.h"
#include "game/render/reset/reset_fx_controller.h"
#include "game/shell/scenes/vp_scene_manager.h"
#include "game/tools/shop_vac/shop_vac_tool.h"
#include "support/player_test.h"

namespace vp {
namespace {

/// Daverud, the level script with all its lines, a boost section of one barrier, the last wall
/// and a barrier that stays broken, with the mech standing at the origin.
class JuggernautTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    VPDialogueSource::onAnyNpcSpeak.Add(ListenerOwner::Forever(), [this](DialogueInstancePtr line) {
      spoken.push_back({line->data->GetName(), Time::Now()});
    });
  }

  static Ref<JuggernautSequence> BootLevel(std::string_view more = "") {
    std::string lines;
    for (const char* field :
         {"dg_c_Intro", "dg_c_LockedGrate", "dg_c_PunchGrate", "dg_c_DropIn", "dg_c_SafeDownHere",
          "dg_d_TurnAround", "dg_d_BoostThroughRubble", "dg_d_PlayerDoesntBoost", "dg_e_DeadEnd",
          "dg_e_GulletJuice", "dg_e_BreakThroughCracks", "dg_e_BrokeIntoDestroyedGym",
          "dg_e_GoForThatRift", "dg_e_CheckOnRezovudov"}) {
      lines += fmt::format(R"("{}": "@dialogue/juggernaut#{}", )", field, LineOf(field));
    }
    BootWith(fmt::format(
        R"({{"name": "Daverud", "template": "@templates/dialogue/speaker", "components": {{"VPNpc": {{"identity": "Daverud"}}}}}},
          {{"name": "Boost barrier", "position": [0, 0, 40], "components": {{"JuggernautBarrier": {{}}}}}},
          {{"name": "Last wall", "position": [0, 0, 80], "components": {{"JuggernautBarrier": {{}}}}}},
          {{"name": "Stays broken", "position": [0, 0, 120], "components": {{"JuggernautBarrier": {{"shouldReset": false}}}}}},
          {{"name": "Chase", "components": {{"JuggernautSequence": {{{}
            "bc_d_FullSpeedReminder": "@dialogue/juggernaut#bc_d_FullSpeedReminder",
            "bc_d_MechPosessionBark": "@dialogue/juggernaut#bc_d_MechPosessionBark",
            "bc_d_BoostReminder": "@dialogue/juggernaut#bc_d_BoostReminder",
            "JuggernautBoostSection": ["#Boost barrier"], "lastWall": "#Last wall"}}}}}}{})",
        lines, more));
    Switch().TeleportMechAndBody(Vec3::Zero(), Quat::Identity(), SpawnConfig::PossessingMech);
    RunFrames(2);
    return Find<JuggernautSequence>("Chase");
  }

  static std::string LineOf(std::string_view field) {
    static const std::map<std::string_view, std::string_view> names{
        {"dg_c_Intro", "jug_intro"},
        {"dg_c_LockedGrate", "jug_locked_grate"},
        {"dg_c_PunchGrate", "jug_punch_grate"},
        {"dg_c_DropIn", "jug_drop_in"},
        {"dg_c_SafeDownHere", "jug_safe_down_here"},
        {"dg_d_TurnAround", "jug_turn_around"},
        {"dg_d_BoostThroughRubble", "jug_boost_through_rubble"},
        {"dg_d_PlayerDoesntBoost", "jug_doesnt_boost"},
        {"dg_e_DeadEnd", "jug_dead_end"},
        {"dg_e_GulletJuice", "jug_gullet_juice"},
        {"dg_e_BreakThroughCracks", "jug_break_through_cracks"},
        {"dg_e_BrokeIntoDestroyedGym", "jug_broke_into_gym"},
        {"dg_e_GoForThatRift", "jug_go_for_rift"},
        {"dg_e_CheckOnRezovudov", "jug_check_on_rezovudov"}};
    return std::string(names.at(field));
  }

  /// A soft reset of the level, run to its end.
  static void Die() {
    int resets = 0;
    VPSceneManager::OnAnySceneReset.Add(ListenerOwner::Forever(), [&](VPSceneRoot&) { ++resets; });
    VPSceneManager::ResetScene(false);
    ASSERT_TRUE(RunUntil([&] { return resets > 0; }, 10));
    ASSERT_TRUE(RunUntil([] { return !VPGlobals::I->resetFXController->IsAnimating(); }, 10));
    VPSceneManager::OnAnySceneReset.Clear();
  }

  int CountSpoken(std::string_view name) const {
    return static_cast<int>(
        std::ranges::count_if(spoken, [&](const auto& s) { return s.first == name; }));
  }

  std::vector<std::pair<std::string, float>> spoken;
};

TEST_F(JuggernautTest, BarriersCountPunchesAndAResetRestoresOnlyThoseThatShould) {
  BootLevel();
  const Ref<JuggernautBarrier> barrier = Find<JuggernautBarrier>("Boost barrier");
  const Ref<JuggernautBarrier> keeps = Find<JuggernautBarrier>("Stays broken");
  barrier->TakePunch();
  EXPECT_EQ(barrier->GetNumPunchesTaken(), 1);
  EXPECT_FALSE(barrier->IsBroken());
  keeps->BreakBarrier(true);
  keeps->BreakBarrier(true);
  EXPECT_TRUE(keeps->IsBroken());

  Die();
  EXPECT_EQ(barrier->GetNumPunchesTaken(), 0);
  barrier->TakePunch();
  EXPECT_FALSE(barrier->IsBroken()) << "two punches again after the reset";
  barrier->TakePunch();
  EXPECT_TRUE(barrier->IsBroken());
  EXPECT_TRUE(keeps->IsBroken()) << "one that should not reset stays broken";
}

TEST_F(JuggernautTest, BoostSectionBarksComeFourSecondsApartAndTheTutorialStopsAtAReset) {
  const Ref<JuggernautSequence> chase = BootLevel();
  EXPECT_TRUE(chase->GetCurrentSequenceRoutine().IsActive()) << "the tutorial runs from the start";
  ASSERT_TRUE(RunUntil([&] { return CountSpoken("jug_intro") == 1; }, 1));
  chase->PlayerBrokeFirstBarrier();
  chase->StartJuggernautBoostSequence();
  RunSeconds(13);
  std::vector<float> times;
  for (const auto& [name, at] : spoken) {
    if (name == "jug_possession") times.push_back(at);
  }
  ASSERT_GE(times.size(), 2u) << "while possessing the mech, the possession bark";
  for (size_t i = 1; i < times.size(); ++i) EXPECT_GE(times[i] - times[i - 1], 4.0f);
  EXPECT_EQ(CountSpoken("jug_full_speed"), 0);

  Die();
  EXPECT_FALSE(chase->GetCurrentSequenceRoutine().IsActive()) << "a reset stops it for good";
}

TEST_F(JuggernautTest, AfterTheDeadEndEveryThirdDeathJokesAndTheThirdByTheWallBreaksIt) {
  const Ref<JuggernautSequence> chase = BootLevel();
  const Ref<JuggernautBarrier> wall = Find<JuggernautBarrier>("Last wall");
  chase->ReachedDeadEnd();
  EXPECT_EQ(CountSpoken("jug_dead_end"), 1);
  chase->NearLastWall();
  const auto dieAndWait = [&] {
    Die();
    RunSeconds(2.5f);  // longer than a line
  };
  dieAndWait();
  EXPECT_EQ(CountSpoken("jug_gullet_juice"), 1) << "the first death counts 0";
  EXPECT_TRUE(chase->HasDiedAtDeadEnd());
  chase->ReachedDeadEnd();
  EXPECT_FALSE(chase->HasDiedAtDeadEnd());
  dieAndWait();
  EXPECT_FALSE(wall->IsBroken());
  Die();
  RunSeconds(0.6f);
  EXPECT_TRUE(wall->IsBroken()) << "soon after the third death by the wall";
  EXPECT_EQ(JuggernautSequence::deathTimes, 3);
  RunSeconds(2);
  dieAndWait();
  EXPECT_EQ(CountSpoken("jug_gullet_juice"), 2) << "the fourth death";
  EXPECT_GE(CountSpoken("jug_break_through_cracks"), 1);
}

TEST_F(JuggernautTest, TheMechInAWormsMouthResetsTheLevel) {
  BootLevel(
      R"(, {"name": "Jug worm", "template": "@templates/enemies/bosses/data_eater", "position": [0, 2.35, 30],
                  "components": {"JuggernautDataEater": {"_PerceptionScript": ".:DataEaterPerception"}}})");
  int resets = 0;
  VPSceneManager::OnAnySceneReset.Add(ListenerOwner::Forever(), [&](VPSceneRoot&) { ++resets; });
  RunSeconds(0.5f);
  EXPECT_EQ(resets, 0);
  const Ref<DataEater> worm = Find<DataEater>("Jug worm");
  worm->Teleport(VPTransform(Mech().GetRootPosition() + Vec3(0, 2, 0), Quat::Euler(0, 180, 0)));
  ASSERT_TRUE(RunUntil([&] { return resets > 0; }, 5));
}

// As a player did by hand at a desk, twice: one click of the plug gun at the grate, which takes
// two punches, and then a run and a boost at what it left. The grate it leaves must still read as
// a grate that stands, bars and all, where its bars vanished into a bare grey plate that the player
// took for a wall at the end of the way.
TEST_F(JuggernautTest, AGratePunchedOnceStandsBentWithItsBars) {
  PossessTheMechAtADesk("scenes/SCN_Juggernaut");
  InputScript::Parse(R"(mouse aim Grate
press key W
until "Motion root" Transform.position.z > 5 within 20
release key W
until @VP2DMechController speed < 0.01 within 5
while "Right plug gun" inactive within 10
  tap key R
  wait 1
end
wait 1
mouse aim Grate
tap key MouseLeft
wait 2
)")
      .PlayToEnd();
  const Ref<SceneObject> grate = Find("Grate");
  ASSERT_FALSE(grate->FindComponent<SmashObject>()->IsBroken()) << "two punches break it";
  const Ref<SceneObject> bent = Find("Grate/Bent");
  ASSERT_TRUE(bent->IsActiveInHierarchy()) << "the punch shows";
  EXPECT_FALSE(Find("Grate/Whole")->IsActiveInHierarchy());
  int bars = 0;
  for (const Ref<Transform>& part : bent->GetTransform()->GetChildren()) {
    if (part->GetSceneObject()->GetName().starts_with("Bar ")) ++bars;
  }
  EXPECT_EQ(bars, 11);
}

// As a player did by hand at a desk: from the start the mech walked on round the goo toward the
// yard's corner by the south wall, where the side walls stopped short of it, out onto the open
// plain, and was put back before the grate with no word. The yard is shut on every side.
TEST_F(JuggernautTest, AMechWalkingRoundTheGooStaysInTheYard) {
  PossessTheMechAtADesk("scenes/SCN_Juggernaut");
  InputScript::Parse("tap key Z").PlayToEnd();
  for (const float x : {14.0f, -14.0f}) {
    // Toward the corner beyond each side wall's end, a step north of the south wall.
    InputScript::Parse(fmt::format(R"(mouse aim "Wall south" offset {} -2 2.5 over 0.5
press key W
wait 12
release key W
)",
                                   x))
        .PlayToEnd();
    EXPECT_LT(Math::Abs(Mech().GetRootPosition().x), 11.5f) << "toward " << x;
  }
}

// As a player did by hand at a desk, at a few frames a second: with the vacuum on, the click held
// on the yard's spill of goo sucks it up and the spill shrinks, where every blob of it was too
// heavy for the suction, and only the idling vacuum bit at it now and then.
TEST_F(JuggernautTest, TheClickHeldOnTheYardsGooSucksItUpAtAFewFramesASecond) {
  PossessTheMechAtADesk("scenes/SCN_Juggernaut");
  InputScript::Parse(R"(while Shop-vac inactive within 10
  tap key R
  wait 1
end
mouse aim "Goo heap/Goo G" over 0.3
)")
      .PlayToEnd();
  // The vacuum eats goo from the upload of Rezovudov on, which this level follows.
  Mech().vacuumTool->EnableHackedTool(true);
  const Ref<Transform> blob = Find<Transform>("Goo heap/Goo G/Ball");
  const float size = blob->GetLocalScale().x;
  const float before = Duzu9000::i->GetCollectedGoo();
  Input::Feed::SetKey(Key::MouseLeft, true);
  for (int frame = 0; frame < 4 * 10; ++frame) Frame::Run(0.25f);
  Input::Feed::SetKey(Key::MouseLeft, false);
  EXPECT_GT(Duzu9000::i->GetCollectedGoo() - before, 10.0f) << "the spill feeds too slowly";
  EXPECT_LT(blob->GetLocalScale().x, size * 0.9f) << "the blob does not shrink";
}

}  // namespace
}  // namespace vp
