#pragma once

#include "engine/input/script/input_script.h"
#include "engine/physics/collider.h"
#include "engine/scene/prelude.h"
#include "engine/xr/simulated_headset.h"
#include "game/mech/data_body/data_body_locomotion.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/player/vp_player.h"
#include "game/mech/transition/base_mind_body_transitioner.h"
#include "game/objects/hands/mind_hand_tool.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/shell/globals/vp_globals.h"
#include "support/game_test.h"

namespace vp {

/// The booted game, played through the simulated headset.
class PlayerTest : public GameTest {
 protected:
  using SpawnConfig = VPSpawnPoint::SpawnConfig;

  static SimulatedHeadset& Device() { return SimulatedHeadset::Get(); }
  static VPPlayer& Player() { return *VPGlobals::GetPlayer(); }
  static VPMech& Mech() { return *VPGlobals::GetMech(); }
  static Transform& Root() { return *Player().playerRoot; }
  static DataBodyLocomotion& Body() { return *Player().dataLocomotion; }
  static BaseMindBodyTransitioner& Switch() { return *Mech().transitioner; }
  /// In the coordinates of the space that the player is in.
  static Vec3 HeadPosition() { return VPCameraAccess::Get().GetPosition(); }

  /// Stands the data body alone at the world's origin. The objects wake once the mech is gone.
  static Ref<VPSceneRoot> BootOnFoot(std::string_view objectsJson = {}) {
    const Ref<VPSceneRoot> level = BootWith(fmt::format(
        R"({{"name": "Test objects", "active": false, "children": [{}]}})", objectsJson));
    Switch().TeleportMechAndBody(Vec3::Zero(), Quat::Identity(), SpawnConfig::StandaloneDataBody);
    Find("Test objects")->SetActive(true);
    RunSeconds(0.3f);
    return level;
  }

  /// A level booted at a desk, with the mech taken over by P as a player takes it.
  static void PossessTheMechAtADesk(std::string_view scenePath) {
    UseFlatScreen();
    BootToLevel(scenePath);
    InputScript::Parse(R"(tap key P
until @VP2DMindBodyTransitioner bodyMode == Mech within 3
until @VP2DMindBodyTransitioner isPlayingTransition == false within 3
)")
        .PlayToEnd();
  }

  /// At a steady speed, to a place in tracking space.
  static void Glide(TrackedPart part, Vec3 goal, int frames) {
    TrackedPose pose = Device().GetNextPose(part);
    const Vec3 step = (goal - pose.position) / static_cast<float>(frames);
    for (int i = 0; i < frames; ++i) {
      pose.position += step;
      Device().SetPose(part, pose);
      RunFrames();
    }
  }

  static void Grip(Side side, float pull, int frames = 3) {
    Device().SetGrip(side, pull);
    RunFrames(frames);
  }

  /// The strongest vibration of that controller over the next frames.
  static float PeakPulse(Side side, int frames = 3) {
    float peak = 0.0f;
    for (int i = 0; i < frames; ++i) {
      RunFrames();
      peak = Math::Max(peak, Device().GetVibration(side).amplitude);
    }
    return peak;
  }
};

}  // namespace vp
