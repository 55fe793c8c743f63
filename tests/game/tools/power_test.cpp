/*
 * Covers the mech's power grid and the scrunch bud that carries the mech to a spot. Batteries in
 * ports form a chain whose power comes from how they link, and a jumper cable with two clips can
 * bring in a fourth one. Tests change the layout through saved states, direct calls or scripted
 * hand movements, wait for the charge to run through, and read the power, shield and health. Some
 * play an earlier run first and boot again, to check what the save file brings back. The scrunch
 * tests fire the bud, grab its hook and time the journey.
 */
#include <string>
#include <string_view>

#include "engine/input/script/input_script.h"
#include "engine/physics/joints.h"
#include "engine/render/shader_values.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/objects/controls/knife_switch.h"
#include "game/objects/controls/knob_behavior.h"
#include "game/objects/hands/mind_hand_tool.h"
#include "game/objects/object/vp_object.h"
#include "game/rooms/vp_room.h"
#include "game/shell/menus/transitions/transition_controller.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/shell/save/records/battery_save_data.h"
#include "game/shell/save/vp_game_data.h"
#include "game/tools/batteries/alligator_clip.h"
#include "game/tools/batteries/battery_manager.h"
#include "game/tools/batteries/battery_port.h"
#include "game/tools/batteries/jumper_cable.h"
#include "game/tools/batteries/worminal_assembly.h"
#include "game/tools/claw/claw_manipulator.h"
#include "game/tools/scrunch/hook_target.h"
#include "game/tools/scrunch/scrunch_bud.h"
#include "game/tools/scrunch/scrunch_manager.h"
#include "game/tools/vacuum_room/vacuum_valve.h"
#include "support/earlier_run.h"
#include "vacuum_fixture.h"

namespace vp {
namespace {

using PortConfig = BatteryArrayState::PortConfig;

// Without gravity the cell stays where a test puts it, and its save id is what lets a later boot
// recognise it.
constexpr char kLiveBattery[] = R"({
  "name": "Stray cell", "template": "@templates/batteries/live_battery", "position": [50, 5, 0],
  "overrides": {"Body": {"components": {"RigidBody": {"useGravity": false},
                                        "Battery": {"saveId": "strayCell"}}}}})";
// One metre high and centred at y 0.5, so its top, where the mech is to stand, is at y 1.
constexpr char kLedge[] = R"({"name": "Far ledge", "position": [0, 0.5, 20],
  "layer": "ExteriorFixed", "components": {"BoxCollider": {"size": [6, 1, 6]}}})";

/// A worminal at `position` whose clips and worms are `parts`, named as its fields name them, with
/// a cable from each clip to its own worm.
std::string WorminalJson(std::string_view position, std::string_view parts) {
  // A comma and the two cables follow the parts, so the parts must not be empty or end in a comma.
  // Each clip also needs a child named "Rope anchor" for its cable.
  return std::string(R"({"name": "Worminal", "position": )") + std::string(position) +
         R"(, "components": {"WorminalAssembly": {
      "positiveClip": "Plus clip", "negativeClip": "Minus clip",
      "positiveCable": "Plus cable", "negativeCable": "Minus cable",
      "positiveTerminal": "Plus worm", "negativeTerminal": "Minus worm",
      "sfx_OnConnected": {"sound": "@sounds/clang"}, "sfx_OnDisconnected": {"sound": "@sounds/zap"}}},
    "children": [)" +
         std::string(parts) + R"(,
      {"name": "Plus cable", "components": {"SplineRope": {"controlPoints": ["../Plus clip/Rope anchor", "../Plus worm"]}}},
      {"name": "Minus cable", "components": {"SplineRope": {"controlPoints": ["../Minus clip/Rope anchor", "../Minus worm"]}}}]})";
}

class PowerTest : public VacuumTest {
 protected:
  static BatteryManager& Grid() { return *BatteryManager::instance; }
  static ScrunchBud& Bud() { return *Mech().clawManipulatorTool->scrunchBud; }
  static BatterySaveData& Save() { return *VPGameData::BATTERYSAVEDATA; }

  // Returns once the save counts the cell as vacuumed. The same battery object lives on after
  // that, so the reference stays good for wiring it in later.
  static Battery& VacuumTheLiveBattery() {
    PossessWithVac(kLiveBattery);
    const Ref<VPObject> cell = PlaceAhead("Stray cell/Body", *Vac().vacMouth, 1.5f);
    Device().SetTrigger(Side::Right, 1.0f);
    EXPECT_TRUE(RunUntil([] { return Save().GetBatteryInVacuumCount() == 1; }, 3.0f));
    Device().SetTrigger(Side::Right, 0.0f);
    return *cell->FindComponent<Battery>();
  }

  static void EnterBatteryRoom() {
    // Leaves the mech's controls for the body inside it first; the root is then placed in the
    // battery room, turned half round to face backwards.
    Switch().TeleportMechAndBody(Vec3::Zero(), Quat::Identity(), SpawnConfig::DataBodyInMech);
    RunSeconds(0.3f);
    Root().SetPose({3.2f, 0.0f, -5.0f}, Quat::Euler(0, 180, 0));
    RunSeconds(0.3f);
  }

  static void Play(const std::string& steps) {
    // Positions and steps are given in the space of the player's root, so "right by 0 0 -0.4"
    // draws the hand back whichever way the player faces.
    EXPECT_TRUE(InputScript::Parse("space \"Player root\"\n" + steps).PlayToEnd());
  }

  /// Upside down in the middle port, pointing down, and fed by the cable.
  static void WireInAsFourth(Battery& fourth) {
    // The direction is set before Initialize, and the battery is then turned by 180 degrees, so
    // its "up" link points down.
    fourth.linkDirection = Battery::Direction::up;
    fourth.Initialize();
    fourth.GetTransform()->SetPose(Grid().portList[4]->GetTransform()->GetPosition(),
                                   Quat::Euler(0, 0, 180));
    ASSERT_TRUE(RunUntil([&] { return fourth.IsPlugged(); }, 1.0f));
    RunSeconds(0.6f);
    BatteryTerminal& hot = *Grid().portList[8]->battery->hotTerminal;
    // The cable runs from the hot terminal of the battery in port 8 to the neutral one of the
    // fourth, which lengthens the chain from three to four.
    Grid().jumper->clipA->Attach(hot, hot.GetTransform()->GetPosition(), false);
    Grid().jumper->clipB->Attach(*fourth.neutralTerminal, fourth.GetTransform()->GetPosition(),
                                 false);
    RunSeconds(1.0f);
  }

  /// Fires the bud, moves it over the ledge 20 m ahead, and grabs it.
  static HookTargetObjBehavior& ScrunchToTheLedge() {
    FireTheBud();
    HookTargetObjBehavior& hook = *Bud().HookTarget;
    // The offset counts from the ledge's centre at y 0.5, so the hook hangs at y 2.5, which is 1.5
    // m above the top.
    hook.SetDeployedTarget(*Find<Collider>("Far ledge"), {0.0f, 2.0f, 0.0f});
    RunFrames(2);
    Mech().clawManipulatorTool->Grab(*hook.baseObj, hook.GetTransform()->GetPosition(), true);
    return hook;
  }

  static void FireTheBud() {
    // The ability comes first, then the claw that carries the bud, then the stick pulled back and
    // let go. The hook may be used only once the bud is deployed, hence the wait at the end.
    VPGameData::ABILITIES->SetAbility(VPGameData::AbilitiesSaveData::Ability::ScrunchBud, true);
    Hands().SetToolQuickForMechHand(Mech().clawManipulatorTool, Hand::left);
    RunSeconds(0.5f);
    Device().SetStick(Side::Left, {0.0f, -1.0f});
    RunSeconds(0.4f);
    Device().SetStick(Side::Left, Vec2::Zero());
    ASSERT_TRUE(RunUntil([] { return Bud().GetState() == ScrunchBud::ScrunchBudState::Deployed; }));
  }
};

TEST_F(PowerTest, AFourthBatteryAddsAShieldCellAndItsLayoutComesBack) {
  BootWith();
  RunSeconds(1.0f);
  EXPECT_EQ(Grid().pgs.power, 3);
  // Three batteries power the mech without any shield; the fourth is what adds the 20 points
  // checked below.
  EXPECT_EQ(Duzu9000::i->GetMaxBatShield(), 0);

  Grid().interiorBatteries[3]->SetPresent(true);
  WireInAsFourth(*Grid().interiorBatteries[3]);
  EXPECT_EQ(Grid().pgs.power, 4);
  EXPECT_EQ(Duzu9000::i->GetShield(), 20.0f);

  BatteryArrayState saved = VPGameData::BATTERYSAVEDATA->GetPowerGridData();
  // With the stored power wiped, a reading of 4 can come only from working out the chain again.
  saved.power = 0;
  Grid().InitializeFromPowerGridState(saved, true);
  RunSeconds(1.5f);
  EXPECT_EQ(Grid().pgs.power, 4);

  // The clips came loose and bit again within one frame, and each needs a new joint.
  for (Ref<AlligatorClip> clip : {Grid().jumper->clipA, Grid().jumper->clipB}) {
    const BatteryTerminal& terminal = *clip->GetAttachedTerminal();
    EXPECT_TRUE(terminal.battery->FindComponent<FixedJoint>());
    EXPECT_TRUE(IsNear(clip->GetTransform()->GetPosition(),
                       terminal.clampSetupAttachPoint->GetPosition(), 0.05f));
  }
}

// As a player found the battery room of the quiet place: the heap's layout seated the first
// battery in the port where the third had stood, and left the third standing upright before it,
// which read as one battery in its port, with no loose one anywhere. A battery that a rebuilt
// layout leaves out of every port lies at its rest pose once the ports have taken back what stands
// in them; the one still standing in its own free port is seated there again.
TEST_F(PowerTest, TheHeapsLayoutLeavesTheBatteryThatItDropsAtItsRest) {
  BootWith();
  RunSeconds(1.0f);
  ASSERT_EQ(Grid().pgs.power, 3) << "ports 6, 7 and 8 hold the three starter batteries";
  Grid().BreakDownInHeap();
  RunSeconds(1.5f);
  const std::vector<Ref<Battery>>& batteries = Grid().interiorBatteries;
  EXPECT_EQ(batteries[0]->port, Grid().portList[8]);
  EXPECT_EQ(batteries[1]->port, Grid().portList[7]);
  EXPECT_FALSE(batteries[2]->IsPlugged());
  // The rest poses are numbered from 0 like the batteries, so "Rest 2" belongs to the third one.
  EXPECT_LT(Distance(batteries[2]->GetTransform()->GetPosition(),
                     Find("Batteries/Rest 2")->GetTransform()->GetPosition()),
            0.05f)
      << "the third battery lies at its rest";
  EXPECT_GT(Distance(batteries[2]->GetTransform()->GetPosition(),
                     batteries[0]->GetTransform()->GetPosition()),
            0.5f);
}

TEST_F(PowerTest, ALiveBatteryShocksTheClawUntilItDrops) {
  Possess(kLiveBattery);
  ClawManipulator& claw = *Mech().clawManipulatorTool;
  Hands().SetToolQuickForMechHand(claw, Hand::left);
  RunSeconds(0.4f);
  const Ref<VPObject> cell = PlaceAhead("Stray cell/Body", *claw.GetTransform(), 5.0f);
  RunFrames(2);
  Tap(Side::Left, ControllerButton::Trigger);
  ASSERT_TRUE(RunUntil([&] { return cell->isGrabbed; }, 0.5f));
  // At normal difficulty the mech takes four fifths of the 30.
  EXPECT_EQ(Duzu9000::i->GetHealth(), 76.0f);
  // The trigger isn't pressed again, so it is the shock that opens the claw.
  EXPECT_NEAR(SecondsUntil([&] { return !cell->isGrabbed; }), 0.7f, 0.05f);
}

TEST_F(PowerTest, AVacuumedBatteryWaitsInTheDrumAlsoAfterARestart) {
  // What this run saves is what the boot below starts from.
  PlayEarlierRun([] {
    Battery& cell = VacuumTheLiveBattery();
    RunSeconds(1.5f);
    EXPECT_FALSE(cell.shockIfGrabbed);
    // Unlike other catches, the battery doesn't stay in the bag: it lies active in the tumbler
    // room, at full size again and with its lead beside it.
    EXPECT_TRUE(Vac().inBag.empty());
    EXPECT_TRUE(cell.GetSceneObject()->IsActiveInHierarchy());
    EXPECT_EQ(cell.baseObj->GetCurrentRoom(), VacuumValve::I->GetTumblerRoom());
    EXPECT_TRUE(IsNear(cell.GetTransform()->GetLossyScale(), Vec3::One()));
    EXPECT_EQ(cell.lead->GetSceneObject()->GetLayer(), GameLayers::kInteriorDynamic);
    EXPECT_LT(
        Distance(cell.lead->GetTransform()->GetPosition(), cell.GetTransform()->GetPosition()),
        0.2f);
  });
  BootWith(kLiveBattery);
  // The level places the cell anew, but the save knows it as taken, so the placed one is hidden
  // and a single battery with its id waits in the drum.
  EXPECT_FALSE(Find("Stray cell")->IsActiveSelf());
  const auto waitsInDrum = [](Ref<Battery> battery) {
    return battery->saveId == "strayCell" &&
           battery->baseObj->GetCurrentRoom() == VacuumValve::I->GetTumblerRoom();
  };
  // Inactive objects are searched as well, so a second copy in the drum would be counted even if
  // it were switched off.
  EXPECT_EQ(std::ranges::count_if(FindAllInScenes<Battery>(Search::IncludeInactive), waitsInDrum),
            1);
  // One battery was vacuumed, so the spare with the number 1 has nothing to stand for.
  EXPECT_FALSE(Find("Vacuumed 1")->IsActiveSelf());
}

TEST_F(PowerTest, AFoundBatteryStillFeedsTheShieldAfterARestart) {
  PlayEarlierRun([] {
    Battery& cell = VacuumTheLiveBattery();
    EnterBatteryRoom();
    WireInAsFourth(cell);
    EXPECT_EQ(Grid().pgs.power, 4);
  });
  BootWith(kLiveBattery);
  RunSeconds(1.5f);
  // The battery now stands in the grid, so neither the level's own copy nor a vacuumed one may
  // show up besides it.
  EXPECT_FALSE(Find("Stray cell")->IsActiveSelf());
  EXPECT_FALSE(Find("Vacuumed 0")->IsActiveSelf());
  EXPECT_EQ(Duzu9000::i->GetShield(), 20.0f);
  // Worked out afresh, and not just read from the file.
  Grid().AttemptJoltChain(false);
  // Gives the charge time to run the whole chain again before the power is read.
  RunSeconds(1.0f);
  EXPECT_EQ(Grid().pgs.power, 4);
}

TEST_F(PowerTest, ADamagedLayoutGivesWayToTheDefault) {
  PlayEarlierRun([] {
    BootWith();
    BatteryArrayState overfull;
    // Claims a battery for every port, far more than the three starters and a fourth could fill.
    overfull.portStates.fill(PortConfig::Left);
    RunSeconds(1.0f);
    // Saved after the second has passed, so that what the boot itself stores can't replace it.
    Save().SaveBatteryArrayState(overfull);
  });
  // Announced before the boot, since the message comes while the layout is loaded.
  ExpectError("battery layout is damaged");
  BootWith();
  EXPECT_EQ(Grid().pgs.portStates, BatteryArrayState().portStates);
  EXPECT_TRUE(Duzu9000::i->IsMechPowered());
}

TEST_F(PowerTest, AHandClampsAClipOnAndTakesItOff) {
  BootWith();
  EnterBatteryRoom();
  AlligatorClip& clip = *Grid().jumper->clipA;
  const Ref<BatteryTerminal> terminal = Grid().portList[6]->battery->hotTerminal;
  const std::string bar = Grid().portList[6]->battery->GetTransform()->GetParent()->GetName();
  // From above, since a hand that runs into the clip knocks it away.
  const std::string take = R"(right to "Clip A" offset 0 0.4 0 aim "Clip A" over 0.3
    right to "Clip A" offset 0 0.16 0 aim "Clip A" over 0.2
    wait 0.2
    press right grip
    wait 0.2)";
  Play(take);
  ASSERT_TRUE(clip.baseObj->IsGrabbedByPlayer());
  // The trigger holds the jaws open on the way in. The hand stops 0.4 m short of the terminal and
  // then closes in to 0.05 m, so the clip meets it slowly and from the front.
  Play(fmt::format(R"(set right trigger 1
    right facing 0 0 0 over 0.2
    wait 0.2
    right to "{0}/Body/Hot" offset 0 0 0.4 tip "Clip A" over 0.6
    wait 0.2
    right to "{0}/Body/Hot" offset 0 0 0.05 tip "Clip A" over 0.3
    wait 0.2)",
                   bar));
  EXPECT_FALSE(clip.GetAttachedTerminal());
  // The trigger goes first, so the jaws close on the terminal while the hand still holds the clip.
  // The hand then lets go and backs off, to keep from knocking the clip loose.
  Play("set right trigger 0\nwait 0.1\nrelease right grip\nright by 0 0 -0.4 over 0.2\nwait 0.5");
  ASSERT_EQ(clip.GetAttachedTerminal(), terminal);
  EXPECT_LT(Distance(clip.GetTransform()->GetPosition(), terminal->GetTransform()->GetPosition()),
            0.2f);
  // Port 6 is stored as its place in rows of three: 6 = 2 * 3 + 0 gives the leading 2 and 0.
  EXPECT_EQ(Save().GetPowerGridData().clipA, Vec3(2, 0, 1));
  EXPECT_EQ(Grid().jumper->GetState(), JumperCable::CableState::AtoB);

  // The other clip is loose, so there is no second battery to unpower.
  Play(take);
  EXPECT_FALSE(clip.GetAttachedTerminal() || terminal->occupied);
  EXPECT_EQ(Grid().pgs.clipA, AlligatorClip::kUnattached);
  // One clip alone fed nothing, so taking it off leaves the three starters' power as it was.
  EXPECT_EQ(Grid().pgs.power, 3);
}

TEST_F(PowerTest, AHandBreaksAndMendsTheChainByALeadAndByABattery) {
  BootWith();
  EnterBatteryRoom();
  const Ref<Battery> middle = Grid().portList[7]->battery;
  ASSERT_EQ(middle, Find<Battery>("Battery 1/Body"));
  // Grips the lead in front of the battery, rolls the hand by the given degrees and lets go, then
  // waits a second for the chain to be worked out again.
  const auto twistLead = [](int roll) {
    Play(fmt::format(R"(right to "Battery 1/Body/Lead" offset 0 0 0.15 facing 0 0 0 over 0.3
      wait 0.2
      press right grip
      wait 0.1
      right facing 0 0 {} over 0.3
      wait 0.2
      release right grip
      wait 1)",
                     roll));
  };
  twistLead(90);
  // The middle battery links to its left neighbour; turned away, it breaks the chain and the whole
  // mech loses power, until the opposite roll mends it.
  EXPECT_NE(middle->linkDirection, Battery::Direction::left);
  EXPECT_FALSE(Duzu9000::i->IsMechPowered());
  twistLead(-90);
  EXPECT_EQ(Grid().pgs.power, 3);

  // The grip stays pressed at the end, so the next script still holds the battery and can push it
  // back into its port.
  Play(R"(right to "Battery 1/Body" offset -0.1 0 0.18 facing 0 0 0 over 0.3
    wait 0.2
    press right grip
    wait 0.1
    right by 0 0 -0.4 over 0.3
    wait 1.5)");
  EXPECT_FALSE(middle->IsPlugged() || Duzu9000::i->IsMechPowered());
  Play("right by 0 0 0.4 over 0.3\nwait 1.3");
  EXPECT_EQ(middle->port, Grid().portList[7]);
  EXPECT_EQ(Grid().pgs.power, 3);
}

TEST_F(PowerTest, AClipLeavesATerminalThatHasNoBattery) {
  BootWith(R"({"name": "Bare post", "components": {"BatteryTerminal": {}}})");
  AlligatorClip& clip = *Grid().jumper->clipA;
  BatteryTerminal& post = *Find<BatteryTerminal>("Bare post");
  clip.Attach(post, clip.GetTransform()->GetPosition(), false);
  // There is no battery whose body a joint could hold on to, so the clip is frozen in place
  // instead, and Detach has to undo that as well as free the terminal.
  EXPECT_TRUE(clip.baseObj->rb->IsKinematic());
  clip.Detach();
  EXPECT_FALSE(post.occupied || clip.baseObj->rb->IsKinematic());
}

TEST_F(PowerTest, AWorminalConnectsOnlyWithEachClipOnItsOwnWorm) {
  BootWith(WorminalJson("[40, 0, 0]", R"(
      {"name": "Plus clip", "template": "@templates/batteries/clip", "position": [0, 1, 0]},
      {"name": "Minus clip", "template": "@templates/batteries/clip", "position": [1, 1, 0]},
      {"name": "Plus worm", "position": [0, 0.5, 1], "components": {
        "BoxCollider": {"isTrigger": true}, "BatteryTerminal": {"attachBarBounds": ".", "clampSetupAttachPoint": "."}}},
      {"name": "Minus worm", "position": [1, 0.5, 1], "components": {
        "BoxCollider": {"isTrigger": true}, "BatteryTerminal": {"attachBarBounds": ".", "clampSetupAttachPoint": "."}}})"));
  WorminalAssembly& worminal = *Find<WorminalAssembly>("Worminal");
  AlligatorClip& plus = *Find<AlligatorClip>("Worminal/Plus clip");
  AlligatorClip& minus = *Find<AlligatorClip>("Worminal/Minus clip");
  BatteryTerminal& plusWorm = *Find<BatteryTerminal>("Worminal/Plus worm");
  BatteryTerminal& minusWorm = *Find<BatteryTerminal>("Worminal/Minus worm");
  std::vector<bool> changes;
  worminal.onConnectednessChange.Add(worminal,
                                     [&](bool connected) { changes.push_back(connected); });
  const auto bite = [](AlligatorClip& clip, BatteryTerminal& worm) {
    clip.Attach(worm, worm.GetTransform()->GetPosition(), true);
  };
  const auto letGo = [](AlligatorClip& clip) {
    clip.Detach();
    RunSeconds(1.0f);  // a clip bites again only after a moment
  };

  // Both clips bite, but crossed. That must not count as connected, nor must the single right clip
  // further down.
  bite(plus, minusWorm);
  bite(minus, plusWorm);
  EXPECT_FALSE(worminal.IsConnected());
  letGo(plus);
  letGo(minus);
  bite(plus, plusWorm);
  EXPECT_FALSE(worminal.IsConnected());
  bite(minus, minusWorm);
  EXPECT_TRUE(worminal.IsConnected());
  EXPECT_TRUE(plus.baseObj->rb->IsKinematic()) << "a worm has no battery to hold it by a joint";
  letGo(minus);
  EXPECT_FALSE(worminal.IsConnected());
  letGo(plus);
  // Called with both clips off, so the connection it reports is its own doing.
  worminal.InitializeAsAlreadyConnected();
  EXPECT_TRUE(worminal.IsConnected());
  // The crossed clips and the half connection raised no event. The three changes are the proper
  // connection, its loss and the one made by InitializeAsAlreadyConnected.
  EXPECT_EQ(changes, (std::vector<bool>{true, false, true}));
}

// A clip let go with its jaws open reaches for a worm ahead of the hand, and passes over one that
// another clip already bites.
TEST_F(PowerTest, AnOpenClipLetGoPassesOverAWormThatAnotherClipBites) {
  BootWith(WorminalJson("[0.2, 0, 3]", R"(
      {"name": "Plus clip", "template": "@templates/batteries/clip", "position": [0, 1, -0.5]},
      {"name": "Minus clip", "template": "@templates/batteries/clip", "position": [0.5, 1, -0.5]},
      {"name": "Plus worm", "position": [0, 1.2, 0], "layer": "InteriorDynamic", "components": {
        "BoxCollider": {"isTrigger": true, "size": [0.07, 0.07, 0.12]},
        "BatteryTerminal": {"attachBarBounds": ".", "clampSetupAttachPoint": "."}}},
      {"name": "Minus worm", "position": [0, 1.2, 0.35], "layer": "InteriorDynamic", "components": {
        "BoxCollider": {"isTrigger": true, "size": [0.07, 0.07, 0.12]},
        "BatteryTerminal": {"attachBarBounds": ".", "clampSetupAttachPoint": "."}}})"));
  // In the main room, with the worms ahead and the grid's terminals far behind.
  Switch().TeleportMechAndBody(Vec3::Zero(), Quat::Identity(), SpawnConfig::DataBodyInMech);
  RunSeconds(0.3f);
  // The root stands at z 2.3 and looks ahead. The plus worm lies at z 3 and the minus worm at 3.35
  // right behind it, so the bitten one is the nearer.
  Root().SetPose({0.0f, 0.0f, 2.3f}, Quat::Identity());
  RunSeconds(0.3f);
  AlligatorClip& plus = *Find<AlligatorClip>("Worminal/Plus clip");
  AlligatorClip& minus = *Find<AlligatorClip>("Worminal/Minus clip");
  BatteryTerminal& plusWorm = *Find<BatteryTerminal>("Worminal/Plus worm");
  BatteryTerminal& minusWorm = *Find<BatteryTerminal>("Worminal/Minus worm");
  plus.Attach(plusWorm, plusWorm.GetTransform()->GetPosition(), true);
  MindHandTool& hand = *Player().rightMindHand;
  const auto letGoOpenAt = [&](const char* worm) {
    hand.Grab(*minus.baseObj, minus.GetTransform()->GetPosition(), false);
    ASSERT_TRUE(minus.baseObj->IsGrabbedByPlayer());
    Device().SetTrigger(Side::Right, 1.0f);
    Play(fmt::format("right aim \"{}\" over 0.2\nwait 0.2", worm));
    // Dropped while the trigger is still pressed, so the jaws are open at that moment; the trigger
    // is let go only afterwards.
    hand.Drop(false);
    Device().SetTrigger(Side::Right, 0.0f);
    RunSeconds(0.5f);
  };

  // The bitten worm stands before the free one, in the hand's line.
  letGoOpenAt("Minus worm");
  EXPECT_EQ(minus.GetAttachedTerminal(), &minusWorm);
  EXPECT_EQ(plus.GetAttachedTerminal(), &plusWorm);
  EXPECT_TRUE(Find<WorminalAssembly>("Worminal")->IsConnected());
}

TEST_F(PowerTest, AWrongPolarityBurnsAndCutsThePower) {
  BootWith();
  BatteryArrayState layout;
  // The default layout already fills ports 6, 7 and 8, so this turns round just the middle battery
  // of the chain.
  layout.portStates[7] = BatteryArrayState::PortConfig::FlippedRight;
  Grid().InitializeFromPowerGridState(layout, true);
  RunSeconds(2.0f);
  EXPECT_TRUE(Grid().portList[7]->battery->baseObj->isBurning);
  // The fault also throws the knife switch down, so the power is cut at its source and not just
  // missing from the chain.
  EXPECT_EQ(Grid().knifeSwitch->GetState(), KnifeSwitchObjBehavior::KnifeState::Down);
  EXPECT_FALSE(Duzu9000::i->IsMechPowered());
}

TEST_F(PowerTest, SwitchingOffStopsAChargeOnItsWay) {
  BootWith();
  Grid().SwitchOff();
  Grid().SwitchOn(false);
  // 0.3 s is long enough for the charge to set off and too short for it to arrive. The longer wait
  // after the second SwitchOff would show a late arrival.
  RunSeconds(0.3f);
  Grid().SwitchOff();
  RunSeconds(1.5f);
  EXPECT_EQ(Grid().pgs.power, 0);
}

TEST_F(PowerTest, TheBudLandsAndGrabbingItCarriesTheMechThere) {
  Possess();
  FireTheBud();
  HookTargetObjBehavior& hook = *Bud().HookTarget;
  const Vec3 spot = hook.GetTransform()->GetPosition();
  EXPECT_NEAR(spot.y, 1.5f, 0.05f);

  // The fold takes a second for each 10 m, but at least half a second: 8 m give 0.8 s, 3 m give
  // 0.5 s. Another 0.65 s follow until the routine is over.
  const float compression = Math::Max(spot.XZ().Length() / 10.0f, 0.5f);
  Mech().clawManipulatorTool->Grab(*hook.baseObj, spot, true);
  // Swapping perspective is barred as soon as the hook is grabbed, before a frame has run.
  EXPECT_FALSE(VPAbilityPermission::Instance().Permitted(VPRestrictableAbility::SwapPerspective));
  EXPECT_NEAR(SecondsUntil([&] { return !hook.IsScrunchRoutineActive(); }), compression + 0.65f,
              0.1f);
  RunSeconds(0.5f);
  EXPECT_LT(Distance(HeadPosition().XZ(), spot.XZ()), 0.3f);
  EXPECT_EQ(Bud().GetState(), ScrunchBud::ScrunchBudState::Inactive);
}

TEST_F(PowerTest, NothingHurtsTheMechDuringAScrunch) {
  Possess(kLedge);
  const HookTargetObjBehavior& hook = ScrunchToTheLedge();
  RunSeconds(1.0f);
  EXPECT_GT(ShaderGlobals::Get().GetFloat(PropertyId("scrunchAmount")), 1.0f);
  Duzu9000::i->DamageMech(25);
  // The 25 during the scrunch are dropped, not put off: the same blow afterwards takes four
  // fifths, 20, and leaves 80 rather than 60.
  EXPECT_EQ(Duzu9000::i->GetHealth(), 100.0f);
  // The 20 m to the ledge take 2 s plus 0.65 s, and one second has already gone by.
  EXPECT_NEAR(SecondsUntil([&] { return !hook.IsScrunchRoutineActive(); }), 1.65f, 0.05f);
  EXPECT_TRUE(IsNear(Mech().GetRootPosition(), {0, 1, 20}, 0.3f));
  Duzu9000::i->DamageMech(25);
  EXPECT_EQ(Duzu9000::i->GetHealth(), 80.0f);
}

TEST_F(PowerTest, ABlinkScrunchJumpsInTheDarkAndFoldsNothing) {
  Possess(kLedge);
  Duzu9000::i->SetBlinkTeleport(true);
  const HookTargetObjBehavior& hook = ScrunchToTheLedge();
  const auto& transitions = *VPGlobals::I->transitionController;
  RunSeconds(0.6f);
  // A normal scrunch would be folding the world by now; with blink teleport the amount stays at
  // zero and the hook stays where it was set.
  EXPECT_EQ(ShaderGlobals::Get().GetFloat(PropertyId("scrunchAmount")), 0.0f);
  EXPECT_TRUE(IsNear(hook.GetTransform()->GetPosition(), {0, 2.5f, 20}, 0.05f));
  ASSERT_TRUE(RunUntil([] { return Mech().GetRootPosition().z > 15.0f; }, 2.0f));
  // Checked in the very frame in which the mech is found beyond z 15, so the jump must fall while
  // the view is dark. It has to clear again within 0.7 s.
  EXPECT_TRUE(transitions.IsTransitionedOut());
  RunSeconds(0.7f);
  EXPECT_FALSE(transitions.IsInTransition() || transitions.IsTransitionedOut());
  EXPECT_FALSE(hook.IsScrunchRoutineActive());
}

TEST_F(PowerTest, AScrunchEndsWhenItsGroundIsDestroyed) {
  Possess(kLedge);
  const HookTargetObjBehavior& hook = ScrunchToTheLedge();
  RunSeconds(0.5f);
  // The scrunch would take 2.65 s, so after half a second the ground vanishes well before the mech
  // has arrived.
  Destroy(Find("Far ledge"));
  RunSeconds(1.0f);
  // Breaking off must undo what the grab began: the manager's flag, the barred perspective swap
  // and the deployed bud. The mech stays near where it started.
  EXPECT_FALSE(hook.IsScrunchRoutineActive() || ScrunchManager::instance->IsScrunching);
  EXPECT_TRUE(VPAbilityPermission::Instance().Permitted(VPRestrictableAbility::SwapPerspective));
  EXPECT_EQ(Bud().GetState(), ScrunchBud::ScrunchBudState::Inactive);
  EXPECT_LT(Mech().GetRootPosition().Length(), 0.5f);
}

TEST_F(PowerTest, TheScrunchManagerIsFoundAgainAfterBeingSwitchedOff) {
  BootWith();
  // Kept before switching off, because the static instance is empty while the manager is disabled
  // and could not be used to enable it again.
  const Ref<ScrunchManager> manager = ScrunchManager::instance;
  manager->SetEnabled(false);
  EXPECT_FALSE(ScrunchManager::instance);
  manager->SetEnabled(true);
  EXPECT_EQ(ScrunchManager::instance, manager);
}

TEST_F(PowerTest, ThePlazasPadGivesTheBud) {
  BootToLevel();
  EXPECT_FALSE(VPGameData::ABILITIES->CanUseScrunchBud());
  // The body alone is put on the pad, without pressing anything, so standing there is enough to
  // gain the ability.
  Switch().TeleportMechAndBody(Find("Scrunch bud pickup")->GetTransform()->GetPosition(),
                               Quat::Identity(), SpawnConfig::DataBodyInMech);
  EXPECT_TRUE(RunUntil([] { return VPGameData::ABILITIES->CanUseScrunchBud(); }, 1.0f));
}

}  // namespace
}  // namespace vp
