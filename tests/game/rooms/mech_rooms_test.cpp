/*
 * Boots the sample mech and follows which of its rooms, and how much of the world outside, are
 * shown as the player turns, walks, pauses or changes bodies. Most tests act on the player or the
 * mech, run a few frames so that the room manager catches up, and then read the player's room and
 * the detail levels. The others cover characters, objects taken inside and rooms that the mech is
 * expelled from.
 */
#include "engine/input/script/input_script.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/prelude.h"
#include "game/mech/cockpit/mech_control_center.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/player/vp_player.h"
#include "game/mech/transition/base_mind_body_transitioner.h"
#include "game/npc/body/vp_npc.h"
#include "game/objects/object/vp_object.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/rooms/interior/vp_static_interior.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/rooms/vp_room.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/menus/pause/vp_pause_menu_controller.h"
#include "support/game_test.h"

namespace vp {
namespace {

using enum VPRoomLODs;
using SpawnConfig = VPSpawnPoint::SpawnConfig;

class MechRoomsTest : public GameTest {
 protected:
  void Boot(std::string_view objects = {}) {
    BootWith(objects);
    mech = VPGlobals::GetMech();
    manager = VPRoomManager::GetInstance();
  }

  static void Turn(float yaw) {
    // The assertion sits in a helper, so a failing script leaves the helper alone and the test
    // carries on with its own checks. The three frames let the levels follow the new heading.
    ASSERT_TRUE(
        InputScript::Parse(fmt::format("head facing 0 {} 0\nwait 3 frames", yaw)).PlayToEnd());
  }

  Ref<VPMech> mech;
  Ref<VPRoomManager> manager;
};

TEST_F(MechRoomsTest, DetailGoesToTheSideThatThePlayerAttendsTo) {
  Boot();
  const Ref<VPRoom> outdoors = Find<VPRoom>("Outdoors");
  ASSERT_TRUE(MechControlCenter::IsPlayerInControlArea);
  // The expected levels below hold for a player in the control area, so this is made sure of
  // first.
  Turn(48);
  EXPECT_EQ(manager->localPlayerRoom, mech->MainRoom);
  EXPECT_EQ(mech->MainRoom->currentLOD, RoomLevel4);
  EXPECT_EQ(outdoors->currentLOD, RoomLevel0);
  // Three degrees further round, the detail changes sides: the main room goes from level 4 to 0
  // and the outdoors from 0 to 1. The vacuum room stays culled until the player looks back.
  Turn(51);
  EXPECT_EQ(mech->MainRoom->currentLOD, RoomLevel0);
  EXPECT_EQ(outdoors->currentLOD, RoomLevel1);
  EXPECT_EQ(mech->VacuumRoom->currentLOD, Culled);
  Turn(180);
  EXPECT_EQ(mech->VacuumRoom->currentLOD, RoomLevel0);

  // Possessing the mech puts the player outdoors, so its inner rooms are all culled and their
  // geometry is switched off.
  mech->transitioner->TeleportMechAndBody({}, {}, SpawnConfig::PossessingMech);
  RunFrames(3);
  EXPECT_EQ(manager->localPlayerRoom, outdoors);
  EXPECT_EQ(manager->GetLocalPlayerOutsideFactor(), 1.0f);
  for (Ref<VPRoom> room : VPRoomManager::GetInsideRooms()) EXPECT_EQ(room->currentLOD, Culled);
  EXPECT_FALSE(Find("Main room geometry")->IsActiveSelf());
}

TEST_F(MechRoomsTest, ThePlayerKeepsTheirRoomWhileTheMechWalks) {
  Boot();
  VPGlobals::GetPlayer()->SetPlayerTransform({0.5f, 0, -0.6f}, {}, true);
  RunFrames(3);
  for (int frame = 0; frame < 5; ++frame) {
    // The mech advances 0.1 a frame and the player's room is read after each step, so a single
    // frame in which the player lags behind is caught too.
    mech->motionRoot->Translate({0, 0, 0.1f});
    RunFrames();
    EXPECT_EQ(manager->localPlayerRoom, mech->MainRoom);
  }
}

TEST_F(MechRoomsTest, ThePauseMenuLeavesThePlayerWhereTheyWere) {
  Boot();
  // The mech is first moved and turned away from the origin, so that a return to a default place
  // could not pass for a return to the old one.
  mech->transitioner->TeleportMechAndBody({5, 0, 9}, Quat::Euler(0, 40, 0),
                                          SpawnConfig::DataBodyInMech);
  RunSeconds(1.0f);
  const Vec3 eye = VPCameraAccess::Get().GetPosition(false);
  const auto menu = Vennport::Menus::VPPauseMenuController::I;
  menu->OpenMainMenu();
  RunSeconds(3.0f);
  // While the menu is open the active space is the world instead of the mech's interior. Resuming
  // is a routine and has to run to its end before the eye is compared.
  EXPECT_EQ(VPStaticInterior::GetActiveSpace(), VPSpaces::World);
  ASSERT_TRUE(RunToEnd(menu->ResumeGame()));

  EXPECT_TRUE(IsNear(VPCameraAccess::Get().GetPosition(false), eye, 0.02f));
  EXPECT_EQ(manager->localPlayerRoom, mech->MainRoom);
  EXPECT_NE(Find<VPRoom>("Outdoors")->currentLOD, Culled);
  // Looking back shows that the rooms are still being switched on and off after the pause.
  Turn(180);
  EXPECT_TRUE(Find("Vacuum room geometry")->IsActiveSelf());
}

TEST_F(MechRoomsTest, ACharacterInTheMechLingersAfterLeavingForACulledRoom) {
  Boot(R"({"name": "Guest", "position": [0, 1, 0], "components": {"VPNpc": {
    "Space": "MechInterior", "RoomBasedCulling": true, "BoundingSphere": [0, 0, 0, 50]}}})");
  const Ref<VPNpc> guest = Find<VPNpc>("Guest");
  guest->GetTransform()->SetPosition({-2, 1, -3});
  // The guest is already in the vacuum room, which is culled while the player looks ahead. He
  // stays visible at 4.9 seconds and is gone by 5.1, so he lingers for about five.
  RunSeconds(4.9f);
  EXPECT_EQ(guest->GetCurrentRoom(), mech->VacuumRoom);
  EXPECT_FALSE(guest->IsCulled());
  RunSeconds(0.2f);
  EXPECT_TRUE(guest->IsCulled());
}

TEST_F(MechRoomsTest, AnObjectTakenInsideJoinsTheSpace) {
  Boot(R"({"name": "Find", "template": "@templates/objects/crate", "position": [0, 1, 8]})");
  for (bool inside : {true, false}) {
    // Taking the object in and putting it out again must switch its renderer between index 1, the
    // interior, and 0, the world.
    Find<VPObject>("Find")->SetObjectInside(inside);
    EXPECT_EQ(Find<MeshRenderer>("Find/Look")->GetSpaceIndex(), inside ? 1 : 0);
  }
}

TEST_F(MechRoomsTest, ARestrictedRoomSendsTheMechToTheNearestSpawn) {
  // From the yard at z 50, Near is 10 away and Far, left at the origin, is 50. The empty entry
  // between them must be passed over.
  Boot(R"(
    {"name": "Yard", "template": "@templates/rooms/outside_room", "position": [0, 0, 50],
     "components": {"BoxCollider": {"size": 10}, "VPRoomRestriction": {
       "_isActive": true, "_restrictedRooms": ["."], "_kickSpawns": ["#Far", null, "#Near"]}}},
    {"name": "Far", "components": {"VPSpawnPoint": {"spawnConfig": "DataBodyInMech"}}},
    {"name": "Near", "position": [0, 0, 40],
     "components": {"VPSpawnPoint": {"spawnConfig": "DataBodyInMech"}}})");
  mech->transitioner->TeleportMechAndBody({0, 0, 50}, {}, SpawnConfig::DataBodyInMech);
  // The kick comes after a delay: at 0.9 seconds the mech is still in the yard, and by 2.9 it
  // stands at Near. The message is logged once, not on every frame of the wait.
  RunSeconds(0.9f);
  EXPECT_NEAR(mech->GetRootPosition().z, 50.0f, 0.1f);
  RunSeconds(2.0f);
  EXPECT_NEAR(mech->GetRootPosition().z, 40.0f, 0.1f);
  EXPECT_EQ(CountLogged("Attempting Player Kick from Restricted Room: Yard!"), 1);
}

}  // namespace
}  // namespace vp
