/*
 * Builds a row of five rooms joined by portals, places a bare camera in it and checks what the
 * room manager shows. Most tests move the camera or change a portal, run a frame or two and
 * compare a string with one character for each room. What the portals let through then decides
 * whether geometry, lights, objects and characters are on. Further tests cover which room a point
 * belongs to, the blending of environments, the post-process stack, and the cost of moving objects
 * and of a steady frame.
 */
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/prelude.h"
#include "game/npc/body/vp_npc.h"
#include "game/objects/doors/vp_door.h"
#include "game/objects/object/vp_object.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/render/environment/environment_properties_controller.h"
#include "game/rooms/geometry/qm_combined_geo.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/rooms/portals/vp_portal.h"
#include "game/rooms/vp_room.h"
#include "game/shell/scenes/vp_scene_manager.h"
#include "game/shell/scenes/vp_scene_root.h"
#include "game/shell/scenes/vp_scene_root_settings.h"
#include "support/game_test.h"

namespace vp {
namespace {

using enum VPRoomLODs;

/// Rooms A to E in a row along z, 10 long and overlapping by 1, with A around the origin. Portal
/// "AB" stands at z = 5 and so on. There is no player: the test holds the camera.
class RoomsTest : public GameTest {
 protected:
  void Build(std::string extra = {}) {
    BootToMenu();
    VPSceneManager::GetVPSceneRoot(VPScene("scenes/SCN_Menu"))->DeActivate();  // it has a room too
    std::string json = R"({"name": "Rig", "children": [{"name": "Offset", "children": [
      {"name": "Eye", "components": {"Camera": {}}}]}]})";
    const std::string names = "ABCDE";
    for (int i = 0; i < 5; ++i) {
      // Lists the portals at both ends of the room. B gets "#AB" and "#BC", while A has only "#AB"
      // and E only "#DE".
      std::string portals = i > 0 ? "\"#" + names.substr(i - 1, 2) + "\"" : "";
      if (i < 4) portals += (i > 0 ? ", \"#" : "\"#") + names.substr(i, 2) + "\"";
      // Each room's fog distance equals its z: 0 for A, 10 for B. A blended value therefore tells
      // the share of each room. With a depth of 11, A reaches to 5.5 and B begins at 4.5.
      json += fmt::format(R"(, {{
        "name": "{0}", "template": "@templates/rooms/outside_room", "position": [0, 0, {1}],
        "components": {{"BoxCollider": {{"size": [10, 10, 11]}}, "VPRoom": {{
          "staticConnectedPortals": [{2}], "defaultGeo": ["Walls"], "roomLights": ["Lamp"],
          "cullableGeo": [{{"CullLOD": "RoomLevel2", "GeometryList": ["Trim"]}}]}}}},
        "overrides": {{"Environment": {{"components": {{"EnvironmentProperties": {{
          "fogStartDistance": {1}}}}}}}}},
        "children": [{{"name": "Walls"}}, {{"name": "Trim"}},
                     {{"name": "Lamp", "components": {{"Light": {{}}}}}}]}})",
                          names[i], i * 10, portals);
      if (i == 4) break;
      json += fmt::format(R"(, {{
        "name": "{0}{1}", "position": [0, 0, {2}], "rotation": [0, 180, 0], "scale": 2,
        "components": {{"VPPortal": {{"roomA": "#{0}", "roomB": "#{1}"}}}}}})",
                          names[i], names[i + 1], i * 10 + 5);
    }
    // The extra objects join the same load, so that they can refer to rooms and portals by name.
    LoadObjects(extra.empty() ? json : json + "," + extra);
    VPCameraAccess::Get().SetMainCamera(Find<Camera>("Offset/Eye"));
    // Objects that sink below this height are switched off, which the test of falling crates
    // relies on.
    VPSceneRootSettings::ObjectKillFloorY = -20.0f;
    manager = VPRoomManager::GetInstance();
    RunFrames(2);
  }

  // A yaw of 0 looks along the row towards E, and 180 looks back towards A.
  static void Stand(float z, float yaw = 0.0f) {
    Find("Offset/Eye")->GetTransform()->SetPose({0, 0, z}, Quat::Euler(0, yaw, 0));
    RunFrames(2);
  }

  /// A digit for each room, "-" for a culled one.
  static std::string Levels() {
    std::string levels;
    for (const char* name : {"A", "B", "C", "D", "E"}) {
      const VPRoomLODs lod = Find<VPRoom>(name)->currentLOD;
      levels += lod == Culled ? '-' : static_cast<char>('0' + ToInt(lod));
    }
    return levels;
  }

  static std::string FloatingCrate(std::string name, float z) {
    // Without gravity, and kept from sleeping at the start, the crate stays in place and still
    // counts as moving. At x 3 it is off the axis but within the rooms' width of 10.
    return fmt::format(R"({{"name": "{}", "template": "@templates/objects/crate",
      "position": [3, 0, {}], "components": {{"RigidBody": {{"useGravity": false}},
      "VPObject": {{"sleepRbOnStart": false}}}}}})",
                       name, z);
  }

  Ref<VPRoomManager> manager;
};

TEST_F(RoomsTest, ThreePortalsDeepIsDrawnAndWhatIsBehindGoesOff) {
  Build(FloatingCrate("Crate", 10));
  // From A, D lies behind the three portals AB, BC and CD and is still shown. E would need a
  // fourth.
  EXPECT_EQ(Levels(), "0000-");
  EXPECT_EQ(Find<VPObject>("Crate")->GetCurrentRoom(), Find<VPRoom>("B"));
  // The first round repeats the starting view, the second turns everything off, and the third
  // shows that it all comes back.
  for (bool isFacing : {true, false, true}) {
    Stand(0, isFacing ? 0 : 180);
    EXPECT_EQ(Levels(), isFacing ? "0000-" : "0----");
    EXPECT_EQ(Find("B/Walls")->IsActiveSelf(), isFacing);
    EXPECT_EQ(Find("B/Lamp")->IsActiveSelf(), isFacing);
    EXPECT_EQ(Find<MeshRenderer>("Crate/Look")->IsEnabled(), isFacing);
  }
  // The same depth holds from the other end: E sees D, C and B, and A is one portal too far.
  Stand(40, 180);
  EXPECT_EQ(Levels(), "-0000");
}

TEST_F(RoomsTest, PortalsLimitWhatLiesBeyondThem) {
  Build();
  const Ref<VPPortal> portal = Find<VPPortal>("AB");
  const auto levelsNow = [] { return RunFrames(), Levels(); };
  // The limit applies to B and to what is seen beyond it. Trim is listed for culling at level 2
  // and goes off, while the default geometry stays on.
  portal->aLimitsMaxLod = RoomLevel2;
  EXPECT_EQ(levelsNow(), "0222-");
  EXPECT_TRUE(Find("B/Walls")->IsActiveSelf());
  EXPECT_FALSE(Find("B/Trim")->IsActiveSelf());

  // The recursion level applies to the rooms after the next one, so B keeps 2 while C and D drop
  // to 4.
  portal->aHasRecursionLOD = true;
  portal->aRecursionLOD = RoomLevel4;
  EXPECT_EQ(levelsNow(), "0244-");
  portal->aUsesDistanceOcclusion = true;
  // The camera is 5 from the portal, beyond the distance of 4, so B falls from 2 to 3. With the
  // level set to Culled, the whole row behind the portal disappears.
  portal->occlusionDistA = 4.0f;
  portal->aDistOcclusionLod = RoomLevel3;
  EXPECT_EQ(levelsNow(), "0344-");
  portal->aDistOcclusionLod = Culled;
  EXPECT_EQ(levelsNow(), "0----");

  // D is shown from A although AB lets nothing through, and E comes with it at the same level. B
  // and C stay culled.
  Find<VPRoom>("A")->alwaysVisibleRooms = {{Find<VPRoom>("D"), RoomLevel1, true}};
  EXPECT_EQ(levelsNow(), "0--11");
}

TEST_F(RoomsTest, APortalThatIsNotSeenThroughTheOneBeforeShowsNothing) {
  Build();
  const Ref<VPPortal> portal = Find<VPPortal>("BC");
  portal->SetEnabled(false);
  // The result is read after the very first frame and again after the next, because a wrong slot
  // could show for one frame alone.
  RunFrames();
  EXPECT_EQ(Levels(), "00---") << "it has no slot, and must not read the next portal's";
  RunFrames();
  EXPECT_EQ(Levels(), "00---");

  portal->IsMovablePortal = true;
  portal->SetEnabled(true);
  RunFrames(2);
  EXPECT_EQ(Levels(), "0000-");
  // Shifted sideways, BC is no longer seen through the opening of AB. It is still valid, so it is
  // the view through AB that hides C and D.
  portal->GetTransform()->Translate({4.5f, 0, 0});
  RunFrames(2);
  EXPECT_TRUE(portal->isValidA);
  EXPECT_EQ(Levels(), "00---");
}

TEST_F(RoomsTest, NothingVanishesWhenThePortalArraysGrow) {
  Build();
  // One more portal, linked to no room, is enough to change the arrays' size. The levels are read
  // in each of the next frames, so a one-frame gap would be noticed.
  Spawn<VPPortal>();
  for (int frame = 0; frame < 3; ++frame) {
    RunFrames();
    EXPECT_EQ(Levels(), "0000-");
  }
}

TEST_F(RoomsTest, TheRoomAheadShowsAllTheWayThroughADoorway) {
  Build();
  // The step is 1/32, which a float holds exactly, so z reaches each value without rounding, 5 and
  // the edges of the overlap at 4.5 and 5.5 included. The fog must stay finite there too, since
  // its blend depends on the distance to the portal.
  for (float z = 3.0f; z < 7.0f; z += 0.03125f) {
    Stand(z);
    ASSERT_EQ(Find<VPRoom>("B")->currentLOD, RoomLevel0) << z;
    ASSERT_EQ(Find<VPRoom>("C")->currentLOD, RoomLevel0) << z;
    ASSERT_TRUE(std::isfinite(manager->GetOutsideProps()->fogStartDistance)) << z;
  }
}

TEST_F(RoomsTest, APortalDividesOverlappingRoomsWhateverTheirPriority) {
  Build();
  const Ref<VPRoom> a = Find<VPRoom>("A");
  const Ref<VPRoom> b = Find<VPRoom>("B");
  const auto roomAt = [&](float z, bool checkPortals) {
    return manager->GetRoomForPosition({0, 0, z}, VPSpaces::World, false, checkPortals);
  };
  // At 4.8 both boxes contain the point. By priority alone B wins, but with portals the side of z
  // 5 decides, which makes it A. A disabled B is left out, so A gets 5.2 as well, and at 10, where
  // no other room reaches, the answer is empty.
  b->basePriority = 0;
  EXPECT_EQ(roomAt(4.8f, false), b);
  EXPECT_EQ(roomAt(4.8f, true), a);
  EXPECT_EQ(roomAt(5.2f, true), b);
  b->disabled = true;
  EXPECT_EQ(roomAt(5.2f, true), a);
  EXPECT_FALSE(roomAt(10.0f, true));
}

TEST_F(RoomsTest, ATriggerDoorOpensItsPortal) {
  Build(R"({"name": "Door", "template": "@templates/objects/swing_door", "position": [0, -1, 5],
            "components": {"LockerRoomDoor": {"ConnectedPortal": "#AB"}}},
           {"name": "Visitor", "layer": "InteriorOccupant",
            "components": {"RigidBody": {"isKinematic": true}, "SphereCollider": {}}})");
  const Ref<VPDoor> door = Find<VPDoor>("Door");
  // The shut door closes the portal it is connected to, so B and all behind it are hidden from the
  // start.
  EXPECT_EQ(Levels(), "0----");
  Find("Visitor")->GetTransform()->SetPosition({0, 0, 4});
  // Waits for the swing to end too, not just for the open state, so that the later wait for a
  // change sees the closing and not the rest of the opening.
  ASSERT_TRUE(RunUntil([&] { return door->IsFullyOpen() && !door->IsChangingState(); }));
  EXPECT_EQ(Levels(), "0000-");

  Find("Visitor")->GetTransform()->SetPosition({0, 0, 0});
  // Timed from the moment the visitor leaves: the door holds for 0.8 seconds before it starts to
  // close. The portal shuts again once it has.
  const float emptyAt = Time::Now();
  ASSERT_TRUE(RunUntil([&] { return door->IsChangingState(); }));
  EXPECT_NEAR(Time::Now() - emptyAt, 0.8f, 0.05f);
  RunSeconds(1.0f);
  EXPECT_EQ(Levels(), "0----");
}

TEST_F(RoomsTest, TheEnvironmentBlendsTowardsTheRoomThatIsLookedInto) {
  Build();
  struct Case {
    float z, yaw, shareOfB;
  };
  // The portal is at z 5. Looking at it from A, the share of B is 0 at a distance of 2, one half
  // at 1 and full at 0.3. Looking away gives the room that the camera is in, so A at 4.7 has no
  // share of B. From B at 5.3, looking back does count A fully.
  for (auto [z, yaw, share] :
       {Case{3, 0, 0}, {4, 0, 0.5f}, {4.7f, 0, 1}, {4.7f, 180, 0}, {5.3f, 0, 1}, {5.3f, 180, 0}}) {
    Stand(z, yaw);
    SCOPED_TRACE(fmt::format("z {} yaw {}", z, yaw));
    EXPECT_NEAR(Find<VPPortal>("AB")->GetRoomBlendAmount(), share, 1e-3f);
    EXPECT_NEAR(Find<VPRoom>("B")->OverallVisibility, share, 1e-3f);
    // A has fog at 0 and B at 10, so a share of 0.5 gives 5.
    EXPECT_NEAR(EnvironmentPropertiesController::instance->outsideProps->fogStartDistance,
                10.0f * share, 1e-2f);
  }
}

TEST_F(RoomsTest, PostProcessesRunInOrderOnceEach) {
  Build();
  std::string ran;
  const auto add = [&](const char* name, int order) {
    manager->AddPostProcessToStack(
        *manager, name, [&ran, name](auto&, auto&) { ran += name; }, order);
  };
  // Lower orders run first and equal orders run as they were added, so x follows 5. The second "5"
  // is a duplicate name and is ignored: had it been taken with its order of 0, the string would
  // begin with a 5.
  add("5", 5);
  add("1", 1);
  add("x", 5);
  add("3", 3);
  add("5", 0);
  RunFrames();
  // Reading the string also empties it, so the next frame's calls are not mixed with these.
  EXPECT_EQ(std::exchange(ran, ""), "135x");
  EXPECT_EQ(manager->GetPostProcessStackDebug(),
            "PostProcessing Stack Index:3 is: VPRoomManager.x");

  manager->RemovePostProcessFromStack(*manager, "3");
  RunFrames();
  EXPECT_EQ(std::exchange(ran, ""), "15x");

  // Without properties for the current room none of the steps run, and the message comes once in
  // three frames, not once a frame.
  Find<VPRoom>("A")->roomProperties = nullptr;
  RunFrames(3);
  EXPECT_EQ(ran, "");
  EXPECT_EQ(CountLogged("Found null environment properties"), 1);
}

TEST_F(RoomsTest, MovingObjectsAreLookedUpEightAFrameUntilTheyFall) {
  Build();
  std::string crates = FloatingCrate("Crate", 6);
  // The last crate is at 6 + 0.4 * 19 = 13.6, so all twenty lie in B. At eight look-ups a frame
  // they are entered as 8, 16 and then the remaining 4.
  for (int i = 1; i < 20; ++i) crates += "," + FloatingCrate("Other", 6 + 0.4f * i);
  LoadObjects(crates);
  for (size_t expected : {8, 16, 20}) {
    RunFrames();
    EXPECT_EQ(Find<VPRoom>("B")->ContainedSmallObjects.size(), expected);
  }
  // One unit below the kill floor of -20, so the next frame switches the crate off and takes it
  // out of the moving objects.
  Find("Crate")->GetTransform()->SetPosition({0, -21, 0});
  RunFrames();
  EXPECT_FALSE(Find("Crate")->IsActiveSelf());
  EXPECT_FALSE(Find<VPObject>("Crate")->isInMotion);
}

TEST_F(RoomsTest, ACharacterShowsUpToTheSecondLevel) {
  Build(R"({"name": "Walker", "position": [0, 0, 10],
            "components": {"VPNpc": {"RoomBasedCulling": true}}})");
  // The walker stands in B, whose level follows the limit of AB. Level 2 still shows a character,
  // level 3 hides it.
  for (VPRoomLODs limit : {RoomLevel2, RoomLevel3}) {
    Find<VPPortal>("AB")->aLimitsMaxLod = limit;
    RunFrames();
    EXPECT_EQ(Find<VPNpc>("Walker")->IsCulled(), limit == RoomLevel3);
  }
}

TEST_F(RoomsTest, MergedGeometryDropsItsFinerLevels) {
  Build(R"({"name": "Merged", "components": {"QMCombinedGeo": {
    "generatedLODGroup": "Levels", "runtimeLODRoots": ["#L0", "#L1", "#L2"]}},
    "children": [{"name": "Levels", "components": {"LodGroup": {"levels": [
      {"screenHeight": 0.6}, {"screenHeight": 0.3}, {"screenHeight": 0.1}]}},
      "children": [{"name": "L0"}, {"name": "L1"}, {"name": "L2"}]}]})");
  const Ref<QMCombinedGeo> geo = Find<QMCombinedGeo>("Merged");
  for (int level = 0; level < 5; ++level) {
    // Five room levels share three geometry levels: 0 maps to 0, 1 and 2 to 1, 3 and 4 to 2.
    EXPECT_EQ(geo->MapRoomLevelToGeoLOD(VPRoomLODs(level)), (level + 1) / 2);
  }
  const Ref<VPRoom> room = Find<VPRoom>("B");
  // The geometry is assigned while the room is off, so that the room takes it up when it is
  // enabled again.
  room->SetEnabled(false);
  room->combinedGeo = {geo};
  room->SetEnabled(true);
  manager->EnableAggressiveLODMode = true;
  // With B held to level 1, the merged geometry needs its level 1 at most. L0 is dropped, two
  // levels remain, and the first of them, which had a screen height of 0.3, now has 0.5.
  Find<VPPortal>("AB")->aLimitsMaxLod = RoomLevel1;
  RunFrames();
  EXPECT_FALSE(Find("L0")->IsActiveSelf());
  ASSERT_EQ(geo->GetGeneratedLODs()->GetLevelCount(), 2);
  EXPECT_NEAR(geo->GetGeneratedLODs()->GetLevels()[0].screenHeight, 0.5f, 1e-5f);
  Stand(0, 180);
  EXPECT_FALSE(Find("Levels")->IsActiveSelf());
}

TEST_F(RoomsTest, ASteadyFrameAllocatesNothing) {
  Build(FloatingCrate("Crate", 10));
  Stand(4.5f);
  // These frames let buffers reach their size before anything is counted. At z 4.5 the camera is
  // near a portal and a crate is moving, so the frame has real work to do.
  RunFrames(10);
  const int withRooms = CountAllocations([] { RunFrames(10); });
  manager->SetEnabled(false);
  // Ten frames without the manager give the allocations that come from elsewhere. The manager may
  // add none to them.
  EXPECT_LE(withRooms, CountAllocations([] { RunFrames(10); }));
}

}  // namespace
}  // namespace vp
