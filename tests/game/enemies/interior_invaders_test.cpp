/*
 * Runs the invasion of the mech's interior in a booted game: invaders are spawned through the
 * invasion manager, their behaviour trees hide them in room props, and a lockdown sends them to
 * bite sockets and raises the display. Because the trees act over frames, tests spawn, let frames
 * run and then look at the larva's host prop, its assigned room and the sockets' owners. Some stop
 * the tree or move a larva by hand to single out one rule. A second fixture puts an invader in a
 * pot near the player's hand to try biting and escaping.
 */
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/text.h"
#include "game/core/physics/collider_helpers.h"
#include "game/enemies/larvae/body/larvae_body.h"
#include "game/enemies/larvae/body/larvae_perception.h"
#include "game/enemies/larvae/brain/enemy_larvae_brain.h"
#include "game/enemies/larvae/capture/larvae_storage_pot.h"
#include "game/enemies/larvae/invasion/interior_larvae_bite_socket.h"
#include "game/enemies/larvae/invasion/interior_larvae_brain.h"
#include "game/enemies/larvae/invasion/invader_larvae_ui.h"
#include "game/enemies/larvae/invasion/larvae_invasion_manager.h"
#include "game/enemies/larvae/manager/larvae_manager.h"
#include "game/enemies/sculptures/behaviourtree/vp_behavior_tree.h"
#include "game/mech/display/mech_ui.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/interior/mech_prop_manager.h"
#include "game/npc/body/npc_hand.h"
#include "game/objects/buttons/object_button_real.h"
#include "game/objects/hands/mind_hand_tool.h"
#include "game/objects/object/infestable.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/milestones/milestone_manager.h"
#include "support/game_test.h"
#include "support/player_test.h"

namespace vp {
namespace {

// The three objects most tests need are the invasion manager, the rooms' props and the prop a
// larva hides in. The helpers fetch them from the running game, so they can be used after Boot and
// not before it.
class InteriorInvadersTest : public GameTest {
 protected:
  static LarvaeInvasionManager& Boot() {
    BootWith();
    return *LarvaeManager::I()->invasionManager;
  }

  static MechPropManager& Props() { return *VPPlayerGlobals::Mech->propManager; }

  /// Spawns that many and lets their trees place them.
  static void Spawn(LarvaeInvasionManager& invasion, int count) {
    // A failed ASSERT_TRUE in a helper leaves the helper alone; the test that called it goes on.
    // The frames afterwards are needed because a larva has no prop yet when the spawn call
    // returns.
    for (int i = 0; i < count; ++i) ASSERT_TRUE(invasion.SpawnInvaderLarvae(true));
    RunFrames(3);
  }

  // Null while the larva is in no prop, which the tests use to tell a hidden larva from a loose
  // one.
  static Ref<VPObject> Host(const InteriorLarvaeBrain& larva) {
    return larva.body->infestedObject ? larva.body->infestedObject->GetMb().As<VPObject>()
                                      : nullptr;
  }
};

TEST_F(InteriorInvadersTest, InvadersFillTheMainRoomFirstThenOneOtherRoomAndHideInItsProps) {
  LarvaeInvasionManager& invasion = Boot();
  Spawn(invasion, 6);
  const MechPropManager& props = Props();
  // A room takes four invaders by default, so six split into 4 in the main room and 2 elsewhere.
  // The loop below collects the rooms of those two.
  ASSERT_EQ(invasion.GetRoomInvaders(*props.mainRoomProps).size(), 4u);
  std::vector<Ref<MechRoomPropManager>> others;
  for (const Ref<InteriorLarvaeBrain>& larva : invasion.GetInvaderLarvae()) {
    const Ref<VPObject> host = Host(*larva);
    ASSERT_TRUE(host) << larva->GetName() << " hides in a prop";
    // The room is recorded on the larva and also follows from its prop. The two must agree, as
    // later decisions about moving compare them.
    EXPECT_EQ(MechRoomPropManager::propsToManagers.at(host), larva->assignedRoom);
    if (larva->assignedRoom != props.mainRoomProps) others.push_back(larva->assignedRoom);
  }
  ASSERT_EQ(others.size(), 2u);
  EXPECT_EQ(others[0], others[1]) << "one other room at a time";
  EXPECT_NE(others[0], props.mainRoomProps);
  std::set<Ref<VPObject>> hosts;
  for (const Ref<InteriorLarvaeBrain>& larva : invasion.GetInvaderLarvae()) {
    hosts.insert(Host(*larva));
  }
  // The set drops duplicates, so six entries for six larvae mean that no two share a prop.
  EXPECT_EQ(hosts.size(), 6u) << "a new invader takes a prop nobody is in";
}

TEST_F(InteriorInvadersTest, AnInvaderWithNoRoomLeftIsKilledAtOnce) {
  LarvaeInvasionManager& invasion = Boot();
  invasion.maxInvadersPerRoom = 1;
  // The main room, the battery room, the vacuum room and the upper stash take one each.
  Spawn(invasion, 4);
  ASSERT_EQ(invasion.NumInvaderLarvae(), 4);
  int killed = 0;
  // Added after the first four are placed, so that the count covers the fifth alone. Its spawn
  // call still succeeds; it dies in the frames that follow, when no room is found for it.
  invasion.onInvaderKilled.Add(invasion, [&](int) { ++killed; });
  Spawn(invasion, 1);
  EXPECT_EQ(invasion.NumInvaderLarvae(), 4);
  EXPECT_EQ(killed, 1);
}

TEST_F(InteriorInvadersTest, OnlyACulledPropOfAnotherRoomMakesAnInvaderMoveAfterTenSeconds) {
  LarvaeInvasionManager& invasion = Boot();
  Spawn(invasion, 1);
  const Ref<InteriorLarvaeBrain> larva = invasion.GetInvaderLarvae().front();
  const Ref<VPObject> own = Host(*larva);
  ASSERT_TRUE(own);
  // Culling alone is no reason to move: the prop must also belong to a room other than the
  // assigned one.
  own->SetCulled(true);
  EXPECT_FALSE(larva->CheckIfWantsTeleport()) << "its own room's prop";
  own->SetCulled(false);

  // Into a battery-room crate, which nobody sees, with its tree stopped so that only the check
  // moves it.
  larva->baseBrain->behaviorRunner->DisableBehavior(false);
  const Ref<VPObject> stray = Find<VPObject>("Crate E");
  // The larva has to leave its prop before it can enter another. Its assigned room is then set to
  // the main room although the crate belongs elsewhere, which is the mismatch that the check looks
  // for.
  larva->body->ExitInfest(false);
  larva->body->StartInfest(stray.As<IInfestable>(), false, false);
  larva->assignedRoom = Props().mainRoomProps;
  stray->SetCulled(true);
  EXPECT_TRUE(larva->CheckIfWantsTeleport());
  // 9 s is still short of the ten, and 9 + 2.5 = 11.5 s is past them with room for the interval
  // between checks.
  RunSeconds(9.0f);
  EXPECT_EQ(Host(*larva), stray) << "not before ten seconds of failed checks";
  RunSeconds(2.5f);
  const Ref<VPObject> back = Host(*larva);
  ASSERT_TRUE(back);
  EXPECT_EQ(MechRoomPropManager::propsToManagers.at(back), Props().mainRoomProps);
}

TEST_F(InteriorInvadersTest, AnInvaderWithNoRoomToGoBackToStaysWhereItIs) {
  LarvaeInvasionManager& invasion = Boot();
  // A first spawn late in the run: its checks start with the spawn.
  RunSeconds(11.0f);
  Spawn(invasion, 1);
  const Ref<InteriorLarvaeBrain> larva = invasion.GetInvaderLarvae().front();
  const Ref<VPObject> own = Host(*larva);
  // The level had already run for 11 s at the spawn. A timer counted from the level's start would
  // have been past ten seconds at the first check and moved the larva before its tree placed it.
  ASSERT_TRUE(own) << "placed by its tree, not moved before";
  larva->baseBrain->behaviorRunner->DisableBehavior(false);
  // With no room assigned, no prop can belong to the right one: the larva wants to move but has no
  // destination. It must then neither be moved nor killed, even after 11.5 s of such checks.
  larva->assignedRoom = nullptr;
  own->SetCulled(true);
  EXPECT_TRUE(larva->CheckIfWantsTeleport());
  RunSeconds(11.5f);
  EXPECT_EQ(Host(*larva), own);
  EXPECT_FALSE(larva->baseBrain->IsDefeated());
}

TEST_F(InteriorInvadersTest, ALarvaOnTheInteriorTreeWithoutAnInteriorBrainDiesUnplaced) {
  // Announced before the boot, because the tree may report the error as soon as the scene starts
  // running.
  ExpectError("BtlTask_InitInteriorLarvae has prop");
  BootWith(R"({"name": "Stray", "template": "@templates/enemies/larva",
    "position": [-1.2, 0.15, 0.5], "components": {
      "EnemyLarvaeBrain": {"startingBehavior": "@trees/larva_interior",
        "ignoreGrouplessCulling": true},
      "LarvaeBody": {"spaceType": "MechInterior"}}})");
  const Ref<EnemyLarvaeBrain> larva = Find<EnemyLarvaeBrain>("Stray");
  EXPECT_TRUE(RunUntil([&] { return larva->IsDefeated(); }, 1.0f));
  // Dying is not enough: it must not have occupied a prop on the way.
  EXPECT_FALSE(larva->body->IsInfesting());
}

TEST_F(InteriorInvadersTest, OneThatFallsOutOfTheInteriorComesBackInAPropOfItsRoom) {
  LarvaeInvasionManager& invasion = Boot();
  Spawn(invasion, 1);
  const Ref<InteriorLarvaeBrain> larva = invasion.GetInvaderLarvae().front();
  const Ref<MechRoomPropManager> room = larva->assignedRoom;
  // Unlike in the tests above, the tree keeps running here. The larva is taken out of its prop
  // first, since one that is hiding would not fall.
  larva->body->ExitInfest(false);
  // High above, so that it falls fast for three checks in a row before it meets anything.
  larva->body->Teleport(VPTransform(Vec3(0.0f, 400.0f, 2.0f)), true);
  // At most 72 * 12 = 864 frames, 12 s, but the loop stops at the first frame in which the larva
  // is in a prop again, before its tree can take it anywhere else.
  for (int i = 0; i < 72 * 12 && !larva->body->IsInfesting(); ++i) RunFrames(1);
  EXPECT_FALSE(larva->baseBrain->IsDefeated());
  const Ref<VPObject> back = Host(*larva);
  ASSERT_TRUE(back) << "it should be back in a prop";
  EXPECT_EQ(MechRoomPropManager::propsToManagers.at(back), room);
  EXPECT_EQ(larva->assignedRoom, room);
}

TEST_F(InteriorInvadersTest, ASocketHasOneOwnerAndLettingGoStopsItsParticles) {
  Boot();
  const Ref<InteriorLarvaeBiteSocket> socket = Find<InteriorLarvaeBiteSocket>("Bite socket left");
  ASSERT_TRUE(socket);
  EXPECT_EQ(socket->GetRoom(), Props().mainRoomProps->room);
  // These brains are in the scene from the start, without a spawn, so they can serve as mere names
  // for an owner.
  const Ref<EnemyLarvaeBrain> first = Find<EnemyLarvaeBrain>("Invader 0");
  const Ref<EnemyLarvaeBrain> second = Find<EnemyLarvaeBrain>("Invader 1");
  socket->Reserve(first);
  socket->MarkOwnerAttached();
  EXPECT_TRUE(socket->IsOwnerAttached());
  // Letting go names the larva that asks. A call from one that does not hold the socket must
  // change nothing; otherwise a larva that gives up late could free a socket someone else has
  // since taken.
  socket->ClearReservation(second);
  EXPECT_EQ(socket->GetOwnerLarvae(), first) << "only its owner frees it";
  socket->ClearReservation(first);
  // Ownership and attachment end together, so the next owner does not start out as already
  // attached.
  EXPECT_FALSE(socket->GetOwnerLarvae());
  EXPECT_FALSE(socket->IsOwnerAttached());
}

TEST_F(InteriorInvadersTest, DuringALockdownInvadersTakeFreeSocketsOfTheirRoomOneEach) {
  LarvaeInvasionManager& invasion = Boot();
  // Three invaders all fit in the main room, which leaves one more than its two sockets.
  Spawn(invasion, 3);
  invasion.SetLockedDown(true);
  const Ref<InteriorLarvaeBiteSocket> left = Find<InteriorLarvaeBiteSocket>("Bite socket left");
  const Ref<InteriorLarvaeBiteSocket> right = Find<InteriorLarvaeBiteSocket>("Bite socket right");
  bool bothTaken = false;
  bool attached = false;
  // Up to 20 s at 72 frames a second. Both conditions are looked at in every frame and remembered,
  // because they need not hold at the same moment: a larva may already have let go again when the
  // other one arrives.
  for (int i = 0; i < 72 * 20 && !(bothTaken && attached); ++i) {
    RunFrames(1);
    if (left->GetOwnerLarvae() && right->GetOwnerLarvae()) {
      bothTaken = true;
      ASSERT_NE(left->GetOwnerLarvae(), right->GetOwnerLarvae());
    }
    attached = attached || left->IsOwnerAttached() || right->IsOwnerAttached();
  }
  EXPECT_TRUE(bothTaken);
  EXPECT_TRUE(attached) << "an invader should reach its socket and hang on";
  invasion.SetLockedDown(false);
}

TEST_F(InteriorInvadersTest, AnInvaderGnawsOnlyAtTheSocketsOfItsOwnRoom) {
  LarvaeInvasionManager& invasion = Boot();
  Spawn(invasion, 2);
  // With two spawned, both start in the main room. One stays as the control and the other is
  // moved, so the same lockdown shows both outcomes.
  const Ref<InteriorLarvaeBrain> stranger = invasion.GetInvaderLarvae().front();
  const Ref<InteriorLarvaeBrain> local = invasion.GetInvaderLarvae().back();
  // Moved to a crate of the vacuum room, from where the main room's sockets are in reach too.
  const Ref<VPObject> crate = Find<VPObject>("Crate K");
  stranger->body->ExitInfest(false);
  stranger->body->StartInfest(crate.As<IInfestable>(), false, false);
  // Here the assigned room is changed along with the prop. Otherwise the stranger would still
  // count as a main room invader and would rightly take its sockets.
  stranger->assignedRoom = MechRoomPropManager::propsToManagers.at(crate);
  ASSERT_NE(stranger->assignedRoom, local->assignedRoom);
  const Ref<InteriorLarvaeBiteSocket> left = Find<InteriorLarvaeBiteSocket>("Bite socket left");
  const Ref<InteriorLarvaeBiteSocket> right = Find<InteriorLarvaeBiteSocket>("Bite socket right");
  // Guards the setup: with the crate further away, the stranger might stay off the socket because
  // of distance, and the test would say nothing about rooms.
  ASSERT_LT(Distance(left->GetTransform()->GetPosition(), crate->GetTransform()->GetPosition()),
            8.0f);

  invasion.SetLockedDown(true);
  bool localAttached = false;
  // Runs the whole 20 s without an early end, since a wrong owner could turn up late, for instance
  // after the local invader has let go.
  for (int i = 0; i < 72 * 20; ++i) {
    RunFrames(1);
    for (const Ref<InteriorLarvaeBiteSocket>& socket : {left, right}) {
      ASSERT_NE(socket->GetOwnerLarvae(), stranger->baseBrain) << "another room's socket";
      localAttached = localAttached ||
                      (socket->IsOwnerAttached() && socket->GetOwnerLarvae() == local->baseBrain);
    }
  }
  EXPECT_TRUE(localAttached) << "the main room's invader gnaws at its room's socket";
  invasion.SetLockedDown(false);
}

TEST_F(InteriorInvadersTest, TheMalletStaysOnTheShelfOnceTheDisplayHasRisen) {
  LarvaeInvasionManager& invasion = Boot();
  InvaderLarvaeUI& display = *VPPlayerGlobals::Mech->mechUI->invaderUI;
  // Eight invaders keep the lockdown going. It ends by itself when two are left, and the display
  // would sink with the mallet.
  Spawn(invasion, 8);
  invasion.SetLockedDown(true);
  RunSeconds(4.0f);
  ASSERT_FALSE(display.IsHidingOrShowing());
  const Ref<BoxCollider> board = Find<BoxCollider>("Armory/Board");
  const Ref<VPObject> mallet = display.mallet;
  // Every part of it, the head too, lies on the board and none sinks into it.
  const auto restsOnBoard = [&] {
    // The board's top is read afresh at each call, so the check holds wherever the shelf has come
    // to rest. Each part may sink in by 5 mm at most, and the lowest point of the whole must be
    // within 1 cm of the top, which also rules out a mallet that hovers.
    const float top = board->GetBounds().GetMax().y;
    for (const Ref<Collider>& part : mallet->colliders) {
      EXPECT_GE(part->GetBounds().GetMin().y, top - 0.005f) << part->GetSceneObject()->GetName();
    }
    EXPECT_NEAR(ZoExtensions::GetBounds(mallet->colliders).GetMin().y, top, 0.01f);
  };
  restsOnBoard();
  // Loose among the interior's props now; a knock wakes it, and it settles where it lay.
  mallet->rb->WakeUp();
  RunSeconds(3.0f);
  restsOnBoard();
  invasion.SetLockedDown(false);
}

TEST_F(InteriorInvadersTest, TheDisplayRisesForALockdownListsRoomsInOrderAndSinksAtItsEnd) {
  LarvaeInvasionManager& invasion = Boot();
  InvaderLarvaeUI& display = *VPPlayerGlobals::Mech->mechUI->invaderUI;
  ASSERT_TRUE(display.IsInitialized());
  EXPECT_FALSE(display.HoloUp());
  ASSERT_TRUE(display.shelfRoot && display.shelfFrontPanel);
  // Both rest positions must be read before the lockdown, because the risen display is compared
  // with them: the shelf 0.5 lower, the panel 1.3 further out.
  const Vec3 shelfAtRest = display.shelfRoot->GetLocalPosition();
  const Vec3 panelAtRest = display.shelfFrontPanel->GetLocalPosition();
  Spawn(invasion, 5);
  invasion.SetLockedDown(true);
  // The display counts as up as soon as the lockdown is set, before any frame has run. The
  // movement itself goes on for longer, hence the wait before the positions are compared.
  EXPECT_TRUE(display.HoloUp());
  EXPECT_EQ(display.GetStage(), 1);
  RunSeconds(4.0f);
  EXPECT_FALSE(display.IsHidingOrShowing());
  EXPECT_TRUE(IsNear(display.shelfRoot->GetLocalPosition(), shelfAtRest - Vec3(0, 0.5f, 0), 1e-4f))
      << "the shelf has sprung down";
  EXPECT_TRUE(
      IsNear(display.shelfFrontPanel->GetLocalPosition(), panelAtRest + Vec3(0, 0, 1.3f), 1e-4f))
      << "and its front panel out";
  // The first four went to the main room, so the last one spawned is the one elsewhere. Its room
  // varies, so the expected text is built from its name.
  const std::string other = invasion.GetInvaderLarvae().back()->assignedRoom->GetName();
  EXPECT_EQ(display.alertText->GetText(), "SECURITY BREACH:\n5 invaders detected");
  EXPECT_EQ(display.roomReadout->GetText(), fmt::format("\nMain: 4\n{}: 1", other));
  EXPECT_TRUE(display.mallet->GetSceneObject()->IsActiveInHierarchy());
  EXPECT_FALSE(display.IsOverrideButtonEnabled());

  // The numbers decide: at 5 the override is off, at 4 it is on, and at 2 the lockdown ends and
  // the override goes off again. The manager and the display react within Kill, so no frames are
  // needed, and back() names a living invader each time.
  invasion.GetInvaderLarvae().back()->body->Kill(false, false);
  EXPECT_TRUE(display.IsOverrideButtonEnabled()) << "4 left";
  EXPECT_TRUE(invasion.isLockedDown);
  invasion.GetInvaderLarvae().back()->body->Kill(false, false);
  invasion.GetInvaderLarvae().back()->body->Kill(false, false);
  EXPECT_FALSE(invasion.isLockedDown) << "2 left";
  EXPECT_FALSE(display.IsOverrideButtonEnabled());
  RunSeconds(2.0f);
  EXPECT_FALSE(display.HoloUp());
  EXPECT_FALSE(display.mallet->GetSceneObject()->IsActiveInHierarchy())
      << "nobody held it: home again";
}

TEST_F(InteriorInvadersTest, TheDisplayShowsTheRoommatesThatTheStoryHasReached) {
  Boot();
  InvaderLarvaeUI& display = *VPPlayerGlobals::Mech->mechUI->invaderUI;
  ASSERT_TRUE(display.RezovudovRoom && display.BushLowerRoom && display.ZodidaRoom);
  // Asks for the object's own flag and not the hierarchy's, because the display is not raised here
  // and the answer must not depend on the objects above the room.
  const auto shown = [](const Ref<Renderer>& room) {
    return room->GetSceneObject()->IsActiveSelf();
  };
  // The bounds count, and the earlier range wins.
  const std::pair<VPMilestone, int> stages[] = {
      {VPMilestone::_060_RezovudovWellness, 1},
      {VPMilestone::_070_Upload_Rezovudov, 2},
      {VPMilestone::_110_Upload_Bush, 2},
      {VPMilestone::_120_Lab_Escape, 3},
      {VPMilestone::_220_Upload_Zodida, 3},
      {VPMilestone::_225_PlazaDestroyed_AfterUploadZodida, 4},
  };
  for (const auto& [milestone, stage] : stages) {
    MilestoneManager::Instance->SetMilestone(milestone);
    // Called directly, so that the display takes in the new milestone without a lockdown or a
    // press of its button.
    display.HologramSetup();
    EXPECT_EQ(display.GetStage(), stage) << static_cast<int>(milestone);
    // Each stage adds one room and keeps the earlier ones: stage 1 shows none, stage 2 the first,
    // stage 4 all three.
    EXPECT_EQ(shown(display.RezovudovRoom), stage > 1) << static_cast<int>(milestone);
    EXPECT_EQ(shown(display.BushLowerRoom), stage > 2) << static_cast<int>(milestone);
    EXPECT_EQ(shown(display.ZodidaRoom), stage > 3) << static_cast<int>(milestone);
  }
}

TEST_F(InteriorInvadersTest, TheWallButtonShowsTheDisplayFor25SecondsAndASecondPressSinksIt) {
  Boot();
  InvaderLarvaeUI& display = *VPPlayerGlobals::Mech->mechUI->invaderUI;
  display.WallButton->DoPress();
  RunFrames(2);
  EXPECT_TRUE(display.HoloUp());
  // 20 s are within the display's time and 27 s are past it. The gap of a few seconds leaves room
  // for the sinking.
  RunSeconds(20.0f);
  EXPECT_TRUE(display.HoloUp());
  RunSeconds(7.0f);
  EXPECT_FALSE(display.HoloUp());

  display.WallButton->DoPress();
  // The second press comes after about 4 s, and the display is down 1.5 s later. Its 25 s are far
  // from over, so the press must be the cause.
  RunSeconds(4.0f);
  ASSERT_TRUE(display.HoloUp());
  display.WallButton->DoPress();
  RunSeconds(1.5f);
  EXPECT_FALSE(display.HoloUp()) << "pressed while up, it sinks at once";
}

class PottedInvaderTest : public PlayerTest {
 protected:
  /// An invader in a pot before the data body, in the mech.
  static Ref<EnemyLarvaeBrain> PotAnInvader() {
    // Puts the pot within the right hand's reach and waits for the larva to settle in it. The
    // checks in here are EXPECT_ ones, because a fatal assertion cannot be used in a function that
    // returns a value.
    BootWith(R"({"name": "Test pot", "components": {"LarvaeStoragePot": {"potCenter": "."}}})");
    LarvaeInvasionManager& invasion = *LarvaeManager::I()->invasionManager;
    const Ref<InteriorLarvaeBrain> invader = invasion.SpawnInvaderLarvae(true);
    RunFrames(3);
    // The offset, half a metre down and 0.4 ahead, is turned by the player root's rotation, so the
    // pot lies in front of the player whichever way the root faces.
    const Vec3 hand = Player().rightMindHand->GetPosition();
    Find("Test pot")
        ->GetTransform()
        ->SetPosition(hand + Root().TransformDirection({0, -0.5f, 0.4f}));
    const Ref<LarvaeStoragePot> pot = Find<LarvaeStoragePot>("Test pot");
    pot->AttachLarvae(invader->baseBrain);
    // It sits up in the pot, with its mouth above the pot's rim.
    EXPECT_TRUE(RunUntil(
        [&] {
          return Distance(Mouth(*invader->baseBrain), pot->GetTransform()->GetPosition()) < 0.8f;
        },
        5.0f));
    RunSeconds(1.0f);
    return invader->baseBrain;
  }

  static Vec3 Mouth(const EnemyLarvaeBrain& larva) {
    return larva.body->mouthGrabber->GetTransform()->GetPosition();
  }

  /// Moves the tracked right hand so that the data body's hand comes to that place.
  static void PutHandAt(Vec3 world) {
    // The hand cannot be set directly, so the tracked pose is shifted by what is missing. If the
    // hand is at x = 0.2 and should be at 0.5, the tracked pose moves by 0.3, converted into the
    // root's space first. One call may not arrive exactly, since the hand only follows the tracked
    // pose; callers repeat it.
    const Vec3 miss = world - Player().rightMindHand->GetPosition();
    TrackedPose pose = Device().GetNextPose(TrackedPart::RightHand);
    pose.position += Root().InverseTransformDirection(miss);
    Device().SetPose(TrackedPart::RightHand, pose);
    RunFrames(1);
  }
};

TEST_F(PottedInvaderTest, APottedInvaderBitesAFingerOnlyOffAHandStillAtItsMouthAfterTheWarning) {
  const Ref<EnemyLarvaeBrain> larva = PotAnInvader();
  MindHandTool& hand = *Player().rightMindHand;
  ASSERT_TRUE(larva->GetActivePot());
  // Noted before any movement, as a place that is known to be out of the larva's reach.
  const Vec3 away = hand.GetPosition();

  // In reach for one update, then gone before the bite.
  for (int i = 0; i < 3 && Distance(hand.GetPosition(), Mouth(*larva)) > 0.1f; ++i) {
    // Up to three corrections, ending early once within 0.1. The mouth is looked up again each
    // time because the larva moves.
    PutHandAt(Mouth(*larva));
  }
  ASSERT_LT(Distance(hand.GetPosition(), Mouth(*larva)), 0.2f);
  for (int i = 0; i < 3; ++i) PutHandAt(away);
  ASSERT_GT(Distance(hand.GetPosition(), Mouth(*larva)), 0.3f);
  // Long enough for a bite begun by the short visit to fall due. The hand is gone by then, so the
  // finger must still be there.
  RunSeconds(1.6f);
  EXPECT_FALSE(hand.IsFingerBitten());

  // Held at the mouth through the warning.
  for (int i = 0; i < 72 * 2; ++i) PutHandAt(Mouth(*larva));
  EXPECT_TRUE(hand.IsFingerBitten());
}

TEST_F(PottedInvaderTest, AboutOneInSixIsSquirrelyAndOnlyThoseLeaveTheirPotWhenPulled) {
  Ref<EnemyLarvaeBrain> larva = PotAnInvader();
  LarvaeInvasionManager& invasion = *LarvaeManager::I()->invasionManager;
  const Ref<LarvaeStoragePot> pot = Find<LarvaeStoragePot>("Test pot");
  MindHandTool& hand = *Player().leftMindHand;
  // At a chance of one in six, 30 pottings give about 5. The limits of 1 and 12 are wide because
  // the draw is random: missing it 30 times in a row has a chance of (5/6)^30, about 0.4 %.
  int squirrely = 0;
  constexpr int kPottings = 30;
  for (int i = 0; i < kPottings; ++i) {
    ASSERT_TRUE(larva->GetActivePot());
    RunFrames(2);
    // A calm larva follows its pot by placement; each potting draws afresh.
    const bool isCalm = !larva->body->vpObject->usePhysics;
    // The pull is raised as an event, so no hand has to be moved to the pot. What the larva was
    // before it decides what is expected after: a calm one is still in its pot, a squirrely one
    // has left it.
    larva->body->perception->onMindHandPull.Raise(*larva->body, hand);
    larva->body->perception->onMindHandPull.Raise(*larva->body, hand);
    RunFrames(2);
    EXPECT_EQ(static_cast<bool>(larva->GetActivePot()), isCalm);
    if (!isCalm) ++squirrely;
    // The next one: the pot frees itself of a larva that dies.
    larva->body->Kill(false, false);
    // The pot has to be empty before the next larva is attached, and it is so straight after the
    // kill, without a frame in between.
    EXPECT_FALSE(pot->GetAttachedLarvae());
    // One dies and one is spawned in each round, so the invaders do not add up until the rooms are
    // full.
    const Ref<InteriorLarvaeBrain> next = invasion.SpawnInvaderLarvae(false);
    ASSERT_TRUE(next);
    // Past its tree's start, in which nothing else runs.
    RunSeconds(2.2f);
    larva = next->baseBrain;
    pot->AttachLarvae(larva);
  }
  EXPECT_GE(squirrely, 1);
  EXPECT_LE(squirrely, 12);
}

// The terminal's alert and its count of invaders read the right way round from the room, as the
// armory's sign does: text reads from its -z side, and the display's +z looks into the room.
TEST_F(InteriorInvadersTest, TheTerminalsTextReadsTheRightWayRoundFromTheRoom) {
  Boot();
  const Ref<InvaderLarvaeUI> display = VPPlayerGlobals::Mech->mechUI->invaderUI;
  ASSERT_TRUE(display);
  const Vec3 intoTheRoom = display->GetTransform()->GetForward();
  for (const Ref<Text>& text : {display->alertText, display->roomReadout}) {
    ASSERT_TRUE(text);
    // A dot product near -1 means the text's forward points against the display's. The limit of
    // -0.99 allows a tilt of about 8 degrees, while text turned the wrong way round would give +1.
    EXPECT_LT(Dot(text->GetTransform()->GetForward(), intoTheRoom), -0.99f) << text->GetText();
  }
}

}  // namespace
}  // namespace vp
