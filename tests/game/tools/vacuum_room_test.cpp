/*
 * Follows crates, debris and payouts through the vacuum room: from the vac's bag into the tumbler,
 * through the grinder, and out as a goo lump or a bunny. Where the player stands drives the
 * loading, so the tests move the root and let frames run before they look. Collect fills the bag
 * by really vacuuming, while FillBag writes the bag and the flags directly.
 */
#include "engine/render/renderer.h"
#include "engine/ui/text.h"
#include "game/chapters/interior/zozivo/rat_vent.h"
#include "game/chapters/interior/zozivo/roro_rat.h"
#include "game/characters/daverud/bunny_snack_object.h"
#include "game/core/components/debris/debris.h"
#include "game/core/game_layers.h"
#include "game/mech/cockpit/mech_control_center.h"
#include "game/npc/body/vp_npc.h"
#include "game/objects/buttons/object_button_real.h"
#include "game/shell/globals/vp_directory.h"
#include "game/tools/goo/goo_for_zozivo_object.h"
#include "game/tools/goo/grinder_dispensed_object_controller.h"
#include "game/tools/vacuum_room/tumbler_controls.h"
#include "game/tools/vacuum_room/vacuum_room_door.h"
#include "game/tools/vacuum_room/vacuum_tumbler.h"
#include "vacuum_fixture.h"

namespace vp {
namespace {

using State = TumblerControls::TumblerState;

class VacuumRoomTest : public VacuumTest {
 protected:
  // Standing in the main room or at the panel moves the bag's contents into the tumbler; coming
  // back to the controls leaves an unground load in the bag again.
  static constexpr Vec3 kAtControls{0.0f, 0.0f, 4.25f};
  static constexpr Vec3 kInMainRoom{0.0f, 0.0f, 1.0f};
  static constexpr Vec3 kAtPanel{-3.0f, 0.0f, -2.2f};

  static TumblerControls& Panel() { return *TumblerControls::Instance(); }
  static const std::string& Readout() { return Find<Text>("Grinder panel/Readout")->GetText(); }

  static void StandAt(Vec3 place) {
    Root().SetPosition(place);
    RunFrames(10);
  }

  /// Vacuums so many crates, and returns to the data body.
  static void Collect(int count) {
    // The first crate is written outside the loop so that commas fall only between objects; a
    // count of zero would still make one crate.
    std::string crates = Crate("0");
    for (int i = 1; i < count; ++i) crates += "," + Crate(std::to_string(i));
    PossessWithVac(crates);
    Device().SetTrigger(Side::Right, 1.0f);
    for (int i = 0; i < count; ++i) {
      const Ref<VPObject> crate = PlaceAhead(std::to_string(i), *Vac().vacMouth, 1.5f);
      crate->rb->SetVelocity(Vec3::Zero());
      // Each crate must be in the vac or its hose before the next is placed, or two would share
      // the same spot 1.5 ahead of the mouth.
      ASSERT_TRUE(RunUntil([&] { return crate->inVacOrVacHose; }));
    }
    ASSERT_TRUE(RunUntil([] { return Vac().hoseList.empty(); }));
    Device().SetTrigger(Side::Right, 0.0f);
    Switch().TeleportMechAndBody(Vec3::Zero(), Quat::Identity(), SpawnConfig::DataBodyInMech);
    RunSeconds(0.5f);
    ASSERT_TRUE(MechControlCenter::IsPlayerInControlArea);
  }
  /// Puts so many crates straight into the vacuum's bag, as if sucked up already.
  static void FillBag(int count) {
    std::string crates = Crate("Load");
    for (int i = 1; i < count; ++i) crates += "," + Crate("Load");
    BootWith(fmt::format(R"({{"name": "Loads", "active": false, "children": [{}]}})", crates));
    RunSeconds(0.3f);
    Find("Loads")->SetActive(true);
    for (Ref<VPObject> load : Find("Loads")->GetTransform()->FindAllInChildren<VPObject>()) {
      // A bagged object carries both flags and is inactive; adding it to the list alone would
      // leave the crate loose in the world.
      load->isInside = load->inVacOrVacHose = true;
      load->GetSceneObject()->SetActive(false);
      Vac().inBag.push_back(load);
    }
  }
};

TEST_F(VacuumRoomTest, WhatIsVacuumedIsGroundIntoGoo) {
  Collect(15);
  EXPECT_EQ(Readout(), "Please Collect More: ");
  StandAt(kInMainRoom);
  RunSeconds(1.0f);
  // A first batch of ten crosses, leaving 15 - 10 = 5 in the bag; those five follow at the panel.
  EXPECT_EQ(Panel().GetItemsInTumbler(), 10);
  EXPECT_EQ(Vac().inBag.size(), 5u);
  StandAt(kAtPanel);
  ASSERT_TRUE(RunUntil([] { return Panel().GetItemsInTumbler() == 15; }));
  EXPECT_EQ(Readout(), "Ready to Grind");

  const Ref<VacuumRoomDoor> door = FindInScenes<VacuumRoomDoor>();
  Panel().DoorButtonPressed();
  RunSeconds(1.0f);
  Panel().grinderButton->DoPress();
  ASSERT_TRUE(RunUntil([] { return Panel().GetCurrentState() == State::Grinding; }));
  EXPECT_FALSE(door->IsOpen());
  // Waiting for the first piece to go makes the next measurement run from one piece to the next,
  // without the start-up time. For 15 pieces the interval is 0.5 - 0.25 * 15 / 99 = 0.462 s.
  ASSERT_TRUE(RunUntil([] { return Panel().GetItemsInTumbler() == 14; }));
  EXPECT_NEAR(SecondsUntil([] { return Panel().GetItemsInTumbler() == 13; }), 0.462f, 0.04f);
  ASSERT_TRUE(RunUntil([] { return Panel().GetCurrentState() == State::Dispensing; }));
  const Bounds drum = Find<Collider>("Rooms/Drum")->GetBounds();
  for (Ref<Transform> ground : Find("Drum contents")->GetTransform()->GetChildren()) {
    EXPECT_FALSE(ground->GetSceneObject()->IsActiveSelf());
    EXPECT_TRUE(drum.Contains(ground->GetPosition())) << "the fins threw it through a wall";
  }
  EXPECT_TRUE(Readout().starts_with("Now Dispensing\n7.7"));

  EXPECT_NEAR(SecondsUntil([] { return bool(FindInScenes<GooForZozivoObject>()); }), 2.0f, 0.05f);
  const Ref<GooForZozivoObject> goo = FindInScenes<GooForZozivoObject>();
  EXPECT_NEAR(goo->GetGooValue(), 7.755f, 1e-4f);
  // Together with the next wait this brackets the return to CollectMore between 29.5 and 30.5 s
  // after the lump appears.
  RunSeconds(29.5f);
  EXPECT_EQ(Panel().GetCurrentState(), State::Dispensing);
  EXPECT_LT(Distance(goo->GetTransform()->GetPosition(), Panel().dispenseMoveTarget->GetPosition()),
            0.2f);
  RunSeconds(1.0f);
  EXPECT_EQ(Panel().GetCurrentState(), State::CollectMore);
}

TEST_F(VacuumRoomTest, ASmallLoadIsNotGroundAndGoesBackToTheBag) {
  Collect(3);
  StandAt(kAtPanel);
  EXPECT_EQ(Panel().GetItemsInTumbler(), 3);
  // Three pieces are too few, so the press must not start the tumbler, unlike the 15 that read as
  // ready in the test above.
  Panel().GrinderButtonPressed();
  EXPECT_FALSE(FindInScenes<VacuumTumbler>()->IsGrinding());
  StandAt(kInMainRoom);
  StandAt(kAtControls);
  RunSeconds(0.5f);
  EXPECT_EQ(Panel().GetItemsInTumbler(), 0);
  EXPECT_EQ(Vac().inBag.size(), 3u);
}

TEST_F(VacuumRoomTest, ZozivoTakesALumpOnceAndTurnsShyAgain) {
  BootWith();
  Panel().GetGrinderDispensedObjectController()->DispenseGoo(5.0f);
  RunSeconds(3.0f);
  const Ref<GooForZozivoObject> goo = FindInScenes<GooForZozivoObject>();
  Ref<VPNpc> zozivo;
  ASSERT_TRUE(VPDirectory::GetReference(NpcIdentity::Zozivo, zozivo)) << "he lives in the mech";
  const Ref<RoroRat> rat = zozivo->FindComponent<RoroRat>();
  EXPECT_TRUE(rat->HideOnColliderEnter);
  // The lump lands below the cockpit's vent, which he comes out of to take it.
  Ref<RatVent> vent;
  ASSERT_TRUE(VPDirectory::GetReference(RatVentId::MainRoom_Cockpit, vent));
  goo->GetTransform()->SetPosition(vent->EndPoint() + Vec3(0.0f, -0.5f, 0.0f));
  // The lump going inactive marks the moment he takes it. The flag is down while he is out and
  // must come back, and a total of exactly 5 shows that the lump was counted once.
  ASSERT_TRUE(RunUntil([&] { return !goo->GetSceneObject()->IsActiveSelf(); }));
  EXPECT_FALSE(rat->HideOnColliderEnter);
  EXPECT_TRUE(RunUntil([&] { return rat->HideOnColliderEnter; }));
  EXPECT_EQ(Duzu9000::i->GetCollectedGoo(), 5.0f);
}

TEST_F(VacuumRoomTest, AFullBagEmptiesAtMostSeventyOneAtOnce) {
  FillBag(90);
  StandAt(kInMainRoom);
  EXPECT_EQ(Panel().GetItemsInTumbler(), 71);
  EXPECT_EQ(Vac().inBag.size(), 19u);
}

TEST_F(VacuumRoomTest, TheTumblerGrindsFasterTheFullerItIs) {
  FillBag(33);
  StandAt(kInMainRoom);
  StandAt(kAtPanel);
  ASSERT_TRUE(RunUntil([] { return Panel().GetItemsInTumbler() == 33; }));
  FindInScenes<VacuumTumbler>()->StartTumbler();
  ASSERT_TRUE(RunUntil([] { return Panel().GetItemsInTumbler() == 32; }));
  // Half a second less a quarter of the load's share of ninety-nine: 30 frames at 72 Hz.
  for (const int left : {31, 30, 29}) {
    // The interval stays the same as the drum empties, so it follows the load at the start. Worked
    // out from 30 pieces left it would be 0.5 - 0.25 * 30 / 99 = 0.424 s, which is outside the
    // half-frame tolerance.
    EXPECT_NEAR(SecondsUntil([&] { return Panel().GetItemsInTumbler() == left; }), 0.41667f,
                0.5f * Time::kSimulatedFrame);
  }
}

TEST_F(VacuumRoomTest, GroundDebrisComesBackAsAnOrdinaryPieceOfTheWorld) {
  PossessWithVac();
  GlobalDebrisPool& pools = *GlobalDebrisPool::Find();
  DebrisPool& stock = pools.DebrisPools.at(0);
  // With a stock of one, the second call of place has to reuse the piece that was ground, so piece
  // still refers to it.
  stock.pool.resize(1);
  const auto place = [&] {
    return pools.TrySpawnDebrisAt({}, {3, 1, 8}, {}, true, false, Vec3::Zero())->baseObj;
  };
  const Ref<VPObject> piece = place();
  Vac().ForceEatObject(*piece);
  Device().SetTrigger(Side::Right, 1.0f);
  ASSERT_TRUE(RunUntil([] { return !Vac().inBag.empty(); }));
  Switch().TeleportMechAndBody(Vec3::Zero(), Quat::Identity(), SpawnConfig::DataBodyInMech);
  RunSeconds(0.3f);
  StandAt(kAtPanel);
  ASSERT_EQ(piece->renderers.at(0)->GetSpaceIndex(), 1);
  FindInScenes<VacuumTumbler>()->StartTumbler();
  ASSERT_TRUE(RunUntil([&] { return stock.IsFull(); }));

  place();
  // Going to the controls is what sends an unground load back to the bag, so a piece still taken
  // for tumbler contents would show up here.
  StandAt(kAtControls);
  RunSeconds(0.6f);
  EXPECT_TRUE(piece->GetSceneObject()->IsActiveInHierarchy());
  EXPECT_FALSE(piece->isInside || piece->inVacOrVacHose);
  EXPECT_EQ(piece->GetSceneObject()->GetLayer(), GameLayers::kExteriorDynamic);
  EXPECT_EQ(piece->renderers.at(0)->GetSpaceIndex(), 0);
  EXPECT_TRUE(IsNear(piece->GetTransform()->GetLossyScale(), Vec3::Splat(0.18f)));
  // Spawned at a height of 1, a piece scaled to 0.18 comes to rest with its centre at 0.18 / 2 =
  // 0.09.
  EXPECT_TRUE(IsNear(piece->GetTransform()->GetPosition(), {3, 0.09f, 8}, 0.1f));
}

TEST_F(VacuumRoomTest, TheSwitchPaysOutABunnyThatGoesBackToItsPool) {
  BootWith();
  StandAt(kAtPanel);
  Panel().SetSwitchToBunny();
  RunSeconds(0.2f);
  Panel().SetState(State::Dispensing);
  EXPECT_EQ(Readout(), "Now Dispensing\nBunny Snack");
  ASSERT_TRUE(RunUntil([] { return bool(FindInScenes<BunnySnackObject>()); }, 3.0f));
  const Ref<BunnySnackObject> bunny = FindInScenes<BunnySnackObject>();
  // The bunny can't be grabbed while it is on its way; the flag clears once it has reached the
  // dispense target.
  ASSERT_TRUE(RunUntil([&] { return !bunny->GetVPObjectComponent()->ungrabbable; }, 3.0f));
  EXPECT_TRUE(IsNear(bunny->GetTransform()->GetPosition(),
                     Panel().dispenseMoveTarget->GetPosition(), 0.05f));
  EXPECT_FALSE(FindInScenes<GooForZozivoObject>());

  // A returned bunny is gone from the scene search but kept, and the next payout must hand out the
  // same object instead of a new one.
  bunny->ReturnSelf();
  EXPECT_FALSE(FindInScenes<BunnySnackObject>());
  Panel().GetGrinderDispensedObjectController()->DispenseBunny();
  EXPECT_EQ(FindInScenes<BunnySnackObject>(), bunny);
}

}  // namespace
}  // namespace vp
