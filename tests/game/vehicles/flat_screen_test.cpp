#include "engine/input/gamepad.h"
#include "engine/input/input.h"
#include "engine/input/script/input_script.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/render/drawn_surfaces.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/scene/frame.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/core/components/contacts/data_body_collision_trigger.h"
#include "game/core/game_layers.h"
#include "game/core/physics/collider_helpers.h"
#include "game/enemies/larvae/body/larvae_body.h"
#include "game/enemies/larvae/charm/puppet_projectile.h"
#include "game/enemies/robots/drone/hover_drone_brain.h"
#include "game/enemies/robots/drone/hover_drone_locomotion.h"
#include "game/enemies/robots/drone/hover_drone_spawn_group.h"
#include "game/mech/arms/mech_hand_manager.h"
#include "game/mech/cockpit/analog_mech_throttle.h"
#include "game/mech/cockpit/mech_control_center.h"
#include "game/mech/data_body/data_body_locomotion.h"
#include "game/mech/fire/fire_extinguisher.h"
#include "game/mech/fire/fire_manager.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/mech/spawn/vp_spawn_manager.h"
#include "game/mech/spawn/vp_spawn_point.h"
#include "game/mech/transition/base_mind_body_transitioner.h"
#include "game/mech/transition/mind_mech_arm_lever.h"
#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/objects/buttons/object_button_real.h"
#include "game/objects/controls/knife_switch.h"
#include "game/objects/controls/turn_key.h"
#include "game/objects/controls/yole_obj_behavior.h"
#include "game/objects/hands/goo_hand.h"
#include "game/objects/object/vp_object.h"
#include "game/render/pulses/player_speech.h"
#include "game/rooms/interior/vp_static_interior.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/input/flat_screen/mech_2d_input_pauser.h"
#include "game/shell/menus/context/base_context.h"
#include "game/shell/menus/pointers/in_world_menu_user.h"
#include "game/shell/menus/views/prompt_views.h"
#include "game/shell/milestones/milestone_actions.h"
#include "game/shell/milestones/milestone_manager.h"
#include "game/shell/restrictions/restriction_controller.h"
#include "game/shell/save/records/interior_quest_save_data.h"
#include "game/shell/save/vp_game_data.h"
#include "game/shell/scenes/vp_scene_root.h"
#include "game/shell/time/vp_time_info.h"
#include "game/story/scheduler/interior_sequence_request.h"
#include "game/story/scheduler/interior_sequence_scheduler.h"
#include "game/story/tasks/task_system.h"
#include "game/story/wrist/notification_system.h"
#include "game/story/wrist/venns_menu.h"
#include "game/tools/batteries/battery.h"
#include "game/tools/batteries/battery_port.h"
#include "game/tools/claw/claw_manipulator.h"
#include "game/tools/plug_gun/plug_gun.h"
#include "game/tools/plug_gun/punch_outlet.h"
#include "game/tools/puppet/puppet_tool.h"
#include "game/tools/scrunch/hook_target.h"
#include "game/tools/scrunch/scrunch_bud.h"
#include "game/tools/shop_vac/shop_vac_tool.h"
#include "game/vehicles/autowalk/auto_mech_movement_controller.h"
#include "game/vehicles/flat_screen/flat_screen_help_bar.h"
#include "game/vehicles/flat_screen/flat_screen_mech_body_hider.h"
#include "game/vehicles/flat_screen/vp_2d_data_body_controller.h"
#include "game/vehicles/flat_screen/vp_2d_data_mind_hand_control.h"
#include "game/vehicles/flat_screen/vp_2d_mech_arm_controller.h"
#include "game/vehicles/flat_screen/vp_2d_mech_controller.h"
#include "game/vehicles/flat_screen/vp_2d_spawn_point.h"
#include "game/vehicles/headset/entry/roro_flap_controller.h"
#include "game/vehicles/headset/flight/headset_lazer.h"
#include "game/vehicles/headset/flight/pilotable_headset.h"
#include "game/vehicles/headset/hazards/pilotable_headset_manager.h"
#include "game/vehicles/headset/sonar/sonar_scannable.h"
#include "game/vehicles/headset/sonar/sonar_scanner.h"
#include "game/vehicles/wearable/vp_headset.h"
#include "game/vehicles/wearable/vp_headset_manager.h"
#include "support/player_test.h"

namespace vp {
namespace {

using HandState = VP2DDataMindHandControl::HandState;

constexpr float kMechSpeed = 2.5f;
constexpr float kPixelsForFullLook = 10.0f;

/// A handle that is held on to, on the spot.
class FixedHandle final : public Component, public IVP2DInteractable {
 public:
  bool RequiresTwoHands() const override { return false; }
  Ref<Transform> GetInteractableTransform() const override { return GetTransform(); }
  VP2DInteractableMode GetMode() const override { return VP2DInteractableMode::Fixed; }
  void On2dPress() override {}
  std::vector<Ref<Collider>> GetColliders() const override { return {}; }
  Ref<Component> GetMb() const override { return this; }
};

/// Hears the player's voice.
class Listener final : public Component, public ISpeakListener {
 public:
  Ref<Transform> GetListenerTransform() const override { return GetTransform(); }
  void OnPlayerSpeak(float) override { ++heard; }
  int heard = 0;
};

/// A crate that floats far from the mech, for its vacuum to pull.
constexpr std::string_view kFloatingCrate =
    R"({"name": "Crate", "template": "@templates/objects/crate", "position": [50, 5, 0],
        "components": {"RigidBody": {"useGravity": false}}})";

/// A wall ahead of the possessed mech and to its left, for its arms to aim at.
constexpr char kAimedWall[] = R"({"name": "Aimed wall", "position": [-4, 1.2, 6],
  "layer": "ExteriorFixed", "components": {"BoxCollider": {"size": [1, 1, 0.2]}}})";

class FlatScreenTest : public PlayerTest {
 protected:
  static Ref<VPSceneRoot> Boot(std::string_view objectsJson = {}) {
    UseFlatScreen();
    return BootWith(objectsJson);
  }
  /// Alone at the world's origin, with the eye at a height of 1.6.
  static void BootAlone(std::string_view objectsJson) {
    UseFlatScreen();
    BootOnFoot(objectsJson);
  }

  static Transform& At(std::string_view name) { return *Find(name)->GetTransform(); }
  /// Takes the mech over and changes its left tool until the claw is on, as a player does with Q.
  static ClawManipulator& PossessWithTheClawOn() {
    Play("tap key P\nwait 0.5");
    ClawManipulator& claw = *Mech().clawManipulatorTool;
    for (int i = 0; i < 3 && !claw.isEquipped; ++i) Play("tap key Q\nwait 1.5");
    return claw;
  }
  static VP2DDataMindHandControl& RightHand() {
    return *Find<VP2DDataMindHandControl>("Right pointer");
  }
  /// The room's mug, floated a step before the eye, taken with E into the right hand.
  static Ref<VPObject> TakeTheTableMug() {
    const Ref<VPObject> mug = Find<VPObject>("Table mug");
    mug->rb->SetUseGravity(false);
    mug->GetTransform()->SetPosition(At("Flat body/Gaze").GetPosition() + Vec3::Forward() * 1.5f);
    Tap(Key::E);
    RunSeconds(1.5f);
    EXPECT_EQ(RightHand().GetGrabbedObject(), mug);
    return mug;
  }
  static std::string MainCameraName() { return VPCameraAccess::GetMainCamera()->GetName(); }
  static float Signed(float degrees) { return Math::DeltaAngle(0.0f, degrees); }
  static void Play(std::string_view script) { InputScript::Parse(std::string(script)).PlayToEnd(); }

  /// Seats the small body in the pilotable headset beside a "Beacon" and any more objects, and
  /// switches it on as a desk player does: a click throws the cabin's switch, which lowers the
  /// flap, and a click turns the key, which starts it.
  static PilotableHeadset& SeatInThePilotableHeadsetAndSwitchItOn(std::string_view more = {}) {
    Boot(fmt::format(R"({{"name": "Beacon"}}{})", more));
    PilotableHeadset& headset = *VPPlayerGlobals::I->pilotableHeadset;
    headset.Init();
    headset.AddPlayer();
    RunFrames(2);
    Play("mouse aim \"Cabin switch/Blade/Grip\" from \"Flat body/Gaze\"\ntap key E");
    RunSeconds(6.0f);
    EXPECT_TRUE(headset.GetFlapController()->IsFullyDown());
    Play("mouse aim \"Pilotable headset/Key\" from \"Flat body/Gaze\"\ntap key E");
    RunSeconds(0.5f);
    return headset;
  }

  /// Possesses the mech with the puppet on its right hand.
  static PuppetTool& PossessWithThePuppet() {
    BootAlone({});
    Tap(Key::P);
    RunSeconds(0.5f);
    Mech().handManager->SetToolQuickForMechHand(Mech().puppetTool, VPInput::Hand::right);
    RunSeconds(0.4f);
    return *Mech().puppetTool;
  }

  /// Takes the extinguisher with E and turns the dot onto the paper box, set burning 1.5 m ahead.
  /// The carried extinguisher's turn seen from the eye: still while it keeps still in the hand.
  static Quat ExtinguisherInView() {
    const Transform& eye = At("Flat body/Gaze");
    const Transform& tank =
        *Find<FireExtinguisher>("Extinguisher")->extinguisherObject->GetTransform();
    return eye.GetRotation().Inverse() * tank.GetRotation();
  }

  static void TakeTheExtinguisherBeforeABurningBox() {
    Boot();
    VPObject& box = *Find<VPObject>("Paper box");
    ASSERT_EQ(FireManager::GetInstance()->SetRandomObjectOnFire().Get(), &box);
    const FireExtinguisher& extinguisher = *Find<FireExtinguisher>("Extinguisher");
    const Transform& eye = At("Flat body/Gaze");
    At("Extinguisher").SetPosition(eye.GetPosition() + eye.GetForward() * 1.2f - Vec3::Up() * 0.2f);
    Play("mouse aim Extinguisher/Tank from \"Flat body/Gaze\"");
    Tap(Key::E);
    RunSeconds(1.0f);
    ASSERT_TRUE(extinguisher.extinguisherObject->IsGrabbedByPlayer());
    box.rb->SetKinematic(true);
    box.GetTransform()->SetPosition(eye.GetPosition() + eye.GetForward() * 1.5f);
    Play("mouse aim \"Paper box\" from \"Flat body/Gaze\"");
    RunSeconds(0.5f);
  }

  static void Hold(Key key, int frames = 1) {
    Input::Feed::SetKey(key, true);
    RunFrames(frames);
    Input::Feed::SetKey(key, false);
  }
  static void Tap(Key key) {
    Hold(key);
    RunFrames(2);
  }
  static void Look(Vec2 stick, int frames) {
    for (int i = 0; i < frames; ++i) {
      Input::Feed::MoveMouse(stick * kPixelsForFullLook);
      RunFrames();
    }
    RunFrames();
  }
  /// How far the object gets in a second of holding the key.
  static float Walk(std::string_view name, Key key = Key::W) {
    const Vec3 start = At(name).GetPosition();
    Hold(key, 72);
    RunFrames();
    return (At(name).GetPosition() - start).WithY(0.0f).Length();
  }
  /// Stands the small body this far before the port and a little to its left, facing the grid, as
  /// a player stands who has walked up to it.
  static void StandBeforeThePort(const BatteryPort& port, float metres) {
    CharacterController& walker = *Find<CharacterController>("Flat body");
    walker.SetEnabled(false);
    At("Flat body")
        .SetPose(port.GetTransform()->GetPosition().WithY(0.0f) + Vec3(-0.3f, 0.0f, metres),
                 Quat::Euler(0.0f, 180.0f, 0.0f));
    walker.SetEnabled(true);
    RunFrames(3);
  }
  /// Seats the grid's first battery, "Battery 0", in the port that stands empty, stands the small
  /// body a step before that port, and answers the port.
  static BatteryPort& StandBeforeTheFirstBatterySeatedInTheEmptyPort() {
    BatteryPort& empty = *Find<BatteryPort>("Batteries/Port 6");
    if (empty.battery) empty.battery->UnPlug();
    Battery& battery = *Find<Battery>("Battery 0/Body");
    battery.PlugIn(empty, true);
    RunSeconds(0.5f);
    EXPECT_TRUE(battery.IsPlugged());
    StandBeforeThePort(empty, 0.9f);
    return empty;
  }
  static Ref<RestrictionController> Forbid(VPRestrictableAbility ability) {
    const auto restriction = Spawn<RestrictionController>();
    restriction->SetRestriction(ability);
    return restriction;
  }
  /// Takes over the mech, turns the view onto the object and expects both arms to point at it.
  static void ExpectTheArmsToAimAt(std::string_view name) {
    Tap(Key::P);
    RunSeconds(0.5f);
    Play("mouse aim \"" + std::string(name) + "\"");
    RunFrames(3);
    for (const std::string_view hand : {"Left hand place", "Right hand place"}) {
      const Transform& place = At(hand);
      const Vec3 toAimed = (At(name).GetPosition() - place.GetPosition()).Normalized();
      EXPECT_GT(Dot(place.GetForward(), toAimed), 0.99f) << hand;
    }
  }
  /// Takes over the mech and aims its arms at `kAimedWall`; the left hand's place.
  static const Transform& AimTheArmsAtAWall() {
    BootAlone(kAimedWall);
    ExpectTheArmsToAimAt("Aimed wall");
    return At("Left hand place");
  }
  /// With `kFloatingCrate` booted: takes up the mech's vacuum by `nextTool`, a step that changes
  /// the right arm's tool, and sets the crate 2.5 m before its nozzle; where the crate starts.
  static Vec3 FloatACrateBeforeTheVacuum(std::string_view nextTool) {
    const ShopVacTool& vac = *Mech().vacuumTool;
    for (int i = 0; i < 3 && !vac.isEquipped; ++i) Play(nextTool);
    const Transform& nozzle = *vac.GetTransform();
    const Vec3 start = nozzle.GetPosition() + nozzle.GetForward() * 2.5f;
    At("Test level").FindChild("Crate")->SetPosition(start);
    return start;
  }
  /// The same mouse travel turns the view as far across as up or down, on foot, in the mech's
  /// interior and behind the mech: 160 pixels are 10 degrees either way, measured on the camera
  /// that draws the view.
  static void ExpectTheMouseToTurnAndTiltTheViewAlike() {
    const auto measure = [](Vec2 pixels) {
      const Vec3 before = VPCameraAccess::GetMainCamera()->GetTransform()->GetForward();
      Input::Feed::MoveMouse(pixels);
      RunFrames(3);
      const Vec3 after = VPCameraAccess::GetMainCamera()->GetTransform()->GetForward();
      return Angle(before, after);
    };
    RunFrames(3);
    EXPECT_NEAR(measure({160.0f, 0.0f}), 10.0f, 0.2f) << "across";
    EXPECT_NEAR(measure({0.0f, 160.0f}), 10.0f, 0.2f) << "up";
    EXPECT_NEAR(measure({0.0f, -320.0f}), 20.0f, 0.2f) << "down";
  }
};

TEST_F(FlatScreenTest, TheDataBodyWalksAndLooks) {
  Boot();
  EXPECT_FALSE(Find("Player scene root/Player")->IsActiveSelf());
  EXPECT_EQ(Player().AllDataHands.size(), 2u);
  EXPECT_NEAR(Walk("Flat body", Key::S), 3.0f, 0.01f);
  Look({1.0f, 0.0f}, 72);
  EXPECT_NEAR(Signed(Root().GetEuler().y), 45.0f, 0.1f) << "720 pixels, as behind the mech";

  Forbid(VPRestrictableAbility::DataTeleport);
  EXPECT_EQ(Walk("Flat body"), 0.0f);
  Look({0.0f, 4.0f}, 72);
  EXPECT_NEAR(Signed(VPCameraAccess::Get().GetRotation().ToEuler().x), -70.0f, 0.1f);
  EXPECT_NEAR(Signed(At("Pointer hands").GetEuler().x), -52.5f, 0.1f);
  Look({0.0f, -8.0f}, 72);
  EXPECT_NEAR(Signed(At("Flat body/Gaze").GetEuler().x), 70.0f, 0.1f);
  EXPECT_NEAR(Signed(At("Pointer hands").GetEuler().x), 35.0f, 0.1f);
}

TEST_F(FlatScreenTest, SubtitlesLieLevelOnTheScreenWhileTheMechLeans) {
  Boot(R"({"name": "Subtitles", "children": [{"name": "Rig"}],
    "components": {"SubtitleCameraFollower": {"_subtitleRoot": "Rig", "_catchUpSpeed": 20}}})");
  ASSERT_EQ(VPGlobals::GetBodyMode(), BodyMode::Data);
  const Transform& rig = *Find("Subtitles/Rig")->GetTransform();
  // The small body walks the world by itself while the mech stands leaning elsewhere.
  Switch().TeleportMechAndBody(Vec3::Zero(), Quat::Identity(),
                               VPSpawnPoint::SpawnConfig::StandaloneDataBody);
  Mech().motionRoot->SetRotation(Quat::AngleAxis(40.0f, Vec3::Forward()));
  Look({0.0f, 1.0f}, 10);
  RunSeconds(1.0f);
  const Transform& camera = *VPCameraAccess::GetMainCamera()->GetTransform();
  ASSERT_LT(Dot(camera.GetUp(), Mech().motionRoot->GetUp()), 0.95f) << "the view does not lean";
  EXPECT_GT(Dot(rig.GetUp(), camera.GetUp()), 0.999f);
  EXPECT_GT(Dot(rig.GetForward(), camera.GetForward()), 0.999f);

  // A quick turn of the view leaves them where they were on the screen, in the very frame.
  const Vec3 lastForward = camera.GetForward();
  Look({30.0f, 10.0f}, 1);
  ASSERT_LT(Dot(camera.GetForward(), lastForward), 0.95f) << "the view turned";
  EXPECT_GT(Dot(rig.GetUp(), camera.GetUp()), 0.999f);
  EXPECT_GT(Dot(rig.GetForward(), camera.GetForward()), 0.999f);
}

TEST_F(FlatScreenTest, WhereOnlyATeleportIsPermittedTheWalkIsTheTeleport) {
  Boot();
  const Ref<RestrictionController> stickWalk = Forbid(VPRestrictableAbility::DataJoystickMove);
  const DataBodyLocomotion& body = *Player().dataLocomotion;
  Input::Feed::SetKey(Key::S, true);
  RunFrames(2);
  EXPECT_TRUE(body.IsTeleporting());
  EXPECT_TRUE(IsNear(body.GetLastMovementInput(), -Root().GetForward())) << "for who asks";
  Input::Feed::SetKey(Key::S, false);
  RunFrames(2);
  EXPECT_FALSE(body.IsTeleporting());
  EXPECT_TRUE(body.HasRecentlyTeleported(0.5f));

  stickWalk->RemoveRestriction(VPRestrictableAbility::DataJoystickMove);
  EXPECT_NEAR(Walk("Flat body", Key::S), 3.0f, 0.01f);
  EXPECT_FALSE(body.HasRecentlyTeleported(0.5f)) << "a free walk is no teleport";
}

TEST_F(FlatScreenTest, TheBodyWalksIntoATriggerThatLooksForTheDataBody) {
  BootAlone(R"({"name": "Gate", "position": [0, 1.5, 3], "components": {
                  "BoxCollider": {"isTrigger": true, "size": [4, 3, 2]},
                  "DataBodyCollisionTrigger": {}}})");
  const Ref<DataBodyCollisionTrigger> gate = Find<DataBodyCollisionTrigger>("Gate");
  int entries = 0;
  gate->OnPlayerEnter.Add(Player(), [&entries] { ++entries; });
  Walk("Flat body");
  EXPECT_EQ(entries, 1);
  EXPECT_TRUE(gate->playerInside);
}

// A volume on the layer that only hands and heads reach sees the desk body's head, as the vent's
// rooms see it over them while Zozivo's goo carries the body along.
TEST_F(FlatScreenTest, TheHeadCarriedIntoATriggerThatLooksForTheDataBodyIsSeen) {
  BootAlone(R"({"name": "Gate", "layer": "InteriorControls",
                "components": {"BoxCollider": {"isTrigger": true, "size": [1, 0.4, 0.4]},
                               "DataBodyCollisionTrigger": {}}})");
  const Ref<DataBodyCollisionTrigger> gate = Find<DataBodyCollisionTrigger>("Gate");
  int entries = 0;
  gate->OnPlayerEnter.Add(Player(), [&entries] { ++entries; });
  // Above the body's own reach.
  RunFrames(2);
  At("Gate").SetPosition(At("Flat body/Gaze").GetPosition() + Vec3(0, 0, 3));
  Transform& root = *VPGlobals::GetPlayerRoot();
  for (int step = 0; step < 150; ++step) {
    root.Translate({0, 0, 0.04f});
    RunFrames(1);
    if (step == 75) EXPECT_TRUE(gate->playerInside);
  }
  EXPECT_EQ(entries, 1);
  EXPECT_FALSE(gate->playerInside);
}

TEST_F(FlatScreenTest, TheMechWalksRunsAndBoosts) {
  Boot();
  Tap(Key::P);
  EXPECT_EQ(VPGlobals::GetBodyMode(), BodyMode::Mech);
  EXPECT_EQ(MainCameraName(), "Chase camera");
  EXPECT_EQ(VPStaticInterior::GetActiveSpace(), VPSpaces::World);
  EXPECT_TRUE(Mech().staticMechInterior->GetSceneObject()->IsActiveSelf())
      << "those aboard go on meanwhile";
  EXPECT_TRUE(IsNear(At("Chase rig").GetPosition(), Mech().GetRootPosition(), 0.05f));

  EXPECT_NEAR(Walk("Flat mech"), kMechSpeed, 0.02f);
  Input::Feed::SetKey(Key::LeftShift, true);
  EXPECT_NEAR(Walk("Flat mech"), kMechSpeed, 0.02f);
  Tap(Key::Z);
  EXPECT_NEAR(Walk("Flat mech"), 5.0f * kMechSpeed, 0.02f);
  Input::Feed::SetKey(Key::LeftShift, false);
  EXPECT_NEAR(Walk("Flat mech"), 3.0f * kMechSpeed, 0.02f);

  Look({1.0f, 0.0f}, 72);
  EXPECT_NEAR(At("Chase rig").GetEuler().y, 45.0f, 0.1f);
  // Up as far as the stick's view, down as far as what lies at the mech's feet.
  for (const auto [up, limit] : {std::pair{1.0f, -50.0f}, {-1.0f, 70.0f}}) {
    Look({0.0f, 4.0f * up}, 72);
    EXPECT_NEAR(Signed(At("Chase pivot").GetEuler().x), limit, 0.1f);
    EXPECT_GT(At("Boom end").GetPosition().y, -0.01f) << "the ground pulls the camera in";
  }

  LoadObjects(R"({"name": "Pauser", "components": {"Mech2DInputPauser": {"_isPaused": true}}})");
  Find<Mech2DInputPauser>("Pauser")->SetMechInputPause();
  EXPECT_NEAR(Walk("Flat mech"), 0.0f, 1e-3f);
}

/// A wall that the boom meets at a slant stops the camera short of it by more than the near plane
/// reaches, where the camera that stood at the boom's point of contact looked into the wall.
TEST_F(FlatScreenTest, TheChaseCameraKeepsClearOfAWallThatItsBoomMeetsAtASlant) {
  Boot();
  Tap(Key::P);
  RunFrames(10);
  const Vec3 pivot = At("Chase pivot").GetPosition();
  const Vec3 rest = At("Boom end").GetPosition();
  const Vec3 crossing = pivot + (rest - pivot).Normalized() * 3.0f;
  const Vec3 level = (rest - pivot).WithY(0.0f).Normalized();
  // Turned 5 degrees from the boom, with its face through the point 3 m out along it.
  const float yaw = Math::Atan2(level.x, level.z) * Math::kRadToDeg - 5.0f;
  const Vec3 center = crossing + Quat::AngleAxis(yaw, Vec3::Up()) * Vec3(0.5f, 0.0f, 0.0f);
  LoadObjects(fmt::format(
      R"({{"name": "Slanting wall", "layer": "ExteriorFixed", "position": [{}, {}, {}],
          "rotation": [0, {}, 0], "components": {{"BoxCollider": {{"size": [1, 6, 8]}}}}}})",
      center.x, center.y, center.z, yaw));
  RunFrames(3);
  const Vec3 camera = At("Chase camera").GetPosition();
  const Collider& wall = *Find<Collider>("Slanting wall");
  EXPECT_LT(Distance(At("Boom end").GetPosition(), pivot), 4.3f) << "the wall is in the way";
  EXPECT_GT(Distance(wall.ClosestPoint(camera), camera), 0.1f);
}

/// The camera comes in before a sign's board that stands across its boom, which the mech walks
/// through, rather than show the board's back filling the view, and before a wall that its boom
/// only grazes, rather than stand with its near plane in the wall.
TEST_F(FlatScreenTest, TheChaseCameraComesInBeforeASignsBoardAndAGrazedWall) {
  Boot();
  Tap(Key::P);
  RunFrames(10);
  const Vec3 pivot = At("Chase pivot").GetPosition();
  const Vec3 out = (At("Boom end").GetPosition() - pivot).Normalized();
  const Vec3 level = out.WithY(0.0f).Normalized();
  const float yaw = Math::Atan2(level.x, level.z) * Math::kRadToDeg;
  const Vec3 side = Cross(Vec3::Up(), level).Normalized();
  const Vec3 board = pivot + out * 2.5f;
  // The wall's face runs along the boom, 4 cm beside it, from 2 m out on.
  const Vec3 wall = pivot + out * 5.0f + side * (0.04f + 0.5f);
  const auto cameraOut = [&] { return Dot(At("Chase camera").GetPosition() - pivot, out); };
  LoadObjects(fmt::format(
      R"({{"name": "Sign", "template": "@templates/ui/place_sign", "position": [{}, {}, {}],
          "rotation": [0, {}, 0]}})",
      board.x, board.y - 2.7f, board.z, yaw));
  RunFrames(3);
  EXPECT_LT(cameraOut(), 2.4f) << "behind the sign";
  Find("Sign")->SetActive(false);
  RunFrames(3);
  EXPECT_GT(cameraOut(), 4.0f) << "the sign gone";
  LoadObjects(fmt::format(
      R"({{"name": "Grazed wall", "layer": "ExteriorFixed", "position": [{}, {}, {}],
          "rotation": [{}, {}, 0], "components": {{"BoxCollider": {{"size": [1, 4, 6]}}}}}})",
      wall.x, wall.y, wall.z, -Math::Asin(out.y) * Math::kRadToDeg, yaw));
  RunFrames(3);
  const Vec3 camera = At("Chase camera").GetPosition();
  EXPECT_GT(Distance(Find<Collider>("Grazed wall")->ClosestPoint(camera), camera), 0.1f);
}

/// The mouse turns the view behind the mech by how far it moves, however long the window's frames
/// last: 720 pixels are 45 degrees in frames of a headless run's length and in frames ten times as
/// long, as they are for the data body.
TEST_F(FlatScreenTest, TheMouseTurnsTheMechsViewAlikeAtAnyFrameRate) {
  Boot();
  Tap(Key::P);
  for (const int frames : {72, 8}) {
    const float frameTime = 72 * Time::kSimulatedFrame / static_cast<float>(frames);
    const float start = At("Chase rig").GetEuler().y;
    for (int i = 0; i < frames; ++i) {
      Input::Feed::MoveMouse({720.0f / static_cast<float>(frames), 0.0f});
      Frame::Run(frameTime);
    }
    RunFrames();
    EXPECT_NEAR(Signed(At("Chase rig").GetEuler().y - start), 45.0f, 0.1f) << frames;
  }
}

/// The mech's view does not show the small body's wrist: the wrist menu left open on taking over
/// the mech closes, and takes the pointer back, where it stayed open, drawn small on the mech's
/// back, and the pointer that it held free ran to the screen's edge. A pointer that a menu lets go
/// of turns nothing behind the mech, as it turns nothing on foot.
TEST_F(FlatScreenTest, TakingOverTheMechClosesTheWristMenuAndTheMouseTurnsItsView) {
  Boot();
  const VennsMenu& menu = *NotificationSystem::instance->FindComponent<VennsMenu>();
  Tap(Key::M);
  ASSERT_TRUE(RunUntil([&] { return menu.isMenuOpen; }, 1.0f));
  ASSERT_FALSE(Input::IsCursorLocked());
  Tap(Key::P);
  ASSERT_TRUE(RunUntil([] { return VPGlobals::GetBodyMode() == BodyMode::Mech; }, 5.0f));
  EXPECT_TRUE(RunUntil([&] { return !menu.isMenuOpen; }, 1.0f));
  RunFrames();
  EXPECT_TRUE(Input::IsCursorLocked());
  const Ref<FlatScreenHelpBar> bar = Find<FlatScreenHelpBar>("Chase camera/Mech legend");
  EXPECT_NE(bar->ComposeHints().find("Mouse look"), std::string::npos) << bar->ComposeHints();
  Tap(Key::M);
  RunSeconds(1.0f);
  EXPECT_FALSE(NotificationSystem::instance->IsMenuUp()) << "the key opens nothing unseen";
  const auto turn = [] {
    const float start = At("Chase rig").GetEuler().y;
    Input::Feed::MoveMouse({720.0f, 0.0f});
    RunFrames(2);
    return Signed(At("Chase rig").GetEuler().y - start);
  };
  EXPECT_NEAR(turn(), 45.0f, 0.1f);
  Input::SetCursorLocked(false);
  EXPECT_NEAR(turn(), 0.0f, 0.01f) << "a pointer let go of points";
  Input::SetCursorLocked(true);
}

TEST_F(FlatScreenTest, TheMouseTurnsTheDataBodyAlikeAtAnyFrameRate) {
  Boot();
  for (const int frames : {72, 8}) {
    const float frameTime = 72 * Time::kSimulatedFrame / static_cast<float>(frames);
    const float start = Root().GetEuler().y;
    for (int i = 0; i < frames; ++i) {
      Input::Feed::MoveMouse({kPixelsForFullLook / static_cast<float>(frames) * 72.0f, 0.0f});
      Frame::Run(frameTime);
    }
    RunFrames();
    EXPECT_NEAR(Signed(Root().GetEuler().y - start), 45.0f, 0.1f) << frames;
  }
}

/// A window drawn by a software renderer at four frames a second: each frame counts as a tenth of a
/// second of the game's time, where two physics steps ran the game at a ninth of the clock, and the
/// mech walks as far in that time as it does at the headset's rate. The headset keeps two steps.
TEST_F(FlatScreenTest, AtFourFramesASecondTheGameRunsAtATenthOfASecondAFrame) {
  Boot();
  EXPECT_FLOAT_EQ(Time::GetMaxFrameStep(), 0.1f);
  Tap(Key::P);
  RunSeconds(0.5f);
  const Transform& mech = At("Flat mech");
  const auto walkFor = [&](float seconds, float frame) {
    const Vec3 start = mech.GetPosition();
    const float before = Time::Now();
    Input::Feed::SetKey(Key::W, true);
    for (int i = 0; i < Math::RoundToInt(seconds / frame); ++i) Frame::Run(frame);
    Input::Feed::SetKey(Key::W, false);
    const float counted = Time::Now() - before;
    RunSeconds(1.0f);
    return std::pair{counted, (mech.GetPosition() - start).WithY(0.0f).Length()};
  };
  const auto [atADesk, walked] = walkFor(2.5f, 0.25f);
  EXPECT_NEAR(atADesk, 1.0f, 0.01f);
  const auto [atTheHeadsetsRate, walkedAtTheHeadsetsRate] = walkFor(1.0f, 1.0f / 72.0f);
  EXPECT_NEAR(atTheHeadsetsRate, 1.0f, 0.01f);
  EXPECT_NEAR(walked, walkedAtTheHeadsetsRate, 0.1f);
}

/// A story that locks the cockpit's throttle or plunger holds the driven mech still or on the
/// ground.
TEST_F(FlatScreenTest, TheDrivenMechKeepsToTheStorysLockedControls) {
  Boot();
  Tap(Key::P);
  const Ref<RestrictionController> locked = Forbid(VPRestrictableAbility::MechThrottle);
  EXPECT_NEAR(Walk("Flat mech"), 0.0f, 1e-3f);
  // Nor does the bar offer the walk or the run, where a player held W under "WASD walk".
  const auto bar = [] {
    return Find<FlatScreenHelpBar>("Chase camera/Mech legend")->ComposeHints();
  };
  EXPECT_EQ(bar().find("walk"), std::string::npos) << bar();
  EXPECT_EQ(bar().find("Z run"), std::string::npos) << bar();
  EXPECT_NE(FlatScreenHelpBar::JudgeKey(Key::W), std::nullopt);
  locked->RemoveRestriction(VPRestrictableAbility::MechThrottle);
  EXPECT_NE(bar().find("WASD walk"), std::string::npos) << bar();
  EXPECT_NEAR(Walk("Flat mech"), kMechSpeed, 0.02f);
  locked->SetRestriction(VPRestrictableAbility::MechJump);
  Hold(Key::Space, 20);
  EXPECT_LT(At("Flat mech").GetPosition().y, 0.05f);
  locked->RemoveRestriction(VPRestrictableAbility::MechJump);
  Hold(Key::Space, 20);
  EXPECT_GT(At("Flat mech").GetPosition().y, 0.3f);
}

/// What waits for a boosting mech, as a barrier that only a boost breaks, hears the desk's boost on
/// the real mech's throttle; the run stands for its lever pushed all the way.
TEST_F(FlatScreenTest, TheRealMechBoostsWithTheDrivenOne) {
  Boot();
  const AnalogMechThrottle& throttle = *Mech().controlCenter->Throttle;
  Tap(Key::P);
  Tap(Key::Z);
  Input::Feed::SetKey(Key::LeftShift, true);
  RunFrames(2);
  EXPECT_FALSE(Mech().locomotion->IsBoosting()) << "standing still";
  Input::Feed::SetKey(Key::W, true);
  RunFrames(2);
  EXPECT_TRUE(throttle.IsBoostEnabled() && Mech().locomotion->IsBoosting());
  Input::Feed::SetKey(Key::LeftShift, false);
  RunFrames(2);
  EXPECT_TRUE(throttle.IsBoostEnabled() && !Mech().locomotion->IsBoosting()) << "running on";
  Input::Feed::SetKey(Key::LeftShift, true);
  RunFrames(2);
  ASSERT_TRUE(Mech().locomotion->IsBoosting());
  Tap(Key::P);
  EXPECT_FALSE(throttle.IsBoostEnabled() || Mech().locomotion->IsBoosting()) << "left";
  Input::Feed::SetKey(Key::LeftShift, false);
  Input::Feed::SetKey(Key::W, false);
}

TEST_F(FlatScreenTest, TheRealMechGoesWhereItIsDriven) {
  Boot();
  const Vec3 start = Mech().GetRootPosition();
  Tap(Key::P);
  Hold(Key::W, 4 * 72);
  Look({1.0f, 0.0f}, 72);
  RunFrames();
  EXPECT_TRUE(IsNear(Mech().GetRootPosition(), At("Flat mech").GetPosition(), 0.001f));
  EXPECT_TRUE(IsNear(Mech().motionRoot->GetRotation(), At("Chase rig").GetRotation()));

  const auto restriction = Forbid(VPRestrictableAbility::SwapPerspective);
  Tap(Key::P);
  Switch().RequestTransition(VPInput::Hand::left);
  RunFrames(10);
  EXPECT_EQ(VPGlobals::GetBodyMode(), BodyMode::Mech);
  restriction->SetEnabled(false);
  RunFrames();
  EXPECT_EQ(VPGlobals::GetBodyMode(), BodyMode::Data);
  EXPECT_TRUE(IsNear(Mech().GetRootPosition(), start + Vec3::Forward() * 10.0f, 0.05f));
  EXPECT_TRUE(IsNear(Mech().motionRoot->GetRotation(), Quat::Euler(0.0f, 45.0f, 0.0f)));
  EXPECT_TRUE(IsNear(Root().GetPosition(), At("DataBodySpawnPoint").GetPosition(), 0.05f));
  EXPECT_EQ(VPGlobals::GetPlayerSpace(), VPSpaces::MechInterior);
  RunFrames(2);
  for (const char* part : {"Arms/Shoulders", "Right hand root"}) {
    EXPECT_LT(Distance(At(part).GetPosition(), Mech().GetRootPosition()), 2.2f) << part;
  }

  restriction->SetEnabled(true);
  Switch().ForceTransitionToMech();
  RunFrames();
  Switch().ForceTransitionToMech();
  Switch().HardCutToData();
  RunFrames();
  EXPECT_EQ(VPGlobals::GetBodyMode(), BodyMode::Mech);
}

TEST_F(FlatScreenTest, DrivingAloneReachesTriggersCheckpointsAndEnemies) {
  Boot(R"({"name": "Gate", "position": [0, 1, 6], "components": {
            "BoxCollider": {"isTrigger": true, "size": [6, 2, 1]},
            "MechCollisionTrigger": {"OnPlayerEnter": {"target": "#Checkpoint", "call": "VPSpawnPoint.SetAsActiveReset"}}}},
          {"name": "Checkpoint", "position": [4, 0, 6], "rotation": [0, 90, 0],
           "components": {"VPSpawnPoint": {"spawnConfig": "PossessingMech"}}},
          {"name": "Drones", "position": [0, 3, 30], "components": {
            "HoverDroneSpawnGroup": {"numToSpawn": 1, "enabledOnStart": true}}})");
  int entered = 0;
  int left = 0;
  MechCollisionTrigger& gate = *Find<MechCollisionTrigger>("Gate");
  gate.OnPlayerEnter.Add(Player(), [&entered] { ++entered; });
  gate.OnPlayerExit.Add(Player(), [&left] { ++left; });
  const Ref<VPEnemy> drone = Find<HoverDroneSpawnGroup>("Drones")->GetEnemies().at(0);
  Tap(Key::P);
  RunFrames(2);
  ASSERT_FALSE(drone->IsAggroed()) << "beyond its reach at the start";
  EXPECT_EQ(VPGlobals::GetActiveRoot(), Mech().motionRoot) << "what a scrunch carries";

  Hold(Key::W, 6 * 72);
  RunFrames(2);
  EXPECT_EQ(entered, 1);
  EXPECT_EQ(left, 1);
  EXPECT_TRUE(drone->IsAggroed());

  VPSpawnManager::SendPlayerToActiveSpawn();
  RunFrames(2);
  EXPECT_EQ(VPGlobals::GetBodyMode(), BodyMode::Mech);
  for (const char* root : {"Flat mech", "Chase rig"}) {
    EXPECT_TRUE(IsNear(At(root).GetPosition().WithY(0.0f), {4.0f, 0.0f, 6.0f}, 0.05f)) << root;
  }
  EXPECT_TRUE(IsNear(Mech().GetRootPosition(), At("Flat mech").GetPosition(), 0.001f));
  EXPECT_TRUE(IsNear(Mech().motionRoot->GetRotation(), Quat::Euler(0.0f, 90.0f, 0.0f)));
}

TEST_F(FlatScreenTest, AStoryMoveOfTheRealMechCarriesTheDrivenOne) {
  Boot(R"({"name": "Ride", "components": {"AutoMechMovementController": {}}},
          {"name": "Ride end", "position": [0, 0, 8], "rotation": [0, 90, 0]})");
  Tap(Key::P);
  const Vec3 behind = At("Chase camera").GetPosition() - At("Flat mech").GetPosition();
  Find<AutoMechMovementController>("Ride")->LerpToTarget(At("Ride end"), 1.0f, true, true, nullptr);
  Input::Feed::SetKey(Key::W, true);
  RunSeconds(1.2f);
  EXPECT_TRUE(IsNear(Mech().GetRootPosition(), {0.0f, 0.0f, 8.0f}, 0.01f)) << "the ride, not W";
  EXPECT_TRUE(IsNear(At("Flat mech").GetPosition(), Mech().GetRootPosition(), 0.01f));
  const Vec3 nowBehind = At("Chase camera").GetPosition() - At("Flat mech").GetPosition();
  EXPECT_TRUE(IsNear(nowBehind, Quat::Euler(0.0f, 90.0f, 0.0f) * behind, 0.05f));
  Mech().locomotion->SetIsUnderExteriorControl(false);
  Input::Feed::SetKey(Key::W, false);

  Mech().motionRoot->SetPosition({20.0f, 0.0f, 0.0f});
  RunFrames(2);
  EXPECT_TRUE(IsNear(At("Flat mech").GetPosition(), {20.0f, 0.02f, 0.0f}, 0.01f)) << "a teleport";
  EXPECT_LT(Distance(At("Chase camera").GetPosition(), At("Flat mech").GetPosition()), 6.0f);
  EXPECT_NEAR(Walk("Flat mech"), kMechSpeed, 0.02f) << "the player drives again";
}

TEST_F(FlatScreenTest, TheMechFallsOntoStandsOnAndRidesTheGroundAsItsOwnWalkWould) {
  Boot(R"({"name": "Slab", "position": [0, 3, 20], "layer": "ExteriorFixed",
           "components": {"RigidBody": {"isKinematic": true}, "BoxCollider": {"size": [8, 1, 8]}}})");
  const Ref<Collider> slab = Find<Collider>("Slab");
  MechLocomotion& locomotion = *Mech().locomotion;
  RunFrames(2);
  EXPECT_NE(locomotion.GetCurrentGround(), nullptr) << "the floor";
  EXPECT_NE(locomotion.GetCurrentGround(), slab);

  // Set down above the slab with the small body aboard, the real mech falls onto it.
  Mech().motionRoot->SetPosition({0.0f, 8.0f, 20.0f});
  RunSeconds(1.5f);
  EXPECT_NEAR(Mech().GetRootPosition().y, 3.5f, 0.01f);
  EXPECT_EQ(locomotion.GetCurrentGround(), slab);

  // The slab sinks and slides, and carries the mech.
  for (int i = 0; i < 72; ++i) {
    slab->GetBody()->MovePosition(slab->GetBody()->GetPosition() + Vec3(1.0f, -0.5f, 0.0f) / 72.0f);
    RunFrames();
  }
  RunFrames();
  EXPECT_TRUE(IsNear(Mech().GetRootPosition(), {1.0f, 3.0f, 20.0f}, 0.05f));
  EXPECT_EQ(locomotion.GetCurrentGround(), slab);

  // Driven, the mech still stands on it and goes with it.
  Tap(Key::P);
  RunFrames(10);
  EXPECT_EQ(locomotion.GetCurrentGround(), slab);
  const Vec3 before = At("Flat mech").GetPosition();
  for (int i = 0; i < 72; ++i) {
    slab->GetBody()->MovePosition(slab->GetBody()->GetPosition() + Vec3::Right() / 72.0f);
    RunFrames();
  }
  RunFrames();
  EXPECT_TRUE(IsNear(At("Flat mech").GetPosition() - before, Vec3::Right(), 0.05f));
  EXPECT_TRUE(IsNear(Mech().GetRootPosition(), At("Flat mech").GetPosition(), 0.001f));

  // Off its edge, it stands on nothing of the slab's.
  Hold(Key::D, 72 * 2);
  RunSeconds(1.0f);
  EXPECT_NE(locomotion.GetCurrentGround(), slab);
}

TEST_F(FlatScreenTest, AMechFallingThroughTheVoidStartsAgainFromTheCheckpointInEitherBody) {
  Boot();
  const Vec3 start = Mech().GetRootPosition();
  for (const BodyMode body : {BodyMode::Data, BodyMode::Mech}) {
    if (VPGlobals::GetBodyMode() != body) Tap(Key::P);
    RunFrames(2);
    ASSERT_EQ(VPGlobals::GetBodyMode(), body);
    Mech().motionRoot->SetPosition({500.0f, 0.0f, 0.0f});
    RunSeconds(2.9f);
    EXPECT_LT(Mech().GetRootPosition().y, -10.0f) << "still falling";
    EXPECT_NEAR(Mech().GetRootPosition().x, 500.0f, 0.01f);
    ASSERT_TRUE(RunUntil([] { return Mech().GetRootPosition().x < 100.0f; }, 3.0f));
    RunSeconds(3.0f);
    EXPECT_TRUE(IsNear(Mech().GetRootPosition(), start, 0.05f));
  }
}

TEST_F(FlatScreenTest, TheSlingHoldsTheWalkAndTheScrunchCarriesTheDrivenMechOntoItsBud) {
  Boot(R"({"name": "Far ledge", "position": [0, 0.5, 20], "layer": "ExteriorFixed",
           "components": {"BoxCollider": {"size": [6, 1, 6]}}})");
  VPGameData::ABILITIES->SetAbility(VPGameData::AbilitiesSaveData::Ability::ScrunchBud, true);
  Tap(Key::P);
  Mech().handManager->SetToolQuickForMechHand(Mech().clawManipulatorTool, VPInput::Hand::left);
  RunSeconds(0.5f);
  ScrunchBud& bud = *Mech().clawManipulatorTool->scrunchBud;
  // A player who held S to walk back drew the sling with no word of it.
  const Ref<FlatScreenHelpBar> bar = Find<FlatScreenHelpBar>("Chase camera/Mech legend");
  EXPECT_NE(bar->ComposeHints().find("S draw the sling"), std::string::npos) << bar->ComposeHints();

  // S is the left stick pulled back: it draws the sling, and the mech stands still meanwhile, but
  // for the frame in which the sling is drawn.
  const Vec3 start = At("Flat mech").GetPosition();
  Hold(Key::S, 36);
  EXPECT_EQ(bud.GetState(), ScrunchBud::ScrunchBudState::Aiming);
  EXPECT_LT(Distance(At("Flat mech").GetPosition().XZ(), start.XZ()), 0.05f);
  ASSERT_TRUE(RunUntil([&] { return bud.GetState() == ScrunchBud::ScrunchBudState::Deployed; }));

  // Out of the claw, the glowing bud is named, and what S and a take of it now do.
  EXPECT_NE(bar->ComposeHints().find("S bring the scrunch bud back"), std::string::npos)
      << bar->ComposeHints();
  HookTargetObjBehavior& hook = *bud.HookTarget;
  hook.SetDeployedTarget(*Find<Collider>("Far ledge"), {0.0f, 2.0f, 0.0f});
  RunFrames(2);
  Play("mouse aim \"Hook target\" over 0.3");
  RunFrames(2);
  EXPECT_NE(bar->ComposeHints().find("Right click scrunch over to the bud"), std::string::npos)
      << bar->ComposeHints();
  const Vec3 spot = hook.GetTransform()->GetPosition();
  Mech().clawManipulatorTool->Grab(*hook.baseObj, spot, true);
  ASSERT_TRUE(RunUntil([&] { return !hook.IsScrunchRoutineActive(); }, 5.0f));
  RunSeconds(0.5f);
  // The mech itself, not the view that follows it, comes to stand over the bud.
  EXPECT_LT(Distance(At("Flat mech").GetPosition().XZ(), spot.XZ()), 0.3f);
  EXPECT_TRUE(IsNear(Mech().GetRootPosition(), At("Flat mech").GetPosition(), 0.001f));
  EXPECT_EQ(Mech().locomotion->GetCurrentGround(), Find<Collider>("Far ledge"));
}

// What carries the mech's interior about, as the spa's belly does, sets it back to this rest.
TEST_F(FlatScreenTest, TheInteriorRestsWhereTheMechHoldsItAboveItsFeet) {
  Boot();
  const Vec3 held = Mech().interiorRoot->GetLocalPosition();
  EXPECT_GT(held.y, 1.0f);
  EXPECT_TRUE(IsNear(Switch().GetLastMechInteriorLocalPos(), held, 1e-4f))
      << "no head sets it at a desk, so it is not left at the mech's feet";
}

TEST_F(FlatScreenTest, AStoryForcesEitherBodyWithoutAskingAndTheSwitchAnswersForIt) {
  Boot(R"({"name": "Bench", "position": [1, 0, -1]})");
  Forbid(VPRestrictableAbility::SwapPerspective);
  EXPECT_EQ(Switch().GetDataBodyDefaultStartTrans(), At("DataBodySpawnPoint").GetTransform());

  Switch().ForceTransitionToMech();
  EXPECT_EQ(VPGlobals::GetBodyMode(), BodyMode::Mech);
  EXPECT_EQ(Switch().GetTransitioningToBodyMode(), BodyMode::Mech);
  EXPECT_FALSE(Switch().IsPlayingTransition());
  Hold(Key::W, 72);
  RunSeconds(0.5f);
  Switch().ForceTransitionToMech();
  EXPECT_EQ(VPGlobals::GetBodyMode(), BodyMode::Mech) << "already there";

  // The ground under the mech moves it, and the driven mech with it.
  const Vec3 before = At("Flat mech").GetPosition();
  Switch().AddMovingPlatformDelta({0.0f, 0.0f, 2.0f}, 90.0f);
  RunFrames(2);
  EXPECT_TRUE(IsNear(At("Flat mech").GetPosition(), before + Vec3{0.0f, 0.0f, 2.0f}, 0.01f));
  EXPECT_NEAR(At("Chase rig").GetEuler().y, 90.0f, 0.1f);

  Switch().SetDataBodyDefaultStartTrans(At("Bench").GetTransform());
  Switch().ForceTransitionToDataBody();
  EXPECT_EQ(VPGlobals::GetBodyMode(), BodyMode::Data);
  EXPECT_EQ(Switch().GetTransitioningToBodyMode(), BodyMode::Data);
  EXPECT_TRUE(IsNear(Mech().GetRootPosition(), before + Vec3{0.0f, 0.0f, 2.0f}, 0.01f));
  EXPECT_TRUE(IsNear(Root().GetPosition(), At("Bench").GetPosition(), 0.01f));
  Switch().ForceTransitionToDataBody();
  EXPECT_EQ(VPGlobals::GetBodyMode(), BodyMode::Data);
}

TEST_F(FlatScreenTest, AFishEyeBackInsideTakesThePlayerOutOfTheMechWhereTheSwitchIsForbidden) {
  // A larvae lockdown forbids the switch and then sends a possessing player back inside.
  Boot();
  Tap(Key::P);
  ASSERT_EQ(VPGlobals::GetBodyMode(), BodyMode::Mech);
  Forbid(VPRestrictableAbility::SwapPerspective);
  Switch().HardCutToData();
  RunFrames(2);
  EXPECT_EQ(VPGlobals::GetBodyMode(), BodyMode::Mech)
      << "a story's cut leaves the desk in the mech";

  Switch().FishEyeToData();
  RunSeconds(1.0f);
  EXPECT_EQ(VPGlobals::GetBodyMode(), BodyMode::Data);
  EXPECT_EQ(MainCameraName(), "Camera");
  Tap(Key::P);
  EXPECT_EQ(VPGlobals::GetBodyMode(), BodyMode::Data) << "the switch is still forbidden";
}

TEST_F(FlatScreenTest, ASceneInsideThatForbidsTheSwitchTakesAPossessingPlayerInToSeeIt) {
  // The roommates' meeting begins while the player drives the mech: it forbids the switch and the
  // mech's controls until it is over, and is played inside.
  Boot();
  Tap(Key::P);
  ASSERT_EQ(VPGlobals::GetBodyMode(), BodyMode::Mech);
  Ref<RestrictionController> meeting;
  const auto request = std::make_shared<InteriorSequenceRequest>(
      "Meeting", 5000.0f, std::vector<Roommate>{},
      [&meeting] { meeting = Forbid(VPRestrictableAbility::SwapPerspective); }, nullptr);
  InteriorSequenceScheduler::Find()->ForceTriggerInteriorSequence(request);
  ASSERT_TRUE(meeting);
  RunSeconds(1.0f);
  EXPECT_EQ(VPGlobals::GetBodyMode(), BodyMode::Data) << "taken out of the mech to the scene";
  EXPECT_EQ(MainCameraName(), "Camera");

  // Once it is over the player may take the mech over again, and nothing takes them out.
  meeting->RemoveRestriction(VPRestrictableAbility::SwapPerspective);
  request->SetSequenceEnded();
  RunFrames(2);
  Tap(Key::P);
  RunSeconds(1.0f);
  EXPECT_EQ(VPGlobals::GetBodyMode(), BodyMode::Mech);
}

TEST_F(FlatScreenTest, AWalkKeyHeldFromTheMechDoesNotWalkTheBodyThatASceneInsideTakesThePlayerTo) {
  // As a player did in the topiary garden: W held to drive the mech on as the roommates' meeting
  // began walked the body that it put by the controls on into the eye's pane, where the view showed
  // the garden and no cabin, as if the body stood outside.
  Boot();
  Tap(Key::P);
  ASSERT_EQ(VPGlobals::GetBodyMode(), BodyMode::Mech);
  Input::Feed::SetKey(Key::W, true);
  RunSeconds(0.5f);
  const auto request = std::make_shared<InteriorSequenceRequest>(
      "Meeting", 5000.0f, std::vector<Roommate>{},
      [] { Forbid(VPRestrictableAbility::SwapPerspective); }, nullptr);
  InteriorSequenceScheduler::Find()->ForceTriggerInteriorSequence(request);
  ASSERT_TRUE(RunUntil([] { return VPGlobals::GetBodyMode() == BodyMode::Data; }, 2.0f));
  RunFrames(2);
  const Vec3 put = Root().GetPosition();
  RunSeconds(1.5f);
  EXPECT_LT(Distance(Root().GetPosition(), put), 0.05f) << "the held key walked the body on";

  Input::Feed::SetKey(Key::W, false);
  RunFrames(2);
  Hold(Key::W, 36);
  EXPECT_GT(Distance(Root().GetPosition(), put), 0.5f) << "pressed again, it walks";

  // So too where a level loads with W still held from walking the mech through its gate, and the
  // body comes in by the controls.
  Input::Feed::SetKey(Key::W, true);
  Switch().TeleportMechAndBody(Vec3::Zero(), Quat::Identity(),
                               VPSpawnPoint::SpawnConfig::DataBodyInMech);
  RunFrames(2);
  const Vec3 loaded = Root().GetPosition();
  RunSeconds(1.5f);
  EXPECT_LT(Distance(Root().GetPosition(), loaded), 0.05f) << "the held key walked the body on";
  Input::Feed::SetKey(Key::W, false);
}

TEST_F(FlatScreenTest, APossessedMechFeelsAHit) {
  Boot();
  Tap(Key::P);
  ASSERT_EQ(VPGlobals::GetBodyMode(), BodyMode::Mech);
  const float health = Duzu9000::i->GetHealth();
  Duzu9000::i->DamageMech(10, Mech().GetRootPosition() + Vec3::Forward(), false);
  RunFrames(2);
  EXPECT_LT(Duzu9000::i->GetHealth(), health);
}

TEST_F(FlatScreenTest, PossessionBringsTheRealMechBackForItsTools) {
  BootAlone({});
  EXPECT_FALSE(Mech().containerRoot->GetSceneObject()->IsActiveSelf());
  EXPECT_NEAR(Walk("Flat body"), 3.0f, 0.01f);
  Tap(Key::P);
  EXPECT_TRUE(Mech().handManager->IsActiveAndEnabled());
}

TEST_F(FlatScreenTest, ThePossessedMechsArmsAimThroughVolumesThatOnlySenseIt) {
  BootAlone(std::string(kAimedWall) + R"(,
               {"name": "Sensing volume", "position": [0, 1.5, 3], "layer": "ExteriorFixed",
                "components": {"BoxCollider": {"isTrigger": true, "size": [12, 3, 4]}}})");
  ExpectTheArmsToAimAt("Aimed wall");
}

TEST_F(FlatScreenTest, ThePossessedMechsArmsAimPastTheMechsOwnBodyAndTools) {
  // What the mech carries or is made of stands in the view's way, as its shop-vac does.
  BootAlone(std::string(kAimedWall) + R"(,
               {"name": "A tool", "position": [-2, 1.2, 3], "layer": "MechTool",
                "components": {"BoxCollider": {"size": [1.5, 1.5, 0.2]}}},
               {"name": "A hull plate", "position": [-3, 1.2, 4.5], "layer": "Mech",
                "components": {"BoxCollider": {"size": [1.5, 1.5, 0.2]}}})");
  ExpectTheArmsToAimAt("Aimed wall");
}

TEST_F(FlatScreenTest, ThePossessedMechsArmsAimAtWhatStandsRightBesideIt) {
  // As a sculpture that has rolled up against the mech does, beside its head: its near side is
  // nearer the view than the hands are, with a wall further on along the same line.
  BootAlone(
      R"({"name": "Beside it", "position": [1.0, 2.2, 0], "layer": "ExteriorDynamic",
                "components": {"BoxCollider": {"size": [0.6, 0.6, 0.6]}}},
               {"name": "Wall behind", "position": [0, 1.5, 12], "layer": "ExteriorFixed",
                "components": {"BoxCollider": {"size": [40, 6, 0.2]}}})");
  Tap(Key::P);
  RunSeconds(0.5f);
  Play("mouse aim \"Beside it\"");
  RunFrames(3);
  const Transform& camera = *VPCameraAccess::GetMainCamera()->GetTransform();
  const float handDistance = Distance(At("Right hand place").GetPosition(), camera.GetPosition());
  ASSERT_LT(Distance(At("Beside it").GetPosition(), camera.GetPosition()) - 0.3f, handDistance)
      << "its near side is nearer the view than the hands";
  for (const std::string_view hand : {"Left hand place", "Right hand place"}) {
    const Transform& place = At(hand);
    const RayHit hit = Physics::Raycast({place.GetPosition(), place.GetForward()}, 20.0f,
                                        ~LayerMask::Of({GameLayers::kMech, GameLayers::kMechTool}));
    ASSERT_TRUE(hit) << hand;
    EXPECT_EQ(hit.collider->GetSceneObject()->GetName(), "Beside it") << hand;
  }
}

TEST_F(FlatScreenTest, ThePossessedMechsArmsAimPastWhatTheClawHolds) {
  // The view looks past the held crate at the wall behind it, as it does to hang a watering can
  // over a pot: the arms point on at the wall, not back at the crate that hangs on their line.
  Boot(R"({"name": "Held crate", "template": "@templates/objects/crate", "position": [-1.5, 3, 4],
           "components": {"RigidBody": {"useGravity": false}}},
          {"name": "Far wall", "position": [0, 5, 14], "layer": "ExteriorFixed",
           "components": {"BoxCollider": {"size": [40, 20, 0.2]}}})");
  const ClawManipulator& claw = PossessWithTheClawOn();
  ASSERT_TRUE(claw.isEquipped);
  Play("mouse aim \"Held crate\"\ntap key MouseRight\nwait 1");
  ASSERT_TRUE(claw.IsGrabbing());
  Play("mouse aim \"Held crate\"");
  RunFrames(3);
  const Transform& eye = *VPCameraAccess::GetMainCamera()->GetTransform();
  const float along = (13.9f - eye.GetPosition().z) / eye.GetForward().z;
  const Vec3 onTheWall = eye.GetPosition() + eye.GetForward() * along;
  for (const std::string_view hand : {"Left hand place", "Right hand place"}) {
    const Transform& place = At(hand);
    // Aimed back at the crate they would miss this point by 15 degrees.
    const Vec3 toAimed = (onTheWall - place.GetPosition()).Normalized();
    EXPECT_GT(Dot(place.GetForward(), toAimed), 0.98f) << hand;
  }
}

/// As a person at a window of eight frames a second turns the view at 90 degrees a second, with a
/// larva on the claw's leash 6 m out: each frame turns the leash 11 degrees in two physics steps,
/// 400 degrees a second of the game's time. The larva goes round on the leash's end, and passes
/// by a post that stands outside its circle; without the claw's carry it was flung out wide of
/// the leash at 70 m/s, onto that post, which killed it.
TEST_F(FlatScreenTest, AClawedLarvaStaysOnTheClawAsTheViewTurnsInASlowWindow) {
  Boot(R"({"name": "Larva", "template": "@templates/enemies/larva", "position": [-1, 0.1, 12]},
          {"name": "Post", "position": [-9.3, 0.6, 0], "layer": "ExteriorFixed",
           "components": {"BoxCollider": {"size": [0.4, 1.2, 0.4]}}})");
  ClawManipulator& claw = PossessWithTheClawOn();
  ASSERT_TRUE(claw.isEquipped);
  Play("mouse aim \"Larva/Head\"\ntap key MouseRight\nwait 2");
  ASSERT_TRUE(claw.IsGrabbing());
  claw.HardSetGrabDist(6.0f);
  RunSeconds(3.0f);

  float widest = 0.0f;
  for (int frame = 0; frame < 48 && claw.IsGrabbing(); ++frame) {
    Input::Feed::MoveMouse({180.0f, 0.0f});
    Frame::Run(1.0f / 8.0f);
    widest = Math::Max(
        widest, Distance(claw.GetGrabAnchor().position, claw.GetHeldObjectAnchor().position));
  }
  EXPECT_TRUE(claw.IsGrabbing());
  EXPECT_FALSE(Find<LarvaeBody>("Larva")->isMarkedForKill);
  EXPECT_LT(widest, 1.5f) << "metres between the leash's end and the larva";
}

TEST_F(FlatScreenTest, TheTipKeysTurnThePossessedMechsHandsAboutTheirAimWhileHeld) {
  const Transform& hand = AimTheArmsAtAWall();
  const Vec3 aim = hand.GetForward();
  const Vec3 level = hand.GetUp();
  const Vec3 right = hand.GetRight();
  Hold(Key::V, 72);
  EXPECT_GT(Dot(hand.GetUp(), right), 0.99f) << "a quarter turn to the right";
  EXPECT_GT(Dot(hand.GetForward(), aim), 0.99f) << "still on the aim";
  RunSeconds(1.0f);
  EXPECT_GT(Dot(hand.GetUp(), level), 0.99f) << "back level once let go";
  Hold(Key::C, 72);
  EXPECT_GT(Dot(hand.GetUp(), -right), 0.99f) << "and to the left";
}

TEST_F(FlatScreenTest, HeldCtrlReachesThePossessedMechsHandsOutAndTheMouseSweepsThem) {
  const Transform& hand = AimTheArmsAtAWall();
  const Transform& view = *VPCameraAccess::GetMainCamera()->GetTransform();
  // Where the hand rests, on the mech's model, which sways as it idles.
  const Vec3 restOnModel = hand.GetLocalPosition();
  const auto fromRest = [&] {
    return hand.GetPosition() - hand.GetParent()->TransformPoint(restOnModel);
  };
  const Vec3 aim = hand.GetForward();
  const float heading = view.GetEuler().y;

  Input::Feed::SetKey(Key::LeftControl, true);
  RunSeconds(0.7f);
  EXPECT_NEAR(fromRest().Length(), 2.0f, 0.02f) << "an arm's stretch";
  EXPECT_GT(Dot(fromRest().Normalized(), aim), 0.99f) << "along the aim";
  const Vec3 reached = fromRest();
  Play("mouse by 80 0 over 8 frames");
  const Vec3 swept = fromRest() - reached;
  EXPECT_NEAR(swept.Length(), 0.48f, 0.02f);
  EXPECT_GT(Dot(swept.Normalized(), view.GetRight()), 0.98f) << "across the view, to the right";
  EXPECT_GT(Dot(hand.GetForward(), aim), 0.999f) << "still pointing the way it did";
  EXPECT_NEAR(Math::DeltaAngle(heading, view.GetEuler().y), 0.0f, 0.01f) << "the view holds still";
  Play("mouse by 400 0 over 8 frames");
  EXPECT_NEAR(Distance(fromRest(), reached), 0.6f, 0.02f) << "no further than an arm swings";

  Input::Feed::SetKey(Key::LeftControl, false);
  RunSeconds(0.7f);
  EXPECT_NEAR(fromRest().Length(), 0.0f, 0.01f) << "back once let go";
  Play("mouse by 80 0 over 8 frames");
  EXPECT_GT(Math::Abs(Math::DeltaAngle(heading, view.GetEuler().y)), 1.0f) << "the mouse looks";
}

TEST_F(FlatScreenTest, AButtonIsPressedWhenTheHandArrives) {
  BootAlone(R"({"name": "Bell", "template": "@templates/objects/button", "rotation": [-90, 0, 0],
                "position": [0, 1.6, 1.59], "overrides": {"Cap": {"layer": "ExteriorDynamic"}}})");
  int presses = 0;
  Find<ObjectButtonReal>("Bell/Cap")->OnButtonPress.Add(Player(), [&presses] { ++presses; });
  Hold(Key::E);
  RunFrames(12);
  EXPECT_EQ(RightHand().GetState(), HandState::Reaching);
  RunFrames();
  EXPECT_EQ(RightHand().GetState(), HandState::Action);
  EXPECT_EQ(presses, 0);
  RunSeconds(1.0f);
  EXPECT_EQ(presses, 1);
  EXPECT_TRUE(RightHand().IsAvailable());

  At("Bell").Translate(Vec3::Forward());
  Tap(Key::E);
  EXPECT_TRUE(RightHand().IsAvailable()) << "out of reach";
}

TEST_F(FlatScreenTest, AClickThrowsAKnifeSwitchEitherWay) {
  // Up, its grip stands 0.125 m to the left of the switch and 0.217 m above it: before the eye.
  BootAlone(R"({"name": "Lever", "template": "@templates/objects/knife_switch",
                "position": [0.125, 1.383, 1.2], "overrides": {"Blade": {"layer": "ExteriorDynamic"}}})");
  KnifeSwitchObjBehavior& knife = *Find<KnifeSwitchObjBehavior>("Lever/Blade");
  int downs = 0;
  int ups = 0;
  knife.SwitchDown.Add(Player(), [&downs] { ++downs; });
  knife.SwitchUp.Add(Player(), [&ups] { ++ups; });
  const Vec3 hinge = knife.GetTransform()->GetPosition();
  Tap(Key::E);
  RunSeconds(1.0f);
  EXPECT_EQ(knife.GetState(), KnifeSwitchObjBehavior::KnifeState::Down);
  EXPECT_EQ(downs, 1);
  EXPECT_FALSE(Find<VPObject>("Lever/Blade")->isGrabbed) << "the hand throws it and lets go";
  EXPECT_TRUE(RightHand().IsAvailable());
  EXPECT_TRUE(IsNear(knife.GetTransform()->GetPosition(), hinge)) << "the blade stays on its hinge";
  EXPECT_TRUE(Find<VPObject>("Lever/Blade")->rb->IsKinematic());

  Play("mouse aim Lever/Blade/Grip");
  Tap(Key::MouseLeft);
  RunSeconds(1.0f);
  EXPECT_EQ(knife.GetState(), KnifeSwitchObjBehavior::KnifeState::Up);
  EXPECT_EQ(ups, 1);
}

TEST_F(FlatScreenTest, EachClickTurnsABatterysLeadOnByAQuarter) {
  BootAlone(R"({"name": "Cell", "template": "@templates/batteries/battery",
                "position": [0, 1.2, 1], "overrides": {"Lead": {"layer": "ExteriorDynamic"}}})");
  const Battery& battery = *Find<Battery>("Cell/Body");
  using enum Battery::Direction;
  EXPECT_EQ(battery.linkDirection, left);
  const VPObject& lead = *Find<VPObject>("Cell/Lead");
  const Vec3 mount = lead.GetTransform()->GetPosition();
  // As a hand's quarter twist to the right turns it, and the hand lets go.
  for (const Battery::Direction next : {up, right, down, left}) {
    Play("mouse aim Cell/Lead");
    Tap(Key::MouseLeft);
    RunSeconds(1.0f);
    EXPECT_EQ(battery.linkDirection, next);
    EXPECT_FALSE(lead.isGrabbed);
    EXPECT_TRUE(RightHand().IsAvailable());
    EXPECT_TRUE(IsNear(lead.GetTransform()->GetPosition(), mount)) << "it stays on the battery";
    EXPECT_TRUE(lead.rb->IsKinematic());
  }
}

TEST_F(FlatScreenTest, ACarriedExtinguisherSpraysAtWhatTheDotIsOn) {
  Boot();
  VPObject& box = *Find<VPObject>("Paper box");
  ASSERT_EQ(FireManager::GetInstance()->SetRandomObjectOnFire().Get(), &box);
  const FireExtinguisher& extinguisher = *Find<FireExtinguisher>("Extinguisher");
  const Transform& eye = At("Flat body/Gaze");
  At("Extinguisher").SetPosition(eye.GetPosition() + eye.GetForward() * 1.2f - Vec3::Up() * 0.2f);
  box.rb->SetKinematic(true);
  box.GetTransform()->SetPosition(eye.GetPosition() + eye.GetForward() * 1.0f +
                                  eye.GetRight() * 0.6f - Vec3::Up() * 0.3f);
  Play("mouse aim Extinguisher/Tank from \"Flat body/Gaze\"");
  Tap(Key::E);
  RunSeconds(1.0f);
  ASSERT_TRUE(extinguisher.extinguisherObject->IsGrabbedByPlayer());
  const Ref<FlatScreenHelpBar> bar = Find<FlatScreenHelpBar>("Flat body/Gaze/Body legend");
  EXPECT_NE(bar->ComposeHints().find("Space spray"), std::string::npos) << bar->ComposeHints();

  // Off to the side, the box is out of the spray's line until the dot is on it.
  Input::Feed::SetKey(Key::Space, true);
  RunSeconds(1.0f);
  EXPECT_TRUE(extinguisher.IsSpraying());
  EXPECT_TRUE(box.isBurning);
  Play("mouse aim \"Paper box\" from \"Flat body/Gaze\" over 1.5");
  Input::Feed::SetKey(Key::Space, false);
  EXPECT_FALSE(box.isBurning);
  EXPECT_TRUE(extinguisher.extinguisherObject->IsGrabbedByPlayer()) << "Space does not drop it";
  EXPECT_TRUE(extinguisher.nozzleObject->rb->IsKinematic()) << "the nozzle stays in its holder";
}

/// As a person at a slow window would: the dot on a burning box straight ahead, out of the line of
/// the nozzle as it rests, and the view drifting while Space is held.
TEST_F(FlatScreenTest, ACarriedExtinguisherSpraysAlongTheDotsLineAndKeepsStillInTheHand) {
  TakeTheExtinguisherBeforeABurningBox();
  if (HasFatalFailure()) return;
  VPObject& box = *Find<VPObject>("Paper box");
  const FireExtinguisher& extinguisher = *Find<FireExtinguisher>("Extinguisher");
  const Transform& eye = At("Flat body/Gaze");
  const Transform& tip = *extinguisher.GetNozzleTransform();
  const auto offTheDot = [&] {
    const RayHit dot = Physics::Raycast({eye.GetPosition(), eye.GetForward()}, 5.0f,
                                        LayerMask::Of({GameLayers::kInteriorDynamic}));
    const Vec3 toDot = dot.point - tip.GetPosition();
    return (toDot - tip.GetUp() * Dot(toDot, tip.GetUp())).Length();
  };
  Input::Feed::SetKey(Key::Space, true);
  const Quat held = ExtinguisherInView();
  for (int frame = 0; frame < 48 && box.isBurning; ++frame) {
    Input::Feed::MoveMouse({frame % 4 < 2 ? 1.0f : -1.0f, 0.0f});
    Frame::Run(1.0f / 8.0f);
    EXPECT_LT(Angle(held, ExtinguisherInView()), 2.0f)
        << "degrees turned in the hand by frame " << frame;
    EXPECT_LT(offTheDot(), 0.05f) << frame;
    const Transform& foam = At("Foam Inst 0");
    EXPECT_GT(Dot(foam.GetForward(), tip.GetUp()), 0.99f) << "the foam leaves along the spray";
  }
  Input::Feed::SetKey(Key::Space, false);
  EXPECT_FALSE(box.isBurning) << "put out within 6 s";
}

/// As a person at a window of three frames a second does: each frame runs two physics steps, the
/// most that one frame takes, and the mouse comes in bursts that turn the view a few degrees to and
/// fro, the dot coming back onto the burning box. The carried extinguisher follows the hand without
/// turning in it, sprays where the dot is, and puts the fire out within a 24 s hold, two seconds of
/// the game's time.
TEST_F(FlatScreenTest, ACarriedExtinguisherKeepsStillInTheHandAtThreeFramesASecond) {
  TakeTheExtinguisherBeforeABurningBox();
  if (HasFatalFailure()) return;
  VPObject& box = *Find<VPObject>("Paper box");
  const FireExtinguisher& extinguisher = *Find<FireExtinguisher>("Extinguisher");
  const Quat held = ExtinguisherInView();
  Input::Feed::SetKey(Key::Space, true);
  float widest = 0.0f;
  for (int frame = 0; frame < 72; ++frame) {
    Input::Feed::MoveMouse({frame % 2 == 0 ? 120.0f : -120.0f, 0.0f});
    Frame::Run(1.0f / 3.0f);
    widest = Math::Max(widest, Angle(held, ExtinguisherInView()));
  }
  Input::Feed::SetKey(Key::Space, false);
  EXPECT_LT(widest, 3.0f) << "degrees that it turned in the hand, where it spun round";
  const Transform& tip = *extinguisher.GetNozzleTransform();
  const RayHit spray = Physics::Raycast({tip.GetPosition(), tip.GetUp()}, 5.0f,
                                        LayerMask::Of({GameLayers::kInteriorDynamic}));
  EXPECT_EQ(spray.GetBody().Get(), box.rb.Get()) << "the spray's line ends on the box";
  EXPECT_FALSE(box.isBurning);
}

/// With the eye behind the nozzle of the carried extinguisher, the dot's line runs through that
/// nozzle: the spray is aimed past it, and does not turn after its own nozzle.
TEST_F(FlatScreenTest, ACarriedExtinguisherKeepsStillWithItsOwnNozzleOnTheDot) {
  Boot();
  const FireExtinguisher& extinguisher = *Find<FireExtinguisher>("Extinguisher");
  Transform& eye = At("Flat body/Gaze");
  At("Extinguisher").SetPosition(eye.GetPosition() + eye.GetForward() * 1.2f - Vec3::Up() * 0.2f);
  Play("mouse aim Extinguisher/Tank from \"Flat body/Gaze\"\ntap key E\nwait 1");
  ASSERT_TRUE(extinguisher.extinguisherObject->IsGrabbedByPlayer());
  const Transform& body = At("Flat body");
  const Transform& tank = *extinguisher.extinguisherObject->GetTransform();
  const auto inBody = [&] { return body.GetRotation().Inverse() * tank.GetRotation(); };
  const Transform& nozzle = At("Tank/Nozzle");
  const Vec3 ahead = eye.GetForward();
  const Vec3 toNozzle = nozzle.GetPosition() - eye.GetPosition();
  eye.SetPosition(eye.GetPosition() + toNozzle - ahead * (Dot(toNozzle, ahead) + 0.3f));
  const Quat held = inBody();
  Input::Feed::SetKey(Key::Space, true);
  float widest = 0.0f;
  for (int frame = 0; frame < 36; ++frame) {
    RunFrames();
    widest = Math::Max(widest, Angle(held, inBody()));
  }
  Input::Feed::SetKey(Key::Space, false);
  EXPECT_LT(widest, 20.0f) << "degrees that it turned in the hand, where it spun round";
}

/// The dot on the nozzle that is parked on the extinguisher, which cannot be taken by itself, takes
/// the extinguisher.
TEST_F(FlatScreenTest, AClickOnTheExtinguishersNozzleTakesTheExtinguisher) {
  Boot();
  const FireExtinguisher& extinguisher = *Find<FireExtinguisher>("Extinguisher");
  const Transform& eye = At("Flat body/Gaze");
  Transform& stand = At("Extinguisher");
  stand.SetPosition(eye.GetPosition() + eye.GetForward() * 1.0f - Vec3::Up() * 0.32f);
  stand.SetRotation(Quat::LookRotation(-eye.GetForward().WithY(0.0f)));
  RunFrames(2);
  ASSERT_TRUE(extinguisher.nozzleObject->ungrabbable);
  Play("mouse aim Extinguisher/Nozzle from \"Flat body/Gaze\"\ntap key E");
  RunSeconds(1.0f);
  EXPECT_TRUE(extinguisher.extinguisherObject->IsGrabbedByPlayer());
  EXPECT_FALSE(extinguisher.nozzleObject->isGrabbed);
}

TEST_F(FlatScreenTest, AnObjectInTheMechIsCarriedAndDropped) {
  Boot(
      R"({"name": "Unseen crate", "template": "@templates/objects/crate", "position": [0, 1.6, 3.6],
           "components": {"RigidBody": {"isKinematic": true}}})");
  const Ref<VPObject> mug = TakeTheTableMug();
  ASSERT_TRUE(mug->isGrabbed);
  EXPECT_FALSE(mug->colliders.at(0)->IsEnabled());
  EXPECT_TRUE(IsNear(mug->GetTransform()->GetPosition(), At("Right pointer").GetPosition(), 0.1f));
  const Ref<FlatScreenHelpBar> bar = Find<FlatScreenHelpBar>("Flat body/Gaze/Body legend");
  EXPECT_NE(bar->ComposeHints().find("Right click swing     X throw"), std::string::npos);

  Tap(Key::E);
  EXPECT_FALSE(mug->isGrabbed || mug->rb->IsKinematic());
  EXPECT_EQ(bar->ComposeHints().find("swing"), std::string::npos);
  EXPECT_TRUE(mug->colliders.at(0)->IsEnabled());
  EXPECT_TRUE(RightHand().IsAvailable());
}

/// As a player did by hand: the extinguisher, still carried as P took the mech over, fell through
/// the cockpit's floor behind the hidden body, and back in the body the help bar went on offering
/// to spray with it. Taking the mech over puts down what the body carries, to be taken again.
TEST_F(FlatScreenTest, WhatTheBodyCarriesIsPutDownInTheMechWhenTheMechIsTakenOver) {
  Boot();
  const Ref<VPObject> mug = TakeTheTableMug();
  ASSERT_TRUE(mug->isGrabbed);
  mug->rb->SetUseGravity(true);
  const Vec3 carried = mug->GetTransform()->GetPosition();
  Tap(Key::P);
  RunSeconds(5.0f);
  ASSERT_EQ(Switch().GetBodyMode(), BodyMode::Mech);
  EXPECT_FALSE(mug->isGrabbed);
  EXPECT_LT(Distance(mug->GetTransform()->GetPosition(), carried), 2.0f) << "fell away";
  Tap(Key::P);
  RunSeconds(1.0f);
  ASSERT_EQ(Switch().GetBodyMode(), BodyMode::Data);
  EXPECT_TRUE(RightHand().IsAvailable());
  const Ref<FlatScreenHelpBar> bar = Find<FlatScreenHelpBar>("Flat body/Gaze/Body legend");
  EXPECT_EQ(bar->ComposeHints().find("throw"), std::string::npos) << bar->ComposeHints();
}

/// A mallet clicked by its head is carried by its grip, its head out before the hand.
TEST_F(FlatScreenTest, AToolTakenByAnyPartIsHeldByItsGrip) {
  BootAlone(
      R"({"name": "Mallet", "position": [0.5, 1.3, 1.2], "rotation": [0, 0, 90], "layer": "ExteriorDynamic",
          "components": {"RigidBody": {"useGravity": false}, "VPObject": {},
                         "BoxCollider": {"size": [0.06, 0.9, 0.06], "center": [0, 0.45, 0]}},
          "children": [
            {"name": "Grip", "position": [0, 0.08, 0], "rotation": [-90, 0, 0],
             "components": {"GrabHandle": {"hands": "both", "radius": 0.05}}},
            {"name": "Head", "position": [0, 0.92, 0], "layer": "ExteriorDynamic",
             "components": {"BoxCollider": {"size": [0.25, 0.1, 0.1]}}}]})");
  Play("mouse aim Mallet/Head\ntap key E");
  RunSeconds(1.0f);
  ASSERT_EQ(RightHand().GetGrabbedObject(), Find<VPObject>("Mallet"));
  const VPTransform hand = RightHand().GetGrabAnchor();
  const Vec3 grip = At("Mallet/Grip").GetPosition();
  EXPECT_LT(Distance(grip, hand.position), 0.03f) << "held by the grip";
  const Vec3 shaft = (At("Mallet/Head").GetPosition() - grip).Normalized();
  EXPECT_GT(Dot(shaft, hand.rotation * Vec3::Forward()), 0.98f) << "the head before the hand";
}

/// The interior's mallet, carried by its grip over the shoulder, leaves the middle of the view and
/// what lies at the body's feet in sight, where its shaft stood across the lower view and its head
/// beside the dot; and a swing at a small thing on the floor at the feet brings its head down
/// there.
TEST_F(FlatScreenTest, AMalletCarriedByItsGripKeepsOutOfTheViewAndStrikesWhatTheDotIsOnAtTheFeet) {
  BootAlone(
      R"({"name": "Mallet", "position": [0.4, 1.2, 1.0], "scale": 2.5, "layer": "ExteriorDynamic",
          "components": {"RigidBody": {"mass": 1, "useGravity": false},
            "BoxCollider": {"size": [0.06, 0.06, 0.4]}, "VPObject": {}},
          "children": [
            {"name": "Grip", "position": [0, 0, -0.16], "components": {"GrabHandle": {"hands": "both", "radius": 0.05}}},
            {"name": "Handle", "scale": [0.04, 0.04, 0.4], "components": {"MeshRenderer": {"mesh": "@builtin/box"}}},
            {"name": "Head", "position": [0, 0, 0.2], "scale": [0.12, 0.12, 0.16], "layer": "ExteriorDynamic",
             "components": {"BoxCollider": {}, "MeshRenderer": {"mesh": "@builtin/box"}}}]},
         {"name": "Floor ball", "template": "@templates/objects/ball", "position": [-0.2, 0.12, 1.3],
          "components": {"RigidBody": {"isKinematic": true}}},
         {"name": "Floor", "position": [0, -0.05, 0], "layer": "ExteriorFixed",
          "components": {"BoxCollider": {"size": [20, 0.1, 20]}}})");
  Play("mouse aim Mallet/Head\ntap key E");
  RunSeconds(1.0f);
  const Ref<VPObject> mallet = Find<VPObject>("Mallet");
  ASSERT_EQ(RightHand().GetGrabbedObject(), mallet);
  const Camera& camera = *Camera::GetMain();
  for (const std::string_view look : {"0 0", "0 -300", "400 0"}) {
    Play(fmt::format("mouse by {}\nwait 0.5", look));
    for (const char* part : {"Mallet/Head", "Mallet/Handle"}) {
      constexpr Bounds kUnitBox{{0, 0, 0}, {0.5f, 0.5f, 0.5f}};
      for (const Vec3 corner : kUnitBox.GetCorners()) {
        const Vec3 seen = camera.WorldToViewport(At(part).TransformPoint(corner));
        if (seen.z <= 0.0f) continue;
        const bool inTheMiddle = seen.x > 0.2f && seen.x < 0.8f && seen.y > 0.3f && seen.y < 0.7f;
        const bool atTheFeet = seen.x > 0.25f && seen.x < 0.55f && seen.y < 0.3f;
        EXPECT_FALSE(inTheMiddle || atTheFeet)
            << part << " at " << seen.x << ", " << seen.y << " after mouse by " << look;
      }
    }
  }

  Play("mouse aim \"Floor ball\"");
  RunFrames(2);
  Find<RigidBody>("Floor ball")->SetKinematic(false);
  Play("tap key MouseRight");
  const Ref<VPObject> ball = Find<VPObject>("Floor ball");
  EXPECT_TRUE(RunUntil([&] { return ball->rb->GetVelocity().Length() > 0.3f; }, 1.0f))
      << "the swing struck nothing at the feet";
  EXPECT_TRUE(RunUntil([] { return !RightHand().IsSwinging(); }, 1.0f));
  RunSeconds(1.0f);
  EXPECT_EQ(RightHand().GetGrabbedObject(), mallet) << "a swing keeps hold";
}

// As a player struck at the lockdown's larvae at four frames a second: about every second click
// of the right mouse button swung nothing, for it came while the hand was still on its way back
// from the swing before. Each click swings, as soon as the hand is back.
TEST_F(FlatScreenTest, EachClickSwingsWhatTheHandCarriesAtAFewFramesASecond) {
  Boot();
  TakeTheTableMug();
  int swings = 0;
  bool wasSwinging = false;
  const auto frames = [&](int count) {
    for (int i = 0; i < count; ++i) {
      Frame::Run(0.25f);
      if (RightHand().IsSwinging() && !wasSwinging) ++swings;
      wasSwinging = RightHand().IsSwinging();
    }
  };
  // A click every one and a half seconds.
  for (int click = 0; click < 6; ++click) {
    Input::Feed::SetKey(Key::MouseRight, true);
    frames(1);
    Input::Feed::SetKey(Key::MouseRight, false);
    frames(5);
  }
  frames(20);
  EXPECT_EQ(swings, 6);
}

/// A battery taken out of its port and carried, with the dot on the plate of the port that it left:
/// the bar says that a click puts it in, and the click does, where the battery fell to the floor
/// and only a throw could land it there. Before, the bar says that a click on its lead turns it.
TEST_F(FlatScreenTest, AClickPutsACarriedBatteryIntoTheEmptyPortUnderTheDot) {
  Boot();
  Battery& battery = *Find<Battery>("Battery 0/Body");
  // A little before the grid's bottom row.
  BatteryPort& empty = StandBeforeTheFirstBatterySeatedInTheEmptyPort();

  // Its lead, which a click turns, says so.
  const Ref<FlatScreenHelpBar> bar = Find<FlatScreenHelpBar>("Flat body/Gaze/Body legend");
  Play("mouse aim \"Battery 0/Body/Lead\" from \"Flat body/Gaze\"");
  RunFrames(2);
  EXPECT_NE(bar->ComposeHints().find("E turn the lead"), std::string::npos) << bar->ComposeHints();

  Play("mouse aim \"Battery 0/Body\" from \"Flat body/Gaze\"\ntap key E");
  RunSeconds(1.0f);
  ASSERT_EQ(RightHand().GetGrabbedObject(), battery.baseObj);
  EXPECT_FALSE(battery.IsPlugged()) << "out of its port as it is taken";
  EXPECT_FALSE(empty.occupied);
  Play("mouse aim \"Batteries/Port 6/Plate\" offset 0.15 0 0 from \"Flat body/Gaze\"");
  RunFrames(2);
  EXPECT_NE(bar->ComposeHints().find("E put the battery in"), std::string::npos)
      << bar->ComposeHints();
  Tap(Key::E);
  RunSeconds(1.5f);
  EXPECT_FALSE(battery.baseObj->isGrabbed);
  EXPECT_EQ(empty.battery.Get(), &battery);
  EXPECT_LT(Distance(battery.GetTransform()->GetPosition(), empty.GetTransform()->GetPosition()),
            0.02f)
      << "seated";
  EXPECT_EQ(bar->ComposeHints().find("put the battery in"), std::string::npos)
      << bar->ComposeHints();
}

/// As a player did by hand at the grid: a click on a seated battery's lead turns the lead and
/// leaves the battery in its port.
TEST_F(FlatScreenTest, AClickOnASeatedBatterysLeadTurnsItInItsPort) {
  Boot();
  Battery& battery = *Find<Battery>("Battery 0/Body");
  BatteryPort& empty = StandBeforeTheFirstBatterySeatedInTheEmptyPort();
  const Battery::Direction before = battery.linkDirection;
  Play("mouse aim \"Battery 0/Body/Lead\" from \"Flat body/Gaze\"\ntap key E");
  RunSeconds(1.5f);
  EXPECT_TRUE(battery.IsPlugged()) << "still in its port";
  EXPECT_EQ(empty.battery.Get(), &battery);
  EXPECT_NE(battery.linkDirection, before) << "the lead turned";
}

/// As a player did by hand: a battery carried toward the empty port and clicked there from a few
/// steps off. The bar says to come closer, and the click keeps the battery in the hands, where it
/// said "put down" and the battery fell back into the port that it had come out of.
TEST_F(FlatScreenTest, ABatteryClickedAtAFreePortFromBeyondReachStaysHeld) {
  Boot();
  Battery& battery = *Find<Battery>("Battery 0/Body");
  BatteryPort& empty = StandBeforeTheFirstBatterySeatedInTheEmptyPort();
  Play("mouse aim \"Battery 0/Body\" from \"Flat body/Gaze\"\ntap key E");
  RunSeconds(1.0f);
  ASSERT_EQ(RightHand().GetGrabbedObject(), battery.baseObj);

  StandBeforeThePort(empty, 2.6f);
  const Ref<FlatScreenHelpBar> bar = Find<FlatScreenHelpBar>("Flat body/Gaze/Body legend");
  Play("mouse aim \"Batteries/Port 6/Plate\" offset 0.15 0 0 from \"Flat body/Gaze\"");
  RunFrames(2);
  EXPECT_NE(bar->ComposeHints().find("E put the battery in: come closer"), std::string::npos)
      << bar->ComposeHints();
  EXPECT_EQ(bar->ComposeHints().find("put down"), std::string::npos) << bar->ComposeHints();
  Tap(Key::E);
  RunSeconds(1.0f);
  EXPECT_EQ(RightHand().GetGrabbedObject(), battery.baseObj) << "still carried";
  EXPECT_FALSE(battery.IsPlugged());

  StandBeforeThePort(empty, 0.9f);
  Play("mouse aim \"Batteries/Port 6/Plate\" offset 0.15 0 0 from \"Flat body/Gaze\"\ntap key E");
  RunSeconds(1.5f);
  EXPECT_EQ(empty.battery.Get(), &battery);
}

/// Beside a pillar the hand carries a thing into it; put down, it lies on the near side of the
/// pillar, and a click takes it again.
TEST_F(FlatScreenTest, AThingPutDownBesideAWallCanBeTakenAgain) {
  BootAlone(
      R"({"name": "Carried crate", "template": "@templates/objects/crate", "position": [-0.2, 1.6, 1.2],
                "components": {"RigidBody": {"useGravity": false}}},
               {"name": "Pillar", "position": [1, 1.5, 1.25], "layer": "ExteriorFixed",
                "components": {"BoxCollider": {"size": [2, 3, 1.5]}}})");
  const Ref<VPObject> crate = Find<VPObject>("Carried crate");
  const auto isInThePillar = [&] {
    const Vec3 at = crate->GetTransform()->GetPosition();
    return at.x > 0.0f && at.z > 0.5f;
  };
  Play("mouse aim \"Carried crate\"\ntap key E");
  RunSeconds(1.0f);
  ASSERT_EQ(RightHand().GetGrabbedObject(), crate);
  ASSERT_TRUE(isInThePillar());

  Tap(Key::E);
  RunSeconds(0.5f);
  ASSERT_FALSE(crate->isGrabbed);
  EXPECT_FALSE(isInThePillar());
  Play("mouse aim \"Carried crate\"\ntap key E");
  RunSeconds(1.0f);
  EXPECT_EQ(RightHand().GetGrabbedObject(), crate);
}

// As a player did by hand with two mallets: a click with a thing carried takes another with the
// free hand where the dot is on one, and else puts down what is carried, which the bar said only as
// "use". The bar names the put-down where a click does it.
TEST_F(FlatScreenTest, WithAThingCarriedTheBarSaysWhereAClickPutsItDown) {
  BootAlone(
      R"({"name": "Carried crate", "template": "@templates/objects/crate", "position": [-0.2, 1.6, 1.2],
                "components": {"RigidBody": {"useGravity": false}}},
               {"name": "Other crate", "template": "@templates/objects/crate", "position": [0.6, 1.6, 1.2],
                "components": {"RigidBody": {"useGravity": false}}})");
  const FlatScreenHelpBar& legend = *Find<FlatScreenHelpBar>("Flat body/Gaze/Body legend");
  const auto bar = [&] {
    RunFrames(2);
    return legend.ComposeHints();
  };
  Play("mouse aim \"Carried crate\"\ntap key E");
  RunSeconds(1.0f);
  ASSERT_TRUE(Find<VPObject>("Carried crate")->isGrabbed);
  Play("mouse aim \"Other crate\"");
  EXPECT_NE(bar().find("Left click/E use"), std::string::npos) << bar();
  Play("mouse aim \"Other crate\" offset 0 3 0 from \"Flat body/Gaze\"");
  EXPECT_NE(bar().find("Left click/E put down"), std::string::npos) << bar();
  Tap(Key::E);
  RunSeconds(0.5f);
  EXPECT_FALSE(Find<VPObject>("Carried crate")->isGrabbed);
  EXPECT_FALSE(Find<VPObject>("Other crate")->isGrabbed);
}

/// A carried thing is swung at what the dot is on and thrown there, past a collider against the eye
/// that the screen does not draw, as a bystander's reaches out past its shape.
TEST_F(FlatScreenTest, ACarriedThingIsSwungAtWhatTheDotIsOnAndThrownThere) {
  BootAlone(
      R"({"name": "Carried crate", "template": "@templates/objects/crate", "position": [0, 1.6, 1.2],
                "components": {"RigidBody": {"useGravity": false}}},
               {"name": "Struck ball", "template": "@templates/objects/ball", "position": [0.6, 0.7, 1.6],
                "components": {"RigidBody": {"useGravity": false}}},
               {"name": "Far wall", "position": [-3, 1, 6], "layer": "ExteriorFixed",
                "components": {"BoxCollider": {"size": [2, 2, 0.2]}}},
               {"name": "Unseen", "position": [0, -5, 0], "layer": "ExteriorDynamic",
                "components": {"RigidBody": {"isKinematic": true}, "SphereCollider": {"radius": 0.08}}},
               {"name": "Far ball", "template": "@templates/objects/ball", "position": [2, 1.6, 5],
                "components": {"RigidBody": {"isKinematic": true}}})");
  const Ref<VPObject> crate = Find<VPObject>("Carried crate");
  Tap(Key::E);
  RunSeconds(1.0f);
  ASSERT_EQ(RightHand().GetGrabbedObject(), crate);
  // The help bar says to come closer to a thing that could be struck but lies beyond a swing.
  const FlatScreenHelpBar& bar = *Find<FlatScreenHelpBar>("Flat body/Gaze/Body legend");
  for (const auto [aim, isTooFar] :
       {std::pair{"\"Far ball\"", true}, {"\"Struck ball\"", false}, {"\"Far wall\"", false}}) {
    Play(fmt::format("mouse aim {}", aim));
    RunFrames(2);
    EXPECT_EQ(bar.ComposeHints().find("Right click swing: come closer") != std::string::npos,
              isTooFar)
        << aim << ": " << bar.ComposeHints();
  }

  Play("mouse aim \"Struck ball\"\ntap key MouseRight");
  EXPECT_TRUE(RightHand().IsSwinging());
  EXPECT_TRUE(crate->colliders.at(0)->IsEnabled()) << "what is swung strikes";
  RunSeconds(0.3f);
  EXPECT_GT(Find<VPObject>("Struck ball")->rb->GetVelocity().z, 0.5f)
      << "struck away from the player";
  EXPECT_FALSE(RightHand().IsSwinging());
  EXPECT_FALSE(crate->colliders.at(0)->IsEnabled());
  RunSeconds(0.5f);
  EXPECT_EQ(RightHand().GetGrabbedObject(), crate) << "a swing keeps hold";
  EXPECT_TRUE(
      IsNear(At("Right pointer/Pointer").GetPosition(), At("Right pointer").GetPosition(), 0.02f));

  crate->rb->SetUseGravity(true);
  Play("mouse aim \"Far wall\"");
  const Vec3 againstTheEye =
      At("Flat body/Gaze").GetPosition() + At("Flat body/Gaze").GetForward() * 0.2f;
  Find<RigidBody>("Unseen")->SetPosition(againstTheEye);
  At("Unseen").SetPosition(againstTheEye);
  RunFrames(1);
  Play("tap key X");
  EXPECT_FALSE(crate->isGrabbed);
  EXPECT_FALSE(RightHand().GetGrabbedObject());
  float nearest = Math::kInfinity;
  for (int frame = 0; frame < 72; ++frame) {
    RunFrames();
    nearest = Math::Min(nearest, Distance(crate->GetTransform()->GetPosition(),
                                          At("Far wall").GetPosition() - Vec3(0, 0, 0.25f)));
  }
  EXPECT_LT(nearest, 0.3f) << "the throw lands where the dot was";
}

/// A long tool, such as the interior's mallet, swung at a small thing low on a wall as far off as a
/// swing reaches, strikes it: the hand waits at the swing's end until what it holds has come out to
/// it, where the mallet, a little behind the hand, stopped short and the swing struck nothing.
TEST_F(FlatScreenTest, ALongToolSwungAsFarAsASwingReachesStrikes) {
  BootAlone(
      R"({"name": "Long tool", "position": [0, 1.2, 0.8], "scale": 2.5, "layer": "ExteriorDynamic",
          "components": {"RigidBody": {"mass": 1, "useGravity": false},
            "BoxCollider": {"size": [0.06, 0.06, 0.4]}, "VPObject": {}},
          "children": [{"name": "Head", "position": [0, 0, 0.2], "scale": [0.12, 0.12, 0.16],
            "layer": "ExteriorDynamic", "components": {"BoxCollider": {},
              "MeshRenderer": {"mesh": "@builtin/box"}}}]},
         {"name": "Low ball", "template": "@templates/objects/ball", "position": [0.2, 0.6, 2.0],
          "components": {"RigidBody": {"useGravity": false}}},
         {"name": "Low wall", "position": [0, 1, 2.2], "layer": "ExteriorFixed",
          "components": {"BoxCollider": {"size": [3, 2, 0.2]}, "MeshRenderer": {"mesh": "@builtin/box"}}})");
  Play("mouse aim \"Long tool/Head\"");
  Tap(Key::E);
  RunSeconds(1.0f);
  ASSERT_TRUE(RightHand().GetGrabbedObject());
  Play("mouse aim \"Low ball\"");
  RunFrames(2);
  const FlatScreenHelpBar& bar = *Find<FlatScreenHelpBar>("Flat body/Gaze/Body legend");
  ASSERT_EQ(bar.ComposeHints().find("swing: come closer"), std::string::npos) << "within a swing";
  Play("tap key MouseRight");
  const Ref<VPObject> ball = Find<VPObject>("Low ball");
  EXPECT_TRUE(RunUntil([&] { return ball->rb->GetVelocity().Length() > 0.3f; }, 1.0f))
      << "the swing struck nothing";
  EXPECT_TRUE(RunUntil([] { return !RightHand().IsSwinging(); }, 1.0f));
}

TEST_F(FlatScreenTest, ACarriedHeadsetGoesOnOnceItsSceneIsThere) {
  BootAlone(
      R"({"name": "Carried headset", "template": "@templates/objects/wearable_headset",
           "position": [0, 1.6, 1.2],
           "components": {"RigidBody": {"useGravity": false},
                          "VPHeadset": {"loadType": "Custom", "TargetScene": "scenes/SCN_Nest"}}})");
  const Ref<VPHeadset> headset = Find<VPHeadset>("Carried headset");
  const VPHeadsetManager& manager = *VPGlobals::I->headsetManager;
  Tap(Key::E);
  RunSeconds(1.0f);
  ASSERT_EQ(RightHand().GetGrabbedObject(), headset->GetSceneObject()->FindComponent<VPObject>());
  EXPECT_FALSE(headset->IsReadyToWear());
  EXPECT_EQ(manager.GetStackCount(), 0) << "without its scene it is only carried";

  headset->StartSceneLoad();
  RunSeconds(2.0f);
  EXPECT_TRUE(headset->IsBeingWorn());
  EXPECT_EQ(manager.GetStackCount(), 1);
  EXPECT_FALSE(RightHand().GetGrabbedObject());
  EXPECT_TRUE(RightHand().IsAvailable()) << "the hand is free in the headset's scene";
}

TEST_F(FlatScreenTest, TheTablesHeadsetTakenInTheMechComesOffWithItsKeyBackToTheMech) {
  // As a player took it: E on the purple box on the table by the cockpit, which goes on at once
  // and leaves the body alone in the headset's nest, with no mech to take over.
  Boot();
  const Ref<FlatScreenHelpBar> bar = Find<FlatScreenHelpBar>("Flat body/Gaze/Body legend");
  VPHeadsetManager& manager = *VPGlobals::I->headsetManager;
  const Ref<VPObject> headset = Find<VPObject>("Table headset");
  headset->rb->SetUseGravity(false);
  headset->GetTransform()->SetPosition(At("Flat body/Gaze").GetPosition() +
                                       At("Flat body/Gaze").GetForward() * 1.2f);
  const Vec3 tookItAt = At("Flat body").GetPosition();
  Play("mouse aim \"Table headset\" from \"Flat body/Gaze\"");
  Tap(Key::E);
  ASSERT_TRUE(RunUntil([&] { return manager.GetStackCount() == 1; }, 5.0f));
  RunSeconds(0.5f);
  EXPECT_EQ(bar->ComposeHints().find("take over the mech"), std::string::npos);
  EXPECT_NE(bar->ComposeHints().find("H take off the headset"), std::string::npos)
      << bar->ComposeHints();

  // Where the story holds the headset on, the bar does not offer the key, which meets a refusal.
  manager.SetLockLevel(1);
  RunFrames(2);
  EXPECT_EQ(bar->ComposeHints().find("take off the headset"), std::string::npos);
  Tap(Key::H);
  RunSeconds(0.5f);
  EXPECT_EQ(manager.GetStackCount(), 1);
  manager.SetLockLevel(0);

  Tap(Key::H);
  RunSeconds(1.0f);
  EXPECT_EQ(manager.GetStackCount(), 0);
  ASSERT_EQ(VPGlobals::GetBodyMode(), BodyMode::Data);
  EXPECT_LT(Distance(At("Flat body").GetPosition(), tookItAt), 0.05f) << "back by the table";
  EXPECT_NE(bar->ComposeHints().find("P take over the mech"), std::string::npos)
      << bar->ComposeHints();
  Tap(Key::P);
  RunSeconds(0.5f);
  EXPECT_EQ(VPGlobals::GetBodyMode(), BodyMode::Mech);
}

TEST_F(FlatScreenTest, AHeadsetWornInTheMechLeavesTheBodyWhereItWasWithItsSizeAndPace) {
  // Going on, a headset takes the camera out of the interior, whose space is a tenth of the
  // world's, and the player's root keeps the camera's scale there.
  Boot(R"({"name": "Headset", "template": "@templates/objects/wearable_headset",
           "position": [0, 3, 4], "components": {"RigidBody": {"useGravity": false},
                                                  "VPHeadset": {"TargetScene": "scenes/SCN_Nest"}}})");
  VPHeadset& headset = *Find<VPHeadset>("Headset");
  VPHeadsetManager& manager = *VPGlobals::I->headsetManager;
  headset.StartSceneLoad();
  RunSeconds(1.0f);
  Walk("Flat body", Key::A);
  const Vec3 putOn = At("Flat body").GetPosition();
  headset.AttachToFace(false);
  RunSeconds(0.5f);
  ASSERT_EQ(manager.GetStackCount(), 1);
  EXPECT_NEAR(At("Flat body").GetLocalScale().y, 1.0f, 0.001f) << "in the headset's scene";
  EXPECT_NEAR(Walk("Flat body", Key::S), 3.0f, 0.01f);

  manager.RemoveAllHeadsets();
  RunSeconds(1.0f);
  ASSERT_EQ(VPGlobals::GetBodyMode(), BodyMode::Data);
  EXPECT_LT(Distance(At("Flat body").GetPosition(), putOn), 0.05f)
      << "back where the headset went on, not at the controls";
  EXPECT_NEAR(At("Flat body").GetLocalScale().y, 1.0f, 0.001f) << "back in the mech";
  EXPECT_NEAR(Walk("Flat body", Key::D), 3.0f, 0.01f) << "back the way it came";
  EXPECT_NEAR(At("Flat body/Gaze").GetPosition().y - Root().GetPosition().y, 1.6f, 0.01f)
      << "the eye that points stands at the body's height";
}

TEST_F(FlatScreenTest, AHandComesHomeFromAHandleAndFromWhatVanishes) {
  BootAlone(R"({"name": "Handle", "position": [0, 1.6, 1.5], "layer": "ExteriorDynamic",
                "components": {"BoxCollider": {"size": 0.2}}})");
  Find("Handle")->AddComponent<FixedHandle>();
  Transform& hand = At("Right pointer/Pointer");
  Hold(Key::E, 40);
  EXPECT_EQ(hand.GetParent()->GetName(), "Handle");
  RunSeconds(1.0f);
  EXPECT_EQ(hand.GetParent()->GetName(), "Right pointer");

  Tap(Key::E);
  EXPECT_EQ(RightHand().GetState(), HandState::Reaching);
  Destroy(Find("Handle"));
  RunSeconds(1.0f);
  EXPECT_TRUE(RightHand().IsAvailable());
}

TEST_F(FlatScreenTest, AHandHeldInTheGooCountsAsAHandInItUntilItLetsGo) {
  BootAlone(
      R"({"name": "Pool", "position": [0, 1.6, 1.2], "scale": 0.36, "layer": "ExteriorDynamic",
                "components": {
                  "MeshRenderer": {"mesh": "@builtin/sphere", "materials": ["@materials/palette#goo"]},
                  "SphereCollider": {"radius": 0.5}, "HandCollisionTrigger": {"handSide": "left"},
                  "GooHand": {"trigger": ".", "stickyRadius": 0.1, "angelicLoop": {}}}})");
  GooHand& goo = *Find<GooHand>("Pool");
  int fullStays = 0;
  goo.OnHandInGooFullDuration.Add(Player(), [&fullStays] { ++fullStays; });
  // A click does nothing there: the bar says to hold, while the dot is on the pool.
  const Ref<FlatScreenHelpBar> bar = Find<FlatScreenHelpBar>("Flat body/Gaze/Body legend");
  RunFrames(2);
  EXPECT_NE(bar->ComposeHints().find("Left click/E hold to use"), std::string::npos)
      << bar->ComposeHints();

  Input::Feed::SetKey(Key::E, true);
  RunFrames(14);
  ASSERT_EQ(RightHand().GetState(), HandState::Holding);
  EXPECT_FALSE(goo.IsHandInGooQuick());
  RunSeconds(0.3f);
  EXPECT_TRUE(goo.IsHandInGooQuick());
  EXPECT_FALSE(goo.IsHandInGooFullDuration());
  RunSeconds(1.5f);
  EXPECT_EQ(fullStays, 1) << "once for the stay";

  Input::Feed::SetKey(Key::E, false);
  RunFrames(2);
  EXPECT_FALSE(goo.IsHandInGooQuick());
  EXPECT_EQ(RightHand().GetState(), HandState::Returning);
  RunSeconds(1.0f);
  EXPECT_FALSE(goo.IsHandInGooQuick());

  // Switched off, the goo is held as a handle and counts nothing.
  goo.SetGooHandEnabled(false);
  Input::Feed::SetKey(Key::E, true);
  RunSeconds(1.0f);
  EXPECT_EQ(RightHand().GetState(), HandState::Holding);
  goo.SetGooHandEnabled(true);
  RunSeconds(1.0f);
  EXPECT_FALSE(goo.IsHandInGooQuick());
  Input::Feed::SetKey(Key::E, false);
  RunFrames(2);
}

TEST_F(FlatScreenTest, TheObjectHolderHangsAnObjectFromItsPoint) {
  BootAlone(R"({"name": "Crate", "template": "@templates/objects/crate", "position": [5, 1, 1],
                "components": {"RigidBody": {"isKinematic": true}}},
               {"name": "Holder", "position": [5, 1, 0], "components": {
                  "VPObjectCaster": {"_castOrigin": "."},
                  "VP2DDataMindObjectHolder": {"_caster": ".", "_heldObjParent": "."}}})");
  Transform& crate = *At("Test objects").FindChild("Crate");
  Tap(Key::E);
  EXPECT_TRUE(IsNear(crate.GetPosition(), At("Holder").GetPosition()));
  Tap(Key::E);
  EXPECT_EQ(crate.GetParent()->GetName(), "Test objects");
}

TEST_F(FlatScreenTest, ASpawnPointFindsTheGroundWithinItsReach) {
  Boot(R"({"name": "Point", "position": [9, 4, 0],
           "components": {"VP2DSpawnPoint": {"_layerMask": ["ExteriorFixed"]}}}, {"name": "Thing"})");
  Find<VP2DSpawnPoint>("Point")->SpawnIn(At("Thing"));
  EXPECT_TRUE(IsNear(At("Thing").GetPosition(), {9.0f, -0.01f, 0.0f}));
  EXPECT_TRUE(IsNear(At("Thing").GetLocalScale(), Vec3::Splat(0.05f)));
  At("Point").Translate(Vec3::Up() * 2.0f);
  Find<VP2DSpawnPoint>("Point")->SpawnIn(At("Thing"));
  EXPECT_TRUE(IsNear(At("Thing").GetPosition(), {9.0f, 6.0f, 0.0f}));
}

TEST_F(FlatScreenTest, EitherBodyHasItsViewBackAfterAPause) {
  Boot();
  for (BodyMode mode : {BodyMode::Data, BodyMode::Mech}) {
    const Ref<Camera> camera = VPCameraAccess::GetMainCamera();
    const Vec3 viewpoint = camera->GetTransform()->GetPosition();
    Play("tap key Tab\nwait 2");
    const float pausedAt = VPTimeInfo::I->PauseFriendlyTime;
    RunFrames(10);
    EXPECT_EQ(VPTimeInfo::I->PauseFriendlyTime, pausedAt);
    EXPECT_FALSE(Input::IsCursorLocked());

    Play("mouse to Resume\nwait 3 frames\ntap key Space\nwait 2");
    EXPECT_TRUE(Input::IsCursorLocked());
    EXPECT_EQ(VPGlobals::GetBodyMode(), mode);
    EXPECT_EQ(VPCameraAccess::GetMainCamera(), camera);
    EXPECT_EQ(Camera::GetAll().size(), 1u);
    EXPECT_TRUE(IsNear(camera->GetTransform()->GetPosition(), viewpoint, 0.02f));
    Play("tap key P\nwait 1");
  }
}

TEST_F(FlatScreenTest, ItOutlastsAResetAndANewChapter) {
  UseFlatScreen();
  const Ref<VPSceneRoot> plaza = BootToLevel();
  Play("tap key P\ntap key W for 1");
  Player().DropAll();
  plaza->ResetScene();
  RunSeconds(7.0f);
  EXPECT_EQ(MainCameraName(), "Chase camera");
  EXPECT_TRUE(IsNear(At("Flat mech").GetPosition(), Vec3::Zero(), 0.1f));

  Find<LoadMilestoneAction>("To the upload")->LoadMilestone([] {});
  Play("until Plaza inactive\nuntil \"Flat body\" active\nwait 8");
  EXPECT_EQ(Camera::GetAll().size(), 1u);
  EXPECT_GT(Walk("Flat body", Key::S), 2.0f);
}

TEST_F(FlatScreenTest, AGamepadVacuumsTurnsAndPauses) {
  Gamepad::Feed::SetConnected(true);
  Boot(kFloatingCrate);
  Play("tap pad North");
  const Vec3 start = FloatACrateBeforeTheVacuum("tap pad RightShoulder\nwait 1.5");
  ASSERT_TRUE(Mech().vacuumTool->isEquipped);
  const ShopVacTool& vac = *Mech().vacuumTool;
  const Transform& crate = *At("Test level").FindChild("Crate");
  Play("set pad right trigger 1\nwait 1");
  EXPECT_LT(vac.GetBlowForce(), -0.3f);
  EXPECT_GT(Distance(crate.GetPosition(), start), 0.5f);
  EXPECT_NEAR(At("Flat mech").GetEuler().y, 90.0f, 1.5f);

  Play("tap pad Start\nuntil Resume active within 3");
}

TEST_F(FlatScreenTest, TheDeskVacuumsTurnsAndBlows) {
  Boot(kFloatingCrate);
  Play("tap key P\ntap key R\nwait 1.5");
  // The first tool on the right is the plug gun, as the lines and signs call it.
  ASSERT_EQ(Mech().handManager->GetToolForMechHand(VPInput::Hand::right)->GetToolName(),
            PlugGun::TOOL_NAME);
  EXPECT_NE(Find<FlatScreenHelpBar>("Chase camera/Mech legend")
                ->ComposeHints()
                .find("Left click plug gun (right)"),
            std::string::npos);
  const Vec3 start = FloatACrateBeforeTheVacuum("tap key R\nwait 1.5");
  ASSERT_TRUE(Mech().vacuumTool->isEquipped);
  const ShopVacTool& vac = *Mech().vacuumTool;
  const Transform& crate = *At("Test level").FindChild("Crate");
  Play("press key MouseLeft\nwait 1");
  EXPECT_LT(vac.GetBlowForce(), -0.3f);
  EXPECT_GT(Distance(crate.GetPosition(), start), 0.5f);
  EXPECT_NEAR(At("Flat mech").GetEuler().y, 90.0f, 1.5f) << "the click turns it as a trigger does";
  // The bar says which way F turns it, for its switch shows the way it works only on the arm,
  // where a player blew the towels away for minutes, the bar saying only "suck or blow".
  const Ref<FlatScreenHelpBar> bar = Find<FlatScreenHelpBar>("Chase camera/Mech legend");
  EXPECT_NE(bar->ComposeHints().find("F/G switch to blow"), std::string::npos)
      << bar->ComposeHints();
  // The click's entry says that it sucks while held, where a player took F for the key that sucks,
  // and how many things its bag holds, which only the cockpit's gauge showed.
  EXPECT_NE(bar->ComposeHints().find(fmt::format("Left click vacuum, hold to suck, {} in the bag "
                                                 "(right)",
                                                 vac.GetShopVacCount())),
            std::string::npos)
      << bar->ComposeHints();
  ASSERT_TRUE(RunUntil([&] { return vac.GetShopVacCount() == 1; }, 3.0f)) << "the crate";
  EXPECT_NE(bar->ComposeHints().find("hold to suck, 1 in the bag (right)"), std::string::npos)
      << bar->ComposeHints();
  Play("tap key F\nwait 1");
  EXPECT_GT(vac.GetBlowForce(), 0.3f);
  EXPECT_NE(bar->ComposeHints().find("F/G switch to suck"), std::string::npos)
      << bar->ComposeHints();
  EXPECT_NE(bar->ComposeHints().find("vacuum, hold to blow, "), std::string::npos)
      << bar->ComposeHints();
  Play("release key MouseLeft");
  // A vacuum that only sucks, as the spa's foyer's does, names no F: its switch does nothing.
  Play("tap key F\nwait 1");
  Mech().vacuumTool->canBlowOut = false;
  RunFrames(2);
  EXPECT_EQ(bar->ComposeHints().find("F/G"), std::string::npos) << bar->ComposeHints();
}

/// After Rezovudov's upload the hacked vacuum eats goo for Zozivo's next memory, whose bar only the
/// cockpit's gauge showed: the help bar says how full it is.
TEST_F(FlatScreenTest, TheHelpBarSaysHowFullTheHackedVacuumHasFilledZozivosGooBar) {
  Boot();
  MilestoneManager::Instance->SetMilestone(VPMilestone::_075_RezovudovWellness_PostUpload);
  VPGameData::ZOZIVOFLASHBACKDATA->Flashback1Completed = true;
  VPGameData::ZOZIVOFLASHBACKDATA->TotalGooCollectedWhenLastFlashbackCompleted = 150.0f;
  Duzu9000::i->SetCollectedGoo(225.0f);
  Play("tap key P\nwait 0.5");
  const ShopVacTool& vac = *Mech().vacuumTool;
  for (int i = 0; i < 3 && !vac.isEquipped; ++i) Play("tap key R\nwait 1.5");
  ASSERT_TRUE(vac.isEquipped);
  Mech().vacuumTool->EnableHackedTool(true);
  RunFrames(2);
  const Ref<FlatScreenHelpBar> bar = Find<FlatScreenHelpBar>("Chase camera/Mech legend");
  EXPECT_NE(bar->ComposeHints().find("F/G suck goo, 50% of Zozivo's"), std::string::npos)
      << bar->ComposeHints();
  Mech().vacuumTool->EnableHackedTool(false);
}

TEST_F(FlatScreenTest, ThePointerActsThroughTheDot) {
  // A world panel 2 m ahead, whose button is 0.2 m across and stands a little above the eye.
  BootAlone(
      R"({"name": "Panel", "position": [0, 1.7, 2], "components": {"BaseContext": {"_sfx": {}}},
      "children": [{"name": "Canvas", "template": "@templates/ui/canvas",
        "components": {"BoxCollider": {"size": [800, 500, 0.2]},
          "SingleButtonView": {"_root": "Page", "_headerText": "Page/Header:Text",
                               "_buttonSelectable": "Page/Go", "_buttonText": "Page/Go/Label:Text"}},
        "children": [{"name": "Page", "children": [
          {"name": "Header", "template": "@templates/menus/label", "position": [0, 200, 0]},
          {"name": "Go", "template": "@templates/menus/callback_button",
           "components": {"UiRect": {"size": [100, 100]}}}]}]}]},
    {"name": "Pointer", "components": {"InWorldMenuUser": {"_canvas": "../Panel/Canvas",
      "_castOriginParent": "Origin", "_castOrigin": "Origin", "_castEnd": "End",
      "_castLineRenderer": "Ray"}},
     "children": [{"name": "Origin"}, {"name": "End"}, {"name": "Ray", "components": {"LineRenderer": {}}}]})");
  int chosen = 0;
  const auto view = Find<Vennport::Menus::SingleButtonView>("Panel/Canvas");
  view->Populate("A panel", "Go", [&chosen] { ++chosen; });
  ASSERT_TRUE(RunToEnd(Find<Vennport::Menus::BaseContext>("Panel")->OpenView(view)));
  Find<Vennport::Menus::InWorldMenuUser>("Pointer")->Initialize();
  const Camera& camera = *VPCameraAccess::GetMainCamera();
  const Vec3 middle(Screen::GetSize().x * 0.5f, Screen::GetSize().y * 0.5f, 0.0f);

  // Looking straight ahead the dot is below the button; raised by 3 degrees it is on it.
  const auto dotOnScreen = [&] {
    return camera.WorldToScreen(At("Flat body/Gaze/Aim dot").GetPosition()).WithZ(0.0f);
  };
  const auto rayEndOnScreen = [&] {
    return camera.WorldToScreen(At("Pointer/End").GetPosition()).WithZ(0.0f);
  };
  for (const Key key : {Key::E, Key::MouseLeft, Key::Space}) Tap(key);
  EXPECT_EQ(chosen, 0);
  Look({0.0f, 1.0f}, 6);
  EXPECT_TRUE(IsNear(dotOnScreen(), middle, 1.0f));
  EXPECT_TRUE(IsNear(rayEndOnScreen(), middle, 1.0f));
  for (const Key key : {Key::E, Key::MouseLeft, Key::Space}) {
    SCOPED_TRACE(EnumName(key));
    const int before = chosen;
    Tap(key);
    RunSeconds(0.5f);
    EXPECT_EQ(chosen, before + 1);
  }
}

TEST_F(FlatScreenTest, TheDeskSpeaksFromTheFlatHead) {
  BootAlone(R"({"name": "Ear", "position": [0, 1.6, 2]})");
  VPGameData::ABILITIES->SetAbility(VPGameData::AbilitiesSaveData::Ability::VoiceBox, true);
  PlayerSpeech& voice = *Player().speechController;
  const Ref<Listener> ear = Find("Ear")->AddComponent<Listener>();
  voice.AddOnSpeakListener(ear);
  RunFrames();
  EXPECT_EQ(voice.GetTransform()->GetParent(), &At("Flat body/Gaze/Head"));

  Tap(Key::O);
  EXPECT_TRUE(PlayerSpeech::isPlayerTalking);
  RunSeconds(1.0f);
  EXPECT_EQ(ear->heard, 1);
}

TEST_F(FlatScreenTest, TheHelpBarNamesWhatTheMomentNeeds) {
  Boot();
  // The wrist menu is named once it has a task to show.
  TaskSystem::AddTask(AllTaksEnum::Play_croquet, Time::Now(), TaskSystem::kAppend);
  const Ref<FlatScreenHelpBar> body = Find<FlatScreenHelpBar>("Flat body/Gaze/Body legend");
  VPGameData::ABILITIES->SetAbility(VPGameData::AbilitiesSaveData::Ability::VoiceBox, false);
  RunFrames();
  EXPECT_EQ(
      body->ComposeHints(),
      "WASD walk     Mouse look     Left click/E use     M tasks     P take over the mech     "
      "Tab menu");
  VPGameData::ABILITIES->SetAbility(VPGameData::AbilitiesSaveData::Ability::VoiceBox, true);
  const auto noStick = Forbid(VPRestrictableAbility::DataJoystickMove);
  const auto noSwap = Forbid(VPRestrictableAbility::SwapPerspective);
  EXPECT_EQ(body->ComposeHints(),
            "WASD walk     Mouse look     Left click/E use     O speak     M tasks     Tab menu")
      << "the walk that stands in for a teleport";
  noStick->SetRestriction(VPRestrictableAbility::DataTeleport);
  EXPECT_EQ(body->ComposeHints(),
            "Mouse look     Left click/E use     O speak     M tasks     Tab menu");
  Tap(Key::M);
  RunSeconds(0.5f);
  EXPECT_EQ(body->ComposeHints(),
            "Mouse point     Left click/E use     O speak     M close tasks     Tab menu")
      << "the open menu lets the pointer go";
  Tap(Key::M);
  RunSeconds(0.5f);
  Destroy(noSwap->GetSceneObject());
  RunFrames();

  // A key that the bar names may be pressed, and no other but the menu's.
  EXPECT_EQ(FlatScreenHelpBar::JudgeKey(Key::E), std::nullopt);
  EXPECT_EQ(FlatScreenHelpBar::JudgeKey(Key::Tab), std::nullopt);
  EXPECT_NE(FlatScreenHelpBar::JudgeKey(Key::A), std::nullopt) << "the walk is forbidden";
  EXPECT_EQ(FlatScreenHelpBar::JudgeKey(Key::X),
            "the help bar does not name it: \"" + body->ComposeHints() + "\"")
      << "nothing is carried to throw";

  // In the mech, each arm's tool by name under its button, and the key that changes it.
  Tap(Key::P);
  const Ref<FlatScreenHelpBar> mech = Find<FlatScreenHelpBar>("Chase camera/Mech legend");
  EXPECT_EQ(
      mech->ComposeHints(),
      "WASD walk     Mouse look     Space jump     Z run     Right click bare hand (left)     "
      "Q plug gun on left     Left click bare hand (right)     R plug gun on right     "
      "Ctrl reach out     O speak     P go inside     Tab menu");
  EXPECT_EQ(FlatScreenHelpBar::JudgeKey(Key::A), std::nullopt) << "one of WASD";
  EXPECT_EQ(FlatScreenHelpBar::JudgeKey(Key::LeftControl), std::nullopt)
      << "the hands reach out with nothing in the claw";
  EXPECT_EQ(FlatScreenHelpBar::JudgeKey(Key::LeftShift),
            "the help bar does not name it: \"" + mech->ComposeHints() + "\"")
      << "a walking mech does not boost";
  Tap(Key::Z);
  RunFrames();
  EXPECT_NE(mech->ComposeHints().find("Z walk     Shift boost"), std::string::npos);
  const auto noChange = Forbid(VPRestrictableAbility::ChangeToolLeft);
  EXPECT_EQ(mech->ComposeHints().find("Q change"), std::string::npos);
  EXPECT_NE(FlatScreenHelpBar::JudgeKey(Key::Q), std::nullopt);
  Destroy(noChange->GetSceneObject());
  RunFrames(2);

  // The entries, each whole, fill lines at full size, and the strip grows to hold them.
  const Ref<Text> mechLine = Find<Text>("Chase camera/Mech legend");
  EXPECT_EQ(mechLine->GetLineCount(), 3);
  EXPECT_EQ(mechLine->GetFontSize(), Find<Text>("Flat body/Gaze/Body legend")->GetFontSize());
  EXPECT_EQ(mechLine->GetSceneObject()->FindComponent<UiRect>()->size.y,
            Find("Flat body/Gaze/Body legend")->FindComponent<UiRect>()->size.y * 3);

  // On a narrower bar, as in a small window, they take more lines and keep their size, where
  // past three lines the last one took the rest and every letter shrank to fit it.
  const float fullSize = mechLine->GetFontSize();
  mechLine->GetSceneObject()->FindComponent<UiRect>()->size.x *= 0.7f;
  Tap(Key::Z);
  RunFrames();
  EXPECT_GT(mechLine->GetLineCount(), 3);
  EXPECT_LE(mechLine->GetLineCount(), FlatScreenHelpBar::kMostLines);
  EXPECT_EQ(mechLine->GetFontSize(), fullSize);
}

/// Q and R name the tool that they put on next, so that each tool of an arm's round shows, and
/// while a swap runs the arm's button names the tool on its way, where the bare hand that the arm
/// holds between the two read as the next tool and the claw after it went unseen.
TEST_F(FlatScreenTest, TheHelpBarNamesTheToolThatQPutsOnAndTheOneOnItsWay) {
  Boot();
  Tap(Key::P);
  const Ref<FlatScreenHelpBar> bar = Find<FlatScreenHelpBar>("Chase camera/Mech legend");
  const auto hints = [&] { return bar->ComposeHints(); };
  ASSERT_NE(hints().find("Q plug gun on left"), std::string::npos) << hints();
  Tap(Key::Q);
  RunFrames(2);
  EXPECT_NE(hints().find("Right click plug gun... (left)"), std::string::npos) << hints();
  EXPECT_EQ(hints().find("Right click bare hand (left)"), std::string::npos) << hints();
  ASSERT_TRUE(RunUntil([&] { return hints().find("...") == std::string::npos; }, 10.0f));
  EXPECT_NE(hints().find("Right click plug gun (left)     Q claw on left"), std::string::npos)
      << hints();
  Tap(Key::Q);
  ASSERT_TRUE(RunUntil([&] { return hints().find("Right click claw (left)") != std::string::npos; },
                       10.0f));
  EXPECT_NE(hints().find("Q plug gun on left"), std::string::npos) << "round again: " << hints();
}

TEST_F(FlatScreenTest, TheHelpBarNamesTheWatchsMessageOnlyWhereTheWatchShows) {
  // N pressed while possessing showed nothing, for the message plays on the small body's wrist.
  Boot();
  NotificationSystem::instance->AddNotification("Helllooo.", Notification::Avatar::Derud, false);
  ASSERT_TRUE(RunUntil([] { return NotificationSystem::instance->HasMessage(); }, 5.0f));
  const Ref<FlatScreenHelpBar> body = Find<FlatScreenHelpBar>("Flat body/Gaze/Body legend");
  EXPECT_NE(body->ComposeHints().find("N messages"), std::string::npos) << body->ComposeHints();
  Tap(Key::P);
  const Ref<FlatScreenHelpBar> mech = Find<FlatScreenHelpBar>("Chase camera/Mech legend");
  EXPECT_EQ(mech->ComposeHints().find("messages"), std::string::npos) << mech->ComposeHints();
  EXPECT_NE(FlatScreenHelpBar::JudgeKey(Key::N), std::nullopt);
  Tap(Key::P);
  EXPECT_NE(body->ComposeHints().find("N messages"), std::string::npos) << body->ComposeHints();
}

/// A small thing needs the dot near it, not exactly on it: a hand of the small body takes the mug
/// and the mech's arms and the claw's hint turn onto a small crate that lies just beside the dot,
/// and neither is offered once the dot is well off it.
TEST_F(FlatScreenTest, ASmallThingBesideTheDotIsReachedAsIfUnderIt) {
  Boot(R"({"name": "Small crate", "template": "@templates/objects/crate", "position": [-1.5, 3, 4],
           "scale": 0.3, "components": {"RigidBody": {"useGravity": false}}},
          {"name": "Far wall", "position": [0, 5, 45], "layer": "ExteriorFixed",
           "components": {"BoxCollider": {"size": [40, 20, 0.2]}}})");
  // Moves the thing across the view, off the dot's line by that much.
  const auto besideTheDot = [](std::string_view name, float metres) {
    const Transform& eye = *VPCameraAccess::GetMainCamera()->GetTransform();
    Transform& thing = At(name);
    thing.SetPosition(thing.GetPosition() + eye.GetRight() * metres);
    RunFrames(3);
  };

  // On foot: the mug, 10 cm wide, 1.5 m ahead, its edge 4° off the dot, and then 1°.
  const Ref<VPObject> mug = Find<VPObject>("Table mug");
  mug->rb->SetUseGravity(false);
  for (const auto [off, taken] : {std::pair{0.2f, false}, std::pair{0.08f, true}}) {
    mug->GetTransform()->SetPosition(At("Flat body/Gaze").GetPosition() +
                                     At("Flat body/Gaze").GetForward() * 1.5f);
    RunFrames(2);
    besideTheDot("Table mug", off);
    Tap(Key::E);
    RunSeconds(1.5f);
    EXPECT_EQ(RightHand().GetGrabbedObject() == mug, taken) << off;
  }

  // Behind the mech: the crate, 9 cm wide some 9 m off, 0.7° off the dot, and then 3.5°.
  Play("tap key P\nwait 0.5");
  const Ref<FlatScreenHelpBar> bar = Find<FlatScreenHelpBar>("Chase camera/Mech legend");
  const Ref<VP2DMechArmController> arms = FindInScenes<VP2DMechArmController>();
  const Ref<VPObject> crate = Find<VPObject>("Small crate");
  Play("mouse aim \"Small crate\"");
  besideTheDot("Small crate", 0.15f);
  EXPECT_EQ(arms->GetObjectAtTheDot(), crate);
  EXPECT_NE(bar->ComposeHints().find("Q twice to put the claw on, to take it"), std::string::npos)
      << bar->ComposeHints();
  besideTheDot("Small crate", 0.4f);
  EXPECT_EQ(arms->GetObjectAtTheDot(), nullptr);
  EXPECT_EQ(bar->ComposeHints().find("claw"), std::string::npos) << bar->ComposeHints();
}

// As a player found by hand in the juggernaut's chase: the goo's sign asked for the vacuum, and the
// bar named only the next tool of each arm, which was not the vacuum. With the dot on goo, the bar
// names the key that puts the vacuum on and how many presses it takes, and they do.
TEST_F(FlatScreenTest, TheHelpBarNamesTheKeyThatPutsTheVacuumOnWithTheDotOnGoo) {
  Boot(R"({"name": "Spilt goo", "template": "@templates/goo/blob", "position": [-1.5, 3, 5],
           "components": {"RigidBody": {"isKinematic": true}}},
          {"name": "Far wall", "position": [0, 5, 45], "layer": "ExteriorFixed",
           "components": {"BoxCollider": {"size": [40, 20, 0.2]}}})");
  Play("tap key P\nwait 0.5");
  const Ref<FlatScreenHelpBar> bar = Find<FlatScreenHelpBar>("Chase camera/Mech legend");
  ASSERT_FALSE(Mech().vacuumTool->isEquipped);
  Play("mouse aim \"Spilt goo\"");
  RunFrames(2);
  const std::string hints = bar->ComposeHints();
  const size_t at = hints.find("put the vacuum on, to suck it up");
  ASSERT_NE(at, std::string::npos) << hints;
  EXPECT_EQ(hints.find("put the claw on"), std::string::npos) << hints;
  // The entry's key and the presses that it names.
  const size_t start = hints.rfind("     ", at);
  const std::string entry = hints.substr(start == std::string::npos ? 0 : start + 5);
  const std::string key = entry.substr(0, entry.find(' '));
  const int presses = entry.find(" twice ") == key.size() ? 2
                      : entry[key.size() + 1] >= '3' && entry[key.size() + 1] <= '9'
                          ? entry[key.size() + 1] - '0'
                          : 1;
  for (int i = 0; i < presses; ++i) Play(fmt::format("tap key {}\nwait 1.5", key));
  EXPECT_TRUE(Mech().vacuumTool->isEquipped) << entry;
  Play("mouse aim \"Spilt goo\"");
  RunFrames(2);
  EXPECT_EQ(bar->ComposeHints().find("put the vacuum on"), std::string::npos);
}

TEST_F(FlatScreenTest, TheHelpBarNamesTheClawForAThingAtTheDotThatOnlyItTakes) {
  // As a ticket of the district's dispenser waits for the claw, which a bare hand cannot take.
  Boot(R"({"name": "Ticket", "template": "@templates/objects/crate", "position": [-1.5, 3, 4],
           "components": {"RigidBody": {"useGravity": false}}},
          {"name": "Far ticket", "template": "@templates/objects/crate", "position": [6, 3, 33.5],
           "scale": 3, "components": {"RigidBody": {"useGravity": false}}},
          {"name": "Far wall", "position": [0, 5, 45], "layer": "ExteriorFixed",
           "components": {"BoxCollider": {"size": [40, 20, 0.2]}}})");
  Play("tap key P\nwait 0.5");
  const Ref<FlatScreenHelpBar> bar = Find<FlatScreenHelpBar>("Chase camera/Mech legend");
  const ClawManipulator& claw = *Mech().clawManipulatorTool;
  // What the bar says with the view on the object that a script line names.
  const auto hintsAimedAt = [&](std::string_view aim) {
    Play(fmt::format("mouse aim {}", aim));
    RunFrames(2);
    return bar->ComposeHints();
  };
  ASSERT_FALSE(claw.isEquipped);
  const std::string_view offTheWall = "\"Far wall\" offset 6 0 0";
  EXPECT_EQ(hintsAimedAt(offTheWall).find("claw"), std::string::npos) << "nothing to take";
  // The bare hand's arm comes to the claw after the plug gun: the bar says how many presses
  // bring it, where it said that one would, and the press put the plug gun on.
  std::string hints = hintsAimedAt("Ticket");
  EXPECT_NE(hints.find("Q twice to put the claw on, to take it"), std::string::npos) << hints;
  // The key is named once, for the claw, where the tool that it puts on next read first and a
  // player with the bare hand on never saw that the claw takes the thing.
  EXPECT_EQ(hints.find("Q plug gun on left"), std::string::npos) << hints;
  hints = hintsAimedAt(offTheWall);
  EXPECT_NE(hints.find("Q plug gun on left"), std::string::npos) << hints;
  hintsAimedAt("Ticket");
  Play("tap key Q");
  // While the plug gun comes on, the key changes nothing more.
  EXPECT_EQ(bar->ComposeHints().find("put the claw on"), std::string::npos) << bar->ComposeHints();
  Play("wait 1.5");
  ASSERT_FALSE(claw.isEquipped);
  hints = hintsAimedAt("Ticket");
  EXPECT_NE(hints.find("Q put the claw on, to take it"), std::string::npos) << hints;
  Play("tap key Q\nwait 1.5");
  ASSERT_TRUE(claw.isEquipped);
  // Beyond the claw's reach the bar says to come closer, where it said nothing.
  hints = hintsAimedAt("\"Far ticket\"");
  EXPECT_NE(hints.find("Right click take: come closer"), std::string::npos) << hints;
  hints = hintsAimedAt("Ticket");
  EXPECT_NE(hints.find("Right click take"), std::string::npos) << hints;
  EXPECT_EQ(hints.find("come closer"), std::string::npos) << hints;
  EXPECT_EQ(hints.find("put the claw on"), std::string::npos);
  Play("tap key MouseRight\nwait 1");
  ASSERT_TRUE(claw.IsGrabbing());
  EXPECT_EQ(bar->ComposeHints().find("take"), std::string::npos) << "it is taken";
  // Holding it, the claw takes nothing else until it lets go, which the same button does; S and
  // W, which walk too, reel it in and out.
  EXPECT_NE(bar->ComposeHints().find("Right click let go"), std::string::npos)
      << bar->ComposeHints();
  EXPECT_NE(bar->ComposeHints().find("S/W reel in/out"), std::string::npos) << bar->ComposeHints();
  // The line reels in on S, and the ticket comes nearer.
  const Ref<Transform> ticket = Find("Ticket")->GetTransform();
  const float far = Distance(ticket->GetPosition(), claw.GetTransform()->GetPosition());
  Play("press key S\nwait 1\nrelease key S");
  EXPECT_LT(Distance(ticket->GetPosition(), claw.GetTransform()->GetPosition()), far - 0.5f);
  Play("tap key MouseRight\nwait 1");
  EXPECT_FALSE(claw.IsGrabbing());
  EXPECT_EQ(bar->ComposeHints().find("let go"), std::string::npos) << bar->ComposeHints();
  EXPECT_EQ(bar->ComposeHints().find("reel"), std::string::npos) << bar->ComposeHints();
}

TEST_F(FlatScreenTest, AToolKeyPressedAgainDuringASwapChangesTheToolOnceMore) {
  Boot();
  Play("tap key P\nwait 0.5");
  const auto leftTool = [] {
    return std::string(Mech().handManager->GetToolForMechHand(VPInput::Hand::left)->GetToolName());
  };
  // The left arm's tools in the order that Q steps round them, one unhurried press at a time.
  std::vector<std::string> order;
  for (int i = 0; i < 4; ++i) {
    Play("tap key Q\nwait 3");
    order.push_back(leftTool());
  }
  const auto round = std::ranges::find(order.begin() + 1, order.end(), order.front());
  ASSERT_NE(round, order.end()) << "the tools come round";
  const auto count = std::distance(order.begin(), round);
  ASSERT_GE(count, 2);
  // Two presses, the second while the arm still swaps to the first's tool: two steps on.
  Play("tap key Q\nwait 0.2\ntap key Q\nwait 6");
  EXPECT_EQ(leftTool(), order[(3 + 2) % count]);
}

TEST_F(FlatScreenTest, ThePossessedMechsViewHasTheDotInItsMiddle) {
  Boot();
  Tap(Key::P);
  RunFrames(2);
  ASSERT_EQ(Switch().GetBodyMode(), BodyMode::Mech);
  // Where the arms aim: the nearest thing that the view draws along its middle.
  const std::vector<DrawnSurface> drawn =
      FindSurfacesDrawnAt(*VPCameraAccess::GetMainCamera(), {0.5f, 0.5f});
  ASSERT_FALSE(drawn.empty());
  EXPECT_TRUE(drawn.front().renderer->GetTransform()->IsChildOf(
      Find("Chase camera/Aim dot")->GetTransform()));
}

TEST_F(FlatScreenTest, TheHelpBarKeepsOffTheWorldsPanels) {
  // A strip of a panel across the top of the view, and a wall of one that fills it.
  BootAlone(R"({"name": "Strip", "template": "@templates/ui/canvas", "position": [0, 2.1, 1],
                "components": {"UiRect": {"size": [800, 100]}}},
               {"name": "Wall", "template": "@templates/ui/canvas", "active": false,
                "position": [0, 1.6, 1], "components": {"UiRect": {"size": [1600, 1600]}}})");
  const Transform& bar = At("Flat body/Gaze/Body legend");
  const Ref<Text> text = Find<Text>("Flat body/Gaze/Body legend");
  RunFrames(2);
  EXPECT_LT(bar.GetLocalPosition().y, 0.0f) << "below the strip";
  EXPECT_TRUE(text->IsEnabled());
  Find("Wall")->SetActive(true);
  RunFrames(2);
  EXPECT_FALSE(text->IsEnabled());
  Find("Wall")->SetActive(false);
  Find("Strip")->SetActive(false);
  RunFrames(2);
  EXPECT_GT(bar.GetLocalPosition().y, 0.0f) << "back at the top";
  EXPECT_TRUE(text->IsEnabled());
}

// As a player found by hand in the spa: the task line of the sign above the way on stood behind
// the bar at the usual height of the view. The bar gives way to a sign's board near enough to be
// read, as to a panel, and not to one too far off for its letters to read.
TEST_F(FlatScreenTest, TheHelpBarGivesWayToASignNearEnoughToRead) {
  BootAlone(R"({"name": "Near sign", "template": "@templates/ui/place_sign",
                "position": [0, 0.9, 4]},
               {"name": "Far sign", "template": "@templates/ui/place_sign", "active": false,
                "position": [0, 31.5, 60]},
               {"name": "Low sign", "template": "@templates/ui/place_sign", "active": false,
                "position": [0, -3.2, 4]})");
  const Transform& bar = At("Flat body/Gaze/Body legend");
  const Ref<Text> text = Find<Text>("Flat body/Gaze/Body legend");
  RunFrames(2);
  EXPECT_LT(bar.GetLocalPosition().y, 0.0f) << "below the near sign's board";
  // With a sign behind the bottom too, the bar stays at the top, over a sign, and is not hidden.
  Find("Low sign")->SetActive(true);
  RunFrames(2);
  EXPECT_GT(bar.GetLocalPosition().y, 0.0f);
  EXPECT_TRUE(text->IsEnabled());
  Find("Low sign")->SetActive(false);
  Find("Near sign")->SetActive(false);
  Find("Far sign")->SetActive(true);
  RunFrames(2);
  EXPECT_GT(bar.GetLocalPosition().y, 0.0f) << "over a board too far off to read";
}

TEST_F(FlatScreenTest, TheHelpBarIsDrawnOverTheViewsStreaks) {
  // The larvae's glitch streaks the whole view, and a black-out covers it: the keys still read.
  Boot();
  const int streaks = Find<MeshRenderer>("Fish eye")->GetMaterial()->GetRenderQueue();
  for (const std::string_view bar : {"Flat body/Gaze/Body legend", "Mech legend"}) {
    SCOPED_TRACE(bar);
    EXPECT_GT(Find<Text>(bar)->GetMaterial()->GetRenderQueue(), streaks);
    EXPECT_GT(Find<MeshRenderer>(fmt::format("{}/Strip", bar))->GetMaterial()->GetRenderQueue(),
              streaks);
  }
}

TEST_F(FlatScreenTest, APanelNamesTheKeyOfItsAction) {
  // A teleport is a walk at a desk; an action without a key keeps the panel's own words.
  BootAlone(R"({"name": "Panel", "template": "@templates/ui/canvas", "active": false,
      "position": [0, 1.6, 2], "children": [
        {"name": "Speak", "template": "@templates/ui/label", "components": {
          "Text": {"text": "Press Speak to talk"},
          "FlatScreenKeyText": {"_text": ".", "_flatText": "Press {key} to talk"}}},
        {"name": "Teleport", "template": "@templates/ui/label", "components": {
          "Text": {"text": "Aim and release to teleport"},
          "FlatScreenKeyText": {"_text": ".", "_flatText": "Walk out with {move}"}}},
        {"name": "Laser", "template": "@templates/ui/label", "components": {
          "Text": {"text": "Pull to fire"},
          "FlatScreenKeyText": {"_text": ".", "_flatText": "Press {key} to fire", "_intent": "Lazer"}}},
        {"name": "Left tool", "template": "@templates/ui/label", "components": {
          "Text": {"text": "Pull the trigger"},
          "FlatScreenKeyText": {"_text": ".", "_flatText": "Hold {key}, {look} aims",
                                "_intent": "PrimaryToolAction", "_hand": "left"}}}]})");
  Find("Panel")->SetActive(true);
  EXPECT_EQ(Find<Text>("Panel/Speak")->GetText(), "Press O to talk");
  EXPECT_EQ(Find<Text>("Panel/Teleport")->GetText(), "Walk out with WASD");
  EXPECT_EQ(Find<Text>("Panel/Laser")->GetText(), "Pull to fire");
  EXPECT_EQ(Find<Text>("Panel/Left tool")->GetText(), "Hold Right click, Mouse aims");
}

TEST_F(FlatScreenTest, TheArmRingsAreTakenAimedByTheViewAndLetGo) {
  Boot();
  MechHandManager& hands = *Mech().handManager;
  const auto ring = [](std::string_view side) {
    return Find<VPObject>(fmt::format("{} arm lever/Grip", side));
  };
  for (std::string_view side : {"Left", "Right"}) {
    ring(side)->FindComponent<MindMechArmLever>()->ResetLeverPosition();
  }
  // Each ring goes to the hand on its side, whichever hand is free first.
  for (std::string_view side : {"Left", "Right"}) {
    Play(fmt::format("mouse aim \"{} arm lever/Grip\" from \"Flat body/Gaze\"\ntap key E", side));
    RunSeconds(1.0f);
    ASSERT_TRUE(ring(side)->isGrabbed) << side;
  }
  EXPECT_EQ(hands.GetLeverIndexInHand(VPInput::Hand::left), 0);
  EXPECT_EQ(hands.GetLeverIndexInHand(VPInput::Hand::right), 1);
  const std::string hints = Find<FlatScreenHelpBar>("Flat body/Gaze/Body legend")->ComposeHints();
  EXPECT_NE(hints.find("Right click bare hand (left)"), std::string::npos) << hints;
  EXPECT_NE(hints.find("WASD steer the tools     E let go"), std::string::npos) << hints;
  EXPECT_EQ(hints.find("walk"), std::string::npos) << hints;
  EXPECT_LT(Walk("Flat body"), 0.01f) << "the rings hold the body at the controls";

  // The arms point the way the view looks.
  const Transform& interior = *Mech().interiorRoot;
  const auto pointing = [&](VPInput::Hand arm) {
    return interior.InverseTransformDirection(hands.GetMechHandTransforms(arm)->GetForward());
  };
  Play("mouse aim Interior offset 1000 0 1000 from \"Flat body/Gaze\"");
  RunSeconds(1.0f);
  for (const VPInput::Hand arm : kBothHands) {
    EXPECT_GT(pointing(arm).x, 0.5f) << EnumName(arm);
  }
  Play("mouse aim Interior offset -1000 0 1000 from \"Flat body/Gaze\"");
  RunSeconds(1.0f);
  for (const VPInput::Hand arm : kBothHands) {
    EXPECT_LT(pointing(arm).x, -0.5f) << EnumName(arm);
  }

  // The left mouse button is the right tool's trigger there, and keeps hold; E lets both go.
  Tap(Key::MouseLeft);
  EXPECT_TRUE(ring("Right")->isGrabbed);
  Tap(Key::E);
  RunSeconds(1.0f);
  EXPECT_FALSE(ring("Left")->isGrabbed || ring("Right")->isGrabbed);
  EXPECT_FALSE(hands.IsEitherHandOnALever());
  EXPECT_TRUE(RightHand().IsAvailable());
  EXPECT_GT(Walk("Flat body"), 0.5f);
}

// As a player did by hand in the arms' lesson: the shop-vac stands off the view's right edge, and
// turned along the view it passed beside what the dot was on and swallowed a flamingo there, which
// the lesson waits for the player to blow out. Held by the rings, each arm's tool points from where
// it is at the thing that the dot is on out through the window, the claw's line too; and once the
// vacuum has swallowed what it must not, the bar names the key that turns it to blow.
TEST_F(FlatScreenTest, TheArmRingsTurnEachToolOntoWhatTheDotIsOnOutside) {
  Boot(R"({"name": "Target", "position": [0, 1.2, 5], "layer": "ExteriorFixed", "static": true,
           "components": {"MeshRenderer": {"mesh": "@builtin/box"}, "BoxCollider": {}}})");
  MechHandManager& hands = *Mech().handManager;
  hands.SetToolQuickForMechHand(Mech().clawManipulatorTool, VPInput::Hand::left);
  hands.SetToolQuickForMechHand(Mech().vacuumTool, VPInput::Hand::right);
  for (std::string_view side : {"Left", "Right"}) {
    Find<VPObject>(fmt::format("{} arm lever/Grip", side))
        ->FindComponent<MindMechArmLever>()
        ->ResetLeverPosition();
    Play(fmt::format("mouse aim \"{} arm lever/Grip\" from \"Flat body/Gaze\"\ntap key E", side));
    RunSeconds(1.0f);
  }
  ASSERT_TRUE(hands.IsEitherHandOnALever());
  const Vec3 target = At("Target").GetPosition();
  for (const Vec3 offset : {Vec3(0, 0, 0), Vec3(1.5f, 0, 0), Vec3(-1.5f, -0.8f, 0)}) {
    At("Target").SetPosition(target + offset);
    Play("mouse aim Target");
    RunSeconds(1.5f);
    // How far each tool's line passes from the middle of the target.
    const Vec3 seen = At("Target").GetPosition();
    for (std::string_view tool : {"Claw", "Shop-vac/Mouth"}) {
      const Transform& line = At(tool);
      const Vec3 toTarget = seen - line.GetPosition();
      EXPECT_LT((toTarget - Project(toTarget, line.GetForward())).Length(), 0.3f)
          << tool << " with the target moved by " << offset.x << ", " << offset.y;
    }
  }

  const auto bar = [] {
    return Find<FlatScreenHelpBar>("Flat body/Gaze/Body legend")->ComposeHints();
  };
  // Locked to suck, as the lesson keeps it, the switch is not offered; free, F turns it.
  Mech().vacuumTool->canBlowOut = false;
  RunFrames(2);
  EXPECT_EQ(bar().find("F switch"), std::string::npos) << bar();
  Mech().vacuumTool->canBlowOut = true;
  RunFrames(2);
  EXPECT_NE(bar().find("F switch to blow"), std::string::npos) << bar();
  Tap(Key::F);
  RunFrames(2);
  EXPECT_FALSE(Mech().vacuumTool->IsVaccumingIn());
  EXPECT_NE(bar().find("F switch to suck"), std::string::npos) << bar();
}

// As a player did by hand in the arms' lesson: with one ring held and the dot on the other the bar
// said "E let go", and E took that ring; with the dot on the ring held, E did nothing at all; and
// nothing said that the claw takes the crate outside until it had it. The bar names what E does
// there, and what the claw's button does with the thing that the claw is on.
TEST_F(FlatScreenTest, AtTheArmRingsTheBarSaysWhatEAndTheClawTake) {
  Boot(R"({"name": "Crate", "template": "@templates/objects/crate", "position": [1.5, 2, 9],
           "components": {"RigidBody": {"useGravity": false}}})");
  MechHandManager& hands = *Mech().handManager;
  hands.SetToolQuickForMechHand(Mech().clawManipulatorTool, VPInput::Hand::left);
  const auto ring = [](std::string_view side) {
    return Find<VPObject>(fmt::format("{} arm lever/Grip", side));
  };
  for (std::string_view side : {"Left", "Right"}) {
    ring(side)->FindComponent<MindMechArmLever>()->ResetLeverPosition();
  }
  const auto hintsAimedAt = [](std::string_view aim) {
    Play(fmt::format("mouse aim {} from \"Flat body/Gaze\"", aim));
    RunFrames(2);
    return Find<FlatScreenHelpBar>("Flat body/Gaze/Body legend")->ComposeHints();
  };
  // The right hand carries a mug, as a player came back to the controls with the lockdown's
  // mallet: E puts it down before that hand takes its ring.
  const Ref<VPObject> mug = TakeTheTableMug();
  hintsAimedAt("\"Left arm lever/Grip\"");
  Tap(Key::E);
  RunSeconds(1.0f);
  ASSERT_TRUE(ring("Left")->isGrabbed);
  std::string hints = hintsAimedAt("\"Right arm lever/Grip\"");
  EXPECT_NE(hints.find("E put down"), std::string::npos) << hints;
  Tap(Key::E);
  RunSeconds(0.5f);
  EXPECT_FALSE(mug->isGrabbed);
  EXPECT_TRUE(ring("Left")->isGrabbed);
  hints = hintsAimedAt("\"Right arm lever/Grip\"");
  EXPECT_NE(hints.find("E take"), std::string::npos) << hints;
  EXPECT_EQ(hints.find("let go"), std::string::npos) << hints;
  Tap(Key::E);
  RunSeconds(1.0f);
  ASSERT_TRUE(ring("Left")->isGrabbed && ring("Right")->isGrabbed);

  hints = hintsAimedAt("Crate");
  EXPECT_NE(hints.find("Right click take"), std::string::npos) << hints;
  Play("tap key MouseRight\nwait 1");
  ASSERT_TRUE(Mech().clawManipulatorTool->IsGrabbing());
  hints = hintsAimedAt("Crate");
  EXPECT_NE(hints.find("Right click let go"), std::string::npos) << hints;
  EXPECT_NE(hints.find("S/W reel in/out"), std::string::npos) << hints;

  // On a ring in its hand, the key lets go, as the bar says.
  hints = hintsAimedAt("\"Left arm lever/Grip\"");
  EXPECT_NE(hints.find("E let go"), std::string::npos) << hints;
  Tap(Key::E);
  RunSeconds(1.0f);
  EXPECT_FALSE(ring("Left")->isGrabbed || ring("Right")->isGrabbed);
  EXPECT_FALSE(hands.IsEitherHandOnALever());
}

// As a player did by hand in the arms' lesson: each "Ring" tag hung by a pulley, high over its
// ring, and the player clicked the pulley beside it, which the lesson locks; the dot showed it
// within reach, and neither a click nor E did anything, again and again. Each tag stands over its
// own ring where the ring waits to be taken, and a control that the story has locked is not shown
// within reach: a click there sends no hand, and the ring under the tag is taken.
TEST_F(FlatScreenTest, TheRingTagsNameTheRingsAndALockedPulleyIsNotOfferedToTheHand) {
  Boot();
  for (std::string_view side : {"Left", "Right"}) {
    Find<VPObject>(fmt::format("{} arm lever/Grip", side))
        ->FindComponent<MindMechArmLever>()
        ->ResetLeverPosition();
  }
  RunFrames(2);
  for (std::string_view side : {"Left", "Right"}) {
    const Vec3 tag = At(fmt::format("{} arm lever/Ring tag/Board", side)).GetPosition();
    const float toRing = Distance(tag, At(fmt::format("{} arm lever/Grip", side)).GetPosition());
    EXPECT_LT(toRing, 0.25f) << side;
    for (std::string_view other :
         {"Left pulley/Grip", "Right pulley/Grip", "Left arm lever/Grip", "Right arm lever/Grip"}) {
      if (other.starts_with(side) && other.ends_with("lever/Grip")) continue;
      EXPECT_GT(Distance(tag, At(other).GetPosition()), toRing) << side << " tag, " << other;
    }
  }

  Forbid(VPRestrictableAbility::MechTurnPulleys);
  RunFrames(2);
  const VP2DDataMindInteractor& pointer = *Find<VP2DDataMindInteractor>("Flat body");
  Play("mouse aim \"Right pulley/Grip\" from \"Flat body/Gaze\"");
  RunFrames(2);
  EXPECT_FALSE(pointer.IsOnAThingWithinReach()) << "a locked pulley";
  Tap(Key::E);
  RunFrames(3);
  EXPECT_TRUE(RightHand().IsAvailable()) << "no hand goes to it";
  RunSeconds(1.0f);
  Play("mouse aim \"Right arm lever/Grip\" from \"Flat body/Gaze\"");
  RunFrames(2);
  EXPECT_TRUE(pointer.IsOnAThingWithinReach()) << "the ring under the tag";
  Tap(Key::E);
  RunSeconds(1.0f);
  EXPECT_TRUE(Find<VPObject>("Right arm lever/Grip")->isGrabbed);
}

TEST_F(FlatScreenTest, ACockpitStationAnswersTheDesk) {
  BootAlone(R"({"name": "Station", "components": {"VP2DMechControlPosition": {
      "_jumpButton": "Jump/Cap", "_leftPulley": "Left", "_rightPulley": "Right", "_isActive": true}},
    "children": [
      {"name": "Jump", "template": "@templates/objects/button", "position": [0, 1, 2]},
      {"name": "Left", "template": "@templates/objects/crate", "position": [-1, 1, 2],
       "components": {"RigidBody": {"isKinematic": true}}},
      {"name": "Right", "template": "@templates/objects/crate", "position": [1, 1, 2],
       "components": {"RigidBody": {"isKinematic": true}}}]})");
  int jumps = 0;
  Find<ObjectButtonReal>("Jump/Cap")->OnButtonPress.Add(Player(), [&jumps] { ++jumps; });
  const auto heights = [] {
    return Vec2(At("Station/Left").GetLocalPosition().y, At("Station/Right").GetLocalPosition().y);
  };
  Input::Feed::SetKey(Key::MouseLeft, true);
  RunFrames(2);
  EXPECT_EQ(heights(), Vec2(1.0f, -0.1f));
  Input::Feed::SetKey(Key::MouseLeft, false);
  Input::Feed::SetKey(Key::MouseRight, true);
  RunFrames(2);
  EXPECT_EQ(heights(), Vec2(-0.1f, 1.0f));
  Input::Feed::SetKey(Key::MouseRight, false);
  RunFrames(2);
  EXPECT_EQ(heights(), Vec2(1.0f, 1.0f));
  Tap(Key::Space);
  EXPECT_EQ(jumps, 1);
  EXPECT_FALSE(Find<CharacterController>("Flat body")->IsEnabled());
}

TEST_F(FlatScreenTest, ThePilotableHeadsetIsSwitchedOnAndFlownFromTheDesk) {
  PilotableHeadset& headset = SeatInThePilotableHeadsetAndSwitchItOn();
  ASSERT_TRUE(headset.IsHeadsetOn());
  const std::string hints = Find<FlatScreenHelpBar>("Flat body/Gaze/Body legend")->ComposeHints();
  EXPECT_NE(hints.find("Mouse steer     W/S throttle, stays set     Shift boost     Left "
                       "click/Right click lasers"),
            std::string::npos)
      << hints;

  // The walk's keys push the throttle on and pull it back, and it stays where they leave it. The
  // headset keeps still on its dock until it leaves it, wherever the view looks.
  const Transform& body = *headset.GetTransform();
  const auto flying = [&body] { return -body.GetForward(); };
  const Vec3 docked = flying();
  RunSeconds(1.0f);
  EXPECT_LT(Angle(flying(), docked), 0.1f);
  const auto aimAt = [&body](Vec3 aside) {
    const Vec3 beacon = body.GetPosition() + body.TransformDirection(aside);
    At("Beacon").SetPosition(beacon);
    Play("mouse aim Beacon from \"Flat body/Gaze\"");
    return beacon;
  };
  aimAt({0, 5, -100});
  const AnalogMechThrottle& lever = *headset.Throttle();
  Hold(Key::W, 36);
  RunSeconds(0.5f);
  EXPECT_NEAR(lever.ForwardControlInterp, 0.5f, 0.05f);
  Hold(Key::S, 29);
  RunSeconds(0.5f);
  EXPECT_NEAR(lever.ForwardControlInterp, 0.1f, 0.05f);
  EXPECT_TRUE(headset.InFlight());

  // It turns after the view, up or down and to either side, and the view holds its line meanwhile.
  for (const Vec3 aside : {Vec3(-30, 20, -100), Vec3(30, -20, -100)}) {
    const Vec3 beacon = aimAt(aside);
    const Vec3 line = (beacon - At("Flat body/Gaze").GetPosition()).Normalized();
    EXPECT_GT(Angle(flying(), line), 15.0f);
    RunSeconds(6.0f);
    EXPECT_LT(Angle(At("Flat body/Gaze").GetForward(), line), 3.0f);
    // Within the yoke's dead zone.
    EXPECT_LT(Angle(flying(), line), 6.0f) << aside.x;
  }

  // The mouse buttons fire the right laser and the left.
  int shots = 0;
  headset.GetLazer()->OnLaserFire.Add(Player(), [&shots] { ++shots; });
  Tap(Key::MouseLeft);
  RunSeconds(0.5f);
  Tap(Key::MouseRight);
  RunSeconds(0.5f);
  EXPECT_EQ(shots, 2);
  EXPECT_TRUE(headset.IsHeadsetOn());

  // Shift boosts with the lever at its end. Off, the headset leaves the yoke alone.
  Hold(Key::W, 72);
  Input::Feed::SetKey(Key::LeftShift, true);
  RunFrames(3);
  EXPECT_TRUE(lever.IsBoosting);
  Input::Feed::SetKey(Key::LeftShift, false);
  RunFrames(3);
  EXPECT_FALSE(lever.IsBoosting);
  headset.TurnOff();
  RunFrames(2);
  EXPECT_FALSE(headset.IsHeadsetOn());
  EXPECT_FALSE(headset.Yole()->IsSteeredFromDesk());
}

// A headset set down elsewhere in flight, as a new scene or a checkpoint does, flies on along the
// heading it was set down with: the view, which steers it, turns with it, as a seated player's head
// does, instead of turning the craft back onto the line it flew before.
TEST_F(FlatScreenTest, SeatedAClickOnTheCabinSwitchsArmLowersTheFlap) {
  // A seated player clicked the switch's arm beside its grip three times, and nothing took it.
  Boot();
  PilotableHeadset& headset = *VPPlayerGlobals::I->pilotableHeadset;
  headset.Init();
  headset.AddPlayer();
  RunFrames(2);
  Play("mouse aim \"Cabin switch/Blade/Arm\" from \"Flat body/Gaze\"");
  Tap(Key::MouseLeft);
  RunSeconds(6.0f);
  EXPECT_TRUE(headset.GetFlapController()->IsFullyDown());
}

// As a person saw it by hand: seated, a click on the cabin's switch, and while the flap went down
// the view was a white wall, which hid the flap's going and whatever was clicked next. While the
// flap moves, the comfort screen's lines leave the view open.
TEST_F(FlatScreenTest, SeatedTheMotionScreenLeavesTheViewOpenWhileTheFlapMoves) {
  Boot();
  PilotableHeadset& headset = *VPPlayerGlobals::I->pilotableHeadset;
  headset.Init();
  headset.AddPlayer();
  RunFrames(2);
  Play("mouse aim \"Cabin switch/Blade/Grip\" from \"Flat body/Gaze\"\ntap key E");
  RunSeconds(1.0f);
  ASSERT_TRUE(headset.GetFlapController()->IsInTransition());
  const Ref<SceneObject> screen = Find("Pilotable headset/Motion screen");
  ASSERT_TRUE(screen->IsActiveInHierarchy());
  // Whether the line from the eye crosses one of the screen's quads, in the quad's own plane.
  const Transform& eye = At("Flat body/Gaze");
  const auto crosses = [&eye](const Transform& quad, Vec3 along) {
    const Vec3 from = quad.InverseTransformPoint(eye.GetPosition());
    const Vec3 to = quad.InverseTransformPoint(eye.GetPosition() + along);
    if ((from.z > 0.0f) == (to.z > 0.0f)) return false;
    const Vec3 at = Lerp(from, to, from.z / (from.z - to.z));
    return Math::Abs(at.x) <= 0.5f && Math::Abs(at.y) <= 0.5f;
  };
  int crossed = 0;
  int lines = 0;
  for (int x = -25; x <= 25; x += 5) {
    for (int y = -15; y <= 15; y += 5) {
      const Vec3 along =
          eye.GetRotation() * (Quat::Euler(static_cast<float>(y), static_cast<float>(x), 0.0f) *
                               Vec3::Forward() * 3.0f);
      ++lines;
      for (const Ref<Renderer>& part : screen->FindAllInChildren<Renderer>()) {
        if (crosses(*part->GetTransform(), along)) {
          ++crossed;
          break;
        }
      }
    }
  }
  // A line of the cage here and there, and the rest of the view open.
  EXPECT_LT(crossed, lines / 10) << crossed << " of " << lines;
}

// As a person flew it by hand: on the dock the dot was on the target, off to the side of the
// headset's nose; the throttle on, it left the dock along its nose, turning toward the dot no
// faster than the yoke lets it, and flew into a wall beside the target while the dot stayed on the
// target. Leaving the dock, the view turns onto the course it sets out on, and the mouse steers
// from there.
TEST_F(FlatScreenTest, OffItsDockTheHeadsetsViewLooksAlongItsCourse) {
  PilotableHeadset& headset = SeatInThePilotableHeadsetAndSwitchItOn();
  ASSERT_FALSE(headset.InFlight());
  const Transform& body = *headset.GetTransform();
  At("Beacon").SetPosition(body.GetPosition() + body.TransformDirection({-60, -10, -100}));
  Play("mouse aim Beacon from \"Flat body/Gaze\"");
  const Transform& eye = At("Flat body/Gaze");
  ASSERT_GT(Angle(eye.GetForward(), -body.GetForward()), 25.0f);
  Hold(Key::W, 20);
  for (int step = 0; step < 100 && !headset.InFlight(); ++step) RunFrames(1);
  ASSERT_TRUE(headset.InFlight());
  RunFrames(2);
  EXPECT_LT(Angle(eye.GetForward(), -body.GetForward()), 3.0f);
  // Left alone, it holds that course, and the view with it.
  RunSeconds(2.0f);
  EXPECT_LT(Angle(eye.GetForward(), -body.GetForward()), 3.0f);
  EXPECT_LT(Angle(headset.CurrentVelocity().Normalized(), -body.GetForward()), 3.0f);
}

// As a person flew it by hand: the headset hit a wall, the screen went black and then white, and
// the player stood in the hangar again with nothing to say why. The bar says that it crashed and
// what to do now, for a while; the reset of a docked headset, as when the flap comes up, says
// nothing of a crash.
TEST_F(FlatScreenTest, TheHelpBarSaysThatTheFlyingHeadsetCrashed) {
  PilotableHeadset& headset = SeatInThePilotableHeadsetAndSwitchItOn();
  const FlatScreenHelpBar& bar = *Find<FlatScreenHelpBar>("Flat body/Gaze/Body legend");
  constexpr std::string_view kCrashed = "The headset crashed";
  Hold(Key::W, 20);
  for (int step = 0; step < 200 && !headset.InFlight(); ++step) RunFrames(1);
  ASSERT_TRUE(headset.InFlight());
  EXPECT_EQ(bar.ComposeHints().find(kCrashed), std::string::npos) << bar.ComposeHints();
  PilotableHeadsetManager::ResetHeadset();
  ASSERT_TRUE(RunUntil([] { return !PilotableHeadsetManager::IsResetting(); }, 15.0f));
  RunSeconds(1.0f);
  ASSERT_FALSE(headset.PlayerInside());
  EXPECT_NE(bar.ComposeHints().find("The headset crashed and is rebuilt in the hangar: hold a "
                                    "click on a goo pool to fly again"),
            std::string::npos)
      << bar.ComposeHints();
  RunSeconds(12.0f);
  EXPECT_EQ(bar.ComposeHints().find(kCrashed), std::string::npos) << bar.ComposeHints();

  headset.AddPlayer();
  RunFrames(2);
  PilotableHeadsetManager::DoFullReset(false);
  RunSeconds(1.0f);
  ASSERT_FALSE(headset.PlayerInside());
  EXPECT_EQ(bar.ComposeHints().find(kCrashed), std::string::npos) << bar.ComposeHints();
}

TEST_F(FlatScreenTest, APilotableHeadsetSetDownElsewhereInFlightKeepsItsNewHeading) {
  PilotableHeadset& headset = SeatInThePilotableHeadsetAndSwitchItOn();
  ASSERT_TRUE(headset.IsHeadsetOn());
  Hold(Key::W, 20);
  RunSeconds(1.0f);
  ASSERT_TRUE(headset.InFlight());
  Transform& body = *headset.GetTransform();
  At("Beacon").SetPosition(body.GetPosition() + body.TransformDirection({40, 20, -100}));
  Play("mouse aim Beacon from \"Flat body/Gaze\"");
  RunFrames(2);

  const Quat heading = Quat::AngleAxis(90.0f, Vec3::Up());
  headset.TeleportToPos(body.GetPosition() + Vec3(0, 0, 500), heading, true);
  Hold(Key::W, 20);
  RunSeconds(3.0f);
  const Vec3 nose = heading * Vec3::Back();
  EXPECT_LT(Angle(-body.GetForward(), nose), 3.0f);
  EXPECT_LT(Angle(At("Flat body/Gaze").GetForward(), headset.Yole()->GetNeutralForward()), 3.0f);
  EXPECT_TRUE(headset.Yole()->IsSteeredFromDesk());
}

// As a person flew it by hand: turned after the view, the headset banked with the turn, up to 90
// degrees, and did not level out, so that each next mouse move steered in a tilted picture. Steered
// from the desk, it turns about the upright and stays level, however far it turns while looking
// down, and its view with it.
TEST_F(FlatScreenTest, AtADeskTheFlyingHeadsetTurnsLevel) {
  PilotableHeadset& headset = SeatInThePilotableHeadsetAndSwitchItOn();
  Hold(Key::W, 20);
  RunSeconds(1.0f);
  ASSERT_TRUE(headset.InFlight());
  Transform& body = *headset.GetTransform();
  const auto bank = [&body] {
    const Vec3 across = body.GetRight();
    return Math::Asin(Math::Clamp(Dot(across, Vec3::Up()), -1.0f, 1.0f)) * Math::kRadToDeg;
  };
  for (const Vec3 aside : {Vec3(-100, -40, -60), Vec3(100, -40, 20), Vec3(-60, 30, -100)}) {
    At("Beacon").SetPosition(body.GetPosition() + aside);
    Play("mouse aim Beacon from \"Flat body/Gaze\"");
    float worst = 0.0f;
    for (int second = 0; second < 8; ++second) {
      RunSeconds(1.0f);
      worst = Math::Max(worst, Math::Abs(bank()));
    }
    EXPECT_LT(worst, 3.0f) << aside.x;
  }
}

// At a desk the eye sits above the sonar's bracket, which lies below the middle of the view: the
// bracket is the middle of the view, and a roommate near and slow ahead is scanned aboard once the
// view looks at her, and not while it looks away.
TEST_F(FlatScreenTest, AtADeskTheSonarScansTheRoommateThatTheViewLooksAt) {
  PilotableHeadset& headset = SeatInThePilotableHeadsetAndSwitchItOn(R"(, {"name": "Roomie",
    "template": "@templates/dialogue/speaker", "components": {
      "VPNpc": {"identity": "Zodida", "registerIdentOnAwake": false},
      "SonarScannable": {"isRoomie": true, "passengerName": "Zodida", "npc": ".",
        "targetName": "Zodida", "beaconRoot": "Marker", "nameText": "Marker:Text"}},
    "children": [{"name": "Marker", "template": "@templates/ui/label"}]})");
  const Ref<SceneObject> roomie = Find("Roomie");
  // Ahead of the nose, on its line, near enough for a strict centre test.
  const Transform& body = *headset.GetTransform();
  const float reach = headset.SonarScanner()->GetMinDistanceToScanRoomie();
  const Vec3 ahead = body.GetPosition() - body.GetForward() * 0.9f * reach;
  roomie->GetTransform()->SetPosition(ahead);
  roomie->FindComponent<SonarScannable>()->Register();
  SonarScanner& scanner = *headset.SonarScanner();
  // Reckoned from the eye, the bracket lies below the middle of the view.
  const Vec3 bracket =
      Find("Pilotable headset/Sonar scanner/Emitter")->GetTransform()->GetPosition();
  const Vec3 eye = VPCameraAccess::Get().GetPosition();
  ASSERT_LT(Dot((bracket - eye).Normalized(), (ahead - bracket).Normalized()), 0.99f);

  At("Beacon").SetPosition(eye + body.TransformDirection({80, 0, -60}));
  Play("mouse aim Beacon from \"Flat body/Gaze\"");
  // The first update measures how far she is.
  for (int update = 0; update < 2; ++update) scanner.SonarUpdate(false);
  EXPECT_EQ(scanner.RoomieScanTargetName(), "Zodida");
  EXPECT_FALSE(scanner.PassingCenter());
  EXPECT_FALSE(scanner.IsScanningRoomie());

  Play("mouse aim Roomie from \"Flat body/Gaze\"");
  scanner.SonarUpdate(false);
  EXPECT_TRUE(scanner.IsScanningRoomie());
}

// As a person found by hand: seated in the pilotable headset the eye stood where a standing body's
// does, high over the cabin, so that the switch and the key lay far down at its feet, the view was
// let tilt down to 85 degrees to reach them, and there a sideways move spun the picture about the
// dot. Seated, the eye sits at a seated person's height, the view tilts as far as on foot, and a
// sideways move turns it about the upright with the cabin level in it; the eye stands up again
// when the body gets out.
TEST_F(FlatScreenTest, SeatedInThePilotableHeadsetTheEyeSitsLowAndTheViewTurnsAsOnFoot) {
  Boot();
  const auto lookDown = [] {
    for (int frame = 0; frame < 30; ++frame) {
      Input::Feed::MoveMouse({0.0f, -200.0f});
      RunFrames();
    }
    return At("Flat body/Gaze").GetLocalEuler().x;
  };
  const float standing = At("Flat body/Gaze").GetLocalPosition().y;
  EXPECT_NEAR(lookDown(), 70.0f, 0.5f) << "on foot";
  PilotableHeadset& headset = *VPPlayerGlobals::I->pilotableHeadset;
  headset.Init();
  headset.AddPlayer();
  RunFrames(2);
  const Transform& seat = *headset.SubtitlesRoot();
  const float eyeOverSeat =
      Dot(At("Flat body/Gaze").GetPosition() - seat.GetPosition(), seat.GetUp());
  EXPECT_GT(eyeOverSeat, 0.4f);
  EXPECT_LT(eyeOverSeat, 0.8f);
  // The camera that draws the view and the hands come down with the eye.
  EXPECT_NEAR(At("Flat body/Flat view/Height offset/Camera").GetLocalPosition().y,
              At("Flat body/Gaze").GetLocalPosition().y, 0.001f);
  EXPECT_NEAR(At("Flat body/Pointer hands").GetLocalPosition().y,
              At("Flat body/Gaze").GetLocalPosition().y, 0.001f);
  // The first view looks ahead, a little down.
  EXPECT_LT(At("Flat body/Gaze").GetLocalEuler().x, 25.0f);
  EXPECT_NEAR(lookDown(), 70.0f, 0.5f) << "seated";
  // Looking down, a sideways move keeps the cabin's upright upright in the view.
  for (int frame = 0; frame < 10; ++frame) {
    Input::Feed::MoveMouse({100.0f, 0.0f});
    RunFrames();
  }
  const Vec3 upright = VPStaticInterior::GetSpaceTransform(VPSpaces::MechInterior)
                           ->TransformDirection(seat.GetUp())
                           .Normalized();
  EXPECT_LT(Math::Abs(Dot(VPCameraAccess::Get().GetMainCameraTransform()->GetRight(), upright)),
            0.01f);
  headset.ResetHeadsetAndPlayer(true);
  RunFrames(2);
  EXPECT_NEAR(At("Flat body/Gaze").GetLocalPosition().y, standing, 0.001f) << "out of the seat";
}

// As a person sat down by hand: the body came to the pools turned away from the cabin's front, and
// seated it looked out of the cabin's back; looking down as far as the view goes it found the
// cabin's switch and key behind it, beyond the lowest pitch. Sat down, the view faces the cabin's
// front and looks down toward them, both on the screen, whichever way the body came in.
TEST_F(FlatScreenTest, SatDownInThePilotableHeadsetTheViewFacesTheCabinsSwitchAndKey) {
  Boot();
  PilotableHeadset& headset = *VPPlayerGlobals::I->pilotableHeadset;
  for (const float turn : {180.0f, 90.0f}) {
    headset.Init();
    const Vec3 back = -headset.SubtitlesRoot()->GetForward();
    At("Flat body")
        .SetRotation(Quat::AngleAxis(turn, Vec3::Up()) *
                     Quat::LookRotation(-back.WithY(0.0f), Vec3::Up()));
    RunFrames(2);
    headset.AddPlayer();
    RunFrames(2);
    const Camera& camera = *Camera::GetMain();
    const Ref<Transform> space = VPStaticInterior::GetSpaceTransform(VPSpaces::MechInterior);
    for (const char* part : {"Cabin switch/Blade/Grip", "Pilotable headset/Key"}) {
      const Vec3 seen = camera.WorldToViewport(space->TransformPoint(At(part).GetPosition()));
      EXPECT_GT(seen.z, 0.0f) << part << " before the view, turned " << turn;
      EXPECT_TRUE(seen.x > 0.1f && seen.x < 0.9f && seen.y > 0.1f && seen.y < 0.9f)
          << part << " on the screen, turned " << turn << ": " << seen.x << " " << seen.y;
    }
    headset.ResetHeadsetAndPlayer(true);
    RunFrames(2);
  }
}

// Seated in the pilotable headset, whose camera looks from the world while the watch is drawn in
// the interior's space, M opens the wrist menu in the middle of the view, and it stays open while
// the player looks at it, as it does on foot, where it opened out of sight and closed again.
TEST_F(FlatScreenTest, InThePilotableHeadsetsSeatTheWristMenuOpensInTheMiddleOfTheView) {
  Boot();
  // Where the interior's coordinates are not the world's.
  Switch().TeleportMechAndBody(Vec3(30.0f, 0.0f, 40.0f), Quat::Euler(0.0f, 90.0f, 0.0f),
                               SpawnConfig::DataBodyInMech);
  RunFrames(3);
  PilotableHeadset& headset = *VPPlayerGlobals::I->pilotableHeadset;
  headset.Init();
  headset.AddPlayer();
  RunFrames(2);
  const VennsMenu& menu = *NotificationSystem::instance->FindComponent<VennsMenu>();
  Tap(Key::M);
  ASSERT_TRUE(RunUntil([&] { return menu.isMenuOpen; }, 1.0f));
  RunSeconds(0.5f);
  const Ref<Transform> space = VPStaticInterior::GetSpaceTransform(VPSpaces::MechInterior);
  const Vec3 seen =
      Camera::GetMain()->WorldToViewport(space->TransformPoint(menu.menuTransform->GetPosition()));
  EXPECT_GT(seen.z, 0.0f) << "before the camera";
  EXPECT_NEAR(seen.x, 0.5f, 0.05f);
  EXPECT_NEAR(seen.y, 0.5f, 0.05f);
  RunSeconds(5.0f);
  EXPECT_TRUE(menu.isMenuOpen) << "looked at, it stays";
}

// In flight the pilotable headset has left the interior's space for the world's, and the wrist
// menu opens in the middle of the view there too, as large as on foot, where it opened where the
// view would be if the cabin still stood in the hangar, out of sight, and the task that says where
// to fly never showed.
TEST_F(FlatScreenTest, FlyingThePilotableHeadsetTheWristMenuOpensInTheMiddleOfTheView) {
  PilotableHeadset& headset = SeatInThePilotableHeadsetAndSwitchItOn();
  const Transform& body = *headset.GetTransform();
  At("Beacon").SetPosition(body.GetPosition() + body.TransformDirection({0, 10, -100}));
  Play("mouse aim Beacon from \"Flat body/Gaze\"");
  Hold(Key::W, 36);
  RunSeconds(3.0f);
  ASSERT_TRUE(headset.InFlight());
  const VennsMenu& menu = *NotificationSystem::instance->FindComponent<VennsMenu>();
  Tap(Key::M);
  ASSERT_TRUE(RunUntil([&] { return menu.isMenuOpen; }, 1.0f));
  for (int look = 0; look < 3; ++look) {
    RunSeconds(1.0f);
    const Ref<Renderer> face = Find<Renderer>("Wrist menu/Facing/Menu face/Menu backing");
    const Ref<Transform> space =
        VPStaticInterior::GetSpaceTransform(VPStaticInterior::GetRendererSpace(face));
    const Vec3 drawn = space ? space->TransformPoint(face->GetTransform()->GetPosition())
                             : face->GetTransform()->GetPosition();
    const Vec3 seen = Camera::GetMain()->WorldToViewport(drawn);
    EXPECT_GT(seen.z, 0.0f) << "before the camera";
    EXPECT_NEAR(seen.x, 0.5f, 0.05f) << look;
    EXPECT_NEAR(seen.y, 0.5f, 0.05f) << look;
    const Transform& backing = *face->GetTransform();
    const Vec3 edge = space ? space->TransformPoint(backing.TransformPoint({0.5f, 0, 0}))
                            : backing.TransformPoint({0.5f, 0, 0});
    // As large as on foot: a quarter of the view across, where it was drawn a tenth as large.
    EXPECT_GT(Camera::GetMain()->WorldToViewport(edge).x - seen.x, 0.1f) << look;
  }
  EXPECT_TRUE(menu.isMenuOpen);
}

// Getting up from the headset's seat hands the walk back to the data body; at a desk the body keeps
// its own walk, on the floor of the hangar, and walks out of it.
TEST_F(FlatScreenTest, GettingUpFromThePilotableHeadsetLeavesTheDeskBodyOnItsOwnWalk) {
  Boot();
  PilotableHeadset& headset = *VPPlayerGlobals::I->pilotableHeadset;
  headset.Init();
  headset.AddPlayer();
  RunFrames(2);
  headset.ResetHeadsetAndPlayer(true);
  RunSeconds(1.0f);
  const DataBodyLocomotion& headsetWalk = *VPGlobals::GetPlayer()->dataLocomotion;
  EXPECT_FALSE(headsetWalk.IsEnabled());
  EXPECT_FALSE(Find<CapsuleCollider>("Flat body")->IsEnabled());
  EXPECT_NEAR(At("Flat body").GetPosition().y, At("Hangar return point").GetPosition().y, 0.05f);
  // Out through the doorway, past its lintel.
  Play("mouse aim \"Hangar doorway\" from \"Flat body/Gaze\"");
  Hold(Key::W, 216);
  RunFrames();
  EXPECT_LT(At("Flat body").GetPosition().x, At("Hangar doorway").GetPosition().x - 0.5f);
}

TEST_F(FlatScreenTest, ASpawnIntoThePilotableHeadsetSeatsTheDeskPlayerThereSwitchedOn) {
  Boot(R"({"name": "Gate", "position": [10, 30, -50], "rotation": [0, 90, 0]})");
  PilotableHeadset& headset = *VPPlayerGlobals::I->pilotableHeadset;
  const Vec3 mech = Mech().motionRoot->GetPosition();
  Tap(Key::P);
  const Transform& gate = At("Gate");
  Mech().transitioner->TeleportMechAndBody(gate.GetPosition(), gate.GetRotation(),
                                           VPSpawnPoint::SpawnConfig::PilotableHeadset);
  RunFrames(2);
  EXPECT_EQ(VPGlobals::GetBodyMode(), BodyMode::Data);
  EXPECT_TRUE(headset.IsPlayerInside());
  EXPECT_TRUE(headset.IsHeadsetOn());
  EXPECT_TRUE(headset.IgnitionKey()->IsOn());
  EXPECT_TRUE(IsNear(headset.GetTransform()->GetPosition(), gate.GetPosition(), 0.5f));
  EXPECT_TRUE(IsNear(Mech().motionRoot->GetPosition().WithY(0.0f), mech.WithY(0.0f), 0.01f))
      << "the mech stays";
  EXPECT_LT(Distance(At("Flat body").GetPosition(), headset.GetTransform()->GetPosition()), 1.0f);
  EXPECT_EQ(MainCameraName(), "Camera");
  EXPECT_NE(VP2DDataBodyController::GetPilotedHeadset(), nullptr);
}

TEST_F(FlatScreenTest, TheHelpBarSaysHowTheGloveCharges) {
  // A recorder asks for the glove charged and plugged in, and a player who pushed the mouse up and
  // down saw nothing change: the bar names the push that charges it, and says once it is charged.
  Boot(kFloatingCrate);
  Play("tap key P\ntap key R\nwait 1.5");
  const PlugGun& gun = *Mech().boxingGloveTool;
  ASSERT_TRUE(gun.isEquipped);
  const Ref<FlatScreenHelpBar> bar = Find<FlatScreenHelpBar>("Chase camera/Mech legend");
  EXPECT_EQ(bar->ComposeHints().find("charge"), std::string::npos) << "without the ability";
  VPGameData::ABILITIES->SetAbility(VPGameData::AbilitiesSaveData::Ability::ElectroPulseGlove,
                                    true);
  EXPECT_NE(
      bar->ComposeHints().find("Left click plug gun (right)     Mouse up charge the plug gun"),
      std::string::npos)
      << bar->ComposeHints();
  Play("mouse by 0 1500 over 2");
  ASSERT_TRUE(gun.IsElectroPulseCharged());
  EXPECT_NE(bar->ComposeHints().find("Left click plug gun, charged (right)"), std::string::npos)
      << bar->ComposeHints();
  EXPECT_EQ(bar->ComposeHints().find("charge the"), std::string::npos) << bar->ComposeHints();
}

TEST_F(FlatScreenTest, TheMousePushedUpInStrokesChargesTheGloveAtAFewFramesASecond) {
  // At three frames a second a person pushes the mouse up in strokes of 240 pixels, lifting it for
  // as long again between them, and the charge that each stroke gave drained away in the pause.
  Boot(kFloatingCrate);
  Play("tap key P\ntap key R\nwait 1.5");
  const PlugGun& gun = *Mech().boxingGloveTool;
  ASSERT_TRUE(gun.isEquipped);
  VPGameData::ABILITIES->SetAbility(VPGameData::AbilitiesSaveData::Ability::ElectroPulseGlove,
                                    true);
  constexpr float kFrame = 1.0f / 3.0f;
  for (int frame = 0; frame < 2; ++frame) {
    Input::Feed::MoveMouse({0.0f, 120.0f});
    Frame::Run(kFrame);
  }
  for (int frame = 0; frame < 30; ++frame) Frame::Run(kFrame);
  EXPECT_FALSE(gun.IsElectroPulseCharged()) << "one stroke alone does not charge it";

  int charged = -1;
  for (int frame = 0; frame < 80 && charged < 0; ++frame) {
    if (frame % 4 < 2) Input::Feed::MoveMouse({0.0f, 120.0f});
    Frame::Run(kFrame);
    if (gun.IsElectroPulseCharged()) charged = frame + 1;
  }
  // The charge takes as many frames as the mouse held up all the way would.
  EXPECT_GT(charged, 0) << "twenty strokes charge it";
  EXPECT_LE(charged, 40);
}

TEST_F(FlatScreenTest, TheTipKeysTwistAPluggedGloveUntilItsOutletGives) {
  BootAlone(R"({"name": "Socket", "template": "@templates/tools/outlet", "position": [0, 2, 6]})");
  PunchOutlet& outlet = *Find<PunchOutlet>("Socket");
  int twists = 0;
  int rejections = 0;
  outlet.OnPlugTwist.Add(outlet, [&twists] { ++twists; });
  outlet.OnPlugRejected.Add(outlet, [&rejections] { ++rejections; });
  const PlugGun& gun = *Mech().boxingGloveTool;
  Tap(Key::P);
  for (int i = 0; i < 4 && !gun.isEquipped; ++i) Play("tap key R\nwait 1.5");
  ASSERT_TRUE(gun.isEquipped);
  const Ref<FlatScreenHelpBar> bar = Find<FlatScreenHelpBar>("Chase camera/Mech legend");
  EXPECT_EQ(bar->ComposeHints().find("twist"), std::string::npos);
  for (const bool locked : {false, true}) {
    outlet.SetLocked(locked);
    Play(
        "mouse aim Socket\nwait 0.5\ntap key MouseLeft\n"
        "until Socket PunchOutlet.plugAttached == true within 2\nwait 0.1");
    EXPECT_NE(bar->ComposeHints().find("C/V twist"), std::string::npos) << bar->ComposeHints();
    Hold(Key::V, 20);
    RunSeconds(0.5f);
    EXPECT_TRUE(outlet.plugAttached) << "a short twist turns back when the key is let go";
    Input::Feed::SetKey(Key::V, true);
    const float pressed = Time::Now();
    ASSERT_TRUE(RunUntil([&outlet] { return !outlet.plugAttached; }, 2.0f));
    EXPECT_NEAR(Time::Now() - pressed, 0.47f, 0.05f) << "turned as far as it goes, and held there";
    Input::Feed::SetKey(Key::V, false);
    EXPECT_EQ(twists, 1);
    EXPECT_EQ(rejections, locked ? 1 : 0);
    RunSeconds(1.0f);
    EXPECT_EQ(gun.GetPlugState(), PlugGun::PlugState::Resting);
  }
}

TEST_F(FlatScreenTest, TheHelpBarOffersNoTwistWhereTheOutletRefusesEveryTwist) {
  // A recorder's outlet takes only a charged glove and refuses every twist: a player who twisted
  // it as the bar said pulled the glove out and ended the memory.
  BootAlone(R"({"name": "Socket", "template": "@templates/tools/outlet", "position": [0, 2, 6],
                "components": {"PunchOutlet": {"needsTazer": true}}})");
  VPGameData::ABILITIES->SetAbility(VPGameData::AbilitiesSaveData::Ability::ElectroPulseGlove,
                                    true);
  const PunchOutlet& outlet = *Find<PunchOutlet>("Socket");
  const PlugGun& gun = *Mech().boxingGloveTool;
  Tap(Key::P);
  for (int i = 0; i < 4 && !gun.isEquipped; ++i) Play("tap key R\nwait 1.5");
  ASSERT_TRUE(gun.isEquipped);
  Play("mouse by 0 1500 over 2");
  ASSERT_TRUE(gun.IsElectroPulseCharged());
  Play(
      "mouse aim Socket\nwait 0.5\ntap key MouseLeft\n"
      "until Socket PunchOutlet.plugAttached == true within 2\nwait 0.1");
  ASSERT_TRUE(outlet.plugAttached);
  const Ref<FlatScreenHelpBar> bar = Find<FlatScreenHelpBar>("Chase camera/Mech legend");
  EXPECT_EQ(bar->ComposeHints().find("twist"), std::string::npos) << bar->ComposeHints();
  EXPECT_NE(FlatScreenHelpBar::JudgeKey(Key::V), std::nullopt);
}

TEST_F(FlatScreenTest, ATwistBegunAsTheGloveGlidesIntoItsOutletIsNamedAndCounts) {
  // As a player does who holds the twist the moment the glove stops flying, before it is home.
  BootAlone(R"({"name": "Socket", "template": "@templates/tools/outlet", "position": [0, 2, 6]})");
  PunchOutlet& outlet = *Find<PunchOutlet>("Socket");
  int twists = 0;
  outlet.OnPlugTwist.Add(outlet, [&twists] { ++twists; });
  const PlugGun& gun = *Mech().boxingGloveTool;
  Tap(Key::P);
  for (int i = 0; i < 4 && !gun.isEquipped; ++i) Play("tap key R\nwait 1.5");
  ASSERT_TRUE(gun.isEquipped);
  const Ref<FlatScreenHelpBar> bar = Find<FlatScreenHelpBar>("Chase camera/Mech legend");
  Play("mouse aim Socket\nwait 0.5\ntap key MouseLeft");
  ASSERT_TRUE(
      RunUntil([&gun] { return gun.GetPlugState() == PlugGun::PlugState::LockingToOutlet; }, 2.0f));
  EXPECT_NE(bar->ComposeHints().find("C/V twist"), std::string::npos) << bar->ComposeHints();
  EXPECT_EQ(FlatScreenHelpBar::JudgeKey(Key::V), std::nullopt);
  Input::Feed::SetKey(Key::V, true);
  EXPECT_TRUE(RunUntil([&twists] { return twists > 0; }, 3.0f)) << "turned once home";
  Input::Feed::SetKey(Key::V, false);
  EXPECT_EQ(twists, 1);
}

TEST_F(FlatScreenTest, WithAPuppetsMouthHeldWideTheMouseWavesItUntilItSings) {
  const PuppetTool& puppet = PossessWithThePuppet();
  const Transform& view = *VPCameraAccess::GetMainCamera()->GetTransform();
  const Ref<FlatScreenHelpBar> bar = Find<FlatScreenHelpBar>("Chase camera/Mech legend");
  const std::string_view strokes = "mouse by 150 0 over 0.25\nmouse by -150 0 over 0.25";
  float heading = view.GetEuler().y;
  Play("mouse by 150 0 over 0.25");
  EXPECT_GT(Math::Abs(Math::DeltaAngle(heading, view.GetEuler().y)), 1.0f) << "the mouse looks";
  EXPECT_FALSE(puppet.IsSinging());

  Input::Feed::SetKey(Key::MouseLeft, true);
  RunFrames(2);
  EXPECT_NE(bar->ComposeHints().find("Mouse wave"), std::string::npos) << bar->ComposeHints();
  heading = view.GetEuler().y;
  for (int i = 0; i < 3; ++i) Play(strokes);
  EXPECT_TRUE(puppet.IsSinging());
  EXPECT_NEAR(Math::DeltaAngle(heading, view.GetEuler().y), 0.0f, 0.01f) << "the view holds still";
  Input::Feed::SetKey(Key::MouseLeft, false);
  RunSeconds(0.5f);
  EXPECT_FALSE(puppet.IsSinging());
  EXPECT_NE(bar->ComposeHints().find("Mouse look"), std::string::npos) << bar->ComposeHints();
}

TEST_F(FlatScreenTest, TheMouseDrawnDownLobsThePuppetsGlobWhereTheViewLookedAsTheDrawBegan) {
  const PuppetTool& puppet = PossessWithThePuppet();
  const Transform& view = *VPCameraAccess::GetMainCamera()->GetTransform();
  // The right arm follows the right hand place.
  const Transform& arm = At("Right hand place");
  const Vec3 looked = view.GetForward();
  const Vec3 aimed = arm.GetForward();
  const auto flying = [&puppet] {
    return std::ranges::count_if(puppet.GetProjectilePool(),
                                 [](const Ref<PuppetProjectile>& glob) { return glob->isSpawned; });
  };
  ASSERT_EQ(flying(), 0);
  // As a stick pulled halfway back for a second and let go.
  Play("mouse by 0 -430 over 1.2");
  EXPECT_GT(Angle(view.GetForward(), looked), 5.0f) << "the view looks down meanwhile";
  EXPECT_LT(Angle(arm.GetForward(), aimed), 1.0f) << "the arm keeps its aim";
  RunFrames(3);
  EXPECT_FALSE(puppet.IsDrawingAGlob());
  ASSERT_EQ(flying(), 1);
  Play("mouse by 100 0 over 0.3");
  EXPECT_GT(Angle(arm.GetForward(), aimed), 5.0f) << "and follows the view again once it is lobbed";
}

// The dot grows and turns yellow on a thing that a click would take from here, and stays a plain
// white dot on one beyond reach, or with nothing under it, where it looked the same on all three.
TEST_F(FlatScreenTest, TheDotShowsWhetherWhatIsUnderItIsWithinReach) {
  BootAlone(
      R"({"name": "Near crate", "template": "@templates/objects/crate", "position": [0, 1.6, 1.2],
          "scale": 0.3, "components": {"RigidBody": {"isKinematic": true}}},
         {"name": "Far crate", "template": "@templates/objects/crate", "position": [3, 1.6, 3],
          "scale": 0.3, "components": {"RigidBody": {"isKinematic": true}}})");
  Play("mouse aim \"Near crate\" offset 0 3 0 from \"Flat body/Gaze\"");
  RunFrames(2);
  const Ref<MeshRenderer> yellow = Find<MeshRenderer>("Flat body/Gaze/Aim dot/In reach");
  const float size = At("Flat body/Gaze/Aim dot").GetLocalScale().x;
  const FlatScreenHelpBar& bar = *Find<FlatScreenHelpBar>("Flat body/Gaze/Body legend");
  // The help bar says to come closer to a thing that the dot is on beyond the hands' reach.
  const auto isShowingReach = [&](std::string_view aim, bool isTooFar = false) {
    Play(fmt::format("mouse aim {} from \"Flat body/Gaze\"", aim));
    RunFrames(2);
    const bool grown = At("Flat body/Gaze/Aim dot").GetLocalScale().x > 1.5f * size;
    EXPECT_EQ(grown, yellow->IsEnabled()) << aim;
    EXPECT_EQ(bar.ComposeHints().find("Left click/E use: come closer") != std::string::npos,
              isTooFar)
        << aim << ": " << bar.ComposeHints();
    return grown;
  };
  EXPECT_TRUE(isShowingReach("\"Near crate\""));
  EXPECT_FALSE(isShowingReach("\"Far crate\"", /*isTooFar=*/true));
  EXPECT_FALSE(isShowingReach("\"Near crate\" offset 0 3 0"));
  EXPECT_TRUE(isShowingReach("\"Near crate\""));
  Play("mouse aim \"Far crate\" from \"Flat body/Gaze\"\npress key W");
  RunSeconds(1.5f);
  Input::Feed::SetKey(Key::W, false);
  RunFrames(2);
  EXPECT_TRUE(isShowingReach("\"Far crate\"")) << "walked up to it";
}

// The help bar says to come closer to a thing beyond the hands' reach but not to one that lies
// behind a wall, through which the pointer's layers pass: a thing in the next room is not before
// the eye.
TEST_F(FlatScreenTest, TheHelpBarSaysToComeCloserOnlyToAThingBeforeTheEye) {
  BootAlone(
      R"({"name": "Far crate", "template": "@templates/objects/crate", "position": [3, 1.6, 3],
          "scale": 0.3, "components": {"RigidBody": {"isKinematic": true}}},
         {"name": "Walled crate", "template": "@templates/objects/crate", "position": [-3, 1.6, 3],
          "scale": 0.3, "components": {"RigidBody": {"isKinematic": true}}},
         {"name": "Wall", "position": [-1.5, 1.6, 1.5], "layer": "ExteriorFixed",
          "components": {"BoxCollider": {"size": [1, 2, 1]}}})");
  const Ref<FlatScreenHelpBar> bar = Find<FlatScreenHelpBar>("Flat body/Gaze/Body legend");
  const auto saysToComeCloser = [&](std::string_view aim) {
    Play(fmt::format("mouse aim {} from \"Flat body/Gaze\"", aim));
    RunFrames(2);
    return bar->ComposeHints().find("Left click/E use: come closer") != std::string::npos;
  };
  EXPECT_TRUE(saysToComeCloser("\"Far crate\""));
  EXPECT_FALSE(saysToComeCloser("\"Walled crate\""));
}

TEST_F(FlatScreenTest, TheMouseTurnsAndTiltsTheViewOnFootAlike) {
  BootAlone({});
  ExpectTheMouseToTurnAndTiltTheViewAlike();
}

TEST_F(FlatScreenTest, TheMouseTurnsAndTiltsTheViewInTheInteriorAlike) {
  Boot();
  ExpectTheMouseToTurnAndTiltTheViewAlike();
}

TEST_F(FlatScreenTest, TheMouseTurnsAndTiltsTheViewBehindTheMechAlike) {
  Boot();
  Tap(Key::P);
  RunSeconds(0.5f);
  ExpectTheMouseToTurnAndTiltTheViewAlike();
}

}  // namespace
/// Looking down over the possessed mech's head as far as the view tilts, at a thing on the ground
/// a step before its feet, as a larva that has come up to it lies, the view sees it past the parts
/// of the mech that the line of sight passes through, which are not drawn then; the rest of the
/// body is, and all of it is drawn again once the view looks ahead.
TEST_F(FlatScreenTest, LookingDownAtTheMechsFeetTheViewSeesPastItsBody) {
  Boot(R"({"name": "At its feet", "position": [0, 0.1, 2], "scale": [0.4, 0.2, 0.4],
           "components": {"MeshRenderer": {"mesh": "@builtin/box", "materials": ["@materials/palette#green"]},
                          "BoxCollider": {}}})");
  Tap(Key::P);
  RunSeconds(0.5f);
  ASSERT_EQ(Switch().GetBodyMode(), BodyMode::Mech);
  const Transform& model = At("Flat mech/Mech model");
  const auto behindTheDot = [&] {
    const std::vector<DrawnSurface> drawn =
        FindSurfacesDrawnAt(*VPCameraAccess::GetMainCamera(), {0.5f, 0.5f});
    const Transform& dot = At("Chase camera/Aim dot");
    for (const DrawnSurface& surface : drawn) {
      const Transform& seen = *surface.renderer->GetTransform();
      if (!seen.IsChildOf(dot)) return std::string(seen.GetName());
    }
    return std::string();
  };
  const auto drawnParts = [&] {
    return std::ranges::count_if(model.FindAllInChildren<Renderer>(),
                                 [](const Ref<Renderer>& part) { return part->IsEnabled(); });
  };
  const auto whole = drawnParts();
  ASSERT_GT(whole, 0);
  Look({0.0f, -1.0f}, 62);
  RunFrames(2);
  EXPECT_EQ(behindTheDot(), "At its feet");
  const FlatScreenMechBodyHider& hider = *Find<FlatScreenMechBodyHider>("Chase camera");
  EXPECT_TRUE(hider.IsHiding(*Find<Renderer>("Mech model/Frame/Head")));
  for (const std::string_view mounted : {"Eye", "Left ear", "Antenna", "Beacon"}) {
    EXPECT_TRUE(hider.IsHiding(*Find<Renderer>(fmt::format("Mech model/Frame/{}", mounted))))
        << mounted << " goes with the head";
  }
  EXPECT_FALSE(hider.IsHiding(*Find<Renderer>("Left leg/Thigh")));
  EXPECT_GT(drawnParts(), whole / 2) << "the rest is drawn";
  Look({0.0f, 1.0f}, 60);
  RunFrames(2);
  EXPECT_EQ(drawnParts(), whole) << "drawn again";
}

/// Tilted down until the middle of the view just meets the mech's head, its head is not drawn; led
/// back up a little it stays so, rather than come and go as the dot is led along the edge, and it
/// is drawn again at the resting tilt.
TEST_F(FlatScreenTest, TheMechsHeadIsNotDrawnOnceTheDotMeetsItAndStaysSoAlongItsEdge) {
  Boot();
  Tap(Key::P);
  RunSeconds(0.5f);
  ASSERT_EQ(Switch().GetBodyMode(), BodyMode::Mech);
  const FlatScreenMechBodyHider& hider = *Find<FlatScreenMechBodyHider>("Chase camera");
  const auto tilt = [&](float degrees) {
    At("Chase pivot").SetLocalRotation(Quat::Euler(degrees, 0.0f, 0.0f));
    RunFrames(2);
    return hider.IsHidingTheBody();
  };
  float edge = 10.0f;
  while (edge < 60.0f && !tilt(edge)) edge += 0.25f;
  ASSERT_LT(edge, 60.0f) << "the dot never met the body";
  EXPECT_TRUE(hider.IsHiding(*Find<Renderer>("Mech model/Frame/Head")) ||
              hider.IsHiding(*Find<Renderer>("Mech model/Frame/Brow")))
      << "first met at " << edge << " degrees down";
  EXPECT_FALSE(hider.IsHiding(*Find<Renderer>("Left leg/Thigh"))) << "the legs stand clear";
  EXPECT_TRUE(tilt(edge - 0.5f)) << "just off the edge";
  EXPECT_FALSE(tilt(10.0f));
}

// As a player fought the security drones of the arms' lesson: the drones hovered under the help bar
// or came to fire from before the mech at the height of its head, where from behind the mech the
// body hid them. The body is not drawn where it stands before an enemy near by that has the mech
// in its sights, wherever the dot is, and the bar gives way to such an enemy behind it.
TEST_F(FlatScreenTest, NeitherTheBodyNorTheHelpBarHideAnEnemyThatAttacksThePossessedMech) {
  Boot(R"({"name": "Drones", "position": [0, 30, 30], "components": {"HoverDroneSpawnGroup": {
           "numToSpawn": 1, "spawnRadii": {"min": 0, "max": 0}, "enabledOnStart": true}}})");
  Tap(Key::P);
  RunSeconds(0.5f);
  ASSERT_EQ(Switch().GetBodyMode(), BodyMode::Mech);
  const FlatScreenMechBodyHider& hider = *Find<FlatScreenMechBodyHider>("Chase camera");
  const Ref<HoverDroneBrain> drone =
      Find<HoverDroneSpawnGroup>("Drones")->GetEnemies().front().As<HoverDroneBrain>();
  ASSERT_TRUE(drone);
  Renderer& head = *Find<Renderer>("Mech model/Frame/Head");
  // Six metres on past the head along the camera's line through it, with the dot above the head.
  const auto hoverBehindTheHead = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      At("Chase pivot").SetLocalRotation(Quat::Euler(5.0f, 0.0f, 0.0f));
      const Vec3 eye = VPCameraAccess::GetMainCamera()->GetTransform()->GetPosition();
      const Vec3 through = head.GetBounds().center;
      const Ref<RigidBody> body = drone->GetLocomotion()->GetRigidBody();
      body->SetPosition(through + (through - eye).Normalized() * 6.0f);
      body->SetVelocity(Vec3::Zero());
      RunFrames(1);
    }
  };
  drone->Aggro();
  hoverBehindTheHead(3);
  ASSERT_TRUE(drone->IsAggroed());
  EXPECT_TRUE(hider.IsHiding(head));
  EXPECT_FALSE(hider.IsHiding(*Find<Renderer>("Left leg/Thigh"))) << "the legs stand clear";

  // Hovering high before the mech, where the help bar stood over it, the drone has the bar go to
  // the bottom of the view, and back to the top once it comes down.
  const Ref<FlatScreenHelpBar> bar = Find<FlatScreenHelpBar>("Chase camera/Mech legend");
  const auto hoverAt = [&](Vec2 onView) {
    for (int i = 0; i < 3; ++i) {
      const Ray line = VPCameraAccess::GetMainCamera()->ViewportToRay(onView);
      const Ref<RigidBody> body = drone->GetLocomotion()->GetRigidBody();
      body->SetPosition(line.GetPoint(12.0f));
      body->SetVelocity(Vec3::Zero());
      RunFrames(1);
    }
    return bar->GetTransform()->GetLocalPosition().y > 0.0f;
  };
  EXPECT_FALSE(hoverAt({0.5f, 0.95f})) << "under the bar at the top";
  EXPECT_TRUE(hoverAt({0.5f, 0.6f})) << "below it";
}

/// A plug carried up to its panel sticks itself there and leaves the claw, a moment before the
/// player's click to let it go arrives in a slow window: that click does not take it off the panel
/// again, while a click a while later still takes it.
TEST_F(FlatScreenTest, AClickJustAfterTheClawsThingLeftByItselfDoesNotTakeItAgain) {
  Boot(R"({"name": "Plug", "template": "@templates/objects/crate", "position": [0, 2, 4],
           "components": {"RigidBody": {"isKinematic": true}}})");
  ClawManipulator& claw = PossessWithTheClawOn();
  ASSERT_TRUE(claw.isEquipped);
  VPObject& plug = *Find<VPObject>("Plug");
  Play("mouse aim Plug\nwait 0.5\ntap key MouseRight\nwait 1");
  ASSERT_EQ(claw.grabbedObject, &plug);
  plug.DropMe();  // as a stickable does once a free panel lies before it
  RunFrames(2);
  ASSERT_FALSE(claw.IsGrabbing());
  Play("mouse aim Plug\ntap key MouseRight\nwait 0.2");
  EXPECT_FALSE(claw.IsGrabbing()) << "the click meant to let go";
  Play("wait 1\ntap key MouseRight\nwait 0.5");
  EXPECT_EQ(claw.grabbedObject, &plug);
}

/// A phone on a desk right before the possessed mech lay behind its head while the bar offered the
/// claw's take of it: wherever the view tilts, what the claw would take is drawn where it lies, and
/// the mech's body does not hide it.
TEST_F(FlatScreenTest, WhatTheClawWouldTakeIsNotHiddenByTheMechsBody) {
  Boot(R"({"name": "Receiver", "template": "@templates/objects/crate", "position": [0, 1.2, 1.6],
           "components": {"RigidBody": {"isKinematic": true}}},
          {"name": "Desk", "position": [0, 0.5, 2.2], "layer": "ExteriorFixed",
           "components": {"BoxCollider": {"size": [3, 1, 1]}}})");
  const ClawManipulator& claw = PossessWithTheClawOn();
  ASSERT_TRUE(claw.isEquipped);
  const Ref<VPObject> receiver = Find<VPObject>("Receiver");
  const Camera& camera = *VPCameraAccess::GetMainCamera();
  // The first surface drawn where the claw would take hold, past the view's own dot and the claw's
  // spot there.
  const auto seenAtTheReceiver = [&]() -> Ref<Transform> {
    const Vec3 seen = camera.WorldToViewport(claw.GetGrabLocation());
    for (const DrawnSurface& surface : FindSurfacesDrawnAt(camera, seen.XY())) {
      const Ref<Transform> at = surface.renderer->GetTransform();
      if (!at->IsChildOf(At("Chase camera/Aim dot")) && at->GetName() != "Laser dot") {
        return at;
      }
    }
    return nullptr;
  };
  int offered = 0;
  for (float tilt = 0.0f; tilt < 40.0f; tilt += 1.0f) {
    At("Chase pivot").SetLocalRotation(Quat::Euler(tilt, 0.0f, 0.0f));
    RunFrames(3);
    if (claw.GetHoveredObject() != receiver) continue;
    ++offered;
    const Ref<Transform> seen = seenAtTheReceiver();
    ASSERT_TRUE(seen) << "at " << tilt << " degrees down";
    EXPECT_TRUE(seen->IsChildOf(receiver->GetTransform()))
        << "at " << tilt << " degrees down the receiver lies behind " << seen->GetName();
  }
  EXPECT_GT(offered, 0) << "the claw never aimed at the receiver";
}

/// As a person found: with the view tilted down so that the dot lies on the ground a few steps
/// ahead, past the head, the mech runs, its chase camera trailing it. The line of sight never meets
/// its body, which stays drawn all the way, where it vanished within a second.
TEST_F(FlatScreenTest, TheMechRunningWithTheViewTiltedDownStaysDrawn) {
  Boot();
  Tap(Key::P);
  RunSeconds(0.5f);
  const FlatScreenMechBodyHider& hider = *Find<FlatScreenMechBodyHider>("Chase camera");
  At("Chase pivot").SetLocalRotation(Quat::Euler(18.0f, 0.0f, 0.0f));
  RunFrames(2);
  ASSERT_FALSE(hider.IsHidingTheBody());
  Tap(Key::Z);
  Input::Feed::SetKey(Key::W, true);
  int hiddenFrames = 0;
  for (int frame = 0; frame < 144; ++frame) {
    Frame::Run(1.0f / 36.0f);
    if (hider.IsHidingTheBody()) ++hiddenFrames;
  }
  Input::Feed::SetKey(Key::W, false);
  EXPECT_EQ(hiddenFrames, 0);
}

/// At a window of five frames a second the possessed mech's arms take a few seconds to turn after
/// the view: a click of the claw's button as soon as the dot lies on a thing takes that thing, not
/// the one that the claw pointed at before the view turned.
TEST_F(FlatScreenTest, TheClawTakesWhatTheDotIsOnAsSoonAsTheViewHasTurned) {
  Boot(R"({"name": "Left ticket", "template": "@templates/objects/crate", "position": [-4, 3, 6],
           "components": {"RigidBody": {"useGravity": false}}},
          {"name": "Right ticket", "template": "@templates/objects/crate", "position": [4, 3, 6],
           "components": {"RigidBody": {"useGravity": false}}},
          {"name": "Far wall", "position": [0, 5, 14], "layer": "ExteriorFixed",
           "components": {"BoxCollider": {"size": [40, 20, 0.2]}}})");
  const ClawManipulator& claw = PossessWithTheClawOn();
  ASSERT_TRUE(claw.isEquipped);
  Play("mouse aim \"Left ticket\"\nwait 1\nmouse aim \"Right ticket\"");
  Input::Feed::SetKey(Key::MouseRight, true);
  Frame::Run(0.2f);
  Input::Feed::SetKey(Key::MouseRight, false);
  for (int frame = 0; frame < 10; ++frame) Frame::Run(0.2f);
  ASSERT_TRUE(claw.IsGrabbing());
  EXPECT_EQ(claw.grabbedObject->GetName(), "Right ticket");
}

}  // namespace vp

namespace vp {

/// A person's dot lies on a small thing's face near its edge, not on its middle: the claw offers to
/// take it there as it does at the middle.
TEST_F(FlatScreenTest, TheClawOffersToTakeASmallThingWhereverTheDotIsOnItsFace) {
  Boot(R"({"name": "Slip", "template": "@templates/objects/crate", "position": [0.9, 1.0, 1.2],
           "components": {"RigidBody": {"useGravity": false}}},
          {"name": "Desk", "position": [0.9, 0.35, 1.2], "layer": "ExteriorFixed",
           "components": {"BoxCollider": {"size": [3, 1, 1]}}},
          {"name": "Far wall", "position": [0, 5, 14], "layer": "ExteriorFixed",
           "components": {"BoxCollider": {"size": [40, 20, 0.2]}}})");
  Play("tap key P\nwait 0.5");
  const ClawManipulator& claw = *Mech().clawManipulatorTool;
  for (int i = 0; i < 3 && !claw.isEquipped; ++i) Play("tap key Q\nwait 1.5");
  ASSERT_TRUE(claw.isEquipped);
  for (const auto [x, y] : {std::pair{0.0f, 0.0f},
                            {0.1f, 0.0f},
                            {-0.1f, 0.0f},
                            {0.0f, 0.1f},
                            {0.0f, -0.1f},
                            {0.1f, 0.1f}}) {
    Play(fmt::format("mouse aim Slip offset {} {} 0", x, y));
    for (int frame = 0; frame < 6; ++frame) Frame::Run(0.33f);
    const VP2DMechArmController& arms = *FindInScenes<VP2DMechArmController>();
    ASSERT_TRUE(arms.GetObjectAtTheDot()) << x << " " << y << ": the dot is on the slip";
    EXPECT_EQ(arms.GetObjectAtTheDot()->GetName(), "Slip") << x << " " << y;
    EXPECT_EQ(claw.currentGrabbableStatus, ClawManipulator::grabbableStatus::grabbable)
        << x << " " << y;
  }
}

}  // namespace vp

namespace vp {

/// A loose larva comes up to the mech's feet: the view tilts down far enough for the dot to lie on
/// a small thing on the ground just before them, and the claw offers to take it there.
TEST_F(FlatScreenTest, TheDotComesDownToASmallThingAtTheMechsFeet) {
  Boot(R"({"name": "Slip", "template": "@templates/objects/crate", "position": [0.2, 0.15, 0.9],
           "components": {"RigidBody": {"useGravity": false, "isKinematic": true}}})");
  Play("tap key P\nwait 0.5");
  const ClawManipulator& claw = *Mech().clawManipulatorTool;
  for (int i = 0; i < 3 && !claw.isEquipped; ++i) Play("tap key Q\nwait 1.5");
  ASSERT_TRUE(claw.isEquipped);
  Play("mouse aim Slip");
  for (int frame = 0; frame < 6; ++frame) Frame::Run(0.33f);
  const VP2DMechArmController& arms = *FindInScenes<VP2DMechArmController>();
  ASSERT_TRUE(arms.GetObjectAtTheDot()) << "the dot is on the slip";
  EXPECT_EQ(arms.GetObjectAtTheDot()->GetName(), "Slip");
  EXPECT_EQ(claw.currentGrabbableStatus, ClawManipulator::grabbableStatus::grabbable);
}

struct SprayCase {
  float distance;      // metres from the eye to the box's middle
  const char* offset;  // the dot's place on the box
  bool comeCloser;
};
class FlatScreenSprayTest : public FlatScreenTest, public testing::WithParamInterface<SprayCase> {};

/// The spray is a short line from the nozzle. From where a box's middle lies within it and its
/// top edge does not, the dot on the edge sprayed foam at the fire for good, as a player saw: the
/// bar says to come closer wherever the spray falls short, and where it says only spray, the fire
/// goes out.
TEST_P(FlatScreenSprayTest, WhereTheBarSaysSprayTheSprayPutsOutWhatTheDotIsOn) {
  const SprayCase c = GetParam();
  TakeTheExtinguisherBeforeABurningBox();
  if (HasFatalFailure()) return;
  VPObject& box = *Find<VPObject>("Paper box");
  const Transform& eye = At("Flat body/Gaze");
  box.GetTransform()->SetPosition(eye.GetPosition() + eye.GetForward() * c.distance -
                                  Vec3::Up() * 0.3f);
  Play(fmt::format("mouse aim \"Paper box\" offset {} from \"Flat body/Gaze\"", c.offset));
  RunFrames(2);
  const std::string bar = Find<FlatScreenHelpBar>("Flat body/Gaze/Body legend")->ComposeHints();
  EXPECT_EQ(bar.find("Space spray: come closer") != std::string::npos, c.comeCloser) << bar;
  EXPECT_NE(bar.find("Space spray"), std::string::npos) << bar;
  Input::Feed::SetKey(Key::Space, true);
  RunSeconds(4.0f);
  Input::Feed::SetKey(Key::Space, false);
  EXPECT_EQ(box.isBurning, c.comeCloser);
}
INSTANTIATE_TEST_SUITE_P(TheBoxsMiddleAndItsEdge, FlatScreenSprayTest,
                         testing::Values(SprayCase{1.8f, "0 0 0", false},
                                         SprayCase{1.8f, "0 0.14 0", true},
                                         SprayCase{1.5f, "0 0.14 0", false}));

}  // namespace vp
