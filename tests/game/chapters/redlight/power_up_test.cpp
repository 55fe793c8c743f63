/*
 * Tests both versions of the desk's power-up. The first fixture possesses a mech and follows the
 * timeline version: the timeline stops at its marks until the player comes near, reaches the desk,
 * charges the left glove and plugs it into the outlet. The second needs no mech and calls the
 * conversation version's plug step directly, to watch the citizens walk and vanish. In both, the
 * plug is what unlocks the desk's tube, and times are compared with the marks in the scene text.
 */
#include "engine/animation/timeline/timeline_player.h"
#include "game/chapters/redlight/desk/security_desk_power_up.h"
#include "game/chapters/redlight/district_test_support.h"
#include "game/mech/display/mech_ui.h"
#include "game/mech/hub/vp_mech.h"
#include "game/shell/save/vp_game_data.h"
#include "game/story/tasks/task_system.h"
#include "game/tools/plug_gun/plug_gun.h"
#include "game/tools/plug_gun/punch_outlet.h"
#include "game/vehicles/goo_tube/mech_szaduzo.h"
#include "support/arms_test.h"

namespace vp {
namespace {

using State = VPScriptedSequence::PlaybackState;
using Graphic = MechUI::TutorialGraphic;
using Tasks = AllTaksEnum;

/// The possessed mech at the security desk after the upload: the timeline version of the power-up,
/// held at its marks, with the outlet ahead of the mech's left hand and the desk's tube.
class PowerUpTest : public ArmsTest {
 protected:
  void SetUp() override {
    // The signals at 0.2, 6.2 and 21.2 are the marks where the test finds the clock held: until
    // NearNpcs, until InDesk and until the plug is in. The expected times in the test are tied to
    // these numbers, so change them together.
    Possess(R"({"name": "Desk", "components": {"SecurityDeskManager": {"doorBlocker": "Blocker"}},
        "children": [{"name": "Blocker"}]},
      {"name": "Power-up", "components": {
        "SecurityDesk2Timeline": {"director": ":TimelinePlayer", "deskManager": "../Desk",
          "plug": "../Outlet:PunchOutlet", "tubeScoops": ["../Desk tube"]},
        "TimelinePlayer": {"playOnActivation": true, "bindings": [{"track": "desk", "target": "."}],
          "timeline": {"tracks": [{"class": "SignalTrack", "name": "desk", "signals": [
            {"time": 0.2, "operation": "IdleLoopCheck"}, {"time": 6.2, "operation": "WaitingToGetToDesk"},
            {"time": 8, "operation": "PlugIsUp"}, {"time": 21.2, "operation": "NPCsWaitingForPower"},
            {"time": 30, "operation": "IdleLoopCheck"}]}]}}}},
      {"name": "Outlet", "template": "@templates/tools/outlet", "position": [-0.2, 1.2, 5]},
      {"name": "Desk tube", "template": "@templates/vehicles/goo_tube", "position": [20, 0, 0],
       "components": {"MechSzaduzo": {"isLoocked": true}}})");
    powerUp = Find<SecurityDesk2Timeline>("Power-up");
    director = Find<TimelinePlayer>("Power-up");
    VPGameData::ABILITIES->SetAbility(VPGameData::AbilitiesSaveData::Ability::ElectroPulseGlove,
                                      true);
    // Both tasks have to be on the list from the start for the test to see them marked as done.
    TaskSystem::AddTask(Tasks::PlazaDestroyed_Restore_Power, -1.0f, TaskSystem::kAppend);
    TaskSystem::AddTask(Tasks::Zodida_Power_on_the_tubes, -1.0f, TaskSystem::kAppend);
  }

  static bool Shows(Graphic graphic, Hand side) {
    const Ref<SceneObject> shown = MechUI::GetInstance()->GetTutorialGraphic(graphic, side);
    // A graphic that does not exist for this side counts as not shown, so an EXPECT_FALSE on Shows
    // also passes when there is none.
    return shown && shown->IsActiveSelf();
  }
  static PlugGun& LeftGlove() { return *Mech().boxingGloveToolLeft; }
  double Time() const { return director->GetTime(); }

  Ref<SecurityDesk2Timeline> powerUp;
  Ref<TimelinePlayer> director;
};

TEST_F(PowerUpTest, TheMarksHoldTheStagingAndTheLeftGloveChargedRestoresThePower) {
  powerUp->OvelEventTryStartSequence();
  RunSeconds(2.0f);
  EXPECT_EQ(powerUp->playbackState, State::Playing);
  EXPECT_FALSE(Find("Desk/Blocker")->IsActiveSelf());
  // Two seconds have gone by, yet the clock is still at the first mark at 0.2, because nobody has
  // come near the NPCs.
  EXPECT_LT(Time(), 0.3);

  powerUp->NearNpcs();
  // From 0.2 to the next mark is 6 seconds. Running for 8 shows that the clock waits just short of
  // 6.2 and does not run on.
  RunSeconds(8.0f);
  EXPECT_NEAR(Time(), 6.16, 0.1);
  powerUp->InDesk();
  // From 6.16 the PlugIsUp mark at 8 is under 2 seconds away, so 2.5 seconds pass it, and the hint
  // for the right hand's button appears.
  RunSeconds(2.5f);
  EXPECT_TRUE(Shows(Graphic::BottomFaceButton, Hand::right));

  // The glove on the left hand only: the stick's hint is shown on the left side.
  Hands().SetToolQuickForMechHand(&LeftGlove(), Hand::left);
  RunSeconds(0.4f);
  EXPECT_FALSE(Shows(Graphic::BottomFaceButton, Hand::right));
  EXPECT_TRUE(Shows(Graphic::ThumbstickUp, Hand::left));
  EXPECT_FALSE(Shows(Graphic::ThumbstickUp, Hand::right));

  // The stick stays up until the sequence succeeds and is then let go, so that the later trigger
  // pull is made with the stick at rest.
  Device().SetStick(Side::Left, {0, 1});
  // The sequence ends and its tasks are done once the glove is charged, well before the plug is
  // in. The timeline plays on after that.
  ASSERT_TRUE(RunUntil([&] { return powerUp->playbackState == State::FinishedSuccess; }, 3.0f));
  Device().SetStick(Side::Left, {});
  EXPECT_TRUE(IsTaskDone(Tasks::PlazaDestroyed_Restore_Power));
  EXPECT_TRUE(IsTaskDone(Tasks::Zodida_Power_on_the_tubes));
  EXPECT_FALSE(Shows(Graphic::ThumbstickUp, Hand::left));

  // The staging waits for the power, which only the plug brings.
  RunSeconds(12.0f);
  // The clock was at about 9 when the stick went up. The charging time and these 12 seconds bring
  // it to the mark at 21.2, where it is held while the tube stays locked.
  EXPECT_NEAR(Time(), 21.17, 0.1);
  EXPECT_TRUE(Find<MechSzaduzo>("Desk tube")->isLoocked);
  Tap(Side::Left, ControllerButton::Trigger);
  ASSERT_TRUE(RunUntil([] { return Find<PunchOutlet>("Outlet")->plugAttached; }, 1.0f));
  RunFrames(2);
  EXPECT_FALSE(Find<MechSzaduzo>("Desk tube")->isLoocked);
  // The attached plug releases the hold, and the clock moves on to k_detachTime or later.
  EXPECT_GE(Time(), SecurityDesk2Timeline::k_detachTime);
  // Two seconds later the glove fires its charge into the socket and lets go.
  RunSeconds(1.8f);
  EXPECT_EQ(LeftGlove().GetPlugState(), PlugGun::PlugState::PluggedIntoOutlet);
  // Checking at 1.8 and again at 2.2 seconds puts the release between the two.
  RunSeconds(0.4f);
  EXPECT_NE(LeftGlove().GetPlugState(), PlugGun::PlugState::PluggedIntoOutlet);
  EXPECT_FALSE(LeftGlove().IsElectroPulseCharged());
}

/// The conversation version's citizens on a walkable floor, with their walks into the tubes.
class PowerUpCitizensTest : public GameTest {
 protected:
  void SetUp() override {
    // The slab's top is at y 0, where the citizens stand, and it reaches from z -5 to 25, so the
    // walks stay on it. The splines are listed in the order mom, Boogle, Moon, which differs from
    // the order of the NPC fields, and the duck box has none. Each walk begins 3 units ahead of
    // its citizen, at the same x.
    BootWith(R"({"name": "Ground", "components": {"NavSurface": {}}, "children": [
        {"name": "Slab", "position": [0, -0.5, 10], "layer": "ExteriorFixed", "static": true,
         "components": {"BoxCollider": {"size": [30, 1, 30]}}}]},
      {"name": "Duck mom", "template": "@templates/npc/citizen", "position": [0, 0, 10]},
      {"name": "Duck box", "template": "@templates/npc/citizen", "position": [2, 0, 10]},
      {"name": "Moon", "template": "@templates/npc/citizen", "position": [4, 0, 10]},
      {"name": "Boogle", "template": "@templates/npc/citizen", "position": [6, 0, 10]},
      {"name": "Mom walk", "components": {"BezierSpline": {}}, "children": [
        {"name": "In", "position": [0, 0, 13], "components": {"BezierPoint": {}}},
        {"name": "Down", "position": [0, 0, 15], "components": {"BezierPoint": {}}}]},
      {"name": "Boogle walk", "components": {"BezierSpline": {}}, "children": [
        {"name": "In", "position": [6, 0, 13], "components": {"BezierPoint": {}}},
        {"name": "Down", "position": [6, 0, 15], "components": {"BezierPoint": {}}}]},
      {"name": "Moon walk", "components": {"BezierSpline": {}}, "children": [
        {"name": "In", "position": [4, 0, 13], "components": {"BezierPoint": {}}},
        {"name": "Down", "position": [4, 0, 15], "components": {"BezierPoint": {}}}]},
      {"name": "Gathering", "components": {"SecurityDesk2Sequence": {
        "duckMomNPC": "../Duck mom", "duckBox": "../Duck box", "moonNPC": "../Moon", "boogleNPC": "../Boogle",
        "splines": ["../Mom walk", "../Boogle walk", "../Moon walk"], "szaduzos": ["../Desk tube"]}}},
      {"name": "Desk tube", "template": "@templates/vehicles/goo_tube", "position": [20, 0, 0],
       "components": {"MechSzaduzo": {"isLoocked": true}}})");
  }

  static float Z(std::string_view citizen) {
    return Find(citizen)->GetTransform()->GetPosition().z;
  }
};

TEST_F(PowerUpCitizensTest, ThePlugSendsThreeDownTheirWalksAndHidesAllFourAWhileLater) {
  // Calls the plug step directly, so neither a conversation nor a glove is needed.
  Find<SecurityDesk2Sequence>("Gathering")->StartingPlug();
  RunFrames(1);
  EXPECT_FALSE(Find<MechSzaduzo>("Desk tube")->isLoocked);

  // Stops 0.2 seconds before the citizens are hidden, while their positions can still be checked
  // on visible objects.
  RunSeconds(SecurityDesk2Sequence::k_hideAfterTubes - 0.2f);
  // Past the first end of each walk, on the way to the second; the duck box walks none.
  for (std::string_view walker : {"Duck mom", "Moon", "Boogle"}) {
    // The walks have their ends at z 13 and 15. Above 13.5 means the citizen has turned from the
    // first towards the second, and below 15.5 that it has not run past the last.
    EXPECT_GT(Z(walker), 13.5f) << walker;
    EXPECT_LT(Z(walker), 15.5f) << walker;
  }
  EXPECT_NEAR(Z("Duck box"), 10.0f, 0.1f);
  EXPECT_TRUE(Find("Duck box")->IsActiveSelf());

  // This brings the time to about 0.2 seconds after k_hideAfterTubes. The duck box has to vanish
  // with the others although it did not walk.
  RunSeconds(0.4f);
  for (std::string_view citizen : {"Duck mom", "Duck box", "Moon", "Boogle"}) {
    EXPECT_FALSE(Find(citizen)->IsActiveSelf()) << citizen;
  }
}

}  // namespace
}  // namespace vp
